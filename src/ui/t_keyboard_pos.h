// Point-of-sale demonstration of the keyboard task: in the shop state ('CCST' 6) it plays a
// tutorial script from the card ("/mnt/mmc0/POSDemo.txt") or the built-in one, line by line
// on the demonstration timer (SEMA_TIMER_POS), or cycles through four views when there is no
// script. Everything here runs in the keyboard task except the layer's draw function (view
// task); the state is guarded by RES_POS_TUTORIAL.
#pragma once

#include "g_bmp.h"
#include "h_database.h"
#include "u_keyboard.h"
#include "u_view.h"

typedef enum {
  BAD_COMMAND = 1, CHAPTER = 2, END_CHAPTER = 3, CHANGE_VIEW = 4, CHANGE_KEY = 5, WAIT = 6,
  BALLOON = 7, END_BALLOON = 8, NO_BALLOON = 9, MORE_INFO = 10, END_MORE_INFO = 11,
  SET_DB_ITEM = 12, TARNVALEON = 13, TARNVALEOFF = 14, PHOTO = 15, SPLASH = 16,
  EXIT_MESSAGE_BOX = 17, SELECT_CHAPTER = 18, SUB_CHAPTER = 19
} POS_COMMAND;

typedef enum { BLANK_LINE = 1, COMMENT_LINE = 2, VALID_LINE = 3 } SCRIPT_LINE;

// Script errors: each stops the script and is shown until the tutorial restarts.
typedef enum {
  NO_ERROR = 0, ERR_NO_VIEW = 1, ERR_BAD_VIEW = 2, ERR_NO_CHAPTER = 3, ERR_NO_KEY = 4,
  ERR_BAD_KEY = 5, ERR_NO_WAIT = 6, ERR_NO_BALLOON = 7, ERR_BALLOON_PARAMETERS = 8,
  ERR_NO_FCID = 9, ERR_NO_FCID_DATA = 10, ERR_POINTER_IN_BALLOON = 11, ERR_BAD_ANNOTATION = 12,
  ERR_NO_NAME = 13, ERR_NO_PHOTO = 14,
  ERR_SCRIPT_TOO_LARGE = 15,  // a card script over POS_SCRIPT_MAX_BYTES is not loaded
  NUM_POS_ERRORS = 16
} ERROR_CODE;

enum {
  POS_TEXT_LINE_SIZE = 100,        // a script line holds at most 99 characters
  POS_SCRIPT_MAX_BYTES = 65536,    // larger card scripts are refused
};

// The on-screen text of an error ("" for NO_ERROR).
const char* T_KEYBOARD_pcPOSErrorText(ERROR_CODE error);

// ---- called by the keyboard task
// Task start: no default cycle chosen yet.
void T_KEYBOARD_vInitPOS(void);
// CMD_ID_RUN_SYSTEM: enters the demonstration when 'CCST' is STATE_POINT_OF_SALE.
void T_KEYBOARD_vPOSSystemStart(void);
// CMD_ID_NEW_DATA of 'CCST', 'CSD0', 'CSD1' and 'SDBV'; other keys are ignored.
void T_KEYBOARD_vPOSNewData(const MESSAGE_NEW_DATA* msg);
// The key layer reported a change: a shopper's press pauses the demonstration for 3 minutes.
void T_KEYBOARD_vPOSKeysChanged(void);
// SEMA_TIMER_POS: one demonstration step (ice-mode gate, then start, default or script step).
void T_KEYBOARD_vHandlePOSTimer(void);
// The keyboard task's own key mail (its tutorial registration); ignored outside the tutorial.
void T_KEYBOARD_vPOSKeyChange(const MSG_KEY_CHANGE* msg);

// ---- steps of the demonstration (keyboard task, RES_POS_TUTORIAL held by the callers above)
void T_KEYBOARD_vHandleTutorialStart(void);
void T_KEYBOARD_vHandlePOSReset(void);
void T_KEYBOARD_vProcessPOSScript(void);
void T_KEYBOARD_vRestartTutorial(void);
// The next valid line into scriptLine (POS_TEXT_LINE_SIZE bytes), wrapping at the end of the
// script. gotoOffset (when given) sets the reading position first; lineOffset (when given)
// receives the line's start. BLANK_LINE (scriptLine empty) when the script has no valid line.
SCRIPT_LINE T_KEYBOARD_eGetScriptLine(char* scriptLine, U32* lineOffset, const U32* gotoOffset);
POS_COMMAND T_KEYBOARD_eGetCommand(const char* scriptLine);
// A simulated press and release of the key named after "KEY".
void T_KEYBOARD_vHandlePOSKeyChange(const char* scriptLine);
// Cuts a "//" comment and the white space before it, in place; returns psIn.
char* T_KEYBOARD_psTrim(char* psIn);
// POS_MESSAGE_LAYER's draw function (view task).
void T_KEYBOARD_vDrawPOSMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);

// ---- defined by the keyboard task (t_keyboard.cpp)
// CMD_ID_RESET_POS to every task mailbox ('T' keys) but the keyboard task's own.
void T_KEYBOARD_vSendResetMessages(void);
// A press and a release of keyBit (priority 1) to the first registration of that key that is
// not the keyboard task's own; nothing when there is none.
void T_KEYBOARD_vSendSimulatedKey(U32 keyBit, CURSOR_POSITION cursor);

// Tests only: the delay in ms the demonstration timer was last started with (0 = never).
U32 T_KEYBOARD_u32POSDelayForTest(void);
