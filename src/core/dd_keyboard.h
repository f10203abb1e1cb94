// Keypad driver: a reader thread on the keypad's input device keeps the raw pressed state of
// thirteen key slots; the key layer polls it.
#pragma once

#include "l_types.h"

enum { DD_KEYBOARD_NUM_SLOTS = 13 };

// Starts the reader thread once (slots cleared first); later calls do nothing.
void DD_KEYBOARD_vInit(void);
// Copies the 13 slots (TRUE = held) into pbList, after advancing the fake key of fake_key. A
// slot pressed since the last call shows held once even when it was released again before it:
// this call is the key layer's poll.
void DD_KEYBOARD_vGetState(BOOLEAN* pbList);
// Whether the slot is held now, without taking a press for the poll.
BOOLEAN DD_KEYBOARD_bIsHeld(int slot);
void DD_KEYBOARD_vPhasedScan(void);

// The millisecond clock of the keypad, its key layer and the keyboard task (lm_gettime).
U32 DD_KEYBOARD_u32Now(void);
// Tests only: the clock read by DD_KEYBOARD_u32Now (null: lm_gettime).
void DD_KEYBOARD_vSetClockForTest(U32 (*pfnNow)(void));
