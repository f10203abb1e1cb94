// Placeholder bodies; the module is being written.
#include "l_task.h"

ERC TASK_Init(const TASK_PARAM*) { return 0; }
ERC L_TASK_Start(TASK) { return 0; }
TASK L_TASK_GetID(pthread_t) { return MAINTHREAD; }
S32 L_TASK_GetPriority(TASK) { return 0; }
ERC L_TASK_SetPriority(TASK, PRIORITY) { return 0; }
ERC L_TASK_Terminate(TASK) { return 0; }
void L_TASK_Activate(void) {}
void L_TASK_Deactivate(void) {}
ERC L_TASK_LockMutex(TASK) { return 0; }
ERC L_TASK_UnlockMutex(TASK) { return 0; }
ERC L_TASK_SignalConditional(TASK) { return 0; }
ERC L_TASK_WaitConditional(TASK) { return 0; }
ERC L_TASK_WaitConditionalTimed(TASK, const struct timespec*) { return 0; }
void L_TASK_Debug(void) {}
