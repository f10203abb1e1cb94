// Key registration: any task registers its mailbox with the keyboard task for a set of keys,
// and gets MSG_KEY_CHANGE mail for those keys while its registration is the first of each.
// Both calls are fire-and-forget mail: TRUE means only that the mail left.
#pragma once

#include "h_keyboard.h"
#include "l_mbox.h"
#include "l_types.h"

// Key bits of key masks and of MSG_KEY_CHANGE. Bits above KEY_BIT_INFO name no key.
enum {
  KEY_BIT_POWER = 0x001, KEY_BIT_VIEW = 0x002, KEY_BIT_MENU = 0x004, KEY_BIT_EXIT = 0x008,
  KEY_BIT_CURSOR = 0x010, KEY_BIT_ZOOM_IN = 0x020, KEY_BIT_ZOOM_OUT = 0x040, KEY_BIT_MARK = 0x080,
  KEY_BIT_GOTO = 0x100, KEY_BIT_INFO = 0x200,
};

// The purpose of a registration, which is also its precedence: a higher value goes first.
typedef enum {
  REGISTER_BASIC = 1, REGISTER_EXCLUSIVE = 2, REGISTER_VIEW = 3, REGISTER_POP_UP = 4,
  REGISTER_MENU = 5, REGISTER_POS_TUTORIAL = 6, REGISTER_DIALOG_BOX = 7,
  REGISTER_SYSTEM_STATUS = 8, REGISTER_PC_CONNECT = 9, REGISTER_ALARM = 10,
  REGISTER_CONTRAST = 11, REGISTER_SCREEN_CAPTURE = 12, REGISTER_STARTUP = 13,
  REGISTER_REFLASH = 14, REGISTER_DIAGNOSTIC = 15
} KEY_USAGE;

// CMD_ID_REGISTER_FOR_KEYS. The power key is taken only when it is the sole bit of keys.
typedef struct {
  GENERIC_MESSAGE header;
  U32 keys;
  U32 flag;        // handed back in every MSG_KEY_CHANGE of the registration
  MBOX mailbox;    // receives the key events
  KEY_STATE state; // KEY_DOWN presses only, KEY_UP releases only, KEY_CHANGE both
  KEY_USAGE usage;
  CURSOR_MODE cursor_mode;
  BOOLEAN repeat;
  BOOLEAN accelerate;
  BOOLEAN pass;    // the keyboard task's own flag
} MSG_REGISTER_FOR_KEYS;

// CMD_ID_UNREGISTER_FOR_KEYS: per key bit, the first registration of mailbox is taken off.
typedef struct {
  GENERIC_MESSAGE header;
  U32 keys;
  MBOX mailbox;
} MSG_UNREGISTER_FOR_KEYS;

// CMD_ID_KEY_CHANGE, sent at priority 1 without acknowledgement: the receiver frees it.
typedef struct {
  GENERIC_MESSAGE header;
  U32 key;                 // the key bit
  KEY_STATE state;         // KEY_DOWN or KEY_UP
  U32 count;               // repeat count: 0 without repeat, from 1 with it
  CURSOR_POSITION cursor;
  U32 flag;                // the registration's flag
} MSG_KEY_CHANGE;

// FALSE without sending when the keyboard task's mailbox 'TKBD' is missing or invalid.
BOOLEAN U_KEYBOARD_bRegisterKeys(MBOX mboxOwner, U32 u32Keys, KEY_STATE state, BOOLEAN bRepeat,
                                 BOOLEAN bAccelerate, CURSOR_MODE cursorMode, KEY_USAGE usage);
// Sent at a lower mail priority than registrations: a registration mailed after it may be
// handled first.
BOOLEAN U_KEYBOARD_bUnregisterKeys(MBOX mboxOwner, U32 u32Keys);
