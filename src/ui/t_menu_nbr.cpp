// Least forms of the calls the menu drawing makes into the Bluetooth task; each goes when its
// owner's module is built.
#include "t_menu_nbr.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

// Bluetooth task (Bluetooth link and phone).
LEAST_FORM void T_BTNC_vResetRetryCount(void) {}

// Bluetooth task: no phone is known yet.
LEAST_FORM const char* T_BTNC_pGetPhoneName(void) { return nullptr; }
LEAST_FORM const ICON* T_BTNC_pGetSignalIcon(void) { return nullptr; }
LEAST_FORM const ICON* T_BTNC_pGetBatteryIcon(void) { return nullptr; }
LEAST_FORM const ICON* T_BTNC_pMissedCallIcon(void) { return nullptr; }
LEAST_FORM const ICON* T_BTNC_pNewMsgIcon(void) { return nullptr; }
