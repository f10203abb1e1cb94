// Calls of the chart views and the GPS-detected registrations into subsystems not built yet: the
// chart task and chart selection, the 3-D chart view, the live depth map, the navigation screens
// and their info boxes, and fish search. Least forms in t_nav_views_nbr.cpp are weak; each goes
// when its owner builds the real one.
#pragma once

#include "g_art.h"   // the tab, track-action and palette icons
#include "g_icon.h"
#include "t_chart_load.h"              // the card predicates, the chart-select menu item
#include "t_info.h"
#include "t_plotvault.h"
#include "u_chart_generic_lakelist.h"  // the lake list
#include "u_view.h"

// ---- Chart task, chart selection and the chart front end (10) ----
DRAW_FUNCTION T_CHART_vDrawChartView;
// ---- 3-D chart view (19) ----
DRAW_FUNCTION T_CHART_3D_vDrawSummit;
// ---- Live depth mapping (20) ----
BOOLEAN U_SOCIALDATAMNG_bHasSocialData(void);
// ---- Navigation screens (21) ----
DRAW_FUNCTION T_NAV_INFOBOX_vDrawInfoLayer_Instrumentation_BigDigitsViews;
void T_NAV_GROUP_vWaypointSettings_Setup(void);
// Info boxes of the navigation readouts (INFO_BOX_RENDERING_FUNCTION).
void IBRF_vRenderPositionInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderTimeDateInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderSunriseSunsetInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderMoonPhaseInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderTimeOnlyInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderTimeToGoOverSpeedInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderWayPointOverTimeToGoInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderDistanceTraveledOverElapsedTimeInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderDistanceToGoOverTimeToGoInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderDistanceToGoOverTimeToGoFinalInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalFinalInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderCourseMadeGoodOverSpeedMadeGoodInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderCurrentTrackOverCourseMadeGoodInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang);
// ---- Fish search (28): no hot-spot card ----
void T_QUARROW_vResetQuarrowMenuStatus(BOOLEAN bUp);
