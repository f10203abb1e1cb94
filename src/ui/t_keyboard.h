// The keyboard task (task 8, mailbox M_KEYB published under 'TKBD'): polls the key layer every
// 25 ms and mails each key event to the first registration of that key, signals long presses,
// runs the power-key countdown and the orderly shutdown, and restores factory defaults.
#pragma once

#include "l_mbox.h"
#include "l_types.h"

// CMD_ID_INITIATE_SHUTDOWN: bReset alone resets the unit, bPowerOff alone powers it off;
// both or neither do nothing.
typedef struct {
  GENERIC_MESSAGE header;
  BOOLEAN bReset;
  BOOLEAN bPowerOff;
} MSG_INITIATE_SHUTDOWN;

enum { SHUTDOWN_MESSAGE_BUFFER_SIZE = 100 };

void T_KEYBOARD_vMain(void);
// Puts the user settings back to their defaults: every task is told with CMD_ID_RESET_POS.
// Also called directly by the start-up task and the PC-connect and card update code.
void T_KEYBOARD_vRestoreFactoryDefaults(void);
// The power-key countdown text the shutdown layer shows now ("Shutdown in 2 seconds", ...,
// in the current language), at most 98 bytes and terminated, into a buffer of
// SHUTDOWN_MESSAGE_BUFFER_SIZE bytes; FALSE (buffer untouched) while no countdown is shown.
// Safe from any task (the view task draws it).
BOOLEAN T_KEYBOARD_bGetShutdownMessage(char* pBuffer);
// How many times the task has polled the keys so far: a test waits for two more polls to know
// the task has seen a key it just pressed or let go. Safe from any thread.
U32 T_KEYBOARD_u32Polls(void);
