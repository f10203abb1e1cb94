// The lake-map library's heap: first fit over a circular free list of 8-byte units inside the
// one block the caller hands over. Misuse, corruption and exhaustion are fatal (logged, then a
// reset of the unit); only a request larger than the whole heap returns NULL. Not locked: the
// library's callers serialise every call.
#pragma once

#include "l_types.h"

enum { CL_HEAP_UNIT = 8 };

// 0 when memory is NULL, bytes <= 15 or a heap is already set; else 1.
int ClSetHeap(void* memory, unsigned bytes);
// Hands the block back through *memory (NULL when none was set) and forgets every allocation; 1.
int ClReleaseHeap(void** memory);
void* cl_malloc(unsigned bytes);
void cl_free(void* p);
// 1 when an empty heap could meet the request.
int cl_chkmalloc(unsigned bytes);
// Bytes not handed out, less one header (negative when every unit is taken).
int ClFreeMemorySize(void);
// Counts the heaps set and released: a pointer kept from an earlier count is no longer the
// heap's, and must be dropped rather than freed.
unsigned ClHeapGeneration(void);
// The heap's state and free list to the program log, then a 2-second pause.
void ClDumpFreeList(void);

// Tests: the heap's size in units and the free list as (offset from the heap start, units).
unsigned ClHeapSizeUnitsForTest(void);
int ClFreeListForTest(U32* offsets, U32* units, int max);
// Tests: no 2-second pause in the dump.
void ClSetDumpPauseForTest(int on);
