// Circle pattern mode: the autopilot drives round a point at a radius, clockwise or
// counter-clockwise, as contour source 5. The planned circle shows the two halves the two
// directions would follow first; the navigated circle sends stretches of at most 60 points a
// bearing step apart (3 m of arc), one more stretch at every extension. Runs in the navigation
// task; the circle records are read by the drawing under RES_NAV_DATA.
#pragma once

#include "l_types.h"
#include "t_nav_nbr.h"
#include "u_menu.h"

enum { CIRCLE_POINTS = 360, CIRCLE_HALF = 180, CIRCLE_MAX_NAV_POINTS = 60 };

typedef struct {
  POINT astCircleModePointsMM[CIRCLE_POINTS];  // point i at bearing i from the centre
  POSITION astCircleModePointsLL[CIRCLE_POINTS];
  POINT astCircleModeLeftNavigationPointsMM[CIRCLE_HALF];  // counter-clockwise from the current index
  POSITION astCircleModeLeftNavigationPointsLL[CIRCLE_HALF];
  POINT astCircleModeLeftPointsMM[CIRCLE_HALF];  // planning: current, current + 1, ...
  POINT astCircleModeRightNavigationPointsMM[CIRCLE_HALF];  // clockwise
  POSITION astCircleModeRightNavigationPointsLL[CIRCLE_HALF];
  POINT astCircleModeRightRenderingPointsMM[CIRCLE_HALF];  // planning: current, current - 1, ...
  double dCircleModelLat, dCircleModelLong;
  double dCircleModelMMX, dCircleModelMMY;
  double dCircleModeRadiusInMeter;
  int s32CircleModeStepInDegree;
  int s32CircleModeStepSpacingInMeter;
  int s32CircleDirectionLeft;
  int s32CircleDirectionRight;
  int s32CircleCurrentIndex;
  int s32CircleStartIndex;
} Circle_Mode_Data;

extern Circle_Mode_Data g_NAV_CircleModePlanning, g_NAV_CircleModeNavigating;
extern int g_NAV_s32CircleCurrentDirection;  // -1 counter-clockwise, +1 clockwise
extern const MENU_LIMITS g_NAV_aCircleRadiusLimits[3];

BOOLEAN T_NAV_bInitializeCircleMode(const POINT* ptCursorMM);
BOOLEAN T_NAV_bUpdateCircleModeRaidus(double dRadiusInMeter, BOOLEAN bRefreshChart, Circle_Mode_Data* pCircleModeData,
                                      BOOLEAN bPlanning);
void vUpdateCirclePoint(BOOLEAN bLeft, Circle_Mode_Data* pCircleModeData);
// Circle source of T_NAV_CORVIO_bFollowContour (the caller holds RES_TVM_QZIMAGE).
BOOLEAN T_NAV_CORVIO_bFollowCircle(int nOptionSelected);
void T_NAV_vUpdateNetworkPatternMode(U32 u32PatternType, S32 s32Direction, S32 s32StartIndex, S32 s32PassedIndex,
                                     double dRadiusInMeter, S32 CenterX, S32 CenterY);
BOOLEAN T_NAV_bPatternModeParams(S32* s32Direction, S32* s32StartIndex, S32* s32PassedIndex, U32* u32Radius,
                                 POINT* ptCenter);
BOOLEAN T_NAV_bWaypointExistsAtPattern(void);
BOOLEAN T_NAV_bInitBluetoothRemoteCircleAtVessel(void);
BOOLEAN T_NAV_bIsFTCCircleMode(void);
// 'SPCR' changed: the planned circle replanned; 'SPCN' changed: the navigated circle's radius.
void T_NAV_CORVIO_vPlannedRadiusChanged(float fRadius);
void T_NAV_CORVIO_vNavigatedRadiusChanged(float fRadius);
// Keep the upper setting of a depth-range pair at least one step above the lower (and the mirror).
void T_NAV_vAdjustMaxRange(FOURCHARID maxFcid, float fMin, const MENU_LIMITS* limits, const MENU_STEP_LEVELS* steps,
                           const MENU_STEP_MULTIPLIER* multiplier);
void T_NAV_vAdjustMinRange(FOURCHARID minFcid, float fMax, const MENU_LIMITS* limits, const MENU_STEP_LEVELS* steps,
                           const MENU_STEP_MULTIPLIER* multiplier);
// Tests: both circles and the counters back to their start values.
void T_NAV_CORVIO_CIRCLE_vResetForTest(void);
