// Follow the contour (see the header).
#include "t_nav_corvio_ftc.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "h_memory.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_utils.h"
#include "gp_navig.h"
#include "t_chart.h"
#include "t_chart_geometry.h"
#include "t_nav_corvio.h"
#include "t_nav_corvio_circle.h"
#include "t_nav_corvio_nbr.h"
#include "t_nav_items.h"
#include "t_nav_lakemap.h"
#include "t_nav_lines.h"
#include "t_nav_livemap_menus.h"
#include "t_nav_settings.h"
#include "t_nav_task.h"
#include "u_alarm.h"
#include "u_convert.h"
#include "u_mapgenerator.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"
#include "t_nav_texts.h"

enum { FTC_COLOR = 19, MIN_DEPTH_TENTHS_FT = 50, WARN_SIZE = 255 };
static const double MIN_LIVE_DEPTH_M = 1.524, FEET_PER_METRE = 3.28084, MIN_EXTENSION_FT = 15.0;

FTCDATA_STRUCT g_NAV_tFTCData;
TRAILIX g_NAV_tContourTrailix;
FTC_CONTOUR* g_NAV_pContourAddr;
char g_NAV_sDepthoraCorvioPath[8], g_NAV_sDepthoraCorvioPathSelected[8];
BOOLEAN g_NAV_bInGoToContourMenu, g_NAV_bChartRefreshReqd;
S32 g_NAV_CurrentContourLineType;
FTC_CONTOUR_SELECT g_NAV_tFtcDPLContourSelect1, g_NAV_tFtcDPLContourSelect2, g_NAV_tFtcDPLSelectedContour;
char g_NAV_achPickText[32];
int g_NAV_nPickDepthActual, g_NAV_anAzimuthFromStart[2], g_NAV_anDeeperFlag[2], g_NAV_anUserPicked[2];

static S32 s32DepthoraSelectedContour, s32DepthoraSelectedDirection;
static BOOLEAN s_bDepthoraLastContourSeg;
static char s_achWarnStr[WARN_SIZE + 1];
static BOOLEAN s_bWarnStrValid;

// The minimum-depth alarm's tones: those of the sonar's depth alarm.
static const TONE_BURST s_tDepthAlarmTone = {1, 3, {{{4140, 2070, 1380}, 150, 50}}, 0};
static const TONE_BURST s_tDepthAlarmReminderTone = {1, 2, {{{4140, 2070, 1380}, 150, 50}}, 2000};

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtWarn, "The selected path is below #. Do you want to continue?");
T27(s_txtNo, "No");
T27(s_txtYes, "Yes");
static const ARRAY_OF_STRING_PTRS& s_txtFollowContour = T_NAV_TEXT_FollowTheContour;
static const ARRAY_OF_STRING_PTRS& s_txtFollowHardness = T_NAV_TEXT_FollowHardness;
static const ARRAY_OF_STRING_PTRS& s_txtFollowVegetation = T_NAV_TEXT_FollowVegetation;
static const ARRAY_OF_STRING_PTRS& s_txtNavToStart = T_NAV_TEXT_NavigateToStart;
static const ARRAY_OF_STRING_PTRS& s_txtNavToEnd = T_NAV_TEXT_NavigateToEnd;
T27(s_txtContourOffset, "Contour Offset");

static const MENU_LIMITS s_aContourOffsetLimits[] = {
    {U_FEET, -300.0f, 300.0f, 1.0f}, {U_METRES, -91.0f, 91.0f, 1.0f}, {U_FATHOMS, -50.0f, 50.0f, 1.0f}, {U_NONE, -10.0f, 10.0f, 1.0f}};

S32 T_NAV_s32GetContourLineType(void) { return g_NAV_CurrentContourLineType; }

BOOLEAN T_NAV_CORVIO_bIsTarnvaleFTCActive(void)
{
  return T_NAV_ITEM_u32("IPMD", 0) == 9 || g_NAV_pContourAddr ? TRUE : FALSE;
}

// ---- the path ----

static POINT s_micro(double dLat, double dLon) { return POINT{(S32)(dLon * 1000000.0), (S32)(dLat * 1000000.0)}; }

static POINT s_metres(double dLat, double dLon)
{
  POINT p = {0, 0};
  const POSITION pos{dLat, dLon};
  nv_DegrToMeter(&pos, &p);
  return p;
}

void T_NAV_CORVIO_vFillContourTrailix(const POINT* pMicro, const POINT* pMetres, int nCount, BOOLEAN bReverseDrawn,
                                      BOOLEAN bVisible)
{
  const int n = std::clamp(nCount, 0, (int)FTC_PATH_POINTS);
  TRAILIX_HEADER& h = g_NAV_tContourTrailix.tHeader;
  const BOOLEAN reverse = g_NAV_tFTCData.bReverseFTCData;
  h.nCount = (U32)n;
  memset(h.sName, 0, sizeof h.sName);
  memcpy(h.sName, "CONTOUR TRLX", 12);
  h.u32Visible = 0;
  h.u32DateTime = T_NAV_ITEM_u32DateTime();
  if (n != 0) h.u32Visible = bVisible ? 1 : 0;
  for (int i = 0; i < n; i++) {
    g_NAV_tFTCData.astCtrPoints[reverse ? n - 1 - i : i] = pMicro[i];
    g_NAV_tContourTrailix.aTrackPoints[reverse && bReverseDrawn ? n - 1 - i : i] = pMetres[i];
  }
  T_NAV_CORVIO_vCalculateLLURPoints(&g_NAV_tContourTrailix);
  h.u32Style = 1;
  h.u32Color = FTC_COLOR;
}

void T_NAV_CORVIO_vFTCCleanUp(void)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  T_NAV_CORVIO_vClearNavTrailix();
  g_NAV_tFtcDPLContourSelect1.nTrackPoints = 0;
  g_NAV_tFtcDPLContourSelect2.nTrackPoints = 0;
  L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_CORVIO_vExtensionPoint(BOOLEAN bWasReversed, BOOLEAN bEngineRule, double* pdLat, double* pdLon)
{
  const S32 n = (S32)std::min<U32>(g_NAV_tContourTrailix.tHeader.nCount, FTC_PATH_POINTS);
  *pdLat = *pdLon = 0.0;
  if (n == 0) return;
  S32 i = (S32)std::min<U32>(T_CORVIO_vGetTrailixTargetIndex(), 0x7FFFFFFF);
  if (bEngineRule) {
    if (bWasReversed)
      i = n - std::max(i - 2, 0);
    else if (i < n - 1)
      i++;
  } else {
    if (bWasReversed && i < n) i = n - 1 - i;
    if (i < n - 1) i++;
  }
  i = std::clamp(i, 0, n - 1);
  POSITION pos{};
  nv_MeterToDegr(&g_NAV_tContourTrailix.aTrackPoints[i], &pos);
  *pdLat = pos.lat, *pdLon = pos.lon;
}

void T_NAV_CORVIO_vSetSelection(FTC_CONTOUR_SELECT* s, const POINT* pMetres, int nCount)
{
  const int n = std::clamp(nCount, 0, (int)FTC_SELECT_POINTS);
  s->pFTCTrackPoints = s->FTCTrackPoints;
  for (int i = 0; i < n; i++) s->FTCTrackPoints[i] = FTC_POINT{pMetres[i].x, pMetres[i].y};
  s->nTrackPoints = n;
}

// Options 1, 2 and 3 start afresh: the direction flag is remembered and cleared; 4 toggles it.
static BOOLEAN s_directionFlag(int nOption)
{
  BOOLEAN& r = g_NAV_tFTCData.bReverseFTCData;
  const BOOLEAN was = r;
  if (nOption == 4)
    r = r ? FALSE : TRUE;
  else if (nOption != 5 && nOption != 6)
    r = FALSE;
  return was;
}

// The rhumb-line length of a path in degrees, metres.
static double s_lengthMetres(const double* pdLat, const double* pdLon, int n)
{
  double total = 0.0;
  for (int i = 1; i < n; i++) {
    double angle = 0.0, nm = 0.0;
    const POINT a = s_metres(pdLat[i - 1], pdLon[i - 1]), b = s_metres(pdLat[i], pdLon[i]);
    nv_RouteAngle(&a, &b, &angle);
    const POSITION from{pdLat[i - 1], pdLon[i - 1]}, to{pdLat[i], pdLon[i]};
    if (gp_Accepted(nv_CalcDistance(&from, &to, angle, &nm))) total += nm * 1852.0;
  }
  return total;
}

static bool s_extensionTooShort(int nOption, const double* pdLat, const double* pdLon, int n)
{
  return (nOption == 3 || nOption == 6) &&
         (g_NAV_tFTCData.nCtrPoints < 3 || s_lengthMetres(pdLat, pdLon, n) * FEET_PER_METRE < MIN_EXTENSION_FT);
}

// Degrees in, the two point forms out, in the source's order.
static void s_fillFromDegrees(const double* pdLat, const double* pdLon, int n)
{
  static POINT micro[FTC_PATH_POINTS], metres[FTC_PATH_POINTS];
  n = std::clamp(n, 0, (int)FTC_PATH_POINTS);
  for (int i = 0; i < n; i++) {
    micro[i] = s_micro(pdLat[i], pdLon[i]);
    metres[i] = s_metres(pdLat[i], pdLon[i]);
  }
  T_NAV_CORVIO_vFillContourTrailix(micro, metres, n, TRUE, TRUE);
}

static BOOLEAN s_finish(int nOption)
{
  T_NAV_CORVIO_vFTCCleanUp();
  g_NAV_tFTCData.nCtrPoints = (int)g_NAV_tContourTrailix.tHeader.nCount;
  if (nOption != 4 && nOption != 5) T_CHART_vReRenderAll();
  L_MUTEX_Unlock(RES_NAV_DATA);
  return TRUE;
}

// ---- lake-map chart ----

static void s_lakeDepthAlarm(FTC_CONTOUR* pTrack)
{
  int m = 0;
  const S32* depths = T_NAV_LAKEMAP_pTrackDepths(pTrack, &m);
  if (!depths) log_me(" FTC ERROR. GetFTCTrackDepths returned NULL");
  bool on = false;
  for (int i = 0; depths && i < m; i++) on = on || depths[i] < MIN_DEPTH_TENTHS_FT;
  T_NAV_CORVIO_vPlayWaterDepthAlarmSound(on ? TRUE : FALSE);
}

// The live map's shallowest point of the path, with the water-level offset, against 5 ft.
static void s_liveDepthAlarm(float fOffsetMetres)
{
  double d = 0.0;
  const bool on = U_MAPGENERATOR_bGetFtcMinimumDepth(&d) && d + fOffsetMetres < MIN_LIVE_DEPTH_M;
  T_NAV_CORVIO_vPlayWaterDepthAlarmSound(on ? TRUE : FALSE);
}

static void s_lakeDepthAlarmLocked(FTC_CONTOUR* pTrack)
{
  L_MUTEX_LockWait(RES_TVM_QZIMAGE);
  s_lakeDepthAlarm(pTrack);
  L_MUTEX_Unlock(RES_TVM_QZIMAGE);
}

static void s_lakeFill(const FTC_POINT* pts, int count)
{
  static POINT micro[FTC_PATH_POINTS], metres[FTC_PATH_POINTS];
  const int n = std::clamp(count, 0, (int)FTC_PATH_POINTS);
  for (int i = 0; i < n; i++) {
    micro[i] = POINT{pts[i].x, pts[i].y};
    metres[i] = s_metres(pts[i].y / 1000000.0, pts[i].x / 1000000.0);
  }
  T_NAV_CORVIO_vFillContourTrailix(micro, metres, n, FALSE, TRUE);
}

static BOOLEAN s_lakeMap(FTC_CONTOUR* pIn, int nOption, float fOffset)
{
  g_NAV_CurrentFTCType = FTC_TYPE_LAKE_MAP;
  if (nOption < 1 || nOption > 6) {
    log_me("FTC Error: wrong option");
    return FALSE;
  }
  if (!pIn) return FALSE;
  const BOOLEAN was = s_directionFlag(nOption);
  double lat = 0.0, lon = 0.0;
  if (nOption == 3) {
    T_NAV_CORVIO_vExtensionPoint(was, FALSE, &lat, &lon);
    nOption = 6;
  }
  T_CHART_vSetCorvioPath(g_NAV_sDepthoraCorvioPathSelected);
  FTC_CONTOUR* track = T_NAV_LAKEMAP_pRequestTrack(pIn, nOption, lon, lat, fOffset);
  if (!track) {
    log_me("FTC ERROR. Request Track returned NULL.");
    return FALSE;
  }
  if (track == pIn) {
    log_me("FTC ERROR. Request Track returned same address");
    T_NAV_LAKEMAP_vClear(track);
    return FALSE;
  }
  int count = 0;
  const FTC_POINT* pts = T_NAV_LAKEMAP_pTrack(track, &count);
  if (!pts) {
    log_me("FTC ERROR. GetFTCTrack returned NULL");
    T_NAV_LAKEMAP_vClear(track);
    return FALSE;
  }
  L_MUTEX_LockWait(RES_NAV_DATA);
  if (count > 0) {
    if (nOption != 5) s_lakeDepthAlarm(track);
    s_lakeFill(pts, count);
  }
  T_NAV_CORVIO_vFTCCleanUp();
  g_NAV_tFTCData.nCtrPoints = (int)g_NAV_tContourTrailix.tHeader.nCount;
  FTC_CONTOUR* previous = g_NAV_tFTCData.pCorvioStructAddr;
  if (previous && previous != pIn) T_NAV_LAKEMAP_vClear(previous);
  g_NAV_tFTCData.pCorvioStructAddr = track;
  T_NAV_LAKEMAP_vHighlight(track, FTC_RGBQUAD{0, 0, 0, 0}, 1);
  if (nOption != 4 && nOption != 5) T_CHART_vReRenderAll();
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_LAKEMAP_vClear(pIn);
  return TRUE;
}

// ---- live depth map ----

static BOOLEAN s_liveTrace(int* pnOption, float fOffset)
{
  const int nOption = *pnOption;
  if (nOption < 1 || nOption > 6) return FALSE;
  if (nOption == 4) {
    g_NAV_tFTCData.bReverseFTCData = g_NAV_tFTCData.bReverseFTCData ? FALSE : TRUE;
    s_bDepthoraLastContourSeg = FALSE;
  } else if (nOption == 5) {
    U_LIVEMAPPER_bUpdateFTCContourSeg(s32DepthoraSelectedContour, g_NAV_tFTCData.bReverseFTCData ? -1 : 1, fOffset);
  } else if (nOption == 1 || nOption == 2) {
    s_directionFlag(nOption);
    U_LIVEMAPPER_bUpdateFTCContourSeg(nOption, 1, fOffset);
    s32DepthoraSelectedContour = nOption;
    s_bDepthoraLastContourSeg = FALSE;
  } else if (nOption == 3) {
    const BOOLEAN was = s_directionFlag(nOption);
    if (s_bDepthoraLastContourSeg) return FALSE;
    s32DepthoraSelectedDirection = s32DepthoraSelectedContour == 1 ? 1 : -1;
    double lat = 0.0, lon = 0.0;
    T_NAV_CORVIO_vExtensionPoint(was, FALSE, &lat, &lon);
    const S32 section = was ? (s32DepthoraSelectedContour == 1 ? 2 : 1) : (s32DepthoraSelectedDirection < 0 ? 2 : 1);
    U_LIVEMAPPER_bExtendFTCContourSeg(lat, lon, section, fOffset, T_NAV_fDPLContourIntervalValue(T_NAV_pSettings()->u32DPLContourIntervalIndex));
    s32DepthoraSelectedContour = section;
    *pnOption = 6;
  }
  return TRUE;
}

static BOOLEAN s_liveMap(int nOption, float fOffset)
{
  g_NAV_CurrentFTCType = FTC_TYPE_LIVE_MAP;
  if (!s_liveTrace(&nOption, fOffset)) return FALSE;
  const DQShmFTCResult_Struct& r = DQShmFTCResult;
  const double *lat = nullptr, *lon = nullptr;
  int n = 0;
  if (r.s32FTCPointsA > 0 && s32DepthoraSelectedContour == 1)
    lat = r.dLatA, lon = r.dLonA, n = std::min<int>(r.s32FTCPointsA, DQ_FTC_RESULT_POINTS);
  else if (r.s32FTCPointsB > 0 && s32DepthoraSelectedContour == 2)
    lat = r.dLatB, lon = r.dLonB, n = std::min<int>(r.s32FTCPointsB, DQ_FTC_RESULT_POINTS);
  if (s_extensionTooShort(nOption, lat, lon, n)) {
    s_bDepthoraLastContourSeg = TRUE;
    return FALSE;
  }
  L_MUTEX_LockWait(RES_NAV_DATA);
  if (lat) {
    if (nOption != 5) s_liveDepthAlarm(T_NAV_pSettings()->fTKWaterLevelOffset);
    s_fillFromDegrees(lat, lon, n);
  }
  return s_finish(nOption);
}

// ---- in-house chart engine ----

static int s_enginePoints(unsigned (*pfnCount)(void), BRENMARLATLONG (*pfnPoint)(unsigned), double* pdLat,
                          double* pdLon, int nMax)
{
  const int n = (int)std::min<unsigned>(pfnCount(), (unsigned)nMax);
  for (int k = 0; k < n; k++) {
    const BRENMARLATLONG p = pfnPoint((unsigned)k);
    pdLat[k] = p.lat, pdLon[k] = p.lon;
  }
  return n;
}

static BOOLEAN s_engine(int nOption, float fOffset)
{
  g_NAV_CurrentFTCType = FTC_TYPE_ENGINE;
  if (nOption < 1 || nOption > 6) return FALSE;
  const BOOLEAN was = s_directionFlag(nOption);
  double lat = 0.0, lon = 0.0;
  if (nOption == 3) {
    T_NAV_CORVIO_vExtensionPoint(was, TRUE, &lat, &lon);
    nOption = 6;
  }
  const T_NAV_FTC_ENGINE& e = *T_NAV_pFtcEngine();
  e.vGetFTCContour(nOption, lat, lon, fOffset);
  g_NAV_nPickDepthActual = (int)e.dGetFtcDepth();
  snprintf(g_NAV_achPickText, sizeof g_NAV_achPickText, "%d feet", (int)(g_NAV_nPickDepthActual + fOffset));
  static double aLat[FTC_PATH_POINTS], aLon[FTC_PATH_POINTS];
  const int n = s_enginePoints(e.s32GetFTCContourPointCount, e.vGetFTCContourPoint, aLat, aLon, FTC_PATH_POINTS);
  if (s_extensionTooShort(nOption, aLat, aLon, n)) return FALSE;
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_fillFromDegrees(aLat, aLon, n);
  return s_finish(nOption);
}

BOOLEAN T_NAV_CORVIO_bFollowContour(FTC_CONTOUR* pCorvioCntrAddr, int nOptionSelected, float fCountourOffset)
{
  g_NAV_nOffsetTrlxTimeout = -1;
  g_NAV_CurrentFTCType = FTC_TYPE_NONE;
  switch (g_NAV_tFTCData.s32FtcType) {
    case FTC_TYPE_LAKE_MAP: return s_lakeMap(pCorvioCntrAddr, nOptionSelected, fCountourOffset);
    case FTC_TYPE_LIVE_MAP: return s_liveMap(nOptionSelected, fCountourOffset);
    case FTC_TYPE_ENGINE: return s_engine(nOptionSelected, fCountourOffset);
    case FTC_TYPE_CIRCLE: return T_NAV_CORVIO_bFollowCircle(nOptionSelected);
    default: g_NAV_nOffsetTrlxTimeout = -1; return TRUE;
  }
}

// ---- the follow menu ----

// Degrees lists of a source into a selection list (a count of 0 leaves it unchanged).
static void s_selectFromDegrees(FTC_CONTOUR_SELECT* s, const double* pdLat, const double* pdLon, int n)
{
  static POINT metres[FTC_SELECT_POINTS];
  n = std::clamp(n, 0, (int)FTC_SELECT_POINTS);
  if (n == 0) return;
  for (int i = 0; i < n; i++) metres[i] = s_metres(pdLat[i], pdLon[i]);
  T_NAV_CORVIO_vSetSelection(s, metres, n);
}

static void s_engineSelections(void)
{
  static double lat[FTC_SELECT_POINTS], lon[FTC_SELECT_POINTS];
  const T_NAV_FTC_ENGINE& e = *T_NAV_pFtcEngine();
  int n = s_enginePoints(e.s32GetRightContourPointCount, e.vGetRightContourPoint, lat, lon, FTC_SELECT_POINTS);
  s_selectFromDegrees(&g_NAV_tFtcDPLContourSelect1, lat, lon, n);
  n = s_enginePoints(e.s32GetLeftContourPointCount, e.vGetLeftContourPoint, lat, lon, FTC_SELECT_POINTS);
  s_selectFromDegrees(&g_NAV_tFtcDPLContourSelect2, lat, lon, n);
}

static void s_offsetToZero(void)
{
  H_DATABASE_vUnregisterMailbox(FCC("IPFO"), M_NAV);
  T_NAV_ITEM_vFloat("IPFO", 0.0f, D_DISTANCE);
}

static DB_TEXT_TABLE s_followTitle(void)
{
  return g_NAV_CurrentContourLineType == 3 ? s_txtFollowHardness
         : g_NAV_CurrentContourLineType == 4 ? s_txtFollowVegetation
                                               : s_txtFollowContour;
}

void T_NAV_vHandleGoTo_ShowFollowContour(void)
{
  const int type = g_NAV_tFTCData.s32FtcType;
  if (!g_NAV_pContourAddr && type != FTC_TYPE_LIVE_MAP && type != FTC_TYPE_CIRCLE && type != FTC_TYPE_ENGINE) {
    T_NAV_ITEM_vClick(false);
    return;
  }
  U_MENU_vClearMenus();
  s_offsetToZero();
  g_NAV_bInGoToContourMenu = FALSE;
  for (int& a : g_NAV_anAzimuthFromStart) a = (a + 45) / 90 * 90;
  L_MUTEX_LockWait(RES_NAV_DATA);
  if (type == FTC_TYPE_LIVE_MAP) {
    const DQShmFTCResult_Struct& r = DQShmFTCResult;
    s_selectFromDegrees(&g_NAV_tFtcDPLContourSelect1, r.dLatA, r.dLonA, std::min<int>(r.s32FTCPointsA, DQ_FTC_RESULT_POINTS));
    s_selectFromDegrees(&g_NAV_tFtcDPLContourSelect2, r.dLatB, r.dLonB, std::min<int>(r.s32FTCPointsB, DQ_FTC_RESULT_POINTS));
  } else if (type == FTC_TYPE_ENGINE) {
    s_engineSelections();
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  if (g_NAV_pContourAddr) {
    static const FTC_RGBQUAD colours[2] = {{0x52, 0x7C, 0xFF, 0}, {0xFF, 0xFF, 0x00, 0}};
    L_MUTEX_LockWait(RES_TVM_QZIMAGE);
    T_CHART_vSetCorvioPath(g_NAV_sDepthoraCorvioPath);
    T_NAV_LAKEMAP_vShowSelection(g_NAV_pContourAddr, colours, 1, 0);
    L_MUTEX_Unlock(RES_TVM_QZIMAGE);
    T_CHART_vReRenderAll();
    g_NAV_bChartRefreshReqd = TRUE;
  }
  U_MENU_vClearMenus();
  s_offsetToZero();
  T_NAV_ITEM_vClick(true);
  const DB_TEXT_TABLE title = s_followTitle();
  U_MENU_bRegisterFloatingMenu(title, nullptr, T_NAV_vClearContour, FALSE, nullptr);
  // The icons shown always (the highlighted row its twin), beside the titles.
  U_MENU_bRegisterFloatingMenuActionExtItem(title, s_txtNavToStart, &followTheContour1_icon, &followTheContour1_icon_over,
                                            TRUE, FALSE, MENU_FOLLOW_CONTOUR, U_NAV_CORVIO_vFollowContour_1, FALSE, M_BASIC);
  U_MENU_bRegisterFloatingMenuActionExtItem(title, s_txtNavToEnd, &followTheContour2_icon, &followTheContour2_icon_over,
                                            TRUE, FALSE, MENU_FOLLOW_CONTOUR, U_NAV_CORVIO_vFollowContour_2, FALSE, M_BASIC);
  U_MENU_bRegisterFloatingMenuSliderItem(title, s_txtContourOffset, &ContourOffset_icon, MENU_CONTOUR_OFFSET, FCC("IPFO"),
                                         s_aContourOffsetLimits, nullptr, nullptr, nullptr, M_BASIC);
  U_MENU_ActivateFloatingMenu(title);
}

// ---- the offset ----

static void s_engineOffsetPreview(float fOffset)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  T_NAV_pFtcEngine()->vUpdateHighlightContour(dConvertFromInternal(fOffset, D_DISTANCE, U_METRES));
  s_engineSelections();
  L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_CORVIO_vHandleContourOffsetChange(float fOffsetVal)
{
  const int type = g_NAV_tFTCData.s32FtcType;
  if (type == FTC_TYPE_LAKE_MAP && (g_NAV_pContourAddr || !g_NAV_tFTCData.pCorvioStructAddr)) return;
  if (type == FTC_TYPE_ENGINE && T_NAV_ITEM_u32("IPMD", 0) != 9) s_engineOffsetPreview(fOffsetVal);
  H_DATABASE_bUpdateEverythingFloat(FCC("IPOT"), fOffsetVal, P_NORMAL, D_DISTANCE, nullptr, 1);
}

void T_NAV_CORVIO_vHandleOffsetTimer(BOOLEAN bValid)
{
  if (bValid) {
    g_NAV_nOffsetTrlxTimeout = -1;
    return;
  }
  F32 pending = 0.0f;
  H_DATABASE_bFetchFloat(FCC("IPOT"), &pending, nullptr, nullptr);
  FTCDATA_STRUCT& d = g_NAV_tFTCData;
  const float metres = (float)dConvertFromInternal(pending, D_DISTANCE, U_METRES);
  L_MUTEX_LockWait(RES_TVM_QZIMAGE);
  const BOOLEAN ok = T_NAV_CORVIO_bFollowContour(d.pCorvioStructAddr, 5, (float)d.nOffsetSign * metres);
  L_MUTEX_Unlock(RES_TVM_QZIMAGE);
  if (ok) {
    d.fCtrOffsetInMeters = metres;
    g_NAV_nOffsetTrlxTimeout = 3;
  } else {
    T_NAV_ITEM_vFloat("IPFO", (F32)dConvertToInternal(d.fCtrOffsetInMeters, D_DISTANCE, U_METRES), D_DISTANCE);
  }
}

void T_NAV_CORVIO_vWaterLevelOffsetChanged(float fOffsetMetres)
{
  if (g_NAV_CurrentFTCType == FTC_TYPE_NONE || g_NAV_tFTCData.nCtrPoints <= 0) return;  // no contour followed
  if (g_NAV_tFTCData.s32FtcType == FTC_TYPE_LAKE_MAP && g_NAV_tFTCData.pCorvioStructAddr)
    s_lakeDepthAlarmLocked(g_NAV_tFTCData.pCorvioStructAddr);
  if (g_NAV_CurrentFTCType == FTC_TYPE_LIVE_MAP) s_liveDepthAlarm(fOffsetMetres);
  const int feet = (int)(g_NAV_tFTCData.nPickDepthActual + fOffsetMetres * FEET_PER_METRE);
  char label[sizeof g_NAV_tFTCData.achPickText];
  snprintf(label, sizeof label, "%d feet", feet < 0 ? 0 : feet);
  U_CORVIO_vUpdateContourStr(label);
}

void T_NAV_CORVIO_vSendOffsetContour(void)
{
  FTCDATA_STRUCT& d = g_NAV_tFTCData;
  if (d.s32FtcType == FTC_TYPE_LAKE_MAP) {
    if (!d.pCorvioStructAddr) {
      log_me("FTC  - s_tFTCData.pCorvioStructAddr is NULL");
      return;
    }
    log_me("Checking Min Depth");
    s_lakeDepthAlarmLocked(d.pCorvioStructAddr);
  }
  if (g_NAV_CurrentFTCType == FTC_TYPE_LIVE_MAP) s_liveDepthAlarm(T_NAV_pSettings()->fTKWaterLevelOffset);
  L_MUTEX_LockWait(RES_NAV_DATA);
  if (d.s32FtcType == FTC_TYPE_CIRCLE)
    U_CORVIO_vFollowContour(d.astCtrPoints, (U32)d.nCtrPoints, d.achPickText);
  else
    U_CORVIO_vOffsetFTContour(d.astCtrPoints, (U32)d.nCtrPoints);
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// ---- the minimum-depth question ----

static const char* s_warnText(void)
{
  if (s_bWarnStrValid) return s_achWarnStr;
  const char* text = s_txtWarn[nCurrentLanguage()];
  const char* hash = strchr(text, '#');
  if (hash)
    snprintf(s_achWarnStr, sizeof s_achWarnStr, "%.*s%d%s%s", (int)(hash - text), text, 5, "ft", hash + 1);
  else
    snprintf(s_achWarnStr, sizeof s_achWarnStr, "%s", text);
  s_bWarnStrValid = TRUE;
  return s_achWarnStr;
}

void T_NAV_CORVIO_vPlayWaterDepthAlarmSound(BOOLEAN bAlarmOn)
{
  U32 box = 0;
  if (!H_DATABASE_bFetchU32(FCC("TALR"), &box, nullptr, nullptr)) return;
  GENERIC_MESSAGE* g = nullptr;
  if (bAlarmOn) {
    ALARM_SET_MESSAGE* p = (ALARM_SET_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *p);
    if (!p) return;
    p->header.Cmd = CMD_ID_SET_EXT_ALARM;
    p->Priority = FTC_MINDEPTH_ALARM;
    p->pLeftChoice = s_txtNo[nCurrentLanguage()];
    p->pRightChoice = s_txtYes[nCurrentLanguage()];
    p->pFunctionCbLeftKeyAction = T_NAV_CORVIO_vCancelFTCNavReqFromUser;
    p->pFunctionCbRightKeyAction = T_NAV_CORVIO_vContinueFTCNavReqFromUser;
    p->InitialToneID = TONE_USE_CUSTOM;
    p->pInitialCustomTone = &s_tDepthAlarmTone;
    p->ReminderToneID = TONE_USE_CUSTOM;
    p->pReminderCustomTone = &s_tDepthAlarmReminderTone;
    p->pMessageString = s_warnText();
    g = &p->header;
  } else {
    ALARM_CLEAR_MESSAGE* p = (ALARM_CLEAR_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *p);
    if (!p) return;
    p->header.Cmd = CMD_ID_CLEAR_ALARM;
    p->Priority = FTC_MINDEPTH_ALARM;
    g = &p->header;
  }
  if (L_MBOX_Send((MBOX)box, &g->msghdr, 3, 0) != 0) H_MEMORY_vFree(g);
}

void T_NAV_CORVIO_vCancelFTCNavReqFromUser(void)
{
  T_NAV_CORVIO_vPlayWaterDepthAlarmSound(FALSE);
  if (T_NAV_ITEM_u32("IPMD", 0) != 9) return;
  U_CORVIO_vStopGoto();
  T_NAV_ITEM_vBoolean("IPRP", FALSE);
}

void T_NAV_CORVIO_vContinueFTCNavReqFromUser(void) {}

// ---- the end ----

static void s_forgetSelections(void)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  g_NAV_tFtcDPLContourSelect1.nTrackPoints = 0;
  g_NAV_tFtcDPLContourSelect2.nTrackPoints = 0;
  L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_CORVIO_vEndFTC(void)
{
  g_NAV_nOffsetTrlxTimeout = -1;
  T_NAV_CORVIO_vPlayWaterDepthAlarmSound(FALSE);
  L_MUTEX_LockWait(RES_TVM_QZIMAGE);
  FTC_CONTOUR* track = g_NAV_tFTCData.pCorvioStructAddr;
  if (track) {
    T_CHART_vSetCorvioPath(g_NAV_sDepthoraCorvioPathSelected);
    T_NAV_LAKEMAP_vClear(track);
  }
  L_MUTEX_Unlock(RES_TVM_QZIMAGE);
  s32DepthoraSelectedContour = s32DepthoraSelectedDirection = 0;
  s_forgetSelections();
  g_NAV_tFTCData.s32FtcType = FTC_TYPE_NONE;
  g_NAV_CurrentFTCType = FTC_TYPE_NONE;
  g_NAV_CurrentContourLineType = 0;
  L_MUTEX_LockWait(RES_NAV_DATA);
  g_NAV_tContourTrailix.tHeader.nCount = 0;
  g_NAV_tContourTrailix.tHeader.u32Visible = 0;
  g_NAV_tFTCData.pCorvioStructAddr = nullptr;
  if (track) T_CHART_vReRenderAll();
  L_MUTEX_Unlock(RES_NAV_DATA);
  H_DATABASE_vUnregisterMailbox(FCC("IPFO"), M_NAV);
  H_DATABASE_vUnregisterMailbox(FCC("IPOT"), M_NAV);
}

void T_NAV_vClearContour(void)
{
  L_MUTEX_LockWait(RES_TVM_QZIMAGE);
  FTCDATA_STRUCT& d = g_NAV_tFTCData;
  if (g_NAV_pContourAddr) {
    T_CHART_vSetCorvioPath(g_NAV_sDepthoraCorvioPath);
    T_NAV_LAKEMAP_vClear(g_NAV_pContourAddr);
    g_NAV_pContourAddr = nullptr;
    if (g_NAV_bChartRefreshReqd) {
      if (!g_NAV_bInGoToContourMenu && d.pCorvioStructAddr) {
        T_CHART_vSetCorvioPath(g_NAV_sDepthoraCorvioPath);
        T_NAV_LAKEMAP_vHighlight(d.pCorvioStructAddr, FTC_RGBQUAD{0, 0, 0, 0}, 1);
      }
      T_CHART_vReRenderAll();
    }
    BOOLEAN bOn = FALSE;
    if (H_DATABASE_bFetchBoolean(FCC("IPNO"), &bOn, nullptr, nullptr) && bOn && d.pCorvioStructAddr) {
      log_me("Restoring IPFO value to:%d in meters and re-registering for IPFO", (int)d.fCtrOffsetInMeters);
      T_NAV_ITEM_vFloat("IPFO", (F32)dConvertToInternal(d.fCtrOffsetInMeters, D_DISTANCE, U_METRES), D_DISTANCE);
      H_DATABASE_bRegisterForDataWithConditions(FCC("IPFO"), M_NAV, TRUE, FALSE, FALSE);
    }
  }
  d.s32FtcType = FTC_TYPE_NONE;
  g_NAV_CurrentFTCType = FTC_TYPE_NONE;
  s32DepthoraSelectedContour = s32DepthoraSelectedDirection = 0;
  s_forgetSelections();
  g_NAV_CurrentContourLineType = 0;
  g_NAV_bInGoToContourMenu = FALSE;
  g_NAV_bChartRefreshReqd = FALSE;
  L_MUTEX_Unlock(RES_TVM_QZIMAGE);
}

void T_NAV_CORVIO_vForgetSelections(void) { s_forgetSelections(); }

void T_NAV_CORVIO_vLeaveContourMenu(void)
{
  g_NAV_bInGoToContourMenu = FALSE;
  g_NAV_bChartRefreshReqd = FALSE;
  s_forgetSelections();
  if (g_NAV_pContourAddr) T_NAV_LAKEMAP_vClear(g_NAV_pContourAddr);
  g_NAV_pContourAddr = nullptr;
}

void T_NAV_CORVIO_FTC_vResetForTest(void)
{
  g_NAV_tFTCData = FTCDATA_STRUCT{};
  g_NAV_tFTCData.nOffsetSign = 1;
  memset(&g_NAV_tContourTrailix, 0, sizeof g_NAV_tContourTrailix);
  g_NAV_pContourAddr = nullptr;
  memset(g_NAV_sDepthoraCorvioPath, 0, sizeof g_NAV_sDepthoraCorvioPath);
  memset(g_NAV_sDepthoraCorvioPathSelected, 0, sizeof g_NAV_sDepthoraCorvioPathSelected);
  g_NAV_bInGoToContourMenu = g_NAV_bChartRefreshReqd = FALSE;
  g_NAV_CurrentContourLineType = 0;
  g_NAV_tFtcDPLContourSelect1.nTrackPoints = g_NAV_tFtcDPLContourSelect2.nTrackPoints = 0;
  g_NAV_tFtcDPLSelectedContour.nTrackPoints = 0;
  memset(g_NAV_achPickText, 0, sizeof g_NAV_achPickText);
  g_NAV_nPickDepthActual = 0;
  for (int i = 0; i < 2; i++) g_NAV_anAzimuthFromStart[i] = g_NAV_anDeeperFlag[i] = g_NAV_anUserPicked[i] = 0;
  s32DepthoraSelectedContour = s32DepthoraSelectedDirection = 0;
  s_bDepthoraLastContourSeg = FALSE;
  g_NAV_CurrentFTCType = FTC_TYPE_NONE;
  g_NAV_nOffsetTrlxTimeout = -1;
}
