// The fish-search task and its menu: opening lakes (loaded or not, another one, one whose data
// cannot be loaded), the "Species" tab from the lake's conditions, the settings it follows, and
// the keys through the levels of the menu.
#include "quarrow_fixture.h"

using namespace fish_test;

TEST_F(QuarrowTest, OpeningALakeBuildsItsSpeciesAndReopeningKeepsTheCriteria)
{
  Open(0);
  ASSERT_TRUE(T_QUARROW_bMenuIsUp());
  EXPECT_TRUE(g_QUARROW.bVUSKLoadingComplete.load());
  EXPECT_STREQ(g_QUARROW.cLakeName, "Birch Lake");
  EXPECT_EQ(g_QUARROW.s16CurrentTab, VUSK_OPTIONS);
  EXPECT_EQ(Choices(Item(VUSK_SPECIES, T_QUARROW_txtTargetSpecies)), (std::vector<std::string>{"Walleye", "UNKNOWN"}));
  EXPECT_EQ(Choices(Item(VUSK_SPECIES, T_QUARROW_txtTimeOfYear)), (std::vector<std::string>{"Summer", "Spring"}));
  EXPECT_EQ(Choices(Item(VUSK_SPECIES, T_QUARROW_txtTimeOfDay)), (std::vector<std::string>{"Select", "Morning"}))
      << "a first time of day named \"None\" shows \"Select\"";

  // Another species refills both lists from its first season; criteria stay through a close.
  ToTab(VUSK_SPECIES);
  ToRow(1);
  Key(CURSOR_EAST);
  EXPECT_EQ(U32Item("CS01"), 1u);
  EXPECT_EQ(Choices(Item(VUSK_SPECIES, T_QUARROW_txtTimeOfYear)), (std::vector<std::string>{"Winter"}));
  EXPECT_EQ(Choices(Item(VUSK_SPECIES, T_QUARROW_txtTimeOfDay)), (std::vector<std::string>{"UNKNOWN"}));
  Set("CS10", 1);
  Exit(), Exit();
  EXPECT_FALSE(T_QUARROW_bMenuIsUp());
  Open(0);
  EXPECT_TRUE(T_QUARROW_bMenuIsUp());
  EXPECT_EQ(g_QUARROW.s16CurrentTab, VUSK_OPTIONS) << "reopened on \"Options\"";
  EXPECT_EQ(U32Item("CS01"), 1u) << "the loaded lake keeps its criteria";
  EXPECT_EQ(U32Item("CS10"), 1u);

  // Another lake: every criterion back to its default, its own species.
  T_QUARROW_vResetQuarrowMenuStatus(FALSE);
  Open(1);
  EXPECT_STREQ(g_QUARROW.cLakeName, "Cedar Lake");
  EXPECT_EQ(Choices(Item(VUSK_SPECIES, T_QUARROW_txtTargetSpecies)), (std::vector<std::string>{"Crappie"}));
  EXPECT_EQ(U32Item("CS01"), 0u);
  EXPECT_EQ(U32Item("CS10"), 0u);
  EXPECT_EQ(U32Item("CS08"), 1u);
  EXPECT_EQ(U32Item("CS07"), 1u);
  EXPECT_TRUE(Notes().empty()) << "rebuilding for a lake clears without \"Criteria Cleared\"";
}

TEST_F(QuarrowTest, TheFirstOpeningRebuildsAndALakeThatCannotLoadClosesTheMenu)
{
  ASSERT_TRUE(Vusk_LoadLakeData("/mnt/mmc0/lakes", "birch", "Birch Lake"));  // taken up before the first opening
  Open(0);
  EXPECT_EQ(Item(VUSK_SPECIES, T_QUARROW_txtTargetSpecies)->s16NumChoices, 2);

  lake_package::WriteFile(Card(0) + "/lakes/cedar/data.qw", std::string("broken"));
  Open(1);
  EXPECT_FALSE(T_QUARROW_bMenuIsUp()) << "the keys and the layer go back";
  T_QUARROW_vResetQuarrowMenuStatus(FALSE);
  T_QUARROW_vSetupQuarrowMenu(7);  // no such record
  EXPECT_FALSE(T_QUARROW_bMenuIsUp());
}

TEST_F(QuarrowTest, SettingsChangesKeepTheDependentItems)
{
  Open(0);
  // "Entire Lake" is exclusive of the sub-regions
  Set("CS12", 1);
  EXPECT_EQ(U32Item("CS08"), 0u);
  Set("CS09", 1), Set("CS12", 0);
  EXPECT_EQ(U32Item("CS08"), 0u) << "\"Inlets\" still set";
  Set("CS09", 0);
  EXPECT_EQ(U32Item("CS08"), 1u);
  EXPECT_EQ(Item(VUSK_ADVANCED, T_QUARROW_txtEntireLake, T_QUARROW_txtLakeRegion)->s16CurrentSelection, 1);

  // "Depth Start" and "Depth End" stay in order
  Set("CS14", 8), Set("CS13", 12);
  EXPECT_EQ(U32Item("CS14"), 12u);
  Set("CS14", 3);
  EXPECT_EQ(U32Item("CS13"), 3u);

  struct Case {
    const char* key;
    U32 value;
    DB_TEXT_TABLE owner, row;
    bool active;
  } cases[] = {
      {"CS39", 3, T_QUARROW_txtDepthSlope, T_QUARROW_txtDepthStart, true},
      {"CS39", 3, T_QUARROW_txtDepthSlope, T_QUARROW_txtDepth, false},
      {"CS39", 1, T_QUARROW_txtDepthSlope, T_QUARROW_txtDepth, true},
      {"CS39", 9, T_QUARROW_txtDepthSlope, T_QUARROW_txtDepth, true},  // above 3: ignored
      {"CS39", 0, T_QUARROW_txtDepthSlope, T_QUARROW_txtDepthEnd, false},
      {"CS28", 2, T_QUARROW_txtSunAndDirection, T_QUARROW_txtSeason, true},
      {"CS28", 0, T_QUARROW_txtSunAndDirection, T_QUARROW_txtTimeOfDay, false},
      {"CS31", 1, T_QUARROW_txtProximity, T_QUARROW_txtDistanceFrom, true},
      {"CS35", 1, T_QUARROW_txtStructure, T_QUARROW_txtLimitSpots, true},
      {"CS35", 0, T_QUARROW_txtStructure, T_QUARROW_txtLimitSpots, false},
  };
  for (const Case& c : cases) {
    Set(c.key, c.value);
    EXPECT_EQ(Item(VUSK_ADVANCED, c.row, c.owner)->bActive != FALSE, c.active) << c.key << " " << c.value << " " << c.row[0];
  }

  // the depth unit: non-zero depths converted, zeros kept, fathoms taken as feet
  Set("CS13", 0), Set("CS14", 50);
  Set("SUDP", U_FATHOMS);
  EXPECT_EQ(U32Item("CS14"), 50u);
  Set("SUDP", U_METRES);
  EXPECT_EQ(U32Item("CS14"), 15u);
  EXPECT_EQ(U32Item("CS13"), 0u);
  EXPECT_EQ(Item(VUSK_ADVANCED, T_QUARROW_txtDepthEnd, T_QUARROW_txtDepthSlope)->s16CurrentSelection, 15);
}

TEST_F(QuarrowTest, KeysStepThroughTheLevelsAndExitStepsBack)
{
  Open(0);
  ToTab(VUSK_ADVANCED);
  ToRow(1);  // "Preset Searches"
  Key(CURSOR_EAST);
  ASSERT_NE(g_QUARROW.pFirstSubmenu, nullptr);
  Key(CURSOR_SOUTH), Key(CURSOR_SOUTH);  // "Deep"
  Key(CURSOR_EAST);
  ASSERT_NE(g_QUARROW.pFirstFlyoutSubmenu, nullptr);
  EXPECT_STREQ(T_QUARROW_pEnglish(T_QUARROW_pSelectedRow()->pMenuTitle), "Deep");
  Key(CURSOR_NORTH);
  EXPECT_STREQ(T_QUARROW_pEnglish(T_QUARROW_pSelectedFlyoutRow()->pMenuTitle), "Feeding Shelves") << "from the first to the last";

  Exit();
  EXPECT_EQ(g_QUARROW.pFirstFlyoutSubmenu, nullptr);
  EXPECT_NE(g_QUARROW.pFirstSubmenu, nullptr) << "back on the \"Preset Searches\" list";
  Exit();
  EXPECT_EQ(g_QUARROW.pFirstSubmenu, nullptr);
  EXPECT_EQ(g_QUARROW.tabs[VUSK_ADVANCED].s16CurrentMenuIndex, 1);
  Exit();
  EXPECT_EQ(g_QUARROW.tabs[VUSK_ADVANCED].s16CurrentMenuIndex, 0);
  EXPECT_TRUE(T_QUARROW_bMenuIsUp());
  Signals().clear();
  Exit();
  EXPECT_FALSE(T_QUARROW_bMenuIsUp());
  EXPECT_EQ(Signals(), std::vector<SEMA>{SEMA_KEYCLICK_GOOD});

  // other keys are refused on their press only
  Signals().clear();
  MSG_KEY_CHANGE k = {};
  k.key = KEY_BIT_MENU, k.state = KEY_DOWN;
  T_QUARROW_vHandleKeys(&k);
  k.state = KEY_UP;
  T_QUARROW_vHandleKeys(&k);
  EXPECT_EQ(Signals(), std::vector<SEMA>{SEMA_KEYCLICK_BAD});

  // around the tab row and the tab items
  Open(0);
  Key(CURSOR_WEST);
  EXPECT_EQ(g_QUARROW.s16CurrentTab, VUSK_ADVANCED) << "before \"Options\" to \"Advanced\"";
  Key(CURSOR_NORTH);
  EXPECT_EQ(g_QUARROW.tabs[VUSK_ADVANCED].s16CurrentMenuIndex, 7) << "from the tab row to the last item";
  Key(CURSOR_SOUTH);
  EXPECT_EQ(g_QUARROW.tabs[VUSK_ADVANCED].s16CurrentMenuIndex, 0);
}

// The rows where the keys are, as the unit's status reads them: the tab's, then the open list's,
// then the open flyout's, each with its highlighted row; none once the menu is closed.
TEST_F(QuarrowTest, TheShownRowsFollowTheKeys)
{
  const auto shown = [] {
    DB_TEXT_TABLE t[40];
    U32 highlighted = 99;
    const U32 n = T_QUARROW_u32ShownRows(t, 40, &highlighted);
    std::string out;
    for (U32 i = 0; i < n; i++) out += std::string(i ? "|" : "") + (i + 1 == highlighted ? ">" : "") + T_QUARROW_pEnglish(t[i]);
    return out;
  };
  EXPECT_EQ(shown(), "") << "not up";
  Open(0);
  ToTab(VUSK_ADVANCED);
  const std::string tab = shown();
  EXPECT_EQ(tab.find('>'), std::string::npos) << "the tab row holds the keys: " << tab;
  EXPECT_EQ(tab.rfind("Preset Searches|", 0), 0u) << tab;
  ToRow(1);
  EXPECT_EQ(shown().rfind(">Preset Searches|", 0), 0u) << shown();
  Key(CURSOR_EAST);
  Key(CURSOR_SOUTH), Key(CURSOR_SOUTH);
  const std::string list = shown();
  EXPECT_NE(list.find("|>Deep"), std::string::npos) << list;
  Key(CURSOR_EAST);
  const std::string flyout = shown();
  EXPECT_EQ(flyout.rfind(">", 0), 0u) << flyout;
  EXPECT_NE(flyout.find("Feeding Shelves"), std::string::npos) << flyout;
  for (int i = 0; i < 4 && T_QUARROW_bMenuIsUp(); i++) Exit();
  EXPECT_FALSE(T_QUARROW_bMenuIsUp());
  EXPECT_EQ(shown(), "");
}

TEST_F(QuarrowTest, ListRowsCheckBoxesSelectorsAndSliders)
{
  Open(0);
  ToTab(VUSK_ADVANCED);
  ToRow(2);  // "Lake Region"
  Key(CURSOR_EAST);
  Key(CURSOR_SOUTH), Key(CURSOR_SOUTH);  // "Main Lake/Channel"
  Key(CURSOR_EAST);
  EXPECT_EQ(U32Item("CS10"), 1u);
  Key(CURSOR_WEST);
  EXPECT_EQ(U32Item("CS10"), 0u) << "LEFT clears a checked box";
  Key(CURSOR_WEST);
  EXPECT_EQ(U32Item("CS10"), 0u);
  Key(CURSOR_EAST);
  Key(CURSOR_NORTH), Key(CURSOR_NORTH);  // "Entire Lake", already checked
  Key(CURSOR_EAST);
  EXPECT_EQ(U32Item("CS08"), 1u);
  EXPECT_EQ(U32Item("CS10"), 0u) << "the sub-regions cleared";
  Exit();

  // "Depth/Slope" with "Between": eight rows, seven shown, with the marks
  Set("CS39", 3);
  Key(CURSOR_SOUTH);
  Key(CURSOR_EAST);
  VUSK_menu_item* owner = T_QUARROW_pSelectedItem();
  ASSERT_EQ(T_QUARROW_s16CountRows(owner), 8);
  EXPECT_EQ(g_QUARROW.s16TopMenuIndex, 1);
  EXPECT_EQ(g_QUARROW.s16BottomMenuIndex, 7);
  EXPECT_TRUE(g_QUARROW.bScrollDown);
  EXPECT_FALSE(g_QUARROW.bScrollUp);
  Key(CURSOR_NORTH);  // to the last row
  EXPECT_EQ(g_QUARROW.s16TopMenuIndex, 2);
  EXPECT_EQ(g_QUARROW.s16BottomMenuIndex, 8);
  EXPECT_TRUE(g_QUARROW.bScrollUp);
  EXPECT_FALSE(g_QUARROW.bScrollDown);

  // Holding RIGHT on "Depth End" counts up without clicks to the lake's 20 ft, then refuses.
  Key(CURSOR_SOUTH), Key(CURSOR_SOUTH), Key(CURSOR_SOUTH);  // row 3, "Depth End"
  ASSERT_STREQ(T_QUARROW_pEnglish(T_QUARROW_pSelectedRow()->pMenuTitle), "Depth End");
  Signals().clear();
  for (U32 n = 1; n <= 25; n++) Key(CURSOR_EAST, n);
  EXPECT_EQ(U32Item("CS14"), 20u);
  EXPECT_EQ(Count(SEMA_KEYCLICK_GOOD), 1) << "only the first press clicks";
  EXPECT_EQ(Count(SEMA_KEYCLICK_BAD), 5);
  EXPECT_EQ(Count(SEMA_VIEW_UPDATE), 25);
  Key(CURSOR_NORTH), Key(CURSOR_NORTH), Key(CURSOR_NORTH);  // "Depth Range"
  Key(CURSOR_EAST);
  EXPECT_EQ(U32Item("CS39"), 3u) << "at the last choice nothing changes";

  // "Clear Criteria" leaves "Display Results" and "Entire Lake" checked, "Limit" checked but hidden
  Set("CS33", 1), Set("CS07", 0), Set("CS12", 1);
  T_QUARROW_vClearCriteria();
  EXPECT_EQ(U32Item("CS07"), 1u);
  EXPECT_EQ(U32Item("CS08"), 1u);
  EXPECT_EQ(U32Item("CS37"), 1u);
  EXPECT_FALSE(Item(VUSK_ADVANCED, T_QUARROW_txtLimitSpots, T_QUARROW_txtStructure)->bActive);
  for (const char* k : {"CS12", "CS14", "CS33", "CS39", "CS01"}) EXPECT_EQ(U32Item(k), 0u) << k;
  ASSERT_FALSE(Notes().empty());
  EXPECT_EQ(Notes().back(), (std::pair<std::string, U32>{"Criteria Cleared", 2}));
}

TEST_F(QuarrowTest, NamesWithoutAnEntryAndMoreThan15ChoicesStayWithinTheTables)
{
  Open(0);
  SINGLE_FISH_INFO& walleye = engine->pGetSearchCondition()->sFishInfo[0];
  walleye.s32FishSeason = FISH_MAX_SEASONS;  // 20 seasons, the first two as loaded
  for (int i = 2; i < FISH_MAX_SEASONS; i++) snprintf(walleye.sFishSeason[i].cFishInfoSeasonName, FISH_SEASON_NAME_SIZE, "Season %d", i);
  walleye.sFishSeason[0].s32FishTimeofDay = 1000;  // more than its table holds
  T_QUARROW_vModifyMenu(T_QUARROW_txtTimeOfYear);
  const std::vector<std::string> seasons = Choices(Item(VUSK_SPECIES, T_QUARROW_txtTimeOfYear));
  ASSERT_EQ(seasons.size(), 15u) << "only the first 15 are offered";
  EXPECT_EQ(seasons[0], "Summer");
  EXPECT_EQ(seasons[2], "UNKNOWN");
  EXPECT_EQ(Choices(Item(VUSK_SPECIES, T_QUARROW_txtTimeOfDay)).size(), 15u);
  Set("CS02", 40);  // past the seasons
  T_QUARROW_vModifyMenu(T_QUARROW_txtTimeOfDay);
  EXPECT_TRUE(Choices(Item(VUSK_SPECIES, T_QUARROW_txtTimeOfDay)).empty());
  ToTab(VUSK_SPECIES);
  ToRow(3);
  Key(CURSOR_EAST), Key(CURSOR_WEST);  // a selector without choices changes nothing
  EXPECT_EQ(U32Item("CS03"), 0u);
}
