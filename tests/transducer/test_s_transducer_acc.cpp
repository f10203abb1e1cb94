// The accessory and ice menus as the menu task receives them: the menu mail is read back into
// a model of the menus (item by place and title) so that a test sees what is registered after
// a sequence of registrations and removals.
#include "s_transducer_acc.h"
#include "sonar_menu_model.h"
#include "t_startup.h"

using namespace sonar_menu_test;

namespace {

struct AccMenus : MenuModel {
  void SetUp() override
  {
    MenuModel::SetUp();
    vMenuJigging(0, 0);  // a registered jigging item from an earlier test goes
    Read();
    items.clear();
  }
};

TEST_F(AccMenus, DownriggerItemsOnePerWindowEachWithItsOwnKey)
{
  struct Case {
    void (*fn)(BOOLEAN);
    const char* title;
    char letter;
  } cases[] = {{vMenuPellorWeight, "Show Pellor Weight", 'W'}, {vMenuProbrixData, "Probrix Data", 'H'}};
  for (const Case& c : cases) {
    c.fn(TRUE);
    std::map<Window, std::string> expected;
    for (int i = 0; i < NUM_PELLOR_VIEWS; i++)
      expected[{AllPellorViews[i].eView, AllPellorViews[i].eSplit}] = std::string("SC") + c.letter + (char)('0' + i);
    EXPECT_EQ(HotKeys(c.title), expected) << c.title;
    EXPECT_EQ(HotKeys(c.title).count({CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW}), 1u);
    c.fn(FALSE);
    EXPECT_TRUE(HotKeys(c.title).empty()) << c.title;
  }
}

TEST_F(AccMenus, LowBatteryAlarmRegisteredOnceInAlarms)
{
  vMenuPellorBatteryLow(TRUE);
  vMenuPellorBatteryLow(TRUE);
  Read();
  EXPECT_EQ(In(Alarms), std::set<std::string>{"Pellor - Low Battery"});
  const MENU_DESCRIPTOR& d = items.begin()->second;
  EXPECT_EQ(d.parameters.selector.FourCharId, FCC("SCLB"));
  EXPECT_EQ(d.menuPriority, MENU_PELLOR_LOW_BAT);
  vMenuPellorBatteryLow(FALSE);
  EXPECT_TRUE(In(Alarms).empty());
}

TEST_F(AccMenus, JiggingFollowsTheTransducerPair)
{
  struct Case {
    U32 id2D, idSI;
    size_t windows;
  } cases[] = {
      {1, 5, 0},  {9, 0, 0},  {2, 5, NUM_2D_VIEWS}, {9, 5, NUM_2D_VIEWS}, {10, 5, NUM_2D_VIEWS},
      {25, 5, NUM_2D_VIEWS}, {26, 5, NUM_2D_VIEWS}, {26, 5, NUM_2D_VIEWS},  // again: once
      {9, 0, 0},  {9, 0, 0},  {3, 7, 0},
  };
  for (const Case& c : cases) {
    vMenuJigging(c.id2D, c.idSI);
    const auto hot = HotKeys("Jigging Mode");
    EXPECT_EQ(hot.size(), c.windows) << c.id2D << "/" << c.idSI;
    for (auto& [w, key] : hot) EXPECT_EQ(key, "YJIG");
  }
  // The item appears exactly once per 2-D window, not once per call.
  vMenuJigging(9, 5);
  vMenuJigging(9, 5);
  Read();
  size_t n = 0;
  for (auto& [k, d] : items) n += std::string(std::get<4>(k)[0]) == "Jigging Mode";
  EXPECT_EQ(n, (size_t)NUM_2D_VIEWS);
}

TEST_F(AccMenus, JiggingTurnedOffOnlyWhenSINoLongerPinged)
{
  struct Case {
    U32 localPingMask;
    BOOLEAN expected;
  } cases[] = {{0x1, FALSE}, {0x4 | 0x1, TRUE}};
  for (const Case& c : cases) {
    Set("ELPM", c.localPingMask);
    H_DATABASE_bUpdateEverythingBoolean(FCC("YJIG"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    vMenuJigging(9, 5);
    vMenuJigging(9, 0);
    BOOLEAN jig = FALSE;
    H_DATABASE_bFetchBoolean(FCC("YJIG"), &jig, nullptr, nullptr);
    EXPECT_EQ(jig, c.expected) << c.localPingMask;
    EXPECT_TRUE(HotKeys("Jigging Mode").empty());
  }
}

TEST_F(AccMenus, IceFishingSwitchAndFlasherItems)
{
  const std::map<Window, std::string> flasherStyle = {{{SONAR_FLASHER_ICE_PRIORITY, SPLIT_FULL_WINDOW}, "SSRF"},
                                                      {{SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_LEFT_WINDOW}, "SSRF"},
                                                      {{CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW}, "SSRF"},
                                                      {{SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_LEFT_WINDOW}, "SSRF"}};
  const std::map<Window, std::string> zoomRight = {{{SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW}, ""}};
  // Open water: only "Ice Fishing" is offered.
  Set("SICE", FALSE);
  vMenuIceFishing();
  EXPECT_EQ(In(S_TRANSDUCER_TEXT_Sonar), std::set<std::string>{"Ice Fishing"});
  EXPECT_TRUE(HotKeys("Flasher Style").empty());
  // Ice mode: "Open Water" replaces it and the flasher items come.
  Set("SICE", TRUE);
  vMenuIceFishing();
  EXPECT_EQ(In(S_TRANSDUCER_TEXT_Sonar), std::set<std::string>{"Open Water"});
  EXPECT_EQ(HotKeys("Flasher Style"), flasherStyle);
  EXPECT_EQ(HotKeys("Reset Bottom Zoom"), zoomRight);
  EXPECT_EQ(HotKeys("Show Cursor"), zoomRight);
  // The demo unit offers no mode switch, but the flasher items stay.
  items.clear();
  Set("CCST", STATE_POINT_OF_SALE);
  vMenuIceFishing();
  EXPECT_TRUE(In(S_TRANSDUCER_TEXT_Sonar).empty());
  EXPECT_EQ(HotKeys("Flasher Style"), flasherStyle);
}

}  // namespace
