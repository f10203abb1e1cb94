// The gateway's datagrams as task 57 takes them: bytes built by the tests' own gateway
// (n2k_gateway.py, with a CRC routine of its own) checked one by one, and the running task fed
// over UDP inside a network namespace of the case's own process while tshark watches the same
// datagrams on the wire.
#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "net_namespace.h"
#include "nmea2k_fixture.h"
#include "nmea_fixture.h"
#include "source_path.h"
#include "t_startup.h"
#include "temp_dir.h"
#include "test_wait.h"

namespace nmea2k_test {
namespace {

std::string Gateway() { return "python3 " + source_path::Source("tests/nmea/n2k_gateway.py"); }

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// The bytes of each datagram the tests' gateway makes of the specs, in order.
std::vector<std::vector<U8>> Made(const std::vector<std::string>& specs)
{
  std::string cmd = Gateway() + " hex";
  for (const std::string& s : specs) cmd += " " + Quote(s);
  std::vector<std::vector<U8>> out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char line[1024];
  while (fgets(line, sizeof line, p)) {
    std::vector<U8> d;
    for (const char* c = line; c[0] && c[1] && c[0] != '\n'; c += 2) d.push_back((U8)std::stoi(std::string(c, 2), nullptr, 16));
    out.push_back(d);
  }
  pclose(p);
  return out;
}

const char kSpeed[] = "6,f,12.5,GW\\nKVR,SPD2000,Instance 0\\n1011020060";

TEST_F(Nmea2k, DatagramsOfAnIndependentCrcAreTakenAndEachFaultDropsOne)
{
  struct Case {
    std::string spec;
    bool taken;
  } cases[] = {
      {kSpeed, true},
      {"333,u,0xAA55A55A,GW\\nheartbeat", true},  // the highest data id there is
      {std::string(kSpeed) + ",len85", false},
      {std::string(kSpeed) + ",endtag", false},
      {std::string(kSpeed) + ",short30", false},
      {std::string(kSpeed) + ",long98", false},
      {std::string(kSpeed) + ",flipcrc", false},
      {"334,f,1,GW\\nKVR,SPD2000,Instance 0\\n1", false},
  };
  std::vector<std::string> specs;
  for (const Case& c : cases) specs.push_back(c.spec);
  const std::vector<std::vector<U8>> made = Made(specs);
  ASSERT_EQ(std::size(cases), made.size()) << "the gateway script did not run";
  for (size_t i = 0; i < made.size(); i++)
    EXPECT_EQ(cases[i].taken, T_ETHBCAST_bCheckDatagram(made[i].data(), (U32)made[i].size(), nullptr) == TRUE)
        << cases[i].spec;
  // The faults reach nothing: only the well-formed value made a source.
  for (size_t i = 2; i < made.size(); i++) EXPECT_FALSE(T_ETHBCAST_bHandleDatagram(made[i].data(), (U32)made[i].size()));
  EXPECT_EQ(1u, NMEA2kSource_u32GetSourceCount(e_NMEA2kSourceSpeed)) << "only \"None\"";
  ASSERT_TRUE(T_ETHBCAST_bHandleDatagram(made[0].data(), (U32)made[0].size()));
  EXPECT_FLOAT_EQ(12.5f, Read(DI_SPEED_THROUGH_WATER));
}

// The type byte says how the value is read and stored: a type the unit has none of (143 came
// from the fuzzer) drops the datagram before it makes a source or a value.
TEST_F(Nmea2k, ADatagramOfAValueTypeTheUnitDoesNotKnowIsDropped)
{
  const std::string block = Block("SPD2000", 0, "1011020060");
  for (U8 type : {(U8)NUMBER_OF_DATA_TYPES, (U8)143, (U8)255}) {
    const std::vector<U8> d = Datagram(DI_SPEED_THROUGH_WATER, Raw(12.5f), block, type);
    EXPECT_FALSE(T_ETHBCAST_bCheckDatagram(d.data(), (U32)d.size(), nullptr)) << (int)type;
    EXPECT_FALSE(T_ETHBCAST_bHandleDatagram(d.data(), (U32)d.size())) << (int)type;
  }
  EXPECT_EQ(1u, NMEA2kSource_u32GetSourceCount(e_NMEA2kSourceSpeed)) << "only \"None\"";
  EXPECT_TRUE(Send(DI_SPEED_THROUGH_WATER, 12.5f, block));
  EXPECT_FLOAT_EQ(12.5f, Read(DI_SPEED_THROUGH_WATER));
}

// The receiving task in the case's own namespace: the tests' gateway sends one value, the five
// faults of it and a heartbeat to the unit's port; tshark on the loopback sees each as the
// bytes that left. Exits with the number of the first check that failed, 0 when all held.
int TaskTakesWhatTsharkSees()
{
  if (!net_test::EnterNamespace()) return 1;
  NMEA2K_vSetClockForTest(nullptr);
  const std::string dir = test_support::MakeTempDir("n2k-gateway");
  const std::string out = dir + "/tshark.txt", err = dir + "/tshark.err";
  const std::string tshark = "TMPDIR=" + dir + " tshark -i lo -c 7 -l -n -f 'udp dst port 60000' -d udp.port==60000,data " +
                             "-T fields -e data.len -e data.data >" + out + " 2>" + err + " &";
  if (system(tshark.c_str()) != 0) return 2;
  if (!test_support::Eventually([&] { return nmea_test::ReadFile(err).find("Capturing on") != std::string::npos; }, 30000)) return 3;

  H_DATABASE_bUpdateEverythingU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  lsvc_test::StartTask(ETHBCASTTASK, T_ETHBCAST_vMain);
  // The task listens once its port shows in the namespace's UDP table (port 60000 = EA60).
  if (!test_support::Eventually([] { return nmea_test::ReadFile("/proc/net/udp").find(":EA60 ") != std::string::npos; }, 30000))
    return 4;

  const char* const kinds[] = {"", ",len85", ",endtag", ",short30", ",long98", ",flipcrc"};
  std::string cmd = Gateway() + " send " + net_test::UNIT_IP + " 60000";
  for (int i = 0; i < 6; i++)  // each from a depth sounder of its own, so that a taken one shows
    cmd += " " + Quote("8,f,4.5,GW\\nKVR,DEP2000,Instance 0\\n10" + std::to_string(i) + std::string(kinds[i]));
  cmd += " " + Quote("333,u,0xAA55A55A,GW\\nheartbeat");
  if (system(cmd.c_str()) != 0) return 5;

  if (!test_support::Eventually([] { return NMEA2kSource_bIsNMEA2kGatewayConnected() == TRUE; })) return 6;
  if (NMEA2kSource_u32GetSourceCount(e_NMEA2kSourceDepth) != 2) return 7;  // "None" and the one taken
  if (Read(DI_DEPTH) != 4.5f) return 8;

  std::vector<std::pair<int, std::string>> seen;  // (length, hex) of each datagram
  if (!test_support::Eventually([&] {
        seen.clear();
        std::istringstream lines(nmea_test::ReadFile(out));
        int n;
        std::string hex;
        while (lines >> n >> hex) seen.push_back({n, hex});
        return seen.size() == 7;
      }, 30000))
    return 9;
  const int lengths[] = {96, 96, 96, 30, 98, 96, 96};
  for (int i = 0; i < 7; i++) {
    if (seen[i].first != lengths[i]) return 10 + i;
    if (seen[i].second.compare(0, 8, "83804445") != 0) return 20 + i;  // the start tag
  }
  for (int i : {0, 1, 4, 5, 6})
    if (seen[i].second.compare(184, 8, "45804445") != 0) return 30 + i;  // the end tag at byte 92
  if (seen[2].second.compare(184, 8, "45804445") == 0) return 40;  // the wrong end tag left as sent
  return 0;
}

class Nmea2kGatewayTask : public Nmea2k {
 protected:
  void SetUp() override
  {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (!net_test::CanEnterNamespace()) GTEST_SKIP() << "no network namespace of our own here";
    if (system("command -v tshark >/dev/null") != 0) GTEST_SKIP() << "tshark not installed (scripts/deps.sh)";
    Nmea2k::SetUp();
  }
};

TEST_F(Nmea2kGatewayTask, TheTaskTakesTheGoodDatagramsTsharkSeesOnTheWire)
{
  EXPECT_EXIT(exit(TaskTakesWhatTsharkSees()), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace nmea2k_test
