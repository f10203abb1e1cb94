// The navigation task's parts of the highway view handed to the chart views below it,
// installed at start-up: a static registration, so that the unit has them before its first
// task runs.
#include "t_chart_highway.h"
#include "t_nav_highway.h"
#include "t_nav_views.h"

static const T_CHART_HIGHWAY_CALLS s_calls = {
    .pfnDrawHighwayOverlay = T_NAV_vDrawHighwayOverlay,
    .pfnDrawHighwayCompass = T_NAV_vDrawHighwayCompass,
    .pfnIsMyBirdsEyeCursorView = T_NAV_bIsMyBirdsEyeCursorView,
    .pfnIsMyInstrumentView = T_NAV_bIsMyInstrumentView,
};

[[maybe_unused]] static const bool s_bInstalled = (T_CHART_HIGHWAY_vSetNavCalls(&s_calls), true);
