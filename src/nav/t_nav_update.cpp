// The once-a-second navigation update: simulator step, track recording, distance travelled,
// drift, the steering values of GoTo and route navigation, arrival and off-course decisions,
// AIS alarms and the cursor's range and bearing. Every result goes to the settings database.
#include <math.h>

#include "h_tick.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "gp_navig.h"
#include "t_nav_corvio_ftc.h"
#include "t_nav_task.h"
#include "t_nav_radar_seam.h"
#include "t_nmea_ais.h"
#include "t_startup.h"
#include "u_convert.h"

// Turns the boat's position into track points, steering values and alarms. T_NAV_vPeriodicUpdate
// runs the pass: it reads the position, lets the simulator move it, records the track, and then
// works out distance, drift and steering from a NavInputs that is filled on the way. Without a
// position the pass ends early; without a target or a needed input only the drift alarm is passed
// on. Route and track are shared with the menu actions, so route points are looked up and track
// points added under RES_NAV_DATA.
ROUTE g_NAV_CurrentRoute = {};
TRACK_V3 g_NAV_CurrentTrack = {};
// Atomic because the start and stop actions set it without holding RES_NAV_DATA.
std::atomic<bool> g_NAV_bTrackEnable{false};
U32 g_NAV_nTrackTickCounter = 0;
// -1 means that no distance is being counted; s_distanceTravelled then only notes the position at
// its next run.
float g_NAV_fDistTraveled = -1.0f;
BOOLEAN g_NAV_bAddPowerOnGapPoint = FALSE;
BOOLEAN g_NAV_bTrackingMemoryWarning = FALSE, g_NAV_bTrackingMemoryWarningDisplayed = FALSE;
U8 g_NAV_u8TrackingMemoryWarningTime = 0;
BOOLEAN g_NAV_bRecalculate = FALSE;
POINT g_NAV_ptRecalculateOrigin = {};
POINT g_NAV_ptOWT = {};
std::atomic<U32> g_NAV_u32TimeOWT{0}, g_NAV_u32NavStartTime{0}, g_NAV_u32ZoomKeyDownTime{0};
BOOLEAN g_NAV_bFTCNavOn = FALSE;
S32 g_NAV_CurrentFTCType = 0;
S32 g_NAV_nOffsetTrlxTimeout = 0;
std::atomic<U32> g_NAV_eCurrentState{0};

static POINT s_ptPrevBoatMM = {};

enum {
  NAV_TRACK_RING_FREE = NAV_TRACK_DELTAS + 1,
  NAV_MAX_TIME_TO_GO = 359939,
  NAV_UNKNOWN_TIME = -1,
  KEY_EXIT = 0x8,
  PLAYBACK_MODE_END_FILL = 12,
};
static const U32 NAV_UNKNOWN_DATETIME = 0xFFFFFFFFu;

// ---- Reading and writing the database ----
static FOURCHARID s_id(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }

// Leaves *pValue alone on failure. NaN and infinity are refused here because they would spread
// through the bearings and distances computed later.
static bool s_fetchValidFloat(const char* key, float* pValue)
{
  BOOLEAN bValid = FALSE;
  F32 v = 0;
  if (!H_DATABASE_bFetchFloat(s_id(key), &v, &bValid, nullptr) || !bValid || !std::isfinite(v)) return false;
  *pValue = v;
  return true;
}

static U32 s_u32(const char* key, U32 otherwise)
{
  U32 v = otherwise;
  H_DATABASE_bFetchU32(s_id(key), &v, nullptr, nullptr);
  return v;
}

static BOOLEAN s_boolean(const char* key)
{
  BOOLEAN v = FALSE;
  H_DATABASE_bFetchBoolean(s_id(key), &v, nullptr, nullptr);
  return v;
}

static void s_writeFloat(const char* key, double value, DATA_TYPE type)
{
  H_DATABASE_bUpdateEverythingFloat(s_id(key), (F32)value, P_NORMAL, type, nullptr, DB_NEVER_STALE);
}

static void s_writeS32(const char* key, S32 value, DATA_TYPE type)
{
  H_DATABASE_bUpdateEverythingS32(s_id(key), value, P_NORMAL, type, nullptr, DB_NEVER_STALE);
}

static void s_writeU32(const char* key, U32 value, DATA_TYPE type)
{
  H_DATABASE_bUpdateEverythingU32(s_id(key), value, P_NORMAL, type, nullptr, DB_NEVER_STALE);
}

static void s_writeBoolean(const char* key, BOOLEAN value)
{
  H_DATABASE_bUpdateEverythingBoolean(s_id(key), value, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

// The present position: both items fetched, valid and non-zero.
static bool s_position(POINT* pPos)
{
  S32 y = 0, x = 0;
  BOOLEAN bY = FALSE, bX = FALSE;
  if (!H_DATABASE_bFetchS32(FCC("ILAT"), &y, &bY, nullptr) || !H_DATABASE_bFetchS32(FCC("ILON"), &x, &bX, nullptr))
    return false;
  if (!bY || !bX || y == 0 || x == 0) return false;
  *pPos = POINT{x, y};
  return true;
}

// ---- Navigation maths ----
static POSITION s_degrees(POINT pt)
{
  POSITION p = {};
  nv_MeterToDegr(&pt, &p);
  return p;
}

static double s_bearing(POINT from, POINT to)
{
  double b = 0;
  nv_RouteAngle(&from, &to, &b);
  return b;
}

// The distance is worked out in nautical miles from degrees and then converted to the internal
// unit. dBearing has to be the bearing from the first point to the second.
static double s_distanceAlong(POINT from, POINT to, double dBearing)
{
  const POSITION a = s_degrees(from), b = s_degrees(to);
  double nm = 0;
  nv_CalcDistance(&a, &b, dBearing, &nm);
  return dConvertToInternal(nm, D_DISTANCE, U_NAUT_MILES);
}

// Brings the difference into 0 to below 360: 10 and 350 give 20, 350 and 10 give 340. Callers read
// 90 to 270 as pointing away.
static double s_angleDiff(double a, double b) { return fmod(a - b + 360.0, 360.0); }
static double s_radians(double d) { return d * M_PI / 180.0; }

float T_NAV_fDistanceBetweenPoints(POINT ptA, POINT ptB) { return (float)s_distanceAlong(ptA, ptB, s_bearing(ptA, ptB)); }

void T_NAV_vUpdateCursorDistAndBearing(POINT ptBoat, POINT ptCursor)
{
  s_writeFloat("ICBH", s_bearing(ptBoat, ptCursor), D_HEADING);
  s_writeFloat("ICBD", T_NAV_fDistanceBetweenPoints(ptBoat, ptCursor), D_DISTANCE);
}

// The position of point n of the current route; false when there is none.
static bool s_routePoint(U32 n, POINT* pPt)
{
  // The point is copied out under the lock, so no pointer into the store leaves this function. n
  // is held against both the route's count and the array's size.
  L_MUTEX_LockWait(RES_NAV_DATA);
  const WAYPOINT* w = n < g_NAV_CurrentRoute.nCount && n < NAV_ROUTE_POINTS
                          ? T_NAV_pGetWaypoint(g_NAV_CurrentRoute.anWaypoint[n])
                          : nullptr;
  if (w) *pPt = w->pt;
  L_MUTEX_Unlock(RES_NAV_DATA);
  return w != nullptr;
}

// Gives 0, the same value as due north, when the position or the target is missing.
float T_NAV_vGetTargetBearing(U32 u32Target)
{
  POINT pos = {}, target = {};
  if (!s_position(&pos) || !s_routePoint(u32Target, &target)) return 0.0f;
  return (float)s_bearing(pos, target);
}

void T_NAV_vRecalculate(void)
{
  POINT pos = {}, target = {};
  const U32 nip = s_u32("INIP", 0);
  if (nip == 0 || !s_position(&pos)) return;
  g_NAV_ptRecalculateOrigin = pos;
  g_NAV_bRecalculate = TRUE;
  // The new course runs from the present position to the target, and the cross-track error is
  // measured against it from then on.
  if (s_routePoint(nip, &target)) H_DATABASE_bUpdateValueFloat(FCC("TRLX"), (F32)s_bearing(pos, target), P_NORMAL);
}

// Sets the point and time from which the speed made good is measured. The start time is renewed
// only on request, so the elapsed time can run on over several legs.
void T_NAV_vUpdateCorvioOWT(POINT ptNewOWT, BOOLEAN bInitStartTime)
{
  g_NAV_ptOWT = ptNewOWT;
  const U32 now = s_u32("IDTM", 0);
  g_NAV_u32TimeOWT.store(now);
  if (bInitStartTime) g_NAV_u32NavStartTime.store(now);
}

// ---- Track recording ----
static bool s_contourSuppressesTrack(void)
{
  return g_NAV_bFTCNavOn && g_NAV_CurrentFTCType != 5 && g_NAV_CurrentFTCType != 1;
}

static void s_memoryWarning(U32 u32Interval)
{
  const U32 free = NAV_TRACK_RING_FREE - g_NAV_CurrentTrack.tHeader.u16Count;
  // The free points times the interval are the seconds left, and the warning comes below 600. At 5
  // seconds a point that is fewer than 120 free points.
  if (free * u32Interval >= 600) {
    g_NAV_bTrackingMemoryWarning = FALSE;
  } else if (!g_NAV_bTrackingMemoryWarning) {
    // Layer and key are registered only when the flag goes from FALSE to TRUE, so a ring that
    // stays nearly full does not bring the warning up again.
    U_VIEW_bRegisterLayer(T_NAV_vTrackMemoryWarning, INFO_TRACKING_MEMORY_WARNING_LAYER, USED_BY_ALL, 0, 0, TRUE,
                          nullptr, nullptr, nullptr);
    U_KEYBOARD_bRegisterKeys(M_NAV, KEY_EXIT, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
    g_NAV_bTrackingMemoryWarning = g_NAV_bTrackingMemoryWarningDisplayed = TRUE;
    g_NAV_u8TrackingMemoryWarningTime = 0;
  }
  // The layer goes on the eleventh call, counting the one that put it up. Calls come only once the
  // recording interval has passed, so this is not a plain count of seconds.
  if (!g_NAV_bTrackingMemoryWarningDisplayed || ++g_NAV_u8TrackingMemoryWarningTime <= 10) return;
  U_VIEW_bUnRegisterLayer(INFO_TRACKING_MEMORY_WARNING_LAYER);
  g_NAV_bTrackingMemoryWarningDisplayed = FALSE;
  U_KEYBOARD_bUnregisterKeys(M_NAV, KEY_EXIT);
}

static U16 s_depthCentimetres(void)
{
  float depth = 0;
  if (!s_fetchValidFloat("IDEP", &depth) || depth < 0) return 0;
  // Capped so that the centimetres fit 16 bits: 655.35 becomes 65535, and 12.34 becomes 1234. A
  // missing or negative depth is stored as 0.
  return (U16)lrint(fmin(depth, 655.35) * 100.0);
}

// The second addition is for negative input, because % keeps the sign in C++: -1 becomes
// NAV_TRACK_DELTAS - 1.
static U16 s_ringIndex(S32 i) { return (U16)(((i % NAV_TRACK_DELTAS) + NAV_TRACK_DELTAS) % NAV_TRACK_DELTAS); }

// The new deltas of the current track to flash (normal running only).
static void s_writeNewDeltas(S32 nFirstNew)
{
  const TRACK_HEADER_V3& h = g_NAV_CurrentTrack.tHeader;
  const U16 nLastRaw = (U16)(h.u16Count + h.u16FirstDelta - 2);
  // A track of one point with its first delta at 0 gives 1 + 0 - 2, which wraps to 0xFFFF: there
  // is a start point but no delta yet.
  if (nLastRaw == 0xFFFF) {
    T_NAV_NVRAM_vAddCurrentTrackPoint(&g_NAV_CurrentTrack, (U16)nFirstNew, 0xFFFF, FALSE);
    return;
  }
  const S32 nLast = s_ringIndex(nLastRaw);
  S32 count = nLast - nFirstNew + 1;
  // The new deltas may run over the end of the ring. From the last slot to slot 0 the plain count
  // is 2 - NAV_TRACK_DELTAS, and adding the ring size gives 2.
  if (nLast + 1 < nFirstNew) count += NAV_TRACK_DELTAS;
  while (count > 0) {
    const U16 idx = s_ringIndex(nFirstNew);
    const BOOLEAN bGap = U_NAV_bTrackDeltaIsGapPoint(&g_NAV_CurrentTrack, idx);
    T_NAV_NVRAM_vAddCurrentTrackPoint(&g_NAV_CurrentTrack, idx, (U16)nLast, bGap);
    // A gap point fills three slots and is written by one call, so the walk steps over all three.
    const S32 step = bGap ? 3 : 1;
    nFirstNew += step;
    count -= step;
  }
}

// One recording tick; the point is kept for the next tick when the store is busy.
static void s_recordTrack(POINT pos, U32 state)
{
  g_NAV_nTrackTickCounter++;
  U32 interval = 0;
  if (!H_DATABASE_bFetchU32(FCC("SNTI"), &interval, nullptr, nullptr) || s_contourSuppressesTrack()) return;
  // The counter goes back to 0 only at the end or in the ice mode exit below. A tick refused for
  // another reason, such as too short a distance, is therefore tried again on the next call and
  // not after a whole interval.
  if (g_NAV_nTrackTickCounter < interval) return;
  BOOLEAN bFixValid = FALSE;
  U32 fix = 0;
  if (!H_DATABASE_bFetchU32(FCC("IPFI"), &fix, &bFixValid, nullptr) || !bFixValid || fix == 0) return;
  s_memoryWarning(interval);

  const TRACK_HEADER_V3& h = g_NAV_CurrentTrack.tHeader;
  const POINT last = h.u16Count ? h.ptLast : POINT{0, 0};
  S32 dx = last.x - pos.x;
  // Takes the short way over the date line: from x = 20038000 to -20038000 the difference of
  // 40076000 becomes -600. Otherwise a short step would count as a trip round the earth.
  if (dx > 20038300) dx -= 40076600;
  if (dx < -20038300) dx += 40076600;
  float minimum = 5.0f;
  H_DATABASE_bFetchFloat(FCC("SNTD"), &minimum, nullptr, nullptr);
  // Scales the minimum distance to chart units at this latitude, with 1024 as the factor 1: a
  // minimum of 5 at a scaling of 2048 gives 10.
  const S32 nTrackDistance = (S32)(lrint(U_NAV_u16ScalingMMPerKm(pos.y) * (double)minimum) / 1024);
  if (U_NAV_bDistanceLessThanOrEqual(POINT{dx, last.y - pos.y}, nTrackDistance)) return;

  const BOOLEAN bGapPoint = g_NAV_bAddPowerOnGapPoint;
  const U16 u16Depth = s_depthCentimetres();
  const bool simulating = g_NAV_eCurrentState.load() == STATE_SIMULATION ||
                          g_NAV_eCurrentState.load() == STATE_POINT_OF_SALE;
  if (g_NAV_bInIceMode.load() && simulating) {
    g_NAV_nTrackTickCounter = 0;
    return;
  }
  // Does not wait, so a busy store cannot hold up the update. The counter and the gap flag change
  // only below this line, which keeps both for the next try.
  if (L_MUTEX_Lock(RES_NAV_DATA) == -lsMUTEX_BUSY) return;  // tried again next tick
  g_NAV_bAddPowerOnGapPoint = FALSE;
  // Taken before the point is added, because adding changes the count and may move the first
  // delta.
  const S32 nFirstNew = s_ringIndex(h.u16Count + h.u16FirstDelta - 1);
  if (g_NAV_bTrackEnable.load()) U_NAV_vAddTrackPoint(&g_NAV_CurrentTrack, pos, u16Depth, bGapPoint);
  if (state != STATE_PLAYBACK && s_u32("CCST", 0) == STATE_NORMAL_RUN) s_writeNewDeltas(nFirstNew);
  L_MUTEX_Unlock(RES_NAV_DATA);
  g_NAV_nTrackTickCounter = 0;
}

// ---- Navigation values ----
struct NavInputs {
  POINT pos;
  // bTrailixActive is set only together with bCorvioActive, so code that tests the first need not
  // test the second.
  bool bCorvioActive, bTrailixActive;
  BOOLEAN bDrift;
  U32 nip;
  // From here on s_readInputs fills the fields; they stay 0 when it is not called or gives up
  // earlier.
  float fOffCourseLimit, fArrivalLimit, fTRK, sog, heading;
  U32 u32Dest;
  BOOLEAN bContinuous, bCCNC;
};

// Gives false at the first missing input, and the caller then writes no steering values in this
// pass. The autopilot has its own pair of limits, so bCorvioActive must be set before.
static bool s_readInputs(NavInputs* in)
{
  const bool corvio = in->bCorvioActive;
  if (!s_fetchValidFloat(corvio ? "SIOC" : "SNAO", &in->fOffCourseLimit)) return false;
  if (!s_fetchValidFloat(corvio ? "SIAA" : "SNAA", &in->fArrivalLimit)) return false;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("IDWP"), &in->u32Dest, &bValid, nullptr) || !bValid) return false;
  if (!s_fetchValidFloat("TRLX", &in->fTRK) || !s_fetchValidFloat("ISOG", &in->sog) ||
      !s_fetchValidFloat("IHDG", &in->heading))
    return false;
  if (!H_DATABASE_bFetchBoolean(FCC("SNCM"), &in->bContinuous, &bValid, nullptr) || !bValid) return false;
  if (!H_DATABASE_bFetchBoolean(FCC("CCNC"), &in->bCCNC, &bValid, nullptr) || !bValid) return false;
  F32 hdc = 0;
  // 'IHDC' replaces the heading when it exists, but 'IHDG' must have been valid first. A value
  // that is not finite fails the whole read.
  if (H_DATABASE_bFetchFloat(FCC("IHDC"), &hdc, nullptr, nullptr)) {
    if (!std::isfinite(hdc)) return false;
    in->heading = hdc;
  }
  return true;
}

static S32 s_timeToGo(double distance, double closing)
{
  // Written as a negated test so that NaN counts as unknown too, along with standing still and
  // moving away.
  if (!(closing > 0)) return NAV_UNKNOWN_TIME;
  const long t = lrint(distance / closing);
  // 1000 at a closing speed of 5 gives 200 seconds. 359939 seconds are 99 h 58 min 59 s; a longer
  // time is given as unknown.
  return t > NAV_MAX_TIME_TO_GO ? NAV_UNKNOWN_TIME : (S32)t;
}

// Adds the legs from point nip to the end of the route, without the way from the boat to nip. A
// leg with a missing waypoint at either end adds nothing.
static double s_routeRemainder(U32 nip)
{
  double sum = 0;
  L_MUTEX_LockWait(RES_NAV_DATA);
  const U32 count = g_NAV_CurrentRoute.nCount < (U32)NAV_ROUTE_POINTS ? (U32)g_NAV_CurrentRoute.nCount : (U32)NAV_ROUTE_POINTS;
  for (U32 i = nip; i + 1 < count; i++) {
    const WAYPOINT* a = T_NAV_pGetWaypoint(g_NAV_CurrentRoute.anWaypoint[i]);
    const WAYPOINT* b = T_NAV_pGetWaypoint(g_NAV_CurrentRoute.anWaypoint[i + 1]);
    if (a && b) sum += T_NAV_fDistanceBetweenPoints(a->pt, b->pt);
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  return sum;
}

static bool s_offCourse(const NavInputs& in, double xte, double dTRKmBRG, double dtgGeo, bool bArrivalAlarms)
{
  const double limit = in.fOffCourseLimit;
  // A limit of 0 switches the off-course decision off.
  if (limit == 0 || T_CORVIO_bIsNavigationPaused()) return false;
  if (xte < -limit || xte > limit) return true;
  // With the arrival alarms suppressed, a boat that has the destination behind it and is farther
  // away than the limit counts as off course.
  if (!bArrivalAlarms && dTRKmBRG >= 90 && dTRKmBRG <= 270 && limit < dtgGeo) return true;
  POINT origin = {};
  if (in.bTrailixActive)
    T_CORVIO_vGetTrailixOriginPt(&origin);
  else
    T_NAV_vCopyWaypointPoint((U16)s_u32("IOWP", NAV_NO_WAYPOINT), &origin);
  // The same question at the other end of the leg: if the course still points towards the origin,
  // the boat is behind the start, and it is off course when farther from it than the limit.
  const double bto = s_bearing(in.pos, origin), dTRKmBTO = s_angleDiff(in.fTRK, bto);
  if (dTRKmBTO < 90 || dTRKmBTO > 270) return s_distanceAlong(in.pos, origin, bto) > limit;
  return false;
}

static void s_navigationValues(const NavInputs& in)
{
  POINT dest = {};
  double brg, dtg, dtgGeo;
  if (in.bTrailixActive) {
    // On a Trailix the bearing and the remaining distance come from the autopilot. dtgGeo is the
    // straight distance to the target, which the cross-track error below needs.
    T_CORVIO_vGetTrailixTargetPt(&dest);
    brg = T_CORVIO_u32GetCorvioBearingDeg();
    dtgGeo = s_distanceAlong(in.pos, dest, brg);
    dtg = dConvertToInternal(T_CORVIO_u32GetCorvioRemainDistFt(), D_DISTANCE, U_FEET);
  } else {
    const WAYPOINT* w = T_NAV_pGetWaypoint((U16)in.u32Dest);
    if (!w || w->u8Status == NAV_STATUS_FREE) {  // the destination was deleted: nothing to steer to this tick
      T_NAV_vUpdateAlarms(FALSE, in.bDrift, FALSE, FALSE, T_NAV_vOnArrival);
      return;
    }
    T_NAV_vCopyWaypointPoint((U16)in.u32Dest, &dest);
    brg = s_bearing(in.pos, dest);
    dtg = dtgGeo = s_distanceAlong(in.pos, dest, brg);
  }
  s_writeFloat("IBRG", brg, D_HEADING);
  s_writeFloat("IDTG", dtg, D_DISTANCE);
  const double dTRKmBRG = s_angleDiff(in.fTRK, brg);
  // Positive when the boat is right of the course line. Course 90, bearing 60 and distance 1000
  // give sin(30) * 1000 = 500.
  const double xte = sin(s_radians(dTRKmBRG)) * dtgGeo;
  s_writeFloat("IXTE", xte, D_DISTANCE);
  // The part of the speed that goes towards the destination: a speed of 5 with the heading 60
  // degrees off gives 2.5, and beyond 90 degrees it turns negative.
  const double dcv = cos(s_radians(s_angleDiff(in.heading, brg))) * in.sog;
  s_writeFloat("IDCV", dcv, D_SPEED);
  const S32 ttg = s_timeToGo(dtg, dcv);
  s_writeS32("ITTG", ttg, D_TIME);

  // bPPD says that the destination lies behind the line across the course, even when the arrival
  // circle was never entered.
  BOOLEAN bACE = in.fArrivalLimit > dtg, bPPD = dTRKmBRG >= 90 && dTRKmBRG <= 270;
  BOOLEAN bCNC = in.bCCNC;
  const bool lastLeg = in.nip + 1 == g_NAV_CurrentRoute.nCount;
  const bool bArrivalAlarms = !(in.bContinuous && lastLeg);
  // On the last leg in continuous mode arrival only sets 'CCNC'. That value is read back as an
  // input on the next pass, so once set it is kept from here.
  if (!bArrivalAlarms) {
    bCNC = bCNC || bACE || bPPD;
    bACE = bPPD = FALSE;
  } else {
    if (in.bCorvioActive) {
      bPPD = FALSE;
      // Under the autopilot only the last route point or the Trailix itself counts as arrival; the
      // points in between raise none.
      bACE = bACE && (in.nip == 0 ? in.bTrailixActive : lastLeg);
    }
    s_writeBoolean("IACE", bACE);
    s_writeBoolean("IPPD", bPPD);
  }
  s_writeBoolean("CCNC", bCNC);

  const double dtf = in.bTrailixActive ? dtg : dtg + s_routeRemainder(in.nip);
  s_writeFloat("IDTF", dtf, D_DISTANCE);
  const S32 ttf = s_timeToGo(dtf, dcv);
  s_writeS32("ITTF", ttf, D_TIME);

  POINT prev = {};
  if (in.bTrailixActive)
    s_writeFloat("ICMG", s_bearing(g_NAV_ptOWT, in.pos), D_HEADING);
  else if (in.nip >= 1 && s_routePoint(in.nip - 1, &prev))
    s_writeFloat("ICMG", s_bearing(prev, in.pos), D_HEADING);
  const bool mob = g_NAV_u16MOBWaypoint.load() != NAV_NO_MOB;
  s_writeFloat("IVMG", mob ? 0.0 : cos(s_radians(s_angleDiff(in.heading, in.fTRK))) * in.sog, D_SPEED);

  POINT target = {};
  double dmg = 0;
  // The comma expression fetches the target and yields true, so both branches fill target before
  // haveTarget is tested.
  bool haveTarget = in.bTrailixActive ? (T_CORVIO_vGetTrailixTargetPt(&target), true) : s_routePoint(in.nip, &target);
  // Projects the way made since g_NAV_ptOWT onto the line to the target: 100 covered at 60 degrees
  // off that line count as 50.
  if (haveTarget)
    dmg = cos(s_radians(s_angleDiff(s_bearing(g_NAV_ptOWT, target), s_bearing(g_NAV_ptOWT, in.pos)))) *
          T_NAV_fDistanceBetweenPoints(g_NAV_ptOWT, in.pos);

  const U32 now = s_u32("IDTM", 0);
  // 0 means that no start time has been noted, so the elapsed time begins with this pass.
  if (g_NAV_u32NavStartTime.load() == 0) g_NAV_u32NavStartTime.store(now);
  H_DATABASE_bUpdateValueS32(FCC("IETM"), (S32)(now - g_NAV_u32NavStartTime.load()), P_NORMAL);
  const U32 smgTime = now - g_NAV_u32TimeOWT.load();
  // Short ways and times give a jumping speed, and zero time would divide by zero. The entry is
  // deleted in that case, so an old speed does not stay in view.
  if (dmg > 5.0 && smgTime > 5)
    s_writeFloat("ISMG", dmg / smgTime, D_SPEED);
  else
    H_DATABASE_vDeleteEntry(FCC("ISMG"));
  // An unknown time to go must stay unknown here; added to the clock, its -1 would give a
  // believable arrival time.
  s_writeU32("IETA", ttg == NAV_UNKNOWN_TIME ? NAV_UNKNOWN_DATETIME : now + (U32)ttg, D_DATETIME);
  s_writeU32("IETF", ttf == NAV_UNKNOWN_TIME ? NAV_UNKNOWN_DATETIME : now + (U32)ttf, D_DATETIME);

  // With a man overboard only the drift alarm is passed on, and the off-course decision is not
  // made.
  if (mob) {
    s_writeU32("MOBT", smgTime > (U32)NAV_MAX_TIME_TO_GO ? NAV_UNKNOWN_DATETIME : smgTime, D_LONG_TIME);
    T_NAV_vUpdateAlarms(FALSE, in.bDrift, FALSE, FALSE, T_NAV_vOnArrival);
    return;
  }
  const bool bOCA = s_offCourse(in, xte, dTRKmBRG, dtgGeo, bArrivalAlarms);
  if (in.bCorvioActive) {
    // The autopilot's arrival and off-course alarms go through their own call, so they are given
    // as FALSE here. Arrival wins: off course is not raised in the same pass.
    T_NAV_vUpdateAlarms(FALSE, in.bDrift, bPPD, FALSE, nullptr);
    T_NAV_vUpdateCorvioAlarms(bACE, bOCA && !bACE);
  } else {
    T_NAV_vUpdateAlarms(bOCA, in.bDrift, bPPD, bACE, T_NAV_vOnArrival);
  }
}

static BOOLEAN s_drift(POINT pos)
{
  float limit = 0;
  S32 y = 0, x = 0;
  // A missing limit, zero, a negative one or NaN means that drift is not watched.
  if (!H_DATABASE_bFetchFloat(FCC("CNDA"), &limit, nullptr, nullptr) || !(limit > 0)) return FALSE;
  if (!H_DATABASE_bFetchS32(FCC("IDLT"), &y, nullptr, nullptr) || !H_DATABASE_bFetchS32(FCC("IDLN"), &x, nullptr, nullptr))
    return FALSE;
  const POINT centre{x, y};
  return s_distanceAlong(pos, centre, s_bearing(pos, centre)) > limit;
}

static void s_distanceTravelled(POINT pos, U32 nip, bool bCorvioActive)
{
  if (nip == 0 || bCorvioActive) {
    g_NAV_fDistTraveled = -1.0f;
    return;
  }
  // The exact compare works because -1.0f is assigned as it stands and the sum only grows from 0.
  // The first pass adds nothing, since the previous position would be an old one.
  if (g_NAV_fDistTraveled == -1.0f) {
    g_NAV_fDistTraveled = 0.0f;
  } else {
    g_NAV_fDistTraveled += T_NAV_fDistanceBetweenPoints(s_ptPrevBoatMM, pos);
    H_DATABASE_bUpdateValueFloat(FCC("IDST"), g_NAV_fDistTraveled, P_NORMAL);
  }
  s_ptPrevBoatMM = pos;
}

static void s_aisAlarms(void)
{
  if (!s_boolean("SAIS")) return;
  L_MUTEX_LockWait(RES_AIS_DATA);
  ais_DeviceInfo* target = nullptr;
  for (S32 i = 0; T_NMEA_bScanAisPoints(i, &target);) {
    // A target that timed out leaves i unchanged, so the same index is scanned again. This relies
    // on the timeout check taking the target out of the list; otherwise the loop would not end.
    if (T_NMEA_bAisCheckTimeout(target, i)) continue;
    T_NAV_vUpdateAisAlarm(T_NMEA_bAisHasAlarm(target), target);
    i++;
  }
  L_MUTEX_Unlock(RES_AIS_DATA);
}

// Counts down once per pass and sends the contour on the pass that reaches 0; setting the counter
// again before that postpones the sending.
static void s_contourTick(void)
{
  if (g_NAV_nOffsetTrlxTimeout <= 0) return;
  g_NAV_nOffsetTrlxTimeout--;
  log_me("s_nOffsetTrlxTimeout : %d", g_NAV_nOffsetTrlxTimeout);
  if (g_NAV_nOffsetTrlxTimeout == 0) T_NAV_CORVIO_vSendOffsetContour();
}

void T_NAV_vPeriodicUpdate(void)
{
  T_NAV_vHandleUpdateNAVUITimer();
  const U32 zoomDown = g_NAV_u32ZoomKeyDownTime.load();
  // A zoom key held for 1800 ms or more is reported once, because the time is cleared here. 0
  // means that no key is down.
  if (zoomDown != 0 && H_TICK_u32ElapsedTime(zoomDown, H_TICK_u32ReadFreeRunningTimerInMilliSeconds()) > 1799) {
    H_DATABASE_bUpdateValueBoolean(FCC("KZHD"), TRUE, P_NORMAL);
    g_NAV_u32ZoomKeyDownTime.store(0);
  }
  NavInputs in = {};
  if (!s_position(&in.pos)) {
    // The countdown does not depend on a position, so it runs on this early exit too.
    s_contourTick();
    return;
  }
  const U32 mode = s_u32("IPMD", 0);
  g_NAV_bFTCNavOn = mode == 9;
  in.bCorvioActive = s_boolean("IPNO") != FALSE;
  in.bTrailixActive = in.bCorvioActive && (mode == 1 || mode == 2);

  const U32 state = s_u32("CCST", 0);
  bool recordTrack = true;
  if ((state == STATE_SIMULATION || state == STATE_POINT_OF_SALE) && !g_NAV_bInIceMode.load()) {
    // The simulator moves in.pos itself, so everything below works with the simulated position.
    T_NAV_vSimulationStep(&in.pos);
  } else if (state == STATE_PLAYBACK) {
    const U32 playback = s_u32("CPSP", 0);
    if ((playback >= 2 && playback <= 5) || playback == PLAYBACK_MODE_END_FILL) {
      // In these playback modes points are taken back, and recording in the same pass would add
      // them again.
      U_NAV_bRemoveTrackPoint(&g_NAV_CurrentTrack, in.pos);
      recordTrack = false;
    }
  }
  // While recording is suppressed the flag is set on each pass, so the first point recorded
  // afterwards starts after a gap and is not joined to the old track.
  if (s_contourSuppressesTrack()) g_NAV_bAddPowerOnGapPoint = TRUE;
  if (recordTrack) s_recordTrack(in.pos, state);
  // Must come after the recording: the track keeps the boat's own position, while distance, drift
  // and steering use the point on the Trailix.
  if (in.bTrailixActive) T_CORVIO_vGetTrailixCurrentPt(&in.pos);

  in.nip = s_u32("INIP", 0);
  s_distanceTravelled(in.pos, in.nip, in.bCorvioActive);
  in.bDrift = s_drift(in.pos);
  if (in.nip == 0 && !in.bTrailixActive)
    T_NAV_vUpdateAlarms(FALSE, in.bDrift, FALSE, FALSE, T_NAV_vOnArrival);
  else if (!s_readInputs(&in))
    T_NAV_vUpdateAlarms(FALSE, in.bDrift, FALSE, FALSE, T_NAV_vOnArrival);
  else
    s_navigationValues(in);

  // Stands after the steering values, because it replaces the time to go they have just written
  // while the autopilot is paused.
  if (in.bCorvioActive && T_CORVIO_bIsNavigationPaused()) s_writeS32("ITTG", 0, D_TIME);
  s_aisAlarms();
  T_NAV_tRadarCalls().pfnUpdateCursorPosition();  // a radar cursor keeps its pixel as the boat moves
  S32 cy = 0, cx = 0;
  if (s_boolean("ICAC") && H_DATABASE_bFetchS32(FCC("ICLT"), &cy, nullptr, nullptr) &&
      H_DATABASE_bFetchS32(FCC("ICLN"), &cx, nullptr, nullptr))
    T_NAV_vUpdateCursorDistAndBearing(in.pos, POINT{cx, cy});
  s_contourTick();
}
