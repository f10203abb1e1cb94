// The Bluetooth task's downriggers over the real control profile: in client mode its commands
// reach a capturing networking callback, downriggers are connected, labelled and set moving by
// the controller's items; paired, the link is a fake driver in the accessories' table. The test
// reads back the boxes, the items, the key clicks and the commands.
#include <string>
#include <vector>

#include "bt_fixture.h"
#include "canvas.h"
#include "g_color.h"
#include "g_truetype.h"
#include "golden.h"
#include "h_memory.h"
#include "l_sema.h"
#include "t_btnc_int.h"
#include "t_btnc_quandel_int.h"
#include "t_menu_bt_seam.h"
#include "t_messagebox.h"
#include "u_acc_seam.h"
#include "u_bluetooth_json.h"
#include "u_convert.h"

using namespace bt_test;
using test_support::TakeSignal;

namespace btnc_quandel_test {

struct Box {
  int type;
  std::string text;
  U32 timer;
  MESSAGEBOX_FUNCTION no, yes;
};

std::vector<Box> Boxes()
{
  std::vector<Box> out;
  T_MESSAGEBOX_vVisit(
      [](void* ctx, int type, const char* s, INFO_ICON_TYPE, U32 timer, MESSAGEBOX_FUNCTION no, MESSAGEBOX_FUNCTION yes) {
        ((std::vector<Box>*)ctx)->push_back({type, s ? s : "", timer, no, yes});
      },
      &out);
  return out;
}

std::vector<Box> BoxesWith(const std::string& text)
{
  std::vector<Box> out;
  for (const Box& b : Boxes())
    if (b.text == text) out.push_back(b);
  return out;
}

void ClearBoxes()
{
  for (const Box& b : Boxes()) {
    T_MESSAGEBOX_vRemoveAllMatching(b.text.c_str());
    T_MESSAGEBOX_vRemoveAllMatchingInfo(b.text.c_str());
  }
}

U32 Item(const char (&key)[5], U32 dflt = 0xDEAD)
{
  U32 v = dflt;
  H_DATABASE_bFetchU32(FCC(key), &v, nullptr, nullptr);
  return v;
}

void Set(const char (&key)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(key), v, P_NORMAL); }

// The task's mailbox handled as its loop does.
void Pump()
{
  while (RTXCMSG* mail = L_MBOX_Receive(M_BTNC)) {
    T_BTNC_vHandleMail((GENERIC_MESSAGE*)mail);
    H_MEMORY_vDumpMail(mail);
  }
}

struct Command {
  jsonMethod method;
  jsonDeviceId id;
  jsonDepthPreset preset;
  BOOLEAN enable;
};
std::vector<Command> g_commands;

int Capture(jsonMethod m, jsonDeviceId id, jsonDepthPreset p, BOOLEAN e)
{
  g_commands.push_back({m, id, p, e});
  return 0;
}

// The controller's items as they arrive: {device, key, value}.
void Controller(std::vector<jsonDbItem> items)
{
  jsonDbItemArray a = {};
  a.nSize = (int)items.size();
  for (size_t i = 0; i < items.size(); i++) a.aDbItems[i] = items[i];
  U_QUANDEL_CONTROL_PROFILE_nDbItemsCallback(nullptr, 1, jsonMsgNotify, jsonMethodNotifyDbItems, jsonResultOk,
                                             &a, nullptr);
  Pump();
}

void Connected(int device, bool connected = true)
{
  jsonDeviceInfo info = {};
  info.bdAddress = BD_ADDR_t{(U8)device, 2, 3, 4, 5, 6};
  info.eDeviceId = (jsonDeviceId)device;
  snprintf(info.cName, sizeof info.cName, "Rigger %d", device);
  info.bConnected = connected ? TRUE : FALSE;
  ASSERT_GE(U_QUANDEL_CONTROL_PROFILE_nSetDeviceInfo(&info), 0);
}

void NewData(const char (&key)[5], U32 value) { T_BTNC_vHandleNewData(FCC(key), value); }

// A fake link: a connect fails at once, as with no controller in reach, unless the controller
// is said to answer.
int g_connects = 0;
bool g_controllerAnswers = false;
U_ACC_BLUETOOTH_CALLS FakeLink()
{
  U_ACC_BLUETOOTH_CALLS c{};
  c.pfnScanForQuandel = [](QuandelEventCallback) {};
  c.pfnConnectToQuandel = [](QuandelEventCallback cb, BD_ADDR_t) {
    g_connects++;
    cb(g_controllerAnswers ? QuandelEventConnected : QuandelEventConnectionFailed, nullptr);
  };
  c.pfnTransmitQuandelData = [](const U8*, int n) { return n; };
  c.pfnDisconnectFromQuandel = [] {};
  c.pfnForgetQuandel = [](BD_ADDR_t) {};
  return c;
}
const U_ACC_BLUETOOTH_CALLS kFakeLink = FakeLink();

class BtQuandel : public ::testing::Test {
 protected:
  void SetUp() override
  {
    Root();
    U_CONVERT_vInitialiseConversionUtility();
    U_ACC_SEAM_vSetBluetoothCalls(&kFakeLink);
    U_BLUETOOTH_JSON_vResetForTest();
    U_QUANDEL_CONTROL_PROFILE_vResetForTest();
    T_BTNC_vResetQuandelForTest();
    T_BTNC_vSetDefaults(TRUE);
    for (const char* k : {"OBL1", "OBL2", "OBL3", "OBL4", "SBO1", "SBO2", "SBT1", "SBT2"})
      H_DATABASE_bUpdateValueU32(FOURCC(k[0], k[1], k[2], k[3]), 0, P_NORMAL);
    Set("YUDP", U_FEET);
    Set("SCLB", 1);
    g_commands.clear();
    g_connects = 0;
    g_controllerAnswers = false;
    Pump();
    ClearBoxes();
    Clicks();
  }
  void TearDown() override
  {
    T_BTNC_vResetQuandelForTest();
    U_QUANDEL_CONTROL_PROFILE_vResetForTest();
    U_BLUETOOTH_JSON_vResetForTest();
    U_ACC_SEAM_vSetBluetoothCalls(&DD_BT_rAccessoryCalls());
    Pump();
    ClearBoxes();
  }
  // In client mode with downrigger 1 connected and labelled '1'.
  void Client()
  {
    ASSERT_EQ(U_QUANDEL_CONTROL_PROFILE_nInit(nullptr, "Head", "SER", 100, T_BTNC_vQuandelEventCallback), 0);
    U_QUANDEL_CONTROL_PROFILE_vSetNetworkingCallbacks(Capture, nullptr);
    Pump();
    U_QUANDEL_CONTROL_PROFILE_vConnectNetworkClient();
    Pump();
    ASSERT_TRUE(U_QUANDEL_CONTROL_PROFILE_bClientMode());
    Connected(1);
    Controller({{jsonDeviceIdDownriggerAll, FCC("SBL1"), '1'}});
    ASSERT_TRUE(U_QUANDEL_CONTROL_PROFILE_bDeviceConnected(jsonDeviceIdDownrigger1));
    Clicks();
  }
  // The key clicks given since the last look: "G", "B" or "".
  static std::string Clicks()
  {
    std::string s;
    if (TakeSignal(SEMA_KEYCLICK_GOOD)) s += "G";
    if (TakeSignal(SEMA_KEYCLICK_BAD)) s += "B";
    return s;
  }
  static void Mail(GENERIC_MESSAGE& m, U32 size, CMD_ID cmd)
  {
    m.Cmd = cmd;
    ASSERT_TRUE(T_BTNC_bPostQuandelMail(&m, size));
    Pump();
  }
  static void Device(CMD_ID cmd, jsonDeviceId id, BOOLEAN local)
  {
    QuandelDeviceMsg m = {};
    m.eDeviceId = id;
    m.bLocal = local;
    Mail(m.hdr, sizeof m, cmd);
  }
  static void Manual(jsonDeviceId id, bool up, bool pressed)
  {
    QuandelManualMsg m = {};
    m.eDeviceId = id;
    m.bUp = up, m.bPressed = pressed, m.bLocal = TRUE;
    Mail(m.hdr, sizeof m, CMD_ID_BTNC_QUANDEL_MANUAL);
  }
  static void Event(QuandelEvent e)
  {
    T_BTNC_vQuandelEventCallback(e, nullptr);
    Pump();
  }
};

const char kMotor[] = " Quandel 1: Motor";

TEST_F(BtQuandel, AMotorAlarmShowsOneWarningAcknowledgedOnEveryUnit)
{
  Client();
  NewData("OAL1", 1);
  std::vector<Box> b = BoxesWith(kMotor);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].no, nullptr);
  ASSERT_NE(b[0].yes, nullptr);
  EXPECT_EQ(Item("YAL1"), (U32)TRUE);

  // the same value again: no second box and no second acknowledge write
  Set("YAL1", FALSE);
  NewData("OAL1", 1);
  EXPECT_EQ(BoxesWith(kMotor).size(), 1u);
  EXPECT_EQ(Item("YAL1"), (U32)FALSE);

  // another unit acknowledged: the box closes, nothing written back
  Set("YAL1", TRUE);
  NewData("YAL1", FALSE);
  EXPECT_TRUE(BoxesWith(kMotor).empty());
  EXPECT_EQ(Item("YAL1"), (U32)TRUE);

  // raised again and confirmed here: closed and the acknowledgement falls for every unit
  NewData("OAL1", 0);
  NewData("OAL1", 1);
  b = BoxesWith(kMotor);
  ASSERT_EQ(b.size(), 1u);
  b[0].yes();
  EXPECT_TRUE(BoxesWith(kMotor).empty());
  EXPECT_EQ(Item("YAL1"), (U32)FALSE);

  // the alarm's end closes a box still shown
  NewData("OAL1", 0);
  NewData("OAL1", 1);
  ASSERT_EQ(BoxesWith(kMotor).size(), 1u);
  NewData("OAL1", 0);
  EXPECT_TRUE(BoxesWith(kMotor).empty());
}

TEST_F(BtQuandel, AlarmBoxesNeedAConnectedLabelledDownriggerAndTheirOwnConditions)
{
  Client();
  Connected(2);
  Controller({{jsonDeviceIdDownriggerAll, FCC("SBL2"), '7'}});
  H_DATABASE_bUpdateValueFloat(FCC("OTD1"), 30.48f, P_NORMAL);  // 100 ft
  const struct {
    const char* unit;  // "m" or "ft"
    U32 sclb;
    const char* key;
    U32 value;
    const char* line1;  // "" for no box
    const char* line2;
  } cases[] = {
      {"ft", 1, "OAM1", 1, " Quandel 1: Depth", "Only 30 ft of cable remaining on spool!"},
      {"m", 1, "OAM1", 1, " Quandel 1: Depth", "Only 10 m of cable remaining on spool!"},
      {"ft", 1, "OAP1", 1, " Quandel 1: Depth",
       "Target depth is greater than line on spool! Do you want to continue to 100 ft?"},
      {"m", 1, "OAP1", 1, " Quandel 1: Depth",
       "Target depth is greater than line on spool! Do you want to continue to 30.5 m?"},
      {"ft", 1, "OAS1", 1, " Quandel 1: Spool", "Spool is not moving. Check magnets in spool and if clutch is tight!"},
      {"ft", 1, "OAC1", 1, " Quandel 1: Cycle Mode", "Cycle depth is greater than line on spool! Adjust range setting."},
      {"ft", 1, "OAV1", 1, " Quandel 1: Battery", "Low Voltage"},
      {"ft", 0, "OAV1", 1, "", ""},  // the low-voltage alarm is off
      {"ft", 1, "OAL1", 2, "", ""},  // not an alarm value
      {"ft", 1, "OAL2", 1, "", ""},  // label '7'
      {"ft", 1, "OAL3", 1, "", ""},  // not connected
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.unit);
    T_BTNC_vResetQuandelForTest();
    ClearBoxes();
    Set("YUDP", c.unit[0] == 'm' ? U_METRES : U_FEET);
    Set("SCLB", c.sclb);
    Set(c.key[3] == '1' ? "YAL1" : "YAL2", FALSE);
    T_BTNC_vHandleNewData(FOURCC(c.key[0], c.key[1], c.key[2], c.key[3]), c.value);
    std::vector<Box> b = Boxes();
    if (c.line1[0] == 0) {
      EXPECT_TRUE(b.empty());
      continue;
    }
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].text, c.line1);
    const FOURCHARID key = FOURCC(c.key[0], c.key[1], c.key[2], c.key[3]);
    EXPECT_EQ(T_BTNC_sQuandelAlarmLineForTest(key, 1), c.line1);
    EXPECT_EQ(T_BTNC_sQuandelAlarmLineForTest(key, 2), c.line2);
  }
}

TEST_F(BtQuandel, ATargetDepthAlarmOfAnyDepthAndUnitTextStaysWithinItsLine)
{
  Client();
  for (F32 depth : {3.0f, 1.0e30f, -1.0e30f}) {
    T_BTNC_vResetQuandelForTest();
    ClearBoxes();
    H_DATABASE_bUpdateValueFloat(FCC("OTD1"), depth, P_NORMAL);
    NewData("OAP1", 1);
    ASSERT_EQ(BoxesWith(" Quandel 1: Depth").size(), 1u) << depth;
    EXPECT_EQ(Item("YAP1"), (U32)TRUE);
  }
}

TEST_F(BtQuandel, ManualKeysSendOnePressAndOneRelease)
{
  Client();
  Manual(jsonDeviceIdDownrigger1, true, true);
  Manual(jsonDeviceIdDownrigger1, true, true);  // no release in between: nothing
  Manual(jsonDeviceIdDownrigger1, true, false);
  Manual(jsonDeviceIdDownrigger1, true, false);  // nothing outstanding: nothing
  ASSERT_EQ(g_commands.size(), 2u);
  EXPECT_EQ(g_commands[0].method, jsonMethodManualUp);
  EXPECT_EQ(g_commands[0].enable, TRUE);
  EXPECT_EQ(g_commands[1].method, jsonMethodManualUp);
  EXPECT_EQ(g_commands[1].enable, FALSE);
  EXPECT_EQ(Clicks(), "");
}

TEST_F(BtQuandel, RefusedCommandsClickBadAndIdentifyWithoutClickShowsNothing)
{
  Client();
  Controller({{jsonDeviceIdDownrigger1, FCC("RDRM"), QuandelOpModeAutoUp}});  // moving
  Device(CMD_ID_BTNC_QUANDEL_POWER_OFF, jsonDeviceIdDownrigger1, TRUE);
  EXPECT_EQ(Clicks(), "B");
  EXPECT_TRUE(g_commands.empty());

  Device(CMD_ID_BTNC_QUANDEL_IDENTIFY, jsonDeviceIdDownriggerAll, FALSE);
  ASSERT_EQ(g_commands.size(), 1u);
  EXPECT_EQ(g_commands[0].method, jsonMethodIdentifyDownrigger);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Clicks(), "");

  Device(CMD_ID_BTNC_QUANDEL_IDENTIFY, jsonDeviceIdDownriggerAll, TRUE);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Clicks(), "G");
}

TEST_F(BtQuandel, WaterZeroWhileMovingExplainsWithOneButton)
{
  Client();
  Connected(2);
  Controller({{jsonDeviceIdDownriggerAll, FCC("SBL2"), '2'}, {jsonDeviceIdDownrigger2, FCC("RDRM"), QuandelOpModeCycleDown}});
  Device(CMD_ID_BTNC_QUANDEL_SET_WATER_ZERO, jsonDeviceIdDownrigger2, TRUE);
  std::vector<Box> b = BoxesWith(" Quandel 2: Water Zero");
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].no, nullptr);
  b[0].yes();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(g_commands.empty());
  EXPECT_EQ(Clicks(), "G");

  // standing still, the confirmation sends it; without a label the digit is left out
  Controller({{jsonDeviceIdDownrigger1, FCC("RDRM"), QuandelOpModeHome}});
  Set("OBL1", 0);
  Device(CMD_ID_BTNC_QUANDEL_SET_WATER_ZERO, jsonDeviceIdDownrigger1, TRUE);
  b = BoxesWith(" Quandel: Water Zero");
  ASSERT_EQ(b.size(), 1u);
  ASSERT_NE(b[0].no, nullptr);
  b[0].yes();
  ASSERT_EQ(g_commands.size(), 1u);
  EXPECT_EQ(g_commands[0].method, jsonMethodSetWaterZero);
  EXPECT_EQ(g_commands[0].id, jsonDeviceIdDownrigger1);
}

TEST_F(BtQuandel, AutoUpAsksFirstAndSendsForTheDownriggersConfirmed)
{
  Client();
  Device(CMD_ID_BTNC_QUANDEL_AUTO_UP, jsonDeviceIdDownriggerAll, TRUE);
  EXPECT_EQ(Clicks(), "G");
  std::vector<Box> b = Boxes();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_TRUE(g_commands.empty());
  b[0].yes();
  EXPECT_TRUE(Boxes().empty());  // found by its picture
  ASSERT_EQ(g_commands.size(), 1u);
  EXPECT_EQ(g_commands[0].method, jsonMethodAutoUp);
  EXPECT_EQ(g_commands[0].id, jsonDeviceIdDownriggerAll);

  // a client unit's command goes out at once, without box or click
  Device(CMD_ID_BTNC_QUANDEL_AUTO_UP, jsonDeviceIdDownrigger1, FALSE);
  EXPECT_EQ(g_commands.size(), 2u);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Clicks(), "");

  // the power-key panel's auto up is the target's: label 3 on downrigger 2
  Connected(2);
  Controller({{jsonDeviceIdDownriggerAll, FCC("SBL2"), '3'}});
  EXPECT_EQ(T_MENU_SEAM_u32PellorConnectedNum(), 2u);
  NewData("OTDR", '3');
  T_MENU_SEAM_vPellorAutoUp();
  Pump();
  b = Boxes();
  ASSERT_EQ(b.size(), 1u);
  b[0].yes();
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(g_commands.size(), 3u);
  EXPECT_EQ(g_commands[2].id, jsonDeviceIdDownrigger2);
}

TEST_F(BtQuandel, ConnectionEventsShowTheirBoxesAndALostLinkIsRetried)
{
  Set("SBO1", 0x6655);
  Set("SBO2", 0x44332211);
  ASSERT_EQ(U_QUANDEL_CONTROL_PROFILE_nInit(nullptr, "Head", "SER", 100, T_BTNC_vQuandelEventCallback), 0);
  Pump();  // paired, auto-reconnect on: one connect, which fails
  EXPECT_EQ(g_connects, 1);
  EXPECT_EQ(Item("OPCS"), 1u);
  EXPECT_EQ(BoxesWith("Pellor failed to connect.").size(), 1u);
  ClearBoxes();

  g_controllerAnswers = true;
  U_QUANDEL_CONTROL_PROFILE_vConnect();
  Pump();
  ASSERT_EQ(g_connects, 2);
  ASSERT_TRUE(U_QUANDEL_CONTROL_PROFILE_bConnected());
  g_controllerAnswers = false;
  std::vector<Box> b = BoxesWith("Pellor Connected");
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].timer, 5u);
  EXPECT_EQ(Item("OPCS"), 2u);
  ClearBoxes();

  Event(QuandelEventDisconnected);
  EXPECT_EQ(Item("OBCL"), 0u);
  const int before = g_connects;
  std::vector<int> attempts;  // the ticks at which a connect went out
  for (int tick = 1; tick <= 110; tick++) {
    T_BTNC_vHandleQuandelTimer();
    Pump();
    if (g_connects != before + (int)attempts.size()) attempts.push_back(tick);
  }
  // checks every fifth tick; the first attempt 10 checks after the drop, then every 11
  EXPECT_EQ(attempts, (std::vector<int>{50, 105}));
  EXPECT_TRUE(BoxesWith("Pellor failed to connect.").empty());  // known to be down: no box

  // auto-reconnect off: no more attempts
  Set("SRCD", FALSE);
  for (int tick = 0; tick < 120; tick++) T_BTNC_vHandleQuandelTimer();
  Pump();
  EXPECT_EQ(g_connects, before + 2);
}

TEST_F(BtQuandel, ScanEndsAndForgetsShowTheRightBoxes)
{
  ASSERT_EQ(U_QUANDEL_CONTROL_PROFILE_nInit(nullptr, "Head", "SER", 100, T_BTNC_vQuandelEventCallback), 0);
  Pump();
  GENERIC_MESSAGE scan = {};
  Mail(scan, sizeof scan, CMD_ID_BTNC_QUANDEL_START_SCAN);
  EXPECT_EQ(Clicks(), "G");
  EXPECT_EQ(Boxes().size(), 1u);  // the search
  // the link's report of a scan without controller, with its address block
  auto* found = (QuandelEventScanFoundParams*)H_MEMORY_pvMalloc(sizeof(QuandelEventScanFoundParams));
  *found = {};
  QuandelEventParams p;
  p.pScanFoundParams = found;
  T_BTNC_vQuandelEventCallback(QuandelEventScanStopped, &p);
  Pump();
  std::vector<Box> b = Boxes();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].text, "Pellor not detected");
  b[0].yes();
  EXPECT_EQ(Clicks(), "G");
  ClearBoxes();

  // a failed connect right after a forget shows nothing
  g_btncQuandel.bForgetAfterDisconnect = true;
  Event(QuandelEventConnectionFailed);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(g_btncQuandel.bForgetAfterDisconnect);
}

TEST_F(BtQuandel, ForgettingTheMasterWhileLinkedDisconnectsFirst)
{
  Set("SBO1", 0x6655);
  Set("SBO2", 0x44332211);
  Set("SRCD", FALSE);
  ASSERT_EQ(U_QUANDEL_CONTROL_PROFILE_nInit(nullptr, "Head", "SER", 100, T_BTNC_vQuandelEventCallback), 0);
  Pump();
  g_controllerAnswers = true;
  U_QUANDEL_CONTROL_PROFILE_vConnect();
  Pump();
  ASSERT_TRUE(U_QUANDEL_CONTROL_PROFILE_bConnected());
  ClearBoxes();

  Device(CMD_ID_BTNC_QUANDEL_FORGET_DEVICE, jsonDeviceIdDownrigger1, TRUE);
  EXPECT_EQ(Clicks(), "G");
  std::vector<Box> b = Boxes();
  ASSERT_EQ(b.size(), 1u);
  b[0].no();  // swapped: Yes is the left answer
  EXPECT_TRUE(U_QUANDEL_CONTROL_PROFILE_bPaired());  // not yet
  Event(QuandelEventDisconnected);
  Pump();
  EXPECT_FALSE(U_QUANDEL_CONTROL_PROFILE_bPaired());
  EXPECT_EQ(Item("OPCS"), 0u);
}

TEST_F(BtQuandel, EventParametersAreFreedOnce)
{
  // leak and double-free checks of the sanitizer watch this
  ASSERT_EQ(U_QUANDEL_CONTROL_PROFILE_nInit(nullptr, "Head", "SER", 100, T_BTNC_vQuandelEventCallback), 0);
  Pump();
  auto* d = (QuandelEventDataParams*)H_MEMORY_pvMalloc(sizeof(QuandelEventDataParams));
  d->pcData = (char*)H_MEMORY_pvMalloc(3);
  memcpy(d->pcData, "{}", 3);
  d->nSize = 2;
  QuandelEventParams p;
  p.pDataParams = d;
  T_BTNC_vQuandelEventCallback(QuandelEventData, &p);
  auto* found = (QuandelEventScanFoundParams*)H_MEMORY_pvMalloc(sizeof(QuandelEventScanFoundParams));
  p.pScanFoundParams = found;
  T_BTNC_vQuandelEventCallback(QuandelEventScanFound, &p);
  Pump();
}

TEST_F(BtQuandel, LineOutTextsInTheDepthUnit)
{
  const struct {
    UNIT_TYPE unit;
    F32 metres;
    const char* text;
  } cases[] = {
      {U_FEET, 120.4f, "395"}, {U_METRES, 12.34f, "12.3"}, {U_METRES, 120.4f, "120"},
      {U_FATHOMS, 18.288f, "10.0"}, {U_METRES, -3.0f, "0.0"},
  };
  for (const auto& c : cases) {
    Set("YUDP", c.unit);
    H_DATABASE_bUpdateValueFloat(FCC("OLC1"), c.metres, P_NORMAL);
    EXPECT_STREQ(T_BLUETOOTH_pcGetLineOut(FCC("OLC1")), c.text) << c.metres;
  }
  EXPECT_STREQ(T_BLUETOOTH_pcGetLineOut(FCC("XXXX")), "---");  // no such item

  // 'SFMT' 1: the tenths in the tenths font after the integer part, right-aligned at x
  ASSERT_TRUE(G_TRUETYPE_bInit());
  Set("SFMT", 1);
  Canvas split(120, 60), parts(120, 60);
  T_BLUETOOTH_vDrawLineOutDepth(split.bmp, "12.3", 110, 10, myriad_pro_bold_size26_font_def_ptr,
                                myriad_pro_bold_size17_font_def_ptr, FALSE);
  const S32 wTenths = (S32)G_STRING_u32GetWidth(myriad_pro_bold_size17_font_def_ptr, ".3");
  const S32 wInteger = (S32)G_STRING_u32GetWidth(myriad_pro_bold_size26_font_def_ptr, "12");
  POINT at = {(PIXEL)(110 - wTenths - wInteger), 10};
  G_STRING_vPut(parts.bmp, gCOLOR_pcolColorTable[35], &at, myriad_pro_bold_size26_font_def_ptr, "12");
  G_STRING_vPut(parts.bmp, gCOLOR_pcolColorTable[35], &at, myriad_pro_bold_size17_font_def_ptr, ".3");
  EXPECT_FALSE(split.changed().empty());
  EXPECT_EQ(split.changed(), parts.changed());
  // other formats leave the tenths out
  Set("SFMT", 0);
  Canvas whole(120, 60);
  T_BLUETOOTH_vDrawLineOutDepth(whole.bmp, "12.3", 110, 10, myriad_pro_bold_size26_font_def_ptr,
                                myriad_pro_bold_size17_font_def_ptr, FALSE);
  const S32 w = (S32)G_STRING_u32GetWidth(myriad_pro_bold_size26_font_def_ptr, "12");
  for (const auto& px : whole.changed()) EXPECT_GE(px.first, 110 - w - 1);
}

// The controller's table as the networking task reports it.
void Reported(int device, bool connected)
{
  QuandelSetDeviceInfoMsg m = {};
  m.sDeviceInfo.bdAddress = BD_ADDR_t{(U8)device, 2, 3, 4, 5, 6};
  m.sDeviceInfo.eDeviceId = (jsonDeviceId)device;
  m.sDeviceInfo.bConnected = connected ? TRUE : FALSE;
  m.hdr.Cmd = CMD_ID_BTNC_QUANDEL_SET_DEVICE_INFO;
  ASSERT_TRUE(T_BTNC_bPostQuandelMail(&m.hdr, sizeof m));
  Pump();
}

bool BoxMatches(const char* golden)
{
  Canvas shot(158, 94);
  POINT at = {0, 0};
  IBRF_vRenderPellorLineOutInfoBox(shot.bmp, &at, 0, 0);
  return GOLDEN_Matches(shot.bmp, golden);
}

TEST_F(BtQuandel, TheLineOutInfoBoxForNoneToFourDownriggers)
{
  ASSERT_TRUE(G_TRUETYPE_bInit());
  Set("YUDP", U_FEET);
  Set("SFMT", 1);
  EXPECT_TRUE(BoxMatches("lineout_none"));  // no profile: "---"
  Client();
  H_DATABASE_bUpdateValueFloat(FCC("OLC1"), 12.0f, P_NORMAL);
  H_DATABASE_bUpdateValueFloat(FCC("OLC2"), 30.5f, P_NORMAL);
  H_DATABASE_bUpdateValueFloat(FCC("OLC3"), 3.3f, P_NORMAL);
  H_DATABASE_bUpdateValueFloat(FCC("OLC4"), 100.0f, P_NORMAL);
  Reported(1, true);
  EXPECT_TRUE(BoxMatches("lineout_one"));
  // the master labelled 3, downrigger 2 labelled 1 and not connected: "---" on the right
  Controller({{jsonDeviceIdDownriggerAll, FCC("SBL1"), '3'}, {jsonDeviceIdDownriggerAll, FCC("SBL2"), '1'}});
  Reported(2, false);
  EXPECT_TRUE(BoxMatches("lineout_two"));
  Reported(2, true);
  Reported(3, true);
  Controller({{jsonDeviceIdDownriggerAll, FCC("SBL3"), '2'}});
  EXPECT_TRUE(BoxMatches("lineout_three"));
  Reported(4, true);
  Controller({{jsonDeviceIdDownriggerAll, FCC("SBL4"), '4'}});
  EXPECT_TRUE(BoxMatches("lineout_four"));
}

TEST_F(BtQuandel, StatusQueriesAndItemIndexes)
{
  EXPECT_FALSE(T_BTNC_bQuandelPaired());
  Set("OBCL", 1);
  EXPECT_TRUE(T_BTNC_bQuandelConnectedLocally());
  EXPECT_FALSE(T_BTNC_bQuandelConnectedRemotely());
  const struct {
    const char* key;
    int index;  // -5: left alone
  } cases[] = {{"OAL1", 0}, {"YAV4", 3}, {"OAC2", 1}, {"OAX1", -5}, {"OAL5", -5}, {"OBL1", -5}, {"YAL0", -5}};
  for (const auto& c : cases) {
    int i = -5;
    T_BTNC_vGetPellorIndex(FOURCC(c.key[0], c.key[1], c.key[2], c.key[3]), &i);
    EXPECT_EQ(i, c.index) << c.key;
  }
  // the renumber selector: downrigger 2 (index 1), choice "3"
  EXPECT_TRUE(T_BTNC_bSelect(1 << 2 | 2));
  EXPECT_EQ(Item("OBL2"), 51u);
  EXPECT_TRUE(T_BTNC_bIsSelected(1 << 2 | 2));
  EXPECT_FALSE(T_BTNC_bIsSelected(1 << 2 | 1));
  EXPECT_FALSE(T_BTNC_bSelect(4 << 2));
}

}  // namespace btnc_quandel_test
