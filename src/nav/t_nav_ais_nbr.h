// Calls of the AIS menu into its neighbours, each defined by its owner: the chart-information
// menu and the navigation screens' AIS dialogs.
#pragma once

#include "l_types.h"

// Chart task: the "Nearest Target Vessel" item of the chart-information menu.
#include "t_chart_info.h"
// Navigation screens: the AIS target list dialog (TRUE when it opened) and the CPA limits editor.
#include "t_nav_edit.h"  // T_NAV_vAisTargetListSetup, T_NAV_EDIT_vAisLimitsSetUp
