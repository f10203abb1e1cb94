// The accessory and ice menus as the menu task receives them: the menu mail is read back into
// a model of the menus (item by place and title) so that a test sees what is registered after
// a sequence of registrations and removals.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "../lsvc/lsvc_fixture.h"
#include "h_database.h"
#include "h_memory.h"
#include "s_transducer_acc.h"
#include "t_startup.h"
#include "u_menu.h"


namespace {

using Key = std::tuple<DB_TEXT_TABLE, int, int, std::string>;  // tab (or none), view, split, title
using Window = std::pair<int, int>;

struct AccMenus : ::testing::Test {
  std::map<Key, MENU_DESCRIPTOR> items;

  void SetUp() override
  {
    static bool started = [] {
      lsvc_test::InitServiceLayer();
      H_DATABASE_vInit();
      return true;
    }();
    (void)started;
    vMenuJigging(0, 0);  // a registered jigging item from an earlier test goes
    for (FOURCHARID k : {FCC("SICE"), FCC("CCST"), FCC("ELPM")}) H_DATABASE_vDeleteEntry(k);
    H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    Read();
    items.clear();
  }
  void TearDown() override { H_DATABASE_vDeleteEntry(FCC("TMNU")); }

  static void Set(const char (&key)[5], U32 v)
  {
    H_DATABASE_bUpdateEverythingU32(FCC(key), v, P_HIGHEST, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  void Read()
  {
    while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_MENU)) {
      if (g->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
        auto* m = (MSG_ADD_MENU_ITEM*)g;
        const int view = m->pTabName ? 0 : (int)m->view, split = m->pTabName ? 0 : (int)m->splitType;
        items[Key{m->pTabName, view, split, m->descriptor.pMenuName[0]}] = m->descriptor;
      } else if (g->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
        auto* m = (MSG_REMOVE_MENU*)g;
        const int view = m->pTabName ? 0 : (int)m->view, split = m->pTabName ? 0 : (int)m->splitType;
        items.erase(Key{m->pTabName, view, split, m->pMenuName[0]});
      }
      H_MEMORY_vDumpMail(&g->msghdr);
    }
  }
  std::set<std::string> Titles(DB_TEXT_TABLE tab)
  {
    Read();
    std::set<std::string> s;
    for (auto& [k, d] : items)
      if (std::get<0>(k) == tab) s.insert(std::get<3>(k));
    return s;
  }
  // Window -> key of the hot selector of that title.
  std::map<Window, std::string> Hot(const std::string& title)
  {
    Read();
    std::map<Window, std::string> m;
    for (auto& [k, d] : items) {
      if (std::get<0>(k) || std::get<3>(k) != title) continue;
      const FOURCHARID f = d.parameters.selector.FourCharId;
      std::string key;
      for (int i = 0; i < 4; i++) key += (char)FCC_cChar(f, i);
      m[{std::get<1>(k), std::get<2>(k)}] = d.control == M_SELECTION_BOX ? key : "";
    }
    return m;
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
    EXPECT_EQ(Hot(c.title), expected) << c.title;
    EXPECT_EQ(Hot(c.title).count({CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW}), 1u);
    c.fn(FALSE);
    EXPECT_TRUE(Hot(c.title).empty()) << c.title;
  }
}

TEST_F(AccMenus, LowBatteryAlarmRegisteredOnceInAlarms)
{
  vMenuPellorBatteryLow(TRUE);
  vMenuPellorBatteryLow(TRUE);
  Read();
  EXPECT_EQ(Titles(Alarms), std::set<std::string>{"Pellor - Low Battery"});
  const MENU_DESCRIPTOR& d = items.begin()->second;
  EXPECT_EQ(d.parameters.selector.FourCharId, FCC("SCLB"));
  EXPECT_EQ(d.menuPriority, MENU_PELLOR_LOW_BAT);
  vMenuPellorBatteryLow(FALSE);
  EXPECT_TRUE(Titles(Alarms).empty());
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
    const auto hot = Hot("Jigging Mode");
    EXPECT_EQ(hot.size(), c.windows) << c.id2D << "/" << c.idSI;
    for (auto& [w, key] : hot) EXPECT_EQ(key, "YJIG");
  }
  // The item appears exactly once per 2-D window, not once per call.
  vMenuJigging(9, 5);
  vMenuJigging(9, 5);
  Read();
  size_t n = 0;
  for (auto& [k, d] : items) n += std::get<3>(k) == "Jigging Mode";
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
    EXPECT_TRUE(Hot("Jigging Mode").empty());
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
  EXPECT_EQ(Titles(S_TRANSDUCER_TEXT_Sonar), std::set<std::string>{"Ice Fishing"});
  EXPECT_TRUE(Hot("Flasher Style").empty());
  // Ice mode: "Open Water" replaces it and the flasher items come.
  Set("SICE", TRUE);
  vMenuIceFishing();
  EXPECT_EQ(Titles(S_TRANSDUCER_TEXT_Sonar), std::set<std::string>{"Open Water"});
  EXPECT_EQ(Hot("Flasher Style"), flasherStyle);
  EXPECT_EQ(Hot("Reset Bottom Zoom"), zoomRight);
  EXPECT_EQ(Hot("Show Cursor"), zoomRight);
  // The demo unit offers no mode switch, but the flasher items stay.
  items.clear();
  Set("CCST", STATE_POINT_OF_SALE);
  vMenuIceFishing();
  EXPECT_TRUE(Titles(S_TRANSDUCER_TEXT_Sonar).empty());
  EXPECT_EQ(Hot("Flasher Style"), flasherStyle);
}

}  // namespace
