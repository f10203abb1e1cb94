// The lake-list calls handed at start-up to the chart front end and the navigation task below.
#include "t_chart_fish_seam.h"
#include "u_vusk.h"

static BOOLEAN s_loadLakeList(VUSK_LAKE_SOURCE eSource)
{
  return U_VUSK_bLoadLakeList(eSource == VUSK_BOTH ? BOTH : eSource == VUSK_MMC1 ? MMC1 : MMC0);
}

static const T_CHART_FISH_CALLS s_calls = {
    .pfnIsQuarrowCard = U_VUSK_bIsQuarrowCard,
    .pfnLoadLakeList = s_loadLakeList,
    .pfnNumberOfRecords = U_VUSK_u32NumberOfRecords,
    .pfnIsRecordValid = U_VUSK_bIsRecordValid,
    .pfnGetLakeName = U_VUSK_pGetLakeName,
    .pfnExistingLakeIndex = U_VUSK_s32ExistingLakeIndex,
};

[[maybe_unused]] static const bool s_bInstalled = (T_CHART_FISH_vSetCalls(&s_calls), true);
