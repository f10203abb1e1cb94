// The remote panel: which remote is offered, the panel shown for the current view, the keys of
// the autopilot block reaching the autopilot task, and the panel's picture.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <string>

#include "canvas.h"
#include "g_truetype.h"
#include "golden.h"
#include "empty_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "lsvc_fixture.h"
#include "temp_dir.h"
#include "test_wait.h"
#include "t_corvio_remote.h"
#include "u_acc_seam.h"
#include "u_authentication.h"
#include "u_corvio.h"
#include "u_keyboard.h"
#include "u_menu_draw.h"
#include "u_quandel_control_profile.h"
#include "u_wstring.h"

namespace {

// Bit 0 of a view's remote setting shows or hides the panel, and the panel's side sits above the
// two lowest bits. SHOWN_REMOTE_SIDE is therefore 1 + 20 = 21, and 20 alone is the same side
// switched off.
enum : U32 { CHART_VIEW = 43, CHART_PLUS_CHART = 49, NOT_A_REMOTE_VIEW = 100, SHOWN_REMOTE_SIDE = 1 | 5 << 2 };

// The panel keeps its state in its module, the database and the mailboxes, all of which outlive a
// test object, so SetUp and TearDown have to clear them. No task runs here: tests call the panel's
// handlers directly, and each call has finished when it returns.
class CorvioRemote : public ::testing::Test {
 protected:
  void SetUp() override
  {
    lsvc_test::InitServiceLayer();
    db_test::EmptyDatabase();
    U_WSTRING_vUpdateCurrentLanguage();
    // Mail left by an earlier test would otherwise be counted as this test's own, for instance by
    // Commands().
    for (MBOX b : {M_MENU, M_CORVIO, M_CORVIO_REMOTE, M_KEYB}) Drain(b);
    // The two mailbox entries have to follow EmptyDatabase(), which would remove them.
    H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), M_KEYB, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    T_CORVIO_REMOTE_vResetForTest();
  }
  void TearDown() override
  {
    // Unregistering comes before the drain, so that a late notification cannot refill the box
    // after it was emptied.
    db_test::UnregisterMailboxes({M_CORVIO_REMOTE});
    for (MBOX b : {M_MENU, M_CORVIO, M_CORVIO_REMOTE, M_KEYB}) Drain(b);
  }
  // The receiver owns each message, so every one taken out is also freed. A null from the receive
  // means the box is empty and ends the loop.
  static void Drain(MBOX box)
  {
    while (RTXCMSG* m = L_MBOX_Receive(box)) H_MEMORY_vDumpMail(m);
  }
  // The array reference accepts only a four-character literal with its terminator, so a key of the
  // wrong length does not compile. A plain pointer does not fit either; FCC4() serves that case.
  static void Set(const char (&k)[5], U32 v)
  {
    H_DATABASE_bUpdateEverythingU32(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  static void SetFloat(const char (&k)[5], F32 v)
  {
    H_DATABASE_bUpdateEverythingFloat(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  static F32 Float(const char (&k)[5])
  {
    // The preset is a value no test expects, so a fetch that writes nothing shows up as a failed
    // comparison.
    F32 v = -1;
    H_DATABASE_bFetchFloat(FCC(k), &v, nullptr, nullptr);
    return v;
  }
  static U32 U32Of(const char (&k)[5])
  {
    U32 v = 0xDEAD;
    H_DATABASE_bFetchU32(FCC(k), &v, nullptr, nullptr);
    return v;
  }
  // A setting changed as its notification tells the task.
  static void Change(const char (&k)[5], U32 v)
  {
    // The database is written before the mail is handed over, so the panel finds the new value
    // whether it reads the message or the setting.
    Set(k, v);
    MESSAGE_NEW_DATA m = {};
    m.Header.Cmd = CMD_ID_NEW_DATA;
    m.FourCharId = FCC(k);
    m.dbValue.u32Val = v;
    m.bValid = TRUE;
    T_CORVIO_REMOTE_vHandleMail(&m.Header);
  }
  // Sends one edge only: a tap takes a KEY_DOWN call and a KEY_UP call, and repeated KEY_DOWN
  // calls stand for the keyboard's repeat. The direction matters for cursor presses; the tests
  // release the cursor key without one.
  static void Key(U32 key, KEY_STATE state, CURSOR_POSITION cursor = CURSOR_ILLEGAL)
  {
    MSG_KEY_CHANGE k = {};
    k.header.Cmd = CMD_ID_KEY_CHANGE;
    k.key = key;
    k.state = state;
    k.cursor = cursor;
    T_CORVIO_REMOTE_vHandleMail(&k.header);
  }
  // A unit with a deployed motor that supports the remote, the chart view current.
  static void AutopilotUnit()
  {
    // The loop variable is a pointer, which Set() cannot take, so the key is built at run time.
    for (const char* k : {"IPUF", "IPVR", "IPNE", "IPRP"}) H_DATABASE_bUpdateEverythingU32(FCC4(k), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    Set("IPMT", 3);
    Set("IPMS", 3);
    SetFloat("IPPT", 7.0f);
    // The view and its setting belong together: the panel shows only if the current view has a
    // remote setting and bit 0 of that setting is on.
    Set("CVEW", CHART_VIEW);
    Set("SO10", SHOWN_REMOTE_SIDE);
  }
  static FOURCHARID FCC4(const char* k)
  {
    // The first character goes into the lowest byte: "IPUF" becomes 0x46555049. The cast to U8
    // comes before the widening, so a character above 0x7F cannot sign-extend into the other
    // bytes.
    return (U32)(U8)k[0] | (U32)(U8)k[1] << 8 | (U32)(U8)k[2] << 16 | (U32)(U8)k[3] << 24;
  }
  // Drawing is more than output here: it also completes a long press and repairs a bad prop
  // setting, so where a test calls it between keys is part of the test.
  void Draw(SPLIT_WINDOW_TYPE active = SPLIT_REMOTE_WINDOW)
  {
    WINDOW_SPECIFICATION w = {};
    // The panel takes the 266 columns 534 to 799. Rows count upwards, so 479 is the top of the
    // page and 0 the bottom.
    w.drawWindow = {800 - 266, 479, 799, 0};
    w.activeWindow = active;
    w.drawWindowType = SPLIT_REMOTE_WINDOW;
    T_CORVIO_REMOTE_vDrawLayer(canvas_.bmp, &w);
  }
  // The one-parameter commands the panel posted to the autopilot task.
  static std::vector<U32> Commands()
  {
    // Reading empties the box, so a call whose result is ignored discards what was posted so far.
    // A one-parameter command is reported by its parameter, which tells the commands apart; any
    // other is reported by its own code.
    std::vector<U32> out;
    while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_CORVIO)) {
      const CORVIO_DATA_MSG* m = (const CORVIO_DATA_MSG*)g;
      out.push_back(m->eCorvioCmd == KX_CMD_SEND_CMD_ONEPARAM ? m->u32ItemIndex : m->eCorvioCmd);
      H_MEMORY_vDumpMail(&g->msghdr);
    }
    return out;
  }
  Canvas canvas_{800, 480};
};

// The downrigger remote needs its downrigger setting on, and then either no autopilot or a choice
// of 1. So {1, 1, 0} gives the autopilot remote, {1, 0, 0} the downrigger's, and {0, 1, 1} the
// autopilot's, as the choice alone is not enough. Exactly one of the two is registered in each
// case.
TEST_F(CorvioRemote, TheOfferedRemoteFollowsTheDownriggerTheAutopilotAndTheChoice)
{
  const struct {
    U32 downrigger, autopilot, choice;
    bool pellor;
  } cases[] = {{1, 1, 0, false}, {1, 1, 1, true}, {1, 0, 0, true}, {1, 0, 1, true}, {0, 1, 1, false}, {0, 0, 0, false}};
  for (const auto& c : cases) {
    // Without the reset, the remote registered for the previous row would still be there when the
    // next one is checked.
    T_CORVIO_REMOTE_vResetForTest();
    Set("SOFC", c.downrigger);
    Set("IPUF", c.autopilot);
    Set("SVMS", c.choice);
    Set("IPVR", 1);
    T_CORVIO_REMOTE_vHandleStartup();
    const CORVIO_REMOTE_VIEW v = T_CORVIO_REMOTE_tViewForTest();
    EXPECT_EQ(c.pellor, (bool)v.bSelectPellor) << c.downrigger << c.autopilot << c.choice;
    EXPECT_EQ(c.pellor, (bool)v.bPellorSwiftelRegistered);
    EXPECT_EQ(!c.pellor, (bool)v.bSwiftelRegistered);
  }
}

TEST_F(CorvioRemote, StartMovesASplitViewsFullSideToTheRemoteAndFactoryResetHidesTheDownriggerRemote)
{
  Set("SO11", 1 | 1 << 2);  // chart + 2-D: shown, full-window side
  Set("SN10", 1 | 3 << 2);
  Set("SO12", 0);
  T_CORVIO_REMOTE_vHandleStartup();
  // 'SO11' goes from 5 to 21: side 1 becomes side 5 and bit 0 stays set.
  EXPECT_EQ(1u | 5u << 2, U32Of("SO11")) << "on/off bits kept";
  EXPECT_EQ(12u, U32Of("SO12")) << "a zero takes the split default";
  EXPECT_EQ(4u, U32Of("SO01")) << "a missing key takes the default";
  GENERIC_MESSAGE reset = {};
  reset.Cmd = CMD_ID_RESET_POS;
  T_CORVIO_REMOTE_vHandleMail(&reset);
  // 13 becomes 12: the reset clears the shown bit and leaves side 3 in place.
  EXPECT_EQ(3u << 2, U32Of("SN10"));
  EXPECT_EQ(1u | 5u << 2, U32Of("SO11")) << "the autopilot remote's keys stay";
}

TEST_F(CorvioRemote, ThePanelShowsForViewsOfTheTableAndHidesElsewhere)
{
  AutopilotUnit();
  T_CORVIO_REMOTE_vHandleStartup();
  EXPECT_TRUE(T_CORVIO_REMOTE_tViewForTest().bMenuDisplayed);
  EXPECT_TRUE(T_CORVIO_REMOTE_tViewForTest().bMenuHasFocus);
  Change("CVEW", CHART_PLUS_CHART);  // shares 'SO10'
  EXPECT_TRUE(T_CORVIO_REMOTE_tViewForTest().bMenuDisplayed);
  Change("CVEW", NOT_A_REMOTE_VIEW);
  EXPECT_FALSE(T_CORVIO_REMOTE_tViewForTest().bMenuDisplayed);
  EXPECT_FALSE(T_CORVIO_REMOTE_tViewForTest().bMenuHasFocus);
  // Back to a view that has a remote first, so that the cleared bit 0, and not the view, is what
  // hides the panel in the last check.
  Change("CVEW", CHART_VIEW);
  Change("SO10", 0 | 5 << 2);
  EXPECT_FALSE(T_CORVIO_REMOTE_tViewForTest().bMenuDisplayed) << "switched off";
}

TEST_F(CorvioRemote, ZoomInTappedStepsThePropHeldSendsTheBypassOnce)
{
  AutopilotUnit();
  T_CORVIO_REMOTE_vHandleStartup();
  Draw();
  // Drops whatever the startup and the first draw posted, so the next call sees only the keys'
  // commands.
  Commands();
  Key(KEY_BIT_ZOOM_IN, KEY_DOWN);
  Key(KEY_BIT_ZOOM_IN, KEY_UP);
  // One tap adds half a step to the 7.0 set by AutopilotUnit(). It changes only the setting; no
  // command is posted.
  EXPECT_FLOAT_EQ(7.5f, Float("IPPT"));
  EXPECT_TRUE(Commands().empty());

  Key(KEY_BIT_ZOOM_IN, KEY_DOWN);
  usleep(600 * 1000);  // past the long press
  Draw();              // the draw completes it
  // After the long press has fired, neither a further repeat nor the release may send the bypass
  // again or step the speed. The comparison with a one-element list catches a second command.
  Key(KEY_BIT_ZOOM_IN, KEY_DOWN);  // a repeat
  Key(KEY_BIT_ZOOM_IN, KEY_UP);
  EXPECT_EQ(std::vector<U32>{KX_CMD_TOGGLE_HSB}, Commands());
  EXPECT_FLOAT_EQ(7.5f, Float("IPPT")) << "no speed step";
}

TEST_F(CorvioRemote, CruiseSteppedWithZoomInReachesItsTopInEveryUnit)
{
  AutopilotUnit();
  T_CORVIO_REMOTE_vHandleStartup();
  Change("IPCA", 1);
  Draw();
  SetFloat("IPCT", 0.0f);
  // The repeats go on without a release between them, and the value has to stop at the top instead
  // of running past it.
  for (int i = 0; i < 120; i++) Key(KEY_BIT_ZOOM_IN, KEY_DOWN);
  Key(KEY_BIT_ZOOM_IN, KEY_UP);
  const UNIT_TYPE unit = H_DATABASE_CurrentUnits(D_SPEED);
  // The limit is 9.9 in the unit shown to the user, while the setting holds the internal unit, so
  // the value is converted before it is compared.
  EXPECT_NEAR(9.9, dConvertFromInternal(Float("IPCT"), D_SPEED, unit), 0.01);
}

TEST_F(CorvioRemote, ExitOffTheBlockBringsTheHighlightBackAndStowReachesTheMotor)
{
  AutopilotUnit();
  T_CORVIO_REMOTE_vHandleStartup();
  Draw();
  CORVIO_REMOTE_VIEW v = T_CORVIO_REMOTE_tViewForTest();
  // Zero also stands for "not found": the highlight starts at entry 0, so a stow entry there would
  // leave nothing to walk to, and the assertion below stops the test in both cases.
  U32 stow = 0;
  for (U32 i = 0; i < v.u32MenuItemCount; i++)
    if (v.aMenuItemList[i] == CorvioRemote_Motor_Stow) stow = i;
  ASSERT_NE(0u, stow);
  // One press south moves the highlight by one entry, so the entry's index is also the number of
  // presses.
  for (U32 i = 0; i < stow; i++) {
    Key(KEY_BIT_CURSOR, KEY_DOWN, CURSOR_SOUTH);
    Key(KEY_BIT_CURSOR, KEY_UP);
    Draw();
  }
  EXPECT_TRUE(T_CORVIO_REMOTE_tViewForTest().bExitKeyRegistered);
  Commands();
  Key(KEY_BIT_CURSOR, KEY_DOWN, CURSOR_EAST);
  Key(KEY_BIT_CURSOR, KEY_DOWN, CURSOR_EAST);  // a repeat: ignored
  Key(KEY_BIT_CURSOR, KEY_UP);
  EXPECT_EQ(std::vector<U32>{KX_CMD_STOW_MOTOR}, Commands());
  // Exit is registered only while the highlight is away from the first entry; the press brings it
  // back to index 0 and gives the key up again.
  Key(KEY_BIT_EXIT, KEY_DOWN);
  v = T_CORVIO_REMOTE_tViewForTest();
  EXPECT_EQ(0u, v.u32ActiveMenuIndex);
  EXPECT_FALSE(v.bExitKeyRegistered);
}

TEST_F(CorvioRemote, ThePictureHasItsBackgroundBorderAndSeparators)
{
  AutopilotUnit();
  Set("IPMT", 1);  // no motor entries: the whole list fits
  T_CORVIO_REMOTE_vHandleStartup();
  Draw();
  const S32 x0 = 800 - 266;
  EXPECT_EQ(U_MENU_colorOf(237), canvas_.at(x0 + 5, 2)) << "background";
  const U32 border[5] = {128, 131, 131, 131, 128};
  // The border is the five columns 529 to 533, just outside the panel's own left edge at 534.
  for (int i = 0; i < 5; i++) EXPECT_EQ(U_MENU_colorOf(border[i]), canvas_.at(799 - 270 + i, 240)) << i;
  const CORVIO_REMOTE_VIEW v = T_CORVIO_REMOTE_tViewForTest();
  ASSERT_GE(v.u32MenuItemCount, 3u);
  ASSERT_EQ(v.u32MenuItemCount - 1, v.u32BottomMenuIndex) << "the whole list shows";
  // This gives 317, so the first entry covers rows 317 down to 264 and its line lies at 317 - 53 =
  // 264. With three entries the last one starts at 317 - 2 * 54 = 209, where its full-width line
  // is expected.
  const S32 top = 479 - 162;  // rows of 54 below the 162-pixel block
  EXPECT_EQ(U_MENU_colorOf(236), canvas_.at(x0 + 10, top - 53)) << "an inner entry's inset line";
  EXPECT_NE(U_MENU_colorOf(236), canvas_.at(x0 + 5, top - 53)) << "inset by 10";
  EXPECT_EQ(U_MENU_colorOf(238), canvas_.at(x0 + 1, top - 54 * (S32)(v.u32MenuItemCount - 1))) << "the last entry's full-width line";
}

TEST_F(CorvioRemote, AnUnreadablePropSettingDrawsNoBlock)
{
  AutopilotUnit();
  // The entry is deleted after AutopilotUnit() wrote it, so the setting is missing altogether,
  // unlike a stored value that is out of range.
  H_DATABASE_vDeleteEntry(FCC("IPRP"));
  T_CORVIO_REMOTE_vHandleStartup();
  Draw();
  const S32 x0 = 800 - 266;
  // The block's separator would lie at H - 163; the first entry's label is at the top instead.
  bool labelAtTop = false;
  // Any pixel that differs from the background counts as part of the label, so the test does not
  // depend on the font's exact shapes.
  for (S32 x = x0 + 10; x < x0 + 120; x++)
    for (S32 y = 479 - 21; y < 479 - 5; y++) labelAtTop |= canvas_.at(x, y) != U_MENU_colorOf(237);
  EXPECT_TRUE(labelAtTop);
}

TEST_F(CorvioRemote, KeysThatDoNotApplyAreRejectedAndABadPropSettingIsRepaired)
{
  AutopilotUnit();
  Set("IPRP", 5);  // no choice has it
  T_CORVIO_REMOTE_vHandleStartup();
  Draw();
  EXPECT_EQ(0u, U32Of("IPRP")) << "written back off when drawn";
  Key(KEY_BIT_CURSOR, KEY_DOWN, CURSOR_SOUTH);  // to "Prop"
  Key(KEY_BIT_CURSOR, KEY_UP);
  Draw();
  // Taking the signal clears one left by the steps before, so the check after the key sees that
  // key's click alone.
  test_support::TakeSignal(SEMA_KEYCLICK_BAD);
  Key(KEY_BIT_CURSOR, KEY_DOWN, CURSOR_WEST);  // already the first choice
  Key(KEY_BIT_CURSOR, KEY_UP);
  EXPECT_TRUE(test_support::TakeSignal(SEMA_KEYCLICK_BAD));
  Key(KEY_BIT_CURSOR, KEY_DOWN, CURSOR_EAST);
  Key(KEY_BIT_CURSOR, KEY_UP);
  EXPECT_FALSE(test_support::TakeSignal(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(1u, U32Of("IPRP"));
  Key(0x400, KEY_DOWN);  // a key the panel takes but that does nothing
  EXPECT_TRUE(test_support::TakeSignal(SEMA_KEYCLICK_BAD));

  Change("IPPL", 1);  // prop locked out: the block takes no +/- press
  Draw();
  // The highlight was left on "Prop"; Exit takes it back to the first entry before the minus key
  // is tried.
  Key(KEY_BIT_EXIT, KEY_DOWN);
  Key(KEY_BIT_ZOOM_OUT, KEY_DOWN);
  EXPECT_TRUE(test_support::TakeSignal(SEMA_KEYCLICK_BAD));
  EXPECT_FLOAT_EQ(7.0f, Float("IPPT"));
}

// Reviewed pictures of generated states, the panel alone at the page's right edge.
TEST_F(CorvioRemote, GoldenPictures)
{
  ASSERT_TRUE(G_TRUETYPE_bInit());
  const struct {
    const char* golden;
    // The lambdas capture nothing and so convert to a plain function pointer; they can still call
    // Set() because it is static.
    void (*setUp)();
    SPLIT_WINDOW_TYPE active;
  } cases[] = {
      {"remote_prop", [] {}, SPLIT_REMOTE_WINDOW},
      {"remote_anchors_left", [] {
         Set("IBTT", 1);
         Set("STAS", 2);
         Set("STAT", 2);
         Set("CBTL", 3);
         Set("CBTR", 7);
       }, SPLIT_REMOTE_WINDOW},
      {"remote_dimmed", [] { Set("CMNU", 2); }, SPLIT_LEFT_WINDOW},
      {"remote_downrigger", [] {
         Set("SOFC", 1);
         Set("IPUF", 0);
         Set("SN10", SHOWN_REMOTE_SIDE);
       }, SPLIT_REMOTE_WINDOW},
  };
  for (const auto& c : cases) {
    T_CORVIO_REMOTE_vResetForTest();
    // Settings of one picture, such as 'CMNU' in the dimmed one, would otherwise leak into the
    // next. Emptying also removes the keyboard's mailbox entry from SetUp, hence the line after
    // it.
    db_test::EmptyDatabase();
    H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), M_KEYB, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    AutopilotUnit();
    c.setUp();
    T_CORVIO_REMOTE_vHandleStartup();
    G_BMP_vSet(canvas_.bmp, 0);
    Draw(c.active);
    // The copy starts at column 529, so the picture holds the five border columns as well as the
    // 266 of the panel.
    Canvas panel(266 + 5, 480);
    for (PIXEL y = 0; y < 480; y++)
      for (PIXEL x = 0; x < 266 + 5; x++) *G_BMP_pLogical(panel.bmp, x, y) = canvas_.at(800 - 266 - 5 + x, y);
    EXPECT_TRUE(GOLDEN_Matches(panel.bmp, c.golden)) << c.golden;
    // "Prop"'s choice, in the bold face it is drawn in, ends 10 pixels from the panel's edge:
    // the row's last 10 columns are bare (a pane's highlight frame runs there)
    if (c.active != SPLIT_REMOTE_WINDOW || strcmp(c.golden, "remote_downrigger") == 0) continue;
    const COLOR bare = canvas_.at(799, 300);
    int inked = 0;
    // Rows 265 to 310 lie inside the first entry below the block, which ends with its separator at
    // row 264; the line itself would count as ink.
    for (PIXEL y = 265; y <= 310; y++)
      for (PIXEL x = 790; x < 800; x++) inked += canvas_.at(x, y) != bare;
    EXPECT_EQ(inked, 0) << c.golden;
  }
}

// ---- The downrigger remote with a paired controller that has answered its challenge

std::deque<QuandelEvent> g_events;  // raised by the profile, handed back as the Bluetooth task would
std::vector<std::string> g_link;    // what went to the controller

// Events are queued and not handled on the spot, so the profile is never entered again from inside
// its own call.
void Owner(QuandelEvent e, QuandelEventParams*) { g_events.push_back(e); }
void PumpEvents()
{
  // Handling an event may raise others, so it is copied and popped first, and the loop runs until
  // the queue stays empty. Parameters are not kept: events that need them are passed to the
  // profile directly by the tests.
  while (!g_events.empty()) {
    const QuandelEvent e = g_events.front();
    g_events.pop_front();
    U_QUANDEL_CONTROL_PROFILE_vHandleEvent(e, nullptr);
  }
}
U_ACC_BLUETOOTH_CALLS LinkCalls()
{
  U_ACC_BLUETOOTH_CALLS c{};
  c.pfnScanForQuandel = [](QuandelEventCallback) {};
  c.pfnConnectToQuandel = [](QuandelEventCallback, BD_ADDR_t) {};
  // The bytes are copied, so the profile may reuse its buffer, and returning n reports the whole
  // message as sent.
  c.pfnTransmitQuandelData = [](const U8* p, int n) {
    g_link.emplace_back((const char*)p, (size_t)n);
    return n;
  };
  return c;
}
// The seam is given this object's address, so it has to outlive every test that installs it.
const U_ACC_BLUETOOTH_CALLS kLink = LinkCalls();

class CorvioRemoteDownrigger : public CorvioRemote {
 protected:
  void SetUp() override
  {
    CorvioRemote::SetUp();
    U_BLUETOOTH_JSON_vResetForTest();
    U_QUANDEL_CONTROL_PROFILE_vResetForTest();
    U_ACC_SEAM_vSetBluetoothCalls(&kLink);
    g_events.clear();
    g_link.clear();
    Drain(M_BTNC);
    unsetenv("KORVEL_CWD");
    HP_SetRoot(root_.c_str());
    const std::string keys = std::string(HP_DataDir()) + "/" + AUTHENTICATION_KEYS_FILE;
    FILE* f = fopen(keys.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("0 17 3233 2753\n", f);  // the textbook pair the controller's challenge is made with
    fclose(f);
    chmod(keys.c_str(), 0600);
    // The reload has to come after the file is written and closed, and before the challenge that
    // is answered with its key.
    U_AUTHENTICATION_vReloadKeys();

    // The steps build on each other: initialise, scan, find, connect, challenge. The queue is
    // pumped between them so that each starts from the state the one before has reached.
    ASSERT_EQ(0, U_QUANDEL_CONTROL_PROFILE_nInit(nullptr, "Head", "SER", 100, Owner));
    PumpEvents();
    U_QUANDEL_CONTROL_PROFILE_vScan();
    PumpEvents();
    QuandelEventScanFoundParams found = {BD_ADDR_t{0x11, 0x22, 0x33, 0x44, 0x55, 0x66}};
    QuandelEventParams p;
    p.pScanFoundParams = &found;
    U_QUANDEL_CONTROL_PROFILE_vHandleEvent(QuandelEventScanFound, &p);
    U_QUANDEL_CONTROL_PROFILE_vConnect();
    PumpEvents();
    U_QUANDEL_CONTROL_PROFILE_vHandleEvent(QuandelEventConnected, nullptr);
    FromController(R"({"apiver":3,"id":5,"type":"command","method":"authChallenge","params":{"version":9,"authKey":0,"deviceId":"controlHead","authData":2790}})");
    ASSERT_TRUE(U_QUANDEL_CONTROL_PROFILE_bAuthorized());
    // Forgets what the handshake transmitted, so Sent() counts only the test's own commands.
    g_link.clear();

    // A downrigger without an autopilot makes the panel offer the downrigger remote, whose setting
    // for the chart view is 'SN10'.
    Set("SOFC", 1);
    Set("IPUF", 0);
    Set("CVEW", CHART_VIEW);
    Set("SN10", SHOWN_REMOTE_SIDE);
  }
  void TearDown() override
  {
    // The fake link is detached before the profile is reset, and the base class cleans up last, in
    // the reverse order of SetUp.
    U_ACC_SEAM_vSetBluetoothCalls(nullptr);
    U_QUANDEL_CONTROL_PROFILE_vResetForTest();
    U_BLUETOOTH_JSON_vResetForTest();
    U_AUTHENTICATION_vReloadKeys();
    db_test::UnregisterMailboxes({M_BTNC});
    Drain(M_BTNC);
    CorvioRemote::TearDown();
  }
  static void FromController(const std::string& bytes)
  {
    QuandelEventDataParams d = {(char*)bytes.data(), (int)bytes.size()};
    QuandelEventParams p;
    p.pDataParams = &d;
    U_QUANDEL_CONTROL_PROFILE_vHandleEvent(QuandelEventData, &p);
    PumpEvents();
  }
  // Downriggers 1 .. n connected and labelled '1' .. n.
  static void Downriggers(int n)
  {
    // Works for n from 1 to 9, since names and labels use a single digit.
    jsonDbItemArray labels{};
    for (int d = 1; d <= n; d++) {
      jsonDeviceInfo info = {};
      info.bdAddress = BD_ADDR_t{(U8)d, 2, 3, 4, 5, 6};
      info.eDeviceId = (jsonDeviceId)d;
      snprintf(info.cName, sizeof info.cName, "Rigger %c", (char)('0' + d));
      info.bConnected = TRUE;
      ASSERT_GE(U_QUANDEL_CONTROL_PROFILE_nSetDeviceInfo(&info), 0);
      // A key's last character is in its top byte, so adding 1 << 24 raises the digit: d = 2 gives
      // "SBL2" with the label '2'.
      labels.aDbItems[labels.nSize++] = {jsonDeviceIdDownriggerAll, FCC("SBL1") + (U32)(d - 1) * (1u << 24), (U32)('0' + d)};
    }
    U_QUANDEL_CONTROL_PROFILE_nDbItemsCallback(nullptr, 1, jsonMsgNotify, jsonMethodNotifyDbItems, jsonResultOk, &labels,
                                               nullptr);
  }
  // The commands of a method that went to the controller, as their "enable" flags ("t", "f").
  static std::string Sent(const char* method)
  {
    std::string out;
    // The spaces around the colon have to match the text the profile writes; otherwise no command
    // is found and the result is empty.
    const std::string m = std::string("\"method\" : \"") + method + "\"";
    for (const std::string& s : g_link) {
      if (s.find(m) == std::string::npos) continue;
      // The flags are joined in the order sent, so "tf" means one press and then one release. A
      // "?" marks a command of that method without the flag.
      out += s.find("\"enable\" : true") != std::string::npos ? "t" : s.find("\"enable\" : false") != std::string::npos ? "f" : "?";
    }
    return out;
  }
  static std::vector<U32> Entries()
  {
    const CORVIO_REMOTE_VIEW v = T_CORVIO_REMOTE_tViewForTest();
    // Only the first u32MenuItemCount elements of the list are entries.
    return std::vector<U32>(v.aMenuItemList, v.aMenuItemList + v.u32MenuItemCount);
  }
  static bool Has(const std::vector<U32>& entries, U32 e)
  {
    return std::find(entries.begin(), entries.end(), e) != entries.end();
  }
  test_support::TempDir root_{"corvio-remote-keys"};
};

TEST_F(CorvioRemoteDownrigger, AHeldLineKeySendsOnePressAndOneRelease)
{
  Downriggers(1);
  T_CORVIO_REMOTE_vHandleStartup();
  ASSERT_TRUE(T_CORVIO_REMOTE_tViewForTest().bSelectPellor);
  Draw();
  for (const U32 key : {KEY_BIT_ZOOM_IN, KEY_BIT_ZOOM_OUT}) {
    const char* method = key == KEY_BIT_ZOOM_IN ? "manualUp" : "manualDown";
    for (int i = 0; i < 4; i++) {  // the press and the keyboard's repeats
      Key(key, KEY_DOWN);
      Draw();
    }
    // Four presses in a row, with a draw after each, may start the movement only once; a second
    // command would read "tt".
    EXPECT_EQ("t", Sent(method)) << method;
    Key(key, KEY_UP);
    EXPECT_EQ("tf", Sent(method)) << method;
    Key(key, KEY_DOWN);
    Key(key, KEY_UP);
    EXPECT_EQ("tftf", Sent(method)) << "pressed again: " << method;
  }
  EXPECT_EQ("", Sent("autoUp"));
}

TEST_F(CorvioRemoteDownrigger, OneDownriggerHasNoChoiceOfDownriggerAndAutoUpActsAtOnce)
{
  Downriggers(2);
  T_CORVIO_REMOTE_vHandleStartup();
  Draw();
  EXPECT_TRUE(Has(Entries(), PellorRemote_Active_Downrigger)) << "two to choose from";

  // Panel, device list and profile are all started afresh, since the second downrigger would
  // otherwise still be known and keep the choice in the menu.
  T_CORVIO_REMOTE_vResetForTest();
  U_BLUETOOTH_JSON_vResetForTest();
  U_QUANDEL_CONTROL_PROFILE_nInit(nullptr, "Head", "SER", 100, Owner);
  PumpEvents();
  Downriggers(1);
  T_CORVIO_REMOTE_vHandleStartup();
  Draw();
  const std::vector<U32> entries = Entries();
  EXPECT_FALSE(Has(entries, PellorRemote_Active_Downrigger));
  const auto autoUp = std::find(entries.begin(), entries.end(), (U32)PellorRemote_Auto_Up);
  ASSERT_NE(entries.end(), autoUp);
  // Presses south once for each entry in front of the wanted one, drawing each time as the panel
  // would be on screen.
  for (auto i = entries.begin(); i != autoUp; i++) {
    Key(KEY_BIT_CURSOR, KEY_DOWN, CURSOR_SOUTH);
    Key(KEY_BIT_CURSOR, KEY_UP);
    Draw();
  }
  const CORVIO_REMOTE_VIEW v = T_CORVIO_REMOTE_tViewForTest();
  ASSERT_EQ((U32)PellorRemote_Auto_Up, v.aMenuItemList[v.u32ActiveMenuIndex]);
  // Clears a good click left from the walk through the menu, so the one found below belongs to the
  // press east.
  test_support::TakeSignal(SEMA_KEYCLICK_GOOD);
  Key(KEY_BIT_CURSOR, KEY_DOWN, CURSOR_EAST);
  Key(KEY_BIT_CURSOR, KEY_UP);
  EXPECT_TRUE(test_support::TakeSignal(SEMA_KEYCLICK_GOOD));
  std::vector<CMD_ID> toBluetooth;
  while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_BTNC)) {
    toBluetooth.push_back(g->Cmd);
    H_MEMORY_vDumpMail(&g->msghdr);
  }
  EXPECT_EQ(std::vector<CMD_ID>{CMD_ID_BTNC_QUANDEL_AUTO_UP}, toBluetooth) << "no sub-menu to choose a downrigger in";
}

}  // namespace
