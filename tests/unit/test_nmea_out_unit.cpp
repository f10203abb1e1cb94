// The running unit's NMEA 0183 output: with a receiver on port 1 (a pseudo-terminal) at one
// sentence pair a second and the process in a time zone far from UTC, eight seconds of port 2
// after the acquisition period hold each sentence its number of times, every one framed and
// checksummed, and no navigation sentence while the unit does not navigate.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "nmea_fixture.h"
#include "uart_fixture.h"
#include "unit_run.h"

namespace {

// The receiver's sentences of second s after 12:30:00 on 15 December 2026.
std::string Second(int s, std::string* pTime)
{
  char t[32];
  snprintf(t, sizeof t, "%02d%02d%02d.00", 12, (30 + s / 60) % 60, s % 60);
  *pTime = t;
  return nmea_test::Sentence(std::string("GPRMC,") + t + ",A,0930.1234,N,01342.5678,W,5.000,90.00,151226,,,A") +
         nmea_test::Sentence(std::string("GPGGA,") + t + ",0930.1234,N,01342.5678,W,1,08,0.92,12.3,M,20.1,M,,");
}

// The output lines from the first DPT up to the ninth: eight output steps.
std::vector<std::string> EightSteps(const std::string& bytes)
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
    if (line.compare(3, 3, "DPT") == 0 && ++dpt == 9) break;
    out.push_back(line);
  }
  return dpt == 9 ? out : std::vector<std::string>();
}

TEST(NmeaOutUnit, EightSecondsOfPort2HoldEachSentenceItsNumberOfTimesFramedAndChecksummed)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "the unit is not built";
  std::string root = uart_test::MakeTempDir("ornax-nmea-out");
  ASSERT_EQ(0, unit_run::Hostctl(root, "seed SQCD=1 SNOE=1 SNGE=1 SLTZ=0 SDST=0 >/dev/null"));
  mkdir((root + "/dev").c_str(), 0755);
  uart_test::Pty port1, port2;
  ASSERT_TRUE(port1.Open(root, "/dev/ttyO5"));
  ASSERT_TRUE(port2.Open(root, "/dev/ttyO3"));
  setenv("TZ", "America/New_York", 1);
  pid_t pid = unit_run::StartUnit(root, root + ".log", {"quit_sec", "90", "nodisclaimer"});
  unsetenv("TZ");
  // A fix a second; the output starts after the 20-second acquisition period.
  std::string out;
  // The switch-to-NMEA frame of the run start: the task reads port 1 from now on.
  const std::string frame((const char*)g_NMEA_NavorbSwitchToNMEA, NAVORB_SWITCH_TO_NMEA_BYTES);
  std::string said;
  for (int i = 0; i < 60 && said.find(frame) == std::string::npos; i++) said += port1.Read(64, 1000);
  ASSERT_NE(std::string::npos, said.find(frame)) << unit_run::ReadAll(root + ".log").substr(0, 4000);
  ASSERT_TRUE(port1.Write("\r\n"));
  for (int s = 0; s < 60 && EightSteps(out).empty(); s++) {
    std::string t;
    ASSERT_TRUE(port1.Write(Second(s, &t)));
    out += port2.Read(4096, 1000);
    port1.Read(65536, 10);  // what the unit says to its receiver: a full line would stall the port
  }
  kill(pid, SIGKILL);
  unit_run::WaitExit(pid, 10);
  port1.Close();
  port2.Close();
  const std::vector<std::string> lines = EightSteps(out);
  ASSERT_FALSE(lines.empty()) << out.substr(0, 2000) << unit_run::ReadAll(root + ".log").substr(0, 4000);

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

}  // namespace
