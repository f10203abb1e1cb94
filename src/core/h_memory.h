// The program allocator: malloc-like calls over eight block partitions, and mail disposal.
#pragma once

#include <cstddef>

#include "l_mbox.h"

// Sets the partitions up; every call below also does it on first use.
void H_MEMORY_vInit(void);
// Never returns none: waits when every fitting partition is full. A request larger than the
// largest block is a fatal error (the process stops with status 10).
void* H_MEMORY_pvMalloc(size_t size);
void* H_MEMORY_pvMallocNoWait(size_t size);
void* H_MEMORY_pvCalloc(size_t count, size_t size);
void* H_MEMORY_pvRealloc(void* pointer, size_t size);
// A pointer of none is ignored.
void H_MEMORY_vFree(void* pointer);
// The receiver's disposal of mail: acknowledged when sent with an acknowledgement semaphore, else freed.
void H_MEMORY_vDumpMail(RTXCMSG* msg);
