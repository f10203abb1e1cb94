// The navigation task's and the sonar views' calls handed to the chart views below them,
// installed at start-up: a static registration, so that the unit has them before its first
// task runs.
#include "t_chart_seam.h"
#include "t_n_history.h"
#include "t_nav.h"
#include "t_nav_nbr.h"
#include "t_nav_livemap.h"
#include "t_nav_overlay.h"
#include "t_nav_vessel.h"
#include "t_nav_views.h"
#include "t_nav_views_nbr.h"
#include "u_chart_generic_lakelist.h"
#include "u_mapgenerator.h"

static BOOLEAN s_scaleBar(S32 nChartScale, T_CHART_SCALE_BAR* pRow)
{
  const SCALE_BAR_LENGTHS* p = T_NAV_pGetScaleBarLengths(nChartScale);
  if (!p) return FALSE;
  *pRow = T_CHART_SCALE_BAR{.sNumber = p->sNumber, .sUnits = p->sUnits, .nMeters = p->nMeters};
  return TRUE;
}

static const T_CHART_NAV_CALLS s_chartCalls = {
    .pfnRegisterChartDetailMenuItem = nullptr,
    .pfnIsChartPlusChartLeftView = nullptr,
    .pfnIsMyChartView = T_NAV_bIsMyChartView,
    .pfnIsMyChartMainView = T_NAV_bIsMyChartMainView,
    .pfnIsMyChartCursorView = T_NAV_bIsMyChartCursorView,
    .pfnIsMyChartPlusChartView = T_NAV_bIsMyChartPlusChartView,
    .pfnIsMyChartPlusChartLeftView = T_NAV_bIsMyChartPlusChartLeftView,
    .pfnIsSonarCursorView = T_N_HISTORY_bIsMyCursorView,
    .pfnDrawChartOverlay = T_NAV_vDrawChartOverlay,
    .pfnSetNavUIError = T_NAV_vSetNavUIError,
    .pfnClearNavUIError = nullptr,  // the navigation notes have no clear call yet
    .pfnScaleBarLengths = s_scaleBar,
    .pfnRenderLiveMap = T_NAV_vRenderDPL,
    .pfnLiveMapMark = T_NAV_s32HasDepthoraOnChartImage,
    .pfnWillRenderLiveMapColorBar = T_NAV_bWillRenderDPLColorBar,
    .pfnLiveMapChanged = U_MAPGENERATOR_bSetDplUpdated,
};

[[maybe_unused]] static const bool s_bInstalled = (T_CHART_SEAM_vSetNav(&s_chartCalls), true);

// The closest-lake choice of the chart-select catalogue measures with the navigation distance.
[[maybe_unused]] static const bool s_bDistanceInstalled = (U_CHART_GENERIC_vSetDistanceFunction(T_NAV_fDistanceBetweenPoints), true);
