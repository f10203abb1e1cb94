// Whether the phone has any Bluetooth profile connected, for the menu drawing, from the
// Bluetooth driver above the menus. The driver installs its call at start-up; until then no
// profile is connected.
#pragma once

#include "l_types.h"

typedef BOOLEAN (*MENU_BT_CONNECTED_FN)(void);

// A null call brings back "not connected".
void T_MENU_SEAM_vSetBluetoothConnected(MENU_BT_CONNECTED_FN pfnConnected);
BOOLEAN T_MENU_SEAM_bBluetoothConnected(void);
