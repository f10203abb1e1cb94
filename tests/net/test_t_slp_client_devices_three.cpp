// Own test program: this process moves into network namespaces of its own.
// The unit list with three units on one bridge, each a process in a network namespace of its
// own with the discovery client's registrations and search cycles, its message tasks and its
// settings-item server: this unit lists each of the two others once, by its MAC, with its name,
// model, address and its own answers; when one of them is renamed, the list rebuilt after the
// next search cycle that brings its new lists shows the new name.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "h_database.h"
#include "l_timer.h"
#include "lsvc_fixture.h"
#include "model.h"
#include "net_bridge.h"
#include "net_case.h"
#include "net_deadline.h"
#include "net_namespace.h"
#include "t_fcidserver.h"
#include "t_gmsg.h"
#include "t_slp_client.h"
#include "t_slp_client_connect.h"
#include "t_slp_client_devices.h"
#include "temp_dir.h"
#include "u_service_directory.h"

namespace {

// A unit's name as the settings hold it: three items of four characters, first most significant.
void SetName(const char* name)
{
  char cells[12] = {};
  memcpy(cells, name, strnlen(name, sizeof cells));
  for (int i = 0; i < 3; ++i) {
    const U32 v = (U32)(U8)cells[4 * i] << 24 | (U32)(U8)cells[4 * i + 1] << 16 | (U32)(U8)cells[4 * i + 2] << 8 |
                  (U32)(U8)cells[4 * i + 3];
    H_DATABASE_bUpdateValueU32(FOURCC('S', 'U', 'N', '0' + i), v, P_NORMAL);
  }
}

void StartUnit(U32 mac)
{
  net_test::StartMessageTasks();
  H_DATABASE_bUpdateValueBoolean(FCC("IERD"), TRUE, P_NORMAL);
  lsvc_test::StartTask(FCIDSERVERTASK, T_FCIDSERVER_vMain);
  H_DATABASE_bUpdateValueU32(FCC("SMAC"), mac, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SMDL"), 590, P_NORMAL);  // a model text with blanks
  T_SLP_CLIENT_vSetStartTime(T_SLP_CLIENT_u32NowMs());
}

struct PeerUnit {
  int member;
  U32 mac;
  const char* name;
  U32 version, dateCode, hours;
};
const PeerUnit kPeers[2] = {{1, 0x0A0B0C, "BOW", 2320, 123456, 5}, {2, 0x0D0E0F, "STERN", 2410, 654321, 9}};

// Another unit: its answers, then one discovery tick a second; renamed "ABCD" once the file
// renameFlag exists.
[[noreturn]] void RunPeer(const PeerUnit& p, const std::string& renameFlag)
{
  StartUnit(p.mac);
  SetName(p.name);
  for (auto [key, value] : {std::pair<FOURCHARID, U32>{FCC("SFVR"), p.version}, {FCC("SEDU"), p.dateCode},
                            {FCC("SEIU"), 7}, {FCC("SENU"), 42}, {FCC("SAGE"), p.hours * 3600}, {FCC("ITMP"), 1}})
    H_DATABASE_bUpdateValueU32(key, value, P_NORMAL);
  H_DATABASE_bUpdateEverythingFloat(FCC("IVLT"), 12.46f, P_NORMAL, D_VOLTAGE, nullptr, DB_NEVER_STALE);
  bool renamed = false;
  for (;;) {
    T_SLP_CLIENT_vPollTick();
    if (!renamed && access(renameFlag.c_str(), F_OK) == 0) {
      SetName("ABCD");
      renamed = true;
    }
    L_CLOCK_Sleep(1000);
  }
}

pid_t StartPeer(const net_bridge::Bridge& net, const PeerUnit& p, const std::string& renameFlag)
{
  return net_test::StartChild([&] {
    if (!net.Enter(p.member)) _exit(90);
    RunPeer(p, renameFlag);
  });
}

// The global directory's client list of that unit holds the text.
bool Listed(U32 mac, const char* text)
{
  char attribute[64];
  snprintf(attribute, sizeof attribute, "(macaddress=00:00:00:%02x:%02x:%02x)", (unsigned)(mac >> 16 & 0xFF),
           (unsigned)(mac >> 8 & 0xFF), (unsigned)(mac & 0xFF));
  bool found = false;
  ServiceDirectoryType* d = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
  for (U32 i = 0; d && i < U_SERVICE_DIRECTORY_u32GetNumberOfItems(d); ++i) {
    const char* list = U_SERVICE_DIRECTORY_u32GetItem(d, i);
    found = found || (strstr(list, "(service=client)") && strstr(list, attribute) && strstr(list, text));
  }
  U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(d);
  return found;
}

// Discovery ticks, one a second, until both peers' client lists hold their texts (at most 90).
bool TickUntilListed(const char* firstName, const char* secondName)
{
  for (int tick = 0; tick < 90; ++tick) {
    T_SLP_CLIENT_vPollTick();
    if (Listed(kPeers[0].mac, firstName) && Listed(kPeers[1].mac, secondName)) return true;
    L_CLOCK_Sleep(1000);
  }
  ServiceDirectoryType* d = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
  for (U32 i = 0; d && i < U_SERVICE_DIRECTORY_u32GetNumberOfItems(d); ++i)
    fprintf(stderr, "listed: %s\n", U_SERVICE_DIRECTORY_u32GetItem(d, i));  // what was seen instead
  U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(d);
  return false;
}

// The list's index of the unit with that MAC text, or -1; it must be there once only.
int IndexOf(const char* mac)
{
  int at = -1;
  for (U32 i = 0; i < T_SLP_CLIENT_u32TotalConnectedDevices(); ++i) {
    char model[SLP_CLIENT_MODEL_BYTES], m[SLP_CLIENT_TEXT_BYTES], ip[SLP_CLIENT_TEXT_BYTES], name[SLP_CLIENT_TEXT_BYTES];
    U32 number = 0;
    T_SLP_CLIENT_vFindDeviceInfoByIndex(i, model, m, ip, name, &number);
    if (strcasecmp(m, mac) == 0) {
      if (at >= 0) return -2;
      at = (int)i;
    }
  }
  return at;
}

int ThreeUnitsListEachOtherAndARenameShowsAfterTheNextCycle()
{
  net_bridge::Bridge net(3);
  CHECK(net.Up());
  const std::string dir = test_support::MakeTempDir("unit-list-three");
  const std::string renameFlag = dir + "/rename";
  pid_t peers[2];
  for (int i = 0; i < 2; ++i) peers[i] = StartPeer(net, kPeers[i], i == 0 ? renameFlag : dir + "/never");
  CHECK(net.Enter(0));
  const net_test::CaseDeadline deadline(std::chrono::seconds(400));
  StartUnit(0x010203);
  SetName("HELM");
  CHECK(peers[0] > 0 && peers[1] > 0);

  CHECK(TickUntilListed("(unitname=BOW)", "(unitname=STERN)"));
  T_SLP_CLIENT_vFindConnectedDevices();
  L_CLOCK_Sleep(1000);  // the last answers
  CHECK(T_SLP_CLIENT_u32TotalConnectedDevices() == 2);  // this unit is not listed
  const char* const macs[2] = {"00:00:00:0a:0b:0c", "00:00:00:0d:0e:0f"};
  const char* const ips[2] = {"127.82.0.2", "127.82.0.3"};
  const char* const serials[2] = {"123456070042", "654321070042"};
  const char* const versions[2] = {"2.320", "2.410"};
  const char* const times[2] = {"5 hrs", "9 hrs"};
  for (int p = 0; p < 2; ++p) {
    const int i = IndexOf(macs[p]);
    fprintf(stderr, "unit %s at %d\n", macs[p], i);
    CHECK(i >= 0);
    char model[SLP_CLIENT_MODEL_BYTES], mac[SLP_CLIENT_TEXT_BYTES], ip[SLP_CLIENT_TEXT_BYTES],
        name[SLP_CLIENT_TEXT_BYTES], text[SLP_CLIENT_SERIAL_BYTES];
    U32 number = 0, version = 0;
    CHECK(T_SLP_CLIENT_vFindDeviceInfoByIndex((U32)i, model, mac, ip, name, &number) == DEVICE_CONTROL_HEAD);
    CHECK(strcmp(name, kPeers[p].name) == 0);
    CHECK(strcmp(ip, ips[p]) == 0);
    CHECK(number == 119);
    CHECK(strcmp(model, MODEL_pcFetchModelText(MODEL_eFromU32(590))) == 0);
    CHECK(T_SLP_CLIENT_bFindRemoteDeviceVersion(text, (U32)i, &version) && version == kPeers[p].version);
    CHECK(strcmp(text, versions[p]) == 0);
    CHECK(T_SLP_CLIENT_bFindRemoteDeviceSerial(text, (U32)i) && strcmp(text, serials[p]) == 0);
    CHECK(T_SLP_CLIENT_bFindRemoteControlHeadTotalTime(text, (U32)i) && strcmp(text, times[p]) == 0);
    CHECK(T_SLP_CLIENT_bFindRemoteControlHeadVoltage(text, (U32)i) && strcmp(text, "12.5V") == 0);
    CHECK(T_SLP_CLIENT_bIsDeviceAlive((U32)i));
  }
  char model[SLP_CLIENT_MODEL_BYTES], mac[SLP_CLIENT_TEXT_BYTES], ip[SLP_CLIENT_TEXT_BYTES], name[SLP_CLIENT_TEXT_BYTES];
  U32 number = 7;
  CHECK(T_SLP_CLIENT_vFindDeviceInfoByIndex(2, model, mac, ip, name, &number) == DEVICE_UNKNOWN);
  CHECK(strcmp(model, "NONE") == 0 && number == 0);

  // The first peer renamed: its next registration pass announces the new name, this unit's next
  // cycle brings it, and the rebuilt list shows it in the same place.
  const int renamedAt = IndexOf(macs[0]);
  if (FILE* f = fopen(renameFlag.c_str(), "w")) fclose(f);
  CHECK(TickUntilListed("(unitname=ABCD)", "(unitname=STERN)"));
  T_SLP_CLIENT_vFindConnectedDevices();
  CHECK(T_SLP_CLIENT_u32TotalConnectedDevices() == 2);
  CHECK(IndexOf(macs[0]) == renamedAt);
  T_SLP_CLIENT_vFindDeviceInfoByIndex((U32)renamedAt, model, mac, ip, name, &number);
  CHECK(strcmp(name, "ABCD") == 0);
  T_SLP_CLIENT_vFindDeviceInfoByIndex((U32)IndexOf(macs[1]), model, mac, ip, name, &number);
  CHECK(strcmp(name, "STERN") == 0);

  for (pid_t p : peers) net_test::Stop(p);
  test_support::RemoveTree(dir);
  return 0;
}

}  // namespace

TEST(UnitListThree, EachUnitListsTheOtherTwoOnceAndARenameShowsAfterTheNextCycle)
{
  SKIP_WITHOUT_NAMESPACES();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(ThreeUnitsListEachOtherAndARenameShowsAfterTheNextCycle()), testing::ExitedWithCode(0), "");
}
