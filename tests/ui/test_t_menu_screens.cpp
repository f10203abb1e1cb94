// Reviewed screenshots of the menus and the power-key panel: the menu task and the view task run, menus are registered
// by mail and opened with the keys the keyboard task would send, and the shown page is read
// back from the frame buffer and compared with the golden images.
#include <gtest/gtest.h>

#include "../graphics/canvas.h"
#include "display_fixture.h"
#include "g_color.h"
#include "golden.h"
#include "t_display.h"
#include "t_menu.h"
#include "t_menu_draw.h"
#include "u_convert.h"
#include "u_menu.h"

using namespace display_test;

namespace {

#define T27(s) {s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s}
typedef const char* const TEXT[27];
TEXT kSonarTab = T27("Sonar"), kNavTab = T27("Navigation"), kSensitivity = T27("Sensitivity"),
     kColors = T27("Colors"), kChart = T27("Chart Speed"), kCalibrate = T27("Calibrate Speed"),
     kFilters = T27("Filters"), kNoise = T27("Noise Filter"), kSurface = T27("Surface Clutter"),
     kLow = T27("Low"), kMedium = T27("Medium"), kHigh = T27("High"), kOff = T27("Off"), kAuto = T27("Auto"),
     kZoom = T27("Zoom"), kNone = T27("None"), kDepthRange = T27("Depth Range"), kUltra = T27("Ultra");

TEXT kRigs = T27("Downrigger Setup"), kRigDepth = T27("Depth"), kRigSpeed = T27("Speed"), kUnits = T27("Units"),
     kZero = T27("Zero Counter"), kFeet = T27("Feet"), kMetres = T27("Metres");
const DB_TEXT_TABLE kRigTabs[] = {kRigDepth, kRigSpeed};
const DB_TEXT_TABLE kUnitChoices[] = {kFeet, kMetres};
BOOLEAN g_rigTabsShown[] = {TRUE, TRUE};

const LAYER_ID kView = SONAR_VIEW_PRIORITY;
const MENU_LIMITS kTen[] = {{U_NONE, 1.0f, 20.0f, 1.0f}};
const MENU_LIMITS kFast[] = {{U_NONE, 0.0f, 9.0f, 1.0f}};
const DB_TEXT_TABLE kColorChoices[] = {kLow, kMedium, kHigh};
const DB_TEXT_TABLE kNoiseChoices[] = {kOff, kLow, kMedium, kHigh};
const DB_TEXT_TABLE kZoomChoices[] = {kOff, kAuto};
const U32 kValues[] = {0, 1, 2, 3};
const DB_TEXT_TABLE kFilterNames[] = {kFilters};

// The views the menus open over: a plain sea-blue picture.
void Sea(BITMAP* b, WINDOW_SPECIFICATION_POINTER) { G_BMP_vSet(b, 0x2A8F); }

std::atomic<U64> g_now{1000000};
U64 Now() { return g_now.load(); }

void Sync() { ASSERT_TRUE(U_MENU_bUnregisterSubMenuItemWait(kNone, kNone, SEMA_MBOX_STARTUP)); }

void Key(U32 key, KEY_STATE state, CURSOR_POSITION cursor = CURSOR_UP)
{
  MSG_KEY_CHANGE* m = (MSG_KEY_CHANGE*)H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE));
  m->header.Cmd = CMD_ID_KEY_CHANGE;
  m->key = key;
  m->state = state;
  m->count = 1;
  m->cursor = cursor;
  L_MBOX_Send(M_MENU, &m->header.msghdr, EXTREMELY_HIGH_PRIORITY, 0);
  Sync();
  g_now += 600;
}

void Tap(CURSOR_POSITION d)
{
  Key(KEY_BIT_CURSOR, KEY_DOWN, d);
  Key(KEY_BIT_CURSOR, KEY_UP, CURSOR_UP);
}

void SetU(FOURCHARID id, U32 v, DATA_TYPE type = D_UNSIGNED32)
{
  H_DATABASE_bUpdateEverythingU32(id, v, P_NORMAL, type, nullptr, DB_NEVER_STALE);
}

void Start()
{
  static bool started = [] {
    StartServices();
    U_CONVERT_vInitialiseConversionUtility();
    COLOR_vResetTable();
    StartViewTask();
    for (LAYER_ID v : {kView, DEVELOPMENT_VIEW_PRIORITY}) {
      EXPECT_TRUE(U_VIEW_bRegisterLayer(Sea, v, USED_BY_NONE, 0, 0, TRUE, nullptr, nullptr, nullptr));
      EXPECT_TRUE(WaitFor([v] { return T_VIEW_bIsLayerActive(v) != FALSE; }));
    }
    T_MENU_vSetClockForTest(Now);
    SetU(FCC("CVEW"), kView);
    SetU(FCC("CVAS"), SPLIT_FULL_WINDOW);
    StartTask(MENUTASK, M_MENU, SEMA_MBOX_MENU, T_MENU_vMain, FCC("TMNU"));
    SendBare(M_MENU, CMD_ID_RUN_SYSTEM);
    SetU(FCC("SSNS"), 12);
    SetU(FCC("SCOL"), 1);
    SetU(FCC("SCSP"), 5);
    SetU(FCC("SNFL"), 2);
    SetU(FCC("SSCL"), 0);
    SetU(FCC("SZOM"), 1);
    U_MENU_bRegisterTab(kSonarTab, SONAR_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterTab(kNavTab, NAV_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterTab(Setup, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainSliderMenu(kSensitivity, kSonarTab, (MENU_PRIORITY)1, FCC("SSNS"), kTen, nullptr, nullptr,
                                   nullptr, M_BASIC);
    U_MENU_bRegisterMainSelectorMenu(kColors, kSonarTab, (MENU_PRIORITY)2, FCC("SCOL"), 3, kColorChoices, kValues,
                                     M_BASIC);
    U_MENU_bRegisterMainSliderMenu(kChart, kSonarTab, (MENU_PRIORITY)3, FCC("SCSP"), kFast, nullptr, kUltra, nullptr,
                                   M_BASIC);
    U_MENU_bRegisterMainSubMenu(kFilters, kSonarTab, (MENU_PRIORITY)4, kFilterNames, kFilterNames, nullptr, 1, M_BASIC);
    U_MENU_bRegisterMainActionMenu(kCalibrate, kSonarTab, (MENU_PRIORITY)5, nullptr, FALSE, M_BASIC);
    U_MENU_bRegisterSubMenu(kFilters, (MENU_PRIORITY)1, nullptr, M_BASIC);
    U_MENU_bRegisterSubMenuSelectorMenu(kNoise, kFilters, nullptr, (MENU_PRIORITY)1, FCC("SNFL"), 4, kNoiseChoices,
                                        kValues, M_BASIC);
    U_MENU_bRegisterSubMenuSelectorMenu(kSurface, kFilters, nullptr, (MENU_PRIORITY)2, FCC("SSCL"), 4, kNoiseChoices,
                                        kValues, M_BASIC);
    U_MENU_bRegisterMainTabMenu(kRigs, kNavTab, (MENU_PRIORITY)1, kRigTabs, 2, nullptr, nullptr, nullptr, g_rigTabsShown,
                                M_BASIC);
    U_MENU_bRegisterTabMenuSelectorMenu(kUnits, kRigs, kRigDepth, nullptr, (MENU_PRIORITY)1, FCC("SRGU"), 2,
                                        kUnitChoices, kValues, M_BASIC);
    U_MENU_bRegisterTabMenuActionMenu(kZero, kRigs, kRigDepth, nullptr, (MENU_PRIORITY)2, nullptr, FALSE, M_BASIC);
    SetU(FCC("SRGU"), 1);
    U_MENU_bRegisterSwiftelMenu(kView, SPLIT_FULL_WINDOW);
    U_MENU_bRegisterHotSliderMenu(kSensitivity, nullptr, (MENU_PRIORITY)1, FCC("SSNS"), kTen, nullptr, nullptr,
                                  nullptr, M_BASIC, kView, SPLIT_FULL_WINDOW);
    U_MENU_bRegisterHotSelectorMenu(kZoom, nullptr, (MENU_PRIORITY)2, FCC("SZOM"), 2, kZoomChoices, kValues, M_BASIC,
                                    kView, SPLIT_FULL_WINDOW);
    U_MENU_bRegisterHotSliderMenu(kDepthRange, nullptr, (MENU_PRIORITY)3, FCC("SCSP"), kFast, kAuto, nullptr,
                                  nullptr, M_BASIC, kView, SPLIT_FULL_WINDOW);
    Sync();
    return true;
  }();
  ASSERT_TRUE(started);
  DrainKeyMails();
}

void CloseAll()
{
  U_MENU_vClearMenus();
  Sync();
  Key(KEY_BIT_VIEW, KEY_DOWN);
}

// The shown page as a bitmap, the redraw stamp in the corner replaced by its neighbour.
struct Page {
  Canvas c{800, 480};
  explicit Page(const Screen& s)
  {
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 800; x++) *G_BMP_pLogical(c.bmp, (PIXEL)x, (PIXEL)y) = s.at(x, y);
    *G_BMP_pLogical(c.bmp, 799, 0) = s.at(798, 0);
  }
};

int RowCount(const Screen& s, int y, COLOR c)
{
  int n = 0;
  for (int x = 0; x < 800; x++) n += s.at(x, y) == c;
  return n;
}

}  // namespace

TEST(MenuScreens, MainMenuWithTabsAndAHighlightedSlider)
{
  Start();
  CloseAll();
  SetU(FCC("CVEW"), DEVELOPMENT_VIEW_PRIORITY);
  Key(KEY_BIT_MENU, KEY_DOWN);
  SetU(FCC("CVEW"), kView);
  ASSERT_EQ(T_MENU_eActiveMenu(), MAIN_MENU);
  for (int i = 0; i < NUM_TAB_PRIORITIES && T_MENU_aGetActiveMenuTitle() != kSonarTab; i++) Tap(CURSOR_WEST);
  ASSERT_EQ(T_MENU_aGetActiveMenuTitle(), kSonarTab);
  Tap(CURSOR_SOUTH);
  ASSERT_EQ(T_MENU_pGetHighlightedTitle(), kSensitivity);
  Page page(Frame());
  EXPECT_TRUE(GOLDEN_Matches(page.c.bmp, "main_menu"));
}

TEST(MenuScreens, SubMenuOverTheMainMenu)
{
  Start();
  CloseAll();
  SetU(FCC("CVEW"), DEVELOPMENT_VIEW_PRIORITY);
  Key(KEY_BIT_MENU, KEY_DOWN);
  SetU(FCC("CVEW"), kView);
  for (int i = 0; i < NUM_TAB_PRIORITIES && T_MENU_aGetActiveMenuTitle() != kSonarTab; i++) Tap(CURSOR_WEST);
  Tap(CURSOR_SOUTH);
  for (int i = 0; i < 6 && T_MENU_pGetHighlightedTitle() != kFilters; i++) Tap(CURSOR_SOUTH);
  ASSERT_EQ(T_MENU_pGetHighlightedTitle(), kFilters);
  Tap(CURSOR_EAST);
  ASSERT_EQ(T_MENU_eActiveMenu(), MAIN_SUB_MENU);
  Tap(CURSOR_SOUTH);
  Page page(Frame());
  EXPECT_TRUE(GOLDEN_Matches(page.c.bmp, "sub_menu"));
}

TEST(MenuScreens, SwiftelMenuOfThreeRowsEndsAtItsLastRow)
{
  Start();
  CloseAll();
  Key(KEY_BIT_MENU, KEY_DOWN);
  ASSERT_EQ(T_MENU_eActiveMenu(), SWIFTEL_MENU);
  Tap(CURSOR_SOUTH);
  ASSERT_EQ(T_MENU_pGetHighlightedTitle(), kZoom);
  const Screen s = Frame();
  EXPECT_EQ(g_menu.bottomMenuItem, 2) << "the window ends at the last row, not one past it";
  const COLOR outline = gCOLOR_pcolColorTable[32];
  EXPECT_GT(RowCount(s, 315, outline), 300) << "box of three rows: lower edge at 478 - 3 x 54";
  EXPECT_EQ(RowCount(s, 313, outline), 0);
  Page page(s);
  EXPECT_TRUE(GOLDEN_Matches(page.c.bmp, "swiftel_menu"));
}

TEST(MenuScreens, PowerKeyPanelWithTheLightRowSelected)
{
  Start();
  CloseAll();
  SetU(FCC("SQCD"), TRUE);
  SetU(FCC("SBAK"), 7);
  SetU(FCC("SSEN"), 1);
  L_SEMA_SetPending(SEMA_DISPINIT_COMPLETE);
  StartTask(DISPTASK, M_DISPLAY, SEMA_MBOX_DISPLAY, T_DISPLAY_vMain, FCC("TDSP"));
  ASSERT_EQ(L_SEMA_WaitTicks(SEMA_DISPINIT_COMPLETE, 3000), 0);
  SendBare(M_DISPLAY, CMD_ID_RUN_SYSTEM);
  SendKey(M_DISPLAY, KEY_BIT_POWER, KEY_DOWN);
  ASSERT_TRUE(WaitFor([] { return T_VIEW_bIsLayerActive(CONTRAST_LAYER) != FALSE; }));
  SendKey(M_DISPLAY, KEY_BIT_CURSOR, KEY_DOWN, CURSOR_SOUTH);
  SendKey(M_DISPLAY, KEY_BIT_CURSOR, KEY_UP, CURSOR_UP);
  ASSERT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  Page page(Frame());
  EXPECT_TRUE(GOLDEN_Matches(page.c.bmp, "control_panel"));
  SendKey(M_DISPLAY, KEY_BIT_EXIT, KEY_DOWN);
  SendKey(M_DISPLAY, KEY_BIT_EXIT, KEY_DOWN);
  EXPECT_TRUE(WaitFor([] { return T_VIEW_bIsLayerActive(CONTRAST_LAYER) == FALSE; }));
}

TEST(MenuScreens, TabbedMenuAtTheLeftEdge)
{
  Start();
  CloseAll();
  SetU(FCC("CVEW"), DEVELOPMENT_VIEW_PRIORITY);
  Key(KEY_BIT_MENU, KEY_DOWN);
  SetU(FCC("CVEW"), kView);
  for (int i = 0; i < NUM_TAB_PRIORITIES && T_MENU_aGetActiveMenuTitle() != kNavTab; i++) Tap(CURSOR_EAST);
  ASSERT_EQ(T_MENU_aGetActiveMenuTitle(), kNavTab);
  Tap(CURSOR_SOUTH);
  ASSERT_EQ(T_MENU_pGetHighlightedTitle(), kRigs);
  Tap(CURSOR_EAST);
  ASSERT_EQ(T_MENU_eActiveMenu(), MAIN_TAB_MENU);
  Tap(CURSOR_SOUTH);
  Page page(Frame());
  EXPECT_TRUE(GOLDEN_Matches(page.c.bmp, "tabbed_menu"));
}
