// Store operations of the flash files, the peer tables, the groups and the duplicate and
// declutter tables that the waypoint operations call, declared together for the store's modules
// (t_nav_data.cpp, t_nav_network.cpp and t_nav_twr_list.cpp define them).
#pragma once

#include "t_nav_nvram_movinand.h"
#include "t_nav_twr.h"

// Flash files (t_nav_nvram_movinand.h) and the upgrade of old waypoint files at start.
void T_NAV_DATA_vFixBadAnchorixIcon(U16 u16Slot, U8 u8Version, WAYPOINT* pWaypoint);
void T_NAV_DATA_vRewriteFlaggedWaypoints(WAYPOINT* pWaypoints);

// Notices to peer units about table 0.
void T_NAV_NETWORK_vAddWaypoint(U32 u32Index, U32 u32Count, const WAYPOINT* pRecords);
void T_NAV_NETWORK_vEditWaypoint(U32 u32Index, U32 u32Count, const WAYPOINT* pRecords, U32 u32Flags);
void T_NAV_NETWORK_vDeleteWaypoint(U32 u32Index, U32 u32Count, U32 u32Flags);
void T_NAV_NETWORK_vMultiWaypointTransfer(void);

// Groups: the root group at start, links, the error sink.
#include "t_nav_group_data.h"

// Duplicate marks and declutter values; the full rescans do nothing while suppressed.
typedef enum { DCLTR_TABLE_RIGHT = 0, DCLTR_TABLE_LEFT = 1, DCLTR_TABLE_BOTH = 2 } DCLTR_TABLE;
void T_NAV_TWR_vSetDuplicateFlag(U32 nSrcIdx, U32 nCompareIdx);
void T_NAV_TWR_vScanForDuplicates(void);
void T_NAV_TWR_vTemporarilyDisableScanForDuplicates(BOOLEAN bDisable);
void T_NAV_TWR_vDeclutterWaypointsAdd(U32 nAddIndex);
void T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE eTable);
void T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(BOOLEAN bDisable);
