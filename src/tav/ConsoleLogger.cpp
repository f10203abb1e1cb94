// The engine's diagnostic logger.
#include "ConsoleLogger.h"

#include <QByteArray>
#include <QStack>

#include <algorithm>
#include <mutex>

#include "TavLogging.h"

namespace TavLib {

namespace {

constexpr int InitialLevel = 2;
constexpr int MaxIndentedScopes = 14;

struct LoggerState {
  std::recursive_mutex lock;
  int debugLevel = InitialLevel;
  QStack<int> debugLevelStack;
  int nestingLevel = 0;
  QString nestString;
  QDateTime (*clock)() = nullptr;
};

LoggerState& state()
{
  static LoggerState s;
  return s;
}

using Guard = std::lock_guard<std::recursive_mutex>;

QDateTime now()
{
  LoggerState& s = state();
  return s.clock ? s.clock() : QDateTime::currentDateTime();
}

// The prefix, the time and the indentation, then the items, each followed by one blank; one
// debug message. The caller holds the lock.
void write(std::initializer_list<QString> items)
{
  QByteArray line = "Vx  ";
  line += now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toLatin1() + ' ';
  line += state().nestString.toLatin1() + ' ';
  for (const QString& item : items) line += item.toLatin1() + ' ';
  qCDebug(TavLib::tavLog, "%s", line.constData());
}

QString baseName(const char* file)
{
  const QString path = QString::fromLocal8Bit(file ? file : "");
  return path.mid(path.lastIndexOf('/') + 1);
}

QString fileAndLine(const QString& file, int line)
{
  return line == 0 ? file : QStringLiteral("%1[%2]").arg(file).arg(line);
}

void levelled(int number, int line, const QString& logMessage)
{
  Guard g(state().lock);
  if (state().debugLevel < number) ConsoleLogger::WriteLine(line, logMessage);
}

}  // namespace

ConsoleLogger::ConsoleLogger(int line, const QString& timerMessage) : m_arg(timerMessage), m_isTimer(true), m_line(line)
{
  Guard g(state().lock);
  m_startTime = now();
  state().debugLevel = InitialLevel;
}

ConsoleLogger::ConsoleLogger(const char* file, const char* function, int line, int debugLevel)
    : m_function(QString::fromLocal8Bit(function ? function : "")), m_file(baseName(file)), m_line(line)
{
  Guard g(state().lock);
  startScope(debugLevel);
  write({m_function, fileAndLine(m_file, line), QStringLiteral(">>>")});
  if (state().nestingLevel <= MaxIndentedScopes) state().nestString += QStringLiteral("  ");
  m_startTime = now();
}

ConsoleLogger::ConsoleLogger(const char* file, const char* function, int line, const QString& arg)
    : m_function(QString::fromLocal8Bit(function ? function : "")), m_file(baseName(file)), m_arg(arg), m_line(line)
{
  Guard g(state().lock);
  m_startTime = now();
  startScope(InitialLevel);
  write({QStringLiteral("%1(%2)").arg(m_function, m_arg), fileAndLine(m_file, line), QStringLiteral(">>>")});
  if (state().nestingLevel <= MaxIndentedScopes) state().nestString += QStringLiteral("  ");
}

void ConsoleLogger::startScope(int debugLevel)
{
  state().debugLevelStack.push(state().debugLevel);
  state().debugLevel = debugLevel;
  ++state().nestingLevel;
}

ConsoleLogger::~ConsoleLogger()
{
  Guard g(state().lock);
  LoggerState& s = state();
  const qint64 ms = m_startTime.msecsTo(now());
  if (m_isTimer) {
    write({QStringLiteral("%1 [%2] === %3 ms").arg(m_arg).arg(m_line).arg(ms)});
    return;
  }
  if (!s.debugLevelStack.isEmpty()) s.debugLevel = s.debugLevelStack.pop();
  --s.nestingLevel;
  s.nestString.truncate(2 * std::max(0, s.nestingLevel));
  write({m_function, fileAndLine(m_file, 0), QStringLiteral("<<< %1 ms").arg(ms)});
}

void ConsoleLogger::UltraInfo(int line, const QString& logMessage) { levelled(1, line, logMessage); }
void ConsoleLogger::Info(int line, const QString& logMessage) { levelled(2, line, logMessage); }
void ConsoleLogger::DebugMsg(int line, const QString& logMessage) { levelled(3, line, logMessage); }
void ConsoleLogger::Warn(int line, const QString& logMessage) { levelled(4, line, logMessage); }
void ConsoleLogger::Error(int line, const QString& logMessage) { levelled(5, line, logMessage); }

void ConsoleLogger::WriteLine(int line, const QString& logMessage)
{
  Guard g(state().lock);
  write({QStringLiteral("%1 [%2]").arg(logMessage).arg(line)});
}

void ConsoleLogger::WriteLine(const char* file, const char* function, int line, const QString& logMessage)
{
  Guard g(state().lock);
  write({QString::fromLocal8Bit(function ? function : ""), fileAndLine(QString::fromLocal8Bit(file ? file : ""), line),
         logMessage});
}

void ConsoleLogger::WriteLine(const char* file, const char* function, const QString& arg, int line,
                              const QString& logMessage)
{
  Guard g(state().lock);
  write({QStringLiteral("%1(%2)").arg(QString::fromLocal8Bit(function ? function : ""), arg),
         QStringLiteral("%1[%2]").arg(QString::fromLocal8Bit(file ? file : "")).arg(line), logMessage});
}

int ConsoleLogger::DebugLevel()
{
  Guard g(state().lock);
  return state().debugLevel;
}

void ConsoleLogger::SetClockForTest(QDateTime (*clock)())
{
  Guard g(state().lock);
  state().clock = clock;
}

}  // namespace TavLib
