// The running unit's NMEA 0183 output: with a receiver on port 1 (a pseudo-terminal) at one
// sentence pair a second and the process in a time zone far from UTC, eight seconds of port 2
// after the acquisition period hold each sentence its number of times, every one framed and
// checksummed, and no navigation sentence while the unit does not navigate; gpsd, fed those
// eight seconds by gpsfake, reports the receiver's own positions, times, speed and track.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <time.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "gpsd_reports.h"
#include "nmea_fixture.h"
#include "uart_fixture.h"
#include "unit_run.h"

namespace {

// The receiver's log: second s after 12:30:00 on 15 December 2026, heading north 0.0100' of
// latitude a second, with a speed and track of its own.
const time_t kLogStart = 1797337800;  // 2026-12-15 12:30:00 UTC
const double kLogSpeedKnots = 5.0, kLogTrack = 90.0;
double LogLatitude(int s) { return 9.0 + (30.1230 + 0.0100 * s) / 60.0; }
const double kLogLongitude = -(13.0 + 42.5680 / 60.0);

std::string Second(int s)
{
  char t[32], lat[32];
  snprintf(t, sizeof t, "%02d%02d%02d.00", 12, (30 + s / 60) % 60, s % 60);
  snprintf(lat, sizeof lat, "09%07.4f", (LogLatitude(s) - 9.0) * 60.0);
  return nmea_test::Sentence(std::string("GPRMC,") + t + "," + "A," + lat + ",N,01342.5680,W,5.000,90.00,151226,,,A") +
         nmea_test::Sentence(std::string("GPGGA,") + t + "," + lat + ",N,01342.5680,W,1,08,0.92,12.3,M,20.1,M,,");
}

// The output lines of `count` output steps (each starts with its DPT), after the first `skip`.
std::vector<std::string> Steps(const std::string& bytes, int skip, int count)
{
  std::vector<std::string> out;
  int dpt = 0;
  size_t at = bytes.find("$INDPT");
  while (at != std::string::npos && at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) break;
    std::string line = bytes.substr(at, end + 1 - at);
    at = end + 1;
    if (line.compare(0, 3, "$IN") != 0) continue;  // other modules' sentences on the same port
    if (line.compare(3, 3, "DPT") == 0 && ++dpt == skip + count + 1) break;
    if (dpt > skip) out.push_back(line);
  }
  return dpt == skip + count + 1 ? out : std::vector<std::string>();
}

// gpsd reports nothing for the first two seconds of fixes it is given.
const int kGpsdLeadIn = 2;

std::vector<std::string> EightSteps(const std::string& bytes) { return Steps(bytes, 0, 8); }

// One run of the unit for the suite: port 2 from the start of the output on, until it holds
// eight output steps (empty when it never did; the reason in g_failure).
class NmeaOutUnit : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    if (!unit_run::Built("ornax")) return;
    s_output = Capture(&s_failure);
  }
  void SetUp() override
  {
    if (!unit_run::Built("ornax")) GTEST_SKIP() << "the unit is not built";
    ASSERT_FALSE(Steps(s_output, 0, kGpsdLeadIn + 8).empty()) << s_failure;
  }
  static std::string Capture(std::string* pFailure);
  static std::string s_output, s_failure;
};
std::string NmeaOutUnit::s_output, NmeaOutUnit::s_failure;

std::string NmeaOutUnit::Capture(std::string* pFailure)
{
  const std::string root = test_support::MakeTempDir("ornax-nmea-out");
  if (unit_run::Hostctl(root, "seed SQCD=1 SNOE=1 SNGE=1 SLTZ=0 SDST=0 >/dev/null") != 0) return *pFailure = "seed", "";
  mkdir((root + "/dev").c_str(), 0755);
  uart_test::Pty port1, port2;
  if (!port1.Open(root, "/dev/ttyO5") || !port2.Open(root, "/dev/ttyO3")) return *pFailure = "pty", "";
  setenv("TZ", "America/New_York", 1);
  const unit_run::OwnedPid pid(unit_run::StartUnit(root, root + ".log", {"quit_sec", "120", "nodisclaimer"}));
  unsetenv("TZ");
  // The switch-to-NMEA frame of the run start: the task reads port 1 from now on.
  const std::string frame((const char*)g_NMEA_NavorbSwitchToNMEA, NAVORB_SWITCH_TO_NMEA_BYTES);
  std::string said, out;
  for (int i = 0; i < 60 && said.find(frame) == std::string::npos; i++) said += port1.Read(64, 1000);
  if (said.find(frame) != std::string::npos) {
    port1.Write("\r\n");
    // A fix a second; the output starts after the 20-second acquisition period.
    for (int s = 0; s < 90 && Steps(out, 0, kGpsdLeadIn + 8).empty(); s++) {
      port1.Write(Second(s));
      out += port2.Read(4096, 1000);
      port1.Read(65536, 10);  // what the unit says to its receiver: a full line would stall the port
    }
  }
  kill(pid, SIGKILL);
  unit_run::WaitExit(pid, 10);
  port1.Close();
  port2.Close();
  if (Steps(out, 0, kGpsdLeadIn + 8).empty())
    *pFailure = "port 2: " + out.substr(0, 2000) + "\nlog: " + unit_run::ReadAll(root + ".log").substr(0, 4000);
  return out;
}

TEST_F(NmeaOutUnit, EightSecondsOfPort2HoldEachSentenceItsNumberOfTimesFramedAndChecksummed)
{
  const std::vector<std::string> lines = EightSteps(s_output);

  std::map<std::string, int> count;
  for (const std::string& l : lines) {
    ASSERT_GE(l.size(), 11u) << l;
    EXPECT_EQ("\r\n", l.substr(l.size() - 2)) << l;
    EXPECT_EQ(nmea_test::Sentence(l.substr(1, l.size() - 6)), l) << "checksum";
    count[l.substr(3, 3)]++;
  }
  const std::map<std::string, int> expected = {{"DPT", 8}, {"HDG", 8}, {"HDT", 8}, {"RMC", 4}, {"MTW", 4},
                                               {"GLL", 2}, {"VTG", 2}, {"GGA", 2}, {"ZDA", 2}};
  EXPECT_EQ(expected, count) << "no APB, BWR or RMB while not navigating";
}

// The time fields of the capture's RMC sentences, as seconds of the log.
std::set<int> RmcSeconds(const std::string& capture)
{
  std::set<int> out;
  for (size_t at = capture.find("$INRMC,"); at != std::string::npos; at = capture.find("$INRMC,", at + 1)) {
    int h = 0, m = 0, sec = 0;
    if (sscanf(capture.c_str() + at, "$INRMC,%2d%2d%2d", &h, &m, &sec) == 3) out.insert((h - 12) * 3600 + (m - 30) * 60 + sec);
  }
  return out;
}

TEST_F(NmeaOutUnit, GpsdReadsTheReceiversFixesFromTheEightSeconds)
{
  if (!gpsd_test::Installed()) GTEST_SKIP() << "gpsfake (gpsd-clients) is not installed";
  std::string fed, capture;
  for (const std::string& l : Steps(s_output, 0, kGpsdLeadIn + 8)) fed += l;
  for (const std::string& l : Steps(s_output, kGpsdLeadIn, 8)) capture += l;
  const std::set<int> rmc = RmcSeconds(capture);
  ASSERT_EQ(4u, rmc.size()) << capture;
  std::set<int> seen, rmcReported;
  for (const gpsd_test::Tpv& t : gpsd_test::Reports(fed)) {
    if (isnan(t.lat)) continue;
    const int s = (int)(t.time - kLogStart);
    ASSERT_TRUE(s >= 0 && s < 90) << "a time outside the log: " << t.time;
    seen.insert(s);
    // Positions are written to 1/1000 minute.
    EXPECT_NEAR(LogLatitude(s), t.lat, 0.0015 / 60) << "second " << s;
    EXPECT_NEAR(kLogLongitude, t.lon, 0.0015 / 60) << "second " << s;
    // Between RMC sentences gpsd works speed and track out from the positions itself; a second
    // may also be reported before its RMC is read, so one report of an RMC second must carry them.
    if (rmc.count(s) && fabs(kLogSpeedKnots * 1852.0 / 3600.0 - t.speed) < 0.01 && fabs(kLogTrack - t.track) < 0.01)
      rmcReported.insert(s);
  }
  for (int s : rmc) {
    EXPECT_TRUE(seen.count(s)) << "no report of the RMC of second " << s << "\n" << capture;
    EXPECT_TRUE(rmcReported.count(s)) << "no report of second " << s << " with the RMC's speed and track";
  }
}

}  // namespace
