// Waypoint sharing between units (see the header).
#include "t_nav_network_share.h"

#include "h_database.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "t_nav_task.h"
#include "u_gmsg.h"
#include "u_networkdest.h"

// Lets units hold copies of each other's waypoints. A request from another unit registers it as a
// destination, is accepted, is followed by this unit's own table and, when the sender is not yet a
// peer, by a request back. An awaited acceptance turns the sender into a peer, and from then on
// its slices are written to the store. Changes the store reports go out through vWaypointCallback,
// to the registered destinations or to the peer owning the records. Each handler checks sender and
// payload before acting, and logs and drops what fails.
enum { SEND_ERRORS_BEFORE_DROP = 10 };

// Failed change sends in a row, counted over all destinations together, so a success to one
// restarts the count for the others.
static U32 s_u32SendConsecutiveErrorCount;
static NAV_SHARE_SEND_FP s_pfSendForTest;

void T_NAV_SHARE_vSetSendForTest(NAV_SHARE_SEND_FP pfSend)
{
  s_pfSendForTest = pfSend;
  s_u32SendConsecutiveErrorCount = 0;
}

// The one way out for this module's messages. A request differs from a plain message in that its
// reply can be matched to it, which s_answersRegistration relies on.
static BOOLEAN s_send(const GMSG_ADDRESS* pDestination, GMSG_ID_TYPE id, const G_DATA_TYPE* pType, void* pv, BOOLEAN bRequest)
{
  if (s_pfSendForTest) return s_pfSendForTest(pDestination, id, pType, pv, bRequest);
  return bRequest ? U_GMSG_bRequest(M_NAV, pDestination, id, pType, pv, 0)
                  : U_GMSG_bSendMsgNoReply(M_NAV, pDestination, id, pType, pv, 0);
}

// ---- The units this unit asked ----
// A unit becomes a peer only by accepting a request this unit sent it: the addresses (host
// order) asked for their waypoints and not yet answered, the oldest given up when all are taken.
// Only the navigation task's thread reads and writes them.
enum { NAV_SHARE_ASKED = 8 };
// A slot holding 0 is free, so address 0 can never count as asked.
static U32 s_au32Asked[NAV_SHARE_ASKED];
static U32 s_u32AskedNext;

static void s_asked(U32 u32Ip)
{
  for (U32 a : s_au32Asked)
    if (a == u32Ip) return;
  // Slots are taken in turn: the ninth different address goes into slot 0, whatever that still
  // holds.
  s_au32Asked[s_u32AskedNext] = u32Ip;
  s_u32AskedNext = (s_u32AskedNext + 1) % NAV_SHARE_ASKED;
}

// TRUE when u32Ip was asked, which it no longer is.
static BOOLEAN s_answered(U32 u32Ip)
{
  // The entry is cleared as it is found, so one request admits one acceptance and a repeated one
  // finds nothing.
  for (U32& a : s_au32Asked)
    if (u32Ip != 0 && a == u32Ip) return a = 0, TRUE;
  return FALSE;
}

void T_NAV_SHARE_vForgetAskedForTest(void)
{
  for (U32& a : s_au32Asked) a = 0;
  s_u32AskedNext = 0;
}

BOOLEAN T_NAV_bSendRequestData(const GMSG_ADDRESS* pAddress, U32 u32RegisterFlag, BOOLEAN bRequest)
{
  NAVRequestDataType request = {u32RegisterFlag, 0};
  const BOOLEAN sent = s_send(pAddress, GMSG_ID_NAV_REQUEST_DATA, &DT_NAV_REQUEST_DATA, &request, bRequest);
  // Noted only for a registration that went out as a request: a plain message gets no matched
  // reply, and unregistering must not open the way for an acceptance. The socket address is
  // swapped because the list is in host order.
  if (sent && bRequest && u32RegisterFlag == 1 && pAddress->MsgAddressType == GMSG_ADDRESS_TYPE_SOCKET)
    s_asked(__builtin_bswap32(pAddress->uAddr.Socket.u32Address));
  return sent;
}

// A failed read or an invalid setting counts as not sharing.
static BOOLEAN s_sharing(void)
{
  BOOLEAN bShare = FALSE, bValid = FALSE;
  return H_DATABASE_bFetchBoolean(FCC("SEND"), &bShare, &bValid, nullptr) && bValid && bShare;
}

// The store keeps peers in host order; a socket address holds the octets in memory order.
static U32 s_swap(U32 u) { return __builtin_bswap32(u); }

// The sender, known by the address its connection comes from: a header that claims another
// address (or a message whose connection is not known) is no sender's.
static const GMSG_ADDRESS* s_sender(const GMSG_INFO* m, const char** ppcWhy)
{
  const GMSG_ADDRESS* a = &m->pMsgHeader->SrcAddress;
  if (a->MsgAddressType != GMSG_ADDRESS_TYPE_SOCKET) return *ppcWhy = "not a socket address", nullptr;
  if (!U_GMSG_pKnownSender(m)) return *ppcWhy = "the header claims another address than the connection's", nullptr;
  return a;
}

// The address as the header states it, unchecked, so it serves the log lines alone; null when it
// is not a socket address.
static const GMSG_ADDRESS* s_claimed(const GMSG_INFO* m)
{
  const GMSG_ADDRESS* a = &m->pMsgHeader->SrcAddress;
  return a->MsgAddressType == GMSG_ADDRESS_TYPE_SOCKET ? a : nullptr;
}

static const U8* s_body(const GMSG_INFO* m) { return (const U8*)m->pRawMsg; }
// A missing payload counts as length 0, whatever size the header gives, and the decoders then
// refuse it.
static U32 s_length(const GMSG_INFO* m) { return m->pRawMsg ? m->pMsgHeader->u32MsgSize : 0; }

static void s_dropped(const char* pcHandler, const char* pcWhy, const GMSG_ADDRESS* pFrom, U32 u32Connection)
{
  log_me("%s: dropped from %08X (connection %08X): %s\n", pcHandler,
         pFrom ? (unsigned)pFrom->uAddr.Socket.u32Address : 0u, (unsigned)u32Connection, pcWhy);
}

// ---- Request ----
static BOOLEAN s_isWaypoint(U32 u32Slot)
{
  const WAYPOINT* w = T_NAV_TWR_pGetNetworkWaypoint(u32Slot, 0);
  return w && w->u8Status >= NAV_STATUS_WAYPOINT && w->u8Status <= NAV_STATUS_MOB;
}

// One past the highest slot that holds a waypoint: the store's mark counts the group records
// kept in the table too, and is never below 1.
static S32 s_waypointSlots(void)
{
  // Held over the whole scan, so the mark and the slots read belong to the same state of the
  // table. With a mark of 5, groups in slots 3 and 4 and a waypoint in slot 2, the result is 3;
  // with no waypoint at all it is 0.
  L_MUTEX_LockWait(RES_NAV_DATA);
  S32 n = T_NAV_NETWORK_nGetMaxWaypointIndex(0);
  while (n > 0 && !s_isWaypoint((U32)n - 1)) n--;
  L_MUTEX_Unlock(RES_NAV_DATA);
  return n;
}

// Sends slots 0 to n - 1 as one add slice, including any group records between the waypoints. With
// no waypoint nothing is sent, and the peer gets just the acceptance.
static void s_sendAllWaypointsToPeer(const GMSG_ADDRESS* pDestination)
{
  const S32 n = s_waypointSlots();
  if (n < 1) {
    log_me("T_NAV_bGetArraySliceForDestination: s32Count less than zero.\n");
    log_me("NAV_vSendAllWaypointsToPeer: T_NAV_bGetArraySliceForDestination() returned FALSE!\n");
    return;
  }
  WAYPOINT* pRecords = (WAYPOINT*)H_MEMORY_pvMallocNoWait((size_t)n * sizeof(WAYPOINT));
  if (!pRecords) {
    log_me("T_NAV_bGetArraySliceForDestination: H_MEMORY_pvMalloc() failed!\n");
    log_me("NAV_vSendAllWaypointsToPeer: T_NAV_bGetArraySliceForDestination() returned FALSE!\n");
    return;
  }
  DynamicWaypointArraySlice slice = {NAV_NETWORK_OP_ADD, 0, n, {n, pRecords}};
  log_me("T_NAV_bGetArraySliceForDestination: slice->s32StartIndex = %d slice->s32Count = %d\n", 0, n);
  T_NAV_NETWORK_bFetchWaypointData(0, 0, (U16)n, pRecords);
  if (!s_send(pDestination, GMSG_ID_NAV_RECEIVE_DATA, &DT_DYNAMIC_WAYPOINT_ARRAY_SLICE, &slice, FALSE))
    log_me("NAV_vSendAllWaypointsToPeer: Failed!\n");
  H_MEMORY_vFree(pRecords);
}

// Answers a refusal and an unregistration alike: the other unit is forgotten as a peer here, and
// the status makes its T_NAV_bHandleStatus forget this unit in turn.
static void s_decline(MBOX Mailbox, GMSG_INFO* m, U32 u32Ip)
{
  T_NAV_NETWORK_nDeletePeer(u32Ip);
  U_GMSG_bReplyWithStatus(Mailbox, m, GMSG_ID_NAV_REQUEST_DATA);
}

// Returns TRUE on every path, also for a dropped message, so the result does not tell whether the
// request was accepted.
BOOLEAN T_NAV_bHandleNewDataRequest(MBOX Mailbox, GMSG_INFO* m, void*, void*)
{
  const char* why = nullptr;
  const GMSG_ADDRESS* from = s_sender(m, &why);
  NAVRequestDataType request;
  if (!from || !T_NAV_SHARE_bDecodeRequest(s_body(m), s_length(m), &request, &why)) {
    s_dropped("T_NAV_bHandleNewDataRequest", why, s_claimed(m), m->u32PeerAddress);
    return TRUE;
  }
  const U32 ip = s_swap(from->uAddr.Socket.u32Address);
  if (!s_sharing()) {
    s_decline(Mailbox, m, ip);
    return TRUE;
  }
  log_me("T_NAV_bHandleNewDataRequest: NAVRequest->registerFlag = %d NAVRequest->source = %d "
         "pMsgInfo->pMsgHeader->SrcAddress.uAddr.Socket.u32Address = %08X\n",
         (int)request.registerFlag, (int)request.source, (unsigned)from->uAddr.Socket.u32Address);
  // Runs for both flag values, since flag 0 takes the destination off the list. The decoder has
  // let through only 0 and 1, so the mask loses nothing.
  if (g_NAV_pNetworkDestinations)
    U_NETWORKDEST_bRegisterNetworkDestination(g_NAV_pNetworkDestinations, from, (BOOLEAN)(request.registerFlag & 0xFF),
                                              request.source);
  if (request.registerFlag == 0) {
    s_decline(Mailbox, m, ip);
    return TRUE;
  }
  // The acceptance has to go before the records: the other unit takes slices from peers only, and
  // this status is what makes this unit its peer.
  U_GMSG_bReplyWithStatus(Mailbox, m, GMSG_ID_QZ_NAV_UNKNOWN);
  s_sendAllWaypointsToPeer(from);
  // Asking back only a unit that is not yet a peer ends the exchange. A asks B, B accepts and asks
  // A, and A, which has B as a peer by then, accepts without asking again.
  if (T_NAV_NETWORK_nGetPeer(ip) == -1) {
    GMSG_ADDRESS back;
    GMSG_vMakeSocketAddress(&back, from->uAddr.Socket.u32Address, from->uAddr.Socket.u32Port);
    if (!T_NAV_bSendRequestData(&back, 1, TRUE))
      log_me("T_NAV_bRegisterForNetworkData: U_GMSG_bSendMsgNoReply failed! u32ServerIP = %08X\n", (unsigned)ip);
  }
  return TRUE;
}

// ---- Status ----
// A reply the message layer matched to a pending request of this mailbox, that request being
// one of this module's registrations.
static BOOLEAN s_answersRegistration(const GMSG_INFO* m)
{
  if (!m->bReply || m->pRequestDataType != &DT_NAV_REQUEST_DATA || !m->pRequestMsg) return FALSE;
  return ((const NAVRequestDataType*)m->pRequestMsg)->registerFlag == 1 ? TRUE : FALSE;
}

BOOLEAN T_NAV_bHandleStatus(MBOX, GMSG_INFO* m, void*, void*)
{
  const char* why = nullptr;
  const GMSG_ADDRESS* from = s_sender(m, &why);
  GMSG_STATUS status;
  if (!from || !T_NAV_SHARE_bDecodeStatus(s_body(m), s_length(m), &status, &why)) {
    s_dropped("T_NAV_bHandleStatus", why, s_claimed(m), m->u32PeerAddress);
    return TRUE;
  }
  // Statuses about other messages are none of this module's business and are passed over without a
  // log line.
  if (status.u32MsgId != GMSG_ID_NAV_REQUEST_DATA) return TRUE;
  const U32 ip = s_swap(from->uAddr.Socket.u32Address);
  // The match to a registration is tested before s_answered, so a stray status does not use up the
  // note that this unit asked.
  if (status.u32MsgStatus == GMSG_ID_QZ_NAV_UNKNOWN) {
    // Accepted counts only as the answer of a unit this unit asked, to that request.
    if (!s_answersRegistration(m) || !s_answered(ip)) {
      s_dropped("T_NAV_bHandleStatus", "an acceptance this unit did not ask for", from, m->u32PeerAddress);
      return TRUE;
    }
    T_NAV_NETWORK_nAddPeer(ip);
  } else if (status.u32MsgStatus == GMSG_ID_NAV_REQUEST_DATA || status.u32MsgStatus == GMSG_STATUS_TIMEOUT) {
    // Called for its effect alone: after a refusal or a timeout the request is closed, and a late
    // acceptance no longer makes a peer.
    s_answered(ip);
    T_NAV_NETWORK_nDeletePeer(ip);
  }
  return TRUE;
}

// ---- Slice ----
BOOLEAN T_NAV_bHandleRecieveWaypointArraySlice(MBOX, GMSG_INFO* m, void*, void*)
{
  // Stands as the reason when the sender is genuine but has no peer table; s_sender overwrites it
  // when it refuses the sender itself.
  const char* why = "not a peer";
  const GMSG_ADDRESS* from = s_sender(m, &why);
  if (!from || T_NAV_NETWORK_nGetPeer(s_swap(from->uAddr.Socket.u32Address)) < 1) {
    s_dropped("T_NAV_bHandleRecieveWaypointArraySlice", why, s_claimed(m), m->u32PeerAddress);
    return TRUE;
  }
  // Room for a full table, because the decoder may fill up to 3000 records and the count is not
  // checked until it runs.
  WAYPOINT* pRecords = (WAYPOINT*)H_MEMORY_pvMallocNoWait(NAV_WAYPOINTS_PER_TABLE * sizeof(WAYPOINT));
  DynamicWaypointArraySlice slice;
  // Kept as the reason if the allocation failed, since the decoder is then not called; otherwise
  // the decoder puts in its own.
  why = "out of memory";
  if (!pRecords || !T_NAV_SHARE_bDecodeSlice(s_body(m), s_length(m), &slice, pRecords, &why)) {
    s_dropped("T_NAV_bHandleRecieveWaypointArraySlice", why, from, m->u32PeerAddress);
    H_MEMORY_vFree(pRecords);
    return TRUE;
  }
  log_me("T_NAV_bHandleRecieveWaypointArraySlice: slice->s32StartIndex = %d slice->s32Count = %d. "
         "slice->s32NetworkOperation = %d\n",
         (int)slice.s32StartIndex, (int)slice.s32Count, (int)slice.s32NetworkOperation);
  // The table is chosen by the sender's address, so a peer can change only the copy of its own
  // waypoints. The decoder has bounded start and count to 0 to 3000, so both fit in U16.
  T_NAV_NETWORK_bSetWaypointData(s_swap(from->uAddr.Socket.u32Address), (U16)slice.s32StartIndex, (U16)slice.s32Count,
                                 slice.dwtDynamicArray.vWaypointArray, (NAV_NETWORK_OP)slice.s32NetworkOperation);
  H_MEMORY_vFree(pRecords);
  return TRUE;
}

// ---- Change sender ----
static void s_sendToDestinations(DynamicWaypointArraySlice* pSlice)
{
  void* list = g_NAV_pNetworkDestinations;
  U32 index = 0;
  NETWORKDEST_USER_DATA user = 0;
  // The walk keeps its place in index; without a list the loop does not run.
  while (const GMSG_ADDRESS* dest = list ? U_NETWORKDEST_gapNext(list, &index, &user) : nullptr) {
    if (s_send(dest, GMSG_ID_NAV_RECEIVE_DATA, &DT_DYNAMIC_WAYPOINT_ARRAY_SLICE, pSlice, FALSE)) {
      s_u32SendConsecutiveErrorCount = 0;
      continue;
    }
    // The count is compared before it is raised: values 0 to 10 let eleven failures in a row pass,
    // and the twelfth disconnects the destination.
    if (s_u32SendConsecutiveErrorCount++ < SEND_ERRORS_BEFORE_DROP + 1) continue;
    log_me("T_NAV_bSendToNetworkDestinations: U_GMSG_bSendMsgNoReply failed\n");
    // Copied so that the address stays usable while its own list entry is being removed.
    const GMSG_ADDRESS gone = *dest;
    U_GMSG_bDisconnect(M_NAV, &gone);
    U_NETWORKDEST_bRegisterNetworkDestination(list, &gone, FALSE, NETWORKDEST_ANY_USER_DATA);
  }
}

// Does nothing while sharing is off or when the owner is no longer a peer.
void vWaypointCallback(U32 u32IpAddress, U16 u16Index, U16 u16Count, const WAYPOINT* pWaypointData, U32 eNetworkOp)
{
  if (!s_sharing()) return;
  if (u32IpAddress != 0 && T_NAV_NETWORK_nGetPeer(u32IpAddress) < 0) return;
  // Starts without records, as a delete must be sent: deleting slots 5 and 6 gives start 5, count
  // 2 and 0 records, while an edit of them carries 2. The receiver's decoder refuses other
  // combinations.
  DynamicWaypointArraySlice slice = {(S32)eNetworkOp, u16Index, u16Count, {0, nullptr}};
  // the serializer only reads the records
  if (pWaypointData) slice.dwtDynamicArray = {u16Count, const_cast<WAYPOINT*>(pWaypointData)};
  if (u32IpAddress == 0) {
    s_sendToDestinations(&slice);
    return;
  }
  GMSG_ADDRESS owner;
  // Peers are looked up by address alone, so the message goes to the fixed service port, with the
  // address swapped back to socket order.
  GMSG_vMakeSocketAddress(&owner, s_swap(u32IpAddress), SERVICE_PORT_QZ_NAV_BASE);
  s_send(&owner, GMSG_ID_NAV_RECEIVE_DATA, &DT_DYNAMIC_WAYPOINT_ARRAY_SLICE, &slice, FALSE);
}

// The entry with id 0 closes the table, so new handlers go above it.
static const GMSG_MAP_INFO s_NAV_MsgMapInfo[] = {
    {GMSG_ID_NAV_REQUEST_DATA, T_NAV_bHandleNewDataRequest, nullptr, nullptr, nullptr},
    {GMSG_ID_NAV_RECEIVE_DATA, T_NAV_bHandleRecieveWaypointArraySlice, nullptr, nullptr, nullptr},
    {GMSG_ID_STATUS, T_NAV_bHandleStatus, nullptr, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr}};
const GMSG_MAP_INFO* const g_NAV_pMsgMapInfo = s_NAV_MsgMapInfo;
