// The fish-search menu's searches and presets: the criteria each search gathers from the
// settings, the outcome (matches close the menu, none leave it open with the note), and the
// preset criteria in feet and metres and clamped to the lake.
#include "quarrow_fixture.h"

using namespace fish_test;

// Each test opens a lake, writes criteria under their four-character keys and then gathers,
// searches or loads a preset. Outcomes are read back from the gathered structure, the settings,
// the menu's state and the notes it posted. Settings stay in force through a test, so an expected
// number often depends on a Set several lines earlier. The checks straight after a search expect
// it to have ended already, with no wait or redraw between.
TEST_F(QuarrowTest, SpeciesCriteriaAreTheStoredRecordOrAnAdjustedCopy)
{
  Open(0);
  FISH_INFO_SPECIES_SEARCH_INFO copy = {};
  const FISH_INFO_SPECIES_CONDITION& stored = engine->pGetSearchCondition()->sFishInfo[0].sFishSeason[0].sFishTimeofDay[0].sSpeciesCondition;
  EXPECT_EQ(T_QUARROW_pGatherSpecies(&copy), &stored.sFishSpeciesSearchInfo) << "\"Select\" three times: the stored record";

  Set("CS04", 2);  // "Hazy Skies", stored as "HAZY SKIES": +3
  const FISH_INFO_SPECIES_SEARCH_INFO* p = T_QUARROW_pGatherSpecies(&copy);
  ASSERT_EQ(p, &copy);
  // The stored range is 0 to 20, so an adjustment of 3 moves both ends alike, to 3 and 23.
  EXPECT_EQ(copy.sSearchInfo[0].m_minDepth, 3);
  EXPECT_EQ(copy.sSearchInfo[0].m_maxDepth, 23);
  Set("CS05", 1);  // "Calm" adds its 2
  Set("CS06", 2);  // "Murky/Stained": no such condition, 0
  // The same copy is passed again, yet gathering starts from the stored record: 0 + 3 + 2 = 5.
  // Adding to the earlier copy would give 8.
  T_QUARROW_pGatherSpecies(&copy);
  EXPECT_EQ(copy.sSearchInfo[0].m_minDepth, 5);
  EXPECT_EQ(copy.sSearchInfo[0].m_maxDepth, 25);
  EXPECT_EQ(stored.sFishSpeciesSearchInfo.sSearchInfo[0].m_maxDepth, 20) << "the loaded conditions never change";

  Set("CS04", 77);  // out of range: no adjustment
  T_QUARROW_pGatherSpecies(&copy);
  // The other conditions still count when one is out of range: 0 plus the 2 of "Calm".
  EXPECT_EQ(copy.sSearchInfo[0].m_minDepth, 2);
  for (const char* key : {"CS01", "CS02", "CS03"}) {
    // The largest U32 turns into -1 if it is read as signed, so the range check has to hold for
    // both readings.
    Set(key, 0xFFFFFFFFu);
    EXPECT_EQ(T_QUARROW_pGatherSpecies(&copy), nullptr) << key << ": no record past the lake's tables";
    // Back to 0, so that the next key is the single bad one when its turn comes.
    Set(key, 0);
  }
}

TEST_F(QuarrowTest, AdvancedCriteriaFromTheSettings)
{
  Open(0);
  CAdvancedSearchData a;
  // With metres set, the depth settings are metres while the gathered criteria are feet.
  Set("SUDP", U_METRES);
  Set("CS09", 1), Set("CS12", 1), Set("CS08", 1);
  Set("CS39", 3), Set("CS13", 5), Set("CS14", 10);
  Set("CS38", 3), Set("CS32", 8);
  Set("CS37", 1);
  T_QUARROW_vGatherAdvanced(&a);
  EXPECT_EQ(a.bEntireLake, 1);
  EXPECT_EQ(a.bInlets, 0) << "\"Entire Lake\" set: the sub-regions are not read";
  EXPECT_EQ(a.bCovesBaysSideChannel, 1) << "except the side channels";
  EXPECT_EQ(a.s32DepthEnum, 3);
  // 5 m is 16.4 ft and 10 m is 32.8 ft; rounding to the nearest foot gives 16 and 33.
  EXPECT_EQ(a.s32DepthLower, 16);
  EXPECT_EQ(a.s32DepthHigher, 33);
  EXPECT_EQ(a.s32ProximitySearchType, CS_PROXIMITY_TYPE_NS) << "\"Proximity\" \"None\"";
  // CS38 and CS32 are already set here but have no effect while CS31 is 0. Once CS31 becomes 2
  // below, the same two settings yield 250 and 8.
  EXPECT_EQ(a.s32ProximityDistance, 0);
  EXPECT_EQ(a.bSpotsOnSpots, 0) << "no structure kind set";

  Set("CS08", 0), Set("CS31", 2), Set("CS34", 1), Set("CS28", 1), Set("CS29", 2), Set("CS39", 1), Set("CS40", 3);
  // The structure is reused, so gathering must overwrite old values: the upper depth has to fall
  // from 33 to 0 here.
  T_QUARROW_vGatherAdvanced(&a);
  EXPECT_EQ(a.bInlets, 1);
  EXPECT_EQ(a.s32ProximityEnum, 2);
  EXPECT_EQ(a.s32ProximityDistance, 250);
  EXPECT_EQ(a.s32ProximitySearchType, 8);
  EXPECT_EQ(a.bSpotsOnSpots, 1);
  EXPECT_EQ(a.s32Season, 2);
  // This depth choice reads CS40 instead of CS13 and CS14: 3 m is 9.8 ft, rounded to 10.
  EXPECT_EQ(a.s32DepthLower, 10);
  EXPECT_EQ(a.s32DepthHigher, 0);
  Set("CS38", 5);
  T_QUARROW_vGatherAdvanced(&a);
  EXPECT_EQ(a.s32ProximityDistance, 0) << "a distance index past the table";
}

TEST_F(QuarrowTest, NoMatchKeepsTheMenuAMatchClosesIt)
{
  Open(0);
  ToTab(VUSK_SPECIES);
  Set("CS01", 1);  // the species whose rows ask for 900 ft
  ToRow(7);
  Key(CURSOR_EAST);
  EXPECT_TRUE(T_QUARROW_bMenuIsUp());
  EXPECT_FALSE(g_QUARROW.bSearching.load());
  ASSERT_FALSE(Notes().empty());
  EXPECT_EQ(Notes().back(), (std::pair<std::string, U32>{"No results found within search area.", 4}));
  EXPECT_EQ(g_QUARROW.tabs[VUSK_SPECIES].s16CurrentMenuIndex, 7) << "selection and criteria stay";
  EXPECT_EQ(U32Item("CS01"), 1u);

  Set("CS01", 0);
  // The failed search left the selection on its row, so one key press runs it again with the
  // changed species.
  Key(CURSOR_EAST);
  EXPECT_FALSE(T_QUARROW_bMenuIsUp());
  EXPECT_EQ(Vusk_GetTotalSearchResultPoints(), 20 * 10);
  EXPECT_EQ(g_QUARROW.tabs[VUSK_SPECIES].s16CurrentMenuIndex, 0) << "the searched tab back on its tab row";

  // the advanced search in the same way; a search on no lake ends too (nothing waits for a draw)
  Open(0);
  T_QUARROW_vClearResults();
  EXPECT_EQ(Notes().back(), (std::pair<std::string, U32>{"Results Cleared", 2}));
  // A depth of 900 lies far below this lake's 20 ft, so the first run finds nothing. The menu is
  // still up, and the second run needs no new Open.
  Set("CS39", 2), Set("CS40", 900);
  T_QUARROW_vExecAdvancedSearch();
  EXPECT_TRUE(T_QUARROW_bMenuIsUp());
  Set("CS40", 10);
  T_QUARROW_vExecAdvancedSearch();
  EXPECT_FALSE(T_QUARROW_bMenuIsUp());
  engine->vInitLakeData();
  T_QUARROW_vExecSpeciesSearch();
  EXPECT_FALSE(g_QUARROW.bSearching.load());
}

TEST_F(QuarrowTest, PresetsFillTheAdvancedCriteria)
{
  Open(0);  // 20 ft deep
  ToTab(VUSK_ADVANCED);
  ToRow(1);
  Key(CURSOR_EAST);
  Key(CURSOR_SOUTH), Key(CURSOR_SOUTH);  // "Deep"
  Key(CURSOR_EAST);                      // "Structure"
  Key(CURSOR_EAST);
  EXPECT_EQ(U32Item("CS13"), 20u) << "clamped to the lake's depth";
  // Both ends are clamped separately, so the range shrinks to the single depth of 20.
  EXPECT_EQ(U32Item("CS14"), 20u);
  EXPECT_EQ(U32Item("CS39"), 3u);
  for (const char* k : {"CS33", "CS34", "CS35"}) EXPECT_EQ(U32Item(k), 1u) << k;
  EXPECT_EQ(U32Item("CS36"), 0u);
  // Loading a preset also refreshes which rows can be used: a structure kind enables the spots
  // limit, and depth choice 3 enables the range's end in place of the single depth.
  EXPECT_TRUE(Item(VUSK_ADVANCED, T_QUARROW_txtLimitSpots, T_QUARROW_txtStructure)->bActive);
  EXPECT_TRUE(Item(VUSK_ADVANCED, T_QUARROW_txtDepthEnd, T_QUARROW_txtDepthSlope)->bActive);
  EXPECT_FALSE(Item(VUSK_ADVANCED, T_QUARROW_txtDepth, T_QUARROW_txtDepthSlope)->bActive);
  EXPECT_EQ(g_QUARROW.pFirstSubmenu, nullptr);
  EXPECT_EQ(g_QUARROW.pFirstFlyoutSubmenu, nullptr);
  // The preset closes both lists and moves the selection to the search action, ready to run.
  EXPECT_EQ(g_QUARROW.tabs[VUSK_ADVANCED].s16CurrentMenuIndex, 7);
  EXPECT_EQ(T_QUARROW_pSelectedItem()->eMenuType, VUSK_PNG_ACTION);
  EXPECT_EQ(T_QUARROW_pFindItem(VUSK_ADVANCED, T_QUARROW_txtPresetSearches, nullptr)->s16CurrentSubMenuIndex, 0);

  T_QUARROW_vResetQuarrowMenuStatus(FALSE);
  Open(1);  // 50 ft deep
  Set("SUDP", U_METRES);
  T_QUARROW_vLoadDeepStructure();
  EXPECT_EQ(U32Item("CS13"), 9u);
  // 14 m is about 46 ft, less than this lake's 50, so the clamp leaves the preset's range alone.
  EXPECT_EQ(U32Item("CS14"), 14u);
  T_QUARROW_vLoadShallowShelves();
  EXPECT_EQ(U32Item("CS31"), 1u);
  EXPECT_EQ(U32Item("CS38"), 1u);
  EXPECT_EQ(U32Item("CS32"), 8u);
  EXPECT_EQ(U32Item("CS15") + U32Item("CS16") + U32Item("CS17"), 3u);
  EXPECT_EQ(U32Item("CS33"), 1u) << "a preset adds to the criteria already set";
}
