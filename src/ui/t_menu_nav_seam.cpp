#include "t_menu_nav_seam.h"

#include <atomic>

static void s_noName(U32, char* pBuffer, U32 u32Size)
{
  if (pBuffer && u32Size) pBuffer[0] = 0;
  if (pBuffer && u32Size >= 2) pBuffer[1] = 0;  // empty in a Unicode language too
}

static std::atomic<MENU_COPY_NAME_FN> s_pfnWaypointName{s_noName}, s_pfnRouteName{s_noName}, s_pfnTrailixName{s_noName};

void T_MENU_SEAM_vSetWaypointName(MENU_COPY_NAME_FN pfnCopyName) { s_pfnWaypointName.store(pfnCopyName ? pfnCopyName : s_noName); }
void T_MENU_SEAM_vSetRouteName(MENU_COPY_NAME_FN pfnCopyName) { s_pfnRouteName.store(pfnCopyName ? pfnCopyName : s_noName); }
void T_MENU_SEAM_vSetTrailixName(MENU_COPY_NAME_FN pfnCopyName) { s_pfnTrailixName.store(pfnCopyName ? pfnCopyName : s_noName); }

void T_MENU_SEAM_vCopyWaypointName(U32 u32Index, char* pBuffer, U32 u32Size) { s_pfnWaypointName.load()(u32Index, pBuffer, u32Size); }
void T_MENU_SEAM_vCopyRouteName(U32 u32Index, char* pBuffer, U32 u32Size) { s_pfnRouteName.load()(u32Index, pBuffer, u32Size); }
void T_MENU_SEAM_vCopyTrailixName(U32 u32Index, char* pBuffer, U32 u32Size) { s_pfnTrailixName.load()(u32Index, pBuffer, u32Size); }
