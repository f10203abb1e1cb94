// The PC-connect task (task 22, mailbox 21 under 'TPCC'): a PC program on serial port 2 speaks
// a line protocol of one-letter commands after "#": model, versions, identity and settings
// items read and written, the owner's personalisation text, navigation data exchanged by
// XMODEM, a store erased, the line speed changed, and new software loaded when it carries a
// valid signature. While it is active the unit is in STATE_PC_CONNECT with a full-screen view
// and every key but the power key.
#pragma once

#include "l_types.h"
#include "u_view.h"

typedef enum { RX_WAIT_PREFIX = 1, RX_WAIT_COMMAND = 2, RX_WAIT_DATA = 3, RX_WAIT_CR = 4 } RX_STATE;
// REFUSED: a load that failed its check or broke off, shown until the next command.
typedef enum { PCC_UPDATE_NONE = 1, PCC_UPDATE_DOWNLOAD = 2, PCC_UPDATE_REFLASH = 3, PCC_UPDATE_REFUSED = 4 } PCC_UPDATE;

enum { PCC_ARGUMENT_BYTES = 512, PCC_UPDATE_EXIT_STATUS = 30, PCC_UART = 2 };

// Task entry.
void T_PCC_vMain(void);
// Enters PC-connect mode (the task's thread).
void T_PCC_vSetPCConnectMode(void);
// Passes every byte waiting on port 2's receive queue through the line receiver; FALSE when a
// command ended PC-connect mode ("Q"). The task's thread.
BOOLEAN T_PCC_bReceiveBytes(void);
// Draw function of PC_CONNECT_VIEW (view task).
void T_PCC_vDrawScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
// 'SDBV' TRUE, then CMD_ID_RESET_POS to every task but the keyboard's, and the accepted click.
void T_PCC_vRestoreFactoryDefaults(void);
// What the screen shows of a software load.
PCC_UPDATE T_PCC_eUpdateState(void);

// Tests: called with the exit status in place of stopping the tasks and ending the process
// (a load's hand-over, 30; an erase's reset, 10), after the files are written; null restores.
typedef void (*T_PCC_EXIT_FN)(int nStatus);
void T_PCC_vSetExitForTest(T_PCC_EXIT_FN pfnExit);
// Tests: the line's own waits (the transmit queue's draining, the pause before a speed change)
// divided by u32Divisor; 0 restores them.
void T_PCC_vSetTimeScaleForTest(U32 u32Divisor);
// Tests and fuzzing: the receiver and the mode back to their start.
void T_PCC_vResetForTest(void);
