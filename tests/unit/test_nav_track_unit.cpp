// The current track of the running unit survives a kill: fed fixes on port 1 in normal run it
// records "track.2"; killed and started again, it rebuilds the track from its files and goes on
// appending to the same file (a unit that lost the track would begin a new file with a base).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <string>

#include "nmea_text.h"
#include "uart_fixture.h"
#include "unit_run.h"
#include "temp_dir.h"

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
bool RecordUntil(const std::string& root, pid_t* pPid, int from, int to, long above)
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
  const std::string root = test_support::MakeTempDir("ornax-track-unit");
  ASSERT_EQ(0, unit_run::Hostctl(root, "seed SQCD=1 >/dev/null"));
  mkdir((root + "/dev").c_str(), 0755);
  const std::string track2 = root + "/usr/korvel/cr_track/track.2";

  pid_t pid = -1;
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

}  // namespace
