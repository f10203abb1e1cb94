// Navigation data spaces: a descriptor of one set of navigation tables (waypoint and group
// slots, routes, track headers, Trailix headers) outside the store, for the selected export
// and the card import. Every EX operation takes a descriptor first; the null descriptor
// (DEFAULT_NAV_DATA_SPACE) means the store itself, through the store's own operation with its
// locking, flash files and peer notices. On a buffer nothing is locked or saved: a buffer
// belongs to the one operation that made it. Also the import buffer (tables without a
// descriptor, filled at its mark) and the content searches inside the store's groups.
#pragma once

#include "t_nav_twr.h"
#include "t_nav_twr_group.h"

typedef struct {
  WAYPOINT* pWaypoint;  // u16WaypointCount waypoint and group slots
  ROUTE* pRoute;
  TRACK_HEADER* pTrackHeader;  // headers only: a space holds no deltas
  TRAILIX_HEADER* pTrailixHeader;
  U16 u16TrailixCount;
  U16 u16WaypointCount;
  U16 u16RouteCount;
  U16 u16TrackCount;
} NAV_DATA_SPACE;

#define DEFAULT_NAV_DATA_SPACE ((NAV_DATA_SPACE*)nullptr)

// ---- Waypoint and group slots ----
// Store: T_NAV_pGetWaypoint. Buffer: slot nIndex below the count.
WAYPOINT* T_NAV_pGetWaypointEX(NAV_DATA_SPACE* pData, U32 nIndex);
// Buffer: a record of status 1 to 3 into the lowest free slot (its index); a full buffer is
// collected and gives 0xFFFF. Unless bImport the name is made wide in a Unicode language.
U16 T_NAV_u16WaypointAddEX(NAV_DATA_SPACE* pData, const WAYPOINT* pWaypoint, BOOLEAN bImport);
U16 T_NAV_nAddWaypointEX(NAV_DATA_SPACE* pData, const WAYPOINT* pWaypoint, BOOLEAN bImport);
// Buffer: a used slot is zeroed (TRUE).
BOOLEAN T_NAV_bDeleteWaypointEX(NAV_DATA_SPACE* pData, U32 nIndex, BOOLEAN bOverridePointOfSale);
BOOLEAN T_NAV_bWaypointsExistEX(NAV_DATA_SPACE* pData);
// A local waypoint of equal content (status 1 or 3): the store asks the navigation screens.
U16 T_NAV_TWR_u16FindWaypointEX(NAV_DATA_SPACE* pData, const WAYPOINT* pWaypoint);

// Group slots: a buffer takes the lowest free slot whatever the kind, knows no anchor body
// (0xCFFF names slot 2999 only where reading), and writes headers and bodies as they are.
U16 T_NAV_nAllocGroupSlotEX(NAV_DATA_SPACE* pData, BOOLEAN bNotShared);
void T_NAV_vFreeGroupSlotEX(NAV_DATA_SPACE* pData, U16 slotIndex);
WAYPOINT* T_NAV_pGetGroupSlotEX(NAV_DATA_SPACE* pData, U16 slotIndex);
BOOLEAN T_NAV_bReadGroupSlotEX(NAV_DATA_SPACE* pData, U16 slotIndex, GROUP_SLOT* pSlot);
BOOLEAN T_NAV_bSetGroupSlotEX(NAV_DATA_SPACE* pData, U16 slotIndex, const GROUP_SLOT* pSlot);
// The first header with no parent named "Home" in the current language; none for the store.
WAYPOINT* T_NAV_pGetRootGroupSlotEX(NAV_DATA_SPACE* pData);
U16 T_NAV_vGetRootGroupIDEx(NAV_DATA_SPACE* pData);  // its link word, 0xFFFF when none
BOOLEAN T_NAV_bIsNotSharedLinkEX(NAV_DATA_SPACE* pData, U16 indexLink);

// ---- Routes ----
ROUTE* T_NAV_pGetRouteEX(NAV_DATA_SPACE* pData, U32 nIndex);
U16 T_NAV_u16FindAvailableRouteEX(NAV_DATA_SPACE* pData, BOOLEAN bNotShared);
U16 T_NAV_u16RouteAddEX(NAV_DATA_SPACE* pData, const ROUTE* pRoute);
U16 T_NAV_nAddRouteEX(NAV_DATA_SPACE* pData, const ROUTE* pRoute);  // store: 'CLRT' names it
void T_NAV_vSaveRouteEX(NAV_DATA_SPACE* pData, U32 nIndex, const ROUTE* pRoute, BOOLEAN bOverridePointOfSale);
void T_NAV_vRouteStoreEX(NAV_DATA_SPACE* pData, U32 nIndex, const ROUTE* pRoute, BOOLEAN bOverridePointOfSale);
BOOLEAN T_NAV_bDeleteRouteEX(NAV_DATA_SPACE* pData, U32 nIndex, BOOLEAN bOverridePointOfSale);
// Store: as T_NAV_bCompareRoutes. Buffer: a stored route against a route of the space, point by
// point through the records they name (28 bytes equal); the not-shared and hide bits are not
// compared.
BOOLEAN T_NAV_bCompareRoutesEX(const ROUTE* pRoute1, const ROUTE* pRoute2, NAV_DATA_SPACE* pData);
BOOLEAN T_NAV_bCompareRoutes(const ROUTE* pRoute1, const ROUTE* pRoute2);
U16 T_NAV_u16FindRouteEx(const ROUTE* pRoute, NAV_DATA_SPACE* pData);  // lowest equal stored route

// ---- Tracks and Trailixs ----
TRACK_HEADER* T_NAV_pGetTrackHeaderEX(NAV_DATA_SPACE* pData, U32 nIndex);
// Buffer: the header, dated u32DateTime and named sName (or "%02d" of the index + 1), at
// u16TrackIndex (at most 49, else 0xFFFF): a selection keeps a track at its store index.
U16 T_NAV_nAddTrackEX(NAV_DATA_SPACE* pData, const TRACK* pTrack, U32 u32DateTime, const char* sName,
                      BOOLEAN bOverridePointOfSale, U16 u16TrackIndex);
void T_NAV_vDeleteTrackEX(NAV_DATA_SPACE* pData, U32 nIndex, BOOLEAN bOverridePointOfSale);
BOOLEAN T_NAV_bGetTrackVisibilityEX(NAV_DATA_SPACE* pData, U32 nIndex);
TRAILIX_HEADER* T_NAV_pGetTrailixHeaderEX(NAV_DATA_SPACE* pData, U32 nIndex);
// Buffer only (the store refuses with 0xFFFF): the lowest free entry, collected once when full.
U16 T_NAV_nAddTrailixHeaderEX(NAV_DATA_SPACE* pData, const TRAILIX_HEADER* pTrailixHeader, BOOLEAN bOverridePointOfSale);
// Buffer only (the store form only logs): entry nIndex zeroed.
void T_NAV_vDeleteTrailixEX(NAV_DATA_SPACE* pData, U32 nIndex, BOOLEAN bOverridePointOfSale);

// ---- The selection space and the import buffer ----
void T_NAV_vInitializeNavDataBuffer(void);
NAV_DATA_SPACE* T_NAV_nGetSelectNavDataSpace(void);  // none before the initialisation
void T_NAV_vFreeNavDataBuffer(void);
void T_NAV_vInitializeImportingBuffer(void);
void T_NAV_vFreeImportingBuffer(void);
// The import buffer is written at its mark (T_NAV_TWR_vSetMaxUsedWaypointIndexMMC); the mark is
// not advanced. A root group (status 16 or 17) goes to slot 0 and raises the mark to 1.
U16 T_NAV_nReplaceRootGroup(const WAYPOINT* pWaypoint, BOOLEAN bImport);
U16 T_NAV_nAddGroupFromMMC(const WAYPOINT* pWaypoint, BOOLEAN bImport);
U16 T_NAV_nAddWaypointFromMMC(const WAYPOINT* pWaypoint, BOOLEAN bImport);
U16 T_NAV_u16ReplaceRootGroup(const WAYPOINT* pWaypoint);
U16 T_NAV_u16GroupAddFromMMC(const WAYPOINT* pWaypoint);
U16 T_NAV_u16WaypointAddFromMMC(const WAYPOINT* pWaypoint);
WAYPOINT* T_NAV_pGetWaypointFromMMC(U32 nIndex);
WAYPOINT* T_NAV_pGetWaypointDataSpaceOnMMC(void);
WAYPOINT* T_NAV_pGetGroupSlotFromMMC(U16 slotIndex);  // 0xCFFF: the slot at the mark
WAYPOINT* T_NAV_pGetRootSlotFromMMC(void);
ROUTE* T_NAV_pGetRouteFromMMC(U32 nIndex);
void T_NAV_vSaveRouteFromMMC(U32 nIndex, const ROUTE* pRoute);
U16 T_NAV_u16FindAvailableRouteFromMMC(void);
TRACK_HEADER* T_NAV_pGetTrackHeaderFromMMC(U32 nIndex);
U16 T_NAV_nAddTrackFromMMC(const TRACK_HEADER* pTrack, U32 u32DateTime);  // lock
TRAILIX_HEADER* T_NAV_pGetTrailixHeaderFromMMC(U32 nIndex);
U16 T_NAV_nAddTrailixHeaderFromMMC(const TRAILIX_HEADER* pTrailixHeader, U32 u32DateTime);  // lock

// ---- Content searches in the store's groups ----
// The first item of the kind in the group equal to pItem (a WAYPOINT, a group header slot,
// ROUTE, TRACK_HEADER or TRAILIX_HEADER): its link word, 0xFFFF when none.
U16 T_NAV_u16FindInGroup(COMPARE_STYLE compareStyle, const void* pItem, U16 u16Group);
// The group holds an item of the same kind and content as the item behind the link.
BOOLEAN T_NAV_bHasSameContentLinkInTargetGroup(U16 indexGroup, U16 nUidLinkToAdd);
// A route linked in the group equals pRoute, whose points name the space's records.
BOOLEAN T_NAV_bFindRouteInGroup(const ROUTE* pRoute, NAV_DATA_SPACE* pData, U16 u16Group);
BOOLEAN T_NAV_bGroupCompare(const GROUP_HEADER* pGroup1, const GROUP_HEADER* pGroup2);
// The group's chain (through the anchor) holds the link word itself.
BOOLEAN T_NAV_TWR_bGroupHoldsLink(U16 u16Group, U16 u16Link);

// ---- Maintenance of a space ----
// The collection of a space from its group: what no group of the space links is deleted (the
// store: its own collection).
void T_NAV_GROUP_DATA_vScanGroupForGarbageCollectionEX(NAV_DATA_SPACE* pData, U16 groupID);

// ---- The group tree of a space (t_nav_group_data_ex.cpp) ----
// The null space: the store's operation of the same name. A buffer: a header into a new slot
// of the buffer (its link word or 0xFFFF).
U16 T_NAV_GROUP_DATA_nNewGroupEX(NAV_DATA_SPACE* pData, const GROUP_HEADER* pNewGroup);
BOOLEAN T_NAV_GROUP_DATA_bModifyGroupEX(NAV_DATA_SPACE* pData, U16 indexGroup, const GROUP_HEADER* pGroup);
// The header slots of the group and of every group below it freed.
BOOLEAN T_NAV_GROUP_DATA_bDeleteGroupEX(NAV_DATA_SPACE* pData, U16 indexGroup);
// A buffer: the item into the group's run (the root's not-shared items into the anchor run), a
// body appended when the run is full, FALSE when the run holds it already; a route link as
// indexGroup appends a waypoint of the space unless the route holds it anywhere or is full.
BOOLEAN T_NAV_GROUP_DATA_bAddLinkEX(NAV_DATA_SPACE* pData, U16 indexGroup, U16 indexLinkToAdd);
BOOLEAN T_NAV_GROUP_DATA_bRouteAddLinkEX(NAV_DATA_SPACE* pData, U16 indexRoute, U16 indexWaypointToAdd);
// A buffer: the first place holding the link in the whole chain emptied; a body left empty is
// unhooked and freed (never the anchor). A route link as indexGroup removes a route point.
BOOLEAN T_NAV_GROUP_DATA_bRemoveLinkEX(NAV_DATA_SPACE* pData, U16 indexGroup, U16 indexLinkToRemove);
BOOLEAN T_NAV_GROUP_DATA_bRouteRemoveLinkEX(NAV_DATA_SPACE* pData, U16 indexRoute, U16 indexWaypointToRemove);
BOOLEAN T_NAV_GROUP_DATA_bReplaceLinkEX(NAV_DATA_SPACE* pData, U16 indexGroup, U16 indexLinkToRemove, U16 indexLinkToAdd);
