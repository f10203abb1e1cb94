// The unit list and the master lookups from a global directory made here: which units are
// listed and with what, the questions each display unit is asked (answered at once by a test
// peer), the texts of a unit that does not answer, the end of the list, bad texts from the
// network, and the radar, anchor and downrigger masters.
// Compiled alone: its helpers (Dir, Item) have names other files of the folder use.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "h_database.h"
#include "lsvc_fixture.h"
#include "t_slp_client_devices.h"
#include "u_service_directory.h"

namespace {

// Gives the unit list made-up discovery lists and checks what comes out of its lookups, with no
// network involved. A test installs a directory built from Client texts, then calls
// T_SLP_CLIENT_vFindConnectedDevices, which reads it and puts questions to Answer. Answer replies
// inside that same call, so the results can be read as soon as it returns. The directory, the unit
// list and the recorded questions outlive a test, so the fixture resets them around it. The
// directory must be in place before the rebuild, and the rebuild must come before lookups by
// index.
const U32 LOCAL = 0x123456;
const U32 BOW_IP = 0x0A000002;  // 10.0.0.2

// A unit's "client" list as discovery gives it.
std::string Client(const std::string& mac, const std::string& name, U32 model, const std::string& address,
                   const std::string& more = "")
{
  // The extra attributes go in before the MAC, so a reader of the list must find attributes by
  // name, not by position.
  return "(service=client),(instance=base),(address=" + address + "),(unitname=" + name +
         "),(unitmodel=" + std::to_string(model) + ")" + more + ",(macaddress=" + mac + ")";
}

// Replaces the directory as a whole: a second call in the same test leaves nothing of the first
// one's lists. The pointer is handed over and not freed here.
void Install(std::initializer_list<std::string> lists)
{
  ServiceDirectoryType* d = U_SERVICE_DIRECTORY_pNew();
  for (const std::string& l : lists) U_SERVICE_DIRECTORY_bAddElement(d, l.c_str());
  U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(d);
}

// The test peer: every question is recorded and, for the unit at BOW_IP, answered at once.
std::vector<std::string> g_asked;
// The GPSC answer. A test changes it between rebuilds to alter which questions follow.
U32 g_gpsc = 0;
void Answer(FOURCHARID fcid, U32 ip)
{
  std::string key;
  for (int i = 0; i < 4; ++i) key += FCC_cChar(fcid, i);
  g_asked.push_back(key);
  // Tested after the question is recorded, so g_asked also holds questions to units that get no
  // reply.
  if (ip != BOW_IP) return;
  float volt = 12.46f;
  U32 voltBits = 0;
  // Answers travel as U32, so the voltage is sent as the bit pattern of the float. A plain
  // conversion would send 12 and lose the fraction.
  memcpy(&voltBits, &volt, sizeof voltBits);
  const struct {
    FOURCHARID key;
    U32 value;
  } answers[] = {{FCC("SFVR"), 2320}, {FCC("SEDU"), 123456}, {FCC("SEIU"), 7},      {FCC("SENU"), 42},
                 {FCC("IVLT"), voltBits}, {FCC("SAGE"), 3 * 3600 + 5}, {FCC("GPSC"), g_gpsc}, {FCC("IPFI"), 1},
                 {FCC("ITMP"), 1},      {FCC("ISTW"), 0},       {FCC("IBTR"), 0x101},   {FCC("IBTD"), 0}};
  for (const auto& a : answers)
    if (a.key == fcid) T_SLP_CLIENT_vSetRemoteDeviceInfo(fcid, ip, a.value);
}

struct Unit {
  std::string model, mac, ip, name;
  U32 modelNum = 0;
  NET_DEVICE_TYPE type = DEVICE_UNKNOWN;
};

Unit At(U32 index)
{
  // Left uninitialised on purpose of the checks: the lookup has to write a terminated text into
  // all four, even for an index past the end, because they are copied into strings below.
  char model[SLP_CLIENT_MODEL_BYTES], mac[SLP_CLIENT_TEXT_BYTES], ip[SLP_CLIENT_TEXT_BYTES], name[SLP_CLIENT_TEXT_BYTES];
  Unit u;
  u.type = T_SLP_CLIENT_vFindDeviceInfoByIndex(index, model, mac, ip, name, &u.modelNum);
  u.model = model, u.mac = mac, u.ip = ip, u.name = name;
  return u;
}

// Gives a test an empty unit list, a known MAC for this unit and the recording peer in place of
// real questions.
class UnitList : public testing::Test {
 protected:
  static void SetUpTestSuite() { lsvc_test::InitServiceLayer(); }
  void SetUp() override
  {
    H_DATABASE_vInit();
    // This unit's own MAC, 00:00:00:12:34:56 as text. The rebuild needs it to leave this unit out
    // of its own list.
    H_DATABASE_bUpdateValueU32(FCC("SMAC"), LOCAL, P_NORMAL);
    T_SLP_CLIENT_vResetDevicesForTest();
    // No wait between questions; TearDown puts 300 back.
    T_SLP_CLIENT_vSetDevicePacingForTest(0);
    T_SLP_CLIENT_vSetDeviceRequesterForTest(Answer);
    g_asked.clear();
    g_gpsc = 0;
  }
  void TearDown() override
  {
    U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
    T_SLP_CLIENT_vSetDeviceRequesterForTest(nullptr);
    T_SLP_CLIENT_vSetDevicePacingForTest(300);
    T_SLP_CLIENT_vResetDevicesForTest();
  }
};

}  // namespace

TEST_F(UnitList, OtherDisplayUnitsAreListedOnceWithTheirAnswers)
{
  // Seven lists give two units. Self has the local MAC, the second Bow differs only in the case of
  // its MAC, and "zz" is not hexadecimal. The DOVRA and KALV entries have the same model number as
  // Bow, so it is their names that keep them out.
  Install({Client("00:00:00:0a:bc:dd", "Bow", 3, "10.0.0.2"),
           Client("00:00:00:12:34:56", "Self", 3, "10.0.0.1"),  // this unit
           Client("00:00:00:0A:BC:DD", "Bow", 3, "10.0.0.2"),   // the same unit again
           Client("00:00:00:00:00:07", "DOVRA 4 DI", 3, "10.0.0.7"),
           Client("00:00:00:00:00:08", "Fleet KALV", 3, "10.0.0.8"),
           Client("zz:00:00:00:00:09", "Broken", 3, "10.0.0.9"),
           Client("00:00:00:00:00:0a", "Aft", 75, "10.0.0.10", ",(m2=76),(modelstring=ORNAX 12 MEGA)")});
  T_SLP_CLIENT_vFindConnectedDevices();
  ASSERT_EQ(T_SLP_CLIENT_u32TotalConnectedDevices(), 2u);
  const Unit bow = At(0);
  EXPECT_EQ(bow.mac, "00:00:00:0a:bc:dd");
  EXPECT_EQ(bow.name, "Bow");
  EXPECT_EQ(bow.ip, "10.0.0.2");
  // With no modelstring the text is made from the number; Aft below shows its modelstring, and its
  // m2 of 76 wins over the unitmodel of 75.
  EXPECT_EQ(bow.model, "Unit 3");
  EXPECT_EQ(bow.modelNum, 3u);
  EXPECT_EQ(bow.type, DEVICE_CONTROL_HEAD);
  const Unit aft = At(1);
  EXPECT_EQ(aft.model, "ORNAX 12 MEGA");
  EXPECT_EQ(aft.modelNum, 76u);
  EXPECT_TRUE(T_SLP_CLIENT_bIsDeviceAlive(0));

  char text[SLP_CLIENT_SERIAL_BYTES];
  U32 version = 0;
  ASSERT_TRUE(T_SLP_CLIENT_bFindRemoteDeviceVersion(text, 0, &version));
  EXPECT_STREQ(text, "2.320");
  EXPECT_EQ(version, 2320u);
  T_SLP_CLIENT_bFindRemoteDeviceSerial(text, 0);
  // Three answers joined at fixed widths: 123456, then 7 as 07, then 42 as 0042.
  EXPECT_STREQ(text, "123456070042");
  T_SLP_CLIENT_bFindRemoteControlHeadVoltage(text, 0);
  EXPECT_STREQ(text, "12.5V");
  T_SLP_CLIENT_bFindRemoteControlHeadTotalTime(text, 0);
  // 10805 seconds are shown as 3 whole hours.
  EXPECT_STREQ(text, "3 hrs");
  BOOLEAN temp, speed, remote, dongle;
  T_SLP_CLIENT_vFindRemoteSerialDevices(0, &temp, &speed, &remote, &dongle);
  EXPECT_TRUE(temp && !speed && remote && !dongle) << "the low byte of each answer";
  // Start values that no answer gives, so the checks prove that both were written.
  U32 internal = 9, external = 9;
  T_SLP_CLIENT_vFindRemoteGPS(0, &internal, &external);
  EXPECT_EQ(internal, 1u);
  EXPECT_EQ(external, 0u);

  // A unit that does not answer keeps its dashes.
  for (auto [fn, expected] : {std::pair<int, const char*>{0, "-.---"}, {1, "------------"}, {2, "-.-V"}, {3, "- hrs"}}) {
    BOOLEAN ok = FALSE;
    if (fn == 0) ok = T_SLP_CLIENT_bFindRemoteDeviceVersion(text, 1, &version);
    if (fn == 1) ok = T_SLP_CLIENT_bFindRemoteDeviceSerial(text, 1);
    if (fn == 2) ok = T_SLP_CLIENT_bFindRemoteControlHeadVoltage(text, 1);
    if (fn == 3) ok = T_SLP_CLIENT_bFindRemoteControlHeadTotalTime(text, 1);
    // TRUE means that the index is listed, not that the unit has answered; index 2 below gives
    // FALSE.
    EXPECT_TRUE(ok);
    EXPECT_STREQ(text, expected);
  }

  // The index equal to the count.
  const Unit none = At(2);
  EXPECT_EQ(none.type, DEVICE_UNKNOWN);
  EXPECT_EQ(none.model, "NONE");
  EXPECT_EQ(none.mac, "00:00:00:00:00:00");
  EXPECT_EQ(none.ip, "0.0.0.0");
  EXPECT_EQ(none.name, "UNKNOWN");
  EXPECT_FALSE(T_SLP_CLIENT_bFindRemoteDeviceVersion(text, 2, &version));
  EXPECT_FALSE(T_SLP_CLIENT_bIsDeviceAlive(2));

  // By model text.
  char mac[SLP_CLIENT_TEXT_BYTES], ip[SLP_CLIENT_TEXT_BYTES];
  T_SLP_CLIENT_vFindDeviceInfoByName("ORNAX 12 MEGA", mac, ip);
  EXPECT_STREQ(mac, "00:00:00:00:00:0a");
  T_SLP_CLIENT_vFindDeviceInfoByName("Radar", mac, ip);
  // A text that matches no unit still fills both outputs, with dashes rather than the zeros of an
  // index past the end.
  EXPECT_STREQ(mac, "--:--:--:--:--:--");
  EXPECT_STREQ(ip, "-.-.-.-");
}

TEST_F(UnitList, EachDisplayUnitIsAskedInOrderAndAnExternalGpsSkipsTheInternalOne)
{
  Install({Client("00:00:00:0a:bc:dd", "Bow", 3, "10.0.0.2")});
  T_SLP_CLIENT_vFindConnectedDevices();
  const std::vector<std::string> all = {"SFVR", "SEDU", "SEIU", "SENU", "IVLT", "SAGE", "GPSC",
                                        "IPFI", "ITMP", "ISTW", "IBTR", "IBTD"};
  EXPECT_EQ(g_asked, all);
  g_asked.clear();
  g_gpsc = 2;  // an external GPS
  T_SLP_CLIENT_vFindConnectedDevices();
  std::vector<std::string> noInternal = all;
  // Position 7 is IPFI, the question right after GPSC. The earlier rebuild was answered 0, so the
  // skip shows that the new answer is used within the same rebuild.
  noInternal.erase(noInternal.begin() + 7);
  EXPECT_EQ(g_asked, noInternal);
}

TEST_F(UnitList, AccessoriesAreNotAskedAndAVanishedUnitKeepsItsPlace)
{
  Install({Client("00:00:00:00:00:31", "Switch", 49, "10.0.0.49", ",(serialnum=SW-1)"),
           Client("00:00:00:00:00:18", "Scan", 24, "10.0.0.24"),
           Client("00:00:00:0a:bc:dd", "Bow", 3, "10.0.0.2")});
  T_SLP_CLIENT_vFindConnectedDevices();
  ASSERT_EQ(T_SLP_CLIENT_u32TotalConnectedDevices(), 3u);
  // Neither accessory sends a modelstring; these texts follow from the model numbers 49 and 24.
  EXPECT_EQ(At(0).model, "ethernet switch");
  EXPECT_EQ(At(0).type, DEVICE_ACCESSORY);
  EXPECT_EQ(At(1).model, "360 Scanvue");
  char text[SLP_CLIENT_SERIAL_BYTES];
  T_SLP_CLIENT_bFindRemoteDeviceSerial(text, 0);
  EXPECT_STREQ(text, "------------") << "no version: the serial is not shown";
  EXPECT_EQ(g_asked.size(), 12u) << "only the display unit is asked";

  // The directory goes: the units stay, not alive.
  U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
  T_SLP_CLIENT_vFindConnectedDevices();
  // A rebuild never shortens the list here: a missing unit only loses its alive state, so indexes
  // already in use still point to the same units.
  EXPECT_EQ(T_SLP_CLIENT_u32TotalConnectedDevices(), 3u);
  EXPECT_EQ(At(2).name, "Bow");
  EXPECT_FALSE(T_SLP_CLIENT_bIsDeviceAlive(2));
}

TEST_F(UnitList, LongNamesAndFormatTextsFromTheNetworkAreCopiedBounded)
{
  const std::string longName(60, 'N');
  Install({Client("00:00:00:0a:bc:dd", longName + "%n%s", 75, "10.0.0.2", ",(modelstring=%s%n%x)")});
  T_SLP_CLIENT_vFindConnectedDevices();
  const Unit u = At(0);
  // 64 characters come in and 23 are kept, which leaves room for the terminator.
  EXPECT_EQ(u.name, std::string(23, 'N'));
  // The percent signs come through unchanged because the text is copied as data, not used as a
  // format.
  EXPECT_EQ(u.model, "%s%n%x");
  char mac[SLP_CLIENT_TEXT_BYTES], ip[SLP_CLIENT_TEXT_BYTES];
  T_SLP_CLIENT_vFindDeviceInfoByName("%s%n%x", mac, ip);
  EXPECT_STREQ(ip, "10.0.0.2");

  // An answer for an address not listed is dropped.
  T_SLP_CLIENT_vSetRemoteDeviceInfo(FCC("SFVR"), 0x0A0000FF, 1000);
  U32 version = 0;
  char text[SLP_CLIENT_VERSION_BYTES];
  T_SLP_CLIENT_bFindRemoteDeviceVersion(text, 0, &version);
  EXPECT_EQ(version, 2320u);
}

TEST_F(UnitList, MastersComeFromTheirServices)
{
  // Marker texts, to tell an output left alone from one that was overwritten.
  char server[16] = "unchanged", group[16] = "unchanged";
  U32 state = 0;
  EXPECT_FALSE(T_SLP_CLIENT_bFindRadarMasterService(server, group, &state)) << "no directory";
  EXPECT_STREQ(server, "unchanged");

  Install({"(service=radarMaster),(instance=base),(address=10.0.0.5),(multicastaddress=239.8.0.5)",
           "(service=varekMaster),(instance=base),(address=10.0.0.6)", "(service=quandelMaster),(instance=base)"});
  // FALSE does not mean untouched outputs: the addresses found are filled in and the state falls
  // back to simulation.
  EXPECT_FALSE(T_SLP_CLIENT_bFindRadarMasterService(server, group, &state)) << "no unitState";
  EXPECT_EQ(state, (U32)SLP_CLIENT_RADAR_SIMULATION);
  EXPECT_STREQ(server, "10.0.0.5");
  EXPECT_STREQ(group, "239.8.0.5");
  EXPECT_TRUE(T_SLP_CLIENT_bFindVarekMasterService(server));
  EXPECT_STREQ(server, "10.0.0.6");
  EXPECT_FALSE(T_SLP_CLIENT_bFindQuandelMasterService(server));
  EXPECT_STREQ(server, "0.0.0.0");

  Install({"(service=radarMaster),(instance=base),(address=10.0.0.5),(unitState=Normal Run)"});
  EXPECT_TRUE(T_SLP_CLIENT_bFindRadarMasterService(server, group, &state));
  EXPECT_EQ(state, (U32)SLP_CLIENT_RADAR_NORMAL_RUN);
  EXPECT_STREQ(group, "0.0.0.0");
}

TEST_F(UnitList, AnAddressThatIsNotDottedIsNeverPinged)
{
  char mac[SLP_CLIENT_TEXT_BYTES], ip[SLP_CLIENT_TEXT_BYTES] = "1.2.3.4;touch x";
  // With TRUE the address is taken from the text in ip, which is both input and output; with
  // FALSE, as below, it comes from the number and ip is only written.
  T_SLP_CLIENT_vFindDeviceMacByIP(mac, 0, ip, TRUE);
  EXPECT_STREQ(mac, "--:--:--:--:--:--");
  EXPECT_STREQ(ip, "-.-.-.-");
  T_SLP_CLIENT_vFindDeviceMacByIP(mac, 0, ip, FALSE);  // no unit has address 0: not pinged either
  EXPECT_STREQ(ip, "0.0.0.0");
  EXPECT_STREQ(mac, "--:--:--:--:--:--");
}
