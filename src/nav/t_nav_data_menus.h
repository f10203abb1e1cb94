// The navigation data manager's actions on all navigation data: export to the memory card
// (done by the card task) and delete all, each confirmed first.
#pragma once

#include "l_types.h"

void T_NAV_vExportAllNavData(void);
void T_NAV_vDoExportAllNavData(void);
void T_NAV_vExportSelectNavData(void);
void T_NAV_vDeleteAllNavData(void);
void T_NAV_vDoDeleteAllNavData(void);

#include "u_nav_corvio_reach.h"  // whether the autopilot follows a Trailix
