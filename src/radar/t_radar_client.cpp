// The radar client task (see the header): the network steps, the multicast datagrams, the
// relay of local radar settings and the server's setting changes. Everything runs in the task.
#include "t_radar_client.h"

#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "h_database.h"
#include "h_memory.h"
#include "h_tick.h"
#include "hp_udp.h"
#include "l_mutex.h"
#include "l_timer.h"
#include "l_utils.h"
#include "l_bytes.h"
#include "t_ethernet.h"
#include "t_radar_server.h"
#include "t_slp_client.h"
#include "t_slp_client_devices.h"
#include "t_startup.h"
#include "t_sudp_in.h"
#include "u_gmsg.h"
#include "u_radar_server.h"
#include "u_radar_task.h"
#include "u_shutdown.h"
#include "u_view.h"

// The watchdog limit is checked in the network step, so a silent stream is noticed at the first
// step after more than 30 s, up to about 40 s after its last datagram. 16 bytes hold a dotted IPv4
// address of at most 15 characters and its terminator.
enum : U32 {
  NETWORK_STEP_MS = 10000,
  DATA_WATCHDOG_MS = 30000,
  ADDRESS_TEXT_BYTES = 16,
};

// One message id is accepted here; the row with id 0 closes the table.
static const GMSG_MAP_INFO s_RADAR_CLIENT_MsgMapInfo[] = {
    {GMSG_ID_RADAR_SETTING_CHANGE, T_RADAR_CLIENT_bHandleSettingChange, &DT_RADAR_SETTING_CHANGE, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr}};

// ---- The client's copies of the radar settings ----
static U32 s_u32RangeIdx = 0;
// The start values of these copies match those that T_RADAR_CLIENT_vSetDefaults writes to the
// database (index 0 with 0.125, gain 128, trigger delay 166 and so on), so a change to one belongs
// in the other too.
static F32 s_fRangeInNM = 0.125f;
static U32 s_u32Gain = 128, s_u32STC = 128, s_u32FTC = 0;
static U32 s_u32TriggerDelay = 166, s_u32MainBangSuppression = 221, s_u32HeadingLineAdjustment = 0;
static U32 s_u32CoarseTune = 0, s_u32FineTune = 0, s_u32AutoTune = 0, s_u32ManualTune = 0;
static U32 s_u32SectorTransmissionOffStart = 0, s_u32SectorTransmissionOffEnd = 0;
static F32 s_fParkDegree = 0.0f;
static U32 s_u32ParkPosition = 0;
static U32 s_u32IR = 0;
static U32 s_u32TimedTransmissionOn = 30, s_u32TimedTransmissionPause = 30;
static BOOLEAN s_bTransmissionOn = FALSE, s_bTimedTransmissionOn = FALSE;
static U32 s_u32ModelCode = 0;
// One value per range index, reached by key ('SG00' upward for gain, 'SS00' upward for STC) or by
// s_u32RangeIdx when the defaults are set.
static RADAR_DEFAULT_TABLE s_GainTable = {{128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128}};
static RADAR_DEFAULT_TABLE s_STCTable = {{128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128}};

static RADAR_STATE s_eRadarState = RADAR_STATE_NOT_PRESENT;
static U32 s_u32MaxOperationRange = 13;
static U32 s_u32SystemState = 0;
// Fetched once in s_runSystem, then kept current by the 'CVEW' mail in s_relay.
static U32 s_eCurrentView = 0;
// Gates the local side: while FALSE, database changes are not relayed and a CMD_ID_RESET_POS mail
// does nothing.
static BOOLEAN s_bRunSystemFlag = FALSE;
// Gates the network side: while FALSE, received messages are skipped and datagrams are freed
// unread.
static BOOLEAN bTaskRunning = FALSE;
// The two sector edges arrive as separate messages; these flags remember which one has come since
// the last pair was mailed.
static BOOLEAN s_bSectorTransmissionStartSet = FALSE, s_bSectorTransmissionEndSet = FALSE;
// Null while no timed cycle runs; s_onPhase relies on that to ignore a late signal.
static TIMER_INFO* s_pTimedTransmissionTimer = nullptr;
static TIMER_INFO* s_pClientNetworkTimer = nullptr;
// First sweep of the last image datagram accepted. -1 equals no 16-bit position, so the first
// datagram is never taken for a repeat.
static S32 nOldSweepNumber = -1;

// ---- Network state ----
static U32 s_u32RadarServerIp = 0;  // first octet in the lowest byte
// The group joined, or last tried. It must keep the old text until s_leave has left that group, as
// s_multicast takes the group from here for both joining and leaving.
static char s_sMulticastIpAddress[ADDRESS_TEXT_BYTES] = "";
// Address 0 means that no register request has gone out to a server, and s_relay then sends
// nothing.
static GMSG_ADDRESS s_RadarServerAddress = {};
static U32 s_u32RadarMasterState = 0;
// Time of the last image datagram or of the switch-on; 0 keeps the data watchdog in
// s_registeredStep idle.
static U32 s_u32RadarTransmissionReceived = 0;  // 0: none
// bRegistered: the multicast group is joined. s_bRadarSync: the register request to this master
// has been tried. The mailbox has its own flag because it can be registered while the join still
// fails.
static BOOLEAN bRegistered = FALSE, bMailboxRegistered = FALSE, s_bRadarSync = FALSE;
// Set by s_leave and used up by s_signalRestart, so one departure gives one restart signal.
static BOOLEAN s_bRadarRestartTransmissionMessage = FALSE;

static std::atomic<const T_RADAR_CLIENT_NET*> s_pNetForTest{nullptr};
static std::atomic<U32 (*)(void)> s_pfnNowForTest{nullptr};

void T_RADAR_CLIENT_vSetNetForTest(const T_RADAR_CLIENT_NET* pNet) { s_pNetForTest.store(pNet); }
void T_RADAR_CLIENT_vSetClockForTest(U32 (*pfnNowMs)(void)) { s_pfnNowForTest.store(pfnNowMs); }

BOOLEAN T_RADAR_CLIENT_bJoined(void) { return bRegistered; }
BOOLEAN T_RADAR_CLIENT_bSynchronised(void) { return s_bRadarSync; }

static U32 s_nowMs(void) { return U_RADAR_TASK_u32NowMs(s_pfnNowForTest.load()); }

// Called when a timer cannot be had; the timed cycle and the network steps cannot go on without
// theirs.
static void s_fatal(const char* pcText)
{
  ERROR_error(__FILE__, __LINE__, pcText);
  U_RESET_vReset(FALSE, FALSE);
}

// ---- The network and discovery, or the test's stand-ins ----
static BOOLEAN s_addressReady(void)
{
  // The pointer is loaded once, so the table tested is the table called even if a test swaps it
  // meanwhile. Each entry is optional: a null one falls back to the real function, here and in the
  // wrappers below.
  const T_RADAR_CLIENT_NET* t = s_pNetForTest.load();
  return t && t->pfnAddressReady ? t->pfnAddressReady() : T_ETHERNET_bIsAddressReady();
}

static BOOLEAN s_isRadarMaster(U32* pu32Address)
{
  const T_RADAR_CLIENT_NET* t = s_pNetForTest.load();
  return t && t->pfnIsRadarMaster ? t->pfnIsRadarMaster(pu32Address) : T_SLP_CLIENT_bIsRadarMaster(pu32Address);
}

static BOOLEAN s_findRadarMaster(char* pcServer, char* pcGroup, U32* pu32State)
{
  const T_RADAR_CLIENT_NET* t = s_pNetForTest.load();
  if (t && t->pfnFindRadarMaster) return t->pfnFindRadarMaster(pcServer, pcGroup, pu32State);
  return T_SLP_CLIENT_bFindRadarMasterService(pcServer, pcGroup, pu32State);
}

static void s_ownAddress(char* pcIp)
{
  const T_RADAR_CLIENT_NET* t = s_pNetForTest.load();
  if (t && t->pfnOwnAddress) t->pfnOwnAddress(pcIp);
  else T_ETHERNET_vGetIPAddress(pcIp);
}

static BOOLEAN s_registerMailbox(void)
{
  const T_RADAR_CLIENT_NET* t = s_pNetForTest.load();
  if (t && t->pfnRegisterMailbox) return t->pfnRegisterMailbox();
  return U_GMSG_bRegisterMailboxAll(M_RADAR_CLIENT, RES_RADAR_CLIENT, SEMA_GMSG_RADAR_CLIENT, s_RADAR_CLIENT_MsgMapInfo,
                                    RADAR_CLIENT_PORT, FALSE);
}

static void s_unregisterMailbox(void)
{
  const T_RADAR_CLIENT_NET* t = s_pNetForTest.load();
  if (t && t->pfnUnregisterMailbox) t->pfnUnregisterMailbox();
  else U_GMSG_bUnregisterMailbox(M_RADAR_CLIENT);
}

static BOOLEAN s_multicast(BOOLEAN bJoin)
{
  const T_RADAR_CLIENT_NET* t = s_pNetForTest.load();
  if (t && t->pfnMulticast) return t->pfnMulticast(s_sMulticastIpAddress, bJoin);
  return T_SLP_CLIENT_bRegisterForRadarMulticast(M_RADAR_CLIENT, s_sMulticastIpAddress, RADAR_MULTICAST_PORT, bJoin);
}

static BOOLEAN s_send(const GMSG_ADDRESS* pTo, GMSG_ID_TYPE id, const G_DATA_TYPE* pType, void* pvMsg)
{
  const T_RADAR_CLIENT_NET* t = s_pNetForTest.load();
  if (t && t->pfnSend) return t->pfnSend(pTo, id, pvMsg);
  return U_GMSG_bSendMsgNoReply(M_RADAR_CLIENT, pTo, id, pType, pvMsg, 0);
}

// ---- Small helpers ----
static FOURCHARID s_tableKey(char c, U32 idx) { return FOURCC('S', c, (char)('0' + idx / 10), (char)('0' + idx % 10)); }
// Degrees to 1/1024 of a turn (1024 / 360), cut to a whole number: 90 gives 256, 180 gives 512, 1
// gives 2.
static U32 s_parkPosition(F32 fDegrees) { return (U32)(fDegrees * 2.8444445f); }
static bool s_radarViewShown(void)
{
  return s_eCurrentView == RADAR_VIEW_PRIORITY || s_eCurrentView == RADAR_PLUS_CHART_VIEW_PRIORITY;
}
static void s_putU32(FOURCHARID key, U32 v) { H_DATABASE_bUpdateValueU32(key, v, P_NORMAL); }

// Indexed by the RADAR_STATE value, so the order must follow that enumeration and a new state
// needs its name at the same place.
static const char* const s_stateNames[] = {"Not Present", "WarmingUp",   "Standby",     "Ready",
                                           "Auto Tuning Start", "Auto Tune", "Manual Tuning Start",
                                           "Manual Tune", "Tuning Done", "Active",    "Tune Fail"};

const char* T_RADAR_CLIENT_pcStateName(U32 u32State)
{
  return u32State < sizeof s_stateNames / sizeof s_stateNames[0] ? s_stateNames[u32State] : "Unknown";
}

// Takes the address of the caller's pointer so that it can be cleared: a second call does nothing,
// and code that tests the pointer sees that the timer is gone.
static void s_stopTimer(TIMER_INFO** pp)
{
  if (!*pp) return;
  L_TIMER_Stop(*pp);
  L_TIMER_Release(*pp);
  *pp = nullptr;
}

// ---- Messages to the server ----
static void s_sendUnregister(const GMSG_ADDRESS* pTo)
{
  // A first field of 0 asks the server to drop this station; s_registerWithServer sends the same
  // message with 1 to be added.
  radarRequestDataType q = {0, 0};
  H_DATABASE_bFetchU32(FCC("SMAC"), &q.u32MacAddress, nullptr, nullptr);
  if (s_send(pTo, GMSG_ID_RADAR_REQUEST_DATA, &DT_RADAR_REQUEST_DATA, &q))
    log_me("wdx T_RADAR_CLIENT_vUnregisterForNetworkData: U_GMSG_bSendMsgNoReply OK!\n");
  else
    log_me("wdx T_RADAR_CLIENT_vUnregisterForNetworkData: U_GMSG_bSendMsgNoReply failed!\n");
}

static void s_unregisterFromServerIp(void)
{
  // 0 means no master is known, so there is nobody to tell.
  if (s_u32RadarServerIp == 0) return;
  GMSG_ADDRESS to;
  GMSG_vMakeSocketAddress(&to, s_u32RadarServerIp, SERVICE_PORT_RADAR_BASE);
  s_sendUnregister(&to);
}

static void s_registerWithServer(void)
{
  log_me("wdx T_RADAR_CLIENT_bRegisterForNetworkData");
  if (s_RadarServerAddress.uAddr.Socket.u32Address != 0) s_sendUnregister(&s_RadarServerAddress);
  radarRequestDataType q = {1, 0};
  H_DATABASE_bFetchU32(FCC("SMAC"), &q.u32MacAddress, nullptr, nullptr);
  GMSG_ADDRESS to;
  GMSG_vMakeSocketAddress(&to, s_u32RadarServerIp, SERVICE_PORT_RADAR_BASE);
  log_me("wdx  T_RADAR_CLIENT_bRegisterForNetworkData dest address 0x%x:%d", (unsigned)s_u32RadarServerIp,
         (int)SERVICE_PORT_RADAR_BASE);
  // The address is stored only after the request was sent. s_relay takes a non-zero address as its
  // permission to send, so a failed request keeps local changes from going out.
  if (s_send(&to, GMSG_ID_RADAR_REQUEST_DATA, &DT_RADAR_REQUEST_DATA, &q)) {
    log_me("wdx T_RADAR_CLIENT_bRegisterForNetworkData register with master");
    s_RadarServerAddress = to;
  }
  s_bRadarSync = TRUE;  // a failed request is not retried while the master stays the same
}

// ---- The network steps ----
static void s_leave(void)
{
  log_me("wdx T_RADAR_CLIENT_vSetupNetworkInterface  unregistering multicast from %s", s_sMulticastIpAddress);
  // Must come before s_u32RadarServerIp is cleared below: the request is addressed with it.
  s_unregisterFromServerIp();
  s_unregisterMailbox();
  s_multicast(FALSE);
  bRegistered = FALSE;
  bMailboxRegistered = FALSE;
  // The restart is not signalled here but at a later step, once this station is the master or
  // another master has been found.
  s_bRadarRestartTransmissionMessage = TRUE;
  s_u32RadarServerIp = 0;
  s_bRadarSync = FALSE;
}

static void s_signalRestart(void)
{
  if (!s_bRadarRestartTransmissionMessage) return;
  L_SEMA_Signal(SEMA_RADAR_RESTART_TRANSMIT);
  s_bRadarRestartTransmissionMessage = FALSE;
}

// Writes the same state to the local copy and to both state items, 'CRSE' and 'IRDR', so that they
// do not drift apart.
static void s_setLocalState(RADAR_STATE e)
{
  log_me("wdx  T_RADAR_T_RADAR_CLIENT_vSetRadarState radar state %s -> %s", T_RADAR_CLIENT_pcStateName(s_eRadarState),
         T_RADAR_CLIENT_pcStateName(e));
  s_eRadarState = e;
  s_putU32(FCC("CRSE"), e);
  s_putU32(FCC("IRDR"), e);
}

// One attempt to find and join a master. Any condition not met simply returns; the network timer
// calls again 10 s later, so nothing here waits or loops.
static void s_notJoined(void)
{
  // Stops s_relay from sending to the previous server until a new registration has gone out.
  s_RadarServerAddress.uAddr.Socket.u32Address = 0;
  if (!s_addressReady()) {
    if (s_u32SystemState == STATE_NORMAL_RUN && s_bTransmissionOn) {
      T_RADAR_vToggleStopTransmission();
      s_setLocalState(RADAR_STATE_NOT_PRESENT);
    }
    return;
  }
  // This station is itself the master: there is no group to join, but a restart left pending by
  // s_leave is still signalled.
  if (s_isRadarMaster(&s_u32RadarServerIp)) {
    s_signalRestart();
    return;
  }
  char server[ADDRESS_TEXT_BYTES] = "", own[T_ETHERNET_IP_TEXT_BYTES] = "";
  char group[ADDRESS_TEXT_BYTES] = "";
  U32 masterState = 0;
  if (!s_findRadarMaster(server, group, &masterState)) return;
  // The texts are filled by the lookup; the forced terminators keep the string compare and the
  // address parsing below inside the buffers.
  server[ADDRESS_TEXT_BYTES - 1] = 0;
  group[ADDRESS_TEXT_BYTES - 1] = 0;
  s_ownAddress(own);
  // The service found is this station's own, so it is not joined as a client.
  if (strcmp(server, own) == 0) return;
  memcpy(s_sMulticastIpAddress, group, sizeof group);
  s_u32RadarMasterState = masterState;
  s_signalRestart();
  // A join that fails below leaves the mailbox registered, and this flag keeps the next step from
  // registering it a second time.
  if (!bMailboxRegistered) {
    if (s_registerMailbox()) {
      log_me("wdx T_RADAR_CLIENT_vSetupNetworkInterface network interface setup");
      bMailboxRegistered = TRUE;
    } else {
      log_me("wdx T_RADAR_CLIENT_vSetupNetworkInterface ethernet ready, network interfce not set up");
    }
  }
  // From here on, setting changes are accepted from this address and no other; see the sender
  // check in T_RADAR_CLIENT_bHandleSettingChange.
  s_u32RadarServerIp = HP_UDP_u32ParseAddress(server);
  log_me("wdx T_RADAR_CLIENT_vSetupNetworkInterface found radar service serverip %s", server);
  // If the join fails, bRegistered stays FALSE and the next step repeats the whole search, with
  // whatever master it finds then.
  if (s_multicast(TRUE)) {
    bRegistered = TRUE;
    log_me("wdx T_RADAR_CLIENT_vSetupNetworkInterface added multicast from radar master");
  }
}

// The periodic check while joined: leave when the master has changed or gone, otherwise renew the
// membership if the image stream has gone silent.
static void s_registeredStep(void)
{
  const U32 now = s_nowMs();
  char server[ADDRESS_TEXT_BYTES] = "", group[ADDRESS_TEXT_BYTES] = "";
  U32 masterState = 0;
  // A failed lookup empties the group text, so the compare below sees a change and a master that
  // is no longer announced is left like a replaced one.
  if (!s_findRadarMaster(server, group, &masterState)) group[0] = 0;
  group[ADDRESS_TEXT_BYTES - 1] = 0;
  // Leaving and joining are separate steps: after s_leave the next timer tick goes through
  // s_notJoined, which looks for the new master.
  if (s_isRadarMaster(nullptr) || strcmp(group, s_sMulticastIpAddress) != 0) {
    s_leave();
    return;
  }
  // Silence counts only while data is expected: transmission on, a start time set, and a radar
  // view shown. A gap of exactly 30000 ms does not yet trigger.
  if (s_bTransmissionOn && s_u32RadarTransmissionReceived != 0 &&
      H_TICK_u32ElapsedTime(s_u32RadarTransmissionReceived, now) > DATA_WATCHDOG_MS && s_radarViewShown()) {
    // Leaves and joins the same group again to renew the membership; bRegistered and the
    // registration with the server are not touched.
    s_multicast(FALSE);
    s_multicast(TRUE);
    // Restarts the interval, so a stream that stays silent causes a rejoin after another 30 s and
    // not at each 10 s step.
    s_u32RadarTransmissionReceived = now;
  }
}

// Called once by s_runSystem and then from the network timer. Joining and registering take two
// calls: the call that joins returns from s_notJoined, and the next one sends the register
// request.
void T_RADAR_CLIENT_vSetupNetworkInterface(void)
{
  if (!bRegistered) {
    s_notJoined();
    return;
  }
  if (!s_bRadarSync) s_registerWithServer();
  s_registeredStep();
}

// ---- Multicast datagrams ----
static void s_handleData(const U8* p, U32 n)
{
  // Stamped before any check, so a datagram dropped below, or one that comes while no radar view
  // is shown, still counts as a sign of life for the watchdog.
  s_u32RadarTransmissionReceived = s_nowMs();
  if (!s_radarViewShown()) return;
  // The fields read next lie inside the header, so its length is checked first.
  if (n < RADAR_IMAGE_HEADER_BYTES) {
    log_me("wdx T_RADAR_CLIENT data datagram of %u bytes dropped: shorter than its header", (unsigned)n);
    return;
  }
  // Header fields: the sweep count is one byte, the other three are 16-bit little-endian.
  const U32 sweeps = p[37], samples = L_BYTES_u16GetLE(p + 38), perRotation = L_BYTES_u16GetLE(p + 40),
            first = L_BYTES_u16GetLE(p + 42);
  // Two samples share a byte: 4 sweeps of 512 samples are 4 * 256 = 1024 bytes plus the header. At
  // most 255 * 32767 bytes plus the header, so the sum cannot overflow 32 bits.
  const U32 dataLen = sweeps * (samples / 2) + RADAR_IMAGE_HEADER_BYTES;
  // The first test keeps the copy inside the datagram received, the second inside the message
  // buffer.
  if (dataLen > n || dataLen > RADAR_DATA_BYTES) {
    log_me("wdx T_RADAR_CLIENT data datagram dropped: %u bytes declared, %u received", (unsigned)dataLen, (unsigned)n);
    return;
  }
  // The step is taken only after this check: no sweeps per rotation is no division.
  if (first >= perRotation || (S32)first == nOldSweepNumber) return;
  // Only the latest position is remembered: a datagram starting at the same sweep as the one
  // before is dropped, while the same position one turn later passes because others came in
  // between.
  nOldSweepNumber = (S32)first;
  MSG_RADAR_DATA* m = (MSG_RADAR_DATA*)H_MEMORY_pvMalloc(sizeof *m);
  // Clears the fields before the data only. Bytes after u32DataLen stay unset, so a reader must
  // keep to that length.
  memset(m, 0, offsetof(MSG_RADAR_DATA, u32Data));
  m->header.Cmd = CMD_ID_RADAR_DATA;
  // Positions are scaled to 4096 a turn by whole-number division: 1024 sweeps per rotation give a
  // step of 4, 2048 give 2.
  m->u32Step = 4096 / perRotation;
  m->u32SweepPosition = first;
  m->u32SweepsPerRevolution = perRotation;
  m->u32SweepsPerPacket = sweeps;
  m->u32DataLen = dataLen;
  // The copy starts at byte 0, so the datagram's header is included and u32DataLen counts it.
  memcpy(m->u32Data, p, dataLen);
  // Range and gain are the client's copies at the time of receipt, not values taken from the
  // datagram.
  m->u32RangeIdx = s_u32RangeIdx;
  m->u32Gain = s_u32Gain;
  // A message sent belongs to the receiver of M_RADAR_DATA; one that could not be sent is still
  // owned here and must be freed.
  if (L_MBOX_Send(M_RADAR_DATA, &m->header.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
}

// The first byte selects the kind of datagram. The buffer stays the caller's, which frees it on
// return, so anything kept must be copied as s_handleData does.
void T_RADAR_CLIENT_vHandleDatagram(const U8* p, U32 n)
{
  if (!p || n == 0) return;
  switch (p[0]) {
    case '{': s_handleData(p, n); break;
    case '#':
      // Six bytes cover the two marks and the two 16-bit edges, which are big-endian, unlike the
      // fields of the image header.
      if (n >= 6 && p[1] == 0x9C) {
        const U32 offset = 2 * s_u32HeadingLineAdjustment;
        // The edges are shifted by the heading-line offset and wrapped to one turn of 1024 by the
        // mask. An edge of 2100 with an adjustment of 10 gives 2100 + 20 - 2048 = 72. An edge of
        // 100 with no adjustment goes below zero, but unsigned wrap-around and the mask still give
        // 100, since 1024 divides 2^32.
        const U32 start = L_BYTES_u16GetBE(p + 2) + offset - 2048, end = L_BYTES_u16GetBE(p + 4) + offset - 2048;
        log_me("wdx T_RADAR_CLIENT_vParseSectorBlank start %d  end %d offset %d", (int)(start & 1023), (int)(end & 1023),
               (int)s_u32HeadingLineAdjustment);
        U_RADAR_TASK_vMailSectorBlank(start & 1023, end & 1023);
      }
      break;
    // A known kind that the client does not use; the case keeps it out of the log.
    case '&': break;
    default: log_me("wdx T_RADAR_CLIENT_bHandleReceiveSUDP message type not handled 0x%02x", (unsigned)p[0]); break;
  }
}

// ---- Settings from the server ----
static U32* s_plainCopy(FOURCHARID key)
{
  // Returns where the copy of a plain 32-bit setting lives, so the same lookup serves the write of
  // a server change and the compare in s_sameAsCopy. Keys with a float value or side effects are
  // handled by the callers before they get here.
  switch (key) {
    case FCC("SRRI"): return &s_u32RangeIdx;
    case FCC("CRGN"): return &s_u32Gain;
    case FCC("CRSC"): return &s_u32STC;
    case FCC("SRFC"): return &s_u32FTC;
    case FCC("SRTD"): return &s_u32TriggerDelay;
    case FCC("SRMB"): return &s_u32MainBangSuppression;
    case FCC("SRHA"): return &s_u32HeadingLineAdjustment;
    case FCC("SRCT"): return &s_u32CoarseTune;
    case FCC("SRFT"): return &s_u32FineTune;
    case FCC("CRAT"): return &s_u32AutoTune;
    case FCC("CRMT"): return &s_u32ManualTune;
    case FCC("SRIR"): return &s_u32IR;
    case FCC("SRTR"): return &s_u32TimedTransmissionOn;
    case FCC("SRTP"): return &s_u32TimedTransmissionPause;
    case FCC("SRSB"): return &s_u32SectorTransmissionOffStart;
    case FCC("SRSE"): return &s_u32SectorTransmissionOffEnd;
    default: break;
  }
  // A key holds its first character in the lowest byte.
  const char c0 = (char)(key & 0xFF), c1 = (char)(key >> 8 & 0xFF), c2 = (char)(key >> 16 & 0xFF),
             c3 = (char)(key >> 24 & 0xFF);
  if (c0 != 'S' || (c1 != 'G' && c1 != 'S') || c2 < '0' || c2 > '9' || c3 < '0' || c3 > '9') return nullptr;
  // The last two characters are the decimal range index: 'SG07' leads to entry 7 of the gain
  // table.
  const U32 idx = (U32)(c2 - '0') * 10 + (U32)(c3 - '0');
  // Two digits reach 99, so the index is checked before it addresses a table.
  if (idx >= RADAR_PULSE_RANGES) return nullptr;
  return c1 == 'G' ? &s_GainTable.Data[idx] : &s_STCTable.Data[idx];
}

// Starts the first "on" phase of a timed cycle; s_onPhase starts the later ones. bRestart changes
// only the error text.
static void s_startPhaseTimer(bool bRestart)
{
  const U32 ms = s_u32TimedTransmissionOn * 1000;
  if (s_pTimedTransmissionTimer) L_TIMER_Stop(s_pTimedTransmissionTimer);
  // An existing timer is handed back for reuse, a null one asks for a new timer. The period 0
  // makes it fire once, since the next phase may have another length.
  TIMER_INFO* t = L_TIMER_Start(s_pTimedTransmissionTimer, ms, 0, SEMA_TIMER_RADAR_CLIENT_XMIT);
  if (!t)
    s_fatal(bRestart ? "T_RADAR_CLIENT Timed Transmission - Out of timers"
                     : "T_RADAR_CLIENT_vStart Timed Transmission Timer- Out of timers");
  s_pTimedTransmissionTimer = t;
}

// Shared by shutdown and by an unsupported radar model. With s_bRunSystemFlag cleared, local
// changes are ignored until a CMD_ID_RUN_SYSTEM mail sets it again.
static void s_stopRelaying(void)
{
  s_unregisterFromServerIp();
  s_multicast(FALSE);
  s_stopTimer(&s_pTimedTransmissionTimer);
  s_stopTimer(&s_pClientNetworkTimer);
  s_bRunSystemFlag = FALSE;
}

// Value 1 starts the timed cycle in its "on" phase; any other value ends the cycle and leaves
// s_bTransmissionOn as it is.
static void s_serverCrxt(U32 v)
{
  log_me("wdx T_RADAR_CLIENT_bHandleSettingChange CRXT %d", (int)v);
  if (v == 1) {
    s_bTimedTransmissionOn = s_bTransmissionOn = TRUE;
    log_me("wdx T_RADAR_CLIENT_vOnStartTimedTransmission");
    // A pause of 0 means there is nothing to alternate with: transmission starts and no phase
    // timer is set.
    if (s_u32TimedTransmissionPause != 0) s_startPhaseTimer(s_pTimedTransmissionTimer != nullptr);
    T_RADAR_vToggleStartTransmission();
  } else {
    s_bTimedTransmissionOn = FALSE;
    s_stopTimer(&s_pTimedTransmissionTimer);
  }
  H_DATABASE_bUpdateValueBoolean(FCC("CRXT"), s_bTimedTransmissionOn, P_NORMAL);
  if ((U32)s_bTimedTransmissionOn != v) L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

static void s_serverCrxm(U32 v)
{
  log_me("wdx T_RADAR_CLIENT_bHandleSettingChange Transmisison on/off %d", (int)v);
  if (v == 1) {
    log_me("wdx T_RADAR_CLIENT_bHandleSettingChange starting transmission");
    s_bTransmissionOn = TRUE;
    T_RADAR_vToggleStartTransmission();
    // The simulation notice depends on the state the master announced when it was found, stored by
    // s_notJoined.
    if (s_u32RadarMasterState == SLP_CLIENT_RADAR_SIMULATION && s_u32SystemState == STATE_NORMAL_RUN)
      T_RADAR_vLoadSimMessageLayer(TRUE);
    // The watchdog counts from the switch-on, so a stream that never begins is caught as well as
    // one that stops.
    s_u32RadarTransmissionReceived = s_nowMs();
  } else {
    log_me("wdx T_RADAR_CLIENT_bHandleSettingChange ending transmission");
    // Disarms the watchdog: no data is expected while transmission is off.
    s_u32RadarTransmissionReceived = 0;
    s_bTimedTransmissionOn = s_bTransmissionOn = FALSE;
    T_RADAR_vToggleStopTransmission();
    T_RADAR_vLoadStandbyMessageLayer(FALSE);
    T_RADAR_vLoadSimMessageLayer(FALSE);
  }
  if ((U32)s_bTransmissionOn != v) L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  H_DATABASE_bUpdateValueBoolean(FCC("CRXM"), s_bTransmissionOn, P_NORMAL);
}

static void s_serverModel(U32 v)
{
  // Model 0 keeps the last model code, so relaying goes on under it; only 'SRIR' is set back.
  if (v == 0) {
    s_u32IR = 0;
    s_putU32(FCC("SRIR"), 0);
    return;
  }
  // Stored before the check on purpose of the gates elsewhere: with an unsupported code, s_relay
  // and T_RADAR_CLIENT_vSetDefaults refuse to work too.
  s_u32ModelCode = v;
  if (U_RADAR_SERVER_bIsKorvanRadar(v)) {
    s_putU32(FCC("SRMC"), v);
    s_u32MaxOperationRange = U_RADAR_u32MaxOperationalRange(v);
  } else {
    s_stopRelaying();
  }
}

// Takes a setting from the master into the client's copy and the database. TRUE is returned on
// every path, also for messages dropped.
BOOLEAN T_RADAR_CLIENT_bHandleSettingChange(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const RADAR_SETTING_CHANGE* m = pMsgInfo ? (const RADAR_SETTING_CHANGE*)pMsgInfo->pStructMsg : nullptr;
  if (!m) return TRUE;
  // Only the master's server speaks for the radar, known by the address its connection comes
  // from: a header that claims the master's address proves nothing.
  const U32 sender = U_RADAR_TASK_u32Sender(pMsgInfo);
  // Both zero tests are needed: with no master known, a sender that cannot be determined would
  // otherwise compare equal to it.
  if (sender == 0 || s_u32RadarServerIp == 0 || sender != s_u32RadarServerIp) {
    log_me("wdx T_RADAR_CLIENT_bHandleSettingChange from %08X (connection %08X), not the radar master: dropped",
           pMsgInfo->pMsgHeader ? (unsigned)pMsgInfo->pMsgHeader->SrcAddress.uAddr.Socket.u32Address : 0u,
           (unsigned)pMsgInfo->u32PeerAddress);
    return TRUE;
  }
  const FOURCHARID key = m->FourCharId;
  const U32 v = m->dbValue.u32Val;
  switch (key) {
    case FCC("CRRG"):
      s_fRangeInNM = m->dbValue.fVal;
      H_DATABASE_bUpdateValueFloat(key, s_fRangeInNM, P_NORMAL);
      return TRUE;
    case FCC("SRPP"):
      // 360 is the same direction as 0 and is folded, as it would convert to position 1024, one
      // past the last of the turn.
      s_fParkDegree = m->dbValue.fVal == 360.0f ? 0.0f : m->dbValue.fVal;
      s_u32ParkPosition = s_parkPosition(s_fParkDegree);
      H_DATABASE_bUpdateValueFloat(key, s_fParkDegree, P_NORMAL);
      return TRUE;
    case FCC("CRSE"): {
      // A value beyond the last state becomes "not present", so the copy and the database hold
      // only known states.
      const RADAR_STATE e = (RADAR_STATE)(v <= RADAR_STATE_TUNE_FAIL ? v : RADAR_STATE_NOT_PRESENT);
      s_setLocalState(e);
      return TRUE;
    }
    case FCC("SRMC"): s_serverModel(v); return TRUE;
    // 'CRXT' and 'CRXM' are booleans: only the low byte counts, as in s_sameAsCopy and s_relay.
    case FCC("CRXT"): s_serverCrxt(v & 0xFF); return TRUE;
    case FCC("CRXM"): s_serverCrxm(v & 0xFF); return TRUE;
    default: break;
  }
  U32* copy = s_plainCopy(key);
  if (!copy) return TRUE;  // a key the client does not follow
  *copy = v;
  // The copy is set before the database. The change mail that this write brings back then finds an
  // equal copy in s_sameAsCopy and is not sent to the server again.
  s_putU32(key, v);
  if (key == FCC("SRSB")) s_bSectorTransmissionStartSet = TRUE;
  if (key == FCC("SRSE")) s_bSectorTransmissionEndSet = TRUE;
  // Mailed once both edges have come, in either order: a start of 100 alone only sets its flag,
  // and the end of 200 that follows mails (100, 200). Clearing both flags makes the next mail wait
  // for a full pair again.
  if ((key == FCC("SRSB") || key == FCC("SRSE")) && s_bSectorTransmissionStartSet && s_bSectorTransmissionEndSet) {
    s_bSectorTransmissionStartSet = s_bSectorTransmissionEndSet = FALSE;
    U_RADAR_TASK_vMailSectorBlank(s_u32SectorTransmissionOffStart, s_u32SectorTransmissionOffEnd);
  }
  return TRUE;
}

// ---- Relay of local changes ----
static bool s_sameAsCopy(FOURCHARID key, DB_DATA_TYPE v)
{
  switch (key) {
    case FCC("CRRG"): return v.fVal == s_fRangeInNM;
    case FCC("SRPP"): return v.fVal == s_fParkDegree;
    case FCC("CRXT"): return (v.u32Val & 0xFF) == (U32)s_bTimedTransmissionOn;
    case FCC("CRXM"): return (v.u32Val & 0xFF) == (U32)s_bTransmissionOn;
    default: break;
  }
  const U32* copy = s_plainCopy(key);
  // An unknown key counts as unchanged, so s_relay does not send settings that the client does not
  // follow.
  return !copy || *copy == v.u32Val;
}

static void s_relay(const MESSAGE_NEW_DATA* d)
{
  const FOURCHARID key = d->FourCharId;
  // The view is local state: it is noted for s_radarViewShown and not sent.
  if (key == FCC("CVEW")) {
    s_eCurrentView = d->dbValue.u32Val;
    return;
  }
  // Stands before the compare, so the click also sounds for a change that came from the server.
  if (key == FCC("CRXT") || key == FCC("CRXM")) L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  if (key == FCC("SRMC") || s_sameAsCopy(key, d->dbValue)) return;
  // Needs both a supported model and a server that a register request was sent to.
  if (!U_RADAR_SERVER_bIsKorvanRadar(s_u32ModelCode) || s_RadarServerAddress.uAddr.Socket.u32Address == 0) return;
  RADAR_SETTING_CHANGE m = {CMD_ID_RADAR_SETTING_CHANGE, key, {}, d->bValid};
  // The client's own copy is not updated here; it changes when the server sends the setting back.
  // Until then the local value still differs from the copy, and a further change mail with it is
  // sent again.
  m.dbValue.u32Val = d->dbValue.u32Val;
  if (key == FCC("CRXT") || key == FCC("CRXM")) m.dbValue.u32Val &= 0xFF;
  // A failed send is not repeated; the change is dropped and only the log line is skipped.
  if (!s_send(&s_RadarServerAddress, GMSG_ID_RADAR_SETTING_CHANGE, &DT_RADAR_SETTING_CHANGE, &m)) return;
  const char k[5] = {(char)(key & 0xFF), (char)(key >> 8 & 0xFF), (char)(key >> 16 & 0xFF), (char)(key >> 24 & 0xFF), 0};
  if (key == FCC("SRPP") || key == FCC("CRRG"))
    log_me("wdx T_RADAR_CLIENT_vSendSettingToRadarServer %c%c%c%c %f", k[0], k[1], k[2], k[3], (double)d->dbValue.fVal);
  else
    log_me("wdx T_RADAR_CLIENT_vSendSettingToRadarServer %c%c%c%c %d", k[0], k[1], k[2], k[3], (int)m.dbValue.u32Val);
}

// ---- Defaults ----
static void s_fetchU32(FOURCHARID key, U32* p) { H_DATABASE_bFetchU32(key, p, nullptr, nullptr); }

// Writes the defaults, then reads the stored settings back, so the copies follow what the database
// holds afterwards. Does nothing unless the model code held is a supported one.
void T_RADAR_CLIENT_vSetDefaults(BOOLEAN bSetFactoryDefaults)
{
  if (!U_RADAR_SERVER_bIsKorvanRadar(s_u32ModelCode)) return;
  // A reset writes at normal priority, the task's start at the default-setting priority.
  const U32 pr = bSetFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING;
  auto u32 = [&](FOURCHARID k, U32 v) { H_DATABASE_bUpdateEverythingU32(k, v, pr, D_UNKNOWN, nullptr, DB_NEVER_STALE); };
  auto flt = [&](FOURCHARID k, F32 v) { H_DATABASE_bUpdateEverythingFloat(k, v, pr, D_FLOAT, nullptr, DB_NEVER_STALE); };
  auto bln = [&](FOURCHARID k, BOOLEAN v) {
    H_DATABASE_bUpdateEverythingBoolean(k, v, pr, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  };
  u32(FCC("SRRI"), 0);
  flt(FCC("CRRG"), 0.125f);
  u32(FCC("CRGN"), 128);
  u32(FCC("CRSC"), 128);
  u32(FCC("SRFC"), 0);
  u32(FCC("SRTD"), 166);
  u32(FCC("SRMB"), 221);
  u32(FCC("SRHA"), 0);
  u32(FCC("SRCT"), 0);
  u32(FCC("SRFT"), 0);
  u32(FCC("CRAT"), 0);
  u32(FCC("CRMT"), 0);
  u32(FCC("SRSB"), 0);
  u32(FCC("SRSE"), 0);
  flt(FCC("SRPP"), 0.0f);
  u32(FCC("SRIR"), 0);
  u32(FCC("SRTR"), 30);
  u32(FCC("SRTP"), 30);
  bln(FCC("CRXM"), FALSE);
  bln(FCC("CRXT"), FALSE);
  u32(FCC("SRMC"), 0);
  for (U32 i = 0; i < RADAR_PULSE_RANGES; ++i) u32(s_tableKey('G', i), s_GainTable.Data[i]);
  for (U32 i = 0; i < RADAR_PULSE_RANGES; ++i) u32(s_tableKey('S', i), s_STCTable.Data[i]);
  u32(FCC("IRDR"), 0);

  s_fetchU32(FCC("SRRI"), &s_u32RangeIdx);
  s_fetchU32(FCC("SRMC"), &s_u32ModelCode);
  // Points at the file's own copies, so the fetch below fills them directly.
  static const RADAR_PULSE_STORED stored = {
      .pGain = &s_GainTable, .pSTC = &s_STCTable, .pTimedOn = &s_u32TimedTransmissionOn,
      .pTimedPause = &s_u32TimedTransmissionPause, .pTriggerDelay = &s_u32TriggerDelay,
      .pMainBang = &s_u32MainBangSuppression, .pHeadingLine = &s_u32HeadingLineAdjustment, .pCoarseTune = &s_u32CoarseTune,
      .pFineTune = &s_u32FineTune, .pSectorStart = &s_u32SectorTransmissionOffStart,
      .pSectorEnd = &s_u32SectorTransmissionOffEnd, .pParkDegree = &s_fParkDegree, .pIR = &s_u32IR, .pFTC = &s_u32FTC};
  U_RADAR_TASK_vFetchPulseStored(&stored);
  // An index from storage or another family is kept within the tables it indexes.
  s_u32RangeIdx = U_RADAR_u32ClampRangeIdx(s_u32RangeIdx);
  // Range, gain and STC are derived from the index and not fetched on their own, so the three
  // agree. The index must be clamped first, as it addresses both tables below.
  s_fRangeInNM = U_RADAR_fConvertIdxToRange((U8)s_u32ModelCode, s_u32RangeIdx);
  H_DATABASE_bUpdateValueFloat(FCC("CRRG"), s_fRangeInNM, P_NORMAL);
  s_u32Gain = s_GainTable.Data[s_u32RangeIdx];
  s_putU32(FCC("CRGN"), s_u32Gain);
  s_u32STC = s_STCTable.Data[s_u32RangeIdx];
  s_putU32(FCC("CRSC"), s_u32STC);
  // Has to follow the fetch, which sets s_fParkDegree.
  s_u32ParkPosition = s_parkPosition(s_fParkDegree);
  s_u32MaxOperationRange = U_RADAR_u32MaxOperationalRange(s_u32ModelCode);
}

// ---- Mail, timers, task ----
static void s_runSystem(void)
{
  s_bRunSystemFlag = TRUE;
  H_DATABASE_bFetchU32(FCC("CCST"), &s_u32SystemState, nullptr, nullptr);
  // Outside the normal run state both gates are closed, so neither local changes nor network
  // messages are handled.
  if (s_u32SystemState != STATE_NORMAL_RUN) {
    s_bRunSystemFlag = FALSE;
    bTaskRunning = FALSE;
    return;
  }
  H_DATABASE_bFetchU32(FCC("CVEW"), &s_eCurrentView, nullptr, nullptr);  // then followed by its changes
  // The first step runs at once rather than after the first 10 s.
  T_RADAR_CLIENT_vSetupNetworkInterface();
  // A repeated CMD_ID_RUN_SYSTEM keeps the timer that already runs.
  if (s_pClientNetworkTimer) return;
  s_pClientNetworkTimer = L_TIMER_Start(nullptr, NETWORK_STEP_MS, NETWORK_STEP_MS, SEMA_TIMER_RADAR_CLIENT_HB);
  if (!s_pClientNetworkTimer) s_fatal("T_RADAR_CLIENT_vStart Timer Client Network Timer- Out of timers");
}

static void s_shutdown(void)
{
  s_stopRelaying();
}

// Ends one phase of the timed cycle and starts the other. Until the flip near the end,
// s_bTimedTransmissionOn names the phase just over: with 30 s on and 60 s pause, the end of an
// "on" phase finds TRUE, shows the standby layer, sets 60 s and turns the flag to FALSE.
static void s_onPhase(void)
{
  // The semaphore may have been signalled just before the cycle was stopped; with no timer left,
  // that signal is ignored.
  if (!s_pTimedTransmissionTimer) return;
  T_RADAR_vLoadStandbyMessageLayer(s_bTimedTransmissionOn);
  const U32 seconds = s_bTimedTransmissionOn ? s_u32TimedTransmissionPause : s_u32TimedTransmissionOn;
  L_TIMER_Stop(s_pTimedTransmissionTimer);
  TIMER_INFO* t = L_TIMER_Start(s_pTimedTransmissionTimer, seconds * 1000, 0, SEMA_TIMER_RADAR_CLIENT_XMIT);
  if (!t) s_fatal("T_RADAR_CLIENT Timed Transmission - Out of timers");
  s_pTimedTransmissionTimer = t;
  s_bTimedTransmissionOn = s_bTimedTransmissionOn ? FALSE : TRUE;
  // Kept in step with the phase, which also keeps the watchdog quiet during a pause.
  s_bTransmissionOn = s_bTimedTransmissionOn;
}

void T_RADAR_CLIENT_vOnTimer(SEMA Sema)
{
  if (Sema == SEMA_TIMER_RADAR_CLIENT_XMIT) s_onPhase();
  else if (Sema == SEMA_TIMER_RADAR_CLIENT_HB) T_RADAR_CLIENT_vSetupNetworkInterface();
}

// Runs in the client task, so the handlers share the file's state without a lock.
void T_RADAR_CLIENT_vHandleMail(GENERIC_MESSAGE* pMail)
{
  switch (pMail->Cmd) {
    case CMD_ID_SHUTDOWN: s_shutdown(); break;
    case CMD_ID_NEW_DATA:
      if (s_bRunSystemFlag) s_relay((const MESSAGE_NEW_DATA*)pMail);
      break;
    case CMD_ID_RESET_POS:
      if (s_bRunSystemFlag) T_RADAR_CLIENT_vSetDefaults(TRUE);
      break;
    case CMD_ID_RUN_SYSTEM: s_runSystem(); break;
    case CMD_ID_GMSG_RECEIVE:
      // A message not handled is still released: its buffers are the receiver's.
      if (bTaskRunning) U_GMSG_bHandleReceive((MSG_GMSG_RECEIVE*)pMail);
      else U_GMSG_bSkipReceive((MSG_GMSG_RECEIVE*)pMail);
      break;
    case CMD_ID_SUDP_IN_RECEIVE: {
      MSG_SUDP_IN_RECEIVE* m = (MSG_SUDP_IN_RECEIVE*)pMail;
      if (bTaskRunning) T_RADAR_CLIENT_vHandleDatagram(m->cpMessageBody, m->u32MessageLength);
      // The body is a separate allocation owned by the receiver and is freed whether or not it was
      // handled; clearing the pointer leaves no stale address in the mail.
      H_MEMORY_vFree(m->cpMessageBody);
      m->cpMessageBody = nullptr;
      break;
    }
    default: break;
  }
}

// Besides the items it relays: the view, and the model code (never relayed).
static const FOURCHARID s_followed[] = {FCC("CVEW"), FCC("SRMC")};

void T_RADAR_CLIENT_vStart(void)
{
  // A TRUE result is treated as a mailbox already registered by another task, which ends in a
  // reset.
  if (H_DATABASE_bUpdateEverythingU32(FCC("TRDC"), M_RADAR_CLIENT, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the RadarClient Task Maibox");
    U_RESET_vReset(FALSE, FALSE);
  }
  // The defaults are written before the keys are followed below, and relaying stays off until
  // CMD_ID_RUN_SYSTEM arrives.
  T_RADAR_CLIENT_vSetDefaults(FALSE);
  s_bRunSystemFlag = FALSE;
  U_RADAR_TASK_vFollow(s_followed, sizeof s_followed / sizeof *s_followed, M_RADAR_CLIENT);
  U_RADAR_TASK_vFollow(U_RADAR_TASK_aRelayed, U_RADAR_TASK_nRelayed, M_RADAR_CLIENT);
  bTaskRunning = TRUE;
}

static void s_drain(void)
{
  U_RADAR_TASK_vDrain(M_RADAR_CLIENT, [](MBOX, GENERIC_MESSAGE* pMail) { T_RADAR_CLIENT_vHandleMail(pMail); });
}

void T_RADAR_CLIENT_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  // The binding comes before T_RADAR_CLIENT_vStart, so mail caused by following the keys there
  // already raises the signal.
  L_MBOX_DefineSema(M_RADAR_CLIENT, SEMA_MBOX_RADAR_CLIENT);
  T_RADAR_CLIENT_vStart();
  // The list ends with 0. A signal other than the mailbox's is passed on to
  // T_RADAR_CLIENT_vOnTimer.
  static const SEMA waits[] = {SEMA_MBOX_RADAR_CLIENT, SEMA_TIMER_RADAR_CLIENT_XMIT, SEMA_TIMER_RADAR_CLIENT_HB, 0};
  s_drain();  // mail that came before the binding raised no signal
  for (;;) {
    const SEMA s = L_SEMA_WaitMultiple(waits);
    if (s == SEMA_MBOX_RADAR_CLIENT) s_drain();
    else T_RADAR_CLIENT_vOnTimer(s);
  }
}
