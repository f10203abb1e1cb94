// Least forms of the Bluetooth task's own parts that are built later in this folder (the
// phone-app requests and uploads, the anchor link and menus, the downrigger commands, events and
// menus); each goes when its module is built.
#include "l_utils.h"
#include "t_btnc_int.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

// Phone-app transfers: a failed or restarted transfer does nothing more.
LEAST_FORM void T_BTNC_vHandleTransferFailed(void) {}
LEAST_FORM void T_BTNC_vRestartTransfer(void) {}

// Anchor and downrigger items, commands, events and timer: nothing acts on them.
LEAST_FORM void T_BTNC_vHandleAccessoryNewData(FOURCHARID, U32) {}
LEAST_FORM void T_BTNC_vHandleQuandelMail(GENERIC_MESSAGE*) {}
LEAST_FORM void T_BTNC_vHandleQuandelTimer(void) {}
LEAST_FORM void T_BTNC_vQuandelEventCallback(QuandelEvent, QuandelEventParams*) {}
LEAST_FORM void T_BTNC_vSetupQuandelMenu(void) {}
LEAST_FORM void T_BTNC_vResetQuandel(void) {}
