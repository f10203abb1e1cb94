// The record names the menu texts show (waypoints, routes, recorded autopilot tracks), from the
// navigation store above the menus. The store installs its calls at start-up; until then every
// name is empty.
#pragma once

#include "l_types.h"

typedef void (*MENU_COPY_NAME_FN)(U32 u32Index, char* pBuffer, U32 u32Size);

// A null call brings back the empty name.
void T_MENU_SEAM_vSetWaypointName(MENU_COPY_NAME_FN pfnCopyName);
void T_MENU_SEAM_vSetRouteName(MENU_COPY_NAME_FN pfnCopyName);
void T_MENU_SEAM_vSetTrailixName(MENU_COPY_NAME_FN pfnCopyName);
// The record's name within u32Size bytes, terminated.
void T_MENU_SEAM_vCopyWaypointName(U32 u32Index, char* pBuffer, U32 u32Size);
void T_MENU_SEAM_vCopyRouteName(U32 u32Index, char* pBuffer, U32 u32Size);
void T_MENU_SEAM_vCopyTrailixName(U32 u32Index, char* pBuffer, U32 u32Size);
