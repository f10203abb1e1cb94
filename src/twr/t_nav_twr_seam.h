// Calls of the navigation store into the subsystems above it: the navigation task (cursor
// waypoint, hot menus, target rings and search grid), the navigation screens (default names,
// waypoint search, the manager's highlight) and the trolling-motor autopilot (Trailix ids).
// The navigation library installs them at start-up; until then each answers as if that
// subsystem were absent (the cursor waypoint is still recorded in 'ICWP').
#pragma once

#include "t_nav_twr.h"

typedef struct {
  // navigation task
  void (*pfnUpdateCursorWaypoint)(U32 u32Index);  // 'ICWP' and its hot-menu entries
  void (*pfnUpdateCursorToWaypointMenuRegistration)(void);
  void (*pfnUnregisterLastWaypointMenu)(void);
  void (*pfnRemoveTargetNow)(void);
  void (*pfnRemoveGridNow)(void);
  // navigation screens
  const char* (*pfnGetDefaultWaypointName)(void);            // narrow, writes 'SWID'
  const char* (*pfnGetDefaultWaypointNameForUNICODE)(void);  // wide, writes 'SWID'
  U16 (*pfnFindWaypoint)(const WAYPOINT* pWaypoint);         // a local slot of equal content
  void (*pfnSetWaypointVisible)(int nIndex);
  void (*pfnSetCurrentHighlight)(int nUid);
  // autopilot
  void (*pfnGenerateTrailixUID)(TRAILIX* pTrailix);
  // navigation screens: the item, or a copy of the kind (not shared or shared) that the group
  // u16ToParentGroup asks for (a copied group is linked there by the copy); 0xFFFF: missing
  U16 (*pfnCopyContentForAddLink)(BOOLEAN bDestNotShared, U16 u16ToParentGroup, U16 u16Item);
  // autopilot: the waypoints and Trailixs it may still hold, to delete on its side; it takes
  // both blocks (from H_MEMORY_pvMalloc, none for an empty list) and frees them
  void (*pfnDeleteWptsTrlxs)(U16 u16Waypoints, U16* pu16Waypoints, U16 u16Trailixs, U16* pu16Trailixs);
  // navigation task: the hot-menu entry of the last saved route ('CLRT') goes
  void (*pfnUnregisterLastSavedRouteMenu)(void);
  // autopilot: its copies of every Trailix and route are deleted (delete-all)
  void (*pfnDeleteAllAutopilotItems)(void);
  // navigation screens: the group directory shown again from the store
  void (*pfnRefreshGroupDirectory)(void);
  // navigation screens: a composed note shown for u32Ticks of their note timer
  void (*pfnSetNavUIRawNoteWithTimeout)(const char* pText, U32 u32Ticks);
  // navigation task: the route being navigated (its first point the boat), none when none
  const ROUTE* (*pfnCurrentRoute)(void);
} NAV_TWR_CALLS;

// Installs the calls; a null member (or a null table) keeps the least form of that call.
void T_NAV_TWR_vRegisterCalls(const NAV_TWR_CALLS* pCalls);
// The calls in force, every member set.
const NAV_TWR_CALLS* T_NAV_TWR_pCalls(void);
