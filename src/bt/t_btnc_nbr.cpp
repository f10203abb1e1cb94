// Least forms of the Bluetooth task's own parts that are built later in this folder (the anchor
// link and menus, the downrigger commands, events and menus); each goes when its module is built.
#include "l_utils.h"
#include "l_sema.h"
#include "t_btnc_int.h"
#include "t_btnc_quandel.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

// Downrigger items and menus: nothing acts on them yet.
LEAST_FORM void T_BTNC_vHandleAccessoryNewData(FOURCHARID, U32) {}
// The downriggers' device-list dialog: nothing opens yet, the request is refused.
LEAST_FORM void T_BTNC_vPellorDeviceList(void) { L_SEMA_Signal(SEMA_KEYCLICK_BAD); }
LEAST_FORM void T_BTNC_vRemoveQuandelDeviceMenus(void) {}
