// The peer waypoint tables (see the header).
#include "t_nav_network.h"

#include <arpa/inet.h>

#include "gsocket.h"
#include "l_mutex.h"
#include "t_nav_twr_later.h"

// Keeps a small table that maps a unit's address to a waypoint table number, so that slices of
// waypoints can be read from, stored in and reported for the right table. Calls that name a unit
// resolve its address through the same lookup, where this unit is table 0 and an unknown address
// gives -1. Local changes go out through one callback, while received slices are written slot by
// slot to the table of their sender. Table and notice state is guarded by the navigation data
// lock. While the multi-waypoint flag is set, notices are only counted, and a later transfer call
// replaces them with one notice.
enum { LOOPBACK = 0x7F000001, PEERS = NAV_WAYPOINT_TABLES };
static U32 s_NavPeers[PEERS];  // 0: this unit, 1 to 3: the peers of tables 1 to 3; 0 = free
static NAV_WAYPOINT_CALLBACK s_pfWaypointCallback;
// Notices held back while the multi-waypoint flag was set; above 0 means a whole-table notice is
// still owed.
static S32 s_s32BulkTransfer;
static void (*s_pfnRefreshDirectory)(void);

// Takes the same resource as the group modules' lock, so peer changes and group walks exclude each
// other.
static void s_lock(void) { L_MUTEX_LockWait(RES_NAV_DATA); }
static void s_unlock(void) { L_MUTEX_Unlock(RES_NAV_DATA); }

BOOLEAN T_NAV_NETWORK_bInit(NAV_WAYPOINT_CALLBACK pfWaypointCallback)
{
  U32 address = 0;
  // The second interface name is tried only when the first gives no address; if both fail, nothing
  // has been changed yet.
  if (!GSOCKET_bGetLocalAddress(&address, "eth0") && !GSOCKET_bGetLocalAddress(&address, "eth0:avahi")) return FALSE;
  s_lock();
  s_NavPeers[0] = ntohl(address);  // the socket layer holds it in network order
  s_pfWaypointCallback = pfWaypointCallback;
  s_unlock();
  return TRUE;
}

void T_NAV_NETWORK_vSetForTest(U32 u32OwnAddress, NAV_WAYPOINT_CALLBACK pfWaypointCallback)
{
  s_lock();
  for (U32& a : s_NavPeers) a = 0;
  s_NavPeers[0] = u32OwnAddress;
  s_pfWaypointCallback = pfWaypointCallback;
  s_s32BulkTransfer = 0;
  s_unlock();
}

void T_NAV_NETWORK_vRegisterRefreshDirectory(void (*pfnRefresh)(void)) { s_pfnRefreshDirectory = pfnRefresh; }

// Addresses are compared in host order. Because 0 counts as this unit, a free entry, also 0, can't
// be matched as a peer.
static BOOLEAN s_isSelf(U32 u32Address) { return u32Address == 0 || u32Address == LOOPBACK || u32Address == s_NavPeers[0]; }

static S32 s_peer(U32 u32Address)
{
  if (s_isSelf(u32Address)) return 0;
  for (S32 n = 1; n < PEERS; n++)
    if (s_NavPeers[n] == u32Address) return n;
  return -1;
}

S32 T_NAV_NETWORK_nGetPeer(U32 u32IpAddress)
{
  s_lock();
  const S32 n = s_peer(u32IpAddress);
  s_unlock();
  return n;
}

// Returns the existing table for a known address and 0 for this unit; -1 means that all peer
// tables are taken.
S32 T_NAV_NETWORK_nAddPeer(U32 u32IpAddress)
{
  s_lock();
  S32 n = s_peer(u32IpAddress);
  for (S32 free = 1; n < 0 && free < PEERS; free++) {
    if (s_NavPeers[free] != 0) continue;
    s_NavPeers[free] = u32IpAddress;
    // Initialised on taking as well as on release, so a new peer doesn't start with the records of
    // an earlier one.
    T_NAV_TWR_vInitWaypointTable(free);
    n = free;
  }
  s_unlock();
  return n;
}

S32 T_NAV_NETWORK_nDeletePeer(U32 u32IpAddress)
{
  s_lock();
  const S32 n = s_peer(u32IpAddress);
  // Table 0 is this unit's own and can't be released: its address gives -1, like an unknown one.
  if (n > 0) {
    s_NavPeers[n] = 0;
    T_NAV_TWR_vInitWaypointTable(n);
  }
  s_unlock();
  return n > 0 ? n : -1;
}

S32 T_NAV_NETWORK_nGetMaxWaypointIndex(U32 u32IpAddress)
{
  const S32 n = T_NAV_NETWORK_nGetPeer(u32IpAddress);
  return n < 0 ? -1 : T_NAV_TWR_nGetMaxUsedWaypointIndex(n);
}

// The end is exclusive: start 2990 with count 10 fits, with count 11 it doesn't.
static BOOLEAN s_sliceFits(U32 u32Start, U32 u32Count) { return u32Start + u32Count <= NAV_WAYPOINTS_PER_TABLE; }

BOOLEAN T_NAV_NETWORK_bFetchWaypointData(U32 u32IpAddress, U16 u16StartIndex, U16 u16Count, WAYPOINT* pWaypointData)
{
  if (!pWaypointData || !s_sliceFits(u16StartIndex, u16Count)) return FALSE;
  s_lock();
  const S32 n = s_peer(u32IpAddress);
  for (U32 i = 0; n >= 0 && i < u16Count; i++) pWaypointData[i] = *T_NAV_TWR_pGetNetworkWaypoint(u16StartIndex + i, n);
  s_unlock();
  return n >= 0;
}

// ---- Notices ----
static void s_notice(U32 u32Address, U32 u32Index, U32 u32Count, const WAYPOINT* pRecords, NAV_NETWORK_OP eOp)
{
  s_lock();
  if (T_NAV_TWR_bGetMultiWaypointFlag())
    s_s32BulkTransfer++;
  else if (s_pfWaypointCallback && s_sliceFits(u32Index, u32Count))
    s_pfWaypointCallback(u32Address, (U16)u32Index, (U16)u32Count, pRecords, eOp);
  // Released only after the callback has returned, so a slow callback holds up other users of the
  // navigation data.
  s_unlock();
}

void T_NAV_NETWORK_vAddWaypoint(U32 u32Index, U32 u32Count, const WAYPOINT* pRecords)
{
  if (pRecords) s_notice(0, u32Index, u32Count, pRecords, NAV_NETWORK_OP_ADD);
}

void T_NAV_NETWORK_vEditWaypoint(U32 u32Index, U32 u32Count, const WAYPOINT* pRecords, U32 u32Table)
{
  if (pRecords && u32Table < PEERS) s_notice(u32Table ? s_NavPeers[u32Table] : 0, u32Index, u32Count, pRecords, NAV_NETWORK_OP_EDIT);
}

void T_NAV_NETWORK_vDeleteWaypoint(U32 u32Index, U32 u32Count, U32 u32Table)
{
  if (u32Table < PEERS) s_notice(u32Table ? s_NavPeers[u32Table] : 0, u32Index, u32Count, nullptr, NAV_NETWORK_OP_DELETE);
}

void T_NAV_NETWORK_vMultiWaypointTransfer(void)
{
  s_lock();
  if (s_s32BulkTransfer > 0) {
    // With 5 notices held back and the flag still set, the count drops to 1 and nothing is sent;
    // the next call after the flag clears sets it to 0 and sends one notice.
    s_s32BulkTransfer = T_NAV_TWR_bGetMultiWaypointFlag() ? 1 : 0;
    if (!s_s32BulkTransfer && s_pfWaypointCallback)
      s_pfWaypointCallback(0, 0, NAV_WAYPOINTS_PER_TABLE, T_NAV_TWR_pGetNetworkWaypoint(0, 0), NAV_NETWORK_OP_EDIT);
  }
  s_unlock();
}

// ---- Received slices ----
static BOOLEAN s_isWaypoint(const WAYPOINT& w) { return w.u8Status >= NAV_STATUS_WAYPOINT && w.u8Status <= NAV_STATUS_MOB; }

static BOOLEAN s_apply(S32 nTable, U32 u32Start, U32 u32Count, const WAYPOINT* pData, NAV_NETWORK_OP eOp)
{
  for (U32 i = 0; i < u32Count; i++) {
    const U32 slot = u32Start + i;
    const BOOLEAN bStore = (eOp == NAV_NETWORK_OP_ADD || eOp == NAV_NETWORK_OP_EDIT) && pData && s_isWaypoint(pData[i]);
    // An edit whose record has status 0 empties the slot, whereas an add with such a record leaves
    // it alone. Only a delete works without records.
    const BOOLEAN bDelete = eOp == NAV_NETWORK_OP_DELETE || (eOp == NAV_NETWORK_OP_EDIT && pData && pData[i].u8Status == 0);
    if (bStore) T_NAV_TWR_nAddNetworkWaypoint(slot, &pData[i], nTable);
    if (bDelete) T_NAV_TWR_bDeleteNetworkWaypoint(slot, nTable);
  }
  return TRUE;
}

BOOLEAN T_NAV_NETWORK_bSetWaypointData(U32 u32IpAddress, U16 u16StartIndex, U16 u16Count, const WAYPOINT* pWaypointData,
                                       NAV_NETWORK_OP eOperation)
{
  BOOLEAN bDone = FALSE;
  s_lock();
  const S32 n = s_peer(u32IpAddress);
  const BOOLEAN bKnownOp = eOperation == NAV_NETWORK_OP_ADD || eOperation == NAV_NETWORK_OP_EDIT || eOperation == NAV_NETWORK_OP_DELETE;
  // a slice past slot 2999 is refused whole (the sum is taken in 32 bits: no 16-bit wrap)
  if (n >= 0 && bKnownOp && s_sliceFits(u16StartIndex, u16Count)) {
    // A flag that is already set belongs to an outer bulk change, so it's neither set nor cleared
    // here.
    const BOOLEAN bBulk = u16Count > 1 && !T_NAV_TWR_bGetMultiWaypointFlag();
    if (bBulk) T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
    bDone = s_apply(n, u16StartIndex, u16Count, pWaypointData, eOperation);
    if (bBulk) T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
  }
  s_unlock();
  // Called after the unlock, and also when the slice was refused.
  if (s_pfnRefreshDirectory) s_pfnRefreshDirectory();
  return bDone;
}
