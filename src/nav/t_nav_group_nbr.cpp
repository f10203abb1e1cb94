// Least forms of the nav data manager's later operations (see t_nav_group_menus.h): each
// refuses with the rejected click until its own module replaces it. Weak; listed in
// src/standins.txt. One a line, so that building one deletes only its own line.
#include "l_sema.h"
#include "t_nav_group_menus.h"

#define LEAST_FORM __attribute__((weak))
#define LEAST_ACTION(name) \
  LEAST_FORM void T_NAV_GROUP_v##name(U32) { L_SEMA_Signal(SEMA_KEYCLICK_BAD); }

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
LEAST_FORM BOOLEAN T_CORVIO_bIsTrailixRecordActive(void) { return FALSE; }

#undef LEAST_ACTION
