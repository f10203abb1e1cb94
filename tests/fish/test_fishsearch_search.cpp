// The species and advanced searches over generated lakes: run-length placement on the result
// bitmap (south row 0), the rows and their proximity, counting each cell once, progress, and
// the advanced criteria's tables and tests.
#include "fish_fixture.h"

using namespace fish_test;
using lake_package::Lake;
using lake_package::Record;

namespace {

// A row with ranges wide enough to accept the plain records used here. Each case narrows only the
// fields it is about, so a cell that drops out does so because of them.
FISH_INFO_SPECIES_SINGLE_SEARCH_INFO AnyRow() { return {0, 1000, 0, 15, 0, 15, 0, 15, CS_PROXIMITY_TYPE_NS, 0, 0, 15}; }

FISH_INFO_SPECIES_SEARCH_INFO Rows(std::initializer_list<FISH_INFO_SPECIES_SINGLE_SEARCH_INFO> rows)
{
  FISH_INFO_SPECIES_SEARCH_INFO info = {};
  // The count is also the write index. It starts at 0 through the empty initialiser and ends as
  // the number of rows, so an empty list gives a valid search with none. Nothing checks the bound,
  // so callers must not pass more rows than the array holds.
  for (const auto& r : rows) info.sSearchInfo[info.s32SearchInfo++] = r;
  return info;
}

// Has no region chosen, so by itself it accepts no cell, as the first advanced case shows. The
// other cases start from a copy with bEntireLake set.
CAdvancedSearchData Initial()
{
  CAdvancedSearchData c = {};
  c.s32ProximitySearchType = CS_PROXIMITY_TYPE_NS;
  return c;
}

// Takes a plain function pointer, to which only lambdas without captures convert. Helpers that
// need an argument, such as the proximity class, build their record themselves instead.
CVuskCellRecord With(int depth, void (*change)(CVuskCellRecord&))
{
  CVuskCellRecord r = Record(depth);
  change(r);
  return r;
}

}  // namespace

TEST_F(FishTest, RecordsArePlacedByTheirStepsWithFileRowsCountedFromTheNorth)
{
  Lake lake;
  lake.width = 4, lake.height = 3;
  // A step is the distance in cells, counted row by row: (1, 1) is cell 1 * 4 + 1 = 5, and (2, 1)
  // is cell 6, one further.
  lake.cells = {{0, 0, Record(1)}, {1, 1, Record(2)}, {2, 1, Record(3)}};  // steps 0, 5, 1
  ASSERT_TRUE(Load(lake));
  const std::vector<uint8_t> dec = lake_package::ReadFile(Dec(lake));
  ASSERT_EQ(dec.size(), 48u);
  // The step is in the first two bytes of each 16-byte record, low byte first.
  EXPECT_EQ(dec[0] | dec[1] << 8, 0);
  EXPECT_EQ(dec[16] | dec[17] << 8, 5);
  EXPECT_EQ(dec[32] | dec[33] << 8, 1);
  FISH_INFO_SPECIES_SEARCH_INFO rows = Rows({AnyRow()});
  ASSERT_TRUE(engine->bSearchSpieces(&rows));
  EXPECT_EQ(engine->s32GetMatchingCount(), 3);
  for (int x = 0; x < 4; x++)
    for (int row = 0; row < 3; row++) {
      // Bitmap row = height - 1 - file row, so file row 0 lands on 2 and file row 1 on 1. Checking
      // the whole grid also catches marks in the wrong place.
      const bool expected = (x == 0 && row == 2) || ((x == 1 || x == 2) && row == 1);
      EXPECT_EQ(engine->bIsCellMarked(x, row), expected) << x << "," << row;
    }
  EXPECT_FALSE(engine->bIsCellMarked(0, 3)) << "file row 0 is bitmap row height - 1";
}

TEST_F(FishTest, AnEscapeRecordCarriesALongStep)
{
  Lake lake;
  lake.width = 1000, lake.height = 100;
  // The step is 70 * 1000 = 70000, more than the 65535 that two bytes can hold.
  lake.cells = {{5, 0, Record(1)}, {5, 70, Record(2)}};  // 70,000 cells on
  ASSERT_TRUE(Load(lake));
  const std::vector<uint8_t> dec = lake_package::ReadFile(Dec(lake));
  ASSERT_EQ(dec.size(), 48u);
  // The value 0xFFFF in the step field marks the record as an escape, and the real step follows in
  // the next four bytes.
  EXPECT_EQ(dec[16] | dec[17] << 8, 0xFFFF);
  EXPECT_EQ(dec[18] | dec[19] << 8 | dec[20] << 16 | dec[21] << 24, 70000);
  FISH_INFO_SPECIES_SEARCH_INFO rows = Rows({AnyRow()});
  ASSERT_TRUE(engine->bSearchSpieces(&rows));
  // Three records but two matches: the escape record moves the position on and is not a cell
  // itself.
  EXPECT_EQ(engine->s32GetMatchingCount(), 2);
  EXPECT_TRUE(engine->bIsCellMarked(5, 99));
  // File row 70 of 100 is bitmap row 100 - 1 - 70 = 29.
  EXPECT_TRUE(engine->bIsCellMarked(5, 29));
}

TEST_F(FishTest, SpeciesSearchRows)
{
  auto shore3 = [](CVuskCellRecord& r) { r.shorelineDist = 3; };
  auto shore2 = [](CVuskCellRecord& r) { r.shorelineDist = 2; };
  auto far = [](CVuskCellRecord& r) { r.shorelineDist = 15, r.deepDist = 15; };
  // Depths 9 and 21 lie just outside the range of 10 to 20, while 10 and 20 sit on its limits,
  // which are inclusive. The last three kinds of cell differ in their distances, so depth and
  // proximity can be told apart.
  const Lake lake =
      Row({Record(9), Record(10), With(15, far), Record(20), Record(21), With(12, shore3), With(12, shore2)});
  FISH_INFO_SPECIES_SINGLE_SEARCH_INFO depth10to20 = AnyRow();
  depth10to20.m_minDepth = 10, depth10to20.m_maxDepth = 20;
  FISH_INFO_SPECIES_SINGLE_SEARCH_INFO shoreline2 = AnyRow();
  // Accepts classes up to 2, so the cells with 3 and 15 drop out. The depth range stays wide here,
  // which is why 9 and 21 match.
  shoreline2.m_minProximityType = CS_SHORELINE, shoreline2.m_maxProximityValue = 2;
  FISH_INFO_SPECIES_SINGLE_SEARCH_INFO regionOnly2 = AnyRow();
  regionOnly2.m_minRegion = regionOnly2.m_maxRegion = 2;
  const struct {
    const char* what;
    FISH_INFO_SPECIES_SEARCH_INFO rows;
    std::vector<bool> marked;
  } cases[] = {
      {"proximity 99, depth 10 to 20", Rows({depth10to20}), {false, true, true, true, false, true, true}},
      {"shoreline at most 2", Rows({shoreline2}), {true, true, false, true, true, false, true}},
      {"two rows that both match", Rows({depth10to20, depth10to20}), {false, true, true, true, false, true, true}},
      {"no row matches", Rows({regionOnly2}), {false, false, false, false, false, false, false}},
      {"no rows", Rows({}), {false, false, false, false, false, false, false}},
  };
  ASSERT_TRUE(Load(lake));
  for (const auto& c : cases) {
    // Empties the bitmap, so marks from the previous case can't pass for matches of this one.
    engine->vClearSearchResult();
    ASSERT_TRUE(engine->bSearchSpieces(&c.rows)) << c.what;
    EXPECT_EQ(MarkedRow(lake), c.marked) << c.what;
    // For the two equal rows this must be 5 and not 10, since a cell is counted when it is first
    // marked and not once per matching row.
    EXPECT_EQ(engine->s32GetMatchingCount(), (S32)std::count(c.marked.begin(), c.marked.end(), true)) << c.what;
    U32 percent = 0;
    BOOLEAN finished = FALSE;
    engine->vGetVuskStatus(nullptr, nullptr, nullptr, nullptr, &finished, nullptr, &percent, nullptr);
    EXPECT_EQ(percent, 100u) << c.what;
    EXPECT_TRUE(finished) << c.what;
  }
  // The same search again adds nothing; without a lake there is no search.
  FISH_INFO_SPECIES_SEARCH_INFO rows = Rows({depth10to20});
  ASSERT_TRUE(engine->bSearchSpieces(&rows));
  // Runs without clearing in between: the five cells are already marked, so the count stays at 5.
  ASSERT_TRUE(engine->bSearchSpieces(&rows));
  EXPECT_EQ(engine->s32GetMatchingCount(), 5);
  auto emptyEngine = std::make_unique<CFishSearch>();
  CFishSearch& empty = *emptyEngine;
  EXPECT_FALSE(empty.bSearchSpieces(&rows));
  const CAdvancedSearchData all = {};
  EXPECT_EQ(empty.s32AdvancedSearch(&all), 0);
}

TEST_F(FishTest, AdvancedSearchCriteria)
{
  auto aspect10 = [](CVuskCellRecord& r) { r.aspect = 10; };
  auto region12 = [](CVuskCellRecord& r) { r.region = 12; };
  auto structure = [](CVuskCellRecord& r) { r.plan = 12, r.prof = 9; };
  auto noStructure = [](CVuskCellRecord& r) { r.plan = 12, r.prof = 12; };
  auto proximity = [](uint8_t cls) {
    CVuskCellRecord r = Record(5);
    r.shorelineDist = cls;
    return r;
  };
  // sun[3] is the entry that the criteria with season 2 and time of day 1 read. The other entries
  // stay as Record sets them.
  auto sun = [](int depth, uint8_t summerMorning) {
    CVuskCellRecord r = Record(depth);
    r.sun[3] = summerMorning;
    return r;
  };
  auto planProf = [](uint8_t plan, uint8_t prof) {
    CVuskCellRecord r = Record(5);
    r.plan = plan, r.prof = prof;
    return r;
  };
  CAdvancedSearchData entire = Initial();
  // Even for the entire lake some cells are refused: aspect 10, region 12, and plan and prof both
  // 12. With plan 12 and prof 9 the cell is still accepted.
  entire.bEntireLake = 1;
  CAdvancedSearchData mode1 = entire, mode2 = entire;
  mode1.s32ProximitySearchType = mode2.s32ProximitySearchType = CS_SHORELINE;
  // The same distance of 100 picks different classes in each mode: 1 to 3 in mode 1, and 4, 5, 6
  // and 9 in mode 2. Class 7 fails where 9 passes, so mode 2 can't be replaced by a simple
  // "greater than" test.
  mode1.s32ProximityEnum = 1, mode2.s32ProximityEnum = 2;
  mode1.s32ProximityDistance = mode2.s32ProximityDistance = 100;
  CAdvancedSearchData sunny = entire;
  // The stored exposure must be 2 and the depth must suit it: the same value passes at depth 5 but
  // fails at 1 and at 25.
  sunny.s32Season = 2, sunny.s32TimeOfDay = 1, sunny.s32SunExposure = 2;
  CAdvancedSearchData spots = entire;
  // The pair of plan and prof decides, not either alone: plan 2 passes with prof 2 and fails with
  // prof 1.
  spots.bSpotsOnSpots = 1, spots.bPointsHumps = 1;
  CAdvancedSearchData between = entire;
  // Both limits are inclusive, so 5 and 10 match while 4 and 11 do not.
  between.s32DepthEnum = CS_DEPTH_LGB_BETWEEN, between.s32DepthLower = 5, between.s32DepthHigher = 10;
  const struct {
    const char* what;
    std::vector<CVuskCellRecord> cells;
    CAdvancedSearchData criteria;
    std::vector<bool> marked;
  } cases[] = {
      {"the initial criteria accept no region", {Record(5), Record(50)}, Initial(), {false, false}},
      {"the entire lake alone",
       {Record(5), With(5, aspect10), With(5, region12), With(5, structure), With(5, noStructure)},
       entire,
       {true, false, false, true, false}},
      {"proximity mode 1 at 100",
       {proximity(1), proximity(2), proximity(3), proximity(4), proximity(9)},
       mode1,
       {true, true, true, false, false}},
      {"proximity mode 2 at 100",
       {proximity(3), proximity(4), proximity(5), proximity(6), proximity(9), proximity(7)},
       mode2,
       {false, true, true, true, true, false}},
      {"sun exposure 2 on summer mornings",
       {sun(1, 2), sun(5, 2), sun(5, 1), sun(25, 2)},
       sunny,
       {false, true, false, false}},
      {"spots on spots, points and humps",
       {planProf(2, 1), planProf(2, 2), planProf(3, 0), planProf(3, 12), planProf(6, 3)},
       spots,
       {false, true, true, true, false}},
      {"depth between 5 and 10", {Record(4), Record(5), Record(10), Record(11)}, between, {false, true, true, false}},
  };
  for (const auto& c : cases) {
    const Lake lake = Row(c.cells);
    // Each case brings its own cells, so the lake has to be loaded again before the search.
    ASSERT_TRUE(Load(lake)) << c.what;
    const S32 count = engine->s32AdvancedSearch(&c.criteria);
    EXPECT_EQ(MarkedRow(lake), c.marked) << c.what;
    EXPECT_EQ(count, (S32)std::count(c.marked.begin(), c.marked.end(), true)) << c.what;
  }
  // Keeps the season and time of day of the case above and asks for exposure 1. Both cells store
  // 0, so depth alone separates them: 25 matches and 5 does not.
  CAdvancedSearchData deep = sunny;
  deep.s32SunExposure = 1;
  const Lake lake = Row({sun(25, 0), sun(5, 0)});
  ASSERT_TRUE(Load(lake));
  engine->s32AdvancedSearch(&deep);
  EXPECT_EQ(MarkedRow(lake), (std::vector<bool>{true, false})) << "deeper than 20 feet: exposure 1 only";
}
