// A call the point-of-sale demonstration makes into the chart code, which is not built yet;
// its least form is in t_keyboard_pos_nbr.cpp until the chart front end replaces it.
#pragma once

#include "g_bmp.h"
#include "l_types.h"
#include "t_view_review.h"  // T_VIEW_bRequestSnapshotImage

// Chart code: the demonstration map mode ('IPCG'), on only in the shop state.
void U_CHART_GENERIC_vSetPOSMode(BOOLEAN bPOSMode);
