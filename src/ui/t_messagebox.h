// Message boxes: any task queues a box (a confirmation with two answer functions, a warning,
// a plain notice, an information notice with an icon, or a box inside one pane of a split
// screen); the message-box task (task 64, mailbox M_MESSAGEBOX under 'TMBX') shows the head of
// each queue through two view layers, takes the keys while a box needs them and calls the
// answer function in its own thread.
//
// Statements are copied (at most MESSAGEBOX_STATEMENT_MAX bytes of text each, a longer one is
// cut); titles and choice texts are kept by reference and must live for the whole run.
// Answer functions run in the message-box task with RES_MESSAGEBOX_CONF held and may queue
// further boxes; they must not wait for a task that waits for that mutex.
#pragma once

#include "g_icon.h"
#include "l_types.h"
#include "u_dialog.h"
#include "u_view.h"

enum { MESSAGEBOX_STATEMENT_MAX = 511, MESSAGEBOX_MAX_INPUT_LINES = 5, MESSAGEBOX_POPUP_TEXT_MAX = 255 };

typedef enum {
  MESSAGE_BOX_TYPE_BASIC = 0,
  MESSAGE_BOX_TYPE_CONF = 1,
  MESSAGE_BOX_TYPE_CONF_CUSTOM = 2,
  MESSAGE_BOX_TYPE_WARN = 3,
  MESSAGE_BOX_TYPE_WARN_SPECIAL = 4,
  MESSAGE_BOX_TYPE_CANCEL_ONLY = 5,
  MESSAGE_BOX_TYPE_BT_MSG_POPUP = 6,
  MESSAGE_BOX_TYPE_BT_SCAN = 7,
  MESSAGE_BOX_TYPE_UPDATE_BASE_MAP = 8,
  MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE = 9,
  MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE_LEFT_JUSTIFIED = 10,
  MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE_LEFT_JUSTIFIED_SCREEN_WIDE = 11,
} MESSAGE_BOX_TYPE;

// An answer function: no arguments, no result.
typedef void (*MESSAGEBOX_FUNCTION)(void);

void T_MESSAGEBOX_vMain(void);

// ---- full-screen boxes (pNo is the left-hand answer, pYes the right-hand one)
void T_MESSAGEBOX_vSetupConfMessageWithTitle(const char* pStatement, MESSAGEBOX_FUNCTION pNo, MESSAGEBOX_FUNCTION pYes,
                                             BOOLEAN bLeftChoiceAllowed, U32 u32Timer);
void T_MESSAGEBOX_vSetupConfMessageWithCustomTitle(const char* pTitle, const char* pStatement,
                                                   MESSAGEBOX_FUNCTION pNo, MESSAGEBOX_FUNCTION pYes,
                                                   BOOLEAN bLeftChoiceAllowed, U32 u32Timer);
// "Yes" on the left, "No" on the right; EXIT answers No.
void T_MESSAGEBOX_vSetupConfMessageWithTitleSwapped(const char* pStatement, MESSAGEBOX_FUNCTION pYes,
                                                    MESSAGEBOX_FUNCTION pNo, BOOLEAN bRightChoiceAllowed,
                                                    U32 u32Timer);
void T_MESSAGEBOX_vSetupConfMessageNoTitle(const char* pStatement, MESSAGEBOX_FUNCTION pNo, MESSAGEBOX_FUNCTION pYes,
                                           BOOLEAN bLeftChoiceAllowed, U32 u32Timer);
void T_MESSAGEBOX_vSetupFlipConfMessageNoTitle(const char* pStatement, MESSAGEBOX_FUNCTION pYes,
                                               MESSAGEBOX_FUNCTION pNo, U32 u32Timer);
void T_MESSAGEBOX_vSetupConfMessageNoTitleWithCancel(const char* pStatement, MESSAGEBOX_FUNCTION pCancel,
                                                     U32 u32Timer);
void T_MESSAGEBOX_vSetupWarnMessageWithTitle(const char* pStatement, MESSAGEBOX_FUNCTION pNo, MESSAGEBOX_FUNCTION pYes,
                                             BOOLEAN bLeftChoiceAllowed, U32 u32Timer);
void T_MESSAGEBOX_vSetupLanguageModeChangeWarnMessageWithTitle(const char* pTitle, const char* pStatement,
                                                               MESSAGEBOX_FUNCTION pNo, MESSAGEBOX_FUNCTION pYes,
                                                               BOOLEAN bLeftChoiceAllowed, U32 u32Timer);
// Text only, no keys taken; goes by its timer (seconds from its first drawing) or by removal.
void T_MESSAGEBOX_vSetupBasicMessage(const char* pStatement, U32 u32Timer);
// Every key is refused while it shows.
void T_MESSAGEBOX_vSetupBTScanMessage(const char* pStatement, U32 u32Timer);
// The phone text-message pop-up (not queued while the head already is one).
void T_MESSAGEBOX_vSetupBTMobileMessagePopup(U32 u32MsgCount);
// The base-map update question, driven with the chart task through 'IBMU'.
void T_MESSAGEBOX_vSetupUpdateBaseMapDialog(U32 u32CurrentVersion, U32 u32NewVersion, U32 u32MinorVersion);
// Up to MESSAGEBOX_MAX_INPUT_LINES statements and an icon.
void T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage(const char* pTitle, const char* const* pStatement,
                                                          U32 u32NumberOfInputLines, const char* pLeftText,
                                                          const char* pRightText, MESSAGEBOX_FUNCTION pNo,
                                                          MESSAGEBOX_FUNCTION pYes, const ICON* pIcon, U32 u32Timer,
                                                          BOOLEAN bTextCentered, BOOLEAN bBoxCentered);

// ---- information notices, drawn over the full-screen box
void T_MESSAGEBOX_vSetupInfoMessage(const char* pStatement, U32 u32Timer);
void T_MESSAGEBOX_vSetupInfoMessageWithIcon(const char* pStatement, INFO_ICON_TYPE eIcon, U32 u32Timer);

// ---- boxes inside one pane; u32Fcid is the item holding the split position (0: none),
// u32Position 1 puts the box at the top of the pane, 2 at the bottom, else in the centre
void T_MESSAGEBOX_vSetupLocalBasicMessage(const char* pStatement, U32 u32Timer, U32 u32Fcid, SPLIT_WINDOW_TYPE eSplit,
                                          U32 u32Position);
void T_MESSAGEBOX_vSetupLocalConfMessageWithTitle(const char* pStatement, MESSAGEBOX_FUNCTION pNo,
                                                  MESSAGEBOX_FUNCTION pYes, BOOLEAN bLeftChoiceAllowed, U32 u32Timer,
                                                  U32 u32Fcid, SPLIT_WINDOW_TYPE eSplit);
void T_MESSAGEBOX_vSetupLocalConfMessageNoTitle(const char* pStatement, MESSAGEBOX_FUNCTION pNo,
                                                MESSAGEBOX_FUNCTION pYes, BOOLEAN bLeftChoiceAllowed, U32 u32Timer,
                                                U32 u32Fcid, SPLIT_WINDOW_TYPE eSplit);
void T_MESSAGEBOX_vSetupLocalConfMessageWithTitleAndLabels(const char* pTitle, const char* pStatement,
                                                           const ICON* pStatementIcon, const char* pLeftLabel,
                                                           const ICON* pLeftIcon, MESSAGEBOX_FUNCTION pNo,
                                                           const char* pRightLabel, const ICON* pRightIcon,
                                                           MESSAGEBOX_FUNCTION pYes, BOOLEAN bLeftChoiceAllowed,
                                                           U32 u32Timer, U32 u32Fcid, SPLIT_WINDOW_TYPE eSplit,
                                                           U32 u32Position);

// ---- removal (statements compared byte for byte)
void T_MESSAGEBOX_vRemoveAllMatching(const char* pStatement);
void T_MESSAGEBOX_vRemoveAllMatchingInfo(const char* pStatement);
// The full-screen boxes showing the picture pIcon (not null) and the pane boxes whose statement icon it is.
void T_MESSAGEBOX_vRemoveAllMatchingIcon(const ICON* pIcon);
void T_MESSAGEBOX_vRemoveBaseMapUpdate(void);

// Every queued box, full-screen ones first: its kind (-1 for a notice), first statement, notice
// icon, timer and answers, in queue order (the unit's status answer and the tests read them).
// pfnVisit runs with the boxes' lock held: it must not queue or remove a box.
typedef void (*MESSAGEBOX_VISIT_FN)(void* pCtx, int eType, const char* pStatement, INFO_ICON_TYPE eIcon, U32 u32Timer,
                                    MESSAGEBOX_FUNCTION pNo, MESSAGEBOX_FUNCTION pYes);
void T_MESSAGEBOX_vVisit(MESSAGEBOX_VISIT_FN pfnVisit, void* pCtx);
// The title of the full-screen box the screen shows (the first queued), "" when none shows.
void T_MESSAGEBOX_vShownTitle(char* pcOut, U32 u32Size);
// Tests only: the millisecond clock of the box timers (null: the free-running timer).
void T_MESSAGEBOX_vSetClockForTest(U32 (*pfnNowMs)(void));

// The draw functions of MESSAGEBOX_LAYER (full boxes and notices) and SWEEP_NOTE_LAYER (pane boxes).
void T_MESSAGEBOX_vDrawMessageBoxLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_MESSAGEBOX_vDrawLocalMessageBoxLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
