// Least forms of the navigation store's and the Ethernet task's calls made by the menu drawing;
// each goes when its owner's module is built.
#include "t_menu_nbr.h"

// Navigation store (waypoints, routes and tracks).
void T_NAV_vCopyRouteName(U32, char* pBuffer, U32 u32Size)
{
  if (pBuffer && u32Size >= 2) pBuffer[0] = pBuffer[1] = 0;
}

// Navigation store (waypoints, routes and tracks).
void T_NAV_vCopyTrailixName(U32, char* pBuffer, U32 u32Size)
{
  if (pBuffer && u32Size >= 2) pBuffer[0] = pBuffer[1] = 0;
}

// Ethernet task (unit network).
BOOLEAN T_ETHERNET_bIsEthMenuUp(void) { return FALSE; }
