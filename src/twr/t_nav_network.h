// The peer waypoint tables: up to three peer units' waypoints in tables 1 to 3, the notices of
// changes to this unit's own table for the network layer, and the slices peers send. Addresses
// are IPv4 in host byte order (127.0.0.1 is 0x7F000001).
#pragma once

#include "t_nav_twr.h"

typedef enum { NAV_NETWORK_OP_ADD = 0, NAV_NETWORK_OP_EDIT = 1, NAV_NETWORK_OP_DELETE = 2 } NAV_NETWORK_OP;

// The network layer's sender of a notice: the owner address (0 for this unit's table), the
// first index, the count, the records (none for a deletion) and the NAV_NETWORK_OP.
typedef void (*NAV_WAYPOINT_CALLBACK)(U32 u32Address, U16 u16Index, U16 u16Count, const WAYPOINT* pRecords, U32 u32Op);

// This unit's address from "eth0" (else "eth0:avahi") and the callback; FALSE, and no
// callback, when neither interface has an address.
BOOLEAN T_NAV_NETWORK_bInit(NAV_WAYPOINT_CALLBACK pfWaypointCallback);
S32 T_NAV_NETWORK_nGetPeer(U32 u32IpAddress);     // 0 this unit, 1 to 3 a peer, -1 unknown
S32 T_NAV_NETWORK_nAddPeer(U32 u32IpAddress);     // a new peer finds an empty table; -1 when full
S32 T_NAV_NETWORK_nDeletePeer(U32 u32IpAddress);  // -1 for this unit or an unknown address
S32 T_NAV_NETWORK_nGetMaxWaypointIndex(U32 u32IpAddress);
BOOLEAN T_NAV_NETWORK_bFetchWaypointData(U32 u32IpAddress, U16 u16StartIndex, U16 u16Count, WAYPOINT* pWaypointData);
// A slice a peer sent, applied to the sender's table; FALSE for an unknown sender or operation.
BOOLEAN T_NAV_NETWORK_bSetWaypointData(U32 u32IpAddress, U16 u16StartIndex, U16 u16Count, const WAYPOINT* pWaypointData,
                                       NAV_NETWORK_OP eOperation);
// Tests only: this unit's address and the callback as if from the interface; no peers, nothing
// held back.
void T_NAV_NETWORK_vSetForTest(U32 u32OwnAddress, NAV_WAYPOINT_CALLBACK pfWaypointCallback);
// The navigation screens' group directory, refreshed after every slice (none until set).
void T_NAV_NETWORK_vRegisterRefreshDirectory(void (*pfnRefresh)(void));
