// The wipe of the navigation data: the navigation directories of the internal flash are erased
// and made again, every task is shut down and the unit exits with status 5, so that it starts
// again with no waypoints, routes, tracks or Trailixs.
#pragma once

#include "l_types.h"

// "Format Nav Directories": asks first; "Yes" wipes.
void T_NAV_vWipeNav(void);
// The wipe itself, from the confirmation or from mail 94; never returns.
BOOLEAN T_NAV_bWipeFlash(void);

// Tests only: the end of the wipe (the shutdown with its keep list, and the exit) goes to
// pfEnd instead (null: the real ones).
void T_NAV_WIPE_vSetEndForTest(void (*pfEnd)(const FOURCHARID* pKeep, int nStatus));
