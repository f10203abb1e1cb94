// The shared navigation data as a whole: waypoint and group slots 0 to the highest shared slot,
// then routes 0 to the highest shared route, in the big-endian transfer form of the card files.
// Its CRC-32, the buffer it travels in between units, storing a received block, single-slot
// writes, and a backup of the block.
#pragma once

#include "t_nav_nvram_movinand.h"  // the route files

#include "t_nav_twr.h"
#include "t_nav_twr_space.h"

enum {
  NAV_GROUP_DATA_HEADER = 12,  // CRC, two counts, two reserved words; big-endian
  NAV_TRANSFER_SLOT = 28,
  NAV_TRANSFER_ROUTE = 128,
};

// Transfer form of one slot (by its status: waypoint, group header or group body) or route.
void T_NAV_TWR_vSlotToTransfer(const WAYPOINT* pSlot, U8 au8Out[NAV_TRANSFER_SLOT]);
void T_NAV_TWR_vSlotFromTransfer(const U8 au8In[NAV_TRANSFER_SLOT], WAYPOINT* pSlot);
void T_NAV_TWR_vRouteToTransfer(const ROUTE* pRoute, U8 au8Out[NAV_TRANSFER_ROUTE]);
void T_NAV_TWR_vRouteFromTransfer(const U8 au8In[NAV_TRANSFER_ROUTE], ROUTE* pRoute);

U32 T_NAV_u32HashAllSharedNavData(void);
U32 T_NAV_u32HashAllNavData(void);  // all 3,000 slots and 50 routes
// Over this unit's shared counts of slot and route records at pu8Records.
U32 T_NAV_u32HashAllSharedNavDataInBuffer(const U8* pu8Records);
// Fills a group navigation data buffer (12 + 28 x slots + 128 x routes bytes); the result points
// past the last record. The first expects the caller to hold RES_NAV_DATA, the others take it.
U8* T_NAV_pGetGroupNavData(U8* pu8Buffer);
U8* T_NAV_pBufferSendSyncedGroupNavDataBack(U8* pu8Buffer);
U8* T_NAV_pBufferSendSyncedGroupNavDataToMeshlane(U8* pu8Buffer);
// A peer's block replaces the shared block: its records in slots and routes 0.., the rest of the
// shared range zeroed with its files deleted.
void T_NAV_vStoreAllSyncedGroupNavDataReceived(const U8* pu8Waypoints, U16 u16WaypointCount, const U8* pu8Routes,
                                               U16 u16RouteCount);
void T_NAV_vSaveGpWpSlot(U16 u16Index, const U8* pu8Record);   // transfer form; the file is saved
void T_NAV_vSaveRouteSlot(U16 u16Index, const U8* pu8Route);   // transfer form; file and old route
void T_NAV_vDeleteGpWpSlot(U16 u16Link);
void T_NAV_vDeleteRouteSlot(U16 u16Index);
BOOLEAN T_NAV_bBackupAllWaypointsRoutes(void);   // FALSE while a backup is held
BOOLEAN T_NAV_bRestoreAllWaypointsRoutes(void);  // FALSE without a backup; frees it
void T_NAV_vSolidStoreAllWaypointsRoutes(void);
BOOLEAN T_NAV_bStoreOldRoute(U32 nIndex);
ROUTE* T_NAV_pGetOldRoute(U32 nIndex);
// The navigation task's removal of a deleted waypoint from the current route (none until set).
void T_NAV_TWR_vRegisterCurrentRouteRemoval(void (*pfnRemove)(U16 u16Deleted));

// Neighbours: the route share split and the route files (least forms in t_nav_twr_shared_nbr.cpp).
S16 T_NAV_s16GetMaxShareRouteIndex(void);  // -1: no shared route

// A data space's slots and routes become the shared block (slots and routes 0..count-1, the
// limits follow); FALSE, and nothing changed, when the space has no slots or would reach the
// not-shared items. Lock.
BOOLEAN T_NAV_bReplaceSharedNavDataSpace(NAV_DATA_SPACE* pData);

// ---- Bulk deletion ----
// A stored route deleted with its file and backup; FALSE for an index above 49 or a free
// route. The last-saved-route menu goes when 'CLRT' names it. Takes the lock and leaves it free.
BOOLEAN T_NAV_bDeleteRoute(U32 nIndex, BOOLEAN bOverridePointOfSale);
// Every track, Trailix, route, waypoint and group deleted, the flash storage emptied and the
// root group built again; peers are told that the whole table went. The lock is released
// between items so that drawing goes on.
void T_NAV_vDeleteAllTracksWaypointsRoutes(BOOLEAN bOverridePointOfSale);
// Tracks and routes deleted; the waypoint files only (peers may still be shown the waypoints).
void T_NAV_vDeleteAllTracksWaypointsRoutesForKeepDataOnNetwork(BOOLEAN bOverridePointOfSale);
