// Least forms of the Bluetooth task's own parts that are built later in this folder (the anchor
// link and menus, the downrigger commands, events and menus); each goes when its module is built.
#include "l_utils.h"
#include "t_btnc_int.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

// Anchors: no banner, no link to supervise, no menus, nothing paired to forget.
LEAST_FORM void T_BTNC_vDisplayVarekStatusBanner(BOOLEAN) {}
LEAST_FORM void T_BTNC_vHandleVarekSema(SEMA) {}
LEAST_FORM void T_BTNC_vSetupVarekMenus(BOOLEAN) {}
LEAST_FORM void T_BTNC_vReconnectVarek(BOOLEAN) {}
LEAST_FORM void T_BTNC_vRemoveVarekDeviceMenus(void) {}
LEAST_FORM void T_BTNC_vProcessForgetVarek(void) {}

// Anchor items: nothing acts on them; the downrigger menus: none.
LEAST_FORM void T_BTNC_vHandleAccessoryNewData(FOURCHARID, U32) {}
LEAST_FORM void T_BTNC_vSetupQuandelMenu(void) {}
