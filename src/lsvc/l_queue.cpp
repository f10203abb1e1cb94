// Placeholder bodies; the module is being written.
#include "l_queue.h"

ERC QUEUE_Init(void) { return 0; }
ERC L_QUEUE_Define(QUEUE, U32, U32, void*, U32) { return 0; }
ERC L_QUEUE_Put(QUEUE, const void*) { return 0; }
ERC L_QUEUE_PutWait(QUEUE, const void*) { return 0; }
ERC L_QUEUE_PutWaitTicks(QUEUE, const void*, TICKS) { return 0; }
ERC L_QUEUE_PutWaitSeconds(QUEUE, const void*, U32) { return 0; }
ERC L_QUEUE_Get(QUEUE, void*) { return 0; }
ERC L_QUEUE_GetWait(QUEUE, void*) { return 0; }
ERC L_QUEUE_GetWaitTicks(QUEUE, void*, TICKS) { return 0; }
ERC L_QUEUE_GetWaitSeconds(QUEUE, void*, U32) { return 0; }
ERC L_QUEUE_Purge(QUEUE) { return 0; }
ERC L_QUEUE_DefineSema(QUEUE, SEMA, U32) { return 0; }
S32 L_QUEUE_Inquire(QUEUE) { return 0; }
void L_QUEUE_Debug(void) {}
