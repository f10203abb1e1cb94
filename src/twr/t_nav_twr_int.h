// Helpers the store's files share; included only inside src/twr.
#pragma once

#include "t_nav_twr.h"

// In a Unicode language: a narrow name made 16-bit within its 12 bytes (at most 6
// characters, the last without terminator); a wide name is left as it is.
void T_NAV_TWR_vWidenName(char* pName);
// The name of a newly added (not imported) waypoint: the next default name when empty, and
// the wide form and mark of the Unicode languages.
void T_NAV_TWR_vCompleteWaypointName(WAYPOINT* pWaypoint);
// 'IDTM', 0 when unreadable.
U32 T_NAV_TWR_u32Now(void);
