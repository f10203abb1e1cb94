// The nav data manager's menu actions that the later operations provide (edit, create,
// delete, move and duplicate, save as, multi-select and export, search, the navigation
// actions): until then each is a stand-in that refuses with the rejected click. Each takes
// one U32, which it ignores, and acts on the highlighted item or the selection.
#pragma once

#include "l_types.h"
#include "u_corvio.h"  // T_CORVIO_bIsTrailixRecordActive

#define NAV_GROUP_MENU_ACTIONS(X)                                                                                 \
  X(NewGroup) X(NewWaypoint) X(NewRoute) X(NewTrailix)                                                            \
  X(SelectMultipleAndDelete) X(SelectMultipleAndExport) X(SelectMultipleAndDuplicate) X(SelectMultipleAndMove)     \
  X(SelectMultipleAndShow) X(SelectMultipleAndHide) X(SelectMultipleAndSetWaypointIcon)                            \
  X(SelectMultipleAndExportToCorvio)                                                                               \
  X(SearchByName) X(SearchByDistance) X(SearchByDate) X(SearchByIcon) X(SearchByIconCategory)                      \
  X(SelectAllAndDelete) X(SelectAllAndExport) X(SelectAllAndShow) X(SelectAllAndHide)                              \
  X(SetAsDefaultGroup) X(BackTrack) X(StopTrailixRecording)                                                       \
  X(AddRemoveGroup) X(EditGroup) X(DeleteGroupEX) X(MoveGroup)                                                    \
  X(EditWaypoint) X(DeleteWaypointEX) X(DeleteAllInstancesWaypoint) X(CopyHighlightedItem) X(SaveAsWaypoint)       \
  X(CutHighlightedItem) X(WaypointCursorTo) X(WaypointGoTo) X(WaypointAnchorix) X(WaypointCircle)                  \
  X(WaypointTarget) X(WaypointGrid) X(RouteEditReorder) X(RouteEditDelete)                                        \
  X(TravelRouteForward) X(TravelRouteReverse) X(AddRemoveRoute) X(EditRoute) X(DeleteRouteEX)                      \
  X(DeleteAllInstancesRoute) X(DupicateRoute) X(SaveAsRoute) X(MoveRoute) X(RouteInfo)                             \
  X(EditTrack) X(DeleteTrackEX) X(DeleteAllInstancesTrack) X(DupicateTrack) X(SaveAsTrack) X(MoveTrack)            \
  X(EditTrailix) X(NavToTrailixStart) X(NavToTrailixEnd) X(DeleteTrailixEX) X(DeleteAllInstancesTrailix)           \
  X(DupicateTrailix) X(MoveTrailix) X(TrailixInfo) X(SearchJumpTo) X(SearchDeleteEX)

#define NAV_GROUP_DECLARE_ACTION(name) void T_NAV_GROUP_v##name(U32 u32Ignored);
NAV_GROUP_MENU_ACTIONS(NAV_GROUP_DECLARE_ACTION)
#undef NAV_GROUP_DECLARE_ACTION

// The steps of the later modes that the keys reach.
void T_NAV_GROUP_vExitSearch(void);
void T_NAV_GROUP_vNavConfYes(void);
void T_NAV_GROUP_vDiscardChangesConfirm(void);
void T_NAV_GROUP_vPasteSelectedItems(void);
void T_NAV_GROUP_vRouteEditChangeWaypointOrder(U16 u16ListIndex, BOOLEAN bUp);
void T_NAV_GROUP_vRemoveItemConfirm(void);
void T_NAV_GROUP_vEditWaypointSettingsDiag(void);
// The autopilot: an autopilot track is being recorded on the motor.
