// The navigation task's and the information view's calls handed to the chart information task
// below them, installed at start-up: a static registration, so that the unit has them before
// its first task runs.
#include "t_chart_info_seam.h"
#include "t_nav.h"
#include "t_nav_alarm.h"
#include "t_nav_chart_info.h"
#include "t_nav_cursor.h"
#include "t_nav_edit.h"
#include "t_nav_hotmenu_nbr.h"
#include "t_nav_info_nbr.h"
#include "t_nav_route_nbr.h"

static void s_note(const char* const* pText) { T_NAV_vSetNavUINote(pText, nullptr, FALSE); }

// RES_AIS_DATA held: the target nearest to the point, at any distance, and the cursor onto it.
static BOOLEAN s_cursorToNearbyAisTarget(const POINT* pptMM)
{
  POINT at = *pptMM;
  ais_DeviceInfo* target = nullptr;
  if (!T_NAV_bFindNearbyAisTarget(&at, 0.0, &target) || !target) return FALSE;
  T_NAV_vCursorToAisPoint(&target->aisInfo);
  return TRUE;
}

static const T_CHART_INFO_CALLS s_calls = {
    .pfnSetNavUINote = s_note,
    .pfnSetNavUIError = T_NAV_vSetNavUIError,
    .pfnMakeCursorActive = T_NAV_vMakeCursorActive,
    .pfnUpdateCursorDistAndBearing = T_NAV_vUpdateCursorDistAndBearing,
    .pfnCursorToNearbyAisTarget = s_cursorToNearbyAisTarget,
    .pfnInfoSetup = T_NAV_INFO_vSetup,
    .pfnInfoReset = T_NAV_INFO_vReset,
    .pfnInfoFill = T_NAV_INFO_vFill,
    .pfnInfoRedrawGraph = T_NAV_INFO_vRedrawGraph,
    .pfnOpenPilotBook = T_NAV_INFO_vOpenPilotBook,
    .pfnOpenPanoramicPhoto = T_NAV_INFO_vOpenPanoramicPhoto,
    .pfnGetPortAtCursor = T_NAV_INFO_bGetPortAtCursor,
    .pfnPortHasPilotBookEntry = T_NAV_INFO_bPortHasPilotBookEntry,
    .pfnSearchForPhoto = T_NAV_INFO_bSearchForPhoto,
    .pfnSelectQWLake = T_NAV_vSelectQWLake,
};

[[maybe_unused]] static const bool s_bInstalled = (T_CHART_INFO_vSetNavCalls(&s_calls), true);
