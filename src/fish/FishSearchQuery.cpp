// The species search and the advanced search over the loaded lake's unpacked cell file.
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "FishSearch.h"
#include "h_tick.h"
#include "hp_path.h"
#include "l_utils.h"

namespace {

// The parameterless species search's rows.
const FISH_INFO_SPECIES_SEARCH_INFO kTestRows = {7,
                                                 {{4, 12, 1, 5, 1, 5, 1, 5, 6, 1, 3, 4},
                                                  {4, 12, 1, 5, 4, 5, 1, 5, -1, -1, 3, 4},
                                                  {4, 12, 2, 3, 1, 5, 1, 5, 10, 5, 1, 1},
                                                  {4, 12, 1, 5, 4, 5, 1, 5, 10, 5, 1, 1},
                                                  {4, 12, 2, 3, 1, 5, 1, 5, 9, 5, 1, 1},
                                                  {4, 12, 1, 5, 4, 5, 1, 5, 9, 5, 1, 1},
                                                  {3, 8, 1, 5, 1, 5, 1, 2, 12, 2, 3, 4}},
                                                 nullptr};

// Both ends count, so 4..12 passes 4 and 12; a range whose low end exceeds its high end passes
// nothing.
bool s_in(int value, int low, int high) { return low <= value && value <= high; }

// A lake directory "abc" is read from "abc/abc.dec" below the mapped lake path. O_NOFOLLOW makes
// the open fail when the last path component is a symbolic link. The caller owns the FILE, and its
// fclose closes the descriptor too; when fdopen fails, nothing owns the descriptor yet, so it is
// closed here.
FILE* s_openCells(const char* lakeDirectory)
{
  const std::string path = HP_Path(CFishSearch::pcLakePathOnUnit) + "/" + lakeDirectory + "/" + lakeDirectory + ".dec";
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, "rb");
  if (!f) close(fd);
  return f;
}

// The unsigned subtraction survives a wrap of the tick counter: start 0xFFFFFFF0 and now 0x10 give
// 32.
int s_elapsed(U32 startMs) { return (int)(H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - startMs); }

}  // namespace

void CFishSearch::vStartSearch()
{
  m_bLakeSearchFinished = false;
  m_SearchTimeinMs = 0;
  m_SearchPercentage = 0;
  m_s32VuskSearchSeqNo++;
}

// Called only after a walk that ran; the flag is set last, once 100 percent and the final time are
// stored.
void CFishSearch::vFinishSearch(U32 startMs)
{
  log_me("search finished, used time %d", s_elapsed(startMs));
  m_SearchPercentage = 100;
  m_SearchTimeinMs = s_elapsed(startMs);
  m_bLakeSearchFinished = true;
}

// The file's rows run north to south; bitmap row 0 is the south edge, so file row y is bitmap
// row height - 1 - y.
template <typename Test>
bool CFishSearch::bWalkCells(U32 startMs, Test test)
{
  FILE* f = s_openCells(m_pcCurrentLakePathName);
  if (!f) return false;
  CVuskRecordWalker walker(f);
  CVuskData cell;
  U64 index;
  // The first record is read ahead of the loop, so a file that yields no record counts as a failed
  // walk, not as a search without matches.
  if (!walker.bNext(&cell, &index)) {
    fclose(f);
    return false;
  }
  const U64 width = m_u32Width, height = m_u32Height;
  // No row can have this value, since rows stay below the 32-bit height, so the first cell already
  // reports progress.
  U64 lastRow = ~0ull;
  do {
    const U64 y = index / width;
    if (y >= height) break;
    // Progress is written when the row changes, not per cell. With 400 rows, row 100 gives 25 and
    // the last row 99; 100 comes from vFinishSearch.
    if (y != lastRow) {
      lastRow = y;
      m_SearchTimeinMs = s_elapsed(startMs);
      m_SearchPercentage = (int)(y * 100 / height);
    }
    // Width 10, height 8 and index 23 give file row 2 and column 3, so the mark goes to column 3
    // of bitmap row 5. A cell counts when the write returns 1; the count goes on from the value it
    // already had.
    if (test(cell) && s32WriteMatchPixel((int)(index % width), (int)(height - 1 - y)) == 1) m_s32MatchCount++;
  } while (walker.bNext(&cell, &index));
  log_me("png count: %llu, match count %d", (unsigned long long)walker.u64Records(), m_s32MatchCount.load());
  fclose(f);
  return true;
}

bool CFishSearch::bRowPasses(const FISH_INFO_SPECIES_SINGLE_SEARCH_INFO& row, const CVuskData& cell)
{
  // A type outside the distance fields, such as -1, sets no distance limit. With type 6 and
  // greatest class 1, a cell whose field 6 holds 2 fails whatever its other values are.
  const int type = row.m_minProximityType;
  if (type >= 0 && type < VUSK_PROXIMITY_TYPES && cell.u8Distance(type) > row.m_maxProximityValue) return false;
  return s_in(cell.depth, row.m_minDepth, row.m_maxDepth) && s_in(cell.plan, row.m_minPlaniform, row.m_maxPlaniform) &&
         s_in(cell.prof, row.m_minProfile, row.m_maxProfile) && s_in(cell.slope, row.m_minSlope, row.m_maxSlope) &&
         s_in(cell.region, row.m_minRegion, row.m_maxRegion);
}

// The result tells whether the search ran, not whether it found anything: with zero rows the cells
// are still walked, nothing matches and TRUE comes back. The lock is held from the loaded check to
// the end of the walk.
bool CFishSearch::bSearchSpieces(const FISH_INFO_SPECIES_SEARCH_INFO* info)
{
  auto guard = lock();
  const U32 start = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  if (!m_bLakeLoaded || !info) return false;
  vStartSearch();
  // The count comes from the caller, while the array has 8 rows; the clamp keeps the loop inside
  // it.
  const int rows = std::clamp(info->s32SearchInfo, 0, (int)FISH_MAX_SEARCH_ROWS);
  const bool ran = bWalkCells(start, [&](const CVuskData& cell) {
    for (int r = 0; r < rows; r++)
      if (bRowPasses(info->sSearchInfo[r], cell)) return true;
    return false;
  });
  if (!ran) return false;
  vFinishSearch(start);
  return true;
}

bool CFishSearch::bSearchSpieces() { return bSearchSpieces(&kTestRows); }

// Turns the criteria into tables indexed by a cell's class, so the walk needs one lookup per
// property. All tables are cleared first because they are members and still hold the search
// before.
void CFishSearch::vSetupAdvancedSearch(const CAdvancedSearchData* c)
{
  memset(m_bAspect, 0, sizeof m_bAspect), memset(m_bSlope, 0, sizeof m_bSlope);
  memset(m_bProximity, 0, sizeof m_bProximity), memset(m_bRegion, 0, sizeof m_bRegion);
  memset(m_bPlan, 0, sizeof m_bPlan), memset(m_bProof, 0, sizeof m_bProof);
  // Aspect class 0 passes whichever directions are chosen.
  m_bAspect[0] = true;
  // The order here fixes the class numbers, clockwise from north = 1 to northwest = 8; the struct
  // declares its flags in another order. East has index 2 and opens class 3.
  const int directions[8] = {c->bNorth, c->bNortheast, c->bEast, c->bSoutheast,
                             c->bSouth, c->bSouthwest, c->bWest, c->bNorthwest};
  bool anyDirection = false;
  for (int i = 0; i < 8; i++) anyDirection |= (m_bAspect[i + 1] = directions[i] != 0);
  // With no direction chosen there is no aspect filter; this also opens class 9, which no
  // direction flag reaches.
  if (!anyDirection)
    for (int i = 1; i <= 9; i++) m_bAspect[i] = true;
  const int slopes[5] = {c->bFlat, c->bGradual, c->bModerate, c->bSharp, c->bVerySharp};
  bool anySlope = false;
  for (int i = 0; i < 5; i++) anySlope |= (m_bSlope[i + 1] = slopes[i] != 0);
  // Class 0 and classes 6 to 9 pass only here, when no slope is chosen.
  if (!anySlope)
    for (int i = 0; i <= 9; i++) m_bSlope[i] = true;
  const int d = c->s32ProximityDistance;
  m_bProximity[9] = true;
  // Mode 1 opens the classes up to the distance, mode 2 those from it on. A distance of 100 opens
  // 1, 2 and 3 in mode 1, and 4, 5, 6 and 9 in mode 2.
  if (c->s32ProximityEnum == 1) {
    m_bProximity[1] = d > 24, m_bProximity[2] = d > 49, m_bProximity[3] = d > 99;
    m_bProximity[4] = d > 249, m_bProximity[5] = d > 499, m_bProximity[9] = false;
  } else if (c->s32ProximityEnum == 2) {
    m_bProximity[2] = d < 26, m_bProximity[3] = d < 51, m_bProximity[4] = d < 101;
    m_bProximity[5] = d < 251, m_bProximity[6] = d < 501;
  } else {
    for (int i = 1; i <= 6; i++) m_bProximity[i] = true;
  }
  // Regions have no fallback like the directions and slopes: without bEntireLake and the four
  // region flags, no region is open and no cell can match.
  if (c->bEntireLake) {
    for (int i = 0; i <= 9; i++) m_bRegion[i] = true;
  } else {
    m_bRegion[1] = c->bMainLakeChannel, m_bRegion[2] = c->bInlets;
    m_bRegion[3] = c->bCovesBaysWithInlets, m_bRegion[4] = c->bCovesBaysSideChannel;
  }
  if (c->bPointsHumps) m_bPlan[2] = m_bPlan[3] = true;
  if (c->bInsideBends) m_bPlan[4] = m_bPlan[5] = true;
  if (c->bLedgesLips) m_bProof[4] = m_bProof[5] = true;
  if (c->bBasesOfDropoffs) m_bProof[2] = m_bProof[3] = true;
  // One chosen structure leaves the tables of the others closed; without a choice both tables open
  // fully.
  if (!c->bPointsHumps && !c->bInsideBends && !c->bLedgesLips && !c->bBasesOfDropoffs)
    for (int i = 0; i <= 9; i++) m_bPlan[i] = m_bProof[i] = true;
}

// Less and greater exclude the limit, between includes both ends: with limit 10, less passes 9 but
// not 10, while between 10 and 15 passes both 10 and 15. An unknown mode filters nothing.
bool CFishSearch::bCheckDepth(const CAdvancedSearchData* c, const CVuskData* cell) const
{
  switch (c->s32DepthEnum) {
    case CS_DEPTH_LGB_LESS:
      return cell->depth < c->s32DepthLower;
    case CS_DEPTH_LGB_GREATER:
      return cell->depth > c->s32DepthLower;
    case CS_DEPTH_LGB_BETWEEN:
      return s_in(cell->depth, c->s32DepthLower, c->s32DepthHigher);
    default:
      return true;
  }
}

bool CFishSearch::bCheckSunExposure(const CAdvancedSearchData* c, const CVuskData* cell) const
{
  if (c->s32Season == 0) return true;
  // Below 20 feet season and time of day no longer matter: the cell counts as exposure 1. This
  // test has to stay ahead of the time checks, which would reject such a cell when no time is set.
  if (cell->depth > 20) return c->s32SunExposure == 1;
  if (c->s32Season < 1 || c->s32Season > 3) return true;
  // Season and time are range-checked before they select an exposure value; without a valid time
  // no cell of 20 feet or less passes.
  if (c->s32TimeOfDay < 1 || c->s32TimeOfDay > 3) return false;
  if (c->s32TimeOfDay == 1 && cell->depth <= 1) return false;
  return cell->u8SunExposure(c->s32Season, c->s32TimeOfDay) == c->s32SunExposure;
}

bool CFishSearch::bCheckProximity(const CAdvancedSearchData* c, const CVuskData* cell) const
{
  const int type = c->s32ProximitySearchType;
  return type < 0 || type >= VUSK_PROXIMITY_TYPES || m_bProximity[cell->u8Distance(type)];
}

// Normally one open plan or profile class is enough. With bSpotsOnSpots a chosen class must
// coincide with a class 2 to 5 of the other kind, except that classes 3 and 5 stand alone. With
// points chosen, plan 2 passes with profile 4 but not with profile 1, and plan 3 passes with
// either.
bool CFishSearch::bChekPlanProof(const CAdvancedSearchData* c, const CVuskData* cell) const
{
  if (!c->bSpotsOnSpots) return m_bPlan[cell->plan] || m_bProof[cell->prof];
  if (c->bPointsHumps || c->bInsideBends) {
    if (cell->plan == 3 || cell->plan == 5) {
      if (m_bPlan[cell->plan]) return true;
    } else if (m_bPlan[cell->plan] && s_in(cell->prof, 2, 5)) {
      return true;
    }
  }
  // A cell that failed the plan test above still gets this chance, so choices of both kinds
  // combine as alternatives.
  if (c->bLedgesLips || c->bBasesOfDropoffs) {
    if (cell->prof == 3 || cell->prof == 5) return m_bProof[cell->prof];
    return m_bProof[cell->prof] && s_in(cell->plan, 2, 5);
  }
  return false;
}

// Returns the match count; 0 stands both for a search that could not run and for one without
// matches.
S32 CFishSearch::s32AdvancedSearch(const CAdvancedSearchData* c)
{
  auto guard = lock();
  const U32 start = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  if (!m_bLakeLoaded || !c) return 0;
  vStartSearch();
  // The walk's test reads these member tables, so they must be built first and stay under the lock
  // until the walk ends.
  vSetupAdvancedSearch(c);
  const bool ran = bWalkCells(start, [&](const CVuskData& cell) {
    return bCheckDepth(c, &cell) && m_bAspect[cell.aspect] && m_bSlope[cell.slope] && bCheckSunExposure(c, &cell) &&
           bCheckProximity(c, &cell) && m_bRegion[cell.region] && bChekPlanProof(c, &cell);
  });
  if (!ran) return 0;
  vFinishSearch(start);
  return m_s32MatchCount;
}
