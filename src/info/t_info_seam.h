// Calls of the readouts, alarms and tones into the sonar chain above them (the sonar views and
// the speed alarm). The sonar chain installs its table at start-up (a static registration in
// its own library); until then every query answers as if no sonar view were shown, the speed
// alarm neither draws nor takes keys, and tone changes go unheard.
#pragma once

#include "g_bmp.h"
#include "g_icon.h"
#include "u_keyboard.h"
#include "u_view.h"

typedef struct {
  // The zoom windows of the imaging views: TRUE when drawn, with their factor.
  BOOLEAN (*pfnDrawSiZoomWindow)(BITMAP* pBitmap, U32* pu32ZoomFactor);
  BOOLEAN (*pfnDrawDiZoomWindow)(BITMAP* pBitmap, U32* pu32ZoomFactor);
  BOOLEAN (*pfnIsMyCursorView)(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
  BOOLEAN (*pfnInSideImageView)(void);
  BOOLEAN (*pfnInDownImageView)(void);
  // The 360 display's cursor offset.
  BOOLEAN (*pfnMSSCursorOffset)(S32* ps32X, S32* ps32Y);
  BOOLEAN (*pfnIsProbrixDataEnabled)(LAYER_ID eView);
  // A tone starts (FALSE) or stops (TRUE) sounding.
  void (*pfnUpdateToneState)(BOOLEAN bToneOff);
  // The sonar's speed alarm: its keys and its picture.
  BOOLEAN (*pfnSpeedAlarmHandleKeys)(const MSG_KEY_CHANGE* pMsg);
  void (*pfnSpeedAlarmRender)(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
} T_INFO_SONAR_CALLS;

// The table stays the caller's and must outlive every call; null takes it away, and a null
// member answers as if absent.
void T_INFO_SEAM_vSetSonar(const T_INFO_SONAR_CALLS* pCalls);

BOOLEAN T_INFO_SEAM_bDrawSiZoomWindow(BITMAP* pBitmap, U32* pu32ZoomFactor);
BOOLEAN T_INFO_SEAM_bDrawDiZoomWindow(BITMAP* pBitmap, U32* pu32ZoomFactor);
BOOLEAN T_INFO_SEAM_bIsMyCursorView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
BOOLEAN T_INFO_SEAM_bInSideImageView(void);
BOOLEAN T_INFO_SEAM_bInDownImageView(void);
BOOLEAN T_INFO_SEAM_bMSSCursorOffset(S32* ps32X, S32* ps32Y);
BOOLEAN T_INFO_SEAM_bIsProbrixDataEnabled(LAYER_ID eView);
void T_INFO_SEAM_vUpdateToneState(BOOLEAN bToneOff);
BOOLEAN T_INFO_SEAM_bSpeedAlarmHandleKeys(const MSG_KEY_CHANGE* pMsg);
void T_INFO_SEAM_vSpeedAlarmRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);

// The chart front end above: the engine that draws the charts (0 vendor charts, 1 lake maps,
// 4 the in-house engine). Until the chart library installs its call the answer is 4, the
// source the front end starts with.
typedef U32 (*T_INFO_CHART_SOURCE_FN)(void);
void T_INFO_SEAM_vSetChartSource(T_INFO_CHART_SOURCE_FN pfnSource);
U32 T_INFO_SEAM_u32ChartSourceMode(void);

// The navigation task above: TRUE while a man-overboard navigation runs. The navigation task
// registers its answer at start-up; until then none runs.
void T_INFO_SEAM_vSetMOBInProgress(BOOLEAN (*pfnIsMOBInProgress)(void));
BOOLEAN T_INFO_SEAM_bIsMOBInProgress(void);

// The navigation task above: TRUE while the autopilot runs a circle pattern. The navigation task
// registers its answer at start-up; until then none runs.
void T_INFO_SEAM_vSetFTCCircleMode(BOOLEAN (*pfnIsFTCCircleMode)(void));
BOOLEAN T_INFO_SEAM_bIsFTCCircleMode(void);

// The navigation screens above: TRUE while the nav data manager window is shown. The navigation
// task registers its answer at start-up; until then none is shown.
void T_INFO_SEAM_vSetWPMWindowUp(BOOLEAN (*pfnIsWPMWindowUp)(void));
BOOLEAN T_INFO_SEAM_bIsWPMWindowUp(void);

// The navigation task above: its large waypoint icons, one per waypoint icon number. The
// navigation task registers its table at start-up; until then no icon is drawn.
void T_INFO_SEAM_vSetWaypointIcons(const ICON* const* ppIcons, U32 u32Count);
// The large icon of a waypoint icon number (taken modulo the table's size); none without a table.
const ICON* T_INFO_SEAM_pWaypointIcon(U32 u32Icon);
