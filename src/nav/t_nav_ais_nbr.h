// Calls of the AIS menu into modules not built yet: the chart-information menu and the
// navigation screens' AIS dialogs. Weak least forms in t_nav_ais_nbr.cpp; each goes when its
// owner builds the real one.
#pragma once

#include "l_types.h"

// Chart task: the "Nearest Target Vessel" item of the chart-information menu.
#include "t_chart_info.h"
// Navigation screens: the AIS target list dialog (TRUE when it opened) and the CPA limits editor.
#include "t_nav_edit.h"  // T_NAV_vAisTargetListSetup, T_NAV_EDIT_vAisLimitsSetUp
