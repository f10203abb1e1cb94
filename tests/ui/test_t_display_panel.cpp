// The power-key panel's rows, window, keys, jig-charge mode and the combo row's long press,
// driven through the panel's own entry points with the test's millisecond clock; anchor commands
// land in the test's journal, and so does the autopilot's mail to its mailbox.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "display_fixture.h"
#include "g_color.h"
#include "h_backlight.h"
#include "h_memory.h"
#include "t_display_panel.h"
#include "u_convert.h"
#include "u_corvio.h"

using namespace display_test;

namespace {

// Milliseconds read by the panel's clock. Cases only ever add to it and SetUp does not reset it,
// so each case must reckon from where the last one left it.
std::atomic<U64> g_now{5000000};
U64 Now() { return g_now.load(); }

// Names of the autopilot commands seen since SetUp cleared it, oldest first; touched only while
// g_journalLock is held.
std::vector<std::string> g_journal;
std::mutex g_journalLock;
void Note(const char* name)
{
  std::lock_guard<std::mutex> g(g_journalLock);
  g_journal.push_back(name);
}
// The autopilot's mail taken off its mailbox into the journal by what it asks.
void TakeCorvioMail()
{
  // Takes mail until the mailbox gives null, without waiting for more, so it must run after the
  // key that sends the command.
  while (RTXCMSG* r = L_MBOX_Receive(M_CORVIO)) {
    const CORVIO_DATA_MSG* m = (const CORVIO_DATA_MSG*)r;
    // The motor commands are told apart by the command alone. The bypass travels as a
    // one-parameter command, so its item index must match too; anything else gets a shared name
    // that no case counts.
    const char* name = m->eCorvioCmd == KX_CMD_STOW_MOTOR        ? "StowMotor"
                       : m->eCorvioCmd == KX_CMD_DEPLOY_MOTOR    ? "DeployMotor"
                       : m->eCorvioCmd == KX_CMD_PAUSE_STOWDEPLOY ? "PauseMotor"
                       : m->eCorvioCmd == KX_CMD_SEND_CMD_ONEPARAM && m->u32ItemIndex == KX_CMD_TOGGLE_HSB
                           ? "HighSpeedBypass"
                           : "other autopilot mail";
    Note(name);
    // The receiver owns both the mail and its data block. The block goes first because its pointer
    // is read from the mail.
    H_MEMORY_vFree(m->pMsgData);
    H_MEMORY_vDumpMail(r);
  }
}
// Counts are running totals for the case: after two stows it gives 2, not 1 for the latest.
size_t Count(const char* name)
{
  // Must come before the lock: Note takes the same mutex, which is not recursive, so draining the
  // mail under it would deadlock.
  TakeCorvioMail();
  std::lock_guard<std::mutex> g(g_journalLock);
  size_t n = 0;
  for (const std::string& s : g_journal) n += s == name;
  return n;
}

void SetU(FOURCHARID id, U32 v) { H_DATABASE_bUpdateEverythingU32(id, v, P_NORMAL, D_UNSIGNED32, nullptr, DB_NEVER_STALE); }
// The value is stored as given, so a speed has to be converted to internal units by the caller and
// passed with D_SPEED.
void SetF(FOURCHARID id, F32 v, DATA_TYPE t = D_UNKNOWN) { H_DATABASE_bUpdateEverythingFloat(id, v, P_NORMAL, t, nullptr, DB_NEVER_STALE); }
U32 GetU(FOURCHARID id)
{
  // Preset to a value no case expects, so that a fetch that writes nothing fails the comparison
  // instead of passing as 0.
  U32 v = 0xDEAD;
  H_DATABASE_bFetchU32(id, &v, nullptr, nullptr);
  return v;
}
F32 GetF(FOURCHARID id)
{
  F32 v = -1;
  H_DATABASE_bFetchFloat(id, &v, nullptr, nullptr);
  return v;
}

// A mirrored item changes as the database would tell the display task.
void Mirror(FOURCHARID id, U32 v)
{
  SetU(id, v);
  MESSAGE_NEW_DATA m = {};
  m.FourCharId = id;
  m.dbValue.u32Val = v;
  m.bValid = TRUE;
  T_DISPLAY_PANEL_bNewData(&m);
}

void Key(U32 key, KEY_STATE state, CURSOR_POSITION cursor = CURSOR_UP)
{
  MSG_KEY_CHANGE k = {};
  k.key = key;
  k.state = state;
  k.cursor = cursor;
  T_DISPLAY_PANEL_vKey(&k);
}
// Press and release as a pair. The release matters: single actions such as stow ignore further
// presses until it comes.
void Tap(CURSOR_POSITION d)
{
  Key(KEY_BIT_CURSOR, KEY_DOWN, d);
  Key(KEY_BIT_CURSOR, KEY_UP);
}

std::vector<POWER_KEY_MENU_ITEMS> Rows()
{
  POWER_KEY_MENU_ITEMS r[20];
  // The count is used as the length of the copy, so the list has to fit the 20 entries offered.
  const U32 n = T_DISPLAY_PANEL_u32Rows(r, 20);
  return std::vector<POWER_KEY_MENU_ITEMS>(r, r + n);
}

void SelectRow(POWER_KEY_MENU_ITEMS row)
{
  Key(KEY_BIT_EXIT, KEY_DOWN);  // back to the first row
  // The row list is built afresh at each step. The limit of 20 steps turns a row that is not
  // listed into a failed assertion rather than an endless loop.
  for (int i = 0; i < 20 && Rows()[T_DISPLAY_PANEL_u32Selected()] != row; i++) Tap(CURSOR_SOUTH);
  // ASSERT leaves only this helper, so the calling case carries on with whichever row is selected.
  ASSERT_EQ(Rows()[T_DISPLAY_PANEL_u32Selected()], row);
}

class Panel : public ::testing::Test {
 protected:
  // The panel's clock, cursor and motor are the suite's: a display task a later suite of the
  // same process starts runs its panel on the real clock over the settings as they were.
  static void TearDownTestSuite()
  {
    Key(KEY_BIT_CURSOR, KEY_UP);  // a single action's cursor released: the next press is taken
    // no trolling motor connected, as before the suite
    for (FOURCHARID id : {FCC("IPNE"), FCC("IPPL"), FCC("IPMS"), FCC("IPMT"), FCC("IPHS"), FCC("IPCA"), FCC("IP30"),
                          FCC("IPJG")})
      Mirror(id, 0);
    T_DISPLAY_PANEL_vSetClockForTest(nullptr);
    DrainKeyMails();  // the panel's key registrations, mailed to the keyboard stand-in
    // These are the settings SetUp writes with SetU, deleted rather than zeroed. A setting added
    // there belongs here as well.
    for (FOURCHARID id : {FCC("SOFC"), FCC("IPUF"), FCC("SVMS"), FCC("IBTT"), FCC("YBTT"), FCC("STAS"), FCC("STAT"),
                          FCC("SICE"), FCC("YST4"), FCC("YMSS"), FCC("YBMT"), FCC("ENPM"), FCC("SSEN"), FCC("IPRP"),
                          FCC("SBAK"), FCC("SPAL")})
      H_DATABASE_vDeleteEntry(id);
  }
  void SetUp() override
  {
    // SetUp runs before every case, but the services and the panel are started once per process;
    // the static's initialiser sees to that.
    static bool once = [] {
      StartServices();
      U_CONVERT_vInitialiseConversionUtility();
      T_DISPLAY_PANEL_vSetClockForTest(Now);
      T_DISPLAY_PANEL_vRunSystem();
      return true;
    }();
    (void)once;
    T_DISPLAY_PANEL_vSetClockForTest(Now);  // again after the suite gave the real one back
    Key(KEY_BIT_CURSOR, KEY_UP);  // a cursor an earlier case left held is released: the next press is taken
    for (FOURCHARID id : {FCC("SOFC"), FCC("IPUF"), FCC("SVMS"), FCC("IBTT"), FCC("YBTT"), FCC("STAS"), FCC("STAT"),
                          FCC("SICE"), FCC("YST4"), FCC("YMSS"), FCC("YBMT"), FCC("ENPM"), FCC("SSEN"), FCC("IPRP")})
      SetU(id, 0);
    SetU(FCC("SBAK"), 8);
    H_BACKLIGHT_vSave();  // as the power press that opens the panel does: closing it restores 8
    SetU(FCC("SPAL"), 1);
    for (FOURCHARID id : {FCC("IPNE"), FCC("IPPL"), FCC("IPMS"), FCC("IPMT"), FCC("IPHS"), FCC("IPCA"), FCC("IP30"),
                          FCC("IPJG")})
      Mirror(id, 0);
    Mirror(FCC("IPSL"), 0xFFFF);
    // All bits set rather than 0, because 0 is a real anchor state: a case below uses it for an
    // anchor that is home.
    Mirror(FCC("CBTL"), (U32)-1);
    Mirror(FCC("CBTR"), (U32)-1);
    // During jig charge EXIT only has to end that mode, so a further EXIT follows to put the
    // selection back on the first row.
    if (T_DISPLAY_PANEL_bJigChargeOn()) Key(KEY_BIT_EXIT, KEY_DOWN);
    Key(KEY_BIT_EXIT, KEY_DOWN);
    // Mail still waiting from an earlier case would otherwise be counted by this one. It is
    // drained before the journal is cleared, and before the lock that Note also needs.
    TakeCorvioMail();
    std::lock_guard<std::mutex> g(g_journalLock);
    g_journal.clear();
  }
};

}  // namespace

TEST_F(Panel, RowsFollowWhatIsConnected)
{
  using R = std::vector<POWER_KEY_MENU_ITEMS>;
  // With nothing connected these four rows remain; the comparison checks their order too.
  EXPECT_EQ(Rows(), (R{PwrMnu_Sonar_Control, PwrMnu_Backlight_Adj, PwrMnu_Contrast_Adj, PwrMnu_Standby}));
  SetU(FCC("SICE"), 1);
  EXPECT_EQ(Rows(), (R{PwrMnu_Sonar_Control, PwrMnu_Jig_Charge, PwrMnu_Backlight_Adj, PwrMnu_Contrast_Adj, PwrMnu_Standby}));
  SetU(FCC("SICE"), 0);

  SetU(FCC("IBTT"), 1);
  SetU(FCC("STAS"), 1);
  Mirror(FCC("CBTL"), 3);  // a single anchor, deployed
  EXPECT_EQ(Rows(), (R{PwrMnu_Varek_Up, PwrMnu_Varek_Down, PwrMnu_Sonar_Control, PwrMnu_Backlight_Adj,
                       PwrMnu_Contrast_Adj, PwrMnu_Standby}));
  SetU(FCC("STAS"), 2);
  SetU(FCC("STAT"), 2);
  Mirror(FCC("CBTL"), 4);  // a pair: left retracting, right home
  Mirror(FCC("CBTR"), 0);
  EXPECT_EQ(Rows(), (R{PwrMnu_Varek_Pause, PwrMnu_Varek_Down, PwrMnu_Sonar_Control, PwrMnu_Backlight_Adj,
                       PwrMnu_Contrast_Adj, PwrMnu_Standby}));
  // The anchors' own states stay as they were, so the drop from six rows to four comes from this
  // setting alone.
  SetU(FCC("STAS"), 0);
  EXPECT_EQ(Rows().size(), 4u) << "no search result names the anchor rows";

  Mirror(FCC("IPNE"), 1);
  Mirror(FCC("IP30"), 1);
  SetU(FCC("IBTT"), 0);
  const R rows = Rows();
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0], PwrMnu_Prop_Combo) << "a version 3 autopilot leads with the combo row";
  EXPECT_EQ(rows[1], PwrMnu_Prop_Control);
  EXPECT_EQ(rows[2], PwrMnu_Cruise_Control);
  SetU(FCC("SOFC"), 1);
  EXPECT_EQ(Rows()[0], PwrMnu_Pellor_Controls) << "downriggers take precedence without the autopilot connected";
}

TEST_F(Panel, WindowScrollsSixRowsAndWrapsBothWays)
{
  SetU(FCC("SICE"), 1);
  SetU(FCC("IBTT"), 1);
  SetU(FCC("STAS"), 1);
  Mirror(FCC("CBTL"), 3);
  Mirror(FCC("IPNE"), 1);  // version 2: Prop, Prop Speed and Cruise Control
  const size_t n = Rows().size();
  // Four basic rows, one for jig charge, two for the anchor and three for the autopilot.
  ASSERT_EQ(n, 10u);
  for (int i = 0; i < 6; i++) Tap(CURSOR_SOUTH);
  EXPECT_EQ(T_DISPLAY_PANEL_u32Selected(), 6u);
  // Six slots showed rows 0 to 5; selecting row 6 moves them to rows 1 to 6.
  EXPECT_EQ(T_DISPLAY_PANEL_u32Top(), 1u) << "moving past the sixth row scrolls by one";
  Key(KEY_BIT_EXIT, KEY_DOWN);
  EXPECT_EQ(T_DISPLAY_PANEL_u32Selected(), 0u);
  Tap(CURSOR_NORTH);
  EXPECT_EQ(T_DISPLAY_PANEL_u32Selected(), n - 1);
  // Wrapping upwards selects row 9 and shows the last six rows, 4 to 9.
  EXPECT_EQ(T_DISPLAY_PANEL_u32Top(), n - 6);
  Tap(CURSOR_SOUTH);
  EXPECT_EQ(T_DISPLAY_PANEL_u32Selected(), 0u);
  EXPECT_EQ(T_DISPLAY_PANEL_u32Top(), 0u);
}

TEST_F(Panel, ComboRowStaysOnTopWhileTheRowsBelowScroll)
{
  SetU(FCC("IPRP"), 1);
  Mirror(FCC("IPNE"), 1);
  Mirror(FCC("IP30"), 1);
  ASSERT_EQ(Rows().size(), 7u);  // combo, prop, cruise, sonar, light, night mode, standby
  Tap(CURSOR_SOUTH);
  // the rows as the host's status names them, the selected one marked
  std::string named;
  // The callback is a plain function pointer, so the lambda captures nothing and the string
  // reaches it through the void pointer.
  T_DISPLAY_PANEL_vVisitRows(
      [](void* out, const char* row, BOOLEAN high) {
        std::string& o = *(std::string*)out;
        o += std::string(o.empty() ? "" : "|") + (high ? ">" : "") + row;
      },
      &named);
  // The combo row and the row under it share the name Prop; only the mark shows that the second is
  // selected.
  EXPECT_EQ(named, "Prop|>Prop|Cruise Control|Sonar|Light|Night Mode|Standby");
  Key(KEY_BIT_EXIT, KEY_DOWN);
  // The result is dropped: the list is rebuilt so that the bottom read next belongs to the current
  // position.
  Rows();
  EXPECT_EQ(T_DISPLAY_PANEL_u32Bottom(), 3u) << "three slots under the combo row";
  for (int i = 0; i < 4; i++) Tap(CURSOR_SOUTH);
  EXPECT_EQ(T_DISPLAY_PANEL_u32Selected(), 4u);
  // Three slots held rows 1 to 3, so showing row 4 takes rows 2 to 4. Row 0 is the combo row,
  // which is why top 0 and top 1 show the same rows.
  EXPECT_EQ(T_DISPLAY_PANEL_u32Top(), 2u) << "the top jumps from 0 to 2 past the combo row";
  Rows();
  EXPECT_EQ(T_DISPLAY_PANEL_u32Bottom(), 4u) << "t + s - 4 with t = 2 and six slots";
  Tap(CURSOR_NORTH);
  Tap(CURSOR_NORTH);
  EXPECT_EQ(T_DISPLAY_PANEL_u32Selected(), 2u);
  Tap(CURSOR_NORTH);
  EXPECT_EQ(T_DISPLAY_PANEL_u32Top(), 1u);
  Rows();
  EXPECT_EQ(T_DISPLAY_PANEL_u32Bottom(), 3u) << "with the top at row 1 the slots show rows 1 to 3";
}

TEST_F(Panel, NightModeSetsTheBacklightFromTheKeyAndDrawingWritesNothing)
{
  SelectRow(PwrMnu_Contrast_Adj);
  Tap(CURSOR_EAST);
  // The key goes from palette 1 straight to 3 and lowers the backlight from 8 to 6. Going back
  // sets 10, not the earlier 8.
  EXPECT_EQ(GetU(FCC("SPAL")), 3u);
  EXPECT_EQ(GetU(FCC("SBAK")), 6u);
  EXPECT_TRUE(T_DISPLAY_PANEL_bBacklightChanged());
  Tap(CURSOR_WEST);
  EXPECT_EQ(GetU(FCC("SPAL")), 1u);
  EXPECT_EQ(GetU(FCC("SBAK")), 10u);

  // values outside the choices are shown as a choice, never written back by a redraw
  SetU(FCC("SPAL"), 2);
  SetU(FCC("IPRP"), 5);
  SetU(FCC("SSEN"), 7);
  Mirror(FCC("IPNE"), 1);
  Canvas page(800, 480);
  T_DISPLAY_PANEL_vDraw(page.bmp, nullptr);
  EXPECT_EQ(GetU(FCC("SPAL")), 2u);
  EXPECT_EQ(GetU(FCC("IPRP")), 5u);
  EXPECT_EQ(GetU(FCC("SSEN")), 7u);
  EXPECT_EQ(GetU(FCC("SBAK")), 10u);
}

TEST_F(Panel, JigChargeCountsDownOnTheTimerNotOnRedraws)
{
  SetU(FCC("SICE"), 1);
  SelectRow(PwrMnu_Jig_Charge);
  Tap(CURSOR_EAST);
  ASSERT_TRUE(T_DISPLAY_PANEL_bJigChargeOn());
  EXPECT_EQ(GetU(FCC("SBAK")), 10u);
  EXPECT_EQ(T_DISPLAY_PANEL_u32JigCounter(), 10u);
  Tap(CURSOR_WEST);
  EXPECT_EQ(T_DISPLAY_PANEL_u32JigCounter(), 20u) << "ten more seconds";
  // The first three presses go from 20 to 50, the fourth reaches 60 and the fifth changes nothing.
  for (int i = 0; i < 5; i++) Tap(CURSOR_WEST);
  EXPECT_EQ(T_DISPLAY_PANEL_u32JigCounter(), 60u) << "at most a minute";
  Canvas page(800, 480);
  g_now += 5000;
  T_DISPLAY_PANEL_vDraw(page.bmp, nullptr);
  EXPECT_EQ(T_DISPLAY_PANEL_u32JigCounter(), 60u) << "drawing advances nothing";
  // Each pass ticks before it moves the clock, so the tick after the loop is the one that sees the
  // sixtieth second.
  for (int i = 0; i < 60; i++) {
    T_DISPLAY_PANEL_vTick();
    g_now += 1000;
  }
  T_DISPLAY_PANEL_vTick();
  EXPECT_FALSE(T_DISPLAY_PANEL_bJigChargeOn());
  EXPECT_EQ(GetU(FCC("SBAK")), 8u) << "the level from before jig charge";

  Tap(CURSOR_EAST);
  ASSERT_TRUE(T_DISPLAY_PANEL_bJigChargeOn());
  Key(KEY_BIT_POWER, KEY_DOWN);
  EXPECT_TRUE(T_DISPLAY_PANEL_bJigChargeOn()) << "POWER does nothing during jig charge";
  Key(KEY_BIT_EXIT, KEY_DOWN);
  EXPECT_FALSE(T_DISPLAY_PANEL_bJigChargeOn());
  EXPECT_EQ(GetU(FCC("SBAK")), 8u);
}

TEST_F(Panel, FloatSlidersStopAtTheirLimits)
{
  M_SLIDER_PARAMETERS thrust = {};
  // Unit, lowest value, highest value and step. From 0.5 one step down lands on 0.0 and succeeds;
  // the next returns FALSE and leaves the value alone.
  static const MENU_LIMITS thrustLimits[] = {{U_NONE, 0.0f, 10.0f, 0.5f}};
  thrust.FourCharId = FCC("IPPT");
  thrust.pLimits = thrustLimits;
  SetF(FCC("IPPT"), 0.5f);
  EXPECT_TRUE(T_DISPLAY_bDecrementFloatSlider(&thrust));
  EXPECT_FLOAT_EQ(GetF(FCC("IPPT")), 0.0f);
  EXPECT_FALSE(T_DISPLAY_bDecrementFloatSlider(&thrust));
  EXPECT_FLOAT_EQ(GetF(FCC("IPPT")), 0.0f);

  FOURCHARID unitKey = 0;
  UNIT_TYPE unit = U_NONE;
  ASSERT_TRUE(U_CONVERT_bUnitSettingKey(D_SPEED, &unitKey, &unit));
  // The limits below are in miles per hour while the stored value is in internal units, so the
  // user's speed unit must match the limits' entry.
  SetU(unitKey, U_MPH);
  M_SLIDER_PARAMETERS cruise = {};
  static const MENU_LIMITS cruiseLimits[] = {{U_MPH, 0.0f, 9.9f, 0.1f}};
  cruise.FourCharId = FCC("IPCT");
  cruise.pLimits = cruiseLimits;
  SetF(FCC("IPCT"), (F32)dConvertToInternal(9.8, D_SPEED, U_MPH), D_SPEED);
  EXPECT_TRUE(T_DISPLAY_bIncrementFloatSlider(&cruise));
  // One step of 0.1 from 9.8 reaches the upper limit. The tolerance covers rounding from
  // converting a 32-bit float there and back.
  EXPECT_NEAR(dConvertFromInternal(GetF(FCC("IPCT")), D_SPEED, U_MPH), 9.9, 1e-4);
  EXPECT_FALSE(T_DISPLAY_bIncrementFloatSlider(&cruise));
}

TEST_F(Panel, ZoomInShortPressStepsAndLongPressTogglesBypassOnce)
{
  SetU(FCC("IPRP"), 1);
  Mirror(FCC("IPNE"), 1);
  Mirror(FCC("IP30"), 1);
  SetF(FCC("IPPT"), 2.0f);
  ASSERT_EQ(Rows()[0], PwrMnu_Prop_Combo);
  ASSERT_EQ(T_DISPLAY_PANEL_eComboState(), COMBO_STATE_PROP);
  Key(KEY_BIT_ZOOM_IN, KEY_DOWN);
  // A press of 300 ms is short: the thrust steps from 2.0 to 2.5 and no command is sent.
  g_now += 300;
  T_DISPLAY_PANEL_vTick();
  Key(KEY_BIT_ZOOM_IN, KEY_UP);
  EXPECT_FLOAT_EQ(GetF(FCC("IPPT")), 2.5f);
  EXPECT_EQ(Count("HighSpeedBypass"), 0u);

  Key(KEY_BIT_ZOOM_IN, KEY_DOWN);
  // At 600 ms the press is long. The tick sends the toggle, and neither the repeat nor the next
  // tick sends another; the release then leaves the thrust at 2.5.
  g_now += 600;
  T_DISPLAY_PANEL_vTick();
  Key(KEY_BIT_ZOOM_IN, KEY_DOWN);  // a repeat of the held key
  T_DISPLAY_PANEL_vTick();
  Key(KEY_BIT_ZOOM_IN, KEY_UP);
  EXPECT_EQ(Count("HighSpeedBypass"), 1u);
  EXPECT_FLOAT_EQ(GetF(FCC("IPPT")), 2.5f);

  // The combo state follows what the autopilot reports, not the toggle that was sent.
  Mirror(FCC("IPHS"), 1);
  EXPECT_EQ(T_DISPLAY_PANEL_eComboState(), COMBO_STATE_HSB);
  Mirror(FCC("IPHS"), 0);
  EXPECT_EQ(T_DISPLAY_PANEL_eComboState(), COMBO_STATE_PROP);
}

TEST_F(Panel, StowActsOnceUntilTheCursorIsReleased)
{
  // Both items are set before SelectRow, which needs the stow row to be in the list.
  Mirror(FCC("IPMT"), 3);
  Mirror(FCC("IPMS"), 3);
  SelectRow(PwrMnu_Motor_Stow);
  Key(KEY_BIT_CURSOR, KEY_DOWN, CURSOR_EAST);
  Key(KEY_BIT_CURSOR, KEY_DOWN, CURSOR_EAST);
  EXPECT_EQ(Count("StowMotor"), 1u);
  Key(KEY_BIT_CURSOR, KEY_UP);
  // This press is left held at the end; the release in SetUp or TearDownTestSuite frees the cursor
  // for whatever runs next.
  Key(KEY_BIT_CURSOR, KEY_DOWN, CURSOR_EAST);
  EXPECT_EQ(Count("StowMotor"), 2u);
}
