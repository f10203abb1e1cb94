// The group tree: every stored waypoint, route, track and Trailix is linked somewhere below
// the root group "Home"; a group is a header slot and a chain of body slots of table 0 holding
// 12 link words each (t_nav_twr_group.h). The root's chain is a shared run ending in 0xCFFF
// and the not-shared run from the anchor body in slot 2999. This module builds and checks the
// tree at start, adds, replaces and removes links (in groups and in routes), answers the tree
// queries, and keeps the tree and the store consistent: the garbage collection repairs broken
// links and chains, merges identical items and deletes whatever no group links. Every
// operation takes RES_NAV_DATA itself (it is recursive). Link words that name nothing, loops
// in body chains and groups linked twice are refused or repaired, never followed for ever.
#pragma once

#include "t_nav_twr.h"
#include "t_nav_twr_group.h"

// ---- Start-up and the root ----
// At start: finds the root and runs the collection, or (an upgrade, or no root) erases every
// group slot, builds a new root and links every stored item into it; then the default group from
// 'SNDG'.
void T_NAV_GROUP_DATA_vInitGroups(void);
// The same for a store set up later in the run (an import's, a reload): the tree it holds is
// kept, also in the run of an upgrade, whose rebuild is of the store the unit started with.
void T_NAV_GROUP_DATA_vSettleGroups(void);
BOOLEAN T_NAV_GROUP_DATA_bBuildRootGroup(void);
// A group gets a shared first body and the not-shared anchor body.
BOOLEAN T_NAV_GROUP_DATA_bAddShareLockBody(U16 indexGroup);
void T_NAV_GROUP_DATA_vLinkAllTwrIntoRootGroup(void);
S32 T_NAV_GROUP_DATA_nGetRootGroup(void);  // 0xFFFF before start-up
U16 T_NAV_GROUP_DATA_vGetRootGroupIndex(void);
S32 T_NAV_GROUP_DATA_nGetDefaultGroup(void);
// FALSE unless groupID names a group slot; else the default group, written to 'SNDG'.
BOOLEAN T_NAV_GROUP_DATA_bSetDefaultGroup(U16 groupID);
// A root header without bodies in a new shared slot, made root and default group ('SNDG'), for
// records about to be loaded into the tables; FALSE when no slot is free.
BOOLEAN T_NAV_GROUP_DATA_bCreateRootGroupForLoading(void);
// After loading: the root the records brought in slot 0 becomes root and default group; FALSE,
// and nothing changed, when slot 0 holds no header without a parent.
BOOLEAN T_NAV_GROUP_DATA_bLoadRootGroup(void);
// The tree rebuilt as on an upgrade: every group slot erased, a new root with its two bodies,
// every stored item linked below it; then the default group from 'SNDG' (else the root).
void T_NAV_GROUP_DATA_vReloadGroups(void);

// ---- Groups ----
// Saves a header (filled by the caller, status 16) in a new slot of its kind: its link word or
// 0xFFFF. The caller links it into its parent.
U16 T_NAV_GROUP_DATA_nNewGroup(const GROUP_HEADER* pNewGroup);
BOOLEAN T_NAV_GROUP_DATA_bModifyGroup(U16 indexGroup, const GROUP_HEADER* pGroup);
// Frees the header slots of the group and of every group below it; the bodies and items are
// left for the next collection.
BOOLEAN T_NAV_GROUP_DATA_bDeleteGroup(U16 indexGroup);

// ---- Links ----
// One item into a group, or one waypoint appended to a route (a route link as indexGroup).
BOOLEAN T_NAV_GROUP_DATA_bAddLink(U16 indexGroup, U16 indexLinkToAdd);
// A list of items; entries already linked become 0xFFFF in the list.
BOOLEAN T_NAV_GROUP_DATA_bAddLinks(U16 indexGroup, U16* pLinksToAdd, U32 nLinksToAdd);
BOOLEAN T_NAV_GROUP_DATA_bRemoveLink(U16 indexGroup, U16 indexLinkToRemove);
// Offered for lists of links and of a group's children; neither removes nor copies anything
// (FALSE, 0): callers remove and walk link by link.
BOOLEAN T_NAV_GROUP_DATA_bRemoveLinks(U16 indexGroup, U16* pLinksToRemove, U32 nLinksToRemove);
U16 T_NAV_GROUP_DATA_nGetGroupChildList(U16 indexGroup, U16 startChild, U16* pChildList, U32 lenList);
BOOLEAN T_NAV_GROUP_DATA_bReplaceLink(U16 indexGroup, U16 indexLinkToRemove, U16 indexLinkToAdd);
BOOLEAN T_NAV_GROUP_DATA_bRouteAddLink(U16 indexRoute, U16 indexWaypointToAdd);
// A route rebuilt point by point (its nCount set beforehand): the waypoint (or a copy of the
// route's kind) at place *pIndex, which then grows; *pLastIndex is the point placed before
// (0xFFFF: none). A twin of that point is left out and the count falls by one (FALSE). Lock.
BOOLEAN T_NAV_GROUP_DATA_bRouteAddLinkOnline(U16 indexRoute, U16 indexWaypointToAdd, U32 nCount, U32* pIndex,
                                             U16* pLastIndex);
BOOLEAN T_NAV_GROUP_DATA_bRouteRemoveLink(U16 indexRoute, U16 indexWaypointToRemove);

// ---- Queries ----
BOOLEAN T_NAV_GROUP_DATA_bIsInAnyGroup(U16 indexWaypoint);
// Only groups and routes that are not hidden count. Answered from a table renewed when the tree
// or a route changes (and at most 200 ms old), so a whole overlay frame may ask.
BOOLEAN T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(U16 indexWaypoint);
// Told by the slot and route writers: the visibility table is stale.
void T_NAV_GROUP_DATA_vTreeChanged(void);

// ---- Maintenance ----
// With the root's link word: the whole collection (walk and repair, duplicate merge, sweep).
void T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(U16 groupID);
// The record stream's check of an import by the start's rules. From vStartDropCount on, the
// collections and a rebuilt tree count what they drop: a place emptied (its link names nothing
// sound), a body chain cut, a group slot no group reaches or a rebuilt tree erases, an item
// deleted as linked nowhere. What an unfinished import keeps below the root is not dropped,
// unless bAsStart: then the collections sweep as a start without the import's mark does.
void T_NAV_GROUP_DATA_vStartDropCount(BOOLEAN bAsStart);
// Ends the count: what was dropped. A count above 0 means the caller puts the store back, so the
// delete notices for the autopilot queued meanwhile are withdrawn.
U32 T_NAV_GROUP_DATA_u32EndDropCount(void);
// Every reference to duplicateID becomes originID, then duplicateID is deleted; FALSE always.
BOOLEAN T_NAV_GROUP_DATA_bRemoveDuplicateItemReference(BOOLEAN bNotShared, BOOLEAN bItemType, U32 originID,
                                                        U32 duplicateID);
BOOLEAN T_NAV_GROUP_DATA_bIsValidGroupNavData(U16 nItemUid);
U16 T_NAV_GROUP_DATA_u16Getu7UnitID(void);
// From 'SUID', or worked out from 'SMDL' and 'SENU' and written to 'SUID'.
void T_NAV_GROUP_DATA_vInitUnitID(void);
BOOLEAN T_NAV_GROUP_DATA_bChangeu7UnitID(U16 u7UnitID);
void T_NAV_GROUP_vInitCorvioDeleteData(void);
void T_NAV_GROUP_vSendNavDataBeingDeletedToCorvio(void);
// The waypoints and Trailixs collected for the autopilot's delete notice (tests and callers).
U16 T_NAV_GROUP_u16PendingCorvioDeletes(const U16** ppWaypoints, const U16** ppTrailixs, U16* pu16Trailixs);
void T_NAV_GROUP_DATA_vDisplayGroupNavDataError(const char* pFileName, U32 nLine);
