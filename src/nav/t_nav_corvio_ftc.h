// Follow the contour: the line the user picked (a lake-map contour, a live depth-map contour or
// bottom boundary, an in-house chart contour, or a circle) becomes the autopilot's path of at
// most 352 points, kept in Mercator metres as the Trailix "CONTOUR TRLX" and in micro-degrees
// as the list sent to the autopilot; it is recomputed to extend, reverse or offset it, and its
// depth is checked against the 5 ft minimum-depth question. The computation runs in the
// navigation task under RES_TVM_QZIMAGE (104) then RES_NAV_DATA (9); the drawing reads the point
// lists and the Trailix under RES_NAV_DATA.
#pragma once

#include "FollowTheContour.h"  // FTC_POINT, FTC_CONTOUR
#include "l_types.h"
#include "t_nav_nbr.h"

enum {
  FTC_TYPE_NONE = 0,
  FTC_TYPE_LAKE_MAP = 1,
  FTC_TYPE_LIVE_MAP = 2,
  FTC_TYPE_CIRCLE = 5,
  FTC_TYPE_ENGINE = 6,
  FTC_PATH_POINTS = 352,
  FTC_SELECT_POINTS = 600
};

// A point list to draw (Mercator metres); 0 points takes it off the chart.
typedef struct {
  int nTrackPoints;
  FTC_POINT* pFTCTrackPoints;
  FTC_POINT FTCTrackPoints[FTC_SELECT_POINTS];
} FTC_CONTOUR_SELECT;

typedef struct {
  char achPickText[32];  // the followed contour's label, sent with the path
  int nPickDepthActual;
  int anAzimuthFromStart[2];
  int anDeeperFlag[2];
  int anUserPicked[2];
  float fCtrOffsetInMeters;  // the slider's offset; applied as nOffsetSign times it
  int nOffsetSign;
  FTC_CONTOUR* pCorvioStructAddr;  // the lake-map track object followed, else NULL
  POINT astCtrPoints[FTC_PATH_POINTS];  // x longitude, y latitude, micro-degrees
  int nCtrPoints;
  BOOLEAN bInitiatedByMe;
  BOOLEAN bReverseFTCData;  // the path runs from the source's last point
  int s32FtcType;
} FTCDATA_STRUCT;

// The state the GoTo dispatcher, the commands, the circle and the drawing share.
extern FTCDATA_STRUCT g_NAV_tFTCData;
extern TRAILIX g_NAV_tContourTrailix;
extern FTC_CONTOUR* g_NAV_pContourAddr;  // the lake-map selection while the follow menu is offered
extern char g_NAV_sDepthoraCorvioPath[8], g_NAV_sDepthoraCorvioPathSelected[8];
extern BOOLEAN g_NAV_bInGoToContourMenu, g_NAV_bChartRefreshReqd;
extern S32 g_NAV_CurrentContourLineType;  // 0 none, 1 lake chart, 2 live depth, 3 hardness, 4 vegetation
extern FTC_CONTOUR_SELECT g_NAV_tFtcDPLContourSelect1, g_NAV_tFtcDPLContourSelect2, g_NAV_tFtcDPLSelectedContour;
// The last contour pick, copied into g_NAV_tFTCData when following starts.
extern char g_NAV_achPickText[32];
extern int g_NAV_nPickDepthActual, g_NAV_anAzimuthFromStart[2], g_NAV_anDeeperFlag[2], g_NAV_anUserPicked[2];

// Builds the path for the selected source and option (1 first direction, 2 second, 3 extend,
// 4 reverse, 5 offset, 6 extend from the known point); FALSE leaves the previous path. The caller
// holds RES_TVM_QZIMAGE.
BOOLEAN T_NAV_CORVIO_bFollowContour(FTC_CONTOUR* pCorvioCntrAddr, int nOptionSelected, float fCountourOffset);
void T_NAV_vHandleGoTo_ShowFollowContour(void);
void T_NAV_CORVIO_vHandleContourOffsetChange(float fOffsetVal);
// 'IPOT' changed: valid stops a pending send; expired recomputes the offset path.
void T_NAV_CORVIO_vHandleOffsetTimer(BOOLEAN bValid);
// The offset countdown ran out: the new path's depth checked (lake map, live map), then sent
// (a circle as a new path to follow).
void T_NAV_CORVIO_vSendOffsetContour(void);
// A GoTo to the cursor position leaves the contour offer: no contour menu, both choices cleared
// and the lake map's contour object released (the caller holds RES_TVM_QZIMAGE).
void T_NAV_CORVIO_vLeaveContourMenu(void);
// Both contour choices emptied (under RES_NAV_DATA).
void T_NAV_CORVIO_vForgetSelections(void);
// 'SCLO' changed while a contour is followed: the minimum-depth alarm checked again with the new
// water-level offset (metres) and the autopilot's label "%d feet" (contour depth plus offset, at
// least 0).
void T_NAV_CORVIO_vWaterLevelOffsetChanged(float fOffsetMetres);
void T_NAV_CORVIO_vPlayWaterDepthAlarmSound(BOOLEAN bAlarmOn);
void T_NAV_CORVIO_vCancelFTCNavReqFromUser(void);
void T_NAV_CORVIO_vContinueFTCNavReqFromUser(void);
void T_NAV_CORVIO_vEndFTC(void);
void T_NAV_vClearContour(void);
S32 T_NAV_s32GetContourLineType(void);
BOOLEAN T_NAV_CORVIO_bIsTarnvaleFTCActive(void);
// The common clean-up after a new path (under RES_NAV_DATA): the followed Trailix and its start
// waypoint dropped and both selection lists emptied.
void T_NAV_CORVIO_vFTCCleanUp(void);
// Fills the contour Trailix (metres, u32Visible as given when it has points) and the list sent
// (micro-degrees) from count points in the source's order: the sent list runs backwards with
// bReverseFTCData, the drawn one too when bReverseDrawn.
void T_NAV_CORVIO_vFillContourTrailix(const POINT* pMicro, const POINT* pMetres, int nCount, BOOLEAN bReverseDrawn,
                                      BOOLEAN bVisible);
// The point of the contour Trailix the extension starts from (the autopilot's target index
// mapped through a reverse), as latitude and longitude.
void T_NAV_CORVIO_vExtensionPoint(BOOLEAN bWasReversed, BOOLEAN bEngineRule, double* pdLat, double* pdLon);
// A selection list from count points in metres, at most 600.
void T_NAV_CORVIO_vSetSelection(FTC_CONTOUR_SELECT* pSelect, const POINT* pMetres, int nCount);
// Tests: every static of follow the contour back to its start value.
void T_NAV_CORVIO_FTC_vResetForTest(void);
