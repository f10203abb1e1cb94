/*
 * Picks a driver entry by area for the non-cacheable calls, but those entries have empty bodies,
 * so the heap block handed out at the end is the only real effect.
 */
#include "h_cache.h"

#include <stdlib.h>

void H_CACHE_vEnable(void) {}

void H_CACHE_vSetNonCacheableArea(NON_CACHEABLE_AREA eArea, void* pAddress, U32 u32Size) {
  uintptr_t uStart = (uintptr_t)pAddress;
  // The end is inclusive: start 0x1000 with size 0x100 gives 0x10FF.
  uintptr_t uEnd = uStart + u32Size - 1;
  if (eArea == SONAR_AREA)
    DD_CACHE_vSetNonCacheableArea0(uStart, uEnd);
  else if (eArea == ASSIGNABLE_AREA)
    DD_CACHE_vSetNonCacheableArea1(uStart, uEnd);
}

void H_CACHE_vReinstateCacheableArea(NON_CACHEABLE_AREA eArea) {
  if (eArea == SONAR_AREA)
    DD_CACHE_vResetNonCacheableArea0();
  else if (eArea == ASSIGNABLE_AREA)
    DD_CACHE_vResetNonCacheableArea1();
}

void H_CACHE_vFlush(void) { DD_CACHE_vFlush(); }

void DD_CACHE_vEnable(void) {}
void DD_CACHE_vDisable(void) {}
void DD_CACHE_vFlush(void) {}
void DD_CACHE_vSetNonCacheableArea0(uintptr_t, uintptr_t) {}
void DD_CACHE_vSetNonCacheableArea1(uintptr_t, uintptr_t) {}
void DD_CACHE_vResetNonCacheableArea0(void) {}
void DD_CACHE_vResetNonCacheableArea1(void) {}

void H_MMU_vInit(void) {}
void H_MMU_vSetMTT(void) {}
void H_MMU_vDisableAll(void) {}

// Size 0 asks for one byte, because malloc(0) may return null without the heap being exhausted.
U32* H_MMU_pu32AllocateNonCachedArea(U32 u32Size) { return (U32*)malloc(u32Size ? u32Size : 1); }
