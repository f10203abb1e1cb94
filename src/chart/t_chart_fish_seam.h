// Calls of the chart front end and the navigation task into the fish search's lake list above
// them: hot-spot cards, loading the list, its records and the prefix lookup. The fish search
// installs the table at start-up; until then there is no hot-spot card and the list is empty.
#pragma once

#include "l_types.h"

typedef enum { VUSK_MMC0 = 0, VUSK_MMC1 = 1, VUSK_BOTH = 2 } VUSK_LAKE_SOURCE;

typedef struct {
  BOOLEAN (*pfnIsQuarrowCard)(U32 u32Slot);
  BOOLEAN (*pfnLoadLakeList)(VUSK_LAKE_SOURCE eSource);
  U32 (*pfnNumberOfRecords)(void);
  BOOLEAN (*pfnIsRecordValid)(U32 u32Index);
  char* (*pfnGetLakeName)(U32 u32Index);
  S32 (*pfnExistingLakeIndex)(const char* pName, S32 s32Start);
} T_CHART_FISH_CALLS;

// The table stays the caller's and must outlive every call; null takes it away.
void T_CHART_FISH_vSetCalls(const T_CHART_FISH_CALLS* pCalls);
BOOLEAN T_CHART_FISH_bIsQuarrowCard(U32 u32Slot);
// FALSE when the list could not be built.
BOOLEAN T_CHART_FISH_bLoadLakeList(VUSK_LAKE_SOURCE eSource);
U32 T_CHART_FISH_u32NumberOfRecords(void);
BOOLEAN T_CHART_FISH_bIsRecordValid(U32 u32Index);
// Points into the list until its next load; none out of range.
char* T_CHART_FISH_pGetLakeName(U32 u32Index);
// The first record after s32Start whose name begins with pName, or -1.
S32 T_CHART_FISH_s32ExistingLakeIndex(const char* pName, S32 s32Start);
