// Group slots of table 0 and the shared/not-shared split of table 0 and of the route table.
// Group records (a header and a chain of bodies per group) share the 3,000 slots of the unit's
// own waypoint table with the waypoints: shared records are packed from slot 0 up, not-shared
// ones from slot 2999 down, with the separator between them. A group link word is 0xC000 | slot;
// 0xCFFF names slot 2999, the root group's not-shared anchor body. The callers hold
// RES_NAV_DATA unless a line says "lock".
#pragma once

#include "t_nav_twr.h"

enum {
  NAV_GROUP_LINKS = 12,        // link words in one body
  NAV_LINK_NONE = 0xFFFF,      // an empty place, the end of a chain
  NAV_LINK_ANCHOR = 0xCFFF,    // slot 2999, the root's not-shared anchor body
  NAV_LINK_GROUP = 0xC000,     // | slot
  NAV_LINK_ROUTE = 0x8800,     // | route index
  NAV_LINK_TRACK = 0x8000,     // | unit id | track index
  NAV_LINK_TRAILIX = 0x4C00,   // | Trailix index
  NAV_UNIT_ID_MASK = 0x17C0,
};

// The records in memory; their bytes (flash, hash) are those of the waypoint image.
typedef struct {
  U8 u8Status : 6;  // NAV_STATUS_GROUP_HEADER
  U8 bHide : 1;     // nothing below the group is visible
  U8 bWpNotShared : 1;
  U8 u8Icon;        // NAV_ICON_TYPE; the root has HOME1_ICON
  U16 u16Depth;
  U32 u32DateTime;
  U16 u16ParentIndex;  // link of the group last linked into; 0xFFFF for the root
  U16 u16Reserved1;
  U16 u16FirstBodyIndex;  // link of the first body, 0xFFFF for none
  U16 u16Reserved2;
  char sName[NAV_NAME_SIZE];
} GROUP_HEADER_V1;
typedef GROUP_HEADER_V1 GROUP_HEADER;

typedef struct {
  U8 u8Status : 6;  // NAV_STATUS_GROUP_BODY
  U8 bHide : 1;
  U8 bWpNotShared : 1;  // the not-shared run; decides the slot region
  U8 u8Icon;
  U16 u16NextIndex;  // link of the next body; 0xFFFF ends, 0xCFFF goes on at the anchor
  U16 u16Item[NAV_GROUP_LINKS];
} GROUP_BODY_V1;
typedef GROUP_BODY_V1 GROUP_BODY;

typedef union {
  GROUP_HEADER_V1 header;
  GROUP_BODY_V1 body;
} GROUP_SLOT;
static_assert(sizeof(GROUP_HEADER) == 28 && sizeof(GROUP_BODY) == 28, "group records");

// ---- Link words ----
// The slot a group link (or 0xCFFF) names, -1 for any other word.
S32 T_NAV_TWR_s32GroupLinkSlot(U16 u16Link);
BOOLEAN T_NAV_TWR_bIsWaypointLink(U16 u16Link);  // bits 14-15 clear, slot at most 2999
BOOLEAN T_NAV_TWR_bIsRouteLink(U16 u16Link);     // route index (bits 0-10, 12-13) at most 49
S32 T_NAV_TWR_s32RouteOfLink(U16 u16Link);        // -1 unless a route link
BOOLEAN T_NAV_TWR_bIsTrackFormLink(U16 u16Link); // a track word of any unit, index at most 49
BOOLEAN T_NAV_TWR_bIsTrailixLink(U16 u16Link);
U16 T_NAV_TWR_u16GroupLink(U32 u32Slot);  // 0xCFFF for 2999

// ---- Group slots of table 0 ----
// A reserved (status 63) slot of the kind: its link word, 0xFFFF when there is no room.
U16 T_NAV_nAllocGroupSlot(BOOLEAN bNotShared);
void T_NAV_vFreeGroupSlot(U16 slotIndex);  // zeroed, its file deleted (point-of-sale override)
// The raw record of a group link when it holds status 16, 17 or 63; none otherwise.
WAYPOINT* T_NAV_pGetGroupSlot(U16 slotIndex);
// The record of a group link read as a group slot; FALSE as T_NAV_pGetGroupSlot.
BOOLEAN T_NAV_bReadGroupSlot(U16 slotIndex, GROUP_SLOT* pSlot);
// Writes a header or body (status 16 or 17) and its file; a record whose second word links to
// its own slot is refused. Lock.
BOOLEAN T_NAV_bSetGroupSlot(U16 slotIndex, const GROUP_SLOT* pSlot);
BOOLEAN T_NAV_vRoomForWptOrGroup(BOOLEAN bWpNotShared);  // keeps 6 slots by the separator
// Every place of every group body holding u16From gets u16To (a moved route); lock.
void T_NAV_TWR_vReplaceInGroupBodies(U16 u16From, U16 u16To);
// The not-shared bit of the waypoint (any table), group slot or route behind a link.
BOOLEAN T_NAV_bIsNotSharedLink(U16 u16Link);

// ---- Route split (t_nav_twr_route.cpp) ----
S16 T_NAV_s16GetMaxShareRouteIndex(void);  // -1 when none
S16 T_NAV_s16GetMinLockRouteIndex(void);  // 49 when none
// Recounts the route limits; unless bOnlyStatistic moves routes until the two blocks are apart.
void T_NAV_TWR_vStatisticRouteStore(BOOLEAN bOnlyStatistic);
// Moves a route to the end of the table its kind calls for; the new index, the boundary
// reached when there is no room, 0xFFFF for an index above 49. Lock.
U16 T_NAV_u16MoveRoute(U16 nOldIndex);
// A route written to its slot and file with its backup copy (empty: slot and file cleared);
// every point is made local first (a peer's waypoint becomes an equal local one or a temporary
// copy): FALSE for a point 0xFFFF or a copy that finds no room. Lock.
BOOLEAN T_NAV_bSaveRoute(U32 nIndex, const ROUTE* pRoute, BOOLEAN bOverridePointOfSale);
