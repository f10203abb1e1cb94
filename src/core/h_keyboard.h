// Key layer: turns the keypad's 13 raw slots into ten logical keys with press, release and
// auto-repeat events; the four direction slots make one cursor key with a direction.
// Polled by the keyboard task, whose thread owns all of this state.
#pragma once

#include "l_types.h"

typedef enum {
  HKEY_POWER = 0, HKEY_MENU = 1, HKEY_EXIT = 2, HKEY_VIEW = 3, HKEY_CURSOR = 4,
  HKEY_ZOOM_IN = 5, HKEY_ZOOM_OUT = 6, HKEY_MARK = 7, HKEY_GOTO = 8, HKEY_INFO = 9,
  HKEY_NUM_KEYS = 10
} HKEY_ID;

// KEY_CHANGE is used only by key registrations (presses and releases).
typedef enum { KEY_UP = 1, KEY_DOWN = 2, KEY_CHANGE = 3 } KEY_STATE;

typedef enum {
  CURSOR_NORTH = 1, CURSOR_NORTH_EAST = 2, CURSOR_EAST = 3, CURSOR_SOUTH_EAST = 4,
  CURSOR_SOUTH = 5, CURSOR_SOUTH_WEST = 6, CURSOR_WEST = 7, CURSOR_NORTH_WEST = 8,
  CURSOR_UP = 9,  // no direction held
  CURSOR_ILLEGAL = 10
} CURSOR_POSITION;

typedef enum { CURSOR_4 = 1, CURSOR_8 = 2, NOT_CURSOR_KEY = 3 } CURSOR_MODE;

// Starts the driver and takes the keys' initial states: keys held at start give no event.
void H_KEYBOARD_vInit(void);
// How a key behaves while held; a repeating key restarts its repeat timing as at a press.
void H_KEYBOARD_vSetupKey(HKEY_ID key, BOOLEAN bRepeat, BOOLEAN bAccelerate, CURSOR_MODE cursor_mode);
// One poll; TRUE when any key changed state or repeated.
BOOLEAN H_KEYBOARD_bProcessKeys(void);
// The presses and releases the polls have taken since start (repeats not counted), for a sender
// of keys on the PC to see each one taken before it sends the next. Any thread may call it.
U32 H_KEYBOARD_u32KeysTaken(void);
// The lowest-numbered key with a waiting event, which is taken; FALSE when none waits.
BOOLEAN H_KEYBOARD_bFetchKeyEvent(HKEY_ID* phKey, KEY_STATE* pState, U32* pu32RepeatCount,
                                  CURSOR_POSITION* pCursor);
BOOLEAN H_KEYBOARD_bIsDown(HKEY_ID hKey);
// The raw power slot of the driver, not the tracked state.
BOOLEAN H_KEYBOARD_bIsPowerPressed(void);
// 1 while a menu is open (slower first cursor repeat), 3 while none is. Any task may call it.
void H_KEYBOARD_vSetCursorKeyMode(HKEY_ID hKey);
