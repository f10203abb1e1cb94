// Calls of the readouts, alarms and tones into the sonar chain above them (the sonar views and
// the speed alarm). The sonar chain installs its table at start-up (a static registration in
// its own library); until then every query answers as if no sonar view were shown, the speed
// alarm neither draws nor takes keys, and tone changes go unheard.
#pragma once

#include <time.h>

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

// The anchors' speed alarm of the Bluetooth accessories, installed by them at start-up: its
// "Yes" answer and its picture. Until then it neither takes keys nor draws.
typedef struct {
  BOOLEAN (*pfnHandleKeys)(const MSG_KEY_CHANGE* pMsg);
  void (*pfnRender)(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
} T_INFO_ANCHOR_ALARM_CALLS;
void T_INFO_SEAM_vSetAnchorAlarm(const T_INFO_ANCHOR_ALARM_CALLS* pCalls);
BOOLEAN T_INFO_SEAM_bAnchorAlarmHandleKeys(const MSG_KEY_CHANGE* pMsg);
void T_INFO_SEAM_vAnchorAlarmRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);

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

// The navigation screens above: the time of day in large digits, the AM/PM marker and the name
// of what the navigation or the autopilot heads for. The application installs them at start-up;
// until then the panel draws nothing, the marker is empty and so is the name.
typedef struct {
  void (*pfnRenderTimeOnlyZorbInfoBox)(BITMAP* pBitmap, POINT* pptAnchor, U32 u32Lang, U32 u32Width,
                                       U32 u32Height);
  // Into a 20-byte buffer.
  void (*pfnAddAmPm)(char* pUnitString, const struct tm* pLocalTime);
  // At most 12 characters into 13 bytes or more; the icon number only where one is named.
  void (*pfnGetCorvioActiveStr)(char* pacStr, U8* pu8WayPtIcon, BOOLEAN bFinal);
} T_INFO_NAVBOX_CALLS;
void T_INFO_SEAM_vSetNavBoxes(const T_INFO_NAVBOX_CALLS* pCalls);
void T_INFO_SEAM_vRenderTimeOnlyZorbInfoBox(BITMAP* pBitmap, POINT* pptAnchor, U32 u32Lang, S32 nWidth, S32 nHeight);
// Appends the marker of the hour to the text in pBuffer (u32Size bytes in all).
void T_INFO_SEAM_vAddAmPm(char* pBuffer, U32 u32Size, int nHour);
void T_INFO_SEAM_vGetCorvioActiveStr(char* pBuffer, U32 u32Size);

// The radar view above: its info views, the readout boxes it leaves to the info layer, the left
// readout column's width and the split position of its combination view. The radar view task
// installs them at start-up; until then no view is a radar view and no box is drawn.
typedef struct {
  BOOLEAN (*pfnIsMyRadarInfoView)(LAYER_ID eView);
  S32 (*pfnComputeLeftReadoutBoxWidth)(void);
  // Draws the readout boxes at height y (-1 means 0); the height of the left column.
  S32 (*pfnDrawReadoutInfoBox)(BITMAP* pBitmap, S32 x, S32 y);
  BOOLEAN (*pfnIsMyRadarSplitView)(LAYER_ID eView);
  S32 (*pfnCalculateSplitPosition)(S32 s32ScreenWidth, S32 s32SplitPercent);
} T_INFO_RADAR_CALLS;
void T_INFO_SEAM_vSetRadar(const T_INFO_RADAR_CALLS* pCalls);
BOOLEAN T_INFO_SEAM_bIsMyRadarInfoView(LAYER_ID eView);
S32 T_INFO_SEAM_s32RadarLeftReadoutBoxWidth(void);
S32 T_INFO_SEAM_s32DrawRadarReadoutInfoBox(BITMAP* pBitmap, S32 x, S32 y);
BOOLEAN T_INFO_SEAM_bIsMyRadarSplitView(LAYER_ID eView);
// Without the radar: the width times the percentage.
S32 T_INFO_SEAM_s32RadarSplitPosition(S32 s32ScreenWidth, S32 s32SplitPercent);
// The phone data box of the Bluetooth task above, published under 'BBTM' at the info task's
// start; installed by the Bluetooth task at start-up. Until then nothing is published.
typedef void (*T_INFO_PHONE_BOX_FN)(BITMAP* pBitmap, POINT* pptAnchor, int eDirection, U32 u32Lang);
void T_INFO_SEAM_vSetPhoneBox(T_INFO_PHONE_BOX_FN pfnRender);
T_INFO_PHONE_BOX_FN T_INFO_SEAM_pfnPhoneBox(void);
// The downriggers' line-out info box ('BCRB'), installed by the Bluetooth task; until then it is
// not published.
void T_INFO_SEAM_vSetLineOutBox(T_INFO_PHONE_BOX_FN pfnRender);
T_INFO_PHONE_BOX_FN T_INFO_SEAM_pfnLineOutBox(void);
