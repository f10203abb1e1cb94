// The engine's logging: its category (debug lines switched on in this test program, since
// several tests read them), the diagnostic logger's lines, levels, scopes, timers and its
// guarded state, and the render timings' stopwatch and store.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ConsoleLogger.h"
#include "PerformanceTimer.h"
#include "TavLogging.h"
#include "TileRenderPerformanceStore.h"

using namespace TavLib;

namespace {

const bool s_debugLinesOn = [] {
  QLoggingCategory::setFilterRules(QStringLiteral("ornax.tav.debug=true"));
  return true;
}();

TEST(TavLogging, TheEngineCategoryWritesDebugLinesInTests)
{
  EXPECT_TRUE(s_debugLinesOn);
  EXPECT_STREQ(TavLib::tavLog().categoryName(), "ornax.tav");
  EXPECT_TRUE(TavLib::tavLog().isDebugEnabled());
}

std::atomic<qint64> g_clockMs{0};
QDateTime Clock()
{
  return QDateTime(QDate(2026, 12, 16), QTime(10, 20, 30, 456)).addMSecs(g_clockMs.load());
}
const char* const Time = "2026-12-16 10:20:30.456";

// The engine's lines as standard error shows them, the category's prefix taken off.
class ConsoleLoggerTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    g_clockMs = 0;
    ConsoleLogger::SetClockForTest(Clock);
    testing::internal::CaptureStderr();
  }
  void TearDown() override
  {
    if (!m_taken) testing::internal::GetCapturedStderr();
    ConsoleLogger::SetClockForTest(nullptr);
  }
  QStringList Lines()
  {
    m_taken = true;
    QStringList lines;
    for (const QString& line : QString::fromStdString(testing::internal::GetCapturedStderr()).split('\n'))
      if (line.startsWith("ornax.tav: ")) lines << line.mid(11);
    return lines;
  }
  static QString At(const char* rest, int indent = 0, const char* time = Time)
  {
    return QString("Vx  %1 %2 %3").arg(time, QString(indent, ' '), rest);
  }
  bool m_taken = false;
};

TEST_F(ConsoleLoggerTest, LevelledMessagesAtTheInitialLevel)
{
  EXPECT_EQ(ConsoleLogger::DebugLevel(), 2);
  ConsoleLogger::UltraInfo(10, "ultra");
  ConsoleLogger::Info(11, "info");
  ConsoleLogger::DebugMsg(12, "debug");
  ConsoleLogger::Warn(13, "warn");
  ConsoleLogger::Error(14, "error");
  EXPECT_EQ(Lines(), QStringList({At("debug [12] "), At("warn [13] "), At("error [14] ")}));
}

TEST_F(ConsoleLoggerTest, ScopesIndentWhatTheyEncloseAndSetTheirLevel)
{
  {
    ConsoleLogger outer("/src/tav/TavFrame.cpp", "Render", 40, 0);
    ConsoleLogger::UltraInfo(41, "inside");
    {
      ConsoleLogger inner("TavTile.cpp", "Draw", 7, QString("x=1"));
      ConsoleLogger::DebugMsg(8, "deeper");
      ConsoleLogger::UltraInfo(9, "not at level 2");
      g_clockMs = 250;
    }
    ConsoleLogger::UltraInfo(42, "again");
  }
  ConsoleLogger::UltraInfo(43, "after");
  ConsoleLogger::WriteLine("a/b.cpp", "f", 0, "m");
  ConsoleLogger::WriteLine("a/b.cpp", "f", "arg", 3, "m");
  const char* later = "2026-12-16 10:20:30.706";
  EXPECT_EQ(Lines(), QStringList({At("Render TavFrame.cpp[40] >>> "), At("inside [41] ", 2),
                                  At("Draw(x=1) TavTile.cpp[7] >>> ", 2), At("deeper [8] ", 4),
                                  At("Draw TavTile.cpp <<< 250 ms ", 2, later), At("again [42] ", 2, later),
                                  At("Render TavFrame.cpp <<< 250 ms ", 0, later), At("f a/b.cpp m ", 0, later),
                                  At("f(arg) a/b.cpp[3] m ", 0, later)}));
}

TEST_F(ConsoleLoggerTest, IndentationStopsAtFourteenScopes)
{
  std::vector<std::unique_ptr<ConsoleLogger>> scopes;
  for (int i = 0; i < 16; ++i) {
    scopes.emplace_back(new ConsoleLogger("f.cpp", "s", i + 1, 2));
    if (i == 13) ConsoleLogger::DebugMsg(14, "fourteen");
  }
  ConsoleLogger::DebugMsg(16, "sixteen");
  while (!scopes.empty()) scopes.pop_back();
  ConsoleLogger::DebugMsg(0, "out");
  const QStringList lines = Lines();
  EXPECT_TRUE(lines.contains(At("fourteen [14] ", 28)));
  EXPECT_TRUE(lines.contains(At("sixteen [16] ", 28)));
  EXPECT_TRUE(lines.contains(At("s f.cpp <<< 0 ms ", 26))) << "the fourteenth's exit line";
  EXPECT_EQ(lines.back(), At("out [0] "));
}

TEST_F(ConsoleLoggerTest, ATimerWritesItsMillisecondsAndLeavesLevelTwo)
{
  {
    ConsoleLogger scope("f.cpp", "s", 1, 5);
    EXPECT_EQ(ConsoleLogger::DebugLevel(), 5);
    ConsoleLogger timer(33, "tiles");
    EXPECT_EQ(ConsoleLogger::DebugLevel(), 2);
    g_clockMs = 250;
  }
  const QStringList lines = Lines();
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[1], At("tiles [33] === 250 ms ", 2, "2026-12-16 10:20:30.706")) << "indented as its scope";
}

TEST_F(ConsoleLoggerTest, ThreadsKeepTheStateWholeAndEachLineWhole)
{
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 50; ++i) {
        ConsoleLogger scope("thread.cpp", "work", t + 1, 2);
        ConsoleLogger::DebugMsg(i, QString("step %1 of thread %2").arg(i).arg(t));
      }
    });
  for (std::thread& t : threads) t.join();
  ConsoleLogger::DebugMsg(1, "done");
  const QStringList lines = Lines();
  EXPECT_EQ(lines.size(), 4 * 50 * 3 + 1);
  const QRegularExpression whole(
      "^Vx  2026-12-16 10:20:30\\.456 ( *) (work thread\\.cpp(\\[\\d\\] >>>| <<< 0 ms)|step \\d+ of thread \\d \\[\\d+\\]) $");
  for (const QString& line : lines) {
    if (line != At("done [1] ")) {
      EXPECT_TRUE(whole.match(line).hasMatch()) << qPrintable(line);
    }
  }
  EXPECT_EQ(lines.back(), At("done [1] ")) << "no indentation left over";
  EXPECT_EQ(ConsoleLogger::DebugLevel(), 2);
}

timeval Tv(long s, long us) { return timeval{s, us}; }

TEST(PerformanceTimer, ElapsedMicrosecondsCarryAndNeverOverflow)
{
  struct Case {
    timeval from, to;
    double micros;
  } cases[] = {
      {Tv(1, 999000), Tv(2, 1000), 2000},
      {Tv(5, 0), Tv(5, 0), 0},
      {Tv(0, 1500000), Tv(2, 0), 500000},           // a microseconds part past a second carries
      {Tv(100, 0), Tv(100 + 3600, 0), 3.6e9},       // an hour: past 32 bits
      {Tv(0, 0), Tv(40L * 24 * 3600, 7), 3456000000007.0},
  };
  for (const Case& c : cases) {
    PerformanceTimer timer;
    timer.Start(c.from);
    timer.Stop(c.to);
    EXPECT_EQ(timer.Elapsed(), c.micros) << c.micros;
  }
  PerformanceTimer timer;
  timer.Start();
  timer.Stop();
  EXPECT_GE(timer.Elapsed(), 0.0);
}

TilePerformanceMetricPtr Ms(Int64 render) { return TilePerformanceMetricPtr::create(0, 0, render, 0, 0); }

std::vector<Int64> Times(const TileRenderPerformanceStore& store)
{
  std::vector<Int64> times;
  for (const auto& item : store.ordered()) times.push_back(item->renderTime());
  return times;
}

TEST(TileRenderPerformanceStore, KeepsTheSlowestOrTheFastestInOrder)
{
  TileRenderPerformanceStore slowest(3, true);
  int x = 0;
  for (Int64 ms : {10, 30, 20, 40}) EXPECT_TRUE(slowest.add(TavTileId(x++, 0, 5), Ms(ms)));
  EXPECT_EQ(Times(slowest), (std::vector<Int64>{40, 30, 20}));
  EXPECT_TRUE(slowest.add(TavTileId(x++, 0, 5), Ms(5)));
  EXPECT_EQ(Times(slowest), (std::vector<Int64>{40, 30, 5})) << "the fastest goes first, whatever comes";
  EXPECT_FALSE(slowest.add(TavTileId(1, 0, 5), Ms(99))) << "tile (1, 0) is kept already";
  EXPECT_EQ(Times(slowest), (std::vector<Int64>{40, 30, 5}));

  TileRenderPerformanceStore fastest(2, false);
  for (Int64 ms : {10, 30, 20}) fastest.add(TavTileId(x++, 0, 5), Ms(ms));
  EXPECT_EQ(Times(fastest), (std::vector<Int64>{20, 30}));
  TileRenderPerformanceStore none(0, true);
  EXPECT_FALSE(none.add(TavTileId(0, 0, 1), Ms(1)));
  EXPECT_TRUE(none.ordered().empty());
}

TEST(TileRenderPerformanceStore, PrintsOneLineATile)
{
  QStringList lines;
  static QStringList* s_lines = nullptr;
  s_lines = &lines;
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
    *s_lines << m;
  });
  TileRenderPerformanceStore store(4, true);
  store.printOrdered();
  EXPECT_TRUE(lines.isEmpty());
  store.add(TavTileId(3, 5, 7), Ms(120));
  store.add(TavTileId(1, 1, 2), Ms(130));
  store.printOrdered();
  qInstallMessageHandler(previous);
  EXPECT_EQ(lines, QStringList({"\"(1, 1) [2]\" 130 ", "\"(3, 5) [7]\" 120 "}));
  TilePerformanceMetrics m(1, 2, 3, 4, 5);
  EXPECT_EQ(m.ToStringTSV(), "1\t2\t3\t4\t5");
}

}  // namespace
