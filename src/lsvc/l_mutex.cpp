// Placeholder bodies; the module is being written.
#include "l_mutex.h"

ERC MUTEX_Init(void) { return 0; }
ERC L_MUTEX_Lock(MUTEX) { return 0; }
ERC L_MUTEX_LockWait(MUTEX) { return 0; }
ERC L_MUTEX_LockTime(MUTEX, TICKS) { return 0; }
ERC L_MUTEX_Unlock(MUTEX) { return 0; }
TASK L_MUTEX_GetOwnerTaskID(MUTEX) { return 0; }
void L_MUTEX_Debug(void) {}
