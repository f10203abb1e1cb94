// Trailix headers, the backtrack Trailix, the last route from a waypoint and the point list
// (see the header).
#include "t_nav_twr_trailix.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "h_database.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "gp_navig.h"
#include "t_nav_data_groups.h"
#include "t_nav_data_seam.h"
#include "t_nav_group_data.h"
#include "t_nav_twr_int.h"
#include "t_nav_twr_seam.h"
#include "t_nav_twr_track.h"
#include "u_convert.h"
#include "u_nav.h"
#include "u_wstring.h"

// Reads and edits the stored Trailix records, searches them by position, builds a new one by
// walking the current track backwards, and gathers waypoints, Trailix and route entries into one
// sorted list. The closest-point calls run through s_closest, which compares nautical miles and
// hands back metres; the setters write its answer into the record's header, the find calls only
// return it. The backtrack goes from track scan to backward walk, header fill, store, group link
// and follow order. Functions that call s_lock hold RES_NAV_DATA over their whole table access;
// the others take no lock here.
static const ARRAY_OF_STRING_PTRS s_txtToStart = U_WSTRING_TEXT27("to start");
static const ARRAY_OF_STRING_PTRS s_txtToEnd = U_WSTRING_TEXT27("to end");

// The functions here that take the lock leave by a single path through s_unlock; a return added
// between the two would keep RES_NAV_DATA held.
static void s_lock(void) { L_MUTEX_LockWait(RES_NAV_DATA); }
static void s_unlock(void) { L_MUTEX_Unlock(RES_NAV_DATA); }

// ---- Headers ----
TRAILIX_HEADER* T_NAV_pGetTrailixHeader(U32 nIndex)
{
  // The index is tested before the table call, so one out of range gives null, which the accessors
  // below turn into a no-op, FALSE or a default.
  TRAILIX* t = nIndex < NAV_MAX_TRAILIX ? T_NAV_pGetTrailix(nIndex) : nullptr;
  return t ? &t->tHeader : nullptr;
}

void T_NAV_vCopyTrailixHeader(U32 nIndex, TRAILIX_HEADER* pHeader)
{
  s_lock();
  // An index out of range leaves *pHeader as it was, so a caller that needs a known state fills it
  // beforehand.
  if (const TRAILIX_HEADER* h = T_NAV_pGetTrailixHeader(nIndex)) *pHeader = *h;
  s_unlock();
}

void T_NAV_vRenameTrailix(U32 nIndex, const char* pName)
{
  TRAILIX_HEADER* h = T_NAV_pGetTrailixHeader(nIndex);
  if (!h || !pName) return;
  // The buffer starts zeroed and the whole field is copied from it, so bytes behind a short name
  // become zero instead of keeping the tail of the old name.
  char name[NAV_NAME_SIZE + 2] = {};
  U_WSTRING_vw_strncpy(name, pName, NAV_NAME_SIZE, FALSE);
  memcpy(h->sName, name, NAV_NAME_SIZE);
}

BOOLEAN T_NAV_bGetTrailixVisibility(U32 nIndex)
{
  const TRAILIX_HEADER* h = T_NAV_pGetTrailixHeader(nIndex);
  return h && h->u32Visible ? TRUE : FALSE;
}
void T_NAV_vSetTrailixVisibility(U32 nIndex, BOOLEAN bVisible)
{
  if (TRAILIX_HEADER* h = T_NAV_pGetTrailixHeader(nIndex)) h->u32Visible = bVisible ? 1 : 0;
}

U32 T_NAV_nGetTrailixStyle(U32 nIndex)
{
  const TRAILIX_HEADER* h = T_NAV_pGetTrailixHeader(nIndex);
  return h && h->u32Style == TRAILIX_STYLE_WIDE_LINE ? TRAILIX_STYLE_WIDE_LINE : TRAILIX_STYLE_THIN_LINE;
}
BOOLEAN T_NAV_bSetTrailixStyle(U32 nIndex, U32 u32Style)
{
  TRAILIX_HEADER* h = T_NAV_pGetTrailixHeader(nIndex);
  if (!h) return FALSE;
  // Any non-zero request becomes the wide line, while the getter above accepts only the exact wide
  // value and reads everything else as thin.
  h->u32Style = u32Style ? TRAILIX_STYLE_WIDE_LINE : TRAILIX_STYLE_THIN_LINE;
  return TRUE;
}

U32 T_NAV_nGetTrailixColor(U32 nIndex)
{
  const TRAILIX_HEADER* h = T_NAV_pGetTrailixHeader(nIndex);
  // 0 is the answer both for an index out of range and for a stored colour of 0, so the result
  // alone does not tell them apart.
  return h ? h->u32Color : 0;
}
BOOLEAN T_NAV_bSetTrailixColor(U32 nIndex, U32 u32Color)
{
  TRAILIX_HEADER* h = T_NAV_pGetTrailixHeader(nIndex);
  if (!h) return FALSE;
  h->u32Color = u32Color;
  return TRUE;
}

BOOLEAN T_NAV_TWR_bTrailixExist(void)
{
  s_lock();
  BOOLEAN bExist = FALSE;
  // A slot counts only when it has both points and a date; the loop ends at the first such slot.
  for (U32 i = 0; i < NAV_MAX_TRAILIX && !bExist; i++) bExist = T_NAV_pGetTrailix(i)->tHeader.nCount && T_NAV_pGetTrailix(i)->tHeader.u32DateTime;
  s_unlock();
  return bExist;
}

void T_NAV_CORVIO_vCalculateLLURPoints(TRAILIX* t)
{
  // Holding the count to the array size keeps a larger stored count from reading past
  // aTrackPoints.
  const U32 n = std::min<U32>(t->tHeader.nCount, NAV_TRAILIX_POINTS);
  // Both corners start at the first point; starting at zero would pull the chart's origin into
  // every box. Points (5, 9) and (2, 12) give lower left (2, 9) and upper right (5, 12).
  POINT ll = n ? t->aTrackPoints[0] : POINT{0, 0}, ur = ll;
  for (U32 i = 1; i < n; i++) {
    const POINT& p = t->aTrackPoints[i];
    ll.x = p.x < ll.x ? p.x : ll.x, ll.y = p.y < ll.y ? p.y : ll.y;
    ur.x = p.x > ur.x ? p.x : ur.x, ur.y = p.y > ur.y ? p.y : ur.y;
  }
  t->tHeader.ptLowerLeft = ll, t->tHeader.ptUpperRight = ur;
}

// ---- Backtrack ----
static const U32 RING_POINTS = 4000;
// An eighth of a statute mile is 0.125 * 0.86897624 = 0.10862203 nautical miles, so the last two
// constants must change together.
static const double NM_PER_METRE = 1.0 / 1852.0, EIGHTH_MILE_NM = 0.10862203, NM_PER_MILE = 0.86897624;
static const double FEET_PER_NM = 6076.1154855643;

// Great-circle nautical miles between two chart points; 0 when either cannot be converted.
static double s_nm(POINT a, POINT b)
{
  POSITION from{}, to{};
  double angle = 0, d = 0;
  // The distance call needs both positions in degrees and the route angle, and the angle is taken
  // from the chart points, not from the converted ones.
  if (!gp_Accepted(nv_MeterToDegr(&a, &from)) || !gp_Accepted(nv_MeterToDegr(&b, &to)) ||
      !gp_Accepted(nv_RouteAngle(&a, &b, &angle)))
    return 0;
  if (!gp_Accepted(nv_CalcDistance(&from, &to, angle, &d))) return 0;
  return d;
}

// ---- Nearest point, saves from the autopilot and the screens ----
static POINT s_boat(void)
{
  S32 x = 0, y = 0;
  BOOLEAN bLat = FALSE, bLon = FALSE;
  // Latitude and longitude count only as a pair: both must be fetched and flagged valid, so a
  // readable coordinate is never combined with a 0 for the other.
  const BOOLEAN bRead = H_DATABASE_bFetchS32(FCC("ILAT"), &y, &bLat, nullptr) && bLat &&
                        H_DATABASE_bFetchS32(FCC("ILON"), &x, &bLon, nullptr) && bLon;
  return bRead ? POINT{x, y} : POINT{0, 0};
}

// The nearest point of the Trailix to a position: its index (0 for none or equal points), the
// bearing from the position and the distance in metres.
typedef struct {
  U32 u32Index;
  double dBearing, dMetres;
} CLOSEST;

// A distance or bearing kept as a whole number: one past the range (no point found leaves the
// distance at half the earth's circumference in nautical miles, 5.8e9 m) is the range's end.
static U32 s_u32Of(double v)
{
  // The negated test also sends a NaN to 0, which v <= 0 would let through to the cast. Fractions
  // are dropped, so a bearing of 359.9 is kept as 359.
  if (!(v > 0)) return 0;
  return v >= 4294967295.0 ? 0xFFFFFFFFu : (U32)v;
}

static CLOSEST s_closest(const TRAILIX* t, POINT ref)
{
  POSITION from{};
  // No distance on earth reaches this many nautical miles, so the first point that converts
  // replaces it. If none does, it comes out as 3141592.65 * 1852 = 5.8e9 m, which s_u32Of holds at
  // 0xFFFFFFFF.
  double best = 3141592.653589793, bearing = 0;
  U32 index = 0;
  // When the reference cannot be converted the loop does not run, and the result is index 0,
  // bearing 0 and the start distance.
  const BOOLEAN bRef = gp_Accepted(nv_MeterToDegr(&ref, &from));
  for (U32 i = 0; bRef && i < t->tHeader.nCount && i < NAV_TRAILIX_POINTS; i++) {
    const POINT p = t->aTrackPoints[i];
    POSITION to{};
    double angle = 0, d = 0;
    // A point that cannot be converted is skipped; taking it as distance 0 would make it win the
    // search.
    if (!gp_Accepted(nv_MeterToDegr(&p, &to)) || !gp_Accepted(nv_RouteAngle(&ref, &p, &angle))) continue;
    if (!gp_Accepted(nv_CalcDistance(&from, &to, angle, &d))) continue;
    // Index and bearing change together with the distance, so the three describe one point. The
    // strict comparison keeps the lowest index among equal distances.
    if (d < best) best = d, index = i, bearing = angle;
  }
  return {index, bearing, dConvertToInternal(best, D_DISTANCE, U_NAUT_MILES)};
}

static void s_setClosest(TRAILIX* t, POINT ref)
{
  const CLOSEST c = s_closest(t, ref);
  // Index 0 is also what an unsuccessful search stores; only the distance of 0xFFFFFFFF tells that
  // case from a hit on the first point.
  t->tHeader.u32ClosestTP = c.u32Index;
  t->tHeader.u32ClosestDTG = s_u32Of(c.dMetres);
  t->tHeader.u32ClosestBRG = s_u32Of(c.dBearing);
}

void T_NAV_vSetTrailixClosest(U32 nIndex)
{
  // An empty slot is written too and gets index 0 with the full-range distance, whereas the calls
  // for all Trailixes pass over empty slots and leave their fields alone.
  if (nIndex < NAV_MAX_TRAILIX) s_setClosest(T_NAV_pGetTrailix(nIndex), s_boat());
}

void T_NAV_vSetAllTrailixClosest2Pos(const POINT* ptComparePt)
{
  if (!ptComparePt) return;
  for (U32 i = 0; i < NAV_MAX_TRAILIX; i++)
    if (T_NAV_pGetTrailix(i)->tHeader.nCount) s_setClosest(T_NAV_pGetTrailix(i), *ptComparePt);
}

void T_NAV_vSetAllTrailixClosest(void)
{
  // The boat is read once, so every Trailix is measured from the same fix even if the database
  // changes meanwhile.
  const POINT boat = s_boat();
  T_NAV_vSetAllTrailixClosest2Pos(&boat);
}

U32 T_NAV_u32FindClosestTrailixPoint2Pos(const POINT* ptComparePt, const TRAILIX* ptTrailix, S32* pnBearing, U32* pnDistance)
{
  if (!ptComparePt || !ptTrailix) return 0;
  const CLOSEST c = s_closest(ptTrailix, *ptComparePt);
  if (pnBearing) *pnBearing = (S32)s_u32Of(c.dBearing);
  if (pnDistance) *pnDistance = s_u32Of(c.dMetres);
  return c.u32Index;
}

U32 T_NAV_u32FindClosestTrailixPoint(const TRAILIX* ptTrailix, S32* pnBearing, S32* pnDistance)
{
  const POINT boat = s_boat();
  U32 distance = 0;
  const U32 index = T_NAV_u32FindClosestTrailixPoint2Pos(&boat, ptTrailix, pnBearing, &distance);
  // The unsigned distance is reinterpreted: the 0xFFFFFFFF of a search without a result reaches
  // the caller as -1.
  if (pnDistance) *pnDistance = (S32)distance;
  return index;
}

static U16 s_saveLinked(const TRAILIX* pTrailix)
{
  s_lock();
  const U16 slot = T_NAV_u16TrailixAdd(pTrailix);
  // A failed store must not be linked: 0xFFFF combined with the kind bits would still be 0xFFFF
  // and name no slot. Store and link share one lock, so no other holder of the mutex finds the
  // Trailix stored but not yet linked.
  if (slot != 0xFFFF) T_NAV_GROUP_DATA_bAddLink((U16)T_NAV_GROUP_DATA_nGetDefaultGroup(), (U16)(NAV_LINK_TRAILIX | slot));
  s_unlock();
  return slot;
}

U16 T_NAV_u16SaveTrailixFromCorvio(TRAILIX* pTrailix)
{
  if (!pTrailix) return 0xFFFF;
  pTrailix->tHeader.u32Style = TRAILIX_STYLE_WIDE_LINE;
  pTrailix->tHeader.u32Color = 23;
  return s_saveLinked(pTrailix);
}
U16 T_NAV_u16SaveTrailixFromCopyMove(const TRAILIX* pTrailix) { return pTrailix ? s_saveLinked(pTrailix) : 0xFFFF; }

U16 T_NAV_u16FindTrailixTrackPoints(const TRAILIX* pTrailix)
{
  const U32 n = pTrailix ? pTrailix->tHeader.nCount : 0;
  // A count above NAV_TRAILIX_POINTS keeps the loop from running, because the comparison would
  // read past the point array.
  for (S32 i = 0; pTrailix && n <= NAV_TRAILIX_POINTS && i < T_NAV_TWR_nGetMaxUsedTrailixIndex() && i < NAV_MAX_TRAILIX; i++) {
    const TRAILIX* t = T_NAV_pGetTrailix((U32)i);
    // Only count and points are compared, not name, colour or date. The order matters too: the
    // same points stored in reverse do not match.
    if (t->tHeader.nCount && t->tHeader.nCount == n && memcmp(t->aTrackPoints, pTrailix->aTrackPoints, n * sizeof(POINT)) == 0)
      return (U16)i;
  }
  return 0xFFFF;
}

static double s_maxMiles(void)
{
  F32 metres = 528.0f;
  BOOLEAN bValid = FALSE;
  // The default is set again here because a failed or invalid fetch may have changed the variable.
  if (!H_DATABASE_bFetchFloat(FCC("SIBT"), &metres, &bValid, nullptr) || !bValid) metres = 528.0f;
  const double miles = metres / 1609.344;
  // The default of 528 m is 0.328 miles and passes unchanged; 5000 m would be 3.1 miles and is
  // held at 2.0.
  return miles < 0.1 ? 0.1 : miles > 2.0 ? 2.0 : miles;
}

// The newest points of the current track, oldest first (at most RING_POINTS).
static std::vector<POINT> s_newestPoints(TRACK* pTrack)
{
  std::vector<POINT> ring;
  ring.reserve(RING_POINTS);
  U16 it = 0, depth = 0;
  POINT p = {};
  size_t at = 0;
  // The scan adds each step to the point it wrote last, so p and it must not be touched between
  // calls. Only the end of the track is looked for; a point after a break is collected like the
  // others.
  while (U_NAV_eScanTrack(pTrack, &it, &p, &depth) != TRACKPOINT_INVALID) {
    // Once the ring is full each new point replaces the oldest, and at moves on to the next
    // oldest. After 4002 points at is 2, so the age order is 2 to 3999, then 0 and 1.
    if (ring.size() < RING_POINTS) ring.push_back(p);
    else ring[at] = p, at = (at + 1) % RING_POINTS;
  }
  // Brings the oldest entry to the front. A ring that never filled still has at = 0 and stays as
  // it is.
  std::rotate(ring.begin(), ring.begin() + (long)at, ring.end());
  return ring;
}

// The Trailix's points from the newest backwards; the length walked, nautical miles.
static double s_walkBack(const std::vector<POINT>& ring, double dSpacingNm, TRAILIX* t)
{
  const double maxNm = s_maxMiles() * NM_PER_MILE;
  U32 n = 0;
  // back() needs at least one point, which the caller's test for more than 4 in the track
  // provides.
  t->aTrackPoints[n++] = ring.back();
  POINT ref = ring.back();
  double length = 0;
  // The test comes before the decrement, so k runs from the second newest point down to 0.
  for (size_t k = ring.size() - 1; k-- > 0 && n < NAV_TRAILIX_POINTS;) {
    const double d = s_nm(ref, ring[k]);
    // ref stays at the last stored point while near ones are skipped, so short steps add up: with
    // 10 m spacing and fixes every 4 m in a line, the third one, at 12 m, is stored. The ring's
    // oldest point is let through even when it is nearer.
    if (!(d > dSpacingNm) && k != 0) continue;
    // A step of an eighth of a mile or more ends the walk, and so does one that would bring the
    // length up to the limit; the length therefore stays below maxNm.
    if (d >= EIGHTH_MILE_NM || length + d >= maxNm) break;
    t->aTrackPoints[n++] = ring[k];
    length += d;
    ref = ring[k];
  }
  t->tHeader.nCount = n;
  return length;
}

void T_NAV_TWR_vCreateBackTrackTrlx(float fSpacingInMeters)
{
  s_lock();
  TRACK* current = T_NAV_DATA_pCalls()->pfnCurrentTrack();
  // The zeroed record supplies the fields not set below. With a short track or no memory t is
  // null, and nothing but the unlock follows.
  TRAILIX* t = current && current->tHeader.u16Count > 4 ? (TRAILIX*)calloc(1, sizeof(TRAILIX)) : nullptr;
  if (t) {
    const double length = s_walkBack(s_newestPoints(current), fSpacingInMeters * NM_PER_METRE, t);
    t->tHeader.u32DateTime = T_NAV_TWR_u32Now();
    U32 number = 1;
    BOOLEAN bValid = FALSE;
    // An unreadable counter is taken as 1 and then raised, so the first name is TX0002.
    if (!H_DATABASE_bFetchU32(FCC("SIID"), &number, &bValid, nullptr) || !bValid) number = 1;
    number++;
    H_DATABASE_bUpdateEverythingU32(FCC("SIID"), number, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    char name[16];
    // The remainder keeps the number at four digits: counter 12345 gives TX2345 and 10000 gives
    // TX0000. The copy leaves out the terminator, which the zeroed record already holds.
    snprintf(name, sizeof name, "TX%04u", (unsigned)(number % 10000));
    memcpy(t->tHeader.sName, name, strlen(name));
    t->tHeader.u32Visible = 1;
    t->tHeader.u32TotalLengthFt = s_u32Of(length * FEET_PER_NM);
    // Reads the count and points that s_walkBack stored, so it has to run after the walk.
    T_NAV_CORVIO_vCalculateLLURPoints(t);
    T_NAV_TWR_pCalls()->pfnGenerateTrailixUID(t);
    t->tHeader.u32Style = TRAILIX_STYLE_WIDE_LINE;
    t->tHeader.u32Color = 23;  // bright orange
    const U16 index = T_NAV_u16TrailixAdd(t);
    // When the store fails there is neither a link nor a follow order, but the name counter has
    // already moved on and the number is not used again.
    if (index < NAV_MAX_TRAILIX) {
      const NAV_DATA_GROUP_CALLS* g = T_NAV_DATA_pGroupCalls();
      // The kind bits sit above the slot number, so slot 3 is linked as 0x4C03.
      g->pfnAddLink(g->pfnDefaultGroup(), (U16)(0x4C00 | index));
      T_NAV_DATA_vFollowBackTrack(index);
    }
    free(t);
  }
  s_unlock();
}

// ---- Trailixs near a position ----
static const S64 HALF_WORLD = 20038300, WORLD = 40076600;

static bool s_shown(const TRAILIX_HEADER* h)
{
  // The check of the count against the array size lets both searches below index every point up to
  // nCount - 1, and the last one, without testing again.
  return h->nCount && h->nCount <= NAV_TRAILIX_POINTS && h->u32DateTime && h->u32Visible && h->u32DisplayedOnChart;
}
// Takes the short way round the world: from x = 20000000 to x = -20000000 the plain difference is
// -40000000, the wrapped one 76600.
static S64 s_wrapDx(S64 dx) { return dx > HALF_WORLD ? dx - WORLD : dx < -HALF_WORLD ? dx + WORLD : dx; }

U16 T_NAV_nFindNearbyTrailix(S32 x, S32 y, S32 nWidthMM, S32 nLengthMM)
{
  const S64 half = nWidthMM > nLengthMM ? nWidthMM : nLengthMM;
  U16 found = 0xFFFF;
  s_lock();
  for (U16 i = 0; i < NAV_MAX_TRAILIX && found == 0xFFFF; i++) {
    TRAILIX* t = T_NAV_pGetTrailix(i);
    if (!s_shown(&t->tHeader)) continue;
    U32 nearest = 0;
    // A negative value means no point has been measured yet, so the first one is taken whatever
    // its distance.
    double best = -1;
    for (U32 k = 0; k < t->tHeader.nCount; k++) {
      const double d = s_nm(POINT{x, y}, t->aTrackPoints[k]);
      if (best < 0 || d < best) best = d, nearest = k;
    }
    const POINT& p = t->aTrackPoints[nearest];
    // Only the Trailix's nearest point is tested against the box. The first slot that passes ends
    // the search, even if a later one lies closer.
    if (llabs(s_wrapDx((S64)p.x - x)) <= half && llabs((S64)p.y - y) <= half) {
      t->tHeader.u32ClosestTP = nearest;
      found = i;
    }
  }
  s_unlock();
  return found;
}

// The score of an end point in the box ahead (|dx| + |dy| as scaled), -1 when it is not in it.
static S64 s_aheadScore(S64 dx, S64 dy, S64 half, S32 nWidth, S32 nLength, U32 nDirection)
{
  if (llabs(dx) > half || llabs(dy) > half || (dx == 0 && dy == 0)) return -1;
  const S64 sn = U_NAV_nIntSin((S32)nDirection), cs = U_NAV_nIntCos((S32)nDirection);
  // Sine and cosine carry a factor of 65536, hence a shift of 16 as long as the offsets are small.
  int shift = 16;
  if (llabs(dx) > 16383 || llabs(dy) > 16383) {
    // Large offsets are divided by 2^(16 - g) and the final shift falls to g, so the projection
    // keeps its scale. For dx = 100000 and dy = 0 the log is 16 and g is 13: 100000 / 8 = 12500,
    // and 12500 * 65536 >> 13 is 100000 again.
    const S32 gx = 29 - U_NAV_nIntLog2_S64(llabs(dx)), gy = 29 - U_NAV_nIntLog2_S64(llabs(dy));
    const int g = std::max(0, (int)std::min(gx, gy));
    const S64 div = (S64)1 << (16 - g);
    dx = (dx + (dx >= 0 ? div / 2 : -div / 2)) / div;
    dy = (dy + (dy >= 0 ? div / 2 : -div / 2)) / div;
    shift = g;
  }
  // The heading counts clockwise from north, so along projects on (sin, cos) and across on the
  // axis at right angles. For heading 90, dx = 100 and dy = 0 give along 100 and across 0.
  const S64 along = (dx * sn + dy * cs) >> shift, across = (dx * cs - dy * sn) >> shift;
  if (along <= 0 || along > nLength || llabs(across) > nWidth) return -1;
  return llabs(dx) + llabs(dy);
}

U16 T_NAV_nFindNearbyTrailixStartEnd(S32 x, S32 y, S32 nWidthMM, S32 nLengthMM, U32 nDirection, POINT* pptNear)
{
  const S64 half = nWidthMM > nLengthMM ? nWidthMM : nLengthMM;
  // A score is at most |dx| + |dy| = 2 * half, so the first hit is sure to beat this start value.
  S64 best = 2 * half + 1;
  U16 result = 0xFFFF;
  s_lock();
  for (U16 i = 0; i < NAV_MAX_TRAILIX; i++) {
    const TRAILIX* t = T_NAV_pGetTrailix(i);
    if (!s_shown(&t->tHeader)) continue;
    for (const POINT& p : {t->aTrackPoints[0], t->aTrackPoints[t->tHeader.nCount - 1]}) {
      const S64 score = s_aheadScore(s_wrapDx((S64)p.x - x), (S64)p.y - y, half, nWidthMM, nLengthMM, nDirection);
      if (score < 0 || score >= best) continue;
      best = score, result = i;
      // Written on each improvement, so it ends as the winner's point; without a hit the caller's
      // value stays.
      if (pptNear) *pptNear = p;
      break;  // the start won: the end is not tried
    }
  }
  s_unlock();
  return result;
}

// ---- Routes from a waypoint ----
S32 T_NAV_TWR_s32GetIndexOfLastRouteStartingAt(U16 u16Index)
{
  // Without this test the value would match any route whose first entry holds it.
  if (u16Index == NAV_NO_WAYPOINT) return -1;
  S32 best = -1;
  for (U32 i = 0; i < NAV_MAX_ROUTES; i++) {
    const ROUTE* r = T_NAV_pGetRoute(i);
    if ((!r->nCount && !r->u32DateTime) || r->bHide || r->anWaypoint[0] != u16Index) continue;
    // The strict comparison keeps the lower index when two routes have the same date.
    if (best < 0 || r->u32DateTime > T_NAV_pGetRoute((U32)best)->u32DateTime) best = (S32)i;
  }
  return best;
}

BOOLEAN T_NAV_TWR_bGetNameOfLastRouteStartingAt(U16 u16Index, char* pName)
{
  const S32 n = T_NAV_TWR_s32GetIndexOfLastRouteStartingAt(u16Index);
  if (n < 0) return FALSE;
  const ROUTE* r = T_NAV_pGetRoute((U32)n);
  // pName must have room for the whole field. The plain copy takes all its bytes and adds no
  // terminator of its own.
  if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vw_strncpy(pName, r->sName, sizeof r->sName, TRUE);
  else memcpy(pName, r->sName, sizeof r->sName);
  return TRUE;
}

// ---- The point list ----
static ST_POINT_TYPE_INDEX s_entry(U32 nIndex, U32 nType, U32 nRouteEnd, U32 nTrailixEnd)
{
  ST_POINT_TYPE_INDEX e = {};
  // An end value of 0 stands for the item as a whole, 1 for its start and 2 for its end; the date
  // and name functions below read it that way.
  e.nIndex = nIndex & 0xFFFF, e.nType = nType & 0xF, e.nRouteStartEnd = nRouteEnd & 3, e.nTrailixStartEnd = nTrailixEnd & 3;
  return e;
}

static bool s_routeInUse(U32 i) { return T_NAV_pGetRoute(i)->nCount || T_NAV_pGetRoute(i)->u32DateTime; }

// Each item once, or as its start and end entries.
static void s_addEnds(std::vector<ST_POINT_TYPE_INDEX>& list, U32 nType, bool (*pfnInUse)(U32), BOOLEAN bEnds)
{
  for (U32 i = 0; i < 50; i++) {
    if (!pfnInUse(i)) continue;
    const bool bRoute = nType == TWR_POINT_TYPE_ROUTE;
    // With bEnds the loop runs for 1 and 2, otherwise once for 0, so route 7 gives either a start
    // and an end entry or a single one.
    for (U32 end = bEnds ? 1 : 0; end <= (bEnds ? 2u : 0u); end++) list.push_back(s_entry(i, nType, bRoute ? end : 0, bRoute ? 0 : end));
  }
}

void T_NAV_vGetSortedPointsList(NAV_WPT_SORT_ORDER eSortBy, U32* pnCount, ST_POINT_TYPE_INDEX* pList, BOOLEAN bIncludeTemp,
                                BOOLEAN bIncludeNonLocal, BOOLEAN bCorvioConnected, BOOLEAN bInclTrlxStartEnd)
{
  s_lock();
  const bool bAll = eSortBy == NAV_WPT_SORT_BY_NAME || eSortBy == NAV_WPT_SORT_BY_TIME || eSortBy == NAV_WPT_SORT_BY_DISTANCE;
  const bool bWaypoints = bAll || eSortBy == NAV_WPT_SORT_BY_WAYPOINTS || eSortBy == NAV_WPT_SORT_BY_ANCHORIXS;
  std::vector<ST_POINT_TYPE_INDEX> mob, rest;
  for (U32 table = 0; bWaypoints && table < (bIncludeNonLocal ? (U32)NAV_WAYPOINT_TABLES : 1u); table++)
    for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) {
      // The table number sits above twelve slot bits: slot 5 of table 2 is 0x2005.
      const U32 index = table << 12 | s;
      const WAYPOINT* w = T_NAV_TWR_pStoredWaypoint(index);
      if (!w) continue;
      const bool bListed = w->u8Status == NAV_STATUS_WAYPOINT || (bIncludeTemp && w->u8Status == NAV_STATUS_TEMPORARY);
      const bool bAnchorix = w->u8Icon == CORVIO_ANCHORIX_ICON;
      // In this order only listed waypoints with the icon get in; man-overboard waypoints are
      // dropped as well.
      if (eSortBy == NAV_WPT_SORT_BY_ANCHORIXS) {
        if (bListed && bAnchorix) rest.push_back(s_entry(index, TWR_POINT_TYPE_WPT, 0, 0));
        continue;
      }
      // Stands before the man-overboard test, so a waypoint with this icon is left out of the
      // order whatever its status.
      if (eSortBy == NAV_WPT_SORT_BY_WAYPOINTS && bAnchorix) continue;
      if (w->u8Status == NAV_STATUS_MOB) mob.push_back(s_entry(index, TWR_POINT_TYPE_WPT, 0, 0));
      else if (bListed) rest.push_back(s_entry(index, TWR_POINT_TYPE_WPT, 0, 0));
    }
  if (bCorvioConnected && (bAll || eSortBy == NAV_WPT_SORT_BY_TRAILIXS))
    s_addEnds(rest, TWR_POINT_TYPE_TRAILIX, [](U32 i) { return T_NAV_pGetTrailix(i)->tHeader.nCount != 0; }, bInclTrlxStartEnd);
  if (bAll || eSortBy == NAV_WPT_SORT_BY_ROUTES) s_addEnds(rest, TWR_POINT_TYPE_ROUTE, s_routeInUse, bInclTrlxStartEnd);
  int (*compare)(const void*, const void*) = T_NAV_nCompareTwrPointsByName;
  if (eSortBy == NAV_WPT_SORT_BY_DISTANCE) {
    // Has to come before the sorts, whose comparator is called many times, and is not repeated
    // between the two.
    T_NAV_TWR_vResetDistanceCache();
    compare = T_NAV_nCompareTwrPointsByDistance;
  } else if (eSortBy == NAV_WPT_SORT_BY_TIME) {
    compare = T_NAV_nCompareTwrPointsByTime;
  }
  // The two lists are sorted apart, which keeps the man-overboard entries ahead in every order.
  if (!mob.empty()) qsort(mob.data(), mob.size(), sizeof(ST_POINT_TYPE_INDEX), compare);
  if (!rest.empty()) qsort(rest.data(), rest.size(), sizeof(ST_POINT_TYPE_INDEX), compare);
  // Only the rest can be cut: the man-overboard entries number no more than the waypoint slots,
  // which the capacity covers.
  const size_t n = std::min<size_t>(mob.size() + rest.size(), NAV_POINT_LIST_ENTRIES);
  std::copy(mob.begin(), mob.end(), pList);
  std::copy(rest.begin(), rest.begin() + (long)(n - mob.size()), pList + mob.size());
  *pnCount = (U32)n;
  s_unlock();
}

void T_NAV_vGetTwrPointDateTime(const ST_POINT_TYPE_INDEX* e, U32* pu32Date, POINT* pPoint)
{
  // Only 2 selects the last point; a whole item (0) is represented by its first point, like a
  // start entry.
  const bool bEnd = e->nType == TWR_POINT_TYPE_ROUTE ? e->nRouteStartEnd == 2 : e->nTrailixStartEnd == 2;
  if (e->nType == TWR_POINT_TYPE_WPT) {
    if (const WAYPOINT* w = T_NAV_TWR_pStoredWaypoint(e->nIndex)) *pu32Date = w->u32DateTime, *pPoint = w->pt;
  } else if (e->nType == TWR_POINT_TYPE_ROUTE && e->nIndex < NAV_MAX_ROUTES) {
    const ROUTE* r = T_NAV_pGetRoute(e->nIndex);
    *pu32Date = r->u32DateTime;
    const U32 n = std::min<U32>(r->nCount, NAV_ROUTE_POINTS);
    // A route with a date but no points sets the date only, and the position keeps the caller's
    // value.
    const WAYPOINT* w = n ? T_NAV_TWR_pStoredWaypoint(r->anWaypoint[bEnd ? n - 1 : 0]) : nullptr;
    if (w) *pPoint = w->pt;
  } else if (e->nType == TWR_POINT_TYPE_TRAILIX && e->nIndex < NAV_MAX_TRAILIX) {
    const TRAILIX* t = T_NAV_pGetTrailix(e->nIndex);
    const U32 n = std::min<U32>(t->tHeader.nCount, NAV_TRAILIX_POINTS);
    *pu32Date = t->tHeader.u32DateTime;
    if (n) *pPoint = t->aTrackPoints[bEnd ? n - 1 : 0];
  }
}

void T_NAV_vGetTwrPointName(const ST_POINT_TYPE_INDEX* e, char* pBuffer, S32 nBufLen, BOOLEAN bIncludeStartEnd)
{
  if (nBufLen <= 0) return;
  memset(pBuffer, 0, (size_t)nBufLen);
  const U32 limit = (U32)nBufLen - 2;  // room for a wide terminator
  const BOOLEAN bWide = U_WSTRING_bIsUnicodeLanguage();
  // Zeroed and longer than either name field, so a field filled to its last byte is still
  // terminated here.
  char name[2 * NAV_LONG_NAME_SIZE + 2] = {};
  U32 end = 0;
  if (e->nType == TWR_POINT_TYPE_WPT) {
    if (const WAYPOINT* w = T_NAV_pGetWaypoint(e->nIndex)) memcpy(name, w->sName, NAV_NAME_SIZE);
  } else if (e->nType == TWR_POINT_TYPE_ROUTE) {
    if (e->nIndex < NAV_MAX_ROUTES) memcpy(name, T_NAV_pGetRoute(e->nIndex)->sName, NAV_LONG_NAME_SIZE);
    end = e->nRouteStartEnd;
  } else if (e->nType == TWR_POINT_TYPE_TRAILIX) {
    if (e->nIndex < NAV_MAX_TRAILIX) memcpy(name, T_NAV_pGetTrailix(e->nIndex)->tHeader.sName, NAV_NAME_SIZE);
    end = e->nTrailixStartEnd;
  } else {
    // The buffer was cleared above, so an unknown type leaves an empty name.
    log_me("WRONG TWR nType: %d", (int)e->nType);
    return;
  }
  U_WSTRING_vw_strncpy(pBuffer, name, limit, FALSE);
  if (!bIncludeStartEnd || (end != 1 && end != 2)) return;
  // Wide characters are stored high byte first: a blank, then a wide terminator.
  static const char wideBlank[4] = {0, ' ', 0, 0};
  // The length comes in characters and the limit in bytes, hence the factor 2 for wide text.
  const U32 used = U_WSTRING_u32w_strlen(pBuffer, bWide) * (bWide ? 2 : 1);
  if (used >= limit) return;
  U_WSTRING_vw_strncat(pBuffer, bWide ? wideBlank : " ", limit - used, bWide);
  // Measured again because the blank has used some of the room.
  const U32 used2 = U_WSTRING_u32w_strlen(pBuffer, bWide) * (bWide ? 2 : 1);
  if (used2 < limit) U_WSTRING_vw_strncat(pBuffer, (end == 1 ? s_txtToStart : s_txtToEnd)[nCurrentLanguage()], limit - used2, bWide);
}
