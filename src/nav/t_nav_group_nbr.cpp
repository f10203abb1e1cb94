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
LEAST_ACTION(NewTrailix)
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

// Delete, move, duplicate, select, share and export, and the navigation actions.
LEAST_ACTION(SelectMultipleAndDelete)
LEAST_ACTION(SelectMultipleAndExport)
LEAST_ACTION(SelectMultipleAndDuplicate)
LEAST_ACTION(SelectMultipleAndMove)
LEAST_ACTION(SelectMultipleAndShow)
LEAST_ACTION(SelectMultipleAndHide)
LEAST_ACTION(SelectMultipleAndSetWaypointIcon)
LEAST_ACTION(SelectMultipleAndExportToCorvio)
LEAST_ACTION(SelectAllAndDelete)
LEAST_ACTION(SelectAllAndExport)
LEAST_ACTION(SelectAllAndShow)
LEAST_ACTION(SelectAllAndHide)
LEAST_ACTION(SetAsDefaultGroup)
LEAST_ACTION(BackTrack)
LEAST_ACTION(StopTrailixRecording)
LEAST_ACTION(AddRemoveGroup)
LEAST_ACTION(DeleteGroupEX)
LEAST_ACTION(MoveGroup)
LEAST_ACTION(DeleteWaypointEX)
LEAST_ACTION(DeleteAllInstancesWaypoint)
LEAST_ACTION(CopyHighlightedItem)
LEAST_ACTION(CutHighlightedItem)
LEAST_ACTION(WaypointCursorTo)
LEAST_ACTION(WaypointGoTo)
LEAST_ACTION(WaypointAnchorix)
LEAST_ACTION(WaypointCircle)
LEAST_ACTION(WaypointTarget)
LEAST_ACTION(WaypointGrid)
LEAST_ACTION(TravelRouteForward)
LEAST_ACTION(TravelRouteReverse)
LEAST_ACTION(AddRemoveRoute)
LEAST_ACTION(DeleteRouteEX)
LEAST_ACTION(DeleteAllInstancesRoute)
LEAST_ACTION(DupicateRoute)
LEAST_ACTION(MoveRoute)
LEAST_ACTION(DeleteTrackEX)
LEAST_ACTION(DeleteAllInstancesTrack)
LEAST_ACTION(DupicateTrack)
LEAST_ACTION(MoveTrack)
LEAST_ACTION(NavToTrailixStart)
LEAST_ACTION(NavToTrailixEnd)
LEAST_ACTION(DeleteTrailixEX)
LEAST_ACTION(DeleteAllInstancesTrailix)
LEAST_ACTION(DupicateTrailix)
LEAST_ACTION(MoveTrailix)

// The steps of the later modes that the keys reach.
LEAST_FORM void T_NAV_GROUP_vExitSearch(void) {}
LEAST_FORM void T_NAV_GROUP_vDiscardChangesConfirm(void) {}
LEAST_FORM void T_NAV_GROUP_vPasteSelectedItems(void) { L_SEMA_Signal(SEMA_KEYCLICK_BAD); }
LEAST_FORM void T_NAV_GROUP_vRouteEditChangeWaypointOrder(U16, BOOLEAN) {}
LEAST_FORM void T_NAV_GROUP_vRemoveItemConfirm(void) {}
LEAST_FORM BOOLEAN T_CORVIO_bIsTrailixRecordActive(void) { return FALSE; }

#undef LEAST_ACTION
