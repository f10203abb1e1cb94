// Placeholder bodies; the module is being written.
#include "h_memory.h"

void H_MEMORY_vInit(void) {}
void* H_MEMORY_pvMalloc(size_t) { return nullptr; }
void* H_MEMORY_pvMallocNoWait(size_t) { return nullptr; }
void* H_MEMORY_pvCalloc(size_t, size_t) { return nullptr; }
void* H_MEMORY_pvRealloc(void*, size_t) { return nullptr; }
void H_MEMORY_vFree(void*) {}
void H_MEMORY_vDumpMail(RTXCMSG*) {}
