// What the vendor chart card offers beyond its charts, as the chart task reports it: the premium
// tab "Summit" with its aerial-overlay and 3-D selectors ('IPEN'), the hot slider of the aerial
// overlay's transparency in every chart pane, and the chart-plus-pilot-book view ('IPPB').
// Called from the settings reactions, in the navigation task; each only posts mail.
#pragma once

#include "l_types.h"

// 'IPEN': the tab and the hot slider registered (TRUE) or removed.
void T_NAV_vFollowPremiumChart(BOOLEAN bEnabled);
// 'SPCO': the hot slider registered while 'IPEN' reads TRUE, else removed.
void T_NAV_vFollowAerialOverlay(void);
// 'IPPB': the chart-plus-pilot-book view registered (chart left, page right, its info layer); when
// off, a current pilot-book view gives way to the chart view first, then the view is removed.
void T_NAV_vFollowPilotBook(BOOLEAN bOn);
