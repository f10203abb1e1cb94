// Live-mapping actions: the ice-mode mark of the "Mark" menu and of the remote's mark button.
// ("Delete": t_nav_livemap.h.) Both run in the menu task or the remote's task.
#pragma once

#include "l_types.h"

// The floating "Mark" menu is open: the ice mark closes it first.
void T_NAV_vSetMarkMenuOpen(BOOLEAN bOpen);
// Records the current spot into the live map in place of a waypoint.
void T_NAV_vHandleMarkDPLiveIce(void);
// The same for the remote's mark button; refused while the chart cursor is on.
void T_NAV_vBTRemoteHandleMarkDPLiveIce(void);
