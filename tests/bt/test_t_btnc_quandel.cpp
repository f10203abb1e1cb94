// The Bluetooth task's downriggers over the real control profile: in client mode its commands
// reach a capturing networking callback, downriggers are connected, labelled and set moving by
// the controller's items; paired, the link is a fake driver in the accessories' table. The test
// reads back the boxes, the items, the key clicks and the commands.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "bt_fixture.h"
#include "canvas.h"
#include "g_art.h"
#include "g_color.h"
#include "g_truetype.h"
#include "golden.h"
#include "h_memory.h"
#include "l_sema.h"
#include "t_btnc_int.h"
#include "t_btnc_quandel_int.h"
#include "t_menu_bt_seam.h"
#include "t_menu_seam.h"
#include "t_messagebox.h"
#include "u_acc_seam.h"
#include "u_bluetooth_json.h"
#include "u_convert.h"
#include "u_menu.h"

using namespace bt_test;
using test_support::TakeSignal;

namespace btnc_quandel_test {

// A snapshot of one message box. The text is a copy, so it stays valid after the box is removed,
// and a test answers the box by calling no or yes. A null no means the box has a single button.
struct Box {
  int type;
  std::string text;
  U32 timer;
  MESSAGEBOX_FUNCTION no, yes;
};

// The visitor takes a plain function pointer, so the lambda can't capture and receives the vector
// through ctx. A box without text is stored with an empty string.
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

// Compares the whole text, so a leading space or a label digit has to match as well.
std::vector<Box> BoxesWith(const std::string& text)
{
  std::vector<Box> out;
  for (const Box& b : Boxes())
    if (b.text == text) out.push_back(b);
  return out;
}

// Walks over the copy from Boxes(), so removing boxes does not disturb the loop. Both removal
// calls are made for each text, whichever kind of box it belongs to.
void ClearBoxes()
{
  for (const Box& b : Boxes()) {
    T_MESSAGEBOX_vRemoveAllMatching(b.text.c_str());
    T_MESSAGEBOX_vRemoveAllMatchingInfo(b.text.c_str());
  }
}

// The odd default shows when the fetch left the value alone, so a missing item is not mistaken for
// one holding 0. The array parameter accepts a literal of four characters and its terminator.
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
  // Runs until the mailbox is empty, so mail posted while another message is being handled is
  // dealt with too. Each message is freed after its handler has returned.
  while (RTXCMSG* mail = L_MBOX_Receive(M_BTNC)) {
    T_BTNC_vHandleMail((GENERIC_MESSAGE*)mail);
    H_MEMORY_vDumpMail(mail);
  }
}

// One command as the networking callback received it; the tests compare its method, target and
// flags.
struct Command {
  jsonMethod method;
  jsonDeviceId id;
  jsonDepthPreset preset;
  BOOLEAN enable;
};
// Filled by Capture in the order of sending and cleared by SetUp. Several tests count on across
// steps and expect the size to grow.
std::vector<Command> g_commands;

// Installed by Client() as the profile's networking callback, so commands end up in g_commands
// instead of on a link. It returns 0 each time.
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
  // The list has to fit the array's fixed size; the longest one passed in these tests has six
  // items.
  for (size_t i = 0; i < items.size(); i++) a.aDbItems[i] = items[i];
  // Enters the profile as a notification would, then pumps, so the mail this causes has been
  // handled when the helper returns.
  U_QUANDEL_CONTROL_PROFILE_nDbItemsCallback(nullptr, 1, jsonMsgNotify, jsonMethodNotifyDbItems, jsonResultOk,
                                             &a, nullptr);
  Pump();
}

// The device number is also the first byte of the address, which keeps the addresses of different
// devices apart. Called with false, it reports the same device as dropped.
void Connected(int device, bool connected = true)
{
  jsonDeviceInfo info = {};
  info.bdAddress = BD_ADDR_t{(U8)device, 2, 3, 4, 5, 6};
  info.eDeviceId = (jsonDeviceId)device;
  snprintf(info.cName, sizeof info.cName, "Rigger %d", device);
  info.bConnected = connected ? TRUE : FALSE;
  ASSERT_GE(U_QUANDEL_CONTROL_PROFILE_nSetDeviceInfo(&info), 0);
}

// Hands a changed item straight to the task's handler, past the mailbox and without writing the
// database first. Tests use that to give the handler one value while the stored item holds
// another.
void NewData(const char (&key)[5], U32 value) { T_BTNC_vHandleNewData(FCC(key), value); }

// A fake link: a connect fails at once, as with no controller in reach, unless the controller
// is said to answer.
int g_connects = 0;
// Read at the moment of each connect, so a test can let one attempt succeed and the later ones
// fail.
bool g_controllerAnswers = false;
// Builds a driver table whose calls finish at once. Connecting counts the attempt and reports the
// outcome through the callback before it returns; a scan reports nothing, so tests send its result
// themselves; transmitting claims that all n bytes went out.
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
// The seam is given a pointer to this table, so it lives as long as the program.
const U_ACC_BLUETOOTH_CALLS kFakeLink = FakeLink();

// Common ground of the downrigger tests: the fake link, a reset profile and task, and helpers that
// post mail and pump it at once. Tests therefore run on one thread and find the results right
// after each call.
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
    // Clears the labels and the stored pairing, so a test starts unpaired with unlabelled
    // downriggers even if an earlier one set them.
    for (const char* k : {"OBL1", "OBL2", "OBL3", "OBL4", "SBO1", "SBO2", "SBT1", "SBT2"})
      H_DATABASE_bUpdateValueU32(FOURCC(k[0], k[1], k[2], k[3]), 0, P_NORMAL);
    Set("YUDP", U_FEET);
    Set("SCLB", 1);
    g_commands.clear();
    g_connects = 0;
    g_controllerAnswers = false;
    // Mail, boxes and clicks are discarded last, because the resets and item writes above may have
    // caused some.
    Pump();
    ClearBoxes();
    Clicks();
  }
  void TearDown() override
  {
    T_BTNC_vResetQuandelForTest();
    U_QUANDEL_CONTROL_PROFILE_vResetForTest();
    U_BLUETOOTH_JSON_vResetForTest();
    // Puts the real driver table back. The device-list fixture depends on it, since its table is a
    // member and dies with the fixture.
    U_ACC_SEAM_vSetBluetoothCalls(&DD_BT_rAccessoryCalls());
    Pump();
    ClearBoxes();
  }
  // In client mode with downrigger 1 connected and labelled '1'.
  void Client()
  {
    // The order counts: the profile is initialised, its networking callback is replaced by
    // Capture, and then client mode is entered, so that no command can miss the capture.
    ASSERT_EQ(U_QUANDEL_CONTROL_PROFILE_nInit(nullptr, "Head", "SER", 100, T_BTNC_vQuandelEventCallback), 0);
    U_QUANDEL_CONTROL_PROFILE_vSetNetworkingCallbacks(Capture, nullptr);
    Pump();
    U_QUANDEL_CONTROL_PROFILE_vConnectNetworkClient();
    Pump();
    ASSERT_TRUE(U_QUANDEL_CONTROL_PROFILE_bClientMode());
    Connected(1);
    // Labels are sent as characters, not numbers: '1' is 49.
    Controller({{jsonDeviceIdDownriggerAll, FCC("SBL1"), '1'}});
    ASSERT_TRUE(U_QUANDEL_CONTROL_PROFILE_bDeviceConnected(jsonDeviceIdDownrigger1));
    // Drops clicks from the set-up, so a test sees its own only.
    Clicks();
  }
  // The key clicks given since the last look: "G", "B" or "".
  static std::string Clicks()
  {
    // Looking takes the signals away, so a second look right after gives "". If both kinds are
    // pending, the text is "GB" whatever their order was.
    std::string s;
    if (TakeSignal(SEMA_KEYCLICK_GOOD)) s += "G";
    if (TakeSignal(SEMA_KEYCLICK_BAD)) s += "B";
    return s;
  }
  // Posts a message through its header and handles it at once. The size has to be that of the
  // whole message, since the header is just its first member.
  static void Mail(GENERIC_MESSAGE& m, U32 size, CMD_ID cmd)
  {
    m.Cmd = cmd;
    ASSERT_TRUE(T_BTNC_bPostQuandelMail(&m, size));
    Pump();
  }
  // With local TRUE the command counts as a key press on this unit, which may click and show
  // boxes; with FALSE it comes from a client unit.
  static void Device(CMD_ID cmd, jsonDeviceId id, BOOLEAN local)
  {
    QuandelDeviceMsg m = {};
    m.eDeviceId = id;
    m.bLocal = local;
    Mail(m.hdr, sizeof m, cmd);
  }
  // A manual key on this unit: pressed starts the movement, a second call with pressed false ends
  // it.
  static void Manual(jsonDeviceId id, bool up, bool pressed)
  {
    QuandelManualMsg m = {};
    m.eDeviceId = id;
    m.bUp = up, m.bPressed = pressed, m.bLocal = TRUE;
    Mail(m.hdr, sizeof m, CMD_ID_BTNC_QUANDEL_MANUAL);
  }
  // For link events that carry no parameters. The callback posts mail, so the effect is there
  // after the pump.
  static void Event(QuandelEvent e)
  {
    T_BTNC_vQuandelEventCallback(e, nullptr);
    Pump();
  }
};

// The leading space belongs to the box text, and BoxesWith would find nothing without it.
const char kMotor[] = " Quandel 1: Motor";

TEST_F(BtQuandel, AMotorAlarmShowsOneWarningAcknowledgedOnEveryUnit)
{
  Client();
  NewData("OAL1", 1);
  std::vector<Box> b = BoxesWith(kMotor);
  ASSERT_EQ(b.size(), 1u);
  // Just one button: the warning can be acknowledged but not refused.
  EXPECT_EQ(b[0].no, nullptr);
  ASSERT_NE(b[0].yes, nullptr);
  EXPECT_EQ(Item("YAL1"), (U32)TRUE);

  // the same value again: no second box and no second acknowledge write
  Set("YAL1", FALSE);
  // YAL1 was lowered by hand just before, so a second acknowledge write would show as TRUE.
  NewData("OAL1", 1);
  EXPECT_EQ(BoxesWith(kMotor).size(), 1u);
  EXPECT_EQ(Item("YAL1"), (U32)FALSE);

  // another unit acknowledged: the box closes, nothing written back
  Set("YAL1", TRUE);
  // The stored item says TRUE while the handler is told FALSE. Finding TRUE afterwards proves that
  // closing the box wrote nothing back.
  NewData("YAL1", FALSE);
  EXPECT_TRUE(BoxesWith(kMotor).empty());
  EXPECT_EQ(Item("YAL1"), (U32)TRUE);

  // raised again and confirmed here: closed and the acknowledgement falls for every unit
  NewData("OAL1", 0);
  // The alarm has to fall to 0 first, because a repeated 1 counts as the alarm already shown.
  NewData("OAL1", 1);
  b = BoxesWith(kMotor);
  ASSERT_EQ(b.size(), 1u);
  // Confirming here, unlike closing on another unit's word, writes the acknowledgement to the
  // item.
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
  // One row per alarm: the unit and the low-voltage switch it runs under, the item that changes,
  // and the expected lines. The same target depth of 30.48 m must read "100 ft" in feet and "30.5
  // m" in metres.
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
    // Without a reset for each row, an alarm already raised by the row before, such as OAM1 in
    // feet and then in metres, would count as a repeat and show no box.
    T_BTNC_vResetQuandelForTest();
    ClearBoxes();
    Set("YUDP", c.unit[0] == 'm' ? U_METRES : U_FEET);
    Set("SCLB", c.sclb);
    // The last character of the key is its downrigger number. Rows for 1 lower YAL1, the others
    // YAL2.
    Set(c.key[3] == '1' ? "YAL1" : "YAL2", FALSE);
    T_BTNC_vHandleNewData(FOURCC(c.key[0], c.key[1], c.key[2], c.key[3]), c.value);
    std::vector<Box> b = Boxes();
    // Rows with an empty first line expect that no box appears at all.
    if (c.line1[0] == 0) {
      EXPECT_TRUE(b.empty());
      continue;
    }
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].text, c.line1);
    const FOURCHARID key = FOURCC(c.key[0], c.key[1], c.key[2], c.key[3]);
    // The box carries just its first line as text, so both lines are asked for separately by item
    // and line number.
    EXPECT_EQ(T_BTNC_sQuandelAlarmLineForTest(key, 1), c.line1);
    EXPECT_EQ(T_BTNC_sQuandelAlarmLineForTest(key, 2), c.line2);
  }
}

// Written out in full, 1.0e30 has 31 digits before the point, far more than a real depth. The box
// must still appear once for each value, and the alarm must still be marked for acknowledgement.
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

// Four key events give two commands, since a repeated press or release is swallowed. Both use the
// same method, and enable tells the press from the release.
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
  // Running in a moving mode is what makes the power-off below refused: a bad click and no
  // command.
  Controller({{jsonDeviceIdDownrigger1, FCC("RDRM"), QuandelOpModeAutoUp}});  // moving
  Device(CMD_ID_BTNC_QUANDEL_POWER_OFF, jsonDeviceIdDownrigger1, TRUE);
  EXPECT_EQ(Clicks(), "B");
  EXPECT_TRUE(g_commands.empty());

  // The same request twice: from a client unit it is sent silently, from this unit it also shows a
  // box and clicks.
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
  // The label goes to all devices with its number in the key, while the mode goes to downrigger 2
  // alone. Downrigger 1 stays out of the moving state.
  Controller({{jsonDeviceIdDownriggerAll, FCC("SBL2"), '2'}, {jsonDeviceIdDownrigger2, FCC("RDRM"), QuandelOpModeCycleDown}});
  Device(CMD_ID_BTNC_QUANDEL_SET_WATER_ZERO, jsonDeviceIdDownrigger2, TRUE);
  std::vector<Box> b = BoxesWith(" Quandel 2: Water Zero");
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].no, nullptr);
  // On this single-button box "yes" merely closes it; no water zero is sent.
  b[0].yes();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(g_commands.empty());
  EXPECT_EQ(Clicks(), "G");

  // standing still, the confirmation sends it; without a label the digit is left out
  Controller({{jsonDeviceIdDownrigger1, FCC("RDRM"), QuandelOpModeHome}});
  // Takes the label away behind the profile's back, so the title below reads " Quandel: Water
  // Zero" without a number.
  Set("OBL1", 0);
  Device(CMD_ID_BTNC_QUANDEL_SET_WATER_ZERO, jsonDeviceIdDownrigger1, TRUE);
  b = BoxesWith(" Quandel: Water Zero");
  ASSERT_EQ(b.size(), 1u);
  // This box does offer a refusal, unlike the explanation shown while moving.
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
  // The command waits for the answer: nothing has been sent while the box is open.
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
  // The target is given as a label, not as a device number. Label '3' sits on downrigger 2, so the
  // confirmed command must name device 2.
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
  // Both parts of the stored address are filled before the profile is initialised, which makes it
  // start up as paired.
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
  // Switched off again once connected, so the reconnects counted further down fail.
  g_controllerAnswers = false;
  std::vector<Box> b = BoxesWith("Pellor Connected");
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].timer, 5u);
  EXPECT_EQ(Item("OPCS"), 2u);
  ClearBoxes();

  Event(QuandelEventDisconnected);
  EXPECT_EQ(Item("OBCL"), 0u);
  // Attempts are counted from here, so the two connects made above do not enter the list.
  const int before = g_connects;
  std::vector<int> attempts;  // the ticks at which a connect went out
  // Checks fall on ticks 5, 10, 15 and so on. The tenth is tick 50, and eleven more end at tick
  // 105, so 110 ticks cover exactly two attempts.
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
  // 120 ticks are more than twice the 55 between two attempts, so a retry still running would
  // raise the count.
  for (int tick = 0; tick < 120; tick++) T_BTNC_vHandleQuandelTimer();
  Pump();
  EXPECT_EQ(g_connects, before + 2);
}

TEST_F(BtQuandel, ScanEndsAndForgetsShowTheRightBoxes)
{
  ASSERT_EQ(U_QUANDEL_CONTROL_PROFILE_nInit(nullptr, "Head", "SER", 100, T_BTNC_vQuandelEventCallback), 0);
  Pump();
  GENERIC_MESSAGE scan = {};
  // Starting the scan gives one click and one box. The fake link stays silent, so the end of the
  // scan is supplied by hand below.
  Mail(scan, sizeof scan, CMD_ID_BTNC_QUANDEL_START_SCAN);
  EXPECT_EQ(Clicks(), "G");
  EXPECT_EQ(Boxes().size(), 1u);  // the search
  // the link's report of a scan without controller, with its address block
  auto* found = (QuandelEventScanFoundParams*)H_MEMORY_pvMalloc(sizeof(QuandelEventScanFoundParams));
  *found = {};
  // The parameter struct lives on the stack and may go away after the call; the block it points to
  // comes from the task's memory pool and passes to the receiver.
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
  // With auto-reconnect off, initialising makes no attempt of its own, and the one connect here is
  // the explicit one below.
  Set("SRCD", FALSE);
  ASSERT_EQ(U_QUANDEL_CONTROL_PROFILE_nInit(nullptr, "Head", "SER", 100, T_BTNC_vQuandelEventCallback), 0);
  Pump();
  g_controllerAnswers = true;
  U_QUANDEL_CONTROL_PROFILE_vConnect();
  Pump();
  ASSERT_TRUE(U_QUANDEL_CONTROL_PROFILE_bConnected());
  ClearBoxes();

  // Forgetting runs in two steps: the answer disconnects the link, and the pairing is dropped when
  // the disconnected event arrives.
  Device(CMD_ID_BTNC_QUANDEL_FORGET_DEVICE, jsonDeviceIdDownrigger1, TRUE);
  EXPECT_EQ(Clicks(), "G");
  std::vector<Box> b = Boxes();
  ASSERT_EQ(b.size(), 1u);
  b[0].no();  // swapped: Yes is the left answer
  EXPECT_TRUE(U_QUANDEL_CONTROL_PROFILE_bPaired());  // not yet
  // The fake driver's disconnect reports nothing, so the test supplies the event that completes
  // the forget.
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
  // Two blocks to free: the text and the struct that holds its pointer. The copy is 3 bytes with
  // its terminator, while nSize counts the 2 characters alone.
  d->pcData = (char*)H_MEMORY_pvMalloc(3);
  memcpy(d->pcData, "{}", 3);
  d->nSize = 2;
  QuandelEventParams p;
  p.pDataParams = d;
  T_BTNC_vQuandelEventCallback(QuandelEventData, &p);
  auto* found = (QuandelEventScanFoundParams*)H_MEMORY_pvMalloc(sizeof(QuandelEventScanFoundParams));
  p.pScanFoundParams = found;
  T_BTNC_vQuandelEventCallback(QuandelEventScanFound, &p);
  // Both events are still in the mailbox here, and handling them is what frees their blocks.
  Pump();
}

TEST_F(BtQuandel, LineOutTextsInTheDepthUnit)
{
  // 120.4 m is 395.01 ft and shows as "395"; 12.34 m keeps its tenth while 120.4 m loses it;
  // 18.288 m is ten fathoms of 1.8288 m. A negative length shows as "0.0".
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
  // The function draws on one canvas, and the other is put together by hand from the same two
  // fonts; the changed pixels must be the same.
  Canvas split(120, 60), parts(120, 60);
  T_BLUETOOTH_vDrawLineOutDepth(split.bmp, "12.3", 110, 10, myriad_pro_bold_size26_font_def_ptr,
                                myriad_pro_bold_size17_font_def_ptr, FALSE);
  const S32 wTenths = (S32)G_STRING_u32GetWidth(myriad_pro_bold_size17_font_def_ptr, ".3");
  const S32 wInteger = (S32)G_STRING_u32GetWidth(myriad_pro_bold_size26_font_def_ptr, "12");
  // Right-aligned: the start is x less both widths, so the tenths end at 110.
  POINT at = {(PIXEL)(110 - wTenths - wInteger), 10};
  G_STRING_vPut(parts.bmp, gCOLOR_pcolColorTable[35], &at, myriad_pro_bold_size26_font_def_ptr, "12");
  // Uses the same point as the put before it, so the tenths go where that call has left it.
  G_STRING_vPut(parts.bmp, gCOLOR_pcolColorTable[35], &at, myriad_pro_bold_size17_font_def_ptr, ".3");
  // Keeps the comparison below from passing on two empty canvases.
  EXPECT_FALSE(split.changed().empty());
  EXPECT_EQ(split.changed(), parts.changed());
  // other formats leave the tenths out
  Set("SFMT", 0);
  Canvas whole(120, 60);
  T_BLUETOOTH_vDrawLineOutDepth(whole.bmp, "12.3", 110, 10, myriad_pro_bold_size26_font_def_ptr,
                                myriad_pro_bold_size17_font_def_ptr, FALSE);
  const S32 w = (S32)G_STRING_u32GetWidth(myriad_pro_bold_size26_font_def_ptr, "12");
  // With the tenths left out, the integer part itself ends at x. Nothing may be drawn further left
  // than its own width, with one pixel to spare.
  for (const auto& px : whole.changed()) EXPECT_GE(px.first, 110 - w - 1);
}

// The controller's table as the networking task reports it.
void Reported(int device, bool connected)
{
  // Unlike Connected, this posts a message to the task instead of calling the profile, and it
  // gives no name.
  QuandelSetDeviceInfoMsg m = {};
  m.sDeviceInfo.bdAddress = BD_ADDR_t{(U8)device, 2, 3, 4, 5, 6};
  m.sDeviceInfo.eDeviceId = (jsonDeviceId)device;
  m.sDeviceInfo.bConnected = connected ? TRUE : FALSE;
  m.hdr.Cmd = CMD_ID_BTNC_QUANDEL_SET_DEVICE_INFO;
  ASSERT_TRUE(T_BTNC_bPostQuandelMail(&m.hdr, sizeof m));
  Pump();
}

// Draws the box at the origin of a fresh canvas and compares it with the stored picture of that
// name.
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
  // Has to come before Client(), which initialises the profile.
  EXPECT_TRUE(BoxMatches("lineout_none"));  // no profile: "---"
  Client();
  // All four lengths are stored up front, so the pictures that follow differ by what is reported
  // and labelled, not by the values.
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
  // Alarm and acknowledge items numbered 1 to 4 give the number less one, so "YAV4" gives 3. For
  // other letters, or the numbers 0 and 5, the caller's variable has to stay as it was.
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
  // The selector packs the index above two bits of choice: 1 << 2 | 2 is 6, downrigger index 1
  // with choice 2. Choices count from 0, so this one writes the character '3', which is 51.
  EXPECT_EQ(Item("OBL2"), 51u);
  EXPECT_TRUE(T_BTNC_bIsSelected(1 << 2 | 2));
  EXPECT_FALSE(T_BTNC_bIsSelected(1 << 2 | 1));
  // Index 4 lies behind the last of the four downriggers and is refused.
  EXPECT_FALSE(T_BTNC_bSelect(4 << 2));
}

}  // namespace btnc_quandel_test

// ---- the tabbed menu "Bluetooth Pellor": the menu task's mail replayed into its rows

namespace btnc_quandel_test {

// One registered row, with a copy of its descriptor, so tests can call its functions long after
// the mail was freed.
struct MenuRow {
  std::string text;
  int priority;
  MENU_DESCRIPTOR d;
  const ICON* icon;
};

// The rows of every tab and sub-menu after the mail the task has sent; a place is a tab's or a
// sub-menu's text table, as the menu task knows it.
struct PellorMenu {
  const DB_TEXT_TABLE* tabs = nullptr;  // Remote, the four downrigger tabs, Settings
  MENU_DESCRIPTOR tabbed{};
  // Keyed by the addresses of the place and of the name table, not by the text. Two rows reading
  // "Auto Up" in one sub-menu can therefore exist side by side, and a second registration of the
  // same row replaces the first.
  std::map<std::pair<const void*, const void*>, MenuRow> rows;

  void Take()
  {
    while (RTXCMSG* m = L_MBOX_Receive(M_MENU)) {
      const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)m;
      if (g->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
        const MSG_ADD_MENU_ITEM* a = (const MSG_ADD_MENU_ITEM*)m;
        // The registration of the tabbed menu itself supplies the table of tab names; until it has
        // been seen, tabs stays null.
        if (a->pTabName == Accessories && a->descriptor.pMenuName == Pellor) {
          tabbed = a->descriptor;
          tabs = a->descriptor.parameters.tabmenu.pTabMenuNames;
        }
        // A row inside the tabbed menu is filed under its tab, any other row under its sub-menu.
        const void* place = a->pTabMenuName == Pellor ? (const void*)a->descriptor.pTabMenuTab : a->pSubMenuName;
        // Rows that belong to no tab or sub-menu, with no place to file them under, are skipped.
        if (place != nullptr)
          rows[{place, a->descriptor.pMenuName}] = {a->descriptor.pMenuName[0], (int)a->descriptor.menuPriority,
                                                    a->descriptor, a->pMenuIcon};
      } else if (g->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
        const MSG_REMOVE_MENU* r = (const MSG_REMOVE_MENU*)m;
        const void* place = r->pTabMenuName == Pellor ? (const void*)r->pTabMenuTab : r->pSubMenuName;
        // Erasing a row that was never registered has no effect, so removals sent as a precaution
        // do no harm.
        rows.erase({place, r->pMenuName});
      }
      H_MEMORY_vDumpMail(m);
    }
  }
  // The texts of one place in the order the menu shows them.
  std::vector<std::string> In(const void* place) const
  {
    std::vector<const MenuRow*> in;
    for (const auto& [key, row] : rows)
      if (key.first == place) in.push_back(&row);
    // The map is ordered by addresses, so the menu order comes from the priority. Rows of equal
    // priority keep their map order, which says nothing about the menu.
    std::stable_sort(in.begin(), in.end(), [](const MenuRow* a, const MenuRow* b) { return a->priority < b->priority; });
    std::vector<std::string> out;
    for (const MenuRow* r : in) out.push_back(r->text);
    return out;
  }
  // Gives the first row with that text, or null. The pointer refers into the map and ends with its
  // row, so tests look rows up again after a rebuild.
  const MenuRow* Find(const void* place, const std::string& text) const
  {
    for (const auto& [key, row] : rows)
      if (key.first == place && row.text == text) return &row;
    return nullptr;
  }
  // For places where several rows share one text, such as the "Auto Up" sub-menu.
  std::vector<const MenuRow*> All(const void* place, const std::string& text) const
  {
    std::vector<const MenuRow*> out;
    for (const auto& [key, row] : rows)
      if (key.first == place && row.text == text) out.push_back(&row);
    return out;
  }
};

// Adds the menu task's side to the downrigger fixture: its mailbox is read into a PellorMenu,
// which keeps its rows over several builds in one test.
class BtQuandelMenu : public BtQuandel {
 protected:
  PellorMenu menu;
  void SetUp() override
  {
    BtQuandel::SetUp();
    H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    T_BTNC_vResetQuandelMenuForTest();
    Set("OTDR", 0);
    Set("OTXS", 0);
    Set("YST1", 0);
    // Takes mail left in the menu mailbox by set-up or an earlier test, then starts from an empty
    // model so those rows do not count.
    menu.Take();
    menu = PellorMenu{};
  }
  void TearDown() override
  {
    menu.Take();
    BtQuandel::TearDown();
    // The base class's resets may post menu mail too, so the mailbox is drained once more after
    // them.
    menu.Take();
  }
  // Builds the menu as the task does and reads it back.
  void Build()
  {
    T_BTNC_vSetupQuandelMenu();
    menu.Take();
    // Tab() indexes this table, so a build that did not register the tabbed menu has to stop here.
    ASSERT_NE(menu.tabs, nullptr);
  }
  const void* Tab(int i) const { return menu.tabs[i]; }
  // Downrigger 2 connected and labelled '3' beside the master labelled '1'.
  void SecondLabelledThree()
  {
    Connected(2);
    Controller({{jsonDeviceIdDownriggerAll, FCC("SBL2"), '3'}});
  }
};

TEST_F(BtQuandelMenu, OneConnectedDownriggerIsTheTargetWithAPlainAutoUp)
{
  Build();  // before any link: only "Settings" can be reached, and offers pairing
  // Six flags in tab order: Remote, the downrigger tabs 1 to 4, Settings.
  EXPECT_EQ(std::vector<BOOLEAN>(T_BTNC_pQuandelTabsActiveForTest(), T_BTNC_pQuandelTabsActiveForTest() + 6),
            (std::vector<BOOLEAN>{FALSE, FALSE, FALSE, FALSE, FALSE, TRUE}));
  EXPECT_EQ(menu.In(Tab(5)), (std::vector<std::string>{"Pair Device"}));
  EXPECT_EQ(menu.tabbed.parameters.tabmenu.numberChoices, 6u);
  EXPECT_EQ(menu.tabbed.menuPriority, (MENU_PRIORITY)876);
  EXPECT_EQ(menu.tabbed.parameters.tabmenu.pDrawDatabox, T_BTNC_vDrawMenuDatabox);

  Client();
  Build();
  const BOOLEAN* tabs = T_BTNC_pQuandelTabsActiveForTest();
  EXPECT_EQ(std::vector<BOOLEAN>(tabs, tabs + 6), (std::vector<BOOLEAN>{TRUE, TRUE, FALSE, FALSE, FALSE, TRUE}));
  // SetUp left no target, and building the menu picked the label of the one connected downrigger.
  EXPECT_EQ(Item("OTDR"), (U32)'1');
  EXPECT_EQ(menu.Find(Tab(0), "Active Downrigger"), nullptr);
  const MenuRow* autoUp = menu.Find(Tab(0), "Auto Up");
  ASSERT_NE(autoUp, nullptr);
  EXPECT_EQ(autoUp->d.control, M_ACTION);
  EXPECT_EQ(autoUp->d.parameters.action.pt2Function, T_BTNC_vMenuQuandelAutoUp);
  // the Remote tab: holds for the line, water zero, presets, cycle mode; no transducer: no
  // bottom tracking
  EXPECT_EQ(menu.In(Tab(0)), (std::vector<std::string>{"Line Up", "Line Down", "Go To Depth Presets", "Auto Up",
                                                        "Water Zero", "Cycle Mode"}));
  const MenuRow* up = menu.Find(Tab(0), "Line Up");
  ASSERT_NE(up, nullptr);
  // A row for holding has two functions. The first posts the manual message with the key pressed,
  // the "Pause" one posts it with the key released.
  EXPECT_EQ(up->d.parameters.action.pt2Function, T_BTNC_vMenuQuandelManualUp);
  EXPECT_EQ(up->d.parameters.action.pt2Function2, T_BTNC_vMenuQuandelManualUpPause);
  // client mode: no pairing or connecting, the device list and renumbering
  EXPECT_EQ(menu.In(Tab(5)), (std::vector<std::string>{"Pellor Device List", "Renumber Pellors"}));
  EXPECT_EQ(menu.In(Tab(1)), (std::vector<std::string>{"Up Speed", "Down Speed", "Line On Spool", "Line Type",
                                                        "Line Weight"}));
  EXPECT_TRUE(menu.In(Tab(2)).empty());
  // the target's tab shows its selected icon
  EXPECT_EQ(T_BTNC_pQuandelTabIconsForTest()[1], &Pellor_Tab_Icon_1_Active);
}

TEST_F(BtQuandelMenu, TwoConnectedDownriggersOfferATargetChoiceAndAnAutoUpEach)
{
  Client();
  SecondLabelledThree();
  Set("OTDR", '3');
  Build();
  const BOOLEAN* tabs = T_BTNC_pQuandelTabsActiveForTest();
  // Tabs follow the labels, not the device numbers: downrigger 2 carries label 3, so the fourth
  // flag is set and the third is not.
  EXPECT_EQ(std::vector<BOOLEAN>(tabs, tabs + 6), (std::vector<BOOLEAN>{TRUE, TRUE, FALSE, TRUE, FALSE, TRUE}));
  EXPECT_EQ(Item("OTDR"), (U32)'3');  // connected: kept
  const MenuRow* target = menu.Find(Tab(0), "Active Downrigger");
  ASSERT_NE(target, nullptr);
  const M_SELECTION_BOX_PARAMETERS& sel = target->d.parameters.selector;
  EXPECT_EQ(target->d.control, M_SELECTION_BOX);
  EXPECT_EQ(sel.FourCharId, FCC("OTDR"));
  ASSERT_EQ(sel.numberSelections, 2u);
  // The choices are the label characters '1' and '3', in step with the icons.
  EXPECT_EQ(std::vector<U32>(sel.pSelectionValueArray, sel.pSelectionValueArray + 2), (std::vector<U32>{49, 51}));
  EXPECT_EQ(sel.pSelectionIcons[1], &Pellor_Active_Menu_Icon_3);
  // "Auto Up" is a sub-menu: one entry for tabs 1 and 3, then all
  const MenuRow* autoUp = menu.Find(Tab(0), "Auto Up");
  ASSERT_NE(autoUp, nullptr);
  EXPECT_EQ(autoUp->d.control, M_SUB_MENU);
  EXPECT_EQ(menu.In(Auto_Up), (std::vector<std::string>{"Auto Up", "Auto Up", "Auto Up All"}));
  std::vector<MENU_FUNCTION> actions;
  for (const MenuRow* r : menu.All(Auto_Up, "Auto Up")) actions.push_back(r->d.parameters.action.pt2Function);
  // The two rows may share a priority and then come in address order, so both lists are sorted
  // before they are compared.
  std::sort(actions.begin(), actions.end());
  std::vector<MENU_FUNCTION> expected{T_BTNC_vMenuQuandelAutoUp1, T_BTNC_vMenuQuandelAutoUp3};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(actions, expected);
  EXPECT_EQ(menu.Find(Auto_Up, "Auto Up All")->d.parameters.action.pt2Function, T_BTNC_vMenuQuandelAutoUpAll);
  // tab icons: 3 selected, 1 connected
  EXPECT_EQ(T_BTNC_pQuandelTabIconsForTest()[1], &Pellor_Tab_Icon_1);
  EXPECT_EQ(T_BTNC_pQuandelTabIconsForTest()[3], &Pellor_Tab_Icon_3_Active);

  // downrigger 2 lost: its tab goes inactive, the choice and the sub-menu go
  Connected(2, false);
  // Points the target at the lost downrigger again, so that the build has to correct it.
  Set("OTDR", '3');
  Build();
  EXPECT_EQ(Item("OTDR"), (U32)'1');  // moved to the first connected
  EXPECT_EQ(menu.Find(Tab(0), "Active Downrigger"), nullptr);
  EXPECT_EQ(menu.Find(Tab(0), "Auto Up")->d.control, M_ACTION);
  EXPECT_TRUE(menu.In(Auto_Up).empty());
  EXPECT_FALSE(T_BTNC_pQuandelTabsActiveForTest()[3]);
}

TEST_F(BtQuandelMenu, CycleDepthMaximaFollowTheLineOnSpool)
{
  Client();
  // 91.44 m is 300 ft or 50 fathoms. The expected maxima lie 30 ft, 10 m and 5 fathoms below that:
  // 270, 81.44 and 45.
  H_DATABASE_bUpdateValueFloat(FCC("OLR1"), 91.44f, P_NORMAL);  // 300 ft
  Build();
  const MENU_LIMITS* l = T_BTNC_pQuandelCycleDepthLimitsForTest();
  EXPECT_EQ(l[0].Units, U_FEET);
  EXPECT_NEAR(l[0].fMaximum, 270.0f, 0.01f);
  EXPECT_NEAR(l[1].fMaximum, 81.44f, 0.01f);
  EXPECT_NEAR(l[2].fMaximum, 45.0f, 0.01f);
  const MenuRow* depth = menu.Find(Cycle_Mode, "Cycle Depth");
  ASSERT_NE(depth, nullptr);
  // The slider refers to the limits array itself, so maxima worked out by a later build reach it
  // through the same pointer.
  EXPECT_EQ(depth->d.parameters.slider.pLimits, l);
  EXPECT_EQ(depth->d.parameters.slider.FourCharId, FCC("OCD1"));
  EXPECT_STREQ(depth->d.parameters.slider.pCtrlTextLeft[0], "Auto");
  EXPECT_EQ(menu.In(Cycle_Mode), (std::vector<std::string>{"Start", "Cycle Depth", "Range", "Pause Time", "Up Speed",
                                                            "Down Speed"}));
}

TEST_F(BtQuandelMenu, PresetTextsInTheDepthUnitAndTheRecallOnlyFromOneMetre)
{
  Client();
  // 7.62 m is exactly 25 ft and rounds to 7.6 m, so each unit gives its own text. The recall depth
  // of 0.5 m stays under the 1 m limit at first.
  H_DATABASE_bUpdateValueFloat(FCC("OP11"), 7.62f, P_NORMAL);
  H_DATABASE_bUpdateValueFloat(FCC("ODR1"), 0.5f, P_NORMAL);
  const std::string feet = H_DATABASE_pcUnitsString(U_FEET, 0), metres = H_DATABASE_pcUnitsString(U_METRES, 0);
  struct Case {
    UNIT_TYPE unit;
    std::string first;
  } cases[] = {{U_FEET, "25 " + feet}, {U_METRES, "7.6 " + metres}};
  for (const Case& c : cases) {
    Set("YUDP", c.unit);
    Build();
    const std::vector<std::string> rows = menu.In(Goto_Depth_Presets);
    ASSERT_EQ(rows.size(), 5u) << c.unit;  // no recall entry below 1 m
    EXPECT_EQ(rows[0], c.first);
    const MenuRow* first = menu.Find(Goto_Depth_Presets, c.first);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->d.parameters.action.pt2Function, T_BTNC_vMenuQuandelPreset1);
    EXPECT_EQ(first->icon, &Pellor_Depth_Preset_Icon_1);
    EXPECT_EQ(first->d.pMenuName[26], first->d.pMenuName[0]);  // every language
  }
  H_DATABASE_bUpdateValueFloat(FCC("ODR1"), 3.0f, P_NORMAL);
  Build();
  const std::vector<std::string> rows = menu.In(Goto_Depth_Presets);
  ASSERT_EQ(rows.size(), 6u);
  // The unit is still metres from the last case, hence "3.0" for 3.0 m.
  EXPECT_EQ(rows[0], "3.0 " + metres);  // the recall entry comes first
}

TEST_F(BtQuandelMenu, BottomTrackingAndLineTypeDecideWhatTheTabsOffer)
{
  Client();
  Set("YST1", 5);  // a transducer: bottom tracking offered
  Build();
  EXPECT_EQ(menu.In(Bottom_Tracking), (std::vector<std::string>{"Start", "Offset Distance", "Sensitivity"}));
  // the target bottom tracks: no water zero, no cycle mode, tracking offers Stop
  Controller({{jsonDeviceIdDownrigger1, FCC("RDRM"), 10}});
  ASSERT_TRUE(U_QUANDEL_CONTROL_PROFILE_bBottomTracking(jsonDeviceIdDownrigger1));
  Build();
  EXPECT_EQ(menu.Find(Tab(0), "Water Zero"), nullptr);
  EXPECT_EQ(menu.Find(Tab(0), "Cycle Mode"), nullptr);
  const MenuRow* stop = menu.Find(Bottom_Tracking, "Stop");
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->d.parameters.action.pt2Function, T_BTNC_vMenuQuandelBottomTrackingStop);
  EXPECT_EQ(menu.Find(Bottom_Tracking, "Start"), nullptr);
  // stainless steel line on downrigger 1: its PIC slider once
  Controller({{jsonDeviceIdDownrigger1, FCC("RDRM"), 0}, {jsonDeviceIdDownrigger1, FCC("SD1C"), 1}});
  Build();
  EXPECT_NE(menu.Find(Tab(1), "PIC Value"), nullptr);
  while (L_MBOX_Receive(M_MENU)) {}
  // A second build with nothing changed must leave the slider in place.
  T_BTNC_vSetupQuandelMenu();
  menu.Take();
  EXPECT_NE(menu.Find(Tab(1), "PIC Value"), nullptr);
  Controller({{jsonDeviceIdDownrigger1, FCC("SD1C"), 0}});
  Build();
  EXPECT_EQ(menu.Find(Tab(1), "PIC Value"), nullptr);
}

TEST_F(BtQuandelMenu, RenumberCheckBoxesWriteTheLabelOfTheirDownrigger)
{
  Client();
  SecondLabelledThree();
  Build();
  const MenuRow* renumber = menu.Find(Tab(5), "Renumber Pellors");
  ASSERT_NE(renumber, nullptr);
  // The sub-menu is known by its row's name table, and this pointer is the place its rows are
  // filed under. The same goes for each downrigger's own sub-menu one level down.
  const void* sub = renumber->d.pMenuName;
  // The row names come from the device names that Connected() made up.
  EXPECT_EQ(menu.In(sub), (std::vector<std::string>{"Rigger 1 Master", "Rigger 2", "Identify Pellors"}));
  const MenuRow* second = menu.Find(sub, "Rigger 2");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(menu.In(second->d.pMenuName), (std::vector<std::string>{"1", "2", "3", "4"}));
  const MenuRow* three = menu.Find(second->d.pMenuName, "3");
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->icon, &Pellor_Active_Icon_3);  // downrigger 2 carries label 3
  EXPECT_TRUE(three->d.parameters.checkList.getCheck(three->d.parameters.checkList.context));
  const MenuRow* four = menu.Find(second->d.pMenuName, "4");
  ASSERT_NE(four, nullptr);
  // The check box works through its callback and context, as the menu task would use it. Ticking
  // "4" stores the character '4', which is 52.
  EXPECT_TRUE(four->d.parameters.checkList.setCheck(four->d.parameters.checkList.context));
  EXPECT_EQ(Item("OBL2"), 52u);
}

// What each menu action posts to the task, read back from its mailbox.
TEST_F(BtQuandelMenu, MenuActionsPostTheirCommandsForTheTarget)
{
  Client();
  SecondLabelledThree();
  Set("OTDR", '3');
  // The item is written for readers of the database, and the handler is told separately. The pump
  // that follows empties the mailbox, so the first message received below comes from the action.
  NewData("OTDR", '3');
  Pump();
  struct Case {
    MENU_FUNCTION fn;
    CMD_ID cmd;
    int device, extra;  // extra: preset, or bUp*2 + bPressed, or bEnable
  } cases[] = {
      {T_BTNC_vMenuQuandelAutoUp3, CMD_ID_BTNC_QUANDEL_AUTO_UP, 2, -1},
      {T_BTNC_vMenuQuandelAutoUp1, CMD_ID_BTNC_QUANDEL_AUTO_UP, 1, -1},
      {T_BTNC_vMenuQuandelAutoUp2, CMD_ID_BTNC_QUANDEL_AUTO_UP, -1, -1},
      {T_BTNC_vMenuQuandelAutoUpAll, CMD_ID_BTNC_QUANDEL_AUTO_UP, 0, -1},
      {T_BTNC_vMenuQuandelWaterZero, CMD_ID_BTNC_QUANDEL_SET_WATER_ZERO, 2, -1},
      {T_BTNC_vMenuQuandelIdentify, CMD_ID_BTNC_QUANDEL_IDENTIFY, 0, -1},
      {T_BTNC_vMenuForgetQuandel, CMD_ID_BTNC_QUANDEL_FORGET_DEVICE, 1, -1},
      {T_BTNC_vMenuQuandelManualDownPause, CMD_ID_BTNC_QUANDEL_MANUAL, 2, 0},
      {T_BTNC_vMenuQuandelManualUp, CMD_ID_BTNC_QUANDEL_MANUAL, 2, 3},
      {T_BTNC_vMenuQuandelCycleModeStop, CMD_ID_BTNC_QUANDEL_CYCLE_MODE, 2, 0},
      {T_BTNC_vMenuQuandelBottomTracking, CMD_ID_BTNC_QUANDEL_BOTTOM_TRACKING, 2, 1},
      {T_BTNC_vMenuQuandelPreset5, CMD_ID_BTNC_QUANDEL_DEPTH_PRESET, 2, jsonDepthPreset5},
      {T_BTNC_vMenuQuandelDepthRecall, CMD_ID_BTNC_QUANDEL_DEPTH_PRESET, 2, jsonDepthPresetRecall},
  };
  for (const Case& c : cases) {
    c.fn();
    RTXCMSG* m = L_MBOX_Receive(M_BTNC);
    ASSERT_NE(m, nullptr) << c.cmd;
    // The messages read here begin with the header and the device, so those two are checked
    // through one type. The command then decides which type gives the rest.
    const auto* d = (const QuandelDeviceMsg*)m;
    EXPECT_EQ(d->hdr.Cmd, c.cmd);
    EXPECT_EQ((int)d->eDeviceId, c.device) << c.cmd;
    if (c.cmd == CMD_ID_BTNC_QUANDEL_MANUAL) {
      const auto* mm = (const QuandelManualMsg*)m;
      // Packs both flags into one number: up and pressed is 3, down and released is 0.
      EXPECT_EQ(mm->bUp * 2 + mm->bPressed, c.extra);
      EXPECT_TRUE(mm->bLocal);
    } else if (c.cmd == CMD_ID_BTNC_QUANDEL_CYCLE_MODE || c.cmd == CMD_ID_BTNC_QUANDEL_BOTTOM_TRACKING) {
      EXPECT_EQ(((const QuandelCycleModeMsg*)m)->bEnable, c.extra);
    } else if (c.cmd == CMD_ID_BTNC_QUANDEL_DEPTH_PRESET) {
      EXPECT_EQ(((const QuandelDepthPresetMsg*)m)->eDepthPreset, c.extra);
    } else {
      EXPECT_TRUE(d->bLocal);
    }
    H_MEMORY_vDumpMail(m);
  }
}

}  // namespace btnc_quandel_test

// ---- the menu's data box

namespace btnc_quandel_test {

// The data box's clock in milliseconds. It stands still until a test moves it on, which makes the
// countdown exact.
U32 g_nowMs = 0;

// Adds a clock under the test's control and fixed units to the downrigger fixture. What the box
// remembers between draws is reset here, because countdown and battery level carry over from one
// draw to the next.
class BtQuandelDatabox : public BtQuandel {
 protected:
  void SetUp() override
  {
    BtQuandel::SetUp();
    T_BTNC_vRemoveVarekDeviceMenus();
    ASSERT_TRUE(G_TRUETYPE_bInit());
    T_BTNC_vResetQuandelDataboxForTest();
    // The lambda has no captures because a plain function is expected, so it reads the global.
    T_BTNC_vSetQuandelDataboxClockForTest([] { return g_nowMs; });
    g_nowMs = 5000;
    Set("SFMT", 1);
    Set("YUDP", U_FEET);
    Set("SUDP", U_FEET);
  }
  void TearDown() override
  {
    T_BTNC_vSetQuandelDataboxClockForTest(nullptr);
    BtQuandel::TearDown();
  }
  // Downrigger 1 the target, its items as the controller sent them.
  void Target()
  {
    Client();
    Set("OBCR", 1);  // reached through the unit that holds the link
    NewData("OTDR", '1');
    // These lengths and speeds go to the database directly, whereas the items after them arrive
    // through the profile.
    for (const auto& [key, v] : std::vector<std::pair<const char*, F32>>{
             {"OLC1", 120.4f}, {"OVL1", 12.6f}, {"OCR1", 6.1f}, {"OBO1", 1.5f}, {"OBS1", 0.9f}, {"OTD1", 30.48f}})
      H_DATABASE_bUpdateValueFloat(FOURCC(key[0], key[1], key[2], key[3]), v, P_NORMAL);
    Controller({{jsonDeviceIdDownrigger1, FCC("SD1U"), 3},
                {jsonDeviceIdDownrigger1, FCC("SD1F"), 4},
                {jsonDeviceIdDownrigger1, FCC("SDCU"), 2},
                {jsonDeviceIdDownrigger1, FCC("SDCF"), 5},
                {jsonDeviceIdDownrigger1, FCC("SDCT"), 15},
                {jsonDeviceIdDownrigger1, FCC("IBAT"), 40}});
  }
  // Reports a new run mode for downrigger 1, the target; the picture follows at the next draw.
  static void Mode(U32 m) { Controller({{jsonDeviceIdDownrigger1, FCC("RDRM"), m}}); }
  // The position's y equals the height of the canvas, 171, and the width is that of the canvas.
  static bool Matches(const char* golden)
  {
    Canvas shot(420, 171);
    T_BTNC_vDrawMenuDatabox(shot.bmp, POINT{0, 171}, 420, 0);
    return GOLDEN_Matches(shot.bmp, golden);
  }
  // Draws for the side effects alone: the countdown and battery index are brought up to date while
  // drawing.
  static void Draw()
  {
    Canvas shot(420, 171);
    T_BTNC_vDrawMenuDatabox(shot.bmp, POINT{0, 171}, 420, 0);
  }
  // True if drawing changed no pixel. It is a real draw, so it moves the countdown's state like
  // Draw() does.
  static bool Blank()
  {
    Canvas shot(420, 171);
    T_BTNC_vDrawMenuDatabox(shot.bmp, POINT{0, 171}, 420, 0);
    return shot.changed().empty();
  }
};

TEST_F(BtQuandelDatabox, EachRunModeDrawsItsPanelBesideTheLineOut)
{
  EXPECT_TRUE(Blank());  // no target, no link
  Target();
  // Mode 99 stands for an unknown mode and must fall back to the battery panel, as mode 0 shows
  // it.
  struct Case {
    U32 mode;
    const char* golden;
  } cases[] = {{0, "databox_battery"},  {4, "databox_up"},     {14, "databox_preset"},
               {9, "databox_cycle"},    {10, "databox_bottom"}, {99, "databox_battery"}};
  for (const Case& c : cases) {
    Mode(c.mode);
    EXPECT_TRUE(Matches(c.golden)) << c.mode;
  }
  // no target, or no link at all: nothing
  NewData("OTDR", 0);
  EXPECT_TRUE(Blank());
  NewData("OTDR", '1');
  Set("OBCR", 0);
  EXPECT_TRUE(Blank());
}

TEST_F(BtQuandelDatabox, APauseCountsDownToZeroAndAnUnknownBatteryKeepsItsLevel)
{
  Target();
  Mode(8);
  // This check also makes the first draw of the pause, which starts the countdown at the 15 set by
  // Target().
  EXPECT_FALSE(Blank());
  EXPECT_EQ(T_BTNC_nQuandelCountdownForTest(), 15);
  std::vector<int> shown;
  // Fifteen seconds bring 15 down to 0, and the two steps beyond show that it stays there.
  for (int s = 0; s < 17; s++) {
    g_nowMs += 1000;
    Draw();
    shown.push_back(T_BTNC_nQuandelCountdownForTest());
  }
  EXPECT_EQ(shown, (std::vector<int>{14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0}));
  // the next cycle up stops the countdown; the next pause starts again from the pause time
  Mode(7);
  Draw();
  Mode(8);
  // The clock moves on before the pause is first drawn, and the result is still 15 rather than 14,
  // so the countdown runs from the first draw, not from the mode's arrival.
  g_nowMs += 1000;
  Draw();
  EXPECT_EQ(T_BTNC_nQuandelCountdownForTest(), 15);

  Mode(0);
  Draw();
  // A battery value of 40 gives index 4 and 100 gives 10. The value in between is the unknown one,
  // which keeps the last index.
  EXPECT_EQ(T_BTNC_nQuandelBatteryIndexForTest(), 4);
  Controller({{jsonDeviceIdDownrigger1, FCC("IBAT"), 0x7FFFFFFF}});
  Draw();
  EXPECT_EQ(T_BTNC_nQuandelBatteryIndexForTest(), 4);
  Controller({{jsonDeviceIdDownrigger1, FCC("IBAT"), 100}});
  Draw();
  EXPECT_EQ(T_BTNC_nQuandelBatteryIndexForTest(), 10);
}

TEST_F(BtQuandelDatabox, TheLineOutInMetresShowsItsTenthsInTheSmallerFont)
{
  Target();
  Set("YUDP", U_METRES);
  H_DATABASE_bUpdateValueFloat(FCC("OLC1"), 12.34f, P_NORMAL);
  EXPECT_TRUE(Matches("databox_metres_tenths"));
}

}  // namespace btnc_quandel_test

// ---- the device-list dialog: opened from its menu item, its keys as the task's mail, the forget
// question of a row and its answers

namespace btnc_quandel_test {

// Keys go to the task as messages and the dialog's state is read back through Ctrl(). The rows
// learn their devices while drawing, so a test has to call Draw() before it opens a row's flyout.
class BtQuandelDeviceList : public BtQuandel {
 protected:
  void SetUp() override
  {
    BtQuandel::SetUp();
    T_BTNC_vRemoveVarekDeviceMenus();
    ASSERT_TRUE(G_TRUETYPE_bInit());
    // the fake link with the dialog's calls into its owner, as the Bluetooth layer fills them
    link_ = kFakeLink;
    link_.pfnSetQuandelDeviceFlyout = T_BTNC_vSetQuandelDeviceFlyout;
    link_.pfnQuandelForgetDevice = T_BTNC_vQuandelForgetDevice;
    link_.pfnRemoveQuandelDeviceMenus = T_BTNC_vRemoveQuandelDeviceMenus;
    U_ACC_SEAM_vSetBluetoothCalls(&link_);
  }
  // In client mode with downriggers 1 and 2 and an Android phone: rows 1, 2, 8 and the unit (10).
  void FourRows()
  {
    // Devices keep their rows in the order of their numbers, with the unit's own row last.
    Client();
    Connected(2);
    Connected(jsonDeviceIdAndroid);
  }
  // The list drawn as the view task draws its layer (the rows learn their devices there).
  void Draw()
  {
    Canvas c(800, 480);
    T_BTNC_vDrawPellorDeviceList(c.bmp, nullptr);
  }
  // A key as the task's mail.
  static void Key(U32 key, CURSOR_POSITION cursor = (CURSOR_POSITION)0)
  {
    // Handed to the handler directly, so the key has taken effect when the call returns.
    MSG_KEY_CHANGE m{};
    m.header.Cmd = CMD_ID_KEY_CHANGE;
    m.key = key, m.state = KEY_DOWN, m.cursor = cursor;
    T_BTNC_vHandleMail(&m.header);
  }
  // Gives a copy; a test has to ask again after each key to see the new state.
  static PELLOR_SETUP_MENU_CTRL Ctrl() { return T_BTNC_PellorDeviceSetupCtrlForTest(); }
  // The seam holds a pointer to this table, so it is a member and not a local of SetUp.
  U_ACC_BLUETOOTH_CALLS link_{};
};

TEST_F(BtQuandelDeviceList, OpensOnlyWhenCommandsGoAndOnceAndEveryKeyWayOutCloses)
{
  T_BTNC_vPellorDeviceList();  // no link, no client mode
  EXPECT_EQ(Clicks(), "B");
  EXPECT_EQ(Ctrl().ePellorMenuState, PELLOR_MENU_NONE);

  FourRows();
  T_BTNC_vPellorDeviceList();
  EXPECT_EQ(Clicks(), "G");
  PELLOR_SETUP_MENU_CTRL c = Ctrl();
  EXPECT_EQ(c.ePellorMenuState, PELLOR_DEVICE_SELECT);
  EXPECT_EQ(c.numItems, 4);
  EXPECT_EQ(c.s8ActiveIndex, 0);
  EXPECT_TRUE(c.bKeysRegistered);
  T_BTNC_vPellorDeviceList();
  EXPECT_EQ(Clicks(), "B") << "already open";
  Draw();

  // north from the top goes round to the unit's own row, which has no flyout
  Key(KEY_BIT_CURSOR, CURSOR_NORTH);
  EXPECT_EQ(Ctrl().s8ActiveIndex, 3);
  // Drops the click of the move, so the next look shows the answer to EAST alone.
  Clicks();
  Key(KEY_BIT_CURSOR, CURSOR_EAST);
  EXPECT_EQ(Clicks(), "B");
  EXPECT_EQ(Ctrl().ePellorMenuState, PELLOR_DEVICE_SELECT);

  // a device the controller reports while the list is open adds its row
  Connected(jsonDeviceIdProbrix);
  // The open list does not grow from the report alone here; the refresh makes it count its rows
  // again, from 4 to 5.
  T_BTNC_vRefreshQuandelDeviceTable();
  EXPECT_EQ(Ctrl().numItems, 5);

  // EXIT closes the flyout first, then the list; its keys go back
  Draw();
  Key(KEY_BIT_CURSOR, CURSOR_NORTH);  // the probe's row, above the phone's
  Key(KEY_BIT_CURSOR, CURSOR_EAST);
  EXPECT_EQ(Ctrl().ePellorMenuState, PELLOR_DEVICE_FLYOUT);
  Key(KEY_BIT_EXIT);
  EXPECT_EQ(Ctrl().ePellorMenuState, PELLOR_DEVICE_SELECT);
  Key(KEY_BIT_EXIT);
  c = Ctrl();
  EXPECT_EQ(c.ePellorMenuState, PELLOR_MENU_NONE);
  EXPECT_FALSE(c.bKeysRegistered);
  EXPECT_EQ(c.numItems, 0);
  EXPECT_TRUE(g_commands.empty());
  // closed, the task's key mail is not the list's
  MSG_KEY_CHANGE m{};
  m.key = KEY_BIT_EXIT, m.state = KEY_DOWN;
  // False hands the key back: a closed list must not swallow EXIT from whoever else waits for it.
  EXPECT_FALSE(T_BTNC_bHandlePellorDialogKey(&m));

  // opened again, the menus closing close it, and so does a lost authorisation's menu rebuild
  T_BTNC_vPellorDeviceList();
  ASSERT_EQ(Ctrl().ePellorMenuState, PELLOR_DEVICE_SELECT);
  T_MENU_SEAM_vRemoveAccessoryDeviceMenus();
  EXPECT_EQ(Ctrl().ePellorMenuState, PELLOR_MENU_NONE);
  T_BTNC_vPellorDeviceList();
  U_QUANDEL_CONTROL_PROFILE_vDisconnectNetworkClient();
  Pump();
  T_BTNC_vSetupQuandelMenu();
  EXPECT_EQ(Ctrl().ePellorMenuState, PELLOR_MENU_NONE);
}

TEST_F(BtQuandelDeviceList, EachRowAsksItsOwnQuestionAndForgetsItsDeviceOnlyOnYes)
{
  // The row number is also the count of SOUTH presses from the top, which works because the list
  // starts at row 0 for each round.
  struct Case {
    int row;
    jsonDeviceId device;
    const char* question;
    PellorMenuState_t afterYes;  // the master's forget ends the list
  };
  const Case cases[] = {
      {0, jsonDeviceIdDownrigger1, "Forgetting the Master Downrigger will remove this downrigger from the network.",
       PELLOR_MENU_NONE},
      {1, jsonDeviceIdDownrigger2, "Forget Downrigger", PELLOR_DEVICE_SELECT},
      {2, jsonDeviceIdAndroid,
       "Forgetting the phone removes the phone from the network.  The app will not work until you pair to the "
       "Bluetooth Master Downrigger.",
       PELLOR_DEVICE_SELECT},
  };
  FourRows();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.question);
    // "No" goes first, since it must leave the device in place for the "Yes" round of the same
    // row.
    for (bool yes : {false, true}) {
      // The "No" round closes the list with two EXITs and the master's "Yes" ends it too. After
      // the other "Yes" answers it is still open at row 0, and opening it again would be refused.
      if (Ctrl().ePellorMenuState == PELLOR_MENU_NONE) T_BTNC_vPellorDeviceList();
      Draw();
      for (int i = 0; i < k.row; i++) Key(KEY_BIT_CURSOR, CURSOR_SOUTH);
      // The first EAST opens the row's flyout, the second chooses its entry and brings up the
      // question.
      Key(KEY_BIT_CURSOR, CURSOR_EAST);
      Key(KEY_BIT_CURSOR, CURSOR_EAST);
      ASSERT_EQ(Ctrl().ePellorDialogState, PELLOR_DIALOG_SHOWN);
      const std::vector<Box> b = BoxesWith(k.question);
      ASSERT_EQ(b.size(), 1u);
      // the swapped box: "Yes" on the left
      EXPECT_EQ(b[0].no, T_BTNC_vSendQuandelForgetMsg);
      EXPECT_EQ(b[0].yes, T_BTNC_vQuandelCancelForget);
      // keys under the question move nothing
      Key(KEY_BIT_CURSOR, CURSOR_SOUTH);
      EXPECT_EQ(Ctrl().s8ActiveIndex, k.row);
      ClearBoxes();
      // Emptied just before the answer, so one command after "Yes" and none after "No" can be told
      // for certain.
      g_commands.clear();
      if (!yes) {
        T_BTNC_vQuandelCancelForget();
        EXPECT_EQ(Ctrl().ePellorDialogState, PELLOR_DIALOG_HIDDEN);
        EXPECT_TRUE(g_commands.empty());
        Key(KEY_BIT_EXIT);
        Key(KEY_BIT_EXIT);
        continue;
      }
      T_BTNC_vSendQuandelForgetMsg();
      ASSERT_EQ(g_commands.size(), 1u);
      EXPECT_EQ(g_commands[0].method, jsonMethodForgetPairing);
      // The command names the device of the chosen row. Capture merely records it and no device is
      // dropped, so the row numbers of the later cases still hold.
      EXPECT_EQ(g_commands[0].id, k.device);
      const PELLOR_SETUP_MENU_CTRL c = Ctrl();
      EXPECT_EQ(c.ePellorMenuState, k.afterYes);
      EXPECT_EQ(c.ePellorDialogState, PELLOR_DIALOG_HIDDEN);
      EXPECT_EQ(c.s8ActiveIndex, 0);
      // The keys stay with the list as long as it is open, and go back when the master's forget
      // ends it.
      EXPECT_EQ(c.bKeysRegistered, k.afterYes != PELLOR_MENU_NONE);
    }
  }
}

}  // namespace btnc_quandel_test
