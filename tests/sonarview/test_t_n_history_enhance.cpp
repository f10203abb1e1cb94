// The imaging enhance dialogs: focus moves, value limits per setting, the contour toggle, the
// focus kept between openings, and drawing in both box positions.
#include <gtest/gtest.h>

#include "g_bmp.h"
#include "l_sema.h"
#include "sonarview_fixture.h"
#include "t_n_history_enhance.h"
#include "t_n_history_keys.h"
#include "t_info.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"
#include "test_wait.h"

using namespace sonarview_test;

namespace {
using test_support::TakeSignal;

// Sends one cursor press through the real key handler and returns the click it caused: 'g' when
// the press was accepted, 'b' when it ran into a limit, '-' when there was none.
char Pad(CURSOR_POSITION dir)
{
  MSG_KEY_CHANGE m{};
  m.key = KEY_BIT_CURSOR;
  m.state = KEY_DOWN;
  m.count = 1;
  m.cursor = dir;
  vHandleKeys(&m);
  return Click();
}
char Exit()
{
  MSG_KEY_CHANGE m{};
  m.key = KEY_BIT_EXIT;
  m.state = KEY_DOWN;
  vHandleKeys(&m);
  return Click();
}
S32 Get(FOURCHARID k)
{
  // Settings are stored unsigned, so the cast brings a negative one back: -10 is held as
  // 4294967286.
  U32 v = 0;
  H_DATABASE_bFetchU32(k, &v, nullptr, nullptr);
  return (S32)v;
}

class Enhance : public ::testing::Test {
 protected:
  void SetUp() override
  {
    InitOnce();
    SetView(SONAR_SIDEVIEW, NO_SPLIT_WINDOW);
    Click();
  }
  void TearDown() override
  {
    // Closes whichever dialog a test left open, so it cannot take the next test's keys; the click
    // this may cause is then discarded.
    for (ENHANCE_DIALOG e : {ENHANCE_SIDE, ENHANCE_DOWN, ENHANCE_SWEEP}) T_N_HISTORY_bEnhanceExit(e);
    Click();
  }
  // Focus item k of the open dialog by the keys.
  static void Focus(S32 k)
  {
    // Four presses north reach item 1 from anywhere in a dialog of up to four items, then k - 1
    // presses south reach item k. Surplus presses click 'b', so callers discard the click before
    // checking their own key.
    for (int i = 0; i < 4; i++) Pad(CURSOR_NORTH);
    for (S32 i = 1; i < k; i++) Pad(CURSOR_SOUTH);
  }
};

TEST_F(Enhance, ValuesStopAtTheirLimits)
{
  T_N_HISTORY_vCreateSiEnhanceDialog();
  EXPECT_EQ(Click(), 'g');
  EXPECT_TRUE(T_N_HISTORY_tTask.bSiEnhanceDialogActive);
  struct Case { S32 item; const char* key; S32 before; CURSOR_POSITION dir; S32 after; char click; };
  // Ranges covered: 'SSSS' -10 to 20, 'SSSN' 1 to 20, 'SSSL' 0 to 3. 'SITM' is an on/off value
  // that does not wrap: east at 1 is refused.
  const Case cases[] = {
      {1, "SSSS", 19, CURSOR_EAST, 20, 'g'}, {1, "SSSS", 20, CURSOR_EAST, 20, 'b'},
      {1, "SSSS", -10, CURSOR_WEST, -10, 'b'}, {1, "SSSS", -9, CURSOR_WEST, -10, 'g'},
      {2, "SSSN", 1, CURSOR_WEST, 1, 'b'}, {2, "SSSN", 20, CURSOR_EAST, 20, 'b'},
      {3, "SSSL", 0, CURSOR_WEST, 0, 'b'}, {3, "SSSL", 3, CURSOR_EAST, 3, 'b'}, {3, "SSSL", 2, CURSOR_EAST, 3, 'g'},
      {4, "SITM", 0, CURSOR_EAST, 1, 'g'}, {4, "SITM", 1, CURSOR_EAST, 1, 'b'}, {4, "SITM", 1, CURSOR_WEST, 0, 'g'},
  };
  for (const Case& c : cases) {
    const FOURCHARID k = FOURCC(c.key[0], c.key[1], c.key[2], c.key[3]);
    // Written straight to the database while the dialog is open, so a case does not depend on
    // where the previous one ended.
    H_DATABASE_bUpdateValueU32(k, (U32)c.before, P_NORMAL);
    Focus(c.item);
    Click();
    EXPECT_EQ(Pad(c.dir), c.click) << c.key << " " << c.before;
    EXPECT_EQ(Get(k), c.after) << c.key << " " << c.before;
  }
}

TEST_F(Enhance, FocusEndsAndIsKeptAfterExit)
{
  T_N_HISTORY_vCreateDiEnhanceDialog();
  Click();
  Focus(1);
  EXPECT_EQ(Pad(CURSOR_NORTH), 'b');
  EXPECT_EQ(Pad(CURSOR_SOUTH), 'g');
  EXPECT_EQ(Pad(CURSOR_SOUTH), 'g');
  EXPECT_EQ(Pad(CURSOR_SOUTH), 'b');  // three items in the down-looking dialog
  // Up is a different direction from north: it gives no click and leaves the focus alone.
  EXPECT_EQ(Pad(CURSOR_UP), '-');
  EXPECT_EQ(Exit(), 'g');
  EXPECT_FALSE(T_N_HISTORY_bEnhanceOpen(ENHANCE_DOWN));
  T_N_HISTORY_vCreateDiEnhanceDialog();
  // The refused third press south did not move the focus, so it was on item 3 at exit and is there
  // again on reopening.
  EXPECT_EQ(T_N_HISTORY_s32EnhanceFocus(ENHANCE_DOWN), 3);
}

TEST_F(Enhance, DrawsInBothBoxPositions)
{
  BITMAP* b = G_BUFFERS_pCreateFullScreenBitmap();
  ASSERT_NE(b, nullptr);
  T_N_HISTORY_vEnhanceLanguageChanged();
  // Without the data-box column the outline starts at x = 267 on the bottom row.
  G_BMP_vSet(b, 1);
  T_N_HISTORY_vRenderDiEnhance(b, nullptr);
  const COLOR outline = colorSonar(32);
  // Looks at both the first and the last physical row, so the check holds whichever way up the
  // bitmap is stored.
  auto at = [&](PIXEL x) {
    return G_PIXEL_colorGetPhysicalPixel(b, x, 479) == outline || G_PIXEL_colorGetPhysicalPixel(b, x, 0) == outline;
  };
  if (T_INFO_u32XOrigin() == 0) {
    EXPECT_TRUE(at(267));
    EXPECT_FALSE(at(266));
  }
  // Draws the three dialogs with the sweep focus one item further south on later passes. Pixels
  // are not compared; the loop only has to finish. The first pass draws before a dialog has been
  // opened.
  for (U32 focus = 1; focus <= 4; focus++) {
    T_N_HISTORY_vRenderSiEnhance(b, nullptr);
    T_N_HISTORY_vRenderDiEnhance(b, nullptr);
    T_N_HISTORY_vRenderSweepEnhance(b, nullptr);
    T_N_HISTORY_vCreateSweepEnhanceDialog();
    Pad(CURSOR_SOUTH);
  }
  G_BUFFERS_vFreeFullScreenBitmap(b);
}

}  // namespace
