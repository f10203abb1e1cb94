// The Bluetooth task's anchors: the handlers driven as the task's wait list drives them, with
// the items set as the menus and the other units set them, the test playing the anchor on the
// RFCOMM stand-in where a link is needed, and the boxes, items and clicks read back.
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bt_fixture.h"
#include "canvas.h"
#include "g_truetype.h"
#include "g_art.h"
#include "golden.h"
#include "dd_bluetooth_anchor.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_btnc_anchor.h"
#include "t_btnc_int.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "t_messagebox.h"
#include "u_menu.h"
#include "u_anchor_control_profile.h"
#include "u_bluetooth_anchor.h"
#include "u_varek_speedalarm.h"

using namespace bt_test;
using test_support::Eventually;
using test_support::TakeSignal;

namespace btnc_anchor_test {

// The played anchor's address. As a number it is 0x112233445566, which the task stores split in
// two: 0x1122 in SBT1 and 0x33445566 in SBT2. Tests that need a stored anchor set those two values
// by hand.
const char kAnchor[] = "11:22:33:44:55:66";
const char kSingleNewer[] = "27697CAF-F8BA-4FBB-A901-3DE24B0D011C";

// A copy of one message box. The two callbacks are kept so that a test can press a button by
// calling it, even after the box itself has gone.
struct Box {
  std::string first;
  U32 timer;
  MESSAGEBOX_FUNCTION no, yes;
};

// Matches the whole first text, not a part of it, so a longer warning that begins with the same
// words counts as a different box. The size of the result tells how many times the same box
// stands.
std::vector<Box> Boxes(const std::string& first)
{
  std::vector<Box> all, out;
  T_MESSAGEBOX_vVisit(
      [](void* ctx, int, const char* s, INFO_ICON_TYPE, U32 timer, MESSAGEBOX_FUNCTION no, MESSAGEBOX_FUNCTION yes) {
        ((std::vector<Box>*)ctx)->push_back({s ? s : "", timer, no, yes});
      },
      &all);
  for (const Box& b : all)
    if (b.first == first) out.push_back(b);
  return out;
}

// The texts are copied out first and the boxes removed afterwards, so the list is not changed
// while it is being visited.
void ClearBoxes()
{
  std::vector<std::string> all;
  T_MESSAGEBOX_vVisit(
      [](void* ctx, int, const char* s, INFO_ICON_TYPE, U32, MESSAGEBOX_FUNCTION, MESSAGEBOX_FUNCTION) {
        ((std::vector<std::string>*)ctx)->push_back(s ? s : "");
      },
      &all);
  for (const std::string& s : all) T_MESSAGEBOX_vRemoveAllMatching(s.c_str());
}

// Reads four characters without checking the length, so a key must have at least four.
FOURCHARID Id(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }
// Stores the value without calling the task's handler. Tests use it to arrange several items
// before one Change or a direct handler call makes the task look at them.
void Set(const char* key, U32 v) { H_DATABASE_bUpdateValueU32(Id(key), v, P_NORMAL); }
// Sets an item and hands its change to the task, as its mail would.
void Change(const char* key, U32 v)
{
  Set(key, v);
  T_BTNC_vHandleVarekNewData(Id(key), v);
}
U32 Item(const char* key, U32 dflt = 0xDEAD)
{
  // Starting from the default means that a fetch which delivers nothing shows up as 0xDEAD in a
  // failed comparison, not as a believable 0.
  U32 v = dflt;
  H_DATABASE_bFetchU32(Id(key), &v, nullptr, nullptr);
  return v;
}

// What the commands wrote, step by step: every 250-ms wait takes a snapshot of both command items.
std::vector<std::pair<U32, U32>> g_atWait;
void RecordWait(U32 ms)
{
  // Takes the place of the task's sleep, so no time passes. The pair holds what had been written
  // before the wait; what comes after the last wait is read from the items at the end of the test.
  if (ms == 250) g_atWait.push_back({Item("STUL"), Item("STUR")});  // the pairing's 1-s wait is not a command step
}

// The speed alarm's clock, well past its start: the service clock starts at the program's start,
// and in its first millisecond the alarm's hold time (0 at reset) still holds a raise back.
U32 AlarmNow() { return 100000; }

class BtAnchor : public ::testing::Test {
 protected:
  // Runs once for all tests of the fixture. The directory has to exist before the scan tests write
  // their bt_dev_found file into it; the result of mkdir is not looked at, so an existing
  // directory does no harm.
  static void SetUpTestSuite()
  {
    Root();
    DD_BLUETOOTH_vSetTimeDivisorForTest(50);
    mkdir((Root() + "/usr/korvel/sbin").c_str(), 0755);
  }
  // Besides running before each test, this is called by hand inside the tests that loop over
  // cases, to give every case the same start. Whatever is added here must therefore bear being run
  // several times without a TearDown in between.
  void SetUp() override
  {
    T_BTNC_vResetVarekForTest();
    T_BTNC_vSetVarekSleepForTest(RecordWait);
    U_VAREK_SPEEDALARM_vResetForTest();
    U_VAREK_SPEEDALARM_vSetClockForTest(AlarmNow);
    g_atWait.clear();
    ClearBoxes();
    Set("SATL", ANCHOR_SKARVO);
    // 99 is none of the commands, which are 0 to deploy, 1 to retract and 2 to pause. An item that
    // still reads 99 afterwards was not written at all.
    for (const char* k : {"STUL", "STUR"}) Set(k, 99);
    for (const char* k : {"IBTT", "YBTT", "STAR", "SRIP"}) H_DATABASE_bUpdateValueBoolean(Id(k), FALSE, P_NORMAL);
    // Takes away clicks left over from earlier work, since a signal still standing would be taken
    // for the click of the command under test.
    TakeSignal(SEMA_KEYCLICK_GOOD);
    TakeSignal(SEMA_KEYCLICK_BAD);
  }
  void TearDown() override
  {
    // The link goes down before the task and the anchor unit are reset, and the sleep and clock
    // hooks are handed back so that later tests do not run on this fixture's replacements.
    DD_BLUETOOTH_bDisConnectVarek();
    T_BTNC_vSetVarekSleepForTest(nullptr);
    T_BTNC_vResetVarekForTest();
    U_BLUETOOTH_ANCHOR_vResetForTest();
    U_VAREK_SPEEDALARM_vSetClockForTest(nullptr);
    ClearBoxes();
  }
  // One anchor (or a pair) found, its states and the target.
  static void Anchors(U32 result, U32 left, U32 right, U32 target)
  {
    // Only STAS goes through the handler, and it goes last, so the handler finds both states and
    // the target already in place. States used here: 0 home, 1 deploying, 3 deployed, 4
    // retracting, 6 stopped, 7 manual, 8 not available. Targets: 0 left, 1 right, 2 both.
    Set("CBTL", left);
    Set("CBTR", right);
    Set("STAT", target);
    Change("STAS", result);
  }
};

TEST_F(BtAnchor, AddressTextsAndTheStoredItemsConvertBothWays)
{
  struct Case {
    const char* text;
    U64 value;
  } cases[] = {
      {"1a:2B:3c:4D:5e:6F", 0x1A2B3C4D5E6Full},
      {"11:22:33:44:55:66", 0x112233445566ull},
      {"11:22:33:44:55:6G", 0},  // a non-hexadecimal character
      {"11:22:33:44:55", 0},      // too short
  };
  // Upper and lower case digits give the same value, and a text that cannot be parsed gives 0, the
  // same value that stands for no stored anchor.
  for (const Case& c : cases) EXPECT_EQ(T_BTNC_u64ParseVarekAddress(c.text), c.value) << c.text;

  const U64 v = T_BTNC_u64ParseVarekAddress("b0:b1:b2:b3:b4:b5");
  // The upper half holds the first two bytes, 0xB0B1, and the lower half the other four,
  // 0xB2B3B4B5. Swapping the halves when storing them would turn the address round, which the text
  // read back below would show.
  EXPECT_EQ((U32)(v >> 32), 0xB0u * 256 + 0xB1u);
  EXPECT_EQ((U32)v, 0xB2u * (1u << 24) + 0xB3u * (1u << 16) + 0xB4u * 256 + 0xB5u);
  Set("SBT1", (U32)(v >> 32));
  Set("SBT2", (U32)v);
  // Seventeen characters of address and the terminating zero.
  char text[18];
  T_BTNC_vStoredVarekAddress(text);
  EXPECT_STREQ(text, "B0:B1:B2:B3:B4:B5");
  // With both halves 0 the text comes back empty, not as an address made of zeros.
  Set("SBT1", 0);
  Set("SBT2", 0);
  T_BTNC_vStoredVarekAddress(text);
  EXPECT_STREQ(text, "");
}

TEST_F(BtAnchor, MenuCommandsPauseWhatMovesTheOtherWayThenCommandTheTargets)
{
  // The first case traced: the left anchor retracts (4) and the right is home (0), so only the
  // left has to be paused before deploying. The one wait therefore sees {2, 99}, and afterwards
  // both items hold 0. Where both anchors need a pause, both are written before one shared wait,
  // giving {2, 2} and not two waits.
  struct Case {
    const char* what;
    void (*command)(void);
    U32 result, left, right, target;
    std::vector<std::pair<U32, U32>> atWait;  // STUL, STUR at each wait
    U32 finalLeft, finalRight;
  } cases[] = {
      {"deploy both, left retracting, right home", T_BTNC_vVarekDeploy, 2, 4, 0, 2, {{2, 99}}, 0, 0},
      {"deploy one anchor at home: no pause", T_BTNC_vVarekDeploy, 1, 0, 8, 2, {}, 0, 99},
      {"retract the right one while it deploys", T_BTNC_vVarekRetract, 2, 3, 1, 1, {{99, 2}}, 99, 1},
      {"retract both, both stopped: one wait", T_BTNC_vVarekRetract, 2, 6, 9, 2, {{2, 2}}, 1, 1},
      {"pause both", T_BTNC_vVarekPause, 2, 1, 4, 2, {}, 2, 2},
      {"an unknown target writes nothing", T_BTNC_vVarekPause, 2, 1, 4, 7, {}, 99, 99},
  };
  for (const Case& c : cases) {
    // Puts the command items back to 99 and empties the snapshots; otherwise a case that should
    // write nothing would find the values of the case before.
    SetUp();
    Anchors(c.result, c.left, c.right, c.target);
    c.command();
    EXPECT_EQ(g_atWait, c.atWait) << c.what;
    EXPECT_EQ(Item("STUL"), c.finalLeft) << c.what;
    EXPECT_EQ(Item("STUR"), c.finalRight) << c.what;
    // The good click is expected in every case, also in the one whose unknown target leaves both
    // items alone.
    EXPECT_TRUE(TakeSignal(SEMA_KEYCLICK_GOOD)) << c.what;
  }
}

TEST_F(BtAnchor, TheLongInfoKeyStepsTheOlderAnchorsAndRefusesTheNewer)
{
  // The linked flag goes into IBTT and the generation into SATL, where 1 is the older and 2 the
  // newer. A stopped anchor is paused first and then retracted, a deployed one retracts and one at
  // home deploys. For a pair a single decision is taken and written to both sides, so the two
  // never get opposite commands.
  struct Case {
    const char* what;
    U32 generation, result, left, right, target;
    bool linked;
    std::vector<std::pair<U32, U32>> atWait;
    U32 finalLeft, finalRight;
    SEMA click;  // 0: none
  } cases[] = {
      {"newer generation: bad click, nothing written", 2, 1, 3, 8, 0, true, {}, 99, 99, SEMA_KEYCLICK_BAD},
      {"not linked: bad click", 1, 1, 3, 8, 0, false, {}, 99, 99, SEMA_KEYCLICK_BAD},
      {"one anchor stopped: pause, 250 ms, retract", 1, 1, 6, 8, 2, true, {{2, 99}}, 1, 99, SEMA_KEYCLICK_GOOD},
      {"both deployed: both retract", 1, 2, 3, 3, 2, true, {}, 1, 1, SEMA_KEYCLICK_GOOD},
      // the anchor holding the link not known to be the left one: the right one decides
      {"both, right deployed, left home: both retract", 1, 2, 0, 3, 2, true, {}, 1, 1, SEMA_KEYCLICK_GOOD},
      {"both, right home, left deployed: both deploy", 1, 2, 3, 0, 2, true, {}, 0, 0, SEMA_KEYCLICK_GOOD},
      {"home deploys", 1, 1, 0, 8, 0, true, {}, 0, 99, SEMA_KEYCLICK_GOOD},
      {"manual: bad click", 1, 1, 7, 8, 0, true, {}, 99, 99, SEMA_KEYCLICK_BAD},
      {"not available: nothing", 1, 1, 8, 8, 0, true, {}, 99, 99, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    Set("SATL", c.generation);
    H_DATABASE_bUpdateValueBoolean(FCC("IBTT"), c.linked ? TRUE : FALSE, P_NORMAL);
    Anchors(c.result, c.left, c.right, c.target);
    T_BTNC_vHandleVarekSema(SEMA_KEYBOARD_LONG_INFO);
    EXPECT_EQ(g_atWait, c.atWait) << c.what;
    EXPECT_EQ(Item("STUL"), c.finalLeft) << c.what;
    EXPECT_EQ(Item("STUR"), c.finalRight) << c.what;
    // Both signals are taken and compared in each case, so the wrong click fails as well as a
    // missing one, and with 0 expected neither may have been given.
    EXPECT_EQ(TakeSignal(SEMA_KEYCLICK_GOOD), c.click == SEMA_KEYCLICK_GOOD) << c.what;
    EXPECT_EQ(TakeSignal(SEMA_KEYCLICK_BAD), c.click == SEMA_KEYCLICK_BAD) << c.what;
  }
}

TEST_F(BtAnchor, TheSpeedAlarmRetractPausesThenRetractsEveryLinkedAnchor)
{
  // The target is the left anchor only, yet both are commanded: the alarm's retract does not
  // follow the menu's choice. Both are paused in one step, the wait sees {2, 2}, and then both
  // items change to 1.
  Anchors(2, 3, 3, 0);
  T_BTNC_vVarekSpeedAlarmRetract();
  EXPECT_EQ(g_atWait, (std::vector<std::pair<U32, U32>>{{2, 2}}));
  EXPECT_EQ(Item("STUL"), 1u);
  EXPECT_EQ(Item("STUR"), 1u);
  // Starting again without announcing an anchor: no wait may be taken and the command item has to
  // stay at 99.
  SetUp();
  T_BTNC_vVarekSpeedAlarmRetract();  // no anchor
  EXPECT_TRUE(g_atWait.empty());
  EXPECT_EQ(Item("STUL"), 99u);
}

TEST_F(BtAnchor, TheRetractWarningAboveTheSetPointComparesFiveSecondsLater)
{
  // One anchor, deployed on the left; the right one is not available. An anchor that is out is
  // what the warning is about.
  Anchors(1, 3, 8, 0);
  H_DATABASE_bUpdateValueFloat(FCC("ISPD"), 3.0f, P_NORMAL);  // above 5 mph
  T_BTNC_vHandleVarekNewData(FCC("ISPD"), 0);
  // The speed is already too high, but with the warning switched off (STAR) nothing is raised.
  EXPECT_EQ(U_VAREK_SPEEDALARM_eState(VAREK_SPEED_SOURCE_LOCAL_SPEED), SPEED_ALARM_CLEARED);
  Change("STAR", TRUE);
  EXPECT_EQ(U_VAREK_SPEEDALARM_eState(VAREK_SPEED_SOURCE_LOCAL_SPEED), SPEED_ALARM_CLEARED) << "the delay runs";
  T_BTNC_vHandleVarekNewData(FCC("ISPD"), 0);
  EXPECT_EQ(U_VAREK_SPEEDALARM_eState(VAREK_SPEED_SOURCE_LOCAL_SPEED), SPEED_ALARM_CLEARED) << "no compare during the delay";
  // Stands in for the expiry of the delay timer, so the test need not wait five seconds. The
  // comparison is made here, with the speed stored earlier.
  T_BTNC_vHandleVarekSema(SEMA_VAREK_SPEED_ALARM_TIMER);
  EXPECT_EQ(U_VAREK_SPEEDALARM_eState(VAREK_SPEED_SOURCE_LOCAL_SPEED), SPEED_ALARM_ACTIVE);

  // both anchors home: cleared
  Set("CBTL", 0);
  // The right anchor still reads 8, so one that is not available does not keep the alarm up once
  // the left is home.
  T_BTNC_vHandleVarekNewData(FCC("CBTL"), 0);
  EXPECT_EQ(U_VAREK_SPEEDALARM_eState(VAREK_SPEED_SOURCE_LOCAL_SPEED), SPEED_ALARM_CLEARED);
}

TEST_F(BtAnchor, NoTimerLeftForTheSpeedAlarmsDelayIsAFatalErrorThatResetsTheUnit)
{
  // The log is the only trace the child leaves besides its exit code, so it is looked up by path
  // from the parent.
  const std::string fatal = std::string(L_UTILS_cpGetPathnamePtr()) + "/FATAL.LOG";
  // Removes an older log, so that the text found at the end must have been written by this run.
  unlink(fatal.c_str());
  Anchors(1, 3, 8, 0);
  H_DATABASE_bUpdateValueFloat(FCC("ISPD"), 3.0f, P_NORMAL);  // above 5 mph: the delay is needed
  T_BTNC_vHandleVarekNewData(FCC("ISPD"), 0);
  // A child started anew: a forked one would inherit the locks the service layer's threads held.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // In the threadsafe style the child starts the program anew and runs this test from its
  // beginning, so it makes the settings above for itself. It then gives up the alarm's own timer
  // and allocates until none is left, which makes the delay started by STAR fail. Reaching the
  // _exit(0) would mean no fatal error was raised, and the expected code 10 would not match.
  EXPECT_EXIT(
      {
        T_BTNC_vReleaseSpeedAlarmTimerForTest();
        while (L_TIMER_Allocate() != nullptr) {}
        Change("STAR", TRUE);
        _exit(0);
      },
      testing::ExitedWithCode(10), "");
  EXPECT_NE(ReadFile(fatal).find("error: No timers available SEMA_TIMER_VAREK_SPEED_ALARM"), std::string::npos);
  // Takes the log away again, so that later tests do not find this deliberate error.
  unlink(fatal.c_str());
}

TEST_F(BtAnchor, ALowBatterySetTwiceShowsOneBoxAndItsClearRemovesIt)
{
  Change("CLBA", TRUE);
  Change("CLBA", TRUE);
  // The second report of the same low battery must not put another box on top of the first, as one
  // clear has to be enough to take the warning away.
  EXPECT_EQ(Boxes("Skarvo low battery voltage detected.").size(), 1u);
  Change("CLBA", FALSE);
  EXPECT_TRUE(Boxes("Skarvo low battery voltage detected.").empty());
  // With SRIP set the same battery report uses the longer text. The box count compares whole
  // texts, so the short warning would not satisfy it.
  Change("SRIP", TRUE);
  Change("CLBA", TRUE);
  EXPECT_EQ(Boxes("Skarvo low battery voltage detected. Active Anchoring is disabled.").size(), 1u);
}

// Adds a link to the plain fixture: the test holds the anchor's end of the channel, accepts the
// task's connection and can read and send on it.
class BtAnchorLinked : public BtAnchor {
 protected:
  void SetUp() override
  {
    BtAnchor::SetUp();
    WriteFile(Bt(std::string("sdp/") + kAnchor), std::string(kSingleNewer) + " 3\n");
    anchor_ = std::make_unique<PhoneChannel>(kAnchor, 3);
    U_ANCHOR_CONTROL_PROFILE_vSetupAnchorCallback();
  }
  void TearDown() override
  {
    // The common part drops the link while the anchor's end is still there; only then is the
    // channel closed.
    BtAnchor::TearDown();
    anchor_.reset();
  }
  std::unique_ptr<PhoneChannel> anchor_;
};

TEST_F(BtAnchorLinked, ASilentAnchorIsCheckedAtTenTwentyAndEverySecondThenLostAtTheFifthUnansweredCheck)
{
  // Uses the number form of kAnchor, so the connection arrives at the played anchor, which still
  // has to accept it.
  ASSERT_TRUE(DD_BLUETOOTH_bReconnectVarek(0x112233445566ull, FALSE));
  ASSERT_TRUE(anchor_->Accept());
  Change("STAS", 1);
  // expiries at 10, 20, 21, 22, 23 s each check the link
  for (U32 want : {10u, 11u, 12u, 13u, 14u}) {
    // The count goes up by one with each expiry and is not the time in seconds: the first expiry
    // makes it 10, the next, at 20 s, makes it 11, and the last of these, at 23 s, makes it 14.
    // Each expiry is delivered by hand.
    T_BTNC_vHandleVarekSema(SEMA_VAREK_CONNECTION_HB);
    EXPECT_EQ(T_BTNC_u32VarekHeartbeatCount(), want);
    EXPECT_NE(anchor_->Read().find("getVarekMode"), std::string::npos) << "a check at count " << want;
  }
  EXPECT_TRUE(DD_BLUETOOTH_bVarekIsConnected());

  // any byte from the anchor starts the count again
  anchor_->Send("x");
  // The byte is handled some time after it is sent, so the count is polled. A meaningless \"x\" is
  // enough, as it is the arrival that counts and not the content.
  EXPECT_TRUE(Eventually([] { return T_BTNC_u32VarekHeartbeatCount() == 0; }));
  // Five expiries after the restart bring the count back to where the loop above ended, with the
  // link still up. Without the restart, the first of them would already have been the losing one.
  for (int i = 0; i < 5; i++) T_BTNC_vHandleVarekSema(SEMA_VAREK_CONNECTION_HB);
  EXPECT_TRUE(DD_BLUETOOTH_bVarekIsConnected());

  T_BTNC_vHandleVarekSema(SEMA_VAREK_CONNECTION_HB);  // 24 s: lost
  EXPECT_FALSE(DD_BLUETOOTH_bVarekIsConnected());
  // Both sides go to 8, not available, although only one anchor had been announced.
  EXPECT_EQ(Item("CBTL"), 8u);
  EXPECT_EQ(Item("CBTR"), 8u);
  EXPECT_EQ(Item("IBTT"), 0u);
  const std::vector<Box> lost = Boxes("Skarvo Disconnected");
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].timer, 5u);
  // The count starts from 0 again, so a later connection gets its full time before it is taken for
  // lost.
  EXPECT_EQ(T_BTNC_u32VarekHeartbeatCount(), 0u);
}

TEST_F(BtAnchorLinked, AScanThatFoundOneAnchorAsksOneOrTwoAndConnectOneStoresItsAddress)
{
  // The scan's result is read from this file; the pairable file names the same address so that the
  // pairing which follows can succeed.
  WriteFile(Root() + "/usr/korvel/sbin/bt_dev_found", std::string("NEW Device ") + kAnchor + " Skarvo Pro\n");
  WriteFile(Bt("pairable"), std::string(kAnchor) + "\n");
  // A request left standing would end the wait below before the scan has finished.
  TakeSignal(SEMA_BT_SCAN_FOR_VAREK);
  DD_BLUETOOTH_vScanForVarek();
  ASSERT_TRUE(Eventually([] { return TakeSignal(SEMA_BT_SCAN_FOR_VAREK); }, 30000));
  // The scan only gives the signal. The test takes it and calls the handler itself, as the task's
  // wait list would.
  T_BTNC_vHandleVarekSema(SEMA_BT_SCAN_FOR_VAREK);
  EXPECT_EQ(Item("STAS"), 1u);
  const std::vector<Box> ask = Boxes("One Skarvo Detected.");
  ASSERT_EQ(ask.size(), 1u);
  // The two callbacks are the left and right buttons, not a refusal and a consent: here the \"no\"
  // one connects the single anchor.
  EXPECT_EQ(ask[0].no, T_BTNC_vPairOneVarek);  // "Connect One"
  EXPECT_EQ(ask[0].yes, T_BTNC_vShowVarekPairInstructions);  // "Connect Two"

  ask[0].no();
  ASSERT_TRUE(anchor_->Accept());
  EXPECT_TRUE(DD_BLUETOOTH_bVarekIsConnected());
  // The address 11:22:33:44:55:66 is stored as its first two bytes and its last four. The target
  // becomes the left side, 0, as a single anchor has no other.
  EXPECT_EQ(Item("SBT1"), 0x1122u);
  EXPECT_EQ(Item("SBT2"), 0x33445566u);
  EXPECT_EQ(Item("STAT"), 0u);
  EXPECT_EQ(Item("STAF"), 1u);
  EXPECT_EQ(Item("IBTT"), 1u);
  EXPECT_EQ(Boxes("Skarvo Connected").size(), 1u);
  EXPECT_TRUE(Boxes("Connecting Skarvo . . .").empty());
}

TEST_F(BtAnchor, TenRoundsWithoutAnAnchorSayNoneWasDetected)
{
  // The file is there but empty, so the scan runs to its end without finding a device.
  WriteFile(Root() + "/usr/korvel/sbin/bt_dev_found", "");
  TakeSignal(SEMA_BT_SCAN_FOR_VAREK);
  DD_BLUETOOTH_vScanForVarek();
  ASSERT_TRUE(Eventually([] { return TakeSignal(SEMA_BT_SCAN_FOR_VAREK); }, 30000));
  T_BTNC_vHandleVarekSema(SEMA_BT_SCAN_FOR_VAREK);
  const std::vector<Box> none = Boxes("No Skarvos detected.");
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].yes, T_BTNC_vVarekDummyActionGood);
  EXPECT_EQ(Item("STAS"), 0u);
}


// ---- menus: the menu task's mail replayed into the items of one sub-menu

struct Row {
  std::string text;
  int priority;
  MENU_FUNCTION fn;
  bool operator==(const Row&) const = default;
};

// The rows of `subMenu` after the mail the task has sent, sorted by priority as the menu shows them.
std::vector<Row> g_rows;
void Replay(const char* subMenu)
{
  // Empties the whole mailbox, also of mail for other sub-menus, which is passed over but still
  // has to be released. The rows stay from one call to the next, so a test clears them when it
  // wants to start afresh.
  while (RTXCMSG* m = L_MBOX_Receive(M_MENU)) {
    const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)m;
    if (g->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
      const MSG_ADD_MENU_ITEM* a = (const MSG_ADD_MENU_ITEM*)m;
      if (a->pSubMenuName != nullptr && strcmp(a->pSubMenuName[0], subMenu) == 0) {
        const std::string text = a->descriptor.pMenuName[0];
        // An item registered again under the same text replaces its row and does not appear twice.
        std::erase_if(g_rows, [&](const Row& r) { return r.text == text; });
        g_rows.push_back({text, (int)a->descriptor.menuPriority,
                          a->descriptor.control == M_ACTION ? a->descriptor.parameters.action.pt2Function : nullptr});
      }
    } else if (g->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
      const MSG_REMOVE_MENU* r = (const MSG_REMOVE_MENU*)m;
      if (r->pSubMenuName != nullptr && strcmp(r->pSubMenuName[0], subMenu) == 0)
        std::erase_if(g_rows, [&](const Row& row) { return row.text == r->pMenuName[0]; });
    }
    // Released only after the names have been read, since the typed pointers above point into this
    // message.
    H_MEMORY_vDumpMail(m);
  }
  // A stable sort leaves rows of equal priority in the order in which they were registered.
  std::stable_sort(g_rows.begin(), g_rows.end(), [](const Row& a, const Row& b) { return a.priority < b.priority; });
}

std::vector<std::string> UpDownRows()
{
  // Picks out the movement items only, so that the tests of Up, Pause and Down do not depend on
  // the other rows. The order is kept, and with it the menu's order.
  std::vector<std::string> out;
  for (const Row& r : g_rows)
    if (r.text.find(" Up") != std::string::npos || r.text.find(" Down") != std::string::npos || r.text == "Pause")
      out.push_back(r.text);
  return out;
}

TEST_F(BtAnchor, UpPauseDownFollowTheStatesOfTheTargetAnchors)
{
  // Makes the menu's mailbox known under TMNU, so that the registrations arrive where Replay
  // collects them.
  H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateValueBoolean(FCC("IBTT"), TRUE, P_NORMAL);
  // For a pair with target both, the rows are what either anchor can use: left home (0) gives
  // Down, right deploying (1) gives Up and Pause, together all three. With target left or right
  // only that anchor's state counts. The name follows too: singular for one anchor, with Left or
  // Right for one of a pair, plural for both.
  struct Case {
    U32 generation, result, left, right, target;
    std::vector<std::string> rows;
  } cases[] = {
      {2, 1, 0, 8, 2, {"Skarvo Down"}},
      {2, 1, 1, 8, 2, {"Skarvo Up", "Pause"}},
      {2, 1, 4, 8, 2, {"Pause", "Skarvo Down"}},
      {2, 1, 7, 8, 2, {}},
      {2, 1, 3, 8, 2, {"Skarvo Up", "Skarvo Down"}},
      {2, 2, 0, 1, 1, {"Right Skarvo Up", "Pause"}},
      {2, 2, 0, 3, 0, {"Left Skarvo Down"}},
      {2, 2, 0, 1, 2, {"Skarvos Up", "Pause", "Skarvos Down"}},
      {2, 2, 0, 0, 2, {"Skarvos Down"}},
      {1, 1, 9, 8, 2, {"Varek Up", "Pause"}},
      {1, 2, 4, 4, 2, {"Pause", "Vareks Down"}},
  };
  for (const Case& c : cases) {
    Set("SATL", c.generation);
    Anchors(c.result, c.left, c.right, c.target);
    // Cleared so that a row can only come from this case; the refresh has to register even the
    // items that stood before.
    g_rows.clear();
    T_BTNC_vRefreshVarekUpDownPauseMenu();
    Replay(c.generation == 2 ? "Bluetooth Skarvo" : "Bluetooth Varek");
    EXPECT_EQ(UpDownRows(), c.rows) << "generation " << c.generation << ", result " << c.result << ", states " << c.left
                                    << "/" << c.right << ", target " << c.target;
  }
  // the actions: Up retracts, Pause pauses, Down deploys
  Set("SATL", 2);
  // A deployed anchor offers Up and Down together, so one case covers both functions.
  Anchors(1, 3, 8, 2);
  g_rows.clear();
  T_BTNC_vRefreshVarekUpDownPauseMenu();
  Replay("Bluetooth Skarvo");
  std::vector<Row> upDown;
  for (const Row& r : g_rows)
    if (r.text == "Skarvo Up" || r.text == "Skarvo Down") upDown.push_back(r);
  EXPECT_EQ(upDown, (std::vector<Row>{{"Skarvo Up", 1068, T_BTNC_vVarekRetract}, {"Skarvo Down", 1070, T_BTNC_vVarekDeploy}}));
  // nothing reachable: no items
  H_DATABASE_bUpdateValueBoolean(FCC("IBTT"), FALSE, P_NORMAL);
  // The rows are not cleared this time: the list can become empty only if removals are really sent
  // for the items shown before.
  T_BTNC_vRefreshVarekUpDownPauseMenu();
  Replay("Bluetooth Skarvo");
  EXPECT_TRUE(UpDownRows().empty());
}

// The records for `subMenu` in the order sent: "+Text" a registration, "-Text" a removal.
std::vector<std::string> Records(const char* subMenu)
{
  // Keeps removals and registrations apart and in their order, which Replay loses by folding them
  // into the resulting rows. Mail for other sub-menus is released without being recorded.
  std::vector<std::string> out;
  while (RTXCMSG* m = L_MBOX_Receive(M_MENU)) {
    const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)m;
    if (g->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
      const MSG_ADD_MENU_ITEM* a = (const MSG_ADD_MENU_ITEM*)m;
      if (a->pSubMenuName != nullptr && strcmp(a->pSubMenuName[0], subMenu) == 0)
        out.push_back(std::string("+") + a->descriptor.pMenuName[0]);
    } else if (g->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
      const MSG_REMOVE_MENU* r = (const MSG_REMOVE_MENU*)m;
      if (r->pSubMenuName != nullptr && strcmp(r->pSubMenuName[0], subMenu) == 0)
        out.push_back(std::string("-") + r->pMenuName[0]);
    }
    H_MEMORY_vDumpMail(m);
  }
  return out;
}

// The menu keeps the highlight on an item while it stands and gives a gone item's highlight to
// the item that takes its row: a rebuild takes away only the items that go, and before it
// registers those that come.
TEST_F(BtAnchor, ARebuildTakesAwayOnlyTheItemsThatGoAndThoseBeforeTheItemsThatCome)
{
  H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateValueBoolean(FCC("IBTT"), TRUE, P_NORMAL);
  // A stored address together with the link makes this a connected anchor, whose sub-menu offers
  // its settings and not the pairing item.
  Set("SBT1", 0x1122);
  Set("SBT2", 0x33445566);
  // Gives the place of a record, or the size of the list when it is missing. Below, \"less than
  // the size\" therefore means present and \"equal to the size\" absent.
  const auto at = [](const std::vector<std::string>& v, const std::string& r) {
    return std::find(v.begin(), v.end(), r) - v.begin();
  };
  struct Case {
    U32 from, to;
    const char *stays, *goes, *comes;
  } cases[] = {
      {3, 1, "+Skarvo Up", "-Skarvo Down", "+Pause"},  // deployed, deploying
      {1, 3, "+Skarvo Up", "-Pause", "+Skarvo Down"},  // deploying, deployed
      {3, 4, "+Skarvo Down", "-Skarvo Up", "+Pause"},  // deployed, retracting
  };
  for (const Case& c : cases) {
    // The first refresh brings the menu to the starting state, and its records are thrown away.
    // Then only the left state changes, so the records compared belong to one rebuild.
    Anchors(1, c.from, 8, 2);
    T_BTNC_vRefreshVarekUpDownPauseMenu();
    Records("Bluetooth Skarvo");
    Set("CBTL", c.to);
    T_BTNC_vRefreshVarekUpDownPauseMenu();
    const std::vector<std::string> r = Records("Bluetooth Skarvo");
    const std::string seen = ::testing::PrintToString(r);
    // Drops the leading + to look for the removal of the same item, which must be missing.
    EXPECT_EQ(at(r, "-" + std::string(c.stays).substr(1)), (long)r.size()) << c.from << " to " << c.to << ": " << seen;
    EXPECT_LT(at(r, c.stays), (long)r.size()) << seen;
    // A missing removal would be placed at the size of the list and fail here, while a missing
    // registration would pass and is caught by the next check.
    EXPECT_LT(at(r, c.goes), at(r, c.comes)) << c.from << " to " << c.to << ": " << seen;
    EXPECT_LT(at(r, c.comes), (long)r.size()) << seen;
  }
  // the items of a connected anchor set up again: none of those it offers taken away
  T_BTNC_vSetupVarekMenus(TRUE);
  Records("Bluetooth Skarvo");
  T_BTNC_vSetupVarekMenus(TRUE);
  const std::vector<std::string> again = Records("Bluetooth Skarvo");
  // Makes sure there is something to go through, as the loop below would pass on an empty list.
  EXPECT_LT(at(again, "+Anchor Mode"), (long)again.size());
  for (const std::string& r : again)
    EXPECT_TRUE(r[0] == '-' || at(again, "-" + r.substr(1)) == (long)again.size()) << r << " taken away first";
  Set("SBT1", 0);
  Set("SBT2", 0);
}

TEST_F(BtAnchor, TheSubMenuOffersPairingWithoutAStoredAnchorAndItsSettingsOnceConnected)
{
  H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  Set("SBT1", 0);
  Set("SBT2", 0);
  g_rows.clear();
  T_BTNC_vSetupVarekMenus(TRUE);
  Replay("Bluetooth Skarvo");
  // Without a stored address this is the only row, even though the menus are set up for a
  // connected anchor.
  ASSERT_EQ(g_rows.size(), 1u);
  EXPECT_EQ(g_rows[0], (Row{"Pair Device", 1094, T_BTNC_vPairSkarvo}));

  Set("SBT1", 0x1122);
  Set("SBT2", 0x33445566);
  H_DATABASE_bUpdateValueBoolean(FCC("IBTT"), TRUE, P_NORMAL);
  // Both anchors at home and both targeted: of the movement items only \"Skarvos Down\" is
  // offered, and the list below begins with it.
  Anchors(2, 0, 0, 2);
  g_rows.clear();
  T_BTNC_vSetupVarekMenus(TRUE);
  Replay("Bluetooth Skarvo");
  std::vector<std::string> texts;
  for (const Row& r : g_rows) texts.push_back(r.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Skarvos Down", "Select Skarvo", "Anchor Mode", "Speed Control", "Low Speed",
                                             "Medium Speed", "High Speed", "Manually Retract", "Auto Reconnect",
                                             "Forget Skarvos", "Device List", "Reverse L/R Installation"}));
  Set("SBT1", 0);
  Set("SBT2", 0);
}


// ---- device lists

struct Listed {
  std::string name;
  int peer;
  bool connected, master;
  bool operator==(const Listed&) const = default;
};

// List 0 takes the ordinary devices, list 1 the footswitches and handhelds of the left side and
// list 2 those of the right. The entries are copied during the visit.
std::vector<std::vector<Listed>> Lists()
{
  std::vector<std::vector<Listed>> out(3);
  for (int l = 0; l < 3; l++)
    T_BTNC_vVisitVarekDeviceList(
        l,
        [](void* ctx, const VAREK_DEVICE_ITEM* e) {
          ((std::vector<Listed>*)ctx)
              ->push_back({e->deviceName, (int)e->eVarekId, e->bStatusConnected != FALSE, e->bMasterDevice != FALSE});
        },
        &out[l]);
  return out;
}

varekDeviceInfo Device(const char* name, varekPeerType peer, bool connected, varekDesignationType side = varekDesignationLeft)
{
  // Starts from all zeros, so the address is zero unless a test sets it. The version number is
  // there to be recognised when the record is sent on.
  varekDeviceInfo d = {};
  snprintf(d.cDeviceName, sizeof d.cDeviceName, "%s", name);
  d.ePeerType = peer;
  d.bConnected = connected ? TRUE : FALSE;
  d.eDesignation = side;
  d.nSoftwareVersion = 1234;
  return d;
}

// A global because the broadcast hook is given as a lambda without captures. The records are
// copied, so they can be looked at after the sending has ended.
std::vector<std::pair<varekDeviceInfo, BOOLEAN>> g_broadcast;

TEST_F(BtAnchor, DeviceListsSortByPeerTypeWithTheUnconnectedLastAndAClientEndsWithTheSameLists)
{
  H_DATABASE_bUpdateValueBoolean(FCC("CTDU"), FALSE, P_NORMAL);
  varekDeviceInfo in[] = {
      Device("Phone", varekPeerTypeAndroid, false),   Device("Unit B", varekPeerTypeOrnax, true),
      Device("Skarvo", varekPeerTypeSkarvo, true),    Device("Unit A", varekPeerTypeOrnax, true),
      Device("Remote", varekPeerTypeHandheld, true, varekDesignationRight),
      Device("Foot", varekPeerTypeFootswitch, true, varekDesignationLeft),
  };
  // The last argument says whether more records follow: TRUE for the first five and FALSE for the
  // sixth, which ends the listing and sets CTDU.
  for (size_t i = 0; i < std::size(in); i++) T_BTNC_vAddtoVarekNetworkDeviceList(&in[i], FALSE, i + 1 < std::size(in));
  EXPECT_EQ(Item("CTDU"), 1u) << "the last record of a listing";
  const auto lists = Lists();
  // The units come first and keep their order of arrival, B before A, so the sort is not by name.
  // The phone goes to the end as it is not connected.
  const std::vector<Listed> classic = {{"Unit B", varekPeerTypeOrnax, true, false},
                                       {"Unit A", varekPeerTypeOrnax, true, false},
                                       {"Skarvo", varekPeerTypeSkarvo, true, false},
                                       {"Phone", varekPeerTypeAndroid, false, false}};
  EXPECT_EQ(lists[0], classic);
  EXPECT_EQ(lists[1], (std::vector<Listed>{{"Foot", varekPeerTypeFootswitch, true, false}}));
  EXPECT_EQ(lists[2], (std::vector<Listed>{{"Remote", varekPeerTypeHandheld, true, false}}));

  g_broadcast.clear();
  T_BTNC_vSetVarekBroadcast([](const varekDeviceInfo* p, BOOLEAN master) { g_broadcast.push_back({*p, master}); });
  T_BTNC_vSendDeviceListToClient();
  T_BTNC_vSetVarekBroadcast(nullptr);
  // Six devices and, in front of them, the record that starts the list, marked by the peer type
  // -1.
  ASSERT_EQ(g_broadcast.size(), 7u);
  EXPECT_EQ((int)g_broadcast[0].first.ePeerType, -1);
  EXPECT_EQ(g_broadcast[1].first.nSoftwareVersion, 1234);

  // a client: the start-of-list record empties, every further record is added with more to come
  H_DATABASE_bUpdateValueBoolean(FCC("CTDU"), FALSE, P_NORMAL);
  for (auto& [info, master] : g_broadcast) {
    if ((int)info.ePeerType == -1) T_BTNC_vCleanupVarekDeviceList();
    else T_BTNC_vAddtoVarekNetworkDeviceList(&info, master, TRUE);
  }
  EXPECT_EQ(Lists(), lists);
  // Each record was handed over with more to come, so nothing marks the end of the listing and the
  // item stays FALSE.
  EXPECT_EQ(Item("CTDU"), 0u);
}

TEST_F(BtAnchor, LongNamesAreCutToThirtyOneCharacters)
{
  varekDeviceInfo d = Device("", varekPeerTypeOrnax, true);
  // The last byte is left at the zero it was given by Device, so the name is as long as its field
  // allows and still terminated.
  memset(d.cDeviceName, 'n', sizeof d.cDeviceName - 1);
  T_BTNC_vAddtoVarekNetworkDeviceList(&d, FALSE, TRUE);
  EXPECT_EQ(Lists()[0].at(0).name, std::string(31, 'n'));
}

// ---- banner and the anchor-lost watch

TEST_F(BtAnchor, TheBannerShowsWhileAnAnchorMovesAndGoesFiveSecondsAfterBothRest)
{
  // Starts at home, so that the change to deploying on the next line is what brings the banner up.
  Anchors(1, 0, 8, 0);
  Change("CBTL", 1);  // deploying
  EXPECT_TRUE(T_BTNC_bVarekBannerShown());
  Change("CBTL", 3);  // at rest: the removal timer runs
  EXPECT_TRUE(T_BTNC_bVarekBannerShown());
  // Delivers the removal timer's signal by hand, in place of waiting the five seconds.
  T_BTNC_vDispatch(SEMA_VAREK_BANNER_TIMER);
  EXPECT_FALSE(T_BTNC_bVarekBannerShown());

  Change("CBTL", 4);
  // Coming home starts the removal timer, and the next change stops it. The signal sent after that
  // must find no started timer and leave the banner standing.
  Change("CBTL", 0);
  Change("CBTL", 1);  // moving again before the 5 s are over: the timer stops
  T_BTNC_vDispatch(SEMA_VAREK_BANNER_TIMER);
  EXPECT_TRUE(T_BTNC_bVarekBannerShown());
  T_BTNC_vDisplayVarekStatusBanner(FALSE);  // an expiry of no started timer
  EXPECT_TRUE(T_BTNC_bVarekBannerShown());
}

TEST_F(BtAnchor, TheBannerDrawsTheSingleAndThePairStatusBars)
{
  // The bars contain text, so the fonts have to be loaded before anything is drawn and compared.
  ASSERT_TRUE(G_TRUETYPE_bInit());
  struct Case {
    U32 result, left, right;
    const char* golden;
  } cases[] = {{1, 3, 8, "anchor_banner_single"}, {2, 1, 4, "anchor_banner_pair"}};
  for (const Case& c : cases) {
    Set("SATL", 2);
    Anchors(c.result, c.left, c.right, 2);
    // A new canvas for each case, so nothing drawn for the single anchor can show in the picture
    // of the pair.
    Canvas shot(800, 80);
    T_BTNC_vDrawVarekBanner(shot.bmp, nullptr);
    EXPECT_TRUE(GOLDEN_Matches(shot.bmp, c.golden)) << c.golden;
  }
}

// The time in milliseconds that the replaced clock returns. It is a global because that clock is a
// lambda without captures.
U32 g_nowMs = 0;

TEST_F(BtAnchor, APairWhoseSecondAnchorStaysAwayIsToldAfterFiveSeconds)
{
  Set("SATL", 1);
  T_BTNC_vSetVarekClockForTest([] { return g_nowMs; });
  g_nowMs = 1000;
  // The left anchor is not available and the right is deployed, while the target is the missing
  // left one.
  Set("CBTL", 8);
  Set("CBTR", 3);
  Set("STAT", 0);
  Change("STAS", 2);
  varekDeviceInfo linked = Device("BT Varek 12", varekPeerTypeVarek, true, varekDesignationRight);
  // Starts the grace at 1000 ms. At 4000 ms only 3000 have passed and nothing is said; at 6100 ms
  // it is 5100, past the five seconds, and the box appears.
  T_BTNC_vAddtoVarekNetworkDeviceList(&linked, TRUE, TRUE);  // the linked anchor is the right one
  EXPECT_TRUE(Boxes("Left Varek Disconnected").empty()) << "the grace after the linked anchor came up";
  g_nowMs = 4000;
  T_BTNC_vCheckVarekState();
  EXPECT_TRUE(Boxes("Left Varek Disconnected").empty());
  g_nowMs = 6100;
  T_BTNC_vCheckVarekState();
  const std::vector<Box> lost = Boxes("Left Varek Disconnected");
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].yes, T_BTNC_vResetLossVarekMessage);
  // The target was the left anchor, which is now reported as gone, and it has moved from 0 to 2.
  EXPECT_EQ(Item("STAT"), 2u);
  T_BTNC_vCheckVarekState();
  EXPECT_EQ(Boxes("Left Varek Disconnected").size(), 1u) << "one box";

  Change("CBTL", 0);  // the other anchor is back
  EXPECT_TRUE(Boxes("Left Varek Disconnected").empty());
  T_BTNC_vSetVarekClockForTest(nullptr);
}


TEST_F(BtAnchor, TheManualRetractSwitchesOfAPairAskFirstAndACancelTurnsTheSwitchBack)
{
  Anchors(2, 3, 7, 2);  // left deployed, right in manual mode
  Change("STM1", TRUE);
  std::vector<Box> ask = Boxes("Enable manual retract mode?");
  ASSERT_EQ(ask.size(), 1u);
  // The \"no\" callback is the cancel of the left anchor's switch, which has to undo the STM1 that
  // opened the question.
  EXPECT_EQ(ask[0].no, T_BTNC_vCancelManualRetractLeftVarek);
  EXPECT_EQ(ask[0].yes, T_BTNC_vHandleManualRetractOn);
  ask[0].no();
  EXPECT_EQ(Item("STM1"), 0u) << "the switch back off";
  EXPECT_TRUE(TakeSignal(SEMA_KEYCLICK_BAD));
  // Uses the callback kept from the same question to try the other answer; STML is the left
  // anchor's manual setting.
  ask[0].yes();
  EXPECT_EQ(Item("STML"), 1u);

  // The question depends on the anchor's state as well as on the switch: the right one is at 7,
  // manual, so switching off asks to leave that mode.
  Change("STM2", FALSE);  // the right one is manual: the question to leave manual mode
  const std::vector<Box> leave = Boxes("Disable manual retract mode?");
  ASSERT_EQ(leave.size(), 1u);
  EXPECT_EQ(leave[0].yes, T_BTNC_vHandleRightVarekManualRetractOff);
  // Removes the open question, so that the count below can only concern what the next change does.
  ClearBoxes();
  Change("STM2", TRUE);  // already manual: nothing to ask
  EXPECT_TRUE(Boxes("Enable manual retract mode?").empty());
}


TEST_F(BtAnchor, ForgettingTheLastEntryOfATabAsksFirstAndClosesTheDialog)
{
  varekDeviceInfo phone = Device("Phone", varekPeerTypeAndroid, true);
  T_BTNC_vAddtoVarekNetworkDeviceList(&phone, FALSE, TRUE);
  T_BTNC_vVarekDeviceList();  // empties the lists and asks the anchor (no link here): refill as its answer would
  // The last argument ends the listing, so the dialog now has exactly one entry to forget.
  T_BTNC_vAddtoVarekNetworkDeviceList(&phone, FALSE, FALSE);
  EXPECT_EQ(Item("YTDL"), 1u) << "the other units rebuild theirs";
  MSG_KEY_CHANGE key = {};
  key.header.Cmd = CMD_ID_KEY_CHANGE;
  key.key = 0x10000;
  key.state = KEY_DOWN;
  EXPECT_TRUE(T_BTNC_bHandleVarekDialogKey(&key)) << "the open dialog takes its keys";

  // Only asks. The entry stays in the list until the question's action is run.
  T_BTNC_vVarekForgetDevice();
  const std::string question = "Forget PhoneWarning: You will need to pair with your BT Skarvo if you want to reconnect this device.";
  const std::vector<Box> ask = Boxes(question);
  ASSERT_EQ(ask.size(), 1u);
  EXPECT_FALSE(T_BTNC_bHandleVarekDialogKey(&key)) << "not while the question covers it";
  // Either button may carry the action, as the test does not depend on which side it is on.
  EXPECT_TRUE(ask[0].no == T_BTNC_vSendVarekForgetMsg || ask[0].yes == T_BTNC_vSendVarekForgetMsg);
  T_BTNC_vSendVarekForgetMsg();
  EXPECT_TRUE(Lists()[0].empty());
  EXPECT_FALSE(T_BTNC_bHandleVarekDialogKey(&key)) << "the dialog closed with its last entry";
}


TEST_F(BtAnchor, PairDeviceAsksAboutAPairedDownriggerOrAStoredAnchorOfTheOtherGenerationFirst)
{
  const char* hint = "Press the Pair button on the Skarvo. The blue pair light will illuminate to indicate pair mode is active.";
  // a downrigger controller paired: the question only; Cancel takes it away
  Set("OPCS", 1);
  Set("SATL", 1);
  T_BTNC_vPairSkarvo();
  // Collects every box whatever its text, so that a count of 1 also proves that no search hint was
  // shown beside the question.
  std::vector<Box> all;
  T_MESSAGEBOX_vVisit(
      [](void* ctx, int, const char* s, INFO_ICON_TYPE, U32, MESSAGEBOX_FUNCTION no, MESSAGEBOX_FUNCTION yes) {
        ((std::vector<Box>*)ctx)->push_back({s, 0, no, yes});
      },
      &all);
  ASSERT_EQ(all.size(), 1u);
  // Finding the text at position 0 makes this a test of the beginning only.
  EXPECT_EQ(all[0].first.rfind("Your ORNAX unit cannot be paired to both", 0), 0u);
  EXPECT_EQ(all[0].yes, T_BTNC_vHandleSkarvoForgetAndPairYes);
  all[0].no();
  EXPECT_TRUE(Boxes(all[0].first).empty());
  EXPECT_EQ(Item("SATL"), 1u) << "nothing else happens";
  Set("OPCS", 0);

  // the older anchor stored: forget it first
  Set("SBT1", 0x1122);
  Set("SBT2", 0x33445566);
  T_BTNC_vPairSkarvo();
  // The hint belongs to a running search, so its absence shows that the pairing has not started
  // while the older anchor is still stored.
  EXPECT_EQ(Boxes(hint).size(), 0u);
  EXPECT_EQ(Boxes("Forget Varek? Warning: This will completely remove your BT Varek from your Veltrane network.").size(), 1u);
  ClearBoxes();

  // nothing in the way: the newer generation, the search hint and the scan requested
  Set("SBT1", 0);
  Set("SBT2", 0);
  // Emptied first, so that the signal found after the call must be the request of this pairing.
  TakeSignal(SEMA_BT_SCAN_FOR_VAREK);
  T_BTNC_vPairSkarvo();
  EXPECT_EQ(Item("SATL"), 2u);
  EXPECT_EQ(Boxes(hint).size(), 1u);
  EXPECT_TRUE(TakeSignal(SEMA_BT_SCAN_FOR_VAREK));
  T_BTNC_vPairSkarvo();  // a pairing already runs: refused
  EXPECT_TRUE(TakeSignal(SEMA_KEYCLICK_BAD));
}


TEST_F(BtAnchor, AClientsForgetTakesTheEntryOfItsAddressAndForgetAllEmptiesTheTab)
{
  varekDeviceInfo a = Device("Unit A", varekPeerTypeOrnax, true), b = Device("Unit B", varekPeerTypeOrnax, true);
  // Two different addresses, so that the entries can be told apart by more than their names.
  a.tBdMacAddress = {1, 2, 3, 4, 5, 6};
  b.tBdMacAddress = {6, 5, 4, 3, 2, 1};
  T_BTNC_vAddtoVarekNetworkDeviceList(&a, FALSE, TRUE);
  T_BTNC_vAddtoVarekNetworkDeviceList(&b, FALSE, TRUE);
  varekDeviceInfo asked = {};
  // Only the address is filled in and the name stays empty, so the entry has to be found by its
  // address.
  asked.tBdMacAddress = b.tBdMacAddress;
  T_BTNC_vHandleClientForgetFromVarekNetwork(&asked);
  ASSERT_EQ(Lists()[0].size(), 1u);
  EXPECT_EQ(Lists()[0][0].name, "Unit A");
  // One call empties the tab, without asking and without an entry being named.
  T_BTNC_vSendVarekForgetAllMsg();
  EXPECT_TRUE(Lists()[0].empty());
}

}  // namespace btnc_anchor_test

namespace btnc_anchor_test {

// Boxes shown with a picture: the picture takes them away, the other generation's does not.
TEST_F(BtAnchor, ThePairingAndReverseBoxesShowTheirGenerationsPicture)
{
  // Each case names the picture its box should have and the matching one of the other generation.
  // Removing by the second must leave the box, and removing by the first must take it away, so the
  // pair of checks pins down which picture was used.
  struct Case {
    U32 generation;
    void (*show)(void);
    const ICON* picture;
    const ICON* other;
  } cases[] = {
      {2, [] { T_BTNC_vPairSkarvo(); }, &InitialPair_Skarvo, &InitialPair},
      {2, T_BTNC_vShowVarekPairInstructions, &HowToPairSkarvosTogether, &HowToPairVareksTogether},
      {1, T_BTNC_vShowVarekPairInstructions, &HowToPairVareksTogether, &HowToPairSkarvosTogether},
      {2, T_BTNC_vReverseVarekInstallation, &Switch_LR_Skarvo, &Switch_LR},
      {1, T_BTNC_vReverseVarekInstallation, &Switch_LR, &Switch_LR_Skarvo},
  };
  Set("SBT1", 0);
  Set("SBT2", 0);
  Set("OPCS", 0);
  for (const Case& c : cases) {
    ClearBoxes();
    // Ends what the case before began: a pairing still running would make a new one be refused,
    // and its box would not appear.
    T_BTNC_vResetVarekForTest();
    Set("SATL", c.generation);
    c.show();
    std::vector<Box> all;
    T_MESSAGEBOX_vVisit(
        [](void* ctx, int, const char* s, INFO_ICON_TYPE, U32, MESSAGEBOX_FUNCTION no, MESSAGEBOX_FUNCTION yes) {
          ((std::vector<Box>*)ctx)->push_back({s ? s : "", 0, no, yes});
        },
        &all);
    // The text is not known beforehand, so the box is taken as the only one standing and then
    // looked up by the text it was found with.
    ASSERT_EQ(all.size(), 1u) << c.generation;
    T_MESSAGEBOX_vRemoveAllMatchingIcon(c.other);
    EXPECT_EQ(Boxes(all[0].first).size(), 1u) << all[0].first;
    T_MESSAGEBOX_vRemoveAllMatchingIcon(c.picture);
    EXPECT_TRUE(Boxes(all[0].first).empty()) << all[0].first;
    if (c.show == T_BTNC_vReverseVarekInstallation) {  // "Yes" on the left swaps, "No" on the right does nothing
      EXPECT_EQ(all[0].no, T_BTNC_vHandleVarekReverseInstallation);
      EXPECT_EQ(all[0].yes, T_BTNC_vVarekDummyActionBad);
    }
  }
  // The pairing case requested a scan that no one here handles; the signal is taken so that a
  // later test does not mistake it for its own.
  TakeSignal(SEMA_BT_SCAN_FOR_VAREK);
}

}  // namespace btnc_anchor_test

namespace btnc_anchor_test {

// The pairing's boxes have no title: no empty title bar is drawn above their text.
TEST_F(BtAnchor, ThePairingBoxesAreDrawnWithoutATitleBar)
{
  // The boxes hold text, so the fonts are needed before the picture is compared.
  ASSERT_TRUE(G_TRUETYPE_bInit());
  struct Case {
    void (*show)(void);
    const char* golden;
  } cases[] = {{T_BTNC_vPairSkarvo, "anchor_pair_search_hint"},
               {T_BTNC_vShowVarekPairInstructions, "anchor_pair_instructions"}};
  Set("SBT1", 0);
  Set("SBT2", 0);
  Set("OPCS", 0);
  for (const Case& c : cases) {
    ClearBoxes();
    T_BTNC_vResetVarekForTest();
    Set("SATL", 2);
    c.show();
    // The size of the whole screen, as the message box layer places its box on it by itself.
    Canvas shot(800, 480);
    T_MESSAGEBOX_vDrawMessageBoxLayer(shot.bmp, nullptr);
    EXPECT_TRUE(GOLDEN_Matches(shot.bmp, c.golden)) << c.golden;
  }
  // The search hint came with a scan request, which must not be left for the next test.
  TakeSignal(SEMA_BT_SCAN_FOR_VAREK);
}

}  // namespace btnc_anchor_test
