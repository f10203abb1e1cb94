// Helpers the store's files share; included only inside src/twr.
#pragma once

#include "t_nav_twr.h"
#include "t_nav_twr_group.h"

enum { NAV_LONG_NAME_SIZE = 20 };  // route and track names
// In a Unicode language: a narrow name made 16-bit within its field of u32Size bytes (a name
// that does not fit loses its last characters and its terminator); a wide name is left alone.
void T_NAV_TWR_vWidenName(char* pName, U32 u32Size);
// The name of a newly added (not imported) waypoint: the next default name when empty, and
// the wide form and mark of the Unicode languages.
void T_NAV_TWR_vCompleteWaypointName(WAYPOINT* pWaypoint);
// 'IDTM', 0 when unreadable.
U32 T_NAV_TWR_u32Now(void);
// For the route, track and Trailix modules: the route copies as last written to flash, the
// separator switch, and the Trailix counts (nChange +1 for a stored one, -1 for a deleted one).
ROUTE* T_NAV_TWR_pGetRouteBackup(U32 nIndex);
BOOLEAN T_NAV_TWR_bIsShareLockSeperatorDisabled(void);
void T_NAV_TWR_vCountTrailix(U32 u32Slot, S32 nChange);
S32 T_NAV_TWR_nGetMaxUsedTrailixIndex(void);
// The tables as they stand (an import's, before its saves are put in place) settled as a start
// settles them: hashes and counts, the group tree found and collected or rebuilt (for want of a
// root, never for an upgrade). Its saves go into the bulk the caller holds open.
void T_NAV_TWR_vSettleTables(void);
// The record of an index as stored (no name conversion); none as T_NAV_pGetWaypoint.
WAYPOINT* T_NAV_TWR_pStoredWaypoint(U32 nIndex);
// A group record read from or written into its 28-byte slot, field by field.
void T_NAV_TWR_vGroupFromRecord(const WAYPOINT* pRecord, GROUP_SLOT* pSlot);
void T_NAV_TWR_vGroupToRecord(const GROUP_SLOT* pSlot, WAYPOINT* pRecord);
// For the bulk operations: the highest shared slot of table 0, and every slot of table 0
// freed at once (pfnFreed, which may be none, told each used slot first).
void T_NAV_TWR_vSetMaxShareWaypointIndex(S32 nIndex);
void T_NAV_TWR_vFreeLocalTable(void (*pfnFreed)(U32 u32Slot));
// A slot record of a transfer (waypoint or group slot) into slot u32Slot of table 0 as it is:
// flash written (point-of-sale override), the highest used index and the hash renewed; peers
// are not told. Lock.
void T_NAV_TWR_vStoreTransferredSlot(U32 u32Slot, const WAYPOINT* pRecord);
