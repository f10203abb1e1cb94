// The current track of the running unit survives a kill: fed fixes on port 1 in normal run it
// records "track.2"; killed and started again, it rebuilds the track from its files and goes on
// appending to the same file (a unit that lost the track would begin a new file with a base).
// Saved tracks that look alike are each kept over a stop and a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "nmea_text.h"
#include "uart_fixture.h"
#include "unit_run.h"
#include "temp_dir.h"
#include "unit_screen.h"

namespace {

using nmea_text::Nmea;

// A fix i steps of 0.01 minute north of 9 30' N, 13 42' W.
std::string Fix(int i)
{
  char lat[24], time[24], body[160];
  snprintf(lat, sizeof lat, "0930.%04d", 1000 + i * 10);
  snprintf(time, sizeof time, "1230%02d.00", i % 60);
  snprintf(body, sizeof body, "GPRMC,%s,A,%s,N,01342.5678,W,5.000,0.00,151226,,,A", time, lat);
  std::string out = Nmea(body);
  snprintf(body, sizeof body, "GPGGA,%s,%s,N,01342.5678,W,1,08,0.92,12.3,M,20.1,M,,", time, lat);
  return out + Nmea(body);
}

long SizeOf(const std::string& path)
{
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (long)st.st_size : -1;
}

// Starts the unit on root with a fresh port 1 and feeds fixes from..to, one a second, until
// track.2 holds more than `above` bytes.
bool RecordUntil(const std::string& root, unit_run::OwnedPid* pPid, int from, int to, long above)
{
  uart_test::Pty port1;
  if (!port1.Open(root, "/dev/ttyO5")) return false;
  *pPid = unit_run::StartUnit(root, root + ".log." + std::to_string(from), {"quit_sec", "240", "nodisclaimer"});
  if (!unit_run::Within(120, [&] { return unit_run::Status(root)["state"] == "3"; })) return false;
  const std::string track2 = root + "/usr/korvel/cr_track/track.2";
  bool grown = false;
  for (int i = from; i <= to && !grown; i++) {
    port1.Write(Fix(i));
    grown = unit_run::Within(1, [&] { return SizeOf(track2) > above; }) && i >= from + 3;
  }
  port1.Close();
  return grown;
}

TEST(NavTrackUnit, AKilledUnitRebuildsItsCurrentTrackFromItsFiles)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "the unit is not built";
  test_support::TempDir dir("ornax-track-unit");
  for (const char* log : {".log.0", ".log.41"}) dir.AlsoRemove(log);
  const std::string& root = dir.path();
  ASSERT_EQ(0, unit_run::Hostctl(root, "seed SQCD=1 >/dev/null"));
  mkdir((root + "/dev").c_str(), 0755);
  const std::string track2 = root + "/usr/korvel/cr_track/track.2";

  unit_run::OwnedPid pid;
  ASSERT_TRUE(RecordUntil(root, &pid, 0, 40, 16)) << unit_run::ReadAll(root + ".log.0");
  kill(pid, SIGKILL);
  unit_run::WaitExit(pid, 30);
  const long before = SizeOf(track2);
  const std::string recorded = unit_run::ReadAll(track2);
  ASSERT_GE(before, 16);
  ASSERT_EQ(0, (before - 10) % 6) << "whole records";

  ASSERT_TRUE(RecordUntil(root, &pid, 41, 80, before)) << unit_run::ReadAll(root + ".log.41");
  kill(pid, SIGKILL);
  unit_run::WaitExit(pid, 30);
  const std::string after = unit_run::ReadAll(track2);
  ASSERT_GT((long)after.size(), before);
  EXPECT_EQ(recorded, after.substr(0, recorded.size())) << "appended to the rebuilt track";
}

// The same track recorded and saved by two runs of the unit: fixes 92 m apart (each a point of
// the track), the last fix's time its name and date; then "Save Current Track" from the view's
// menu and Yes. The first run is stopped by SIGTERM, the second killed (-9) at once: at the next
// start both tracks are in the store. (The second's link was refused as the same content, the
// "saved" note still showed, and the start swept the track.)
TEST(NavTrackUnit, TracksThatLookAlikeAreEachKeptOverAStopAndAKill)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "the unit is not built";
  test_support::TempDir dir("ornax-track-save");
  for (const char* log : {".log.0", ".log.1", ".log.2"}) dir.AlsoRemove(log);
  const std::string& root = dir.path();
  ASSERT_EQ(0, unit_run::Hostctl(root, "seed SQCD=1 >/dev/null"));
  mkdir((root + "/dev").c_str(), 0755);
  const std::string data = root + "/usr/korvel", track2 = data + "/cr_track/track.2";
  const auto far = [](int i) {
    char lat[24], time[24], body[160];
    snprintf(lat, sizeof lat, "0930.%04d", 1000 + i * 500);
    snprintf(time, sizeof time, "1230%02d.00", i);
    snprintf(body, sizeof body, "GPRMC,%s,A,%s,N,01342.5678,W,5.000,0.00,151226,,,A", time, lat);
    std::string out = Nmea(body);
    snprintf(body, sizeof body, "GPGGA,%s,%s,N,01342.5678,W,1,08,0.92,12.3,M,20.1,M,,", time, lat);
    return out + Nmea(body);
  };
  for (int run = 0; run < 2; run++) {
    const std::string log = root + ".log." + std::to_string(run);
    uart_test::Pty port1;
    ASSERT_TRUE(port1.Open(root, "/dev/ttyO5"));
    const unit_run::OwnedPid owned(unit_run::StartUnit(root, log, {"quit_sec", "300", "nodisclaimer"}));
    const unit_run::UnitKeys unit(root, owned);
    ASSERT_TRUE(unit_run::Within(120, [&] { return unit_run::Status(root)["state"] == "3"; })) << unit_run::ReadAll(log);
    for (int i = 0; i < 6; i++) {
      const long before = SizeOf(track2);
      port1.Write(far(i));
      ASSERT_TRUE(unit_run::Within(30, [&] { return SizeOf(track2) > before; })) << "fix " << i << ": " << unit_run::ReadAll(log);
    }
    // the last fix again and again while the save is chosen: the time stays valid, the track as it is
    std::atomic<bool> feeding{true};
    std::thread feeder([&] {
      while (feeding.load()) {
        port1.Write(far(5));
        usleep(500000);
      }
    });
    const std::string saved = data + "/tracks/" + std::to_string(run);
    bool ok = unit_run::PressOnce(unit, "menu", [&] { return unit.Status("CMNU")["CMNU"] == "2"; }) &&
              unit_run::StepToRow(unit, "south", "Save Current Track") &&
              unit_run::PressOnce(unit, "east", [&] {
                unit_run::UnitScreen screen;
                return unit_run::TakeScreenshot(unit, "confirm.png", &screen) && unit_run::ConfirmationShown(screen);
              }) &&
              unit_run::PressOnce(unit, "east", [&] { return std::filesystem::exists(saved); });
    feeding.store(false);
    feeder.join();
    ASSERT_TRUE(ok) << "run " << run << ": " << unit_run::ReadAll(log);
    kill(unit.pid, run == 0 ? SIGTERM : SIGKILL);
    ASSERT_EQ(run == 0 ? 2 : 128 + SIGKILL, unit_run::WaitExit(unit.pid, 60)) << unit_run::ReadAll(log);
    if (run == 0) std::filesystem::remove_all(data + "/cr_track");  // the next run records the track anew
    port1.Close();
  }
  const std::string log = root + ".log.2";
  const unit_run::OwnedPid pid(unit_run::StartUnit(root, log, {"quit_sec", "300", "nodisclaimer"}));
  const auto started = [&] {
    const auto st = unit_run::Status(root, "CSDE");
    return st.count("CSDE") && st.at("CSDE") != "-";
  };
  ASSERT_TRUE(unit_run::Within(180, started)) << unit_run::ReadAll(log);
  const std::string first = unit_run::ReadAll(data + "/tracks/0"), second = unit_run::ReadAll(data + "/tracks/1");
  EXPECT_GT(first.size(), 131072u);
  ASSERT_EQ(first.size(), second.size()) << "the second track kept over the kill and the start";
  EXPECT_EQ(first.substr(8, 64), second.substr(8, 64)) << "headers alike";
  kill(pid, SIGTERM);
  EXPECT_EQ(2, unit_run::WaitExit(pid, 60)) << unit_run::ReadAll(log);
}

}  // namespace
