// The navigation task's parts of the highway view and the 3-D chart view's projection services
// handed to the chart views below them, installed at start-up: a static registration, so that
// the unit has them before its first task runs.
#include "t_chart_highway.h"
#include "t_chart_perspective.h"
#include "t_nav_chart_nbr.h"
#include "t_nav_highway.h"
#include "t_chart_3d.h"
#include "t_nav_views.h"

static const T_CHART_HIGHWAY_CALLS s_calls = {
    .pfnDrawHighwayOverlay = T_NAV_vDrawHighwayOverlay,
    .pfnDrawHighwayCompass = T_NAV_vDrawHighwayCompass,
    .pfnIsMyBirdsEyeCursorView = T_NAV_bIsMyBirdsEyeCursorView,
    .pfnIsMyInstrumentView = T_NAV_bIsMyInstrumentView,
};

// The overlay draws in the 3-D task, through its live renderer.
static void s_projectPoint(POINT* p, S32 nAltitude, POINT* pptOffsetCenterMM, POINT* pptDataOrigin)
{
  T_CHART_3D_vProjectPoint(p, nAltitude, pptOffsetCenterMM, pptDataOrigin, nullptr);
}

static const T_CHART_3D_CALLS s_calls3D = {
    .pfnIn3DView = T_CHART_3D_bIn3DView,
    .pfnProjectPoint = s_projectPoint,
    .pfnClipLineTo3DView = T_CHART_3D_bClipLineTo3DView,
    .pfnDrawClippedLine = T_CHART_3D_bDrawClippedLine,
    .pfnSetColor = T_CHART_3D_vSetColor,
};

[[maybe_unused]] static const bool s_bInstalled =
    (T_CHART_HIGHWAY_vSetNavCalls(&s_calls), T_CHART_PERSPECTIVE_vSet3DCalls(&s_calls3D), true);
