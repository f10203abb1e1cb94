// The nav edit dialogs' frame: keys with and without a dialog, the keys and layer held exactly
// while a dialog is open, the reset of the waypoint sort order, and the shared title bar, scroll
// footer and bold box.
#include <algorithm>

#include "edit_fixture.h"
#include "g_color.h"
#include "t_nav_edit_int.h"

using namespace nav_test;

namespace {

// A dialog of the test's own in a state no dialog of the unit installs yet.
constexpr NAV_EDIT_STATE kStubState = NAV_EDIT_ROUTE_INFO;
// The answer the stub gives to a key; a test sets it to TRUE to have the dialog claim the key.
BOOLEAN s_bStubConsumes = FALSE;
U32 s_u32StubKeys = 0, s_u32StubDraws = 0;
// Counts each key it is offered, also those it does not consume, so a test can tell that the
// dialog was asked at all.
BOOLEAN s_stubKeys(const MSG_KEY_CHANGE*)
{
  s_u32StubKeys++;
  return s_bStubConsumes;
}
void s_stubDraw(BITMAP*) { s_u32StubDraws++; }

class NavEditFrame : public EditTest {
 protected:
  void SetUp() override
  {
    EditTest::SetUp();
    // Static, so that the address handed to the frame stays valid after SetUp returns.
    static const NAV_EDIT_DIALOG stub = {s_stubDraw, s_stubKeys};
    T_NAV_EDIT_vInstallDialog(kStubState, &stub);
    s_bStubConsumes = FALSE;
    s_u32StubKeys = s_u32StubDraws = 0;
  }
  void TearDown() override
  {
    static const NAV_EDIT_DIALOG none = {nullptr, nullptr};
    // Closes a dialog the test left open while the stub is still installed; only then does the
    // entry with null functions replace it.
    T_NAV_EDIT_vResetState();
    T_NAV_EDIT_vInstallDialog(kStubState, &none);
    EditTest::TearDown();
  }
  static void OpenStub()
  {
    // The dialog is opened with RES_NAV_EDIT held, and the lock is released at once because the
    // tests offer keys and reset without it.
    L_MUTEX_LockWait(RES_NAV_EDIT);
    T_NAV_EDIT_vOpen(kStubState, nullptr, nullptr);
    L_MUTEX_Unlock(RES_NAV_EDIT);
  }
};

TEST_F(NavEditFrame, AKeyWithNoDialogOpenIsNotConsumedAndRedrawsNothing)
{
  EXPECT_FALSE(Offer(KEY_BIT_GOTO));
  EXPECT_FALSE(Offer(KEY_BIT_EXIT));
  EXPECT_FALSE(Clicked(SEMA_VIEW_UPDATE));
  EXPECT_FALSE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(s_u32StubKeys, 0u);
}

TEST_F(NavEditFrame, TheChartKeysAreRefusedWhileADialogIsOpenAndTheOthersPassOn)
{
  OpenStub();
  // The stub consumes nothing here, so the rejected click and the redraw come from the frame
  // itself.
  for (U32 key : {KEY_BIT_GOTO, KEY_BIT_INFO, KEY_BIT_ZOOM_IN, KEY_BIT_ZOOM_OUT, KEY_BIT_MARK}) {
    EXPECT_TRUE(Offer(key)) << key;
    EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << key;
    EXPECT_TRUE(Clicked(SEMA_VIEW_UPDATE)) << key;
  }
  for (U32 key : {KEY_BIT_VIEW, KEY_BIT_MENU, KEY_BIT_POWER}) {
    EXPECT_FALSE(Offer(key)) << key;
    EXPECT_FALSE(Clicked(SEMA_KEYCLICK_BAD)) << key;
    EXPECT_FALSE(Clicked(SEMA_VIEW_UPDATE)) << key;
  }
  // Five refused keys and three passed on make eight.
  EXPECT_EQ(s_u32StubKeys, 8u) << "the dialog saw every key first";
  s_bStubConsumes = TRUE;
  // The menu key was passed on above; now that the stub consumes it, it is kept and causes a
  // redraw.
  EXPECT_TRUE(Offer(KEY_BIT_MENU));
  EXPECT_TRUE(Clicked(SEMA_VIEW_UPDATE));
  EXPECT_FALSE(Clicked(SEMA_KEYCLICK_BAD)) << "the dialog's own key: its own click";
}

TEST_F(NavEditFrame, KeysAndLayerAreHeldExactlyWhileADialogIsOpen)
{
  OpenStub();
  // Registrations() returns only what came since the last call, so each check lists one step. The
  // two key masks share no bit: 131055 is 0x1FFEF and 16 is 0x10.
  EXPECT_EQ(Registrations(), (std::vector<std::string>{"layer:306", "keys:131055", "keys:16"}));
  EXPECT_EQ(T_NAV_EDIT_eState(), kStubState);
  Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT);
  Draw(c);
  EXPECT_EQ(s_u32StubDraws, 1u);
  T_NAV_EDIT_vResetState();
  EXPECT_EQ(Registrations(), (std::vector<std::string>{"layer:306", "keys:131070"}));
  T_NAV_EDIT_vResetState();
  EXPECT_EQ(Registrations(), (std::vector<std::string>{})) << "closing a closed dialog does nothing";
  // Drawing after the close must not reach the stub, so its count stays at 1.
  Draw(c);
  EXPECT_EQ(s_u32StubDraws, 1u);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
}

TEST_F(NavEditFrame, TheResetClosesTheDialogAndAlwaysRewritesTheSortOrder)
{
  SetU32("SNWS", 5);
  T_NAV_EDIT_vReset(P_NORMAL);
  EXPECT_EQ(U32Item("SNWS"), 0u) << "no dialog open";
  EXPECT_EQ(Registrations(), (std::vector<std::string>{}));
  SetU32("SNWS", 2);
  OpenStub();
  // Takes off the registrations of the opening, so that the last check sees those of the close
  // alone.
  Registrations();
  T_NAV_EDIT_vReset(P_NORMAL);
  EXPECT_EQ(U32Item("SNWS"), 0u);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(Registrations(), (std::vector<std::string>{"layer:306", "keys:131070"}));
}

TEST_F(NavEditFrame, ThePointActionResetGoesBackToThePickerOnlyFromTheFlyOut)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  T_NAV_EDIT_vSetState(NAV_EDIT_SELECT_TWR_POINT_ACTION);
  T_NAV_EDIT_vSetSavedState(NAV_EDIT_SELECT_TWR_POINT);
  T_NAV_EDIT_vResetState_PointAction();
  EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_SELECT_TWR_POINT);
  EXPECT_EQ(T_NAV_EDIT_eGetSavedState(), NAV_EDIT_NONE);
  // The state is now the picker, not the fly-out, and the saved state is a third one. If the reset
  // restored it here the state would become NAV_EDIT_SELECT_WAYPOINT; instead it is only cleared.
  T_NAV_EDIT_vSetSavedState(NAV_EDIT_SELECT_WAYPOINT);
  T_NAV_EDIT_vResetState_PointAction();
  EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_SELECT_TWR_POINT);
  EXPECT_EQ(T_NAV_EDIT_eGetSavedState(), NAV_EDIT_NONE);
  // The states were set directly and no dialog was opened, so the state goes back to none before
  // the lock is released.
  T_NAV_EDIT_vSetState(NAV_EDIT_NONE);
  L_MUTEX_Unlock(RES_NAV_EDIT);
}

// ---- shared drawing ----

// The box's width: its fill (colour 238) in the row above the outline, and the outline's two
// pixels (the canvas is cleared to another colour than both).
S32 TitleBoxWidth(const Canvas& c)
{
  S32 left = -1, right = -1;
  for (S32 x = 0; x < c.bmp->pixels_wide; x++)
    if (c.at(x, 411) == gCOLOR_pcolColorTable[238]) {
      if (left < 0) left = x;
      right = x;
    }
  // From first to last fill pixel is right - left + 1, plus one outline pixel on each side. A fill
  // from 100 to 109 gives 10 + 2 = 12. No fill at all gives 0.
  return left < 0 ? 0 : right - left + 3;
}

TEST_F(NavEditFrame, TitleBoxesShortWideAndTooWide)
{
  static const char* const kShort = "CPA Limits";
  std::string wide = "Select Waypoint To Move Cursor To", tooWide;
  while ((S32)G_TRUETYPE_M_u32GetWidth(wide.c_str(), myriad_pro_bold_size17_font_def_ptr) <= 344) wide += " Now";
  const char* const kWide = wide.c_str();
  while ((S32)G_TRUETYPE_M_u32GetWidth(tooWide.c_str(), myriad_pro_bold_size17_font_def_ptr) < SCREEN_WIDTH - 38)
    tooWide += "Waypoint ";
  const S32 wideText = (S32)G_TRUETYPE_M_u32GetWidth(kWide, myriad_pro_bold_size17_font_def_ptr);
  // Above 344 the box follows the text: 345 + 39 = 384 is exactly the short box's width, so it
  // grows from there without a jump.
  ASSERT_GT(wideText, 344);
  ASSERT_LT(wideText + 38, SCREEN_WIDTH);
  // measured again in the 14-pixel font, which decides the box
  const S32 smaller = (S32)G_TRUETYPE_M_u32GetWidth(tooWide.c_str(), myriad_pro_bold_size14_font_def_ptr);
  struct Case {
    const char* text;
    S32 width;
    const char* golden;
  } cases[] = {{kShort, 384, "edit_title_short"}, {kWide, wideText + 39, "edit_title_wide"},
               {tooWide.c_str(), smaller + 39, "edit_title_too_wide"}};
  for (const Case& k : cases) {
    Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT);
    T_NAV_vDrawTitleBoxString(c.bmp, k.text);
    // The box is centred in the area right of the first 160 pixels. On a screen 640 wide, a 384
    // box would start at (640 - 384 - 160) / 2 + 160 = 208 and end at 592. The limit is
    // SCREEN_WIDTH + 1 because TitleBoxWidth still adds the right outline pixel when the fill runs
    // to the screen's last column.
    const S32 right = std::min<S32>((SCREEN_WIDTH - k.width - 160) / 2 + 160 + k.width, SCREEN_WIDTH + 1);
    EXPECT_EQ(TitleBoxWidth(c), right - ((SCREEN_WIDTH - k.width - 160) / 2 + 160)) << k.golden << ": clipped right";
    EXPECT_TRUE(GOLDEN_Matches(c.bmp, k.golden));
  }
}

TEST_F(NavEditFrame, TheScrollFooterDrawsNothingWithoutArrowsAndALineWithThem)
{
  Canvas c(200, 100);
  T_NAV_vDrawScrollTab(c.bmp, POINT{10, 60}, 180, FALSE, FALSE);
  EXPECT_TRUE(c.changed().empty());
  T_NAV_vDrawScrollTab(c.bmp, POINT{10, 60}, 180, FALSE, TRUE);
  EXPECT_EQ(c.at(10, 60), gCOLOR_pcolColorTable[236]);
  // The line includes both ends: from 10 to 10 + 180 = 190.
  EXPECT_EQ(c.at(190, 60), gCOLOR_pcolColorTable[236]);
  bool below = false;
  // y grows upwards, so a smaller y lies below the line.
  for (const auto& p : c.changed()) below = below || p.second < 60;
  EXPECT_TRUE(below) << "the arrow hangs below the line";
}

TEST_F(NavEditFrame, TheBoldBoxNestsItsOutlinesInward)
{
  Canvas c(40, 40);
  const COLOR red = 0xF800;
  T_NAV_EDIT_vDrawBoldBox(c.bmp, red, POINT{5, 5}, 20, 10, 3);
  // Outline i is moved in by i on each side: the third runs from (7, 7) to (22, 12).
  for (S32 i = 0; i < 3; i++) {
    EXPECT_EQ(c.at(5 + i, 5 + i), red) << i;
    EXPECT_EQ(c.at(5 + 19 - i, 5 + 9 - i), red) << i;
  }
  EXPECT_NE(c.at(8, 8), red) << "three outlines only";
  // An outline of w by h has 2 * (w + h) - 4 pixels, the corners counted once: 56 + 48 + 40 = 144.
  // An exact total also rules out stray pixels.
  EXPECT_EQ(c.count(red), 2 * (20 + 10) - 4 + 2 * (18 + 8) - 4 + 2 * (16 + 6) - 4);
}

}  // namespace
