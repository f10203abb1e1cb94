// The busy notice (navigation data being processed) and the format notice (the navigation
// directories being wiped): centred dialogs on layers of every view; and the confirmation
// boxes of the navigation data actions.
#pragma once

#include "g_bmp.h"
#include "t_messagebox.h"
#include "u_view.h"

// Sets the busy flag, shows the notice, asks for a quick redraw and returns after one second.
void T_NAV_vStartBusy(void);
void T_NAV_vStopBusy(void);
BOOLEAN T_NAV_bIsBusyNotice(void);
// The flag alone; the notice stays until T_NAV_vStopBusy.
void T_NAV_vSetBusyNotice(BOOLEAN bBusy);
// Shows the format notice, which nothing takes down, and returns after one second.
void T_NAV_vStartFormatBusy(void);
void T_NAV_vBusyNoticeDisplay(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_NAV_vBusyFormatNoticeDisplay(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);

// Queues a titled confirmation whose left choice does nothing and whose right choice runs pYes.
void T_NAV_NOTICE_vConfirm(const char* pStatement, MESSAGEBOX_FUNCTION pYes);

// Tests only: the confirmation boxes go to pfConfirm, and the one-second waits to pfSleep
// (null: the real ones).
typedef void (*NAV_CONFIRM_FP)(const char* pStatement, MESSAGEBOX_FUNCTION pNo, MESSAGEBOX_FUNCTION pYes,
                               BOOLEAN bLeftChoiceAllowed, U32 u32Timer);
void T_NAV_NOTICE_vSetForTest(NAV_CONFIRM_FP pfConfirm, void (*pfSleep)(void));
