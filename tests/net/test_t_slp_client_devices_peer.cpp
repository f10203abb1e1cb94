// Own test program: this process moves into network namespaces of its own.
// The unit list against another unit, a process with its message tasks and its settings-item
// server in a namespace of its own, joined by a veth pair: the other unit's details arrive as
// answers to the questions the rebuild asks, paced as on the unit, and its MAC comes from the
// kernel's ARP table after a ping (compared with what ip(8) reads from that table).
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "h_database.h"
#include "l_timer.h"
#include "lsvc_fixture.h"
#include "net_bridge.h"
#include "net_case.h"
#include "net_deadline.h"
#include "net_namespace.h"
#include "t_fcidserver.h"
#include "t_gmsg.h"
#include "t_slp_client_devices.h"
#include "u_service_directory.h"

namespace {

const char HERE_IP[] = "127.83.0.1";
const char THERE_IP[] = "127.83.0.2";
const U32 THERE = 127u << 24 | 83u << 16 | 0u << 8 | 2u;

// A unit's message tasks and its settings-item server, its address ready.
void StartUnit()
{
  net_test::StartMessageTasks();
  H_DATABASE_bUpdateValueBoolean(FCC("IERD"), TRUE, P_NORMAL);
  lsvc_test::StartTask(FCIDSERVERTASK, T_FCIDSERVER_vMain);
}

// The other unit: its version, serial parts, supply, run time and a temperature sensor.
int There()
{
  StartUnit();
  for (auto [key, value] : {std::pair<FOURCHARID, U32>{FCC("SFVR"), 2320}, {FCC("SEDU"), 123456}, {FCC("SEIU"), 7},
                            {FCC("SENU"), 42}, {FCC("SAGE"), 5 * 3600}, {FCC("IPFI"), 1}, {FCC("ITMP"), 1}})
    H_DATABASE_bUpdateValueU32(key, value, P_NORMAL);
  H_DATABASE_bUpdateEverythingFloat(FCC("IVLT"), 12.46f, P_NORMAL, D_VOLTAGE, nullptr, DB_NEVER_STALE);
  for (;;) L_CLOCK_Sleep(1000);
}

int TheOtherUnitIsListedWithItsAnswersAndItsMac()
{
  const pid_t there = net_test::StartPeerUnit(HERE_IP, THERE_IP, There);
  CHECK(there >= 0);
  const net_test::CaseDeadline deadline(std::chrono::seconds(150));
  StartUnit();
  H_DATABASE_bUpdateValueU32(FCC("SMAC"), 0x123456, P_NORMAL);
  ServiceDirectoryType* d = U_SERVICE_DIRECTORY_pNew();
  U_SERVICE_DIRECTORY_bAddElement(d, "(service=client),(instance=base),(address=127.83.0.2),(unitname=Bow),"
                                     "(unitmodel=3),(macaddress=00:00:00:0a:bc:dd)");
  U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(d);

  // Rebuilt until the other unit's server listens and has answered (within seconds).
  U32 version = 0;
  char text[SLP_CLIENT_SERIAL_BYTES];
  for (int round = 0; round < 10 && version == 0; ++round) {
    T_SLP_CLIENT_vFindConnectedDevices();
    L_CLOCK_Sleep(500);  // the last answers
    T_SLP_CLIENT_bFindRemoteDeviceVersion(text, 0, &version);
  }
  CHECK(T_SLP_CLIENT_u32TotalConnectedDevices() == 1);
  CHECK(version == 2320);
  CHECK(strcmp(text, "2.320") == 0);
  CHECK(T_SLP_CLIENT_bFindRemoteDeviceSerial(text, 0) && strcmp(text, "123456070042") == 0);
  CHECK(T_SLP_CLIENT_bFindRemoteControlHeadVoltage(text, 0) && strcmp(text, "12.5V") == 0);
  CHECK(T_SLP_CLIENT_bFindRemoteControlHeadTotalTime(text, 0) && strcmp(text, "5 hrs") == 0);
  U32 internal = 0, external = 9;
  T_SLP_CLIENT_vFindRemoteGPS(0, &internal, &external);
  CHECK(internal == 1 && external == 0);
  BOOLEAN temp = FALSE, speed = TRUE, remote = TRUE, dongle = TRUE;
  T_SLP_CLIENT_vFindRemoteSerialDevices(0, &temp, &speed, &remote, &dongle);
  CHECK(temp && !speed && !remote && !dongle);

  // The MAC by address: ping fills the ARP table, which ip(8) reads too.
  char mac[SLP_CLIENT_TEXT_BYTES], ip[SLP_CLIENT_TEXT_BYTES];
  T_SLP_CLIENT_vFindDeviceMacByIP(mac, THERE, ip, FALSE);
  CHECK(strcmp(ip, THERE_IP) == 0);
  std::string neigh = net_bridge::Run(std::string("ip neigh show ") + THERE_IP + " dev eth0");
  const size_t at = neigh.find("lladdr ");
  fprintf(stderr, "neighbour: %s, unit list: %s\n", neigh.c_str(), mac);
  CHECK(at != std::string::npos);
  std::string expected = neigh.substr(at + 7, 17);
  for (char& c : expected) c = (char)toupper((unsigned char)c);
  CHECK(expected == mac);
  net_test::Stop(there);
  return 0;
}

}  // namespace

TEST(UnitListPeer, TheOtherUnitIsListedWithItsAnswersAndItsMac)
{
  SKIP_WITHOUT_NAMESPACES();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(TheOtherUnitIsListedWithItsAnswersAndItsMac()), testing::ExitedWithCode(0), "");
}
