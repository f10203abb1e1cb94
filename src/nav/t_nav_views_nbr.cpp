// Least forms of the chart views' neighbours (see the header). Weak: a real definition linked
// anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_nav_views_nbr.h"

#include "t_chart_highway.h"
#include "t_nav_calls.h"
#include "t_nav_hotmenu_nbr.h"

#define LEAST_FORM __attribute__((weak))

// No 3-D chart engine draws yet: without terrain data the bird's-eye pane is the highway view.
LEAST_FORM void T_CHART_3D_vDrawSummit(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec)
{
  T_CHART_vDrawHighwayView(pBitmap, psWindowSpec);
}
// No shared depth-map tiles; the live map is not drawn yet.
LEAST_FORM BOOLEAN U_SOCIALDATAMNG_bHasSocialData(void) { return FALSE; }
// Navigation screens: the screens and info boxes are not drawn yet.
LEAST_FORM void T_NAV_INFOBOX_vDrawInfoLayer_Instrumentation_BigDigitsViews(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
LEAST_FORM void T_NAV_GROUP_vWaypointSettings_Setup(void) {}
#define INFO_BOX(name) \
  LEAST_FORM void name(BITMAP*, POINT*, VIB_DIRECTION, U32) {}
INFO_BOX(IBRF_vRenderPositionInfoBox)
INFO_BOX(IBRF_vRenderTimeDateInfoBox)
INFO_BOX(IBRF_vRenderSunriseSunsetInfoBox)
INFO_BOX(IBRF_vRenderMoonPhaseInfoBox)
INFO_BOX(IBRF_vRenderTimeOnlyInfoBox)
INFO_BOX(IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox)
INFO_BOX(IBRF_vRenderTimeToGoOverSpeedInfoBox)
INFO_BOX(IBRF_vRenderWayPointOverTimeToGoInfoBox)
INFO_BOX(IBRF_vRenderDistanceTraveledOverElapsedTimeInfoBox)
INFO_BOX(IBRF_vRenderDistanceToGoOverTimeToGoInfoBox)
INFO_BOX(IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalInfoBox)
INFO_BOX(IBRF_vRenderDistanceToGoOverTimeToGoFinalInfoBox)
INFO_BOX(IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalFinalInfoBox)
INFO_BOX(IBRF_vRenderCourseMadeGoodOverSpeedMadeGoodInfoBox)
INFO_BOX(IBRF_vRenderCurrentTrackOverCourseMadeGoodInfoBox)
#undef INFO_BOX
// Fish search: no hot-spot card, so its menu is never up.
LEAST_FORM void T_QUARROW_vResetQuarrowMenuStatus(BOOLEAN) { T_NAV_CALLS_vNote(__func__); }
