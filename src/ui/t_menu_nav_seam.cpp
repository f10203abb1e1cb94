#include "t_menu_nav_seam.h"

#include <atomic>

static void s_noName(U32, char* pBuffer, U32 u32Size)
{
  if (pBuffer && u32Size) pBuffer[0] = 0;
}

static std::atomic<MENU_COPY_NAME_FN> s_pfnCopyName{s_noName};

void T_MENU_SEAM_vSetWaypointName(MENU_COPY_NAME_FN pfnCopyName) { s_pfnCopyName.store(pfnCopyName ? pfnCopyName : s_noName); }

void T_MENU_SEAM_vCopyWaypointName(U32 u32Index, char* pBuffer, U32 u32Size) { s_pfnCopyName.load()(u32Index, pBuffer, u32Size); }
