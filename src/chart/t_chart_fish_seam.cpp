// The chart front end's and navigation task's calls into the fish search's lake list (see the
// header).
#include "t_chart_fish_seam.h"

#include <atomic>

static std::atomic<const T_CHART_FISH_CALLS*> s_pCalls{nullptr};

void T_CHART_FISH_vSetCalls(const T_CHART_FISH_CALLS* pCalls) { s_pCalls.store(pCalls); }

BOOLEAN T_CHART_FISH_bIsQuarrowCard(U32 u32Slot)
{
  const T_CHART_FISH_CALLS* c = s_pCalls.load();
  return c && c->pfnIsQuarrowCard ? c->pfnIsQuarrowCard(u32Slot) : FALSE;
}

BOOLEAN T_CHART_FISH_bLoadLakeList(VUSK_LAKE_SOURCE eSource)
{
  const T_CHART_FISH_CALLS* c = s_pCalls.load();
  return c && c->pfnLoadLakeList ? c->pfnLoadLakeList(eSource) : FALSE;
}

U32 T_CHART_FISH_u32NumberOfRecords(void)
{
  const T_CHART_FISH_CALLS* c = s_pCalls.load();
  return c && c->pfnNumberOfRecords ? c->pfnNumberOfRecords() : 0;
}

BOOLEAN T_CHART_FISH_bIsRecordValid(U32 u32Index)
{
  const T_CHART_FISH_CALLS* c = s_pCalls.load();
  return c && c->pfnIsRecordValid ? c->pfnIsRecordValid(u32Index) : FALSE;
}

char* T_CHART_FISH_pGetLakeName(U32 u32Index)
{
  const T_CHART_FISH_CALLS* c = s_pCalls.load();
  return c && c->pfnGetLakeName ? c->pfnGetLakeName(u32Index) : nullptr;
}

S32 T_CHART_FISH_s32ExistingLakeIndex(const char* pName, S32 s32Start)
{
  const T_CHART_FISH_CALLS* c = s_pCalls.load();
  return c && c->pfnExistingLakeIndex ? c->pfnExistingLakeIndex(pName, s32Start) : -1;
}
