// Cache and memory-management entry points. This board keeps every area cached and has no
// memory map to set up, so all of them but the allocation do nothing.
#pragma once

#include <stdint.h>

#include "l_types.h"

typedef enum { SONAR_AREA = 1, ASSIGNABLE_AREA = 2 } NON_CACHEABLE_AREA;

void H_CACHE_vEnable(void);
// Forwards the range pAddress .. pAddress + u32Size - 1 to the area's driver entry.
void H_CACHE_vSetNonCacheableArea(NON_CACHEABLE_AREA eArea, void* pAddress, U32 u32Size);
void H_CACHE_vReinstateCacheableArea(NON_CACHEABLE_AREA eArea);
void H_CACHE_vFlush(void);

void DD_CACHE_vEnable(void);
void DD_CACHE_vDisable(void);
void DD_CACHE_vFlush(void);
void DD_CACHE_vSetNonCacheableArea0(uintptr_t uStart, uintptr_t uEnd);
void DD_CACHE_vSetNonCacheableArea1(uintptr_t uStart, uintptr_t uEnd);
void DD_CACHE_vResetNonCacheableArea0(void);
void DD_CACHE_vResetNonCacheableArea1(void);

void H_MMU_vInit(void);
void H_MMU_vSetMTT(void);
void H_MMU_vDisableAll(void);
// A memory area for device transfers: an ordinary heap block here (nothing is uncached).
// Null when the heap is exhausted.
U32* H_MMU_pu32AllocateNonCachedArea(U32 u32Size);
