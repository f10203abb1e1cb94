// Chart view geometry: orientation, speed ranges and auto zoom, auto range, the vessel offset,
// the GPS state of the chart views, the autopilot's contour-following paths, and the layer
// selection's satellite option and reset.
#include "t_chart_geometry.h"

#include <math.h>
#include <string.h>

#include "h_database.h"
#include "l_utils.h"
#include "t_chart_int.h"
#include "t_chart_key.h"
#include "t_chart_seam.h"
#include "u_chart_generic_catalogue.h"
#include "u_chart_generic.h"
#include "u_convert.h"
#include "u_wstring.h"

// Turns settings items and pane data into the angles, scale indices, pixel offsets and wrapped
// positions of the chart views, and picks layers for contour following. Inputs are read afresh by
// four-letter key on each call, with a fallback when an item is not valid. What must last between
// calls sits in the file statics (last course-up angle, frozen heading, speed history, GPS state
// and its error count) or, for the held course, in a counter item for each pane. The layer
// functions work on g_CHART and the generic chart catalogue instead.
enum { WORLD_WIDTH_MM = 40076600, WORLD_HALF_MM = 20038300, WORLD_TOP_MM = 15433198 };
enum { HOLD_TICKS = 10000, GPS_ERROR_COUNT = 8, PATH_BYTES = 8 };
enum { CORVIO_TRAILIX_REVERSE = 1, CORVIO_TRAILIX_FORWARD = 2, CORVIO_CONTOUR = 9 };
// Lies below -360, the limit T_CHART_bGetVesselOffsetAngle tests, so it can't be mistaken for a
// real course.
static const float HELD_COURSE_NONE = -380.0f;
static const double MPH_PER_MPS = 2.2369362920544025;
// Compared with ISOG times 3.6, so the limit is about 0.6 m/s.
static const double REST_KPH = 2.1598232;

static S32 s_s32ChartOrientationAngle = 0;
// Stays TRUE once set, so course up keeps the last navigated angle after navigation ends.
static BOOLEAN s_bNavigationHappen = FALSE;
static BOOLEAN s_bInstaneousHeading = FALSE;
static float s_fInstaneousHeading = 0;
// Newest range first; T_CHART_bCrossSpeedRange relies on this order.
static S32 s32LastSpeedRange[3] = {0, 0, 0};
static GPS_STATE s_GPSState = GPS_STATE_NONE;
static U8 s_u8ErrorCnt = 0;
static BOOLEAN s_bTransparencyRegistered = FALSE, s_bTransparencyRegisteredR = FALSE;

static const char* const s_txtNoReceiver[27] = U_WSTRING_TEXT27("No GPS Receiver Connected");
static const char* const s_txtNoFix[27] = U_WSTRING_TEXT27("No GPS Position Fix");

// ---- settings reads: an item counts only when it exists, is valid and (floats) is finite

static S32 s_round(float f) { return (S32)lroundf(f); }

// ---- orientation

static S32 s_headingUp(void)
{
  float f = 0;
  // IHDG is read only when IHDC is not valid, as || stops at the first success.
  if (T_CHART_bValidFloat("IHDC", &f) || T_CHART_bValidFloat("IHDG", &f)) return s_round(f);
  return 0;
}

// Keeps the first usable heading for course up at low speed; later calls return at once. A heading
// within 0.05 of zero is not accepted, so freezing waits for a later call. IHDG decides whether to
// freeze, but IHDC supplies the value when it is valid.
static void s_freezeHeading(void)
{
  float fHdg = 0, fHdc = 0;
  if (s_bInstaneousHeading || !T_CHART_bValidFloat("IHDG", &fHdg) || fabsf(fHdg) < 0.05f) return;
  s_fInstaneousHeading = T_CHART_bValidFloat("IHDC", &fHdc) ? fHdc : fHdg;
  s_bInstaneousHeading = TRUE;
}

static S32 s_courseUpAtRest(void)
{
  s_freezeHeading();
  float fSog = 0, fHdg = 0;
  // Above the limit the chart follows the live heading, below it a stored one: 1 m/s is 3.6 km/h
  // and follows, 0.5 m/s is 1.8 km/h and does not.
  if (T_CHART_bValidFloat("ISOG", &fSog) && fSog * 3.6 > REST_KPH && T_CHART_bValidFloat("IHDG", &fHdg))
    return s_round(fHdg);
  return s_round(g_CHART.bGrabInstaneousHeading ? g_CHART.fGrabInstaneousHeading : s_fInstaneousHeading);
}

static S32 s_courseUp(BOOLEAN bNavigating, U32 u32Ipah)
{
  // IPAH holds the angle plus one, which leaves 0 free for "none": 91 turns the chart to 90
  // degrees.
  if (u32Ipah != 0) return s_s32ChartOrientationAngle = (S32)u32Ipah - 1;
  if (bNavigating) {
    float fTrack = 0;
    // Each navigated angle is stored as well as returned, because the line below falls back on it
    // once navigation stops.
    return s_s32ChartOrientationAngle = T_CHART_bValidFloat("TRLX", &fTrack) ? s_round(fTrack) : 0;
  }
  return s_bNavigationHappen ? s_s32ChartOrientationAngle : s_courseUpAtRest();
}

S32 T_CHART_s32GetChartOrientationAngle(BOOLEAN bCursorActive)
{
  float fCursor = 0;
  if (bCursorActive && T_CHART_bValidFloat("ICHH", &fCursor)) return s_round(fCursor);
  U32 u32Pilot = 0, u32Mode = 0, u32Ipah = 0, u32Inip = 0;
  const BOOLEAN bTrack = T_CHART_bValidU32("IPNO", &u32Pilot) && u32Pilot && T_CHART_bValidU32("IPMD", &u32Mode) &&
                         (u32Mode == CORVIO_TRAILIX_REVERSE || u32Mode == CORVIO_TRAILIX_FORWARD || u32Mode == CORVIO_CONTOUR);
  // Left at 0 while the pilot follows a track, so that s_courseUp takes the TRLX branch instead of
  // this angle.
  if (!bTrack) T_CHART_bValidU32("IPAH", &u32Ipah);
  T_CHART_bValidU32("INIP", &u32Inip);
  // Done before the orientation setting is read, so navigating in north up or heading up also
  // counts for a later switch to course up.
  if (u32Inip || bTrack || u32Ipah) s_bNavigationHappen = TRUE;
  U32 u32Orientation = 0;
  if (!T_CHART_bValidU32("SCOR", &u32Orientation)) return 0;
  if (u32Orientation == 1) return s_headingUp();
  if (u32Orientation == 2) return s_courseUp(u32Inip || bTrack, u32Ipah);
  return 0;
}

// ---- speed ranges and auto zoom

S32 T_CHART_s32GetSpeedRange(float fMph)
{
  // Written as a negated comparison so that a NaN speed also lands in range 0.
  if (!(fMph >= 6.0f)) return 0;
  if (fMph <= 20.0f) return 1;
  return fMph <= 49.0f ? 2 : 3;
}

static S32 s_currentRange(void)
{
  float fSog = 0;
  if (!T_CHART_bValidFloat("ISOG", &fSog)) return 0;
  // to a thousandth of a mph: a speed stored as float metres per second must not cross a range
  // boundary on its last bit
  const double dMph = round(dGenericConvert(fSog * 3.6, U_KPH, U_MPH) * 1000.0) / 1000.0;
  return T_CHART_s32GetSpeedRange((float)dMph);
}

S32 T_CHART_s32GetAutoZoomScale(void)
{
  // Indexed by speed range. 10 m/s is about 22.4 mph, range 2, and gives scale 14.
  static const S32 s_scale[4] = {0, 13, 14, 15};
  return s_scale[s_currentRange()];
}

static void s_shiftHistory(S32 r)
{
  s32LastSpeedRange[2] = s32LastSpeedRange[1];
  s32LastSpeedRange[1] = s32LastSpeedRange[0];
  s32LastSpeedRange[0] = r;
}

// Reports a range change once, after three equal readings next to the old range. From a history of
// 1,1,1 the readings 2,2,2 give FALSE, FALSE, TRUE; the history is then all 2, so a fourth gives
// FALSE. A jump from 1 to 3 just moves into the history. While SAZM is off the history stands
// still.
BOOLEAN T_CHART_bCrossSpeedRange(void)
{
  BOOLEAN bAuto = FALSE;
  if (!H_DATABASE_bFetchBoolean(T_CHART_Key("SAZM"), &bAuto, nullptr, nullptr) || !bAuto) return FALSE;
  const S32 r = s_currentRange();
  S32* h = s32LastSpeedRange;
  if (r == h[0] && h[0] == h[1] && (h[2] == r + 1 || h[2] == r - 1)) {
    h[0] = h[1] = h[2] = r;
    return TRUE;
  }
  s_shiftHistory(r);
  return FALSE;
}

// ---- auto range

static S32 s_axisScale(S64 s64Distance, U32 u32Size)
{
  const S64 d = s64Distance < 0 ? -s64Distance : s64Distance;
  // Pixels per chart unit in 20-bit fixed point. The size is widened before the shift to avoid
  // overflow, and a distance of 0 counts as 1 to avoid dividing by zero.
  const S64 q = ((S64)u32Size << 20) / (d > 1 ? d : 1);
  if (q < 2) return 32;
  S32 n = 0;
  // Finds the whole part of log2(q). 400 pixels over a distance of 10000 give q = 41943, n = 15
  // and scale 17.
  for (S64 v = q; v > 1; v >>= 1) n++;
  return 32 - n;
}

S32 T_CHART_sGetAutoRangeScale(const POINT* pptBoatMM, const POINT* pptWaypoint, U32 xSize, U32 ySize)
{
  const S32 sx = s_axisScale((S64)pptWaypoint->x - pptBoatMM->x, xSize);
  const S32 sy = s_axisScale((S64)pptWaypoint->y - pptBoatMM->y, ySize);
  // The larger index shows more area, so the axis that needs more room decides.
  S32 s = sx > sy ? sx : sy;
  s = s > 25 ? 25 : s < 8 ? 8 : s;
  if (s < 10) return 10;
  // One step of margin up to 18, so 17 becomes 18; from 19 on the index is kept.
  return s <= 18 ? s + 1 : s;
}

// ---- vessel offset

static float s_angleDiff(float a, float b)
{
  // fmodf keeps the sign of its first argument, hence the correction below. 350 against 10 gives
  // 340 and then 20, the short way round.
  float d = fmodf(a - b, 360.0f);
  if (d < 0) d += 360.0f;
  return d > 180.0f ? 360.0f - d : d;
}

BOOLEAN T_CHART_bGetVesselOffsetAngle(BOOLEAN bCourseUp, float fBoatHeading, BOOLEAN bLeftPane, float* fVesselOffsetAngle)
{
  if (bCourseUp) return FALSE;
  const char* kHeld = bLeftPane ? "OLLC" : "OMLC";
  const char* kPrev = bLeftPane ? "OLPC" : "OMPC";
  const char* kCount = bLeftPane ? "OLCC" : "OMCC";
  // Start values for missing items: no held course forces a reset, while a previous course equal
  // to the heading adds no difference of its own.
  float fHeld = HELD_COURSE_NONE, fPrev = fBoatHeading;
  U32 u32Count = 0;
  T_CHART_bValidFloat(kHeld, &fHeld);
  T_CHART_bValidFloat(kPrev, &fPrev);
  T_CHART_bValidU32(kCount, &u32Count);
  const bool bReset = fHeld <= -360.0f || s_angleDiff(fPrev, fBoatHeading) >= 15.0f || s_angleDiff(fHeld, fBoatHeading) >= 15.0f;
  if (!bReset) {
    u32Count++;
    T_CHART_vWriteU32(kCount, u32Count);
    // A drift of 1 to 15 degrees is ignored until the counter reaches HOLD_TICKS: held 90 with
    // heading 100 still returns 90. Under 1 degree the held course stays however high the count.
    if (u32Count < HOLD_TICKS || s_angleDiff(fHeld, fBoatHeading) < 1.0f) {
      *fVesselOffsetAngle = fHeld;
      return TRUE;
    }
  }
  *fVesselOffsetAngle = fBoatHeading;
  // Only the counter is written here; the held and previous courses are just read.
  T_CHART_vWriteU32(kCount, 0);
  return TRUE;
}

static bool s_offsetHeld(BOOLEAN bLeftPane)
{
  float x = 0, y = 0;
  T_CHART_bValidFloat(bLeftPane ? "OSXL" : "OSXS", &x);
  T_CHART_bValidFloat(bLeftPane ? "OSYL" : "OSYS", &y);
  return x != 0 || y != 0;
}

BOOLEAN T_CHART_bGetVesselOffsetPixelDistance(NAV_VIEW_INFO* pNVI, float* fOffsetPixelX, float* fOffsetPixelY,
                                              BOOLEAN bLeftPane)
{
  U32 u32On = 0;
  float fThreshold = 0, fSog = 0;
  // On each FALSE return the two outputs are left unwritten.
  if (pNVI->nWindowWidth <= 0 || pNVI->nWindowHeight <= 0) return FALSE;
  if (!T_CHART_bValidU32("SVOS", &u32On) || !T_CHART_bValidFloat("SNOS", &fThreshold) ||
      !T_CHART_bValidFloat("ISOG", &fSog) || u32On != 1)
    return FALSE;
  double ox = 0, oy = 0;
  // Hysteresis keeps the offset from flickering near the threshold. With a threshold of 2 m/s it
  // starts at 2.0, and once held it stays at 1.6 (0.9 mph below) and drops at 1.5 (1.1 mph below).
  if (fSog >= fThreshold || (s_offsetHeld(bLeftPane) && (fThreshold - fSog) * MPH_PER_MPS < 1.0)) {
    ox = pNVI->nWindowWidth / 3;
    oy = pNVI->nWindowHeight / 3;
  }
  double h = fmod((double)pNVI->nChartRotation - pNVI->fBoatHeading + 90.0, 360.0);
  if (h < 0) h += 360.0;
  const double a = h * M_PI / 180.0, c = cos(a), s = sin(a);
  // the ray from the centre meets the side its direction reaches first
  double t = 0;
  // Parallel to an axis, one quotient becomes INFINITY and fmin takes the other; sine and cosine
  // are never both near zero. For limits of 300 by 200 at 45 degrees, t is 283 and the point is
  // (200, 200). With the offset off, t stays 0.
  if (ox > 0 && oy > 0) t = fmin(fabs(c) > 1e-12 ? ox / fabs(c) : INFINITY, fabs(s) > 1e-12 ? oy / fabs(s) : INFINITY);
  const double x = t * c, y = t * s;
  // Turning back by the chart rotation leaves a direction of 90 degrees minus the heading, so the
  // rotation affects only the length.
  const double r = -(double)pNVI->nChartRotation * M_PI / 180.0;
  *fOffsetPixelX = (float)(x * cos(r) - y * sin(r));
  *fOffsetPixelY = (float)(x * sin(r) + y * cos(r));
  return TRUE;
}

// ---- GPS state

static void s_enterError(GPS_STATE eState, const char* const* pText)
{
  T_CHART_SEAM_vSetNavUIError(pText);
  s_GPSState = eState;
}

// A fix that is not usable: the note after eight calls, unless already shown.
static void s_countTowards(GPS_STATE eState, const char* const* pText)
{
  if (s_GPSState == eState) return;
  if (s_u8ErrorCnt > GPS_ERROR_COUNT - 1) s_enterError(eState, pText);
  else if (s_GPSState == GPS_STATE_FIX) s_u8ErrorCnt = 0;
  else s_u8ErrorCnt++;
}

BOOLEAN T_CHART_bCheckErrorConditions(S32* pnBoatLat, S32* pnBoatLon, float* pfBoatHeading)
{
  U32 u32Fix = 0;
  BOOLEAN bFixValid = FALSE;
  if (!H_DATABASE_bFetchU32(T_CHART_Key("IPFI"), &u32Fix, &bFixValid, nullptr)) {
    // The state test comes first, so the counter stops rising once the note is shown.
    if (s_GPSState != GPS_STATE_NO_RECEIVER && ++s_u8ErrorCnt >= GPS_ERROR_COUNT) s_enterError(GPS_STATE_NO_RECEIVER, s_txtNoReceiver);
    return FALSE;
  }
  // Both positions are fetched before they are combined, so a bad latitude does not skip the
  // longitude; the heading is read only when both are valid.
  const BOOLEAN bLat = T_CHART_bValidS32("ILAT", pnBoatLat), bLon = T_CHART_bValidS32("ILON", pnBoatLon);
  const BOOLEAN bHdg = bLat && bLon && T_CHART_bValidFloat("IHDG", pfBoatHeading);
  if (!bFixValid) s_countTowards(GPS_STATE_NO_RECEIVER, s_txtNoReceiver);
  else if (u32Fix != 0 && bHdg) {
    // The note is cleared only on entering the fix state, not on each good call.
    if (s_GPSState != GPS_STATE_FIX) T_CHART_SEAM_vClearNavUIError();
    s_GPSState = GPS_STATE_FIX;
    s_u8ErrorCnt = 0;
  } else s_countTowards(GPS_STATE_NO_FIX, s_txtNoFix);
  // TRUE says only that IPFI could be fetched; position and heading may still be invalid.
  return TRUE;
}

GPS_STATE T_CHART_eGPSState(void) { return s_GPSState; }

// ---- positions

POINT T_CHART_ptWrapMM(S64 x, S64 y)
{
  // One world width is added or taken off once, which suits x up to one and a half worlds from the
  // centre: 20100000 becomes -19976600. Working in S64 delays the narrowing until the value is
  // back in range.
  if (x > WORLD_HALF_MM) x -= WORLD_WIDTH_MM;
  else if (x < -WORLD_HALF_MM) x += WORLD_WIDTH_MM;
  if (y > WORLD_TOP_MM) y = WORLD_TOP_MM;
  if (y < -WORLD_TOP_MM) y = -WORLD_TOP_MM;
  return POINT{(PIXEL)x, (PIXEL)y};
}

// ---- contour-following paths and the layer flags

static bool s_suitsContour(S32 s32Index)
{
  const char* id = s32Index >= 0 ? U_CHART_GENERIC_pGetLayerID((U32)s32Index) : nullptr;
  return id && (strncasecmp(id, "DQ", 2) == 0 || strcasecmp(id, "2D") == 0);
}

static bool s_copyPath(char* pDest, S32 s32Index)
{
  const char* id = s32Index >= 0 ? U_CHART_GENERIC_pGetChartCacheID(s32Index) : nullptr;
  if (!id) return false;
  // Shorter ids are padded with zeros, but one of eight or more characters leaves no terminator,
  // so readers must limit the length.
  strncpy(pDest, id, PATH_BYTES);
  return true;
}

// The result, not the buffers, tells how many paths suit: an unsuitable id can remain in either
// one. When only the overlay suits, it moves to the first place.
int T_CHART_vPrioritizeFTCPaths(U32 u32Base, S32 s32Overlay, char* FirstPath, char* SecondPath)
{
  memset(FirstPath, 0, PATH_BYTES);
  memset(SecondPath, 0, PATH_BYTES);
  const bool bBase = s_copyPath(FirstPath, (S32)u32Base);
  const bool bOverlay = s_copyPath(SecondPath, s32Overlay);
  const bool bBaseSuits = bBase && s_suitsContour((S32)u32Base), bOverlaySuits = bOverlay && s_suitsContour(s32Overlay);
  if (!bOverlay) return bBaseSuits ? 1 : 0;
  if (bBaseSuits) return bOverlaySuits ? 2 : 1;
  if (!bOverlaySuits) return 0;
  memcpy(FirstPath, SecondPath, PATH_BYTES);
  memset(SecondPath, 0, PATH_BYTES);
  return 1;
}

// CorvioPaths must have room for two fields of PATH_BYTES, 16 bytes in all.
int T_CHART_nGetFTCPaths(char* CorvioPaths)
{
  const bool bRightOverlay = T_CHART_SEAM_bIsMyChartPlusChartView(U_VIEW_eCurrentView()) && U_VIEW_eCurrentSplit() == 3;
  const S32 s32Overlay = bRightOverlay ? g_CHART.s32OverlayLayerIndexR : g_CHART.s32OverlayLayerIndex;
  const int n = T_CHART_vPrioritizeFTCPaths(g_CHART.u32BaseLayerIndex, s32Overlay, CorvioPaths, CorvioPaths + PATH_BYTES);
  log_me("[%d]%s: 1st path: %.8s, 2nd path: %.8s", __LINE__, __func__, CorvioPaths, CorvioPaths + PATH_BYTES);
  return n;
}

void T_CHART_vSetCorvioPath(char* DQCorvioPath)
{
  char acCurrent[PATH_BYTES] = {};
  U_CHART_GENERIC_vGetCurrentPathName(acCurrent);
  // Leaves the chart alone when this path is already open; an id found in no record changes
  // nothing either.
  if (!DQCorvioPath || strncmp(acCurrent, DQCorvioPath, PATH_BYTES) == 0) return;
  for (U32 i = 0; i < U_CHART_GENERIC_u32LayerRecords(); i++) {
    const char* id = U_CHART_GENERIC_pGetChartCacheID((S32)i);
    if (id && strncmp(id, DQCorvioPath, PATH_BYTES) == 0) {
      U_CHART_GENERIC_vChartCardOpen_TarnvaleDualMMCPath((S32)i, 1024, 768);
      return;
    }
  }
}

BOOLEAN T_CHART_bSetTransparencyRegister(BOOLEAN bRegister, BOOLEAN bRight)
{
  (bRight ? s_bTransparencyRegisteredR : s_bTransparencyRegistered) = bRegister;
  return TRUE;
}

BOOLEAN T_CHART_bTransparencyRegistered(BOOLEAN bRight) { return bRight ? s_bTransparencyRegisteredR : s_bTransparencyRegistered; }

// ---- the layer selection

enum { SATELLITE_GROUP = 2, SATELLITE_PLAIN = 0, SATELLITE_DEPTH_COLOURS = 1, SATELLITE_NO_DEPTH_COLOURS = 2 };

void T_CHART_vSetSatelliteLayer(U32 u32Base, S32 s32Overlay, BOOLEAN bRight)
{
  // An unknown base layer leaves the pane's previous option in place.
  if (!U_CHART_GENERIC_pGetLayerID(u32Base)) return;
  const char* pcOverlay = s32Overlay >= 0 ? U_CHART_GENERIC_pGetLayerID((U32)s32Overlay) : nullptr;
  U32 u32Option = SATELLITE_PLAIN;
  if (U_CHART_GENERIC_u32GetGroupDisplayIDFromIndex(u32Base) == SATELLITE_GROUP && pcOverlay && strcmp(pcOverlay, "2D") == 0) {
    S32 s32Colours = 0;
    // Only a stored -1 turns depth colours off; an item that cannot be fetched leaves them on.
    const bool bNone = T_CHART_bFetchS32(bRight ? "SCRC" : "SCOC", &s32Colours) && s32Colours == -1;
    u32Option = bNone ? SATELLITE_NO_DEPTH_COLOURS : SATELLITE_DEPTH_COLOURS;
  }
  (bRight ? g_CHART.u32SatelliteMapOptionR : g_CHART.u32SatelliteMapOption) = u32Option;
}

void T_CHART_vResetLayerIndices(void)
{
  g_CHART.u32BaseLayerIndex = 0;
  g_CHART.s32OverlayLayerIndex = -1;
  g_CHART.u8DepthoraUserDataAlpha.store(255);
  T_CHART_vWriteU32("CALT", 0);
  T_CHART_vWriteU32("CLMB", 0);
  T_CHART_vWriteS32("CLMO", -1);
  T_CHART_vWriteS32("CLGB", 0);
  T_CHART_vWriteS32("CLGO", -1);
  log_me("[%d]%s: update CLMB to %d, CLMO to %d", __LINE__, __func__, 0, -1);
  // The right pane copies the main pane's values, so these lines must follow the resets above.
  g_CHART.u32BaseLayerIndexR = g_CHART.u32BaseLayerIndex;
  g_CHART.s32OverlayLayerIndexR = g_CHART.s32OverlayLayerIndex;
  g_CHART.u8DepthoraUserDataAlphaR.store(g_CHART.u8DepthoraUserDataAlpha.load());
  g_CHART.pBaseCacheID = g_CHART.pOverlayCacheID = nullptr;
  g_CHART.pBaseCacheIDR = g_CHART.pOverlayCacheIDR = nullptr;
  T_CHART_vWriteS32("CLRO", -1);
  T_CHART_vWriteS32("CLGR", -1);
  T_CHART_vWriteU32("CART", 0);
}

// Covers the file statics only; the settings items and g_CHART keep their values.
void T_CHART_GEOMETRY_vResetForTest(void)
{
  s_s32ChartOrientationAngle = 0;
  s_bNavigationHappen = s_bInstaneousHeading = FALSE;
  s_fInstaneousHeading = 0;
  s32LastSpeedRange[0] = s32LastSpeedRange[1] = s32LastSpeedRange[2] = 0;
  s_GPSState = GPS_STATE_NONE;
  s_u8ErrorCnt = 0;
  s_bTransparencyRegistered = s_bTransparencyRegisteredR = FALSE;
}
