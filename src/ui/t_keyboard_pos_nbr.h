// Calls the point-of-sale demonstration makes into modules that are not built yet; their
// least forms are in t_keyboard_pos_nbr.cpp until those modules replace them.
#pragma once

#include "g_bmp.h"
#include "l_types.h"

// View task: loads the snapshot file named (path without extension) for another module into
// a new full-screen bitmap; sema is signalled when the image is in place. FALSE when it cannot.
BOOLEAN T_VIEW_bRequestSnapshotImage(BITMAP** ppBitmap, const char* pName, SEMA sema);
// Chart code: the demonstration map mode ('IPCG'), on only in the shop state.
void U_CHART_GENERIC_vSetPOSMode(BOOLEAN bPOSMode);
