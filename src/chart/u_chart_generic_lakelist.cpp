// The lake-map lake list and the queries to the open lake map.
#include "u_chart_generic_lakelist.h"

#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "gp_navig.h"
#include "u_chart_data_nbr.h"
#include "u_chart_generic.h"
#include "u_chart_generic_brenmar.h"
#include "u_chart_generic_catalogue.h"
#include "u_chart_generic_int.h"

// Turns the "lakelist.txt" files of the catalogue's layers into one in-memory lake list and
// answers queries about it by index. A load walks the catalogue group by group and replaces the
// whole list; the getters then read it under RES_CHART_GENERIC and give neutral values while the
// lake map is not the chart source. Object texts run as a sequence of begin, repeated next and
// end, which shares the enumeration handle and text buffer in the chart instance. The closest-lake
// search works on the catalogue records instead, so it needs no loaded lake list.
enum { LINE_CHARS = 256, INFO_CHARS = 80, TEXT_BUFFER_CHARS = 512, DEFAULT_RANGE_M = 20 };

// pRecord holds exactly u32NumRecords entries. bIsLoaded turns TRUE with the first lake kept, so a
// load that finds no lake leaves it FALSE.
typedef struct {
  BOOLEAN bIsLoaded;
  U32 u32NumRecords;
  TKLakeListItem* pRecord;
} TKLakeList;

static TKLakeList s_TKLakeList = {};
// Static so that the returned text outlives the lock; the next call of the same getter overwrites
// it.
static char s_acInfo1[INFO_CHARS], s_acInfo2[INFO_CHARS];

// The conversion to double comes before the subtraction, so coordinates far apart cannot overflow
// an integer.
static float s_straightDistance(POINT a, POINT b) { return (float)hypot((double)a.x - b.x, (double)a.y - b.y); }
// Atomic, so the function can be exchanged while another thread is measuring. It is never NULL,
// because the setter puts the straight distance in its place.
static std::atomic<CHART_DISTANCE_FN> s_pfnDistance{s_straightDistance};

void U_CHART_GENERIC_vSetDistanceFunction(CHART_DISTANCE_FN pfnDistance)
{
  s_pfnDistance.store(pfnDistance ? pfnDistance : s_straightDistance);
}

// ---- loading

// One line of at most LINE_CHARS - 1 characters; the rest of a longer line is passed over.
static bool s_line(FILE* f, char* pcLine)
{
  if (!fgets(pcLine, LINE_CHARS, f)) return false;
  // No line feed means that the line was too long or is the last one of the file. The rest has to
  // be consumed here, or the next call would return it as a line of its own.
  if (!strchr(pcLine, '\n')) {
    int c;
    while ((c = fgetc(f)) != EOF && c != '\n') {
    }
  }
  return true;
}

// Parses tab-separated fields: name, county, latitude, longitude, width, height, acres and an
// optional marker. Negative sizes become 0, since they would turn into huge unsigned values.
static void s_appendLake(const char* pcLine)
{
  TKLakeListItem item = {};
  char marker[16] = {};
  int width = 0, height = 0, acres = 0;
  const int n = sscanf(pcLine, "%63[^\t] %63[^\t] %lf %lf %d %d %d %15[^\t]", item.cLakeName, item.cCounty, &item.dLat,
                       &item.dLon, &width, &height, &acres, marker);
  // Seven fields are enough; without the eighth the marker stays empty and bDelvora is FALSE.
  if (n < 7) return;  // a line without its numbers is no lake
  item.u32Width = (U32)std::max(width, 0);
  item.u32Height = (U32)std::max(height, 0);
  item.u32Acres = (U32)std::max(acres, 0);
  item.bDelvora = strncmp(marker, "DV", 2) == 0 ? TRUE : FALSE;
  TKLakeList& l = s_TKLakeList;
  void* p = H_MEMORY_pvRealloc(l.pRecord, (l.u32NumRecords + 1) * sizeof(TKLakeListItem));
  // When the memory runs out this lake is dropped and the list so far stays usable, because
  // l.pRecord is only replaced after success.
  if (!p) return;
  l.pRecord = (TKLakeListItem*)p;
  l.pRecord[l.u32NumRecords++] = item;
  l.bIsLoaded = TRUE;
}

// The lakes of one "lakelist.txt": the one lake of line 2 for a chart-select layer, else one
// per line after the first. False when the file cannot be opened.
static bool s_readLakeFile(const LAYERITEM* r)
{
  const std::string file = std::string(r->cPath) + "tvalemap/lakelist.txt";
  FILE* f = fopen(HP_Path(file.c_str()).c_str(), "r");
  if (!f) return false;
  char line[LINE_CHARS];
  // The first line is read and thrown away; a lake never comes from it.
  if (s_line(f, line)) {
    while (s_line(f, line)) {
      s_appendLake(line);
      if (r->eCardType == LK_PLOTVAULT) break;
    }
  }
  fclose(f);
  return true;
}

// Lakes are appended in group order, but a lake's index is not its group number: a whole-card
// group can add many lakes and another group none. Names handed out earlier point into the freed
// records, so they must not be used after a reload. The result is TRUE even for an empty list.
BOOLEAN U_CHART_GENERIC_bLoadTKLakeList(void)
{
  TKLakeList& l = s_TKLakeList;
  H_MEMORY_vFree(l.pRecord);
  l = TKLakeList{};
  const U32 groups = U_CHART_GENERIC_u32GetPlotvaultGroups(), records = U_CHART_GENERIC_u32NumOfRecords();
  for (U32 g = 0; g < groups; g++) {
    for (U32 i = 0; i < records; i++) {
      const LAYERITEM* r = U_CHART_GENERIC_pGetLayerRecord(i);
      // The first record whose file opens settles the group, even if no line of it was accepted;
      // this keeps layers of the same lake from listing it again.
      if (r->u32Grouping == g && s_readLakeFile(r)) break;
    }
  }
  return TRUE;
}

// ---- queries

static bool s_lakeMapShown(void) { return U_CHART_GENERIC_eGetChartSourceMode() == CSM_TARNVALE; }

// Call with the lock held. NULL covers a different chart source, an empty list and an index past
// the end, so the getters need no range check of their own.
static const TKLakeListItem* s_lake(U32 u32Index)
{
  if (!s_lakeMapShown() || !s_TKLakeList.bIsLoaded || u32Index >= s_TKLakeList.u32NumRecords) return nullptr;
  return &s_TKLakeList.pRecord[u32Index];
}

// Runs a read under RES_CHART_GENERIC.
template <typename F>
static auto s_locked(F f)
{
  // The result is copied out before the unlock. f must return a value, as a void result cannot be
  // stored.
  L_MUTEX_LockWait(RES_CHART_GENERIC);
  const auto result = f();
  L_MUTEX_Unlock(RES_CHART_GENERIC);
  return result;
}

U32 U_CHART_GENERIC_nLakeListGetNumberOfRecords(U32 u32Type)
{
  if (u32Type != LAKE_LIST_TARNVALE) return T_CHART_FISH_u32NumberOfRecords();
  return s_locked([] { return s_lakeMapShown() && s_TKLakeList.bIsLoaded ? s_TKLakeList.u32NumRecords : 0u; });
}

BOOLEAN U_CHART_GENERIC_bLakeListIsRecordValid(U32 u32Index, U32 u32Type)
{
  if (u32Type != LAKE_LIST_TARNVALE) return T_CHART_FISH_bIsRecordValid(u32Index);
  return s_locked([u32Index] { return s_lake(u32Index) ? TRUE : FALSE; });
}

const char* U_CHART_GENERIC_pcLakeListGetName(U32 u32Index, U32 u32Type)
{
  if (u32Type != LAKE_LIST_TARNVALE) return T_CHART_FISH_pGetLakeName(u32Index);
  return s_locked([u32Index]() -> const char* {
    const TKLakeListItem* p = s_lake(u32Index);
    return p ? p->cLakeName : nullptr;
  });
}

BOOLEAN U_CHART_GENERIC_bLakeListIsHiDef(U32 u32Index)
{
  return s_locked([u32Index] {
    const TKLakeListItem* p = s_lake(u32Index);
    return p ? p->bDelvora : FALSE;
  });
}

const char* U_CHART_GENERIC_pcLakeListGetInfo1(U32 u32Index)
{
  return s_locked([u32Index]() -> const char* {
    const TKLakeListItem* p = s_lake(u32Index);
    s_acInfo1[0] = 0;
    // With acres above 0, "Polk" becomes "Polk County"; with 0 acres the field is shown as it
    // stands. An unknown lake gives an empty text, not NULL.
    if (p) snprintf(s_acInfo1, sizeof s_acInfo1, p->u32Acres > 0 ? "%s County" : "%s", p->cCounty);
    return s_acInfo1;
  });
}

const char* U_CHART_GENERIC_pcLakeListGetInfo2(U32 u32Index)
{
  return s_locked([u32Index]() -> const char* {
    const TKLakeListItem* p = s_lake(u32Index);
    s_acInfo2[0] = 0;
    // A marked lake of 1200 acres reads "Hi-Def Delvora, 1200 Acres"; a lake without acres gets an
    // empty text.
    if (p && p->u32Acres > 0)
      snprintf(s_acInfo2, sizeof s_acInfo2, p->bDelvora ? "Hi-Def Delvora, %.0f Acres" : "%.0f Acres", (double)p->u32Acres);
    return s_acInfo2;
  });
}

double U_CHART_GENERIC_dLakeListGetLatitude(U32 u32Index)
{
  return s_locked([u32Index] {
    const TKLakeListItem* p = s_lake(u32Index);
    return p ? p->dLat : 0.0;
  });
}

double U_CHART_GENERIC_dLakeListGetLongitude(U32 u32Index)
{
  return s_locked([u32Index] {
    const TKLakeListItem* p = s_lake(u32Index);
    return p ? p->dLon : 0.0;
  });
}

// The lake's extent fitted to an 800 x 480 picture.
S32 U_CHART_GENERIC_s32LakeListGetChartScale(U32 u32Index)
{
  return s_locked([u32Index]() -> S32 {
    if (!s_lakeMapShown()) return 0;
    const TKLakeListItem* p = s_lake(u32Index);
    // The factors are 1/800 and 1/480, so the tighter side decides: 8000 x 2400 gives max(10, 5) *
    // 565.6 = 5656.
    const double extent = p ? std::max(p->u32Width * 0.00125, p->u32Height * 0.0020833333333333333) * 565.6 : 0.0;
    // Capped first, because converting a double beyond the S32 range is undefined.
    const S32 n = (S32)std::min(extent, (double)INT_MAX);
    // The result lies in 8 to 31, also for an unknown lake, so 0 can only mean that the lake map
    // is not shown.
    return std::clamp<S32>(U_NAV_nIntLog2(n) + 4, 8, 31);
  });
}

// ---- object texts and the contour start

static void s_range(double dLatitude, double dLongitude, double* pdRadius, double* pdScale)
{
  if (!U_CHART_GENERIC_bSearchRange(dLatitude, dLongitude, pdRadius, pdScale)) {
    *pdRadius = DEFAULT_RANGE_M;
    *pdScale = 0;
  }
}

BOOLEAN U_CHART_GENERIC_bEnumChartInfoBegin(double dLatitude, double dLongitude)
{
  return s_locked([=] {
    double dRadius = 0, dScale = 0;
    s_range(dLatitude, dLongitude, &dRadius, &dScale);
    if (!s_lakeMapShown()) return FALSE;
    U_CHART_GENERIC_ChartInstance_Tarnvale* t = U_CHART_GENERIC_pTarnvaleInstance();
    t->hChartInfoEnum = nullptr;
    // Drops pieces left from an earlier enumeration, which the next call would otherwise return
    // first.
    t->pcChartInfoBufPtr = nullptr;
    const int r = U_CHART_GENERIC_pDataEngine()->ClBeginEnumObjectsText(t->pTKInstance, dLatitude, dLongitude, dRadius,
                                                                        dScale, &t->hChartInfoEnum);
    return r == 1 ? TRUE : FALSE;
  });
}

// The next piece of the text being split (up to a tab or line feed, cut at a carriage return);
// NULL when the text is used up.
static const char* s_nextPiece(U_CHART_GENERIC_ChartInstance_Tarnvale* t)
{
  // Splits the buffer in place: "Mud\r\nWeeds\tRock" gives "Mud", "Weeds" and "Rock". Two
  // separators in a row give an empty piece, which is not the end.
  char* start = t->pcChartInfoBufPtr;
  if (!start || !*start) return nullptr;
  char* end = start + strcspn(start, "\t\n");
  // Must be set before the terminator is written, since it tests the separator that the terminator
  // replaces.
  t->pcChartInfoBufPtr = *end ? end + 1 : end;
  *end = 0;
  if (char* cr = strchr(start, '\r')) *cr = 0;
  return start;
}

const char* U_CHART_GENERIC_pcEnumChartInfoNext(void)
{
  return s_locked([]() -> const char* {
    U_CHART_GENERIC_ChartInstance_Tarnvale* t = U_CHART_GENERIC_pTarnvaleInstance();
    if (!s_lakeMapShown() || !t->pcChartInfoBuf) return nullptr;
    // The pieces of the current object are used up before the engine is asked for another, whose
    // text overwrites the buffer and with it the pieces returned so far.
    if (const char* piece = s_nextPiece(t)) return piece;
    if (U_CHART_GENERIC_pDataEngine()->ClEnumNextObjectText(t->hChartInfoEnum, t->pcChartInfoBuf, TEXT_BUFFER_CHARS - 1) != 1)
      return nullptr;
    t->pcChartInfoBuf[TEXT_BUFFER_CHARS] = 0;
    t->pcChartInfoBufPtr = t->pcChartInfoBuf;
    return s_nextPiece(t);
  });
}

void U_CHART_GENERIC_pcEnumChartInfoEnd(void)
{
  s_locked([] {
    U_CHART_GENERIC_ChartInstance_Tarnvale* t = U_CHART_GENERIC_pTarnvaleInstance();
    if (s_lakeMapShown()) U_CHART_GENERIC_pDataEngine()->ClEndEnumObjectsText(t->hChartInfoEnum);
    t->hChartInfoEnum = nullptr;
    t->pcChartInfoBufPtr = nullptr;
    // A dummy value, needed by s_locked.
    return 0;
  });
}

FTC_CONTOUR* U_CHART_GENERIC_vTVMPilotInit(double dLatitude, double dLongitude, int maxTrackPoints,
                                           double trackPointSpacing, char* pickText, int* pnPickDepth,
                                           int* pnazimuthFromStart, int* pndeeperFlag, int* pnuserPicked)
{
  return s_locked([=]() -> FTC_CONTOUR* {
    double dRange = 0, dScale = 0;
    s_range(dLatitude, dLongitude, &dRange, &dScale);
    // On this path the output parameters are left untouched.
    if (!s_lakeMapShown()) return nullptr;
    return U_CHART_GENERIC_pDataEngine()->ClTVMPilotInit(U_CHART_GENERIC_pTarnvaleInstance()->pTKInstance, dLatitude,
                                                         dLongitude, dRange, maxTrackPoints, trackPointSpacing, pickText,
                                                         pnPickDepth, pnazimuthFromStart, pndeeperFlag, pnuserPicked);
  });
}

// ---- the closest lake

static bool s_validS32(FOURCHARID id, S32* ps32)
{
  BOOLEAN bValid = FALSE;
  // Both are required: the fetch must succeed and the value must be flagged valid.
  return H_DATABASE_bFetchS32(id, ps32, &bValid, nullptr) && bValid;
}

// The first chart-select record of a group (any group for g < 0); LAYER_NO_RECORD when none.
static U32 s_firstChartSelect(S32 s32Group)
{
  for (U32 i = 0; i < U_CHART_GENERIC_u32NumOfRecords(); i++) {
    const LAYERITEM* r = U_CHART_GENERIC_pGetLayerRecord(i);
    if (r->eCardType == LK_PLOTVAULT && (s32Group < 0 || r->u32Grouping == (U32)s32Group)) return i;
  }
  return LAYER_NO_RECORD;
}

static float s_distanceTo(POINT boat, U32 u32Index)
{
  const LAYERITEM* r = U_CHART_GENERIC_pGetLayerRecord(u32Index);
  POINT pt = {};
  const POSITION pos{r->dLat, r->dLon};
  // Infinity never wins the "less than" test, so a layer whose position cannot be converted loses
  // to every layer at a finite distance.
  if (!gp_Accepted(nv_DegrToMeter(&pos, &pt))) return INFINITY;
  return s_pfnDistance.load()(boat, pt);
}

// Returns -1 only for an empty catalogue. Without a boat position or a chart-select layer it
// returns 0 with the defaults, base 0 and overlay -1.
int U_CHART_GENERIC_vFindClosestLake(U32* pu32Base, S32* ps32Overlay)
{
  *pu32Base = 0;
  *ps32Overlay = -1;
  if (U_CHART_GENERIC_u32NumOfRecords() == 0) return -1;
  S32 lat = 0, lon = 0;
  if (!s_validS32(FCC("ILAT"), &lat) || !s_validS32(FCC("ILON"), &lon)) return 0;
  // x takes the longitude and y the latitude, the reverse of the order in POSITION.
  const POINT boat = {lon, lat};
  U32 best = s_firstChartSelect(-1);
  if (best == LAYER_NO_RECORD) return 0;
  float bestDistance = s_distanceTo(boat, best);
  for (U32 g = 1; g < U_CHART_GENERIC_u32GetPlotvaultGroups(); g++) {
    const U32 i = s_firstChartSelect((S32)g);
    if (i == LAYER_NO_RECORD) continue;
    const float d = s_distanceTo(boat, i);
    // On a tie the earlier group stays. If the starting record belongs to a later group it is
    // measured twice, which changes nothing.
    if (d < bestDistance) best = i, bestDistance = d;
  }
  *pu32Base = best;
  const U32 group = U_CHART_GENERIC_pGetLayerRecord(best)->u32Grouping;
  U32 aerial = LAYER_NO_RECORD;
  // Relies on the records of a group standing together in the list. The last "AER" layer wins:
  // with best = 4 and an aerial at 6, the base becomes 6 and the overlay 4.
  for (U32 i = best; i < U_CHART_GENERIC_u32NumOfRecords() && U_CHART_GENERIC_pGetLayerRecord(i)->u32Grouping == group; i++)
    if (strncmp(U_CHART_GENERIC_pGetLayerRecord(i)->cLayerType, "AER", 3) == 0) aerial = i;
  if (aerial != LAYER_NO_RECORD) {
    *pu32Base = aerial;
    *ps32Overlay = (S32)best;
  }
  return 0;
}
