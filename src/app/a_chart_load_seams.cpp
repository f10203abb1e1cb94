// The navigation task's calls handed to the chart loader below it, installed at start-up: a
// static registration, so that the unit has them before its first task runs.
#include "t_chart_load.h"
#include "t_nav_alarm.h"
#include "t_nav_nbr.h"

static void s_note(const char* const* pText) { T_NAV_vSetNavUINote(pText, nullptr, FALSE); }

static const T_CHART_LOAD_NAV_CALLS s_loadCalls = {
    .pfnResetEditState = T_NAV_EDIT_vResetState,
    .pfnSetNavUINote = s_note,
    .pfnOnTarnvaleCardOpen = nullptr,  // the autopilot glue has no such call yet
};

[[maybe_unused]] static const bool s_bInstalled = (T_CHART_LOAD_vSetNav(&s_loadCalls), true);
