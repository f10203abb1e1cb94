// The chart task's and the 3-D chart view's calls the navigation overlay makes.
#pragma once

#include "l_types.h"
#include "t_chart_3d.h"  // the last 3-D picture's view and its projection
#include "t_nav_view.h"
#include "u_chart_generic.h"  // the point-of-sale mode
#include "u_view.h"


// Chart task.
// TRUE when 'IPFI' is readable and 0, or one of 'ILAT', 'ILON', 'IHDG' is not readable.
BOOLEAN T_CHART_bGPSNoFix(void);
