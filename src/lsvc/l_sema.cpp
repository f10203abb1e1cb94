// Placeholder bodies; the module is being written.
#include "l_sema.h"

ERC SEMA_Init(void) { return 0; }
ERC L_SEMA_Signal(SEMA) { return 0; }
ERC L_SEMA_SignalMultiple(const SEMA*) { return 0; }
ERC L_SEMA_Wait(SEMA) { return 0; }
ERC L_SEMA_WaitTicks(SEMA, TICKS) { return 0; }
ERC L_SEMA_WaitSeconds(SEMA, U32) { return 0; }
SEMA L_SEMA_WaitMultiple(const SEMA*) { return 0; }
ERC L_SEMA_SetPending(SEMA) { return 0; }
ERC L_SEMA_SetPendingMultiple(const SEMA*) { return 0; }
TASK L_SEMA_GetWaitingTaskID(SEMA) { return 0; }
void L_SEMA_Debug(void) {}
