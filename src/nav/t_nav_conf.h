// The nav options box: the navigation screens' own queue of two-choice boxes (title, optional
// icon, wrapped text, a left and a right choice) shown one at a time on NAV_CONF_LAYER, and the
// yes/no question they ask through the message-box task.
#pragma once

#include "g_icon.h"
#include "t_messagebox.h"
#include "u_keyboard.h"
#include "u_view.h"

// Asks through the message-box task: pNo is the left choice's action, pYes the right one's.
// pStatement is a text in the current language's form; it is not copied. Any task.
void T_NAV_CONF_vSetup(const char* pStatement, MESSAGEBOX_FUNCTION pYes, MESSAGEBOX_FUNCTION pNo);

// Queues a box at the end of the queue (texts and icon are not copied: the caller keeps them
// alive). The first box takes the navigation task's keys and the layer. Takes RES_NAV_CONF.
void T_NAV_CONF_vShowOptions(const char* pTitle, const ICON* pTitleIcon, const char* pStatement,
                             const char* pLeftChoice, const char* pRightChoice, MESSAGEBOX_FUNCTION pLeftAction,
                             MESSAGEBOX_FUNCTION pRightAction);
// The layer's draw function: the first box; nothing when the lock is not had within 100 ms.
void T_NAV_CONF_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
// TRUE when the key was consumed (signals the redraw). The actions run with RES_NAV_CONF held.
BOOLEAN T_NAV_CONF_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
// Frees every queued box; the keys and the layer go with the last.
void T_NAV_CONF_vReset(U32 u32Priority);
// Removes every box whose text is pStatement (the pointer), keeping the others in order.
void T_NAV_CONF_vRemoveAllMatching(const char* pStatement);

// Tests only: the number of queued boxes; the confirmations of T_NAV_CONF_vSetup go to
// pfConfirm instead of the message-box task (null: the message-box task).
U32 T_NAV_CONF_u32CountForTest(void);
typedef void (*NAV_CONF_CONFIRM_FP)(const char* pStatement, MESSAGEBOX_FUNCTION pNo, MESSAGEBOX_FUNCTION pYes,
                                    BOOLEAN bLeftChoiceAllowed, U32 u32Timer);
void T_NAV_CONF_vSetConfirmForTest(NAV_CONF_CONFIRM_FP pfConfirm);
