// Least forms of the nav data manager's later operations (see t_nav_group_menus.h): each
// refuses with the rejected click until its own module replaces it. Weak; listed in
// src/standins.txt. One a line, so that building one deletes only its own line.
#include "l_sema.h"
#include "t_nav_group_menus.h"

#define LEAST_FORM __attribute__((weak))
#define LEAST_ACTION(name) \
  LEAST_FORM void T_NAV_GROUP_v##name(U32) { L_SEMA_Signal(SEMA_KEYCLICK_BAD); }

// Create, edit, save as and the route editor.
LEAST_ACTION(NewGroup)
LEAST_ACTION(NewWaypoint)
LEAST_ACTION(NewRoute)
LEAST_ACTION(EditGroup)
LEAST_ACTION(EditWaypoint)
LEAST_ACTION(EditRoute)
LEAST_ACTION(EditTrack)
LEAST_ACTION(EditTrailix)
LEAST_ACTION(SaveAsWaypoint)
LEAST_ACTION(SaveAsRoute)
LEAST_ACTION(SaveAsTrack)
LEAST_ACTION(RouteEditReorder)
LEAST_ACTION(RouteEditDelete)

// Search and the information windows.
LEAST_ACTION(SearchByName)
LEAST_ACTION(SearchByDistance)
LEAST_ACTION(SearchByDate)
LEAST_ACTION(SearchByIcon)
LEAST_ACTION(SearchByIconCategory)
LEAST_ACTION(SearchJumpTo)
LEAST_ACTION(SearchDeleteEX)
LEAST_ACTION(RouteInfo)
LEAST_ACTION(TrailixInfo)

// The steps of the later modes that the keys reach.
LEAST_FORM void T_NAV_GROUP_vExitSearch(void) {}
LEAST_FORM void T_NAV_GROUP_vDiscardChangesConfirm(void) {}
LEAST_FORM void T_NAV_GROUP_vRouteEditChangeWaypointOrder(U16, BOOLEAN) {}
LEAST_FORM void T_NAV_GROUP_vEditWaypointSettingsDiag(void) { L_SEMA_Signal(SEMA_KEYCLICK_BAD); }
LEAST_FORM BOOLEAN T_CORVIO_bIsTrailixRecordActive(void) { return FALSE; }

#undef LEAST_ACTION
