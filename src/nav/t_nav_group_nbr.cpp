// Least forms of the nav data manager's later operations (see t_nav_group_menus.h): each
// refuses with the rejected click until its own module replaces it. Weak; listed in
// src/standins.txt.
#include "l_sema.h"
#include "t_nav_group_menus.h"

#define LEAST_FORM __attribute__((weak))

#define NAV_GROUP_LEAST_ACTION(name) \
  LEAST_FORM void T_NAV_GROUP_v##name(U32) { L_SEMA_Signal(SEMA_KEYCLICK_BAD); }
NAV_GROUP_MENU_ACTIONS(NAV_GROUP_LEAST_ACTION)
#undef NAV_GROUP_LEAST_ACTION

LEAST_FORM void T_NAV_GROUP_vExitSearch(void) {}
LEAST_FORM void T_NAV_GROUP_vNavConfYes(void) {}
LEAST_FORM void T_NAV_GROUP_vDiscardChangesConfirm(void) {}
LEAST_FORM void T_NAV_GROUP_vPasteSelectedItems(void) { L_SEMA_Signal(SEMA_KEYCLICK_BAD); }
LEAST_FORM void T_NAV_GROUP_vRouteEditChangeWaypointOrder(U16, BOOLEAN) {}
LEAST_FORM void T_NAV_GROUP_vRemoveItemConfirm(void) {}
LEAST_FORM void T_NAV_GROUP_vEditWaypointSettingsDiag(void) { L_SEMA_Signal(SEMA_KEYCLICK_BAD); }
LEAST_FORM BOOLEAN T_CORVIO_bIsTrailixRecordActive(void) { return FALSE; }
