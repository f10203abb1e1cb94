/*
 * Forwards calls from the readouts to modules above them through pointers those modules install,
 * so this code need not name their functions. A setter stores the pointer in an atomic; the
 * matching calls load it, check it and any table member they need, and pass their arguments on.
 * With nothing installed they return a fixed answer or do nothing, so calls may come before the
 * setters. Tables are kept by address and not copied, so they must outlive every call.
 */
#include "t_info_seam.h"

#include <stdio.h>
#include <string.h>

#include <atomic>

// The null is set as a constant before any constructor runs, so a registration made during static
// start-up elsewhere is not wiped afterwards.
static std::atomic<const T_INFO_SONAR_CALLS*> s_pSonar{nullptr};

void T_INFO_SEAM_vSetSonar(const T_INFO_SONAR_CALLS* pCalls) { s_pSonar.store(pCalls); }

static const T_INFO_SONAR_CALLS* s_sonar(void) { return s_pSonar.load(); }

// The local p makes the checks and the call use one table even if the setter runs in between. On
// the fallback FALSE the zoom factor is left unwritten.
BOOLEAN T_INFO_SEAM_bDrawSiZoomWindow(BITMAP* pBitmap, U32* pu32ZoomFactor)
{
  const T_INFO_SONAR_CALLS* p = s_sonar();
  return p && p->pfnDrawSiZoomWindow ? p->pfnDrawSiZoomWindow(pBitmap, pu32ZoomFactor) : FALSE;
}

BOOLEAN T_INFO_SEAM_bDrawDiZoomWindow(BITMAP* pBitmap, U32* pu32ZoomFactor)
{
  const T_INFO_SONAR_CALLS* p = s_sonar();
  return p && p->pfnDrawDiZoomWindow ? p->pfnDrawDiZoomWindow(pBitmap, pu32ZoomFactor) : FALSE;
}

BOOLEAN T_INFO_SEAM_bIsMyCursorView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit)
{
  const T_INFO_SONAR_CALLS* p = s_sonar();
  return p && p->pfnIsMyCursorView ? p->pfnIsMyCursorView(eView, eSplit) : FALSE;
}

BOOLEAN T_INFO_SEAM_bInSideImageView(void)
{
  const T_INFO_SONAR_CALLS* p = s_sonar();
  return p && p->pfnInSideImageView ? p->pfnInSideImageView() : FALSE;
}

BOOLEAN T_INFO_SEAM_bInDownImageView(void)
{
  const T_INFO_SONAR_CALLS* p = s_sonar();
  return p && p->pfnInDownImageView ? p->pfnInDownImageView() : FALSE;
}

// Without a table or member the offsets stay as the caller set them, so test the result before
// using them.
BOOLEAN T_INFO_SEAM_bMSSCursorOffset(S32* ps32X, S32* ps32Y)
{
  const T_INFO_SONAR_CALLS* p = s_sonar();
  return p && p->pfnMSSCursorOffset ? p->pfnMSSCursorOffset(ps32X, ps32Y) : FALSE;
}

BOOLEAN T_INFO_SEAM_bIsProbrixDataEnabled(LAYER_ID eView)
{
  const T_INFO_SONAR_CALLS* p = s_sonar();
  return p && p->pfnIsProbrixDataEnabled ? p->pfnIsProbrixDataEnabled(eView) : FALSE;
}

// A change that finds no table is dropped; it is not kept for one installed later.
void T_INFO_SEAM_vUpdateToneState(BOOLEAN bToneOff)
{
  const T_INFO_SONAR_CALLS* p = s_sonar();
  if (p && p->pfnUpdateToneState) p->pfnUpdateToneState(bToneOff);
}

BOOLEAN T_INFO_SEAM_bSpeedAlarmHandleKeys(const MSG_KEY_CHANGE* pMsg)
{
  const T_INFO_SONAR_CALLS* p = s_sonar();
  return p && p->pfnSpeedAlarmHandleKeys ? p->pfnSpeedAlarmHandleKeys(pMsg) : FALSE;
}

void T_INFO_SEAM_vSpeedAlarmRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec)
{
  const T_INFO_SONAR_CALLS* p = s_sonar();
  if (p && p->pfnSpeedAlarmRender) p->pfnSpeedAlarmRender(pBitmap, psWindowSpec);
}

// Kept apart from the sonar table, so either can come or go without the other.
static std::atomic<const T_INFO_ANCHOR_ALARM_CALLS*> s_pAnchorAlarm{nullptr};

void T_INFO_SEAM_vSetAnchorAlarm(const T_INFO_ANCHOR_ALARM_CALLS* pCalls) { s_pAnchorAlarm.store(pCalls); }

BOOLEAN T_INFO_SEAM_bAnchorAlarmHandleKeys(const MSG_KEY_CHANGE* pMsg)
{
  const T_INFO_ANCHOR_ALARM_CALLS* p = s_pAnchorAlarm.load();
  return p && p->pfnHandleKeys ? p->pfnHandleKeys(pMsg) : FALSE;
}

void T_INFO_SEAM_vAnchorAlarmRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec)
{
  const T_INFO_ANCHOR_ALARM_CALLS* p = s_pAnchorAlarm.load();
  if (p && p->pfnRender) p->pfnRender(pBitmap, psWindowSpec);
}

static std::atomic<T_INFO_CHART_SOURCE_FN> s_pfnChartSource{nullptr};

void T_INFO_SEAM_vSetChartSource(T_INFO_CHART_SOURCE_FN pfnSource) { s_pfnChartSource.store(pfnSource); }

U32 T_INFO_SEAM_u32ChartSourceMode(void)
{
  T_INFO_CHART_SOURCE_FN pfn = s_pfnChartSource.load();
  return pfn ? pfn() : 4;
}

static std::atomic<BOOLEAN (*)(void)> s_pfnIsMOBInProgress{nullptr};

void T_INFO_SEAM_vSetMOBInProgress(BOOLEAN (*pfnIsMOBInProgress)(void)) { s_pfnIsMOBInProgress.store(pfnIsMOBInProgress); }

BOOLEAN T_INFO_SEAM_bIsMOBInProgress(void)
{
  BOOLEAN (*pfn)(void) = s_pfnIsMOBInProgress.load();
  return pfn ? pfn() : FALSE;
}

static std::atomic<const ICON* const*> s_ppWaypointIcons{nullptr};
static std::atomic<U32> s_u32WaypointIcons{0};

void T_INFO_SEAM_vSetWaypointIcons(const ICON* const* ppIcons, U32 u32Count)
{
  // The count goes first: at the first install, a reader that sees the table then also finds its
  // count. A null table forces the count to 0 whatever was passed.
  s_u32WaypointIcons.store(ppIcons ? u32Count : 0);
  s_ppWaypointIcons.store(ppIcons);
}

const ICON* T_INFO_SEAM_pWaypointIcon(U32 u32Icon)
{
  const ICON* const* icons = s_ppWaypointIcons.load();
  const U32 n = s_u32WaypointIcons.load();
  // A count of 0 is ruled out before the modulo, which would divide by it. With 12 icons, number
  // 14 gives entry 2.
  return icons && n ? icons[u32Icon % n] : nullptr;
}

static std::atomic<BOOLEAN (*)(void)> s_pfnIsFTCCircleMode{nullptr};

void T_INFO_SEAM_vSetFTCCircleMode(BOOLEAN (*pfnIsFTCCircleMode)(void)) { s_pfnIsFTCCircleMode.store(pfnIsFTCCircleMode); }

BOOLEAN T_INFO_SEAM_bIsFTCCircleMode(void)
{
  BOOLEAN (*pfn)(void) = s_pfnIsFTCCircleMode.load();
  return pfn ? pfn() : FALSE;
}

static std::atomic<const T_INFO_NAVBOX_CALLS*> s_pNavBoxes{nullptr};

void T_INFO_SEAM_vSetNavBoxes(const T_INFO_NAVBOX_CALLS* pCalls) { s_pNavBoxes.store(pCalls); }

void T_INFO_SEAM_vRenderTimeOnlyZorbInfoBox(BITMAP* pBitmap, POINT* pptAnchor, U32 u32Lang, S32 nWidth, S32 nHeight)
{
  const T_INFO_NAVBOX_CALLS* c = s_pNavBoxes.load();
  // Negative sizes draw nothing, since the cast to unsigned would turn -1 into a huge width; 0 is
  // passed on.
  if (c && c->pfnRenderTimeOnlyZorbInfoBox && nWidth >= 0 && nHeight >= 0)
    c->pfnRenderTimeOnlyZorbInfoBox(pBitmap, pptAnchor, u32Lang, (U32)nWidth, (U32)nHeight);
}

void T_INFO_SEAM_vAddAmPm(char* pBuffer, U32 u32Size, int nHour)
{
  const T_INFO_NAVBOX_CALLS* c = s_pNavBoxes.load();
  if (!pBuffer || !c || !c->pfnAddAmPm) return;
  struct tm t = {};
  t.tm_hour = nHour;
  char marker[20];
  c->pfnAddAmPm(marker, &t);
  // Ends the marker for the %s below even if the callback filled all 20 bytes.
  marker[sizeof marker - 1] = 0;
  const size_t n = strnlen(pBuffer, u32Size);
  // With no terminator inside u32Size, n equals u32Size and nothing is written; the same test
  // covers size 0 and a full buffer. For 10:45 in 8 bytes, n is 5 and 3 bytes remain, enough for
  // two characters and the terminator.
  if (n + 1 < u32Size) snprintf(pBuffer + n, u32Size - n, "%s", marker);
}

void T_INFO_SEAM_vGetCorvioActiveStr(char* pBuffer, U32 u32Size)
{
  if (!pBuffer || !u32Size) return;
  // Emptied first, so the return below leaves a valid empty string.
  pBuffer[0] = 0;
  const T_INFO_NAVBOX_CALLS* c = s_pNavBoxes.load();
  if (!c || !c->pfnGetCorvioActiveStr) return;
  // The callback is not told a size, so it writes here and the copy below cuts the name to fit: 8
  // bytes keep 7 characters.
  char name[32] = "";
  c->pfnGetCorvioActiveStr(name, nullptr, FALSE);
  name[sizeof name - 1] = 0;
  snprintf(pBuffer, u32Size, "%s", name);
}

static std::atomic<BOOLEAN (*)(void)> s_pfnIsWPMWindowUp{nullptr};

void T_INFO_SEAM_vSetWPMWindowUp(BOOLEAN (*pfnIsWPMWindowUp)(void)) { s_pfnIsWPMWindowUp.store(pfnIsWPMWindowUp); }

BOOLEAN T_INFO_SEAM_bIsWPMWindowUp(void)
{
  BOOLEAN (*pfn)(void) = s_pfnIsWPMWindowUp.load();
  return pfn ? pfn() : FALSE;
}

// ---- Radar view ----
static std::atomic<const T_INFO_RADAR_CALLS*> s_pRadar{nullptr};

void T_INFO_SEAM_vSetRadar(const T_INFO_RADAR_CALLS* pCalls) { s_pRadar.store(pCalls); }

BOOLEAN T_INFO_SEAM_bIsMyRadarInfoView(LAYER_ID eView)
{
  const T_INFO_RADAR_CALLS* p = s_pRadar.load();
  return p && p->pfnIsMyRadarInfoView ? p->pfnIsMyRadarInfoView(eView) : FALSE;
}

S32 T_INFO_SEAM_s32RadarLeftReadoutBoxWidth(void)
{
  const T_INFO_RADAR_CALLS* p = s_pRadar.load();
  return p && p->pfnComputeLeftReadoutBoxWidth ? p->pfnComputeLeftReadoutBoxWidth() : 0;
}

S32 T_INFO_SEAM_s32DrawRadarReadoutInfoBox(BITMAP* pBitmap, S32 x, S32 y)
{
  const T_INFO_RADAR_CALLS* p = s_pRadar.load();
  return p && p->pfnDrawReadoutInfoBox ? p->pfnDrawReadoutInfoBox(pBitmap, x, y) : 0;
}

BOOLEAN T_INFO_SEAM_bIsMyRadarSplitView(LAYER_ID eView)
{
  const T_INFO_RADAR_CALLS* p = s_pRadar.load();
  return p && p->pfnIsMyRadarSplitView ? p->pfnIsMyRadarSplitView(eView) : FALSE;
}

S32 T_INFO_SEAM_s32RadarSplitPosition(S32 s32ScreenWidth, S32 s32SplitPercent)
{
  const T_INFO_RADAR_CALLS* p = s_pRadar.load();
  if (p && p->pfnCalculateSplitPosition) return p->pfnCalculateSplitPosition(s32ScreenWidth, s32SplitPercent);
  // Multiplying before dividing matters in whole numbers: 800 at 33 percent gives 264, while 33 /
  // 100 alone would be 0.
  return s32ScreenWidth * s32SplitPercent / 100;
}
static std::atomic<T_INFO_PHONE_BOX_FN> s_pfnPhoneBox{nullptr};

void T_INFO_SEAM_vSetPhoneBox(T_INFO_PHONE_BOX_FN pfnRender) { s_pfnPhoneBox.store(pfnRender); }
// Hands out the function itself instead of calling it, so the caller must test for null first.
T_INFO_PHONE_BOX_FN T_INFO_SEAM_pfnPhoneBox(void) { return s_pfnPhoneBox.load(); }
static std::atomic<T_INFO_PHONE_BOX_FN> s_pfnLineOutBox{nullptr};
void T_INFO_SEAM_vSetLineOutBox(T_INFO_PHONE_BOX_FN pfnRender) { s_pfnLineOutBox.store(pfnRender); }
T_INFO_PHONE_BOX_FN T_INFO_SEAM_pfnLineOutBox(void) { return s_pfnLineOutBox.load(); }
