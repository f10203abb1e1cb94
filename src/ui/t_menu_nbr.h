// Calls of the menu drawing into modules that are not built yet, in their least form.
#pragma once

#include "g_icon.h"
#include "l_types.h"

// Bluetooth task: its reconnect retries start over while the user is in its menu.
void T_BTNC_vResetRetryCount(void);
// Bluetooth task: the connected phone's name (none without a phone) and its status icons.
const char* T_BTNC_pGetPhoneName(void);
const ICON* T_BTNC_pGetSignalIcon(void);
const ICON* T_BTNC_pGetBatteryIcon(void);
const ICON* T_BTNC_pMissedCallIcon(void);
const ICON* T_BTNC_pNewMsgIcon(void);
