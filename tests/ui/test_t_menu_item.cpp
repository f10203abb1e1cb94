// The highlighted row, the quick set-up menu and the confirmation layer, drawn from menu state
// built by hand into bitmaps and read back.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <utility>

#include "canvas.h"
#include "text_env.h"
#include "lsvc_fixture.h"
#include "g_art.h"
#include "g_color.h"
#include "g_line.h"
#include "golden.h"
#include "h_database.h"
#include "t_menu.h"
#include "t_menu_draw.h"
#include "t_menu_seam.h"
#include "u_convert.h"
#include "u_dialog.h"
#include "u_menu_priority.h"
#include "u_view.h"

static ::testing::Environment* const s_tMenuItemEnv = ::testing::AddGlobalTestEnvironment(new TextEnvironment);

namespace {

#define T27(s) {s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s}
typedef const char* const TEXT[27];
TEXT kWaypoint = T27("Waypoint"), kDelete = T27("Delete"), kRename = T27("Rename"), kDepth = T27("Depth"),
     kA = T27("A"), kB = T27("B"), kC = T27("C"), kD = T27("D"), kE = T27("E");

const COLOR kItemBg = 0x2A8F;

class MenuItem : public ::testing::Test {
 protected:
  MENU_ITEM items[6] = {};
  void SetUp() override
  {
    static bool once = [] {
      lsvc_test::InitServiceLayer();
      U_CONVERT_vInitialiseConversionUtility();
      COLOR_vResetTable();
      return true;
    }();
    (void)once;
    memset(&g_menu.activeMenuList, 0, sizeof g_menu.activeMenuList);
    g_menu.quickMenu.numMenuItems = 0;
    g_menu.numActiveMenuItems = 0;
    g_menu.activeMenuItemIndex = 0;
    g_menu.topMenuItem = g_menu.bottomMenuItem = 0;
    g_menu.bIceModel = FALSE;
  }
  // The menu state points into this case's items: it goes with them, as a menu task would start.
  void TearDown() override
  {
    g_menu = MENU_STATE{};
    g_menu.activeMenu = NO_MENU;
  }
  void List(int n)
  {
    for (int i = 0; i < n; i++) g_menu.activeMenuList[i] = &items[i];
    g_menu.numActiveMenuItems = (S16)n;
  }
  static COLOR C(U32 i) { return gCOLOR_pcolColorTable[i]; }
};

}  // namespace

TEST_F(MenuItem, ConfirmationAsksWithTheChosenActionAndTheTitle)
{
  static const DB_TEXT_TABLE choices[] = {kDelete, kRename};
  items[0].pMenuTitle = kWaypoint;
  items[0].control = M_ACTION_LIST;
  items[0].parameters.actionList.pActionListChoices = choices;
  items[0].parameters.actionList.numberChoices = 2;
  items[0].value.u32Val = 1;
  List(1);
  Canvas drawn(800, 480, kItemBg), expected(800, 480, kItemBg);
  T_MENU_vDrawConfirmMenuLayer(drawn.bmp, nullptr);
  U_DIALOG_vDrawDialogWithConfirm(expected.bmp, "Confirm:", "Rename Waypoint", U_MENU_pRegularFont(17), "No", "Yes",
                                  JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, TRUE, TRUE, FALSE, 0);
  EXPECT_EQ(drawn.changed(kItemBg), expected.changed(kItemBg));
  EXPECT_GT(drawn.changed(kItemBg).size(), 1000u);
}

TEST_F(MenuItem, QuickMenuIsAtLeast418WideAndEndsAtTheHighlightedRow)
{
  TEXT* titles[] = {&kA, &kB, &kC, &kD, &kE};
  for (int i = 0; i < 5; i++) items[i].pMenuTitle = *titles[i], items[i].control = M_ACTION;
  List(5);
  g_menu.quickMenu.numMenuItems = 5;
  g_menu.activeMenu = QUICK_SETUP_MENU;
  g_menu.activeMenuItemIndex = 4;
  g_menu.topMenuItem = 0, g_menu.bottomMenuItem = 3;
  Canvas page(800, 480, kItemBg);
  T_MENU_vDrawQuickMenuLayer(page.bmp, nullptr);
  EXPECT_EQ(g_menu.bottomMenuItem, 4);
  EXPECT_EQ(g_menu.topMenuItem, 1) << "four rows shown, the highlighted one last";
  const int x = (800 - 418) / 2 - 1, y0 = 438 - 5 * 54;
  EXPECT_EQ(page.at((PIXEL)x, (PIXEL)y0), C(32));
  EXPECT_EQ(page.at((PIXEL)(x + 419), (PIXEL)(y0 + 10)), C(32)) << "the box is 418 + 2 wide";
  EXPECT_NE(page.at((PIXEL)(x - 1), (PIXEL)(y0 + 10)), C(32));
  EXPECT_EQ(g_activeItemAnchor.y, 386 - 3 * 54);
}

TEST_F(MenuItem, NumericEntryBoxIsCentredInTheHighlightedRow)
{
  static const MENU_LIMITS limits[] = {{U_NONE, 0.0f, 150.0f, 0.1f}};
  MENU_ITEM* p = &items[0];
  p->pMenuTitle = kDepth;
  p->control = M_NUMERIC_ENTRY;
  p->dataFormat = DF_FLOAT;
  p->parameters.numEntry.pLimits = limits;
  p->parameters.numEntry.maxValue.fVal = 150.0f;
  p->parameters.numEntry.u8precision = 1;
  p->unitsValue.fVal = 42.5f;
  List(1);
  g_u32MinMenuWidth = 400;
  g_activeItemAnchor = {100, 200};
  Canvas page(800, 480, kItemBg);
  T_MENU_vDrawMenuActiveItem(page.bmp, nullptr);
  const int box = (int)G_STRING_u32GetWidth(U_MENU_pBoldFont(14), "0000") + 6, bx = 100 + (400 - box) / 2;
  // the box's sides (its top and bottom lie under the focus frame) and its fill
  EXPECT_EQ(page.at((PIXEL)bx, 227), C(67));
  EXPECT_EQ(page.at((PIXEL)(bx + box - 1), 227), C(67));
  EXPECT_EQ(page.at((PIXEL)(bx + 1), 204), C(66));
  EXPECT_EQ(page.at(101, 200), C(241)) << "focus frame";
}

namespace {

// The left edge and the width of the title bar's outer outline (colour 32 along y = 440).
std::pair<int, int> TitleBar(const Canvas& page, COLOR frame)
{
  int left = -1, right = -1;
  for (int x = 0; x < 800; x++)
    if (page.at((PIXEL)x, 440) == frame) {
      if (left < 0) left = x;
      right = x;
    }
  return {left, right - left + 1};
}

}  // namespace

TEST_F(MenuItem, FixedPlacementListsPutTheirMenusAtTheLeftEdge)
{
  static TEXT other = T27("Other");
  struct Case {
    ACTIVE_MENU menu;
    DB_TEXT_TABLE name;
    int left, width;  // of the outline: the menu's width + 2; -1: centred
  } cases[] = {
      {MAIN_SUB_MENU, Depthora, 0, 412},         {MAIN_SUB_MENU_2, CHIRP_Config, 0, 412},
      {MAIN_SUB_MENU, other, -1, 412},           {FLOATING_MENU, Harbor, 0, 380},
      {FLOATING_MENU, Hardness_Options, 0, 412}, {FLOATING_MENU, other, -1, 412},
      {MAIN_SUB_MENU_3, Trigger_Delays, 800 - 412, 412},  // its outline ends at the edge
  };
  items[0].pMenuTitle = kA, items[0].control = M_ACTION;
  List(1);
  for (const Case& c : cases) {
    g_menu.activeMenu = c.menu;
    g_menu.menuLevel = 1;
    g_menu.activeSubMenu[0] = 0;  // the open level's slot (level 1 at index 0)
    g_menu.subMenus[0].pSubMenuName = c.name;
    g_menu.activeFloatingMenu = 0;
    g_menu.floatingMenus[0].pFloatingMenuName = c.name;
    g_menu.floatingMenus[0].bDisplayAltName = FALSE;
    g_menu.topSubMenuItem = g_menu.topFloatingMenuItem = g_menu.bottomMenuItem = 0;
    Canvas page(800, 480, kItemBg);
    T_MENU_vDrawSubMenuLayer(page.bmp, nullptr);
    const auto [left, width] = TitleBar(page, C(32));
    const std::string what = std::string(c.name[0]) + " as menu " + std::to_string(c.menu);
    EXPECT_EQ(width, c.width) << what;
    if (c.left >= 0) {
      EXPECT_EQ(left, c.left) << what;
    } else {
      EXPECT_GT(left, 0) << what;
    }
  }
  g_menu.activeMenu = NO_MENU;
}

// On an NMEA 2000 page the highlighted readout slot's picture stands right of the menu, which is
// at the left edge; on any other view, or for a row that is no readout slot, nothing is drawn there.
TEST_F(MenuItem, TheHighlightedReadoutSlotsPictureStandsRightOfTheMenuOnlyOnTheNmea2kPages)
{
  static TEXT readouts = T27("Select Readouts");
  items[0].pMenuTitle = kA, items[0].control = M_ACTION;
  items[0].pMenuIcon = &ZZ_Q500_gauge_readout1;
  List(1);
  g_menu.activeMenu = MAIN_SUB_MENU;
  g_menu.menuLevel = 1;
  g_menu.activeSubMenu[0] = 0;
  g_menu.subMenus[0].pSubMenuName = readouts;
  g_menu.topSubMenuItem = g_menu.bottomMenuItem = 0;
  struct Case {
    U32 view;
    MENU_PRIORITY priority;
    bool shown;
  } cases[] = {
      {NMEA2K_GAGUE_VIEW, MENU_NMEA2K_DATA_BOX1, true},
      {NMEA2K_DATA_VIEW, (MENU_PRIORITY)(MENU_NMEA2K_DATA_BOX1 + 8), true},
      {SONAR_VIEW_PRIORITY, MENU_NMEA2K_DATA_BOX1, false},
      {NMEA2K_GAGUE_VIEW, MENU_DIGITAL_READOUTS, false},
  };
  for (const Case& c : cases) {
    H_DATABASE_bUpdateEverythingS32(FCC("CVEW"), (S32)c.view, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    items[0].priority = c.priority;
    Canvas page(800, 480, kItemBg);
    T_MENU_vDrawSubMenuLayer(page.bmp, nullptr);
    const auto [left, width] = TitleBar(page, C(32));
    const std::string what = "view " + std::to_string(c.view) + ", priority " + std::to_string(c.priority);
    if (c.priority != MENU_DIGITAL_READOUTS) {
      EXPECT_EQ(10, left) << what << ": a readout slot's menu stands at x = 10";
    }
    // The picture's box: 8 pixels right of the menu, its top at the title bar's foot.
    const int px = left + (width - 2) + 8;
    int inside = 0, outside = 0;
    for (int y = 0; y < 480; y++)
      for (int x = left + width; x < 800; x++) {
        const bool in = x >= px && x < px + 246 && y >= 442 - 151 && y < 442;
        if (page.at((PIXEL)x, (PIXEL)y) != kItemBg) (in ? inside : outside)++;
      }
    EXPECT_EQ(0, outside) << what;
    if (c.shown) {
      EXPECT_GT(inside, 246 * 151 / 2) << what;
    } else {
      EXPECT_EQ(0, inside) << what;
    }
  }
  g_menu.activeMenu = NO_MENU;
}

// The four full-screen pages of their own get the mask over the whole page before a menu or a
// dialog: black at 55 % over every pixel, so that each channel keeps 45 % of the page's and the
// page still shows through; every other view is left as it is. The page holds every level of each
// channel, so that a flat fill, or a mask that hides the page, shows.
TEST_F(MenuItem, TheMaskDimsTheWholePageOfTheFourFullScreenViewsOnly)
{
  struct Case {
    U32 view;
    bool masked;
  } cases[] = {{DIAGNOSTIC_SELF_TEST, true},         {DIAGNOSTIC_GPS_CARTOGRAPHY, true}, {DIAGNOSTIC_ACCESSORY_CATALOG, true},
               {CAPTURE_REVIEW_VIEW_PRIORITY, true}, {SONAR_VIEW_PRIORITY, false},       {CHART_VIEW_PRIORITY, false}};
  const auto content = [](PIXEL x, PIXEL y) { return RGB565(x % 32, y % 64, (x / 32 + y) % 32); };
  // a channel of `levels` levels, 45 % of `was` (one level either way: the blend's rounding)
  const auto dimmed = [](unsigned was, unsigned now, unsigned levels) {
    const double want = was * 0.45;
    return now < levels && now + 1 >= want && now <= want + 1;
  };
  for (const Case& c : cases) {
    H_DATABASE_bUpdateEverythingS32(FCC("CVEW"), (S32)c.view, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    Canvas page(800, 480);
    for (PIXEL y = 0; y < 480; y++)
      for (PIXEL x = 0; x < 800; x++) *G_BMP_pLogical(page.bmp, x, y) = content(x, y);
    T_MENU_vDrawMaskBackground(page.bmp);
    int wrong = 0;
    std::string first;
    for (PIXEL y = 0; y < 480; y++)
      for (PIXEL x = 0; x < 800; x++) {
        const COLOR was = content(x, y), now = page.at(x, y);
        const bool ok = c.masked ? dimmed(was >> 11, now >> 11, 32) && dimmed((was >> 5) & 63, (now >> 5) & 63, 64) &&
                                       dimmed(was & 31, now & 31, 32)
                                 : now == was;
        if (!ok && wrong++ == 0)
          first = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(was) + " -> " + std::to_string(now);
      }
    EXPECT_EQ(0, wrong) << c.view << (c.masked ? ": the whole page dimmed, corner to corner" : ": left as it is")
                        << "; the first at " << first;
  }
}

// A sub menu over the self-test page: the mask first, then the menu on top of it.
TEST_F(MenuItem, ASubMenuOverTheSelfTestPageStandsOnTheMask)
{
  static TEXT settings = T27("Self Test");
  TEXT* titles[] = {&kA, &kB, &kC};
  for (int i = 0; i < 3; i++) items[i].pMenuTitle = *titles[i], items[i].control = M_ACTION;
  List(3);
  g_menu.activeMenu = MAIN_SUB_MENU;
  g_menu.menuLevel = 1;
  g_menu.activeSubMenu[0] = 0;
  g_menu.subMenus[0].pSubMenuName = settings;
  g_menu.topSubMenuItem = 0, g_menu.bottomMenuItem = 2;
  H_DATABASE_bUpdateEverythingS32(FCC("CVEW"), (S32)DIAGNOSTIC_SELF_TEST, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  Canvas page(800, 480, 0xFFFF);
  for (PIXEL y = 12; y < 480; y += 24) G_LINE_vDrawRows(page.bmp, 0x001F, 0, 799, y, y);  // the page's own lines
  T_MENU_vDrawSubMenuLayer(page.bmp, nullptr);
  EXPECT_NE(0xFFFF, page.at(799, 1)) << "the page right of the menu is dimmed";
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "sub_menu_self_test"));
  g_menu.activeMenu = NO_MENU;
}

#undef T27
