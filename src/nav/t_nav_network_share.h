// Waypoint sharing between units: the three receive handlers of the navigation task's message
// map, the change sender the store calls, and the request this unit sends. Peers are kept by
// their host-order IPv4 address (127.0.0.1 is 0x7F000001); the messages carry the octet order
// of the socket addresses. A sender is known by the address its connection comes from, and a
// message whose header claims another is dropped; a unit becomes a peer only by accepting a
// request this unit sent it (T_NAV_bSendRequestData), and slices come only from peers.
#pragma once

#include "t_nav_network_share_wire.h"
#include "l_mbox.h"

BOOLEAN T_NAV_bHandleNewDataRequest(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_NAV_bHandleRecieveWaypointArraySlice(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_NAV_bHandleStatus(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);

// The store's notice of a change: u32IpAddress 0 for this unit's own table (sent to every
// destination), else the peer that owns the changed records (sent back to it).
void vWaypointCallback(U32 u32IpAddress, U16 u16Index, U16 u16Count, const WAYPOINT* pWaypointData, U32 eNetworkOp);

// Tests only: every message of this module goes to pfSend instead of the message layer (null:
// the real send); bRequest tells a request from a plain message. The failure count restarts.
typedef BOOLEAN (*NAV_SHARE_SEND_FP)(const GMSG_ADDRESS* pDestination, GMSG_ID_TYPE u32MsgId,
                                     const G_DATA_TYPE* pDataType, void* pvPayload, BOOLEAN bRequest);
void T_NAV_SHARE_vSetSendForTest(NAV_SHARE_SEND_FP pfSend);
// Tests only: no unit counts as asked.
void T_NAV_SHARE_vForgetAskedForTest(void);
