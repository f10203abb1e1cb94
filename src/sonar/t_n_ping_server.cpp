// Sonar sharing, server side: the registry of client units, the ping stream to them, the
// settings hand-over to a new client, the transducer announcement, the depth range clients
// ask for, the beams clients need, and lost peers (a lost client, and a lost server of a
// source this unit takes from the network).
#include <string.h>

#include "gmsg.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "s_transducer.h"
#include "t_n_ping_director.h"
#include "t_n_ping_int.h"
#include "t_n_ping_list.h"
#include "t_n_ping_net_int.h"
#include "t_n_ping_net_nbr.h"
#include "t_temp_gmsg.h"
#include "u_alarm.h"

// Clients are tracked twice: in a flat destination list with an error count per entry, and in one
// linked list per source, summarised as a bit per source in s_u32ClientPingMask and copied to
// 'ECPM'. A register request fills both, hands over the saved settings and then adds the beams the
// clients need; pings of a source with clients are afterwards encoded once and sent to that
// source's stream group. A lost connection undoes this for a client, or drops the sources that
// came from a server. The message handlers change the registry under RES_SONAR_SHARE and release
// it before the beam list is locked.
static const float DEPTH_FLOOR_M = 10.0f, DEPTH_FLOOR_ICE_M = 1.0f;
static const U32 TRANSDUCER_DUAL_BEAM_ALT = 15;
static const U32 SSF1 = FCC("SSF1");

// Widens the next unregistration from one matching entry to all of them.
// T_N_PING_bRegisterNetworkDestination clears it again after each removal request.
BOOLEAN s_LostClient;
// One pair of depths for all clients and sources, so the latest accepted report replaces the one
// before.
float s_fNetworkActualDepthToListen, s_fNetworkActualDepthToPing;

static NETWORK_DESTINATION_LIST s_destinations;
static NETWORK_DESTINATION_LIST* networkDestinations;

// ----- destinations -----

void T_N_PING_vCreateNetworkDestinations(void)
{
  // Clears the entries without freeing their client data, so a list in use has to go through
  // T_N_PING_vDeleteNetworkDestinations first.
  memset(&s_destinations, 0, sizeof s_destinations);
  networkDestinations = &s_destinations;
}

void T_N_PING_vDeleteNetworkDestinations(void)
{
  // The client data blocks belong to the list and must be freed before the memset wipes the only
  // pointers to them.
  for (U32 i = 0; i < s_destinations.u32Count; ++i) H_MEMORY_vFree(s_destinations.apClientData[i]);
  memset(&s_destinations, 0, sizeof s_destinations);
  networkDestinations = nullptr;
}

NETWORK_DESTINATION_LIST* T_N_PING_pNetworkDestinations(void) { return networkDestinations; }

// Turns the previous pointer back into an index, so pPrevious must point into this list. With
// three entries, the address of entry 1 gives entry 2, and entry 2 gives null. Removing an entry
// during a walk moves the later ones down, so the walk would then skip one.
void* T_N_PING_pNextNetworkDestination(void* pPrevious)
{
  NETWORK_DESTINATION_LIST* l = networkDestinations;
  if (!l || l->u32Count == 0) return nullptr;
  if (!pPrevious) return &l->aAddress[0];
  const U32 i = (U32)((GMSG_ADDRESS*)pPrevious - l->aAddress) + 1;
  return i < l->u32Count ? &l->aAddress[i] : nullptr;
}

// Closes the gap while keeping the order and the pairing of the two arrays: removing entry 1 of A,
// B, C leaves A, C. Pointers to later entries then refer to their successors. If entry 0 goes, the
// next client's sample limit becomes the one that applies to the stream.
static void s_removeEntry(NETWORK_DESTINATION_LIST* l, U32 i)
{
  H_MEMORY_vFree(l->apClientData[i]);
  for (U32 k = i + 1; k < l->u32Count; ++k) {
    l->aAddress[k - 1] = l->aAddress[k];
    l->apClientData[k - 1] = l->apClientData[k];
  }
  --l->u32Count;
}

static BOOLEAN s_register(NETWORK_DESTINATION_LIST* pList, const GMSG_ADDRESS* destAddr, U32 userData)
{
  auto* pClientData = (perClientDataType*)H_MEMORY_pvMallocNoWait(sizeof(perClientDataType));
  log_me("T_N_PING_bRegisterNetworkDestination: Registering client destAddr->uAddr.Socket.u32Address = %08X "
         "pClientData = %08X\n",
         s_netIp(destAddr), (U32)(uintptr_t)pClientData);
  // Covers both a failed allocation and a list already holding 32 entries. The list is left
  // unchanged in either case.
  if (!pClientData || pList->u32Count == NETWORK_DESTINATIONS_MAX) {
    H_MEMORY_vFree(pClientData);
    log_me("T_N_PING_bRegisterNetworkDestination: H_MEMORY_pvMalloc failed!\n");
    return FALSE;
  }
  pClientData->u32MaximumSampleCount = userData;
  pClientData->u32SendConsecutiveErrorCount = 0;
  // No search for the same address is made, so a unit that registers for two sources has two
  // entries. Address and client data share one index, and the count rises only once both are
  // stored.
  pList->aAddress[pList->u32Count] = *destAddr;
  pList->apClientData[pList->u32Count++] = pClientData;
  return TRUE;
}

BOOLEAN T_N_PING_bRegisterNetworkDestination(NETWORK_DESTINATION_LIST* pList, const GMSG_ADDRESS* destAddr,
                                             BOOLEAN bRegister, U32 userData)
{
  // The list pointer is null while the network is down.
  if (!pList) return FALSE;
  if (bRegister) return s_register(pList, destAddr, userData);
  const GMSG_ADDRESS gone = *destAddr;  // destAddr may point into the list
  BOOLEAN removed = FALSE;
  for (U32 i = 0; i < pList->u32Count;) {
    // A normal unregistration removes the first match only, since the unit may have registered for
    // other sources as well. With entries 0 and 2 from the same client, entry 0 goes and the other
    // stays; with s_LostClient set, both go.
    if (!GMSG_bAddressEqual(&pList->aAddress[i], &gone) || (removed && !s_LostClient)) {
      ++i;
      continue;
    }
    log_me("T_N_PING_bRegisterNetworkDestination: Unregistering client destAddr->uAddr.Socket.u32Address = %08X "
           "pClientData = %08X\n",
           s_netIp(&gone), (U32)(uintptr_t)pList->apClientData[i]);
    // The index is not advanced here, because the next entry has just moved into position i.
    s_removeEntry(pList, i);
    removed = TRUE;
  }
  // Cleared even when nothing matched, so the wider removal cannot carry over to a later request.
  s_LostClient = FALSE;
  return removed;
}

// ----- the ping stream -----

static void s_streamOf(NET_SOURCE_TYPE src, U32* pGroup, U32* pPort)
{
  // Picks the CHIRP flag belonging to the source; a 360 source has none and counts as off. Flag
  // and transducer both go into the stream address, so a change of either can move the stream to
  // another group or port.
  const ChirpInfo& c = s_ChirpSettings;
  const BOOLEAN chirp = src == SONAR_SOURCE_2D   ? c.bLocalChirpOn
                        : src == SONAR_SOURCE_DI ? c.ImagingDI.bLocalChirpOn
                        : src == SONAR_SOURCE_SI ? c.ImagingSI.bLocalChirpOn
                                                 : FALSE;
  T_N_PING_SHARE_vStreamAddress(src, chirp, s_db_TransducerSelect, T_N_PING_u32OwnAddress(), pGroup, pPort);
}

BOOLEAN T_N_PING_bSendToNetworkDestinations(U32 processType, PING_DESCRIPTOR* pPing, NET_SOURCE_TYPE eNetSourceType)
{
  NETWORK_DESTINATION_LIST* list = networkDestinations;
  // With no network or with sonar disabled there is nothing to send, and that counts as success.
  // The refusals further down return FALSE.
  if (!list || !s_bSonarEnabled) return TRUE;
  if (processType == NETWORK_SONAR_PROCESS_BLANK) log_me("T_N_PING_bSendToNetworkDestinations: NETWORK_SONAR_PROCESS_BLANK\n");
  if (processType == NETWORK_SONAR_PROCESS_3D) log_me("T_N_PING_bSendToNetworkDestinations: NETWORK_SONAR_PROCESS_3D\n");
  // The blank and 3D types are logged above and then end here as well; only NETWORK_SONAR_PROCESS
  // is streamed.
  if (processType != NETWORK_SONAR_PROCESS) return FALSE;
  // The range test has to come before the array access, and the cast turns a negative source into
  // a large number that fails it. A ping is dropped unencoded when its own source has no client,
  // even if other sources do.
  if (list->u32Count == 0 || (U32)eNetSourceType >= NUM_SONAR_SOURCES || !sonarSourcesArray[eNetSourceType]) return FALSE;
  perClientDataType* first = list->apClientData[0];
  // One record serves the whole group, so the limit of the first entry applies to everybody. The
  // ping itself is shortened, which the caller will see: with a limit of 1000, a ping of 1500
  // samples leaves here with 1000. This must precede the size calculation, which depends on the
  // count.
  if (pPing->u32NumberOfSamples > first->u32MaximumSampleCount) pPing->u32NumberOfSamples = first->u32MaximumSampleCount;
  const U32 bytes = T_N_PING_SHARE_u32RawRecordBytes(pPing);
  U8* record = (U8*)H_MEMORY_pvMallocNoWait(bytes);
  if (!record) {
    log_me("T_N_PING_myPDSerializer malloc failed!! %d bytes", (int)bytes);
    return FALSE;
  }
  T_N_PING_SHARE_u32EncodeRawRecord(pPing, record);
  U32 group = 0, port = 0;
  s_streamOf(eNetSourceType, &group, &port);
  // The UDP send task owns the record from here.
  if (T_N_PING_bSendRecord(group, port, record, bytes))
    first->u32SendConsecutiveErrorCount = 0;
  else
    log_me("T_N_PING_bSendToNetworkDestinations: U_GMSG_bSendMsgNoReplyAlt failed!!!\n");
  return TRUE;
}

// ----- registration requests -----

static void s_synchronizeNewClientControls(const GMSG_ADDRESS* client, U32 source)
{
  static const char fn[] = "T_N_PING_bSynchronizeNewClientControls";
  const FCID_TRANSLATE_TYPE* table = T_N_PING_SHARE_pTranslateTable();
  // Fetched once, because the outgoing value of a setting can depend on the transducer; 0 is used
  // while the key has no value.
  const U32 transducer = s_netFetchU32(FCC("SSTS"), 0);
  for (U32 r = 0; r < SONAR_SHARED_KEYS; ++r) {
    const FCID_TRANSLATE_TYPE& row = table[r];
    U32 value = 0;
    // Skips rows whose source mask lacks this source, and settings that have no valid value yet,
    // so a new client is not sent made-up defaults.
    if (!s_netBit(row.u32SonarSources, source) || !s_netFetchValidU32(row.fcidSavedSetting, &value)) continue;
    if (row.fcidSavedSetting == FCC("SSSV")) {
      log_me("[%d]%s: YSSV = %d for transducer %d", __LINE__, fn, (int)value, (int)transducer);
      const U32 sent = T_N_PING_SHARE_u32OutgoingValue(row.fcidSavedSetting, value, transducer);
      // Only selects the log line. The value that is sent comes from
      // T_N_PING_SHARE_u32OutgoingValue in every case.
      if (sent != value && value == 0 && transducer == TRANSDUCER_DUAL_BEAM_ALT)
        log_me("[%d]%s: change beam to %d", __LINE__, fn, (int)sent);
      value = sent;
    } else {
      value = T_N_PING_SHARE_u32OutgoingValue(row.fcidSavedSetting, value, transducer);
    }
    s_netSendControl(client, row.fcidSavedSetting, value, 1, TRUE, fn);
  }
}

// Covers down-looking and side-looking sources while their CHIRP is off; any other source or state
// returns without doing anything.
static void s_sendImagingFrequency(U32 source)
{
  static const char fn[] = "T_N_PING_bHandleNewDataRequest";
  const BOOLEAN di = source == SONAR_SOURCE_DI;
  if (!di && source != SONAR_SOURCE_SI) return;
  const BOOLEAN chirp = di ? s_ChirpSettings.ImagingDI.bLocalChirpOn : s_ChirpSettings.ImagingSI.bLocalChirpOn;
  if (chirp) return;
  // A missing key falls back to SSF1 and is thus treated like a stored SSF1: nothing is passed on.
  const U32 key = s_netFetchU32(di ? FCC("SDIF") : FCC("SSIF"), SSF1);
  if (key == SSF1) return;
  T_N_PING_bUpdateDatabaseItem(key, source);
  log_me("[%d]%s: SSSF = %c%c%c%c", __LINE__, fn, FCC_cChar(key, 0), FCC_cChar(key, 1), FCC_cChar(key, 2),
         FCC_cChar(key, 3));
}

static void s_registerClient(const GMSG_ADDRESS* client, const sonarRequestDataType* request)
{
  static const char fn[] = "T_N_PING_bHandleNewDataRequest";
  const U32 s = request->u32SonarSource;
  log_me("[%d]%s: register %08X, source type %d\n", __LINE__, fn, s_netIp(client), (int)s);
  // The destination entry comes first because it holds the error count that the counted sends of
  // the settings hand-over use.
  T_N_PING_bRegisterNetworkDestination(networkDestinations, client, TRUE, request->pingArrayLimit);
  U_ALARM_bAddPeer(client);
  s_synchronizeNewClientControls(client, s);
  U_PING_vAddClientNode(&sonarSourcesArray[s], s_netIp(client));
  // The bit is set only if the list really has a node now, and 'ECPM' is written only when the
  // mask changes. With mask 1, a first client for source 2 gives 1 | 4 = 5; a second client for it
  // writes nothing.
  if (sonarSourcesArray[s] && !s_netBit(s_u32ClientPingMask, s)) {
    s_u32ClientPingMask |= 1u << s;
    s_netWriteU32(FCC("ECPM"), s_u32ClientPingMask);
  }
  s_sendImagingFrequency(s);
}

static void s_unregisterClient(const GMSG_ADDRESS* client, U32 s)
{
  static const char fn[] = "T_N_PING_bHandleNewDataRequest";
  log_me("[%d]%s: unregister request source %d\n", __LINE__, fn, (int)s);
  log_me("[%d]%s: call T_N_PING_bRegisterNetworkDestination(0)\n", __LINE__, fn);
  // The last argument is the sample limit, which matters only when registering, so its value has
  // no effect here.
  const BOOLEAN lost = T_N_PING_bRegisterNetworkDestination(networkDestinations, client, FALSE, ALL_ONES);
  if (lost) U_ALARM_bRemovePeer(client);
  log_me("[%d]%s: lost client = %d\n", __LINE__, fn, (int)lost);
  // Without clients for the source there is no node to delete and no bit to clear.
  if (!sonarSourcesArray[s]) return;
  U_PING_vDeleteClientNode(&sonarSourcesArray[s], s_netIp(client));
  log_me("[%d]%s: delete source %d node", __LINE__, fn, (int)s);
  // Must follow the node's deletion, because it decides from the remaining list whether the
  // source's bit goes.
  T_N_PING_vHandleClients(s);
}

BOOLEAN T_N_PING_bHandleNewDataRequest(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  static const char fn[] = "T_N_PING_bHandleNewDataRequest";
  const sonarRequestDataType* request = (const sonarRequestDataType*)pMsgInfo->pStructMsg;
  // The client is identified by the address its connection comes from. A message whose sender does
  // not hold up is dropped, yet still reported as handled.
  const GMSG_ADDRESS* client = s_netSender(pMsgInfo, fn);
  if (!client) return TRUE;
  log_me("[%d]%s: request->registerFlag = %d pMsgInfo->pMsgHeader->SrcAddress.uAddr.Socket.u32Address = %08X",
         __LINE__, fn, (int)request->registerFlag, s_netIp(client));
  log_me("[%d]%s: ECPM = %d", __LINE__, fn, (int)s_netFetchU32(FCC("ECPM"), 0));
  // The number comes from the wire and is used below as an array index and a shift count, so it is
  // bounded before either.
  if (request->u32SonarSource >= NUM_SONAR_SOURCES) return TRUE;  // no such source: nothing to serve
  L_MUTEX_LockWait(RES_SONAR_SHARE);
  if (request->registerFlag)
    s_registerClient(client, request);
  else
    s_unregisterClient(client, request->u32SonarSource);
  L_MUTEX_Unlock(RES_SONAR_SHARE);
  // Called after the unlock, since it takes RES_PINGLIST itself, and after the mask update, since
  // it reads 'ECPM'.
  T_N_PING_vSelectNetworkPingMode();
  return TRUE;
}

// Clears the source's bit once its list is empty; while clients remain it only logs them. With
// mask 5, losing the last client of source 2 leaves 5 & ~4 = 1, which is also written to 'ECPM'.
// Callers remove the node first.
void T_N_PING_vHandleClients(U32 u32SonarSource)
{
  if (u32SonarSource >= NUM_SONAR_SOURCES) return;
  if (sonarSourcesArray[u32SonarSource]) {
    for (const sonarRegisteredClientNode* n = sonarSourcesArray[u32SonarSource]; n; n = n->next)
      log_me("[%d]: t_n_ping - <QVX> %08X still registered for source %d\n", __LINE__, n->u32ClientAddress,
             (int)u32SonarSource);
    return;
  }
  log_me("[%d]: t_n_ping - <QVX> no more clients registered for source %d\n", __LINE__, (int)u32SonarSource);
  s_u32ClientPingMask &= ~(1u << u32SonarSource);
  s_netWriteU32(FCC("ECPM"), s_u32ClientPingMask);
  log_me("[%d]: t_n_ping - <QVX> ECPM=[%u]\n", __LINE__, s_u32ClientPingMask);
}

// Adds beams for each source that has clients and never removes one, so calling it after an
// unregistration does not shrink the ping list. A 2-D client needs both frequencies and a
// side-looking client both sides. A 360 client adds no beam here.
void T_N_PING_vSelectNetworkPingMode(void)
{
  static const char fn[] = "T_N_PING_vSelectNetworkPingMode";
  const U32 clients = s_netFetchU32(FCC("ECPM"), s_u32ClientPingMask);
  L_MUTEX_LockWait(RES_PINGLIST);
  if (s_netBit(clients, SONAR_SOURCE_2D)) {
    T_N_PING_bAddBeamToPingList(BEAM_HIGH_FREQUENCY, TRUE);
    T_N_PING_bAddBeamToPingList(BEAM_LOW_FREQUENCY, TRUE);
    log_me("[%d]%s: in case 2D\n", __LINE__, fn);
  }
  if (s_netBit(clients, SONAR_SOURCE_DI)) {
    T_N_PING_bAddBeamToPingList(BEAM_DOWN_IMAGING, TRUE);
    log_me("[%d]%s: in case True DI\n", __LINE__, fn);
  }
  if (s_netBit(clients, SONAR_SOURCE_SI)) {
    T_N_PING_bAddBeamToPingList(BEAM_SIDE_LEFT, TRUE);
    T_N_PING_bAddBeamToPingList(BEAM_SIDE_RIGHT, TRUE);
    log_me("[%d]%s: in case True SI\n", __LINE__, fn);
  }
  L_MUTEX_Unlock(RES_PINGLIST);
}

BOOLEAN T_N_PING_bHandleReceivePingDepth(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  // Without any client there is nobody whose range could count.
  if (s_u32ClientPingMask == 0) return TRUE;
  const sonarPingDepthType* d = (const sonarPingDepthType*)pMsgInfo->pStructMsg;
  const U32 ip = s_netIp(s_netSender(pMsgInfo, "T_N_PING_bHandleReceivePingDepth"));
  if (ip == 0) return TRUE;
  // The least range accepted from a client: a request for 4 m becomes 10 m, but stays 4 m when
  // s_bFlasherICEOn lowers the floor to 1 m.
  const float floor = s_bFlasherICEOn ? DEPTH_FLOOR_ICE_M : DEPTH_FLOOR_M;
  for (U32 s = 0; s < NUM_SONAR_SOURCES; ++s) {
    // Only a unit registered for a source with its mask bit set may change the range; reports from
    // others are ignored.
    if (!s_netBit(s_u32ClientPingMask, s) || !s_netListHolds(sonarSourcesArray[s], ip)) continue;
    // A NaN from the wire must not become the range: max() keeps the floor for it.
    s_fNetworkActualDepthToListen = d->fActualDepthToListen > floor ? d->fActualDepthToListen : floor;
    s_fNetworkActualDepthToPing = d->fActualDepthToPing > floor ? d->fActualDepthToPing : floor;
    log_me("[%d]%s: client %08X listens to %.1f m, pings to %.1f m; depth here %.2f m\n", __LINE__,
           "T_N_PING_bHandleReceivePingDepth", ip, s_fNetworkActualDepthToListen, s_fNetworkActualDepthToPing,
           s_netDepthMetres());
    // The depths are not kept per source, so the first list that holds the client is enough.
    break;
  }
  return TRUE;
}

float T_N_PING_fNetworkDepthToListen(void) { return s_fNetworkActualDepthToListen; }
float T_N_PING_fNetworkDepthToPing(void) { return s_fNetworkActualDepthToPing; }

// Looks at the list itself, unlike T_N_PING_bActiveClients, which goes by the mask. An
// out-of-range source counts as having no clients.
BOOLEAN T_N_PING_bCheckActiveClientList(U32 u32Source)
{
  return u32Source < NUM_SONAR_SOURCES && sonarSourcesArray[u32Source] != nullptr;
}

BOOLEAN T_N_PING_bActiveClients(void) { return s_u32ClientPingMask != 0; }
void T_N_PING_vSetClientLost(BOOLEAN bSet) { s_LostClient = bSet; }

void T_N_PING_vReset2DAdvClients(void)
{
  sonarSourcesArray[SONAR_SOURCE_DI] = nullptr;
  sonarSourcesArray[SONAR_SOURCE_SI] = nullptr;
}

// Sources this unit uses itself, whether they come from the network or from its own transducer.
U32 T_N_PING_u32GetSourcesSelectedByLocal(void) { return s_u32NetworkPingMask | s_u32LocalPingMask; }

U32 T_N_PING_u32GetSourcesToPingOnLocalTx(void)
{
  // Sources taken from the network are left out, because this unit does not ping for them. With
  // client mask 4 and local mask 1 the result is 5; in standby it is 0, even with clients
  // registered.
  return s_bInStandByMode ? 0 : (s_u32ClientPingMask | s_u32LocalPingMask);
}

// ----- transducer announcement -----

void T_N_PING_vSendTransducerChange(U32 u32TransducerId)
{
  static const char fn[] = "T_N_PING_vSendTransducerChange";
  // Held for the whole walk, since a failing send can change the lists.
  L_MUTEX_LockWait(RES_SONAR_SHARE);
  log_me("OBLU:[%d] T_N_PING_vSendTransducerChange: u32TransducerId=[%u]\n", __LINE__, u32TransducerId);
  sonarTransducerChangeType t = {S_TRANSDUCER_u32GetBeamsForTransducer(u32TransducerId), u32TransducerId};
  // Goes through the lists source by source, so a client registered for two sources receives the
  // announcement twice.
  for (U32 s = 0; s < NUM_SONAR_SOURCES; ++s) {
    for (sonarRegisteredClientNode* node = sonarSourcesArray[s]; node;) {
      // Read before the send: the twelfth failure in a row makes s_netCountedSend forget the
      // client, and the current node may then be gone.
      sonarRegisteredClientNode* next = node->next;
      GMSG_ADDRESS a;
      // The nodes hold only an IP address, so the common sonar port is added to make a full
      // destination.
      GMSG_vMakeSocketAddress(&a, node->u32ClientAddress, SERVICE_PORT_QZ_SONAR_BASE);
      log_me("T_N_PING_vSendTransducerChange: sending to %08x.\n", node->u32ClientAddress);
      s_netCountedSend(&a, GMSG_ID_SONAR_TRANSDUCER_CHANGE, &DT_SONAR_TRANSDUCER_CHANGE, &t, fn);
      node = next;
    }
  }
  L_MUTEX_Unlock(RES_SONAR_SHARE);
}

// ----- lost peers -----

static const U32 LOST_REASON_TIMEOUT = 3, LOST_REASON_DISCONNECT = 4;

static void s_mailServerLost(U32 source, const GMSG_ADDRESS* peer, BOOLEAN timeout)
{
  static const U32 lostEnum[NUM_SONAR_SOURCES] = {10, 11, 12, 13};  // DIA_SONAR_2D_SOURCE_LOST ...
  auto* m = (NETWORK_SERVER_CONNECTION_LOST_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(NETWORK_SERVER_CONNECTION_LOST_MESSAGE));
  m->header.Cmd = CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE;
  m->u32SourceEnum = lostEnum[source];
  m->sServerAddress = *peer;
  // The reason tells a server that fell silent, noticed by the monitor, from a connection that was
  // closed.
  m->eConnectionLostReason = (CONNECTION_LOST_REASON)(timeout ? LOST_REASON_TIMEOUT : LOST_REASON_DISCONNECT);
  L_MBOX_Send(M_SLPCLIENT, &m->header.msghdr, NORMAL_PRIORITY, 0);
}

static void s_removeViewsOfLostSource(U32 source)
{
  const U32 yst3 = s_netFetchU32(FCC("YST3"), 0);
  // Transducers 16 and 38 both mean that the side-looking views are fed by a 360 unit, so those
  // views must go when either the side-looking or the 360 source is lost.
  const BOOLEAN sideIs360 = yst3 == SHARE_TRANSDUCER_360 || yst3 == SHARE_TRANSDUCER_360_SI;
  if (source == SONAR_SOURCE_SI && sideIs360) T_NAV_vEnableSonarSIDisplays(FALSE, SHARE_TRANSDUCER_360);
  // The menus and displays below belong to the 360 source alone.
  if (source != SONAR_SOURCE_360) return;
  log_me("[%d]: t_n_ping - lost 360 connection, remove sweeping sonar menu\n", __LINE__);
  s_netWriteU32(FCC("IMSS"), 0);
  if (sideIs360) T_NAV_vEnableSonarSIDisplays(FALSE, SHARE_TRANSDUCER_360);
  vMenuPPIDisplay(FALSE);
  vMenuSweepingSonarSettings(FALSE);
  T_NAV_vEnableSonar360Displays(FALSE);
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_DISCONNECTED, SONAR_SOURCE_360);
}

// Takes one source away from its lost server: views, notification, registration, stream, then the
// mask and keys. The address always comes from peer, not from the stored server address, which the
// steps on the way may drop.
static void s_forgetServer(U32 s, const GMSG_ADDRESS* peer, BOOLEAN timeout)
{
  static const char fn[] = "T_N_PING_bHandlePeerDisconnect";
  static const char* const names[NUM_SONAR_SOURCES] = {"2D", "DI", "SI", "360"};
  log_me("[%d]%s: client state for source(%d) = [%d]\n", __LINE__, fn, (int)s, (int)U_PING_eGetNetworkClientState((U16)s));
  // Must run before the source key is reset below, because it reads 'YST3' to find out whether the
  // side-looking views came from a 360 unit.
  s_removeViewsOfLostSource(s);
  s_mailServerLost(s, peer, timeout);
  log_me("[%d]: t_n_ping - send lost message to SLP for source %d\n", __LINE__, (int)s);
  T_N_PING_vUnregisterForNetworkData(s_netIp(peer), peer->uAddr.Socket.u32Port, s);
  T_N_PING_vLeavePingStream(s, s_netIp(peer));
  T_N_PING_vUpdateSonarSource(ALL_ONES, (U16)s);
  // Only this source's bit goes; other sources from the same server are handled by their own pass
  // in s_lostServer.
  s_u32NetworkPingMask &= ~(1u << s);
  s_netWriteU32(FCC("ENPM"), s_u32NetworkPingMask);
  s_netWriteSourceKey(s, 0);
  // Comes after the mask and the source key have changed, so that the mode is worked out from the
  // new state.
  if (s == SONAR_SOURCE_DI) T_N_HISTORY_vSetCompositeDIMode();
  log_me("[%d]: t_n_ping - <QVX> remote source gone and no local %s xducer or alternate remote\n", __LINE__, names[s]);
  if (s == SONAR_SOURCE_DI || s == SONAR_SOURCE_SI)
    log_me("[%d]%s: update YST%d to TRANSDUCER_NONE", __LINE__, fn, (int)s + 1);
}

// The source's server is the peer and the source is shown from it (or about to be).
static BOOLEAN s_servedBy(U32 s, U32 ip)
{
  const NETWORK_CLIENT_STATE st = U_PING_eGetNetworkClientState((U16)s);
  const GMSG_ADDRESS server = s_netServer(s);
  // The zero test keeps a source with no stored server from matching a peer with address 0. A
  // source still registering counts too, since its server is lost just the same.
  return ip != 0 && s_netIp(&server) == ip &&
         (st == NETWORK_CLIENT_STATE_CONNECTED || st == NETWORK_CLIENT_STATE_REGISTER);
}

// One unit can serve several sources, so the loop goes on after a match. The result tells the
// caller whether the peer was a server for this unit at all.
static BOOLEAN s_lostServer(const GMSG_ADDRESS* peer, BOOLEAN timeout)
{
  BOOLEAN lost = FALSE;
  for (U32 s = 0; s < NUM_SONAR_SOURCES; ++s) {
    if (!s_netBit(s_u32NetworkPingMask, s) || !s_servedBy(s, s_netIp(peer))) continue;
    s_forgetServer(s, peer, timeout);
    lost = TRUE;
    if (s == SONAR_SOURCE_360) break;
  }
  return lost;
}

static void s_lostClient(const GMSG_ADDRESS* peer)
{
  static const char fn[] = "T_N_PING_bHandlePeerDisconnect";
  const U32 ip = s_netIp(peer);
  BOOLEAN known = FALSE;
  // The peer must be in the list of at least one active source. Otherwise the function returns
  // without touching the registry, as a disconnect may come from a unit that never registered.
  for (U32 s = 0; s < NUM_SONAR_SOURCES; ++s) known |= s_netBit(s_u32ClientPingMask, s) && s_netListHolds(sonarSourcesArray[s], ip);
  if (!known) return;
  log_me("T_N_PING_bHandlePeerDisconnect: Client %x connection lost! ", ip);
  // The 360 list forgets the client too: otherwise bit 3 of 'ECPM' and the 360 pinging would
  // stay for a unit that is gone.
  static const U32 order[] = {SONAR_SOURCE_SI, SONAR_SOURCE_DI, SONAR_SOURCE_2D, SONAR_SOURCE_360};
  static const char* const names[] = {"SI", "DI", "2D", "360"};
  for (U32 k = 0; k < 4; ++k) {
    if (!sonarSourcesArray[order[k]]) continue;
    log_me("[%d]%s: <QVX> delete %s node", __LINE__, fn, names[k]);
    U_PING_vDeleteClientNode(&sonarSourcesArray[order[k]], ip);
    // Runs for each list that had clients, so the bit disappears as soon as the lost unit was the
    // last one in it.
    T_N_PING_vHandleClients(order[k]);
  }
  // Set just before the call so that every entry of the client is removed: a unit registered for
  // three sources has three entries, and an ordinary unregistration would leave two.
  s_LostClient = TRUE;
  T_N_PING_bRegisterNetworkDestination(networkDestinations, peer, FALSE, ALL_ONES);
  U_ALARM_bRemovePeer(peer);
}

BOOLEAN T_N_PING_bHandlePeerDisconnect(const MSG_GMSG_DISCONNECT* pMsg, BOOLEAN bCauseServerMonitorTimeout)
{
  static const char fn[] = "T_N_PING_bHandlePeerDisconnect";
  // A local copy, so the address stays valid and unchanged through all the steps below.
  const GMSG_ADDRESS peer = pMsg->Address;
  L_MUTEX_LockWait(RES_SONAR_SHARE);
  // one line, bounded per peer: a host connecting in a loop brings a disconnect each time
  GMSG_vLogPeer(s_netIp(&peer), "[%d]%s: connection lost! address %x bCauseServerMonitorTimeout = %d, client states 2D=[%d] DI=[%d] SI=[%d] 360=[%d]",
                __LINE__, fn, (unsigned)s_netIp(&peer), (int)bCauseServerMonitorTimeout, (int)U_PING_eGetNetworkClientState(0),
                (int)U_PING_eGetNetworkClientState(1), (int)U_PING_eGetNetworkClientState(2), (int)U_PING_eGetNetworkClientState(3));
  // The server role is checked first in every case. After a monitor timeout that cost a source,
  // the connection still has to be closed from this side. After a real disconnect the peer may
  // have been a client as well, so a unit that was both loses both roles in one call.
  if (s_lostServer(&peer, bCauseServerMonitorTimeout) && bCauseServerMonitorTimeout) {
    T_N_PING_vDisconnectPeer(&peer);
  } else if (!bCauseServerMonitorTimeout && s_u32ClientPingMask != 0) {
    s_lostClient(&peer);
  }
  // Also drops a flag set through T_N_PING_vSetClientLost when no client was removed here, so that
  // the next plain unregistration takes only one entry.
  s_LostClient = FALSE;
  L_MUTEX_Unlock(RES_SONAR_SHARE);
  return TRUE;
}
