// The program allocator: malloc-like calls over eight block partitions, and mail disposal.
#pragma once

#include <cstddef>

#include "l_mbox.h"
#include "l_mem.h"

// The largest request the allocator takes (its largest partition's block).
enum : U32 { H_MEMORY_LARGEST_BLOCK = 819896 };

// Sets the partitions up; every call below also does it on first use.
void H_MEMORY_vInit(void);
// Never returns none: waits when every fitting partition is full, for the first block freed in
// any of them. A request larger than the largest block is a fatal error (the process stops with
// status 10), and so is a wait longer than 30 s (logged with the partition and the task, then a
// reset of the unit).
void* H_MEMORY_pvMalloc(size_t size);
void* H_MEMORY_pvMallocNoWait(size_t size);
void* H_MEMORY_pvCalloc(size_t count, size_t size);
void* H_MEMORY_pvRealloc(void* pointer, size_t size);
// A pointer of none is ignored.
void H_MEMORY_vFree(void* pointer);
// Each partition's use, smallest blocks first, into pUse (at most u32Max); returns how many.
U32 H_MEMORY_u32GetUse(MEM_USE* pUse, U32 u32Max);
// Tests only: the bound on a wait for memory (0: the unit's own).
void H_MEMORY_vSetWaitBoundForTest(TICKS ticks);
// The receiver's disposal of mail: acknowledged when sent with an acknowledgement semaphore, else freed.
void H_MEMORY_vDumpMail(RTXCMSG* msg);
