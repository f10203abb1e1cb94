// Keys of the sonar views and the sonar cursor: the key map (key and state to effect and
// click), the cursor's moves and limits, the depth and position it reads from stored columns,
// and the cursor before the first draw.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "h_memory.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "sonarview_fixture.h"
#include "t_n_history_flasher.h"
#include "t_n_history_int.h"
#include "t_n_history_keys.h"
#include "t_n_history_mss.h"
#include "t_n_history_select.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"
#include "t_startup.h"
#include "test_wait.h"

using namespace sonarview_test;

namespace {
using test_support::TakeSignal;

// 'g' good click, 'b' bad click, '-' none.
char PressKey(U32 key, CURSOR_POSITION dir = CURSOR_UP, U32 count = 1)
{
  MSG_KEY_CHANGE m{};
  m.key = key;
  m.state = KEY_DOWN;
  m.count = count;
  m.cursor = dir;
  vHandleKeys(&m);
  return Click();
}

// Seeds at the priority of ordinary writes, so that the keys' own writes replace the value.
void Put(const char (&k)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(k), v, P_NORMAL); }

U32 GetU32(const char (&k)[5])
{
  U32 v = 0;
  H_DATABASE_bFetchU32(FCC(k), &v, nullptr, nullptr);
  return v;
}
S32 FetchS32Or0(const char (&k)[5])
{
  S32 v = 0;
  H_DATABASE_bFetchS32(FCC(k), &v, nullptr, nullptr);
  return v;
}
float GetFloat(const char (&k)[5])
{
  F32 v = -999.0f;
  H_DATABASE_bFetchFloat(FCC(k), &v, nullptr, nullptr);
  return v;
}

class SonarKeys : public ::testing::Test {
 protected:
  void SetUp() override
  {
    InitOnce();
    static bool model = false;
    if (!model) T_N_HISTORY_vInitSonarViewModel();
    model = true;
    vMakeCursorInactive();
    s_bIceMode = FALSE;
    s_bFlasherCursorRegistered = s_bCursorKeysRegistered = FALSE;
    s_eDataBoxOption = 0;
    s_u32SystemState = 0;
    SonarViewInfo.bFloorholdZoom = FALSE;
    CursorWindow = {0, 479, 799, 0};
    SetView(SONAR_VIEW_PRIORITY, NO_SPLIT_WINDOW);
    CurrentView = SONAR_VIEW_PRIORITY;
    for (const char* k : {"ICCD", "ICDP", "ICPX", "ICPY"}) H_DATABASE_vDeleteEntry(FOURCC(k[0], k[1], k[2], k[3]));
    SonarViewInfo.Window[0].Beam = 0;
    SonarViewInfo.Window[0].fUpperDisplayedMetres = 0.0f;
    SonarViewInfo.Window[0].fLowerDisplayedMetres = 20.0f;
    Click();
  }
  void TearDown() override { vMakeCursorInactive(); }
};

TEST_F(SonarKeys, CursorOnMovesAndOffWithExit)
{
  EXPECT_EQ(PressKey(KEY_BIT_CURSOR, CURSOR_NORTH), 'g');
  ASSERT_TRUE(s_bCursorActive);
  EXPECT_EQ(GetU32("ICAC"), (U32)TRUE);
  // Starts in the middle of the pane.
  EXPECT_EQ(s_CurrentCursorPosition.x, 399);
  EXPECT_EQ(s_CurrentCursorPosition.y, 239);

  struct Move { CURSOR_POSITION dir; U32 count; S32 dx, dy; char click; };
  const Move moves[] = {
      {CURSOR_NORTH, 1, 0, 1, 'g'},       // the first event of a press: one pixel
      {CURSOR_EAST, 3, 6, 0, '-'},        // held: 2 x count, no click after the first
      {CURSOR_SOUTH_WEST, 1, -1, -1, 'g'},  // diagonals move both coordinates
      {CURSOR_NORTH_EAST, 150, 200, 200, '-'},  // the step stops at 200
      {CURSOR_NORTH, 150, 0, 200, '-'},         // past the top row: clamped
  };
  for (const Move& m : moves) {
    const POINT before = s_CurrentCursorPosition;
    EXPECT_EQ(PressKey(KEY_BIT_CURSOR, m.dir, m.count), m.click) << m.dir;
    const S32 ex = std::min<S32>(before.x + m.dx, 799), ey = std::min<S32>(before.y + m.dy, 479);
    EXPECT_EQ(s_CurrentCursorPosition.x, ex) << m.dir;
    EXPECT_EQ(s_CurrentCursorPosition.y, ey) << m.dir;
  }
  EXPECT_EQ(FetchS32Or0("ICPY"), 479);  // clamped to the pane's top row

  s_bShowCursor = TRUE;
  EXPECT_EQ(PressKey(KEY_BIT_EXIT), 'g');
  EXPECT_FALSE(s_bCursorActive);
  EXPECT_FALSE(s_bShowCursor);
  EXPECT_EQ(GetU32("ICAC"), (U32)FALSE);
  vMakeCursorInactive();  // already off: nothing changes
  EXPECT_FALSE(s_bCursorActive);
}

TEST_F(SonarKeys, DualBeamGapIsSkippedBothWays)
{
  SetView(SONAR_DUAL_BEAM_VIEW_PRIORITY, NO_SPLIT_WINDOW);
  CurrentView = SONAR_DUAL_BEAM_VIEW_PRIORITY;
  s_bCursorActive = TRUE;
  s_CurrentCursorPosition = {396, 100};
  PressKey(KEY_BIT_CURSOR, CURSOR_EAST, 2);  // 4 pixels: 400 lies in the gap
  EXPECT_EQ(s_CurrentCursorPosition.x, 401);
  PressKey(KEY_BIT_CURSOR, CURSOR_WEST, 1);  // 400: back to the left pane's edge
  EXPECT_EQ(s_CurrentCursorPosition.x, 397);
}

TEST_F(SonarKeys, PlaybackPausesWhileTheCursorIsOn)
{
  s_u32SystemState = STATE_PLAYBACK;
  Put("CPSP", 3);
  T_N_HISTORY_vSetCursorActive();
  EXPECT_EQ(GetU32("CPSP"), 6u);
  vMakeCursorInactive();
  EXPECT_EQ(GetU32("CPSP"), 3u);
}

// Zoom keys: every limit clicks bad and writes the value back unchanged.
TEST_F(SonarKeys, ZoomChainStopsAtLimits)
{
  struct Case { U32 key; S32 before, after; char click; };
  const Case cases[] = {
      {KEY_BIT_ZOOM_IN, 5, 6, 'g'}, {KEY_BIT_ZOOM_IN, 20, 20, 'b'},
      {KEY_BIT_ZOOM_OUT, 2, 1, 'g'}, {KEY_BIT_ZOOM_OUT, 1, 1, 'b'},
  };
  H_DATABASE_vDeleteEntry(FCC("SSZL"));
  for (const Case& c : cases) {
    H_DATABASE_bUpdateValueS32(FCC("SSS2"), c.before, P_NORMAL);
    EXPECT_EQ(PressKey(c.key), c.click) << c.before;
    EXPECT_EQ(FetchS32Or0("SSS2"), c.after) << c.before;
  }
}

// INFO in a 2-D view: by transducer and CHIRP, which item changes and to what.
TEST_F(SonarKeys, InfoIn2DViewStepsTheTransducersSetting)
{
  struct Case { U32 t, chirp; const char* key; U32 before, after; };
  const Case cases[] = {
      {28, 0, "YICA", 2, 0},   // cone angle wraps
      {27, 1, "YICR", 6, 0},   // interference rejection wraps
      {1, 1, "YCFT", 12, 13}, {1, 1, "YCFT", 13, 16}, {1, 1, "YCFT", 16, 12},
      {15, 1, "YCFT", 13, 17}, {19, 1, "YCFT", 13, 11}, {23, 1, "YCFT", 12, 14},
  };
  for (const Case& c : cases) {
    Put("YST1", c.t);
    Put("YCFE", c.chirp);
    H_DATABASE_bUpdateValueU32(FOURCC(c.key[0], c.key[1], c.key[2], c.key[3]), c.before, P_NORMAL);
    EXPECT_EQ(PressKey(KEY_BIT_INFO), 'g');
    U32 v = 0;
    H_DATABASE_bFetchU32(FOURCC(c.key[0], c.key[1], c.key[2], c.key[3]), &v, nullptr, nullptr);
    EXPECT_EQ(v, c.after) << c.t << " " << c.key << " " << c.before;
  }
}

TEST_F(SonarKeys, InfoInSideViewCyclesTheImagingFrequency)
{
  SetView(SONAR_SIDEVIEW, NO_SPLIT_WINDOW);
  struct Case { U32 t; FOURCHARID before, after; char click; };
  const Case cases[] = {
      {10, FCC("SSF4"), FCC("SSF5"), 'g'}, {10, FCC("SSF5"), FCC("SSF4"), 'g'},
      {33, FCC("SSF1"), FCC("SSF4"), 'g'}, {2, FCC("SSF4"), FCC("SSF4"), 'b'},  // no imaging frequencies
  };
  for (const Case& c : cases) {
    Put("YST3", c.t);
    Put("YSIF", c.before);
    EXPECT_EQ(PressKey(KEY_BIT_INFO), c.click) << c.t;
    EXPECT_EQ(GetU32("YSIF"), c.after) << c.t;
  }
}

// A known echo fed as columns: every column's bottom at its own depth; the cursor reads the
// column under it and the depth of its row.
TEST_F(SonarKeys, CursorReadsDepthOfTheColumnUnderIt)
{
  FULL_SCREEN_TSU* store = s_sBeamInfo[0].pTSUStore;
  ASSERT_NE(store, nullptr);
  for (U32 i = 0; i < TSU_COLUMNS; i++) {
    store->aTsuStore[i].fDepthMetres = (float)i / 10.0f;
    store->aTsuStore[i].Location = {TRUE, (S32)i * 10, 1000};
  }
  struct Case { U32 next; S32 x, y; float depth, bottom; };
  const Case cases[] = {
      {100, 799, 479, 0.0f, 9.9f},    // newest column at the right edge; top row reads the upper range
      {100, 794, 0, 20.0f, 9.4f},     // 5 pixels left: column next - 6
      {0, 799, 239, 10.0f, 81.9f},    // next 0: the newest column is 819
  };
  for (const Case& c : cases) {
    store->u32NextFreeColumn = c.next;
    s_bCursorActive = TRUE;
    s_CurrentCursorPosition = {c.x, c.y};
    vUpdateSonarCursorPositionHorizScroll(799);
    EXPECT_NEAR(GetFloat("ICCD"), c.depth, 0.05f) << c.next << " " << c.x;
    EXPECT_NEAR(GetFloat("ICDP"), c.bottom, 0.001f) << c.next << " " << c.x;
  }
  EXPECT_EQ(FetchS32Or0("ICLN"), 8190);
  EXPECT_EQ(GetU32("ICLV"), (U32)TRUE);
}

// "Show Cursor" before any pane was drawn: an empty cursor window gives no depth at all.
TEST_F(SonarKeys, CursorBeforeTheFirstDrawWritesNoDepth)
{
  CursorWindow = {0, 0, 0, 0};
  T_N_HISTORY_vSetCursorActive();
  EXPECT_TRUE(s_bCursorActive);
  EXPECT_EQ(H_DATABASE_bFetchFloat(FCC("ICCD"), nullptr, nullptr, nullptr), FALSE);
  SetView(SONAR_SIDEVIEW, NO_SPLIT_WINDOW);
  CurrentView = SONAR_SIDEVIEW;
  vUpdateSonarCursorPositionVerticalScroll();
  const float d = GetFloat("ICCD");
  EXPECT_TRUE(d == -999.0f || std::isfinite(d));
}

// Side-looking pane: slant range across the pane, ground range off the track; a stored side
// setting out of range is read as both sides instead of resetting the unit.
TEST_F(SonarKeys, SideLookingCursorRangeAndBadSideSetting)
{
  SetView(SONAR_SIDEVIEW, NO_SPLIT_WINDOW);
  CurrentView = SONAR_SIDEVIEW;
  CursorWindow = {0, 479, 800, 0};
  SonarViewInfo.Window[1].fUpperDisplayedMetres = 0.0f;
  SonarViewInfo.Window[1].fLowerDisplayedMetres = 40.0f;
  FULL_SCREEN_TSU* store = s_sBeamInfo[0].pTSUStore;
  store->u32NextFreeColumn = 1;
  TSU_STORE_COLUMN& col = store->aTsuStore[0];
  col.HeadingSource = HEADING_SOURCE_GPS;
  col.fHeadingTrueDegrees = 0.0f;
  col.fDepthMetres = 5.0f;
  col.Location = {TRUE, 5000, 7000};
  struct Case { U32 side; S32 x; float range, bottom; };
  const Case cases[] = {
      {3, 400, 0.0f, 5.0f},  // both sides: the track in the middle
      {3, 0, 40.0f, 0.0f},   // the left edge reads the lower range to port
      {2, 400, 20.0f, 0.0f}, {1, 400, 20.0f, 0.0f},
      {9, 800, 40.0f, 0.0f},  // out of range: both sides
  };
  for (const Case& c : cases) {
    Put("SSWV", c.side);
    s_CurrentCursorPosition = {c.x, 479};
    vUpdateSonarCursorPositionVerticalScroll();
    EXPECT_NEAR(GetFloat("ICCD"), c.range, 0.01f) << c.side << " " << c.x;
    EXPECT_NEAR(GetFloat("ICDP"), c.bottom, 0.01f) << c.side << " " << c.x;
  }
  // Within the depth the published position is the ping's own.
  Put("SSWV", 3);
  s_CurrentCursorPosition = {400 + 40, 479};  // 4 m to starboard, depth 5 m
  vUpdateSonarCursorPositionVerticalScroll();
  EXPECT_EQ(FetchS32Or0("ICLN"), 5000);
  EXPECT_EQ(FetchS32Or0("ICLT"), 7000);
  // Heading north, 20 m to starboard: the position moves east only.
  s_CurrentCursorPosition = {600, 479};
  vUpdateSonarCursorPositionVerticalScroll();
  EXPECT_GT(FetchS32Or0("ICLN"), 5000);
  EXPECT_EQ(FetchS32Or0("ICLT"), 7000);
}

TEST_F(SonarKeys, IceFlasherCursorAndZoom)
{
  s_bIceMode = TRUE;
  SetView(SONAR_FLASHER_ICE_PRIORITY, NO_SPLIT_WINDOW);
  T_N_HISTORY_tTask.bFlasherCurorOn = FALSE;
  T_N_HISTORY_tTask.u16FlasherCursorPos = 1022;
  EXPECT_EQ(PressKey(KEY_BIT_CURSOR, CURSOR_NORTH), '-');  // off: north does nothing
  EXPECT_EQ(PressKey(KEY_BIT_CURSOR, CURSOR_SOUTH), 'g');  // south switches it on
  EXPECT_TRUE(T_N_HISTORY_tTask.bFlasherCurorOn);
  EXPECT_EQ(PressKey(KEY_BIT_CURSOR, CURSOR_SOUTH), 'b');  // already at the bottom
  EXPECT_EQ(PressKey(KEY_BIT_CURSOR, CURSOR_NORTH), 'g');
  EXPECT_EQ(T_N_HISTORY_tTask.u16FlasherCursorPos, 1021);
  EXPECT_EQ(PressKey(KEY_BIT_EXIT), 'g');
  EXPECT_FALSE(T_N_HISTORY_tTask.bFlasherCurorOn);

  T_N_HISTORY_tTask.bFlasherZoomOn = FALSE;
  EXPECT_EQ(PressKey(KEY_BIT_ZOOM_OUT), 'b');  // zoom off
  EXPECT_EQ(PressKey(KEY_BIT_ZOOM_IN), 'g');
  EXPECT_EQ(PressKey(KEY_BIT_ZOOM_IN), 'b');   // already on
  EXPECT_EQ(PressKey(KEY_BIT_ZOOM_OUT), '-');  // level 0: off without a click
  EXPECT_FALSE(T_N_HISTORY_tTask.bFlasherZoomOn);
}

// The key handler and the flasher's draw share one held-key state: the draw keeps moving the
// cursor while the key is held and stops when it is released.
TEST_F(SonarKeys, HeldFlasherCursorKeyMovesTheDrawnCursor)
{
  s_bIceMode = TRUE;
  SetView(SONAR_FLASHER_ICE_PRIORITY, NO_SPLIT_WINDOW);
  T_N_HISTORY_tTask.bFlasherCurorOn = FALSE;
  T_N_HISTORY_tTask.u16FlasherCursorPos = 500;
  EXPECT_EQ(PressKey(KEY_BIT_CURSOR, CURSOR_SOUTH), 'g');
  EXPECT_EQ(PressKey(KEY_BIT_CURSOR, CURSOR_NORTH), 'g');
  EXPECT_EQ(T_N_HISTORY_tTask.u16FlasherCursorPos, 499);
  EXPECT_EQ(s_u8FlasherCursorPressed, 1);
  T_N_HISTORY_vStepFlasherCursor();  // one draw while the key is held
  EXPECT_EQ(T_N_HISTORY_tTask.u16FlasherCursorPos, 498);
  PressKey(KEY_BIT_CURSOR, CURSOR_UP);  // released
  EXPECT_EQ(s_u8FlasherCursorPressed, 0);
  EXPECT_EQ(s_u8cursor_counter, 0);
  T_N_HISTORY_vStepFlasherCursor();
  EXPECT_EQ(T_N_HISTORY_tTask.u16FlasherCursorPos, 498);
  PressKey(KEY_BIT_EXIT);
}

// The registration mails the history task sent to the keyboard task since the last call, as
// "+keys" and "-keys" in hexadecimal, "/8" for eight cursor directions, "/change" for presses
// and releases.
std::vector<std::string> KeyMails()
{
  std::vector<std::string> out;
  char text[16];
  while (GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)L_MBOX_Receive(M_KEYB)) {
    if (m->Cmd == CMD_ID_REGISTER_FOR_KEYS) {
      const MSG_REGISTER_FOR_KEYS* r = (const MSG_REGISTER_FOR_KEYS*)m;
      snprintf(text, sizeof text, "+%x%s%s", (unsigned)r->keys, r->cursor_mode == CURSOR_8 ? "/8" : "",
               r->state == KEY_CHANGE ? "/change" : "");
    } else {
      snprintf(text, sizeof text, "-%x", (unsigned)((const MSG_UNREGISTER_FOR_KEYS*)m)->keys);
    }
    out.push_back(text);
    H_MEMORY_vDumpMail(&m->msghdr);
  }
  return out;
}

// No ice flasher pane is a cursor view: the pane takes CURSOR (presses and releases) as it is
// entered, the view's own key check leaves it there, and leaving the pane puts a flasher cursor
// off and gives CURSOR back only where no sonar cursor wants it.
TEST_F(SonarKeys, IceFlasherPaneHoldsCursorUntilItIsLeft)
{
  using V = std::vector<std::string>;
  H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), M_KEYB, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  s_bIceMode = TRUE;
  SetView(SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_LEFT_WINDOW);
  vCheckKeyRegistration(UNKNOWN_VIEW, UNKNOWN_SPLIT);
  KeyMails();
  vCheckFlasherCursorKeys(SONAR_2D_PLUS_FLASHER_ICE_PRIORITY);
  EXPECT_EQ(KeyMails(), V{"+10/8/change"});
  vCheckKeyRegistration(UNKNOWN_VIEW, UNKNOWN_SPLIT);
  vCheckFlasherCursorKeys(SONAR_2D_PLUS_FLASHER_ICE_PRIORITY);
  EXPECT_EQ(KeyMails(), V{}) << "held, not taken back by the view's key check";
  T_N_HISTORY_tTask.bFlasherCurorOn = FALSE;
  EXPECT_EQ(PressKey(KEY_BIT_CURSOR, CURSOR_SOUTH), 'g');
  EXPECT_EQ(KeyMails(), V{"+8"}) << "EXIT for the flasher cursor";

  // The 2-D pane beside it is a cursor view: CURSOR stays, the flasher cursor goes off.
  ASSERT_TRUE(T_N_HISTORY_bIsMyCursorView(SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW));
  SetView(SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW);
  vCheckFlasherCursorKeys(SONAR_2D_PLUS_FLASHER_ICE_PRIORITY);
  vCheckKeyRegistration(UNKNOWN_VIEW, UNKNOWN_SPLIT);
  EXPECT_EQ(KeyMails(), (V{"+60", "-8"}));
  EXPECT_FALSE(T_N_HISTORY_tTask.bFlasherCurorOn);
  EXPECT_TRUE(s_bCursorKeysRegistered);

  // Back into a flasher, then into the chart pane beside it, which wants no cursor.
  SetView(CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
  vCheckFlasherCursorKeys(CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY);
  EXPECT_EQ(KeyMails(), V{});
  ASSERT_FALSE(T_N_HISTORY_bIsMyCursorView(CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW));
  SetView(CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
  vCheckFlasherCursorKeys(CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY);
  EXPECT_EQ(KeyMails(), V{"-10"});
  EXPECT_FALSE(s_bCursorKeysRegistered);

  // Out of ice mode no pane is a flasher pane.
  s_bIceMode = FALSE;
  SetView(SONAR_FLASHER_ICE_PRIORITY, NO_SPLIT_WINDOW);
  vCheckFlasherCursorKeys(SONAR_FLASHER_ICE_PRIORITY);
  EXPECT_EQ(KeyMails(), V{});
  H_DATABASE_vDeleteEntry(FCC("TKBD"));
}

// A sonar draw of the view just left can end after the change of view and set the layout back to
// that view; a change of active pane then (the remote panel shown in the chart view) takes no keys
// for the view left over the keys the panel took.
TEST_F(SonarKeys, APaneChangeAfterALateDrawOfTheViewLeftTakesNoKeys)
{
  using V = std::vector<std::string>;
  H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), M_KEYB, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  SetView(SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  T_N_HISTORY_bHandleSelectionItem(FCC("CVEW"), SONAR_ZOOM_VIEW_PRIORITY);
  ASSERT_TRUE(s_bZoomKeysRegistered && s_bCursorKeysRegistered);
  SetView(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  T_N_HISTORY_bHandleSelectionItem(FCC("CVEW"), CHART_VIEW_PRIORITY);
  ASSERT_FALSE(s_bZoomKeysRegistered || s_bCursorKeysRegistered);
  KeyMails();

  vVerifyAndUpdateWindowSettings(SONAR_ZOOM_VIEW_PRIORITY);  // the late draw
  SetView(CHART_VIEW_PRIORITY, SPLIT_REMOTE_WINDOW);
  T_N_HISTORY_bHandleSelectionItem(FCC("CVAS"), SPLIT_REMOTE_WINDOW);
  EXPECT_EQ(KeyMails(), V{});
  EXPECT_FALSE(s_bZoomKeysRegistered || s_bCursorKeysRegistered);
  H_DATABASE_vDeleteEntry(FCC("TKBD"));
}

// A held pad moves the flasher cursor until it is let go: the release reaches the flasher
// pane and stops it, and starts the cursor readout. Elsewhere a release does nothing.
TEST_F(SonarKeys, PadReleaseStopsTheFlasherCursorOnly)
{
  s_bIceMode = TRUE;
  SetView(SONAR_FLASHER_ICE_PRIORITY, NO_SPLIT_WINDOW);
  T_N_HISTORY_tTask.bFlasherCurorOn = FALSE;
  T_N_HISTORY_tTask.bShowCursorData = FALSE;
  T_N_HISTORY_tTask.u16FlasherCursorPos = 100;
  EXPECT_EQ(PressKey(KEY_BIT_CURSOR, CURSOR_SOUTH), 'g');
  MSG_KEY_CHANGE up{};
  up.key = KEY_BIT_CURSOR;
  up.state = KEY_UP;
  up.cursor = CURSOR_UP;
  vHandleKeys(&up);
  EXPECT_EQ(s_u8FlasherCursorPressed, 0);
  EXPECT_TRUE(T_N_HISTORY_tTask.bShowCursorData);
  PressKey(KEY_BIT_EXIT);

  s_bIceMode = FALSE;
  SetView(SONAR_VIEW_PRIORITY, NO_SPLIT_WINDOW);
  up.cursor = CURSOR_SOUTH;
  vHandleKeys(&up);
  EXPECT_EQ(Click(), '-');
  EXPECT_FALSE(s_bCursorActive) << "a release does not put the sonar cursor on";
}

}  // namespace
