// The navigation data manager's small chart: the vessel and the items the manager lists, drawn
// into the pane the chart front end prepared.
#pragma once

#include "t_nav_view.h"

// pTwrItemsSelected: link words of the group tree in drawing order, ended by 0xFFFF. A word
// that names no record of this unit's store draws nothing.
void T_NAV_vDrawChartTwrSelected(NAV_VIEW_INFO* pNVI, const U16* pTwrItemsSelected);
