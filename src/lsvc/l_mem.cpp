// Placeholder bodies; the module is being written.
#include "l_mem.h"

ERC MEM_Init(void) { return 0; }
MAP L_MEM_Create(void*, U32, U32) { return 0; }
void* L_MEM_Allocate(MAP) { return nullptr; }
void* L_MEM_AllocateWait(MAP) { return nullptr; }
void* L_MEM_AllocateWaitTicks(MAP, TICKS) { return nullptr; }
void* L_MEM_AllocateWaitSeconds(MAP, U32) { return nullptr; }
ERC L_MEM_Free(MAP, void*) { return 0; }
S32 L_MEM_GetBlockSize(MAP) { return 0; }
void L_MEM_Debug(void) {}
