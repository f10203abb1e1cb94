// The fish-search task (task 66, mailbox 74 'TSMK') and its three-tab menu over the chart view:
// the user opens a lake of the hot-spot cards' lake list, sets the criteria of a species or an
// advanced search (or a preset), runs it, and the chart draws the matching cells.
#pragma once

#include "l_types.h"
#include "u_view.h"

// The task entry; never returns.
void T_QUARROW_vMain(void);
// Opens the menu for record u32Index of the lake list, loading the lake when it is not the
// loaded one; runs in the caller's task (the navigation task's lake-list choice) and blocks
// while the lake loads.
void T_QUARROW_vSetupQuarrowMenu(U32 u32Index);
BOOLEAN T_QUARROW_bMenuIsUp(void);
// The navigation task closed the menu from outside (its keys and layer taken away): FALSE.
void T_QUARROW_vResetQuarrowMenuStatus(BOOLEAN bUp);
// The rows the menu shows where the keys are (the open flyout's, else the open list's, else the
// open tab's), in order, at most u32Max of them; *pu32Highlighted the highlighted one from 1 (0
// while the tab row holds the keys). 0 rows while the menu is not up.
U32 T_QUARROW_u32ShownRows(DB_TEXT_TABLE* pTitles, U32 u32Max, U32* pu32Highlighted);
// The draw function of NAV_QUARROW_LAYER (view task).
DRAW_FUNCTION T_QUARROW_vDrawQuarrowMenu;
