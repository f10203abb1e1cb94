// The chart front end's and navigation task's calls into the fish search's lake list (see the
// header).
#include "t_chart_fish_seam.h"

#include <atomic>

// Forwards calls to a function table held behind one atomic pointer. Each forwarder loads the
// pointer once into a local, tests the table and the entry it needs, and calls through that same
// local, so a table change between test and call cannot turn a tested pointer into null. With no
// table or no entry it gives a neutral answer, such as FALSE, 0 or an empty name.
static std::atomic<const T_CHART_FISH_CALLS*> s_pCalls{nullptr};

// Stores only the pointer. The default atomic order makes entries filled in before this call
// visible to a task that loads the new pointer.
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
  // -1 marks no match, because 0 would read as a record index.
  return c && c->pfnExistingLakeIndex ? c->pfnExistingLakeIndex(pName, s32Start) : -1;
}

BOOLEAN T_CHART_FISH_bIsLakeLoaded(void)
{
  const T_CHART_FISH_CALLS* c = s_pCalls.load();
  return c && c->pfnIsLakeLoaded ? c->pfnIsLakeLoaded() : FALSE;
}

void T_CHART_FISH_vLoadedLakeName(char* pName)
{
  const T_CHART_FISH_CALLS* c = s_pCalls.load();
  // Emptied before the table is tested, so the caller gets a terminated string in every case;
  // pName itself must not be null.
  pName[0] = 0;
  if (c && c->pfnLoadedLakeName) c->pfnLoadedLakeName(pName);
}

void T_CHART_FISH_vSetupQuarrowMenu(U32 u32Index)
{
  const T_CHART_FISH_CALLS* c = s_pCalls.load();
  if (c && c->pfnSetupQuarrowMenu) c->pfnSetupQuarrowMenu(u32Index);
}

void T_CHART_FISH_vResetQuarrowMenuStatus(BOOLEAN bUp)
{
  const T_CHART_FISH_CALLS* c = s_pCalls.load();
  if (c && c->pfnResetQuarrowMenuStatus) c->pfnResetQuarrowMenuStatus(bUp);
}

BOOLEAN T_CHART_FISH_bRenderOverlayDue(S32 s32SequenceNo)
{
  const T_CHART_FISH_CALLS* c = s_pCalls.load();
  return c && c->pfnRenderOverlayDue ? c->pfnRenderOverlayDue(s32SequenceNo) : FALSE;
}

int T_CHART_FISH_s32RenderOverlay(const NAV_VIEW_INFO* pNVI, BITMAP* pBitmap, int nCenterX, int nCenterY, int nLeftX,
                                  int nBottomY, int nRightX, int nTopY, int* ps32SequenceNo)
{
  const T_CHART_FISH_CALLS* c = s_pCalls.load();
  return c && c->pfnRenderOverlay
             ? c->pfnRenderOverlay(pNVI, pBitmap, nCenterX, nCenterY, nLeftX, nBottomY, nRightX, nTopY, ps32SequenceNo)
             : 0;
}
