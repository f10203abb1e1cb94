// Reviewed screenshots of the depth-range menus: the menu and view tasks run, the range items
// of the 1875 ft family are registered by their own registrars, and the Swiftel menu of the
// 2-D view and the "Sonar" tab are opened with the keys the keyboard task would send, the
// depths shown in feet.
#include <gtest/gtest.h>

#include "golden.h"
#include "menu_screen_fixture.h"
#include "s_transducer_menus.h"
#include "s_transducer_range.h"

using namespace menu_screen;

namespace {

const LAYER_ID kView = SONAR_VIEW_PRIORITY;

void SetDepth(FOURCHARID id, F32 metres)
{
  H_DATABASE_bUpdateEverythingFloat(id, metres, P_NORMAL, D_DEPTH, nullptr, DB_NEVER_STALE);
}

void Start()
{
  static bool started = [] {
    StartMenusOver({kView, DEVELOPMENT_VIEW_PRIORITY}, M_ADVANCED);  // the upper range is advanced
    SetU(FCC("YUDP"), U_FEET);
    SetDepth(FCC("SSUD"), 3.048f);   // 10 ft
    SetDepth(FCC("YSLD"), 30.48f);   // 100 ft
    SetDepth(FCC("YSMD"), 0.0f);     // "Auto"
    U_MENU_bRegisterTab(S_TRANSDUCER_TEXT_Sonar, SONAR_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterSwiftelMenu(kView, SPLIT_FULL_WINDOW);
    vMenuUpperRange1875ft(TRUE);
    vMenuLowerRange1875ft(TRUE);
    Sync();
    return true;
  }();
  ASSERT_TRUE(started);
  U_MENU_vClearMenus();
  Sync();
  Key(KEY_BIT_VIEW, KEY_DOWN);
}

}  // namespace

TEST(RangeScreen, SwiftelMenuWithBothRangesInFeet)
{
  Start();
  Key(KEY_BIT_MENU, KEY_DOWN);
  ASSERT_EQ(T_MENU_eActiveMenu(), SWIFTEL_MENU);
  for (int i = 0; i < 3 && strcmp(T_MENU_pGetHighlightedTitle()[0], "Lower Range") != 0; i++) Tap(CURSOR_SOUTH);
  ASSERT_STREQ(T_MENU_pGetHighlightedTitle()[0], "Lower Range");
  Page page(Frame());
  EXPECT_TRUE(GOLDEN_Matches(page.c.bmp, "range_swiftel_menu"));
}

TEST(RangeScreen, MaxDepthInTheSonarTabAtAuto)
{
  Start();
  OpenMainMenu(kView);
  GoToTab(S_TRANSDUCER_TEXT_Sonar, CURSOR_WEST);
  Tap(CURSOR_SOUTH);
  ASSERT_STREQ(T_MENU_pGetHighlightedTitle()[0], "Max Depth");
  Page page(Frame());
  EXPECT_TRUE(GOLDEN_Matches(page.c.bmp, "range_main_menu"));
}
