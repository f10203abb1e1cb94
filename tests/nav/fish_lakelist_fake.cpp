// The fish search's lake list as the navigation tests answer it, installed in place of the fish
// search's own calls: hot-spot cards and the loaded lake's place by the hot-menu answers, loads
// noted, the menu's opening and closing noted, and the records the picker tests set.
#include "fish_lakelist_fake.h"

#include <stdio.h>

#include "t_chart_fish_seam.h"
#include "t_nav_calls.h"
#include "t_nav_hotmenu_nbr.h"

std::vector<std::string>& nav_test::QwLakes()
{
  static std::vector<std::string> lakes;
  return lakes;
}

namespace {

U32 NumberOfRecords(void) { return (U32)nav_test::QwLakes().size(); }
BOOLEAN IsRecordValid(U32 u32Index) { return u32Index < nav_test::QwLakes().size(); }
char* GetLakeName(U32 u32Index)
{
  return u32Index < nav_test::QwLakes().size() ? nav_test::QwLakes()[u32Index].data() : nullptr;
}

BOOLEAN IsQuarrowCard(U32 u32Slot)
{
  return u32Slot < 2 ? T_NAV_HOTMENU_NBR_pAnswers()->abQuarrowCard[u32Slot] : FALSE;
}

BOOLEAN LoadLakeList(VUSK_LAKE_SOURCE eSource)
{
  static const char* const notes[3] = {"U_VUSK_bLoadLakeList MMC0", "U_VUSK_bLoadLakeList MMC1",
                                       "U_VUSK_bLoadLakeList BOTH"};
  T_NAV_CALLS_vNote(notes[eSource <= VUSK_BOTH ? eSource : 0]);
  return TRUE;
}

S32 ExistingLakeIndex(const char*, S32 s32Otherwise)
{
  const S32 loaded = T_NAV_HOTMENU_NBR_pAnswers()->s32LoadedLakeIndex;
  return loaded >= 0 ? loaded : s32Otherwise;
}

BOOLEAN IsLakeLoaded(void) { return T_NAV_HOTMENU_NBR_pAnswers()->bLakeLoaded; }
void LoadedLakeName(char* pName) { snprintf(pName, 128, "%s", "LAKE"); }
void SetupQuarrowMenu(U32) { T_NAV_CALLS_vNote("T_QUARROW_vSetupQuarrowMenu"); }
void ResetQuarrowMenuStatus(BOOLEAN) { T_NAV_CALLS_vNote("T_QUARROW_vResetQuarrowMenuStatus"); }

const T_CHART_FISH_CALLS kCalls = {
    .pfnIsQuarrowCard = IsQuarrowCard,
    .pfnLoadLakeList = LoadLakeList,
    .pfnNumberOfRecords = NumberOfRecords,
    .pfnIsRecordValid = IsRecordValid,
    .pfnGetLakeName = GetLakeName,
    .pfnExistingLakeIndex = ExistingLakeIndex,
    .pfnIsLakeLoaded = IsLakeLoaded,
    .pfnLoadedLakeName = LoadedLakeName,
    .pfnSetupQuarrowMenu = SetupQuarrowMenu,
    .pfnResetQuarrowMenuStatus = ResetQuarrowMenuStatus,
    .pfnRenderOverlayDue = nullptr,
    .pfnRenderOverlay = nullptr,
};

[[maybe_unused]] const bool s_bInstalled = (T_CHART_FISH_vSetCalls(&kCalls), true);

}  // namespace
