// Reviewed screenshot of the CHIRP configuration page: the menu and view tasks run, the CHIRP
// menus are registered by their own registrars for a CHIRP transducer on every source, the
// page is opened with the keys the keyboard task would send and read back from the frame buffer.
#include <gtest/gtest.h>

#include "golden.h"
#include "menu_screen_fixture.h"
#include "s_transducer_beam.h"
#include "s_transducer_chirp.h"

using namespace menu_screen;

TEST(ChirpScreen, ConfigurationPageOfACHIRPTransducer)
{
  StartMenusOver({SONAR_VIEW_PRIORITY, DEVELOPMENT_VIEW_PRIORITY}, M_ADVANCED);  // the CHIRP items are advanced
  U_MENU_bRegisterTab(::Setup, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
  for (const char* k : {"SCHC", "SCIC", "SCJC", "YCFE", "YCIE", "YCJE"}) SetU(FOURCC(k[0], k[1], k[2], k[3]), 1);
  SetU(FCC("YST1"), 26);
  SetU(FCC("YST2"), 26);
  SetU(FCC("YST3"), 26);
  S_TRANSDUCER_vUpdateICEMenus(1, TRUE, 0);
  vMenuChirpSelect(TRUE);
  Sync();

  OpenMainMenu(SONAR_VIEW_PRIORITY);
  GoToTab(::Setup, CURSOR_WEST);
  Tap(CURSOR_SOUTH);
  for (int i = 0; i < 4 && strcmp(T_MENU_pGetHighlightedTitle()[0], "CHIRP Configuration") != 0; i++)
    Tap(CURSOR_SOUTH);
  ASSERT_STREQ(T_MENU_pGetHighlightedTitle()[0], "CHIRP Configuration");
  Tap(CURSOR_EAST);
  ASSERT_EQ(T_MENU_eActiveMenu(), MAIN_SUB_MENU);
  ASSERT_STREQ(T_MENU_aGetActiveMenuTitle()[0], "CHIRP Configuration");
  Page page(Frame());
  EXPECT_TRUE(GOLDEN_Matches(page.c.bmp, "chirp_menu"));
}
