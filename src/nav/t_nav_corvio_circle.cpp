// Circle pattern mode (see the header).
#include "t_nav_corvio_circle.h"

#include <math.h>
#include <string.h>

#include <algorithm>

#include "l_mutex.h"
#include "t_info_seam.h"
#include "gp_navig.h"
#include "t_chart.h"
#include "t_nav_corvio.h"
#include "t_nav_corvio_ftc.h"
#include "t_nav_corvio_nbr.h"
#include "t_nav_items.h"
#include "t_nav_lines.h"
#include "t_nav_settings.h"
#include "t_nav_task.h"
#include "t_nav_twr_list.h"
#include "u_convert.h"
#include "u_corvio.h"

Circle_Mode_Data g_NAV_CircleModePlanning, g_NAV_CircleModeNavigating;
int g_NAV_s32CircleCurrentDirection = 1;
const MENU_LIMITS g_NAV_aCircleRadiusLimits[3] = {
    {U_FEET, 30.0f, 500.0f, 5.0f}, {U_METRES, 9.0f, 150.0f, 1.0f}, {U_NONE, 5.0f, 500.0f, 5.0f}};

static int s32CircleTotalExtendPassed, s32CircleLastExtendPassed, s32CircleLastIndexPassed, s32CircleTotalIndexPassed;

static const double DEFAULT_RADIUS_M = 6.0, TWO_PI_APPROX = 6.2831852;

BOOLEAN T_NAV_bIsFTCCircleMode(void) { return g_NAV_CurrentFTCType == FTC_TYPE_CIRCLE ? TRUE : FALSE; }
// The readouts below ask through their seam.
[[maybe_unused]] static const bool s_bSeamRegistered = (T_INFO_SEAM_vSetFTCCircleMode(T_NAV_bIsFTCCircleMode), true);

static int s_wrap(int i) { return ((i % CIRCLE_POINTS) + CIRCLE_POINTS) % CIRCLE_POINTS; }

static float s_radiusSetting(const char* pKey)
{
  F32 r = 0.0f;
  return H_DATABASE_bFetchFloat(T_NAV_ITEM_id(pKey), &r, nullptr, nullptr) ? r : (float)DEFAULT_RADIUS_M;
}

BOOLEAN T_NAV_bInitializeCircleMode(const POINT* ptCursorMM)
{
  S32 east = 0, north = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchS32(FCC("SCON"), &east, &bValid, nullptr) || !bValid ||
      !H_DATABASE_bFetchS32(FCC("SCOT"), &north, &bValid, nullptr) || !bValid)
    east = north = 0;
  const double radius = s_radiusSetting("SPCR");
  const POINT centre = {ptCursorMM->x + east, ptCursorMM->y + north};
  POSITION pos{};
  nv_MeterToDegr(&centre, &pos);
  const double lat = pos.lat, lon = pos.lon;
  g_NAV_tFTCData.s32FtcType = FTC_TYPE_CIRCLE;
  Circle_Mode_Data& c = g_NAV_CircleModePlanning;
  memset(&c, 0, sizeof c);
  c.dCircleModelLat = lat, c.dCircleModelLong = lon;
  c.dCircleModelMMX = centre.x, c.dCircleModelMMY = centre.y;
  c.dCircleModeRadiusInMeter = radius;
  c.s32CircleModeStepSpacingInMeter = 3;
  return TRUE;
}

static void s_circlePoints(Circle_Mode_Data* c)
{
  for (int i = 0; i < CIRCLE_POINTS; i++) {
    POSITION& p = c->astCircleModePointsLL[i];
    vFromPointDistanceAndBearing(c->dCircleModelLat, c->dCircleModelLong, c->dCircleModeRadiusInMeter, i, &p.lat, &p.lon);
    nv_DegrToMeter(&p, &c->astCircleModePointsMM[i]);
  }
}

// The circle point nearest a position by the plane distance in degrees; the lowest index wins a tie.
static int s_nearest(const Circle_Mode_Data* c, double dLat, double dLon)
{
  int best = 0;
  double bestD = INFINITY;
  for (int i = 0; i < CIRCLE_POINTS; i++) {
    const double a = c->astCircleModePointsLL[i].lat - dLat, b = c->astCircleModePointsLL[i].lon - dLon;
    const double d = sqrt(a * a + b * b);
    if (d < bestD) best = i, bestD = d;
  }
  return best;
}

static void s_ring(const Circle_Mode_Data* c)
{
  FTC_CONTOUR_SELECT& s = g_NAV_tFtcDPLSelectedContour;
  s.pFTCTrackPoints = s.FTCTrackPoints;
  for (int i = 0; i <= CIRCLE_POINTS; i++) {
    const POINT p = c->astCircleModePointsMM[i % CIRCLE_POINTS];
    s.FTCTrackPoints[i] = FTC_POINT{p.x, p.y};
  }
  s.nTrackPoints = CIRCLE_POINTS + 1;
}

static void s_planningHalves(Circle_Mode_Data* c)
{
  for (int k = 0; k < CIRCLE_HALF; k++) {
    c->astCircleModeRightRenderingPointsMM[k] = c->astCircleModePointsMM[s_wrap(c->s32CircleCurrentIndex - k)];
    c->astCircleModeLeftPointsMM[k] = c->astCircleModePointsMM[s_wrap(c->s32CircleCurrentIndex + k)];
  }
  vUpdateCirclePoint(FALSE, c);
  vUpdateCirclePoint(TRUE, c);
  T_NAV_CORVIO_vSetSelection(&g_NAV_tFtcDPLContourSelect2, c->astCircleModeLeftPointsMM, CIRCLE_HALF);
  T_NAV_CORVIO_vSetSelection(&g_NAV_tFtcDPLContourSelect1, c->astCircleModeRightRenderingPointsMM, CIRCLE_HALF);
}

BOOLEAN T_NAV_bUpdateCircleModeRaidus(double r, BOOLEAN bRefreshChart, Circle_Mode_Data* c, BOOLEAN bPlanning)
{
  POINT boat = {};
  F32 heading = 0.0f;
  if (!T_NAV_ITEM_bBoatPosition(&boat) || !H_DATABASE_bFetchFloat(FCC("IHDG"), &heading, nullptr, nullptr) || !(r > 1.0))
    return FALSE;
  if (g_NAV_tFTCData.s32FtcType != FTC_TYPE_CIRCLE) return TRUE;
  L_MUTEX_LockWait(RES_NAV_DATA);
  POSITION pos{};
  nv_MeterToDegr(&boat, &pos);
  c->dCircleModeRadiusInMeter = r;
  s_circlePoints(c);
  c->s32CircleCurrentIndex = s_nearest(c, pos.lat, pos.lon);
  c->s32CircleModeStepInDegree = std::max(1, (int)(c->s32CircleModeStepSpacingInMeter * 360 / (r * TWO_PI_APPROX)));
  if (bPlanning) {
    s_planningHalves(c);
    if (bRefreshChart) {
      T_CHART_vReRenderAll();
      g_NAV_bChartRefreshReqd = TRUE;
    }
  } else {
    vUpdateCirclePoint(FALSE, c);
    vUpdateCirclePoint(TRUE, c);
    s_ring(c);
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  return TRUE;
}

void vUpdateCirclePoint(BOOLEAN bLeft, Circle_Mode_Data* c)
{
  const int s = std::max(1, c->s32CircleModeStepInDegree);
  const int limit = 60 * s >= CIRCLE_POINTS ? s + CIRCLE_POINTS : 60 * s;
  int& count = bLeft ? c->s32CircleDirectionLeft : c->s32CircleDirectionRight;
  POINT* mm = bLeft ? c->astCircleModeLeftNavigationPointsMM : c->astCircleModeRightNavigationPointsMM;
  POSITION* ll = bLeft ? c->astCircleModeLeftNavigationPointsLL : c->astCircleModeRightNavigationPointsLL;
  count = 0;
  for (int k = 0; k < limit && count < CIRCLE_MAX_NAV_POINTS; k += s) {
    const int index = s_wrap(bLeft ? c->s32CircleCurrentIndex - k : c->s32CircleCurrentIndex + k);
    mm[count] = c->astCircleModePointsMM[index];
    ll[count] = c->astCircleModePointsLL[index];
    count++;
  }
}

// ---- the circle as the followed contour ----

static void s_start(int nOption)
{
  Circle_Mode_Data& n = g_NAV_CircleModeNavigating;
  const Circle_Mode_Data& p = g_NAV_CircleModePlanning;
  n.s32CircleDirectionLeft = p.s32CircleDirectionLeft;
  n.s32CircleDirectionRight = p.s32CircleDirectionRight;
  n.s32CircleCurrentIndex = p.s32CircleCurrentIndex;
  n.dCircleModeRadiusInMeter = p.dCircleModeRadiusInMeter;
  n.dCircleModelLat = p.dCircleModelLat, n.dCircleModelLong = p.dCircleModelLong;
  n.dCircleModelMMX = p.dCircleModelMMX, n.dCircleModelMMY = p.dCircleModelMMY;
  n.s32CircleModeStepSpacingInMeter = p.s32CircleModeStepSpacingInMeter;
  T_NAV_bUpdateCircleModeRaidus(n.dCircleModeRadiusInMeter, TRUE, &n, FALSE);
  n.s32CircleStartIndex = p.s32CircleCurrentIndex;
  // The task is not told of its own change.
  H_DATABASE_vUnregisterMailbox(FCC("SPCN"), M_NAV);
  T_NAV_ITEM_vFloat("SPCN", (F32)n.dCircleModeRadiusInMeter, D_DISTANCE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("SPCN"), M_NAV, TRUE, FALSE, FALSE);
  s32CircleTotalExtendPassed = s32CircleLastExtendPassed = s32CircleLastIndexPassed = s32CircleTotalIndexPassed = 0;
  g_NAV_s32CircleCurrentDirection = nOption == 1 ? -1 : 1;
}

static void s_extend(BOOLEAN bWasReversed)
{
  double lat = 0.0, lon = 0.0;
  T_NAV_CORVIO_vExtensionPoint(bWasReversed, FALSE, &lat, &lon);
  if (bWasReversed) g_NAV_s32CircleCurrentDirection = -g_NAV_s32CircleCurrentDirection;
  Circle_Mode_Data& n = g_NAV_CircleModeNavigating;
  n.s32CircleCurrentIndex = s_nearest(&n, lat, lon);
  vUpdateCirclePoint(FALSE, &n);
  vUpdateCirclePoint(TRUE, &n);
  s32CircleTotalExtendPassed++;
}

static void s_bookkeeping(int nCount)
{
  const int covered = g_NAV_CircleModeNavigating.s32CircleModeStepInDegree * nCount;
  if (s32CircleTotalExtendPassed == s32CircleLastExtendPassed) s32CircleLastIndexPassed = covered;
  if (s32CircleTotalExtendPassed > 0 && s32CircleLastExtendPassed < s32CircleTotalExtendPassed) {
    s32CircleLastExtendPassed = s32CircleTotalExtendPassed;
    s32CircleTotalIndexPassed += s32CircleLastIndexPassed;
    s32CircleLastIndexPassed = covered;
  }
}

static void s_fill(void)
{
  const Circle_Mode_Data& n = g_NAV_CircleModeNavigating;
  const bool left = g_NAV_s32CircleCurrentDirection < 0;
  const int count = left ? n.s32CircleDirectionLeft : n.s32CircleDirectionRight;
  const POINT* mm = left ? n.astCircleModeLeftNavigationPointsMM : n.astCircleModeRightNavigationPointsMM;
  const POSITION* ll = left ? n.astCircleModeLeftNavigationPointsLL : n.astCircleModeRightNavigationPointsLL;
  if (count <= 0) return;
  s_bookkeeping(count);
  POINT micro[CIRCLE_MAX_NAV_POINTS];
  for (int k = 0; k < count; k++) micro[k] = POINT{(S32)(ll[k].lon * 1000000.0), (S32)(ll[k].lat * 1000000.0)};
  T_NAV_CORVIO_vFillContourTrailix(micro, mm, count, TRUE, FALSE);
  U_CORVIO_vSendPatternModeData();
}

BOOLEAN T_NAV_CORVIO_bFollowCircle(int nOption)
{
  g_NAV_CurrentFTCType = FTC_TYPE_CIRCLE;
  BOOLEAN& reverse = g_NAV_tFTCData.bReverseFTCData;
  if (nOption == 4) {
    reverse = reverse ? FALSE : TRUE;
  } else if (nOption == 5) {
    T_NAV_bUpdateCircleModeRaidus(g_NAV_CircleModeNavigating.dCircleModeRadiusInMeter, TRUE, &g_NAV_CircleModeNavigating, FALSE);
  } else if (nOption == 1 || nOption == 2) {
    reverse = FALSE;
    s_start(nOption);
  } else if (nOption == 3) {
    const BOOLEAN was = reverse;
    reverse = FALSE;
    s_extend(was);
    nOption = 6;
  } else if (nOption != 6) {
    return FALSE;
  }
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_fill();
  T_NAV_CORVIO_vFTCCleanUp();
  g_NAV_tFTCData.nCtrPoints = (int)g_NAV_tContourTrailix.tHeader.nCount;
  if (nOption != 4 && nOption != 5) T_CHART_vReRenderAll();
  L_MUTEX_Unlock(RES_NAV_DATA);
  return TRUE;
}

void T_NAV_vUpdateNetworkPatternMode(U32, S32 s32Direction, S32 s32StartIndex, S32 s32PassedIndex, double dRadiusInMeter,
                                     S32 CenterX, S32 CenterY)
{
  if (g_NAV_tFTCData.s32FtcType != FTC_TYPE_NONE && g_NAV_tFTCData.s32FtcType != FTC_TYPE_CIRCLE) return;
  L_MUTEX_LockWait(RES_NAV_DATA);
  g_NAV_tFTCData.s32FtcType = FTC_TYPE_CIRCLE;
  g_NAV_CurrentFTCType = FTC_TYPE_CIRCLE;
  Circle_Mode_Data& n = g_NAV_CircleModeNavigating;
  n.dCircleModelMMX = CenterX, n.dCircleModelMMY = CenterY;
  const POINT centreMM{CenterX, CenterY};
  POSITION centre{};
  nv_MeterToDegr(&centreMM, &centre);
  n.dCircleModelLat = centre.lat, n.dCircleModelLong = centre.lon;
  n.dCircleModeRadiusInMeter = dRadiusInMeter;
  T_NAV_ITEM_vFloat("SPCN", (F32)dRadiusInMeter, D_DISTANCE);
  s_circlePoints(&n);
  s_ring(&n);
  g_NAV_tFtcDPLContourSelect1.nTrackPoints = g_NAV_tFtcDPLContourSelect2.nTrackPoints = 0;
  n.s32CircleStartIndex = n.s32CircleCurrentIndex = s32StartIndex;
  g_NAV_s32CircleCurrentDirection = s32Direction;
  s32CircleTotalIndexPassed = s32PassedIndex;
  L_MUTEX_Unlock(RES_NAV_DATA);
}

BOOLEAN T_NAV_bPatternModeParams(S32* s32Direction, S32* s32StartIndex, S32* s32PassedIndex, U32* u32Radius, POINT* ptCenter)
{
  if (g_NAV_CurrentFTCType != FTC_TYPE_CIRCLE) return FALSE;
  const Circle_Mode_Data& n = g_NAV_CircleModeNavigating;
  *s32Direction = g_NAV_s32CircleCurrentDirection;
  *s32StartIndex = n.s32CircleStartIndex;
  *s32PassedIndex = s32CircleTotalIndexPassed;
  *u32Radius = (U32)(n.dCircleModeRadiusInMeter * 100.0);
  *ptCenter = POINT{(S32)n.dCircleModelMMX, (S32)n.dCircleModelMMY};
  return TRUE;
}

BOOLEAN T_NAV_bWaypointExistsAtPattern(void)
{
  const POINT centre = {(S32)g_NAV_CircleModePlanning.dCircleModelMMX, (S32)g_NAV_CircleModePlanning.dCircleModelMMY};
  return T_NAV_nFindWaypointAtPosition(centre, TRUE) != 0xFFFF ? TRUE : FALSE;
}

// Plans at the vessel, as the remote's "circle here" means.
BOOLEAN T_NAV_bInitBluetoothRemoteCircleAtVessel(void)
{
  POINT boat = {};
  if (!T_NAV_ITEM_bLastPosition(&boat)) return FALSE;
  T_NAV_bInitializeCircleMode(&boat);
  T_NAV_bUpdateCircleModeRaidus(s_radiusSetting("SPCR"), TRUE, &g_NAV_CircleModePlanning, TRUE);
  g_NAV_bInGoToContourMenu = FALSE;
  return T_NAV_bIsFTCCircleMode();
}

void T_NAV_CORVIO_vPlannedRadiusChanged(float fRadius)
{
  T_NAV_bUpdateCircleModeRaidus(fRadius, TRUE, &g_NAV_CircleModePlanning, TRUE);
}

void T_NAV_CORVIO_vNavigatedRadiusChanged(float fRadius)
{
  if (g_NAV_CurrentFTCType != FTC_TYPE_CIRCLE) return;
  g_NAV_CircleModeNavigating.dCircleModeRadiusInMeter = fRadius;
  L_MUTEX_LockWait(RES_TVM_QZIMAGE);
  const BOOLEAN ok = T_NAV_CORVIO_bFollowContour(nullptr, 5, 0.0f);
  L_MUTEX_Unlock(RES_TVM_QZIMAGE);
  if (ok) g_NAV_nOffsetTrlxTimeout = 3;
  U_CORVIO_vSendPatternModeData();
}

// ---- depth-range pairs ----

// The row for the current depth unit (or the one without a unit), searching from row 0.
static int s_row(const MENU_LIMITS* limits)
{
  const UNIT_TYPE unit = (UNIT_TYPE)T_NAV_pSettings()->u32CurrentDepthUnit;
  int i = 0;
  while (limits[i].Units != unit && limits[i].Units != U_NONE) i++;
  return i;
}

void T_NAV_vAdjustMaxRange(FOURCHARID maxFcid, float fMin, const MENU_LIMITS* limits, const MENU_STEP_LEVELS* steps,
                           const MENU_STEP_MULTIPLIER* multiplier)
{
  const int i = s_row(limits);
  const UNIT_TYPE unit = (UNIT_TYPE)T_NAV_pSettings()->u32CurrentDepthUnit;
  F32 stored = 0.0f;
  H_DATABASE_bFetchFloat(maxFcid, &stored, nullptr, nullptr);
  const double fMax = dConvertFromInternal(stored, D_DEPTH, unit), lo = dConvertFromInternal(fMin, D_DEPTH, unit);
  const double upper = std::max(fMax, lo);
  const MENU_STEP_LEVELS& s = steps[i];
  const MENU_STEP_MULTIPLIER& m = multiplier[i];
  const U32 mult = s.fStep1 > upper ? m.mult1 : s.fStep2 > upper ? m.mult2 : s.fStep3 > upper ? m.mult3 : m.mult4;
  const double wanted = lo + mult * limits[i].fIncrement;
  if (fMax < wanted)
    H_DATABASE_bUpdateEverythingFloat(maxFcid, (F32)dConvertToInternal(std::min<double>(wanted, limits[i].fMaximum), D_DEPTH, unit),
                                      P_NORMAL, D_DEPTH, nullptr, DB_NEVER_STALE);
}

void T_NAV_vAdjustMinRange(FOURCHARID minFcid, float fMax, const MENU_LIMITS* limits, const MENU_STEP_LEVELS* steps,
                           const MENU_STEP_MULTIPLIER* multiplier)
{
  const int i = s_row(limits);
  const UNIT_TYPE unit = (UNIT_TYPE)T_NAV_pSettings()->u32CurrentDepthUnit;
  F32 stored = 0.0f;
  H_DATABASE_bFetchFloat(minFcid, &stored, nullptr, nullptr);
  const double fMin = dConvertFromInternal(stored, D_DEPTH, unit), hi = dConvertFromInternal(fMax, D_DEPTH, unit);
  const double lower = std::min(fMin, hi);
  const MENU_STEP_LEVELS& s = steps[i];
  const MENU_STEP_MULTIPLIER& m = multiplier[i];
  const U32 mult = s.fStep1 >= lower ? m.mult1 : s.fStep2 >= lower ? m.mult2 : s.fStep3 >= lower ? m.mult3 : m.mult4;
  const double wanted = hi - mult * limits[i].fIncrement;
  if (fMin > wanted)
    H_DATABASE_bUpdateEverythingFloat(minFcid, (F32)dConvertToInternal(std::max<double>(wanted, limits[i].fMinimum), D_DEPTH, unit),
                                      P_NORMAL, D_DEPTH, nullptr, DB_NEVER_STALE);
}

void T_NAV_CORVIO_CIRCLE_vResetForTest(void)
{
  memset(&g_NAV_CircleModePlanning, 0, sizeof g_NAV_CircleModePlanning);
  memset(&g_NAV_CircleModeNavigating, 0, sizeof g_NAV_CircleModeNavigating);
  g_NAV_s32CircleCurrentDirection = 1;
  s32CircleTotalExtendPassed = s32CircleLastExtendPassed = s32CircleLastIndexPassed = s32CircleTotalIndexPassed = 0;
}
