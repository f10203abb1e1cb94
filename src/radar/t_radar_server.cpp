// The pulse-radar server task (see the header): settings to commands, the radar link and its
// state, the clients and the playback of a recording. Everything runs in the server task.
#include "t_radar_server.h"

#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "gsocket.h"
#include "h_database.h"
#include "h_memory.h"
#include "h_tick.h"
#include "l_bytes.h"
#include "l_mutex.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_ethernet.h"
#include "t_slp_client.h"
#include "t_startup.h"
#include "u_gmsg.h"
#include "u_networkdest.h"
#include "u_radar_server.h"
#include "u_radar_task.h"
#include "u_shutdown.h"
#include "u_view.h"

// Times in milliseconds, except RADAR_SOURCE_GROUP, which picks the multicast group. Both tune
// limits count from s_u32AutoTuneStartTime, but they are tested at different moments: the
// heartbeat fails a tune older than 20000, a 0xAB reply one of at least 21000. Heartbeats come
// every 10000, so a tune begun 3 s after a beat is looked at after 7, 17 and 27 s and fails at 27
// s, unless such a reply fails it sooner.
enum : U32 {
  WARMUP_MS = 5000,
  HEARTBEAT_MS = 10000,
  MASTER_CHECK_MS = 10000,
  PLAYBACK_MS = 20,
  RADAR_LOST_MS = 30000,
  TUNE_FAIL_TIMER_MS = 20000,
  TUNE_FAIL_REPLY_MS = 21000,
  RADAR_SOURCE_GROUP = 7,
};

// Both mailboxes are registered with this table. It is passed without a length, so the row with id
// 0 has to stay last. Radar data has no structure description: its handler reads the raw bytes,
// the other two read the decoded structure.
static const GMSG_MAP_INFO s_RADAR_SERVER_MsgMapInfo[] = {
    {GMSG_ID_RADAR_RECEIVE_DATA, T_RADAR_SERVER_bHandleDataRecieve, nullptr, nullptr, nullptr},
    {GMSG_ID_RADAR_SETTING_CHANGE, T_RADAR_SERVER_bHandleSettingChange, &DT_RADAR_SETTING_CHANGE, nullptr, nullptr},
    {GMSG_ID_RADAR_REQUEST_DATA, T_RADAR_SERVER_bHandleNewRegisterRequest, &DT_RADAR_REQUEST_DATA, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr}};

// Gain and sea clutter per range index, by model.
static const RADAR_DEFAULT_TABLE s_GainTableDefaults_MDS1 = {
    {71, 82, 102, 102, 102, 102, 102, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128}};
static const RADAR_DEFAULT_TABLE s_STCTableDefaults_MDS1 = {
    {26, 26, 20, 20, 20, 20, 20, 170, 175, 175, 175, 175, 175, 175, 175, 175, 175}};
static const RADAR_DEFAULT_TABLE s_GainTableDefaults_MDS10 = {
    {153, 163, 173, 173, 173, 189, 189, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200}};
static const RADAR_DEFAULT_TABLE s_STCTableDefaults_MDS10 = {
    {15, 26, 20, 20, 20, 20, 20, 170, 175, 175, 175, 175, 175, 175, 175, 175, 175}};
// These are also the values in force before a model is known, and for each model code other than 6
// and 10.
static const RADAR_DEFAULT_TABLE s_GainTableDefaults_MDS9 = {
    {46, 46, 51, 56, 64, 64, 71, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128}};
static const RADAR_DEFAULT_TABLE s_STCTableDefaults_MDS9 = {
    {13, 13, 13, 26, 26, 26, 26, 170, 175, 175, 175, 175, 175, 175, 175, 175, 175}};

// ---- Task state ----
static BOOLEAN s_bRunSystemFlag = FALSE;
// Starts TRUE because T_RADAR_SERVER_vHandleMail drops the mail of M_RADAR_SERVER while this is
// FALSE: the first CMD_ID_RUN_SYSTEM would otherwise not get through. Once FALSE, it is the
// master-check timer that can set it again.
static BOOLEAN s_bRadarMaster = TRUE;
// The 'CCST' item as it stood at the last CMD_ID_RUN_SYSTEM. STATE_NORMAL_RUN sends transmit
// orders to the radar; in other states the playback timer takes their place.
static U32 s_u32SystemState = 0;
// The order of the enum's values matters: the code tests for states below
// RADAR_STATE_AUTO_TUNING_START and takes RADAR_STATE_TUNE_FAIL as the highest valid one.
static RADAR_STATE s_eRadarState = RADAR_STATE_NOT_PRESENT;
static U32 s_u32ModelCode = 0;
static U32 s_u32MaxOperationRange = 13;
// Indexes both tables below without a further test, so each place that sets it passes it through
// U_RADAR_u32ClampRangeIdx and caps it at s_u32MaxOperationRange.
static U32 s_u32RangeIdx = 0;
static F32 s_fRangeInNM = 0.125f;
static U32 s_u32Gain = 50, s_u32STC = 0, s_u32FTC = 0, s_u32IR = 0;
// Working copies: s_setRangeValue changes single entries as the user adjusts gain or sea clutter,
// and a change of model replaces both tables whole.
static RADAR_DEFAULT_TABLE s_GainTable = s_GainTableDefaults_MDS9, s_STCTable = s_STCTableDefaults_MDS9;
static U32 s_u32CoarseTune = 0, s_u32FineTune = 0, s_u32TriggerDelay = 166, s_u32MainBangSuppression = 221;
static U32 s_u32HeadingLineAdjustment = 0;
static U32 s_u32SectorTransmissionOffStart = 0, s_u32SectorTransmissionOffEnd = 0;
// Set as each end of the sector arrives and cleared together once the pair has gone to the radar.
static BOOLEAN s_bSectorTransmissionStartSet = FALSE, s_bSectorTransmissionEndSet = FALSE;
static F32 s_fParkDegree = 0.0f;
static U32 s_u32ParkPosition = 0;
// s_bTimedTransmissionOn is the phase of the timed cycle, TRUE while transmitting and FALSE in the
// pause. Whether the cycle is switched on at all is the 'CRXT' item, which s_crxtValidTrue reads.
static BOOLEAN s_bTransmissionOn = FALSE, s_bTimedTransmissionOn = FALSE;
// Transmit on was sent and the radar has not yet confirmed it: a "not transmitting" from the
// radar meanwhile answers an earlier stop, not this start.
static bool s_bTransmitOnAwaited = false;
// In seconds; they are multiplied by 1000 for the timer. A pause of 0 means continuous
// transmission, without the timer.
static U32 s_u32TimedTransmissionOn = 30, s_u32TimedTransmissionPause = 30;
// Times of the monotonic millisecond clock, each with its "set" flag (0 is a time like any).
static U32 s_u32RadarLastResponse = 0;
static bool s_bRadarResponded = false;
static U32 s_u32AutoTuneStartTime = 0;
static bool s_bAutoTuneRuns = false;
static U32 s_eCurrentView = 0;
static BOOLEAN s_bSimulateRadarData = FALSE;
static FILE* s_pRadarPlaybackFile = nullptr;
static std::string s_recordingDirectory;
static BOOLEAN s_bTaskRunning = FALSE, s_bFirstStart = TRUE, s_bRegistered = FALSE;
// The first sweep number of the last image packet passed to the display, to recognise a repeated
// packet; -1 before the first one.
static S32 s_s32LastFirstSweep = -1;

// Timers by semaphore: 215 timed transmission, 216 warm-up, 217 heartbeat, 218 playback, 228 master check.
static TIMER_INFO* s_pTimedTimer = nullptr;
static TIMER_INFO* s_pWarmupTimer = nullptr;
static TIMER_INFO* s_pHeartbeatTimer = nullptr;
static TIMER_INFO* s_pPlaybackTimer = nullptr;
static TIMER_INFO* s_pMasterTimer = nullptr;

// ---- Clients ----
static void* s_pNetworkDestinations = nullptr;
static U32 s_u32RadarMulticastIpAddress = 0;
// The record attached to a client's entry in s_pNetworkDestinations as its user data. It is on the
// heap and belongs to the entry, so it is freed when the entry is removed.
// T_RADAR_SERVER_bHandleSettingChange takes a user data of 0 as "not registered", so a client's
// entry needs a record.
typedef struct {
  U32 u32MacAddress;
} radarClientData;

// While one of these is set it replaces the real send, multicast or clock; null brings the real
// one back. Being atomic, they can be set from another thread than the server task.
static std::atomic<T_RADAR_SERVER_CLIENT_SEND_FP> s_pfnClientSendForTest{nullptr};
static std::atomic<T_RADAR_SERVER_MULTICAST_FP> s_pfnMulticastForTest{nullptr};
static std::atomic<U32 (*)(void)> s_pfnNowForTest{nullptr};

void T_RADAR_SERVER_vSetClientSendForTest(T_RADAR_SERVER_CLIENT_SEND_FP f) { s_pfnClientSendForTest.store(f); }
void T_RADAR_SERVER_vSetMulticastForTest(T_RADAR_SERVER_MULTICAST_FP f) { s_pfnMulticastForTest.store(f); }
void T_RADAR_SERVER_vSetClockForTest(U32 (*f)(void)) { s_pfnNowForTest.store(f); }
// Takes effect when s_firstStart opens the recording, so set it before the run; a file already
// open is not changed. A null pointer counts as an empty string.
void T_RADAR_SERVER_vSetRecordingDirectory(const char* pcDirectory) { s_recordingDirectory = pcDirectory ? pcDirectory : ""; }

static U32 s_nowMs(void) { return U_RADAR_TASK_u32NowMs(s_pfnNowForTest.load()); }

static void s_fatal(const char* pcText)
{
  ERROR_error(__FILE__, __LINE__, pcText);
  U_RESET_vReset(FALSE, FALSE);
}

static BOOLEAN s_isSimulation(void) { return U_RADAR_TASK_bIsSimulation(s_u32SystemState); }

static void s_putU32(FOURCHARID key, U32 v) { H_DATABASE_bUpdateValueU32(key, v, P_NORMAL); }
// Builds the item key of one table entry, with the index as two decimal digits: 'G' and 7 give
// 'SG07', 'S' and 12 give 'SS12'. The index must stay below 100.
static FOURCHARID s_tableKey(char c, U32 idx) { return FOURCC('S', c, (char)('0' + idx / 10), (char)('0' + idx % 10)); }

// ---- Timers ----
static TIMER_INFO** s_timerOf(int nSema)
{
  // Gives the address of the timer's variable, not its value, so that callers can fill it in as
  // well as read it. A semaphore that is not one of the five timers gives null.
  switch (nSema) {
    case SEMA_TIMER_RADAR_XMIT: return &s_pTimedTimer;
    case SEMA_TIMER_RADAR_WARMUP: return &s_pWarmupTimer;
    case SEMA_TIMER_RADAR_HEARTBEAT: return &s_pHeartbeatTimer;
    case SEMA_TIMER_RADAR_PLAYBACK: return &s_pPlaybackTimer;
    case SEMA_TIMER_RADAR_SERVER_HB: return &s_pMasterTimer;
    default: return nullptr;
  }
}

void T_RADAR_SERVER_vStartTimer(U32 u32DelayTime, U32 u32RunTime, int nSema)
{
  TIMER_INFO** pp = s_timerOf(nSema);
  // A timer that already runs is left as it is, so repeated calls neither restart it nor allocate
  // a second one. The timed-transmission timer is refused here because s_startTimedTimer must be
  // able to restart it with a new length.
  if (!pp || nSema == SEMA_TIMER_RADAR_XMIT || *pp) return;
  *pp = L_TIMER_Start(nullptr, u32DelayTime, u32RunTime, (SEMA)nSema);
  if (*pp) return;
  switch (nSema) {
    case SEMA_TIMER_RADAR_WARMUP: s_fatal("T_RADAR_SERVER_vStart Timer Warmup Timer- Out of timers"); break;
    case SEMA_TIMER_RADAR_HEARTBEAT: s_fatal("T_RADAR_SERVER_vStartTimer Heartbeat TImer - Out of timers"); break;
    case SEMA_TIMER_RADAR_PLAYBACK: s_fatal("T_RADAR_SERVER_vStart Timer Playback Timer- Out of timers"); break;
    default: s_fatal("T_RADAR_SERVER_vStart Server network Timer- Out of timers"); break;
  }
}

// T_RADAR_SERVER_vStartTimer does nothing while the timer's variable is not null, so a later start
// relies on the release having cleared it. That is why the variable's address is handed over.
void T_RADAR_SERVER_vCancelTimer(int nSema) { U_RADAR_TASK_vReleaseTimer(s_timerOf(nSema), nSema); }

// The timed-transmission timer, once after u32Ms; allocated on first use, restarted later.
static void s_startTimedTimer(U32 u32Ms)
{
  const bool first = s_pTimedTimer == nullptr;
  if (!first) L_TIMER_Stop(s_pTimedTimer);
  TIMER_INFO* t = L_TIMER_Start(s_pTimedTimer, u32Ms, 0, SEMA_TIMER_RADAR_XMIT);
  if (!t)
    s_fatal(first ? "T_RADAR_SERVER TImed Transmission - Out of timers" : "T_RADAR_SERVER Timed Transmission - Out of timers");
  s_pTimedTimer = t;
}

static void s_cancelAllTimers(void)
{
  // The master-check timer is among them, so after this the master role is not looked at again
  // until the next CMD_ID_RUN_SYSTEM starts that timer anew.
  for (int s : {SEMA_TIMER_RADAR_HEARTBEAT, SEMA_TIMER_RADAR_WARMUP, SEMA_TIMER_RADAR_PLAYBACK, SEMA_TIMER_RADAR_XMIT,
                SEMA_TIMER_RADAR_SERVER_HB})
    T_RADAR_SERVER_vCancelTimer(s);
}

// ---- Clients ----
static BOOLEAN s_sendToClient(const GMSG_ADDRESS* pClient, FOURCHARID key, U32 value)
{
  // Each value travels as one 32-bit word. A float has been turned into its bit pattern by
  // s_floatBits beforehand, so the number itself is not converted to an integer on the way.
  RADAR_SETTING_CHANGE m = {CMD_ID_RADAR_SETTING_CHANGE, key, {}, TRUE};
  m.dbValue.u32Val = value;
  // The port is replaced in a copy, because the list's entry must keep the address the client
  // registered with: later registrations are matched against it.
  GMSG_ADDRESS to = *pClient;
  to.uAddr.Socket.u32Port = RADAR_CLIENT_PORT;
  if (T_RADAR_SERVER_CLIENT_SEND_FP f = s_pfnClientSendForTest.load()) return f(&to, &m);
  return U_GMSG_bSendMsgNoReply(M_RADAR_SERVER_TCP, &to, GMSG_ID_RADAR_SETTING_CHANGE, &DT_RADAR_SETTING_CHANGE, &m, 0);
}

static U32 s_wordOf(FOURCHARID key, const void* pData)
{
  // These two items are handed in as a BOOLEAN, so just the BOOLEAN is read; the four-byte copy
  // below could run past it.
  if (key == FCC("CRXM") || key == FCC("CRXT")) return *(const BOOLEAN*)pData;
  U32 v;
  // Copied by bytes because pData may point to a float as well as to an integer; a float's bits
  // pass through unchanged.
  memcpy(&v, pData, sizeof v);
  return v;
}

static U32 s_floatBits(F32 f)
{
  U32 v;
  memcpy(&v, &f, sizeof v);
  return v;
}

void T_RADAR_SERVER_vSendSettingsAll(FOURCHARID Fcid, const void* pData)
{
  // The list is created when the server first becomes master. Until then a changed setting is
  // simply not sent to anyone.
  if (!s_pNetworkDestinations) return;
  const U32 value = s_wordOf(Fcid, pData);
  // The position of the walk, advanced by U_NETWORKDEST_gapNext. The result of each send is not
  // looked at, so a client that can't be reached does not keep the others from getting the value.
  U32 index = 0;
  NETWORKDEST_USER_DATA user = 0;
  while (const GMSG_ADDRESS* a = U_NETWORKDEST_gapNext(s_pNetworkDestinations, &index, &user))
    s_sendToClient(a, Fcid, value);
}

static void s_sendU32(FOURCHARID key, U32 v) { T_RADAR_SERVER_vSendSettingsAll(key, &v); }
static void s_sendFloat(FOURCHARID key, F32 f) { s_sendU32(key, s_floatBits(f)); }
static void s_sendBool(FOURCHARID key, BOOLEAN b) { T_RADAR_SERVER_vSendSettingsAll(key, &b); }

U32 T_RADAR_SERVER_u32ClientCount(void)
{
  if (!s_pNetworkDestinations) return 0;
  U32 index = 0, n = 0;
  NETWORKDEST_USER_DATA user = 0;
  while (U_NETWORKDEST_gapNext(s_pNetworkDestinations, &index, &user)) ++n;
  return n;
}

// Adds or removes a client. An entry with the same address or the same MAC value is removed first
// in both cases, so registering again replaces instead of doubling: a client with MAC value 5 that
// moves from address A to B loses its entry for A and gets one for B. Removing a client that is
// not in the list also returns TRUE; FALSE means there is no list or it is full.
BOOLEAN T_RADAR_SERVER_bRegisterNetworkDestination(void* list, const GMSG_ADDRESS* destAddr, BOOLEAN bRegister,
                                                   U32 userData)
{
  if (!list) return FALSE;
  U32 index = 0;
  NETWORKDEST_USER_DATA user = 0;
  while (const GMSG_ADDRESS* a = U_NETWORKDEST_gapNext(list, &index, &user)) {
    radarClientData* rec = (radarClientData*)user;
    if (GMSG_bAddressEqual(a, destAddr) || (rec && rec->u32MacAddress == userData)) {
      // Taken by value, because the entry that a points to is the one being removed.
      const GMSG_ADDRESS found = *a;
      U_NETWORKDEST_bRegisterNetworkDestination(list, &found, FALSE, user);
      // Freed after the entry has gone, so the list at no time holds a freed record. The walk ends
      // here, since the list has changed under its index.
      H_MEMORY_vFree(rec);
      break;
    }
  }
  if (!bRegister) return TRUE;
  radarClientData* rec = (radarClientData*)H_MEMORY_pvMalloc(sizeof *rec);
  rec->u32MacAddress = userData;
  // On success the record belongs to the list entry and is freed when a later call removes that
  // entry.
  if (U_NETWORKDEST_bRegisterNetworkDestination(list, destAddr, TRUE, (NETWORKDEST_USER_DATA)rec)) return TRUE;
  log_me("wdx radar client list full: request refused");
  H_MEMORY_vFree(rec);  // a full list: the record is not kept
  return FALSE;
}

// Brings one newly registered client up to date with the server's whole state, from the server's
// own variables. The result is FALSE if one or more of the sends failed.
BOOLEAN T_RADAR_SERVER_bSynchronizeNewClientControls(const GMSG_ADDRESS* c)
{
  BOOLEAN ok = TRUE;
  // The send stands before "&& ok" on purpose: the other way round, the first failure would
  // short-circuit the rest and the client would miss all values after it.
  auto send = [&](FOURCHARID key, U32 v) { ok = s_sendToClient(c, key, v) && ok; };
  send(FCC("CRSE"), s_eRadarState);
  send(FCC("SRMC"), s_u32ModelCode);
  send(FCC("CRXM"), s_bTransmissionOn);
  send(FCC("CRXT"), s_bTimedTransmissionOn);
  send(FCC("SRIR"), s_u32IR);
  send(FCC("SRHA"), s_u32HeadingLineAdjustment);
  send(FCC("SRPP"), s_floatBits(s_fParkDegree));
  send(FCC("CRSC"), s_u32STC);
  for (U32 i = 0; i < RADAR_PULSE_RANGES; ++i) send(s_tableKey('S', i), s_STCTable.Data[i]);
  send(FCC("SRFC"), s_u32FTC);
  send(FCC("CRRG"), s_floatBits(s_fRangeInNM));
  send(FCC("SRRI"), s_u32RangeIdx);
  send(FCC("SRCT"), s_u32CoarseTune);
  send(FCC("SRFT"), s_u32FineTune);
  send(FCC("SRSB"), s_u32SectorTransmissionOffStart);
  send(FCC("SRSE"), s_u32SectorTransmissionOffEnd);
  send(FCC("SRTR"), s_u32TimedTransmissionOn);
  send(FCC("SRTP"), s_u32TimedTransmissionPause);
  send(FCC("SRTD"), s_u32TriggerDelay);
  send(FCC("SRMB"), s_u32MainBangSuppression);
  send(FCC("CRGN"), s_u32Gain);
  for (U32 i = 0; i < RADAR_PULSE_RANGES; ++i) send(s_tableKey('G', i), s_GainTable.Data[i]);
  return ok;
}

// Forwards one radar datagram to the clients. The data is copied to the heap first because the
// caller keeps its buffer, while the transport takes over the block it is given.
void T_RADAR_SERVER_vSendRadarMessageMulticast(const U8* pu8Data, U32 u32Length)
{
  if (T_RADAR_SERVER_u32ClientCount() == 0) return;
  // At least one byte is asked for, so that a null result means "no memory" even for an empty
  // datagram.
  void* block = H_MEMORY_pvMallocNoWait(u32Length ? u32Length : 1);
  if (!block) return;  // no memory: this datagram is not forwarded
  memcpy(block, pu8Data, u32Length);
  if (T_RADAR_SERVER_MULTICAST_FP f = s_pfnMulticastForTest.load()) {
    // The hook follows the same ownership rule as the real send: TRUE means the block was taken
    // over, FALSE leaves it to be freed here.
    if (!f(block, u32Length)) H_MEMORY_vFree(block);
    return;
  }
  GMSG_ADDRESS to;
  GMSG_vMakeSocketAddress(&to, s_u32RadarMulticastIpAddress, RADAR_MULTICAST_PORT);
  const GMSG_ALT_TRANSPORT alt = {TRUE, u32Length, 1};
  if (!U_GMSG_bSendMsgNoReplyAlt(M_RADAR_SERVER, &to, GMSG_ID_DEFAULT_UNKNOWN, nullptr, block, 0, &alt))
    H_MEMORY_vFree(block);
}

// The peers told of in the log since the start: each is told once of what it sent that was
// dropped, however much more it sends.
static bool s_firstDropOf(U32 u32Peer)
{
  // A ring of 32 peers. The 33rd new peer overwrites the first slot, after which that first peer
  // would be logged once more.
  static U32 s_told[32];
  static size_t s_next = 0;
  for (U32 t : s_told)
    if (t == u32Peer) return false;
  s_told[s_next++ % (sizeof s_told / sizeof *s_told)] = u32Peer;
  return true;
}

static void s_dropped(const GMSG_INFO* m, const char* pcWhat, const char* pcWhy)
{
  const U32 claimed = m->pMsgHeader ? m->pMsgHeader->SrcAddress.uAddr.Socket.u32Address : 0;
  if (!s_firstDropOf(m->u32PeerAddress)) return;
  log_me("wdx radar server: %s from %08X (connection %08X) dropped: %s; no more said of this peer", pcWhat,
         (unsigned)claimed, (unsigned)m->u32PeerAddress, pcWhy);
}

BOOLEAN T_RADAR_SERVER_bHandleNewRegisterRequest(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const radarRequestDataType* q = (const radarRequestDataType*)pMsgInfo->pStructMsg;
  if (!q || !pMsgInfo->pMsgHeader) return TRUE;
  // U_RADAR_TASK_u32Sender is tested before the header's address is used, as that address is what
  // gets stored in the list and answered.
  if (U_RADAR_TASK_u32Sender(pMsgInfo) == 0) {
    s_dropped(pMsgInfo, "a registration", "the header claims another address than the connection's");
    return TRUE;
  }
  const GMSG_ADDRESS from = pMsgInfo->pMsgHeader->SrcAddress;
  if (q->registerFlag) {
    // A client is sent the full set of values only when the radar's model is already a known one.
    // Otherwise it is still registered and receives the values as they change.
    if (T_RADAR_SERVER_bRegisterNetworkDestination(s_pNetworkDestinations, &from, TRUE, q->u32MacAddress) &&
        U_RADAR_SERVER_bIsKorvanRadar(s_u32ModelCode))
      T_RADAR_SERVER_bSynchronizeNewClientControls(&from);
  } else {
    // The MAC value is a filler here: the entry is meant to be found by its address.
    T_RADAR_SERVER_bRegisterNetworkDestination(s_pNetworkDestinations, &from, FALSE, 0xFFFFFFFFu);
  }
  return TRUE;
}

// A setting change counts from a registered radar client, known by the address its connection
// comes from, and only for the radar's items a client relays: nothing else of the unit's is
// written from the network.
BOOLEAN T_RADAR_SERVER_bHandleSettingChange(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const RADAR_SETTING_CHANGE* m = (const RADAR_SETTING_CHANGE*)pMsgInfo->pStructMsg;
  if (!m) return TRUE;
  const U32 sender = U_RADAR_TASK_u32Sender(pMsgInfo);
  NETWORKDEST_USER_DATA client = 0;
  if (sender != 0 && s_pNetworkDestinations) U_NETWORKDEST_vFindUserData(s_pNetworkDestinations, sender, &client);
  // The lookup fills in the client's record pointer. It stays 0 when the sender could not be
  // established, when there is no list yet, or when the lookup sets nothing, and all three are
  // refused alike.
  if (client == 0) {
    s_dropped(pMsgInfo, "a setting change",
              sender == 0 ? "the header claims another address than the connection's" : "not a registered radar client");
    return TRUE;
  }
  // Must come before the switch: its default case writes whatever key the message names into the
  // database.
  if (!U_RADAR_TASK_bRelayed(m->FourCharId)) {
    s_dropped(pMsgInfo, "a setting change", "not an item of the radar's a client relays");
    return TRUE;
  }
  switch (m->FourCharId) {
    // Nothing is sent to the radar here. The items written are ones the server follows, so the
    // change comes back as CMD_ID_NEW_DATA and s_handleNewData gives the order. The two items here
    // hold floats and need the float update; the default case writes integers.
    case FCC("SRPP"): case FCC("CRRG"): H_DATABASE_bUpdateValueFloat(m->FourCharId, m->dbValue.fVal, P_NORMAL); break;
    case FCC("CRXM"):
      if (m->dbValue.u32Val == 1) T_RADAR_vToggleStartTransmission();
      else T_RADAR_vToggleStopTransmission();
      break;
    case FCC("CRXT"):
      // Just the value 1 acts here; a client's request to switch timed transmission off changes
      // nothing.
      if (m->dbValue.u32Val == 1) T_RADAR_vToggleTimedTransmission();
      break;
    default: H_DATABASE_bUpdateValueU32(m->FourCharId, m->dbValue.u32Val, P_NORMAL); break;
  }
  return TRUE;
}

// ---- Radar state and link ----
RADAR_STATE T_RADAR_SERVER_eRadarState(void) { return s_eRadarState; }

// Change the state through this method rather than by assigning s_eRadarState, or the database and
// the clients keep showing the old one. T_RADAR_SERVER_vResetLocalItems goes the other way and
// reads the state back from 'CRSE'.
void T_RADAR_SERVER_vSetRadarState(RADAR_STATE e)
{
  s_eRadarState = e;
  s_putU32(FCC("CRSE"), e);
  s_sendU32(FCC("CRSE"), e);
  s_putU32(FCC("IRDR"), e);
}

// A heading line adjustment of 24 gives 1000, and 0 gives 1024. Above 1024 the unsigned
// subtraction wraps, and the callers' cast to S32 makes it negative: 1030 gives -6.
static U32 s_sectorOffset(void) { return 1024 - s_u32HeadingLineAdjustment; }

// Sends the radar its presets and then the server's current settings. It runs after the radar is
// found and before each start of transmission, so changes made while the radar was absent reach it
// as well.
void T_RADAR_SERVER_vSetupForTransmission(void)
{
  U_RADAR_SERVER_vOnAutoGainPreset();
  U_RADAR_SERVER_vOnManualGainPreset();
  U_RADAR_SERVER_vOnAutoSTCPreset();
  U_RADAR_SERVER_vOnManualSTCPreset();
  U_RADAR_SERVER_vOnHarborSTCPreset();
  U_RADAR_SERVER_vOnSTCCurvePreset();
  U_RADAR_SERVER_vOnMainBangSuppression(s_u32MainBangSuppression);
  U_RADAR_SERVER_vOnUnknown1();
  U_RADAR_SERVER_vOnRadarData(512, 1024, 4, 4);
  U_RADAR_SERVER_vOnSetTransferMode(34);
  U_RADAR_SERVER_vOnSetImageSize(480);
  U_RADAR_SERVER_vOnSetPulseWidth(0);
  U_RADAR_SERVER_vOnSetOpRange(s_u32RangeIdx);
  U_RADAR_SERVER_vOnManualTuneEnd();
  U_RADAR_SERVER_vOnSetIR(s_u32IR);
  U_RADAR_SERVER_vOnEXPOnOff(0);
  U_RADAR_SERVER_vOnDirectionMode(72);
  U_RADAR_SERVER_vOnBearing(0);
  U_RADAR_SERVER_vOnTrailSetting(0);
  U_RADAR_SERVER_vOnBroadcastSetting(0);
  U_RADAR_SERVER_vOnAutoGain();
  U_RADAR_SERVER_vOnAutoSTC_FTC();
  U_RADAR_SERVER_vOnSetGain(s_u32Gain);
  U_RADAR_SERVER_vOnSetSTC(s_u32STC);
  U_RADAR_SERVER_vOnSetFTC(s_u32FTC);
  U_RADAR_SERVER_vOnTriggerDelay(s_u32TriggerDelay);
  U_RADAR_SERVER_vOnHeadingLineAdjustment(s_u32HeadingLineAdjustment);
  // The callers start from READY. ACTIVE comes later, with the radar's 't' reply of 0x11, or is
  // set by the caller in playback, so this call has to come before that.
  T_RADAR_SERVER_vSetRadarState(RADAR_STATE_READY);
  U_RADAR_SERVER_vOnSectorTransmissionOff(s_u32SectorTransmissionOffStart, s_u32SectorTransmissionOffEnd,
                                          (S32)s_sectorOffset());
}

// Run once a radar has been found: sends the image format and operating modes, asks for the
// radar's values and then goes through the normal transmission setup, which leaves the state at
// READY.
void T_RADAR_SERVER_vPostWarmUpProcessing(void)
{
  U_RADAR_SERVER_vOnRadarData(512, 1024, 4, 4);
  U_RADAR_SERVER_vOnSetTransferMode(34);
  U_RADAR_SERVER_vOnSetImageSize(480);
  U_RADAR_SERVER_vOnDefaultUnknown_62();
  U_RADAR_SERVER_vOnAntennaRotationSpeed(0);
  U_RADAR_SERVER_vOnDemoMode(0);
  U_RADAR_SERVER_vOnBroadcastSetting(0);
  U_RADAR_SERVER_vOnDefaultUnknown_9b();
  U_RADAR_SERVER_vOnDefaultUnknown_fb();
  U_RADAR_SERVER_vOnDefaultUnknown_fc();
  U_RADAR_SERVER_vPresetValuesRequest();
  T_RADAR_SERVER_vSetupForTransmission();
}

static void s_foundRadar(void)
{
  // Standby is what the clients see while the setup commands go out.
  T_RADAR_SERVER_vSetRadarState(RADAR_STATE_STANDBY);
  T_RADAR_SERVER_vPostWarmUpProcessing();
}

// Called once the radar no longer transmits. If the tune can't be started the state falls back to
// READY and no time limit runs; otherwise the start time is kept for the two failure tests, on the
// heartbeat and on a 0xAB reply.
static void s_startAutoTune(void)
{
  if (U_RADAR_SERVER_bAutoTuneStart()) {
    T_RADAR_SERVER_vSetRadarState(RADAR_STATE_AUTO_TUNE);
    s_u32AutoTuneStartTime = s_nowMs();
    s_bAutoTuneRuns = true;
  } else {
    T_RADAR_SERVER_vSetRadarState(RADAR_STATE_READY);
  }
}

static U32 s_since(U32 t) { return H_TICK_u32ElapsedTime(t, s_nowMs()); }

// Loads a model's tables when the model has changed. With the same model nothing is touched, so
// entries the user has adjusted survive the radar reporting its model again.
void T_RADAR_SERVER_vSetGainSTCDefaults(U32 u32SavedModel, U32 u32Model)
{
  if (u32SavedModel == u32Model) return;
  switch (u32Model) {
    case 6: s_GainTable = s_GainTableDefaults_MDS1; s_STCTable = s_STCTableDefaults_MDS1; break;
    case 10: s_GainTable = s_GainTableDefaults_MDS10; s_STCTable = s_STCTableDefaults_MDS10; break;
    default: s_GainTable = s_GainTableDefaults_MDS9; s_STCTable = s_STCTableDefaults_MDS9; break;
  }
  for (U32 i = 0; i < RADAR_PULSE_RANGES; ++i) {
    s_putU32(s_tableKey('G', i), s_GainTable.Data[i]);
    s_putU32(s_tableKey('S', i), s_STCTable.Data[i]);
  }
  // Written to the database only; both items are followed, so s_handleNewData then tells the radar
  // and the clients. With model 10 and range index 3 the gain becomes 173 and the sea clutter 20.
  s_putU32(FCC("CRGN"), s_GainTable.Data[s_u32RangeIdx]);
  s_putU32(FCC("CRSC"), s_STCTable.Data[s_u32RangeIdx]);
}

static void s_mailSweeps(U32 u32Step, U32 u32Position, U32 u32DataLen, U32 u32PerRevolution, U32 u32PerPacket,
                         const U8* pu8Data)
{
  // The message holds RADAR_DATA_BYTES of sweep data; a longer packet would be copied past its
  // end.
  if (u32DataLen > RADAR_DATA_BYTES) {
    log_me("wdx radar packet of %u bytes dropped: more than %u", (unsigned)u32DataLen, (unsigned)RADAR_DATA_BYTES);
    return;
  }
  MSG_RADAR_DATA* m = (MSG_RADAR_DATA*)H_MEMORY_pvMalloc(sizeof *m);
  // Clears just the fields before the sweep data. Bytes beyond u32DataLen stay undefined, so a
  // reader must go by that length.
  memset(m, 0, offsetof(MSG_RADAR_DATA, u32Data));
  m->header.Cmd = CMD_ID_RADAR_DATA;
  m->u32Step = u32Step;
  m->u32SweepPosition = u32Position;
  m->u32DataLen = u32DataLen;
  m->u32SweepsPerRevolution = u32PerRevolution;
  m->u32SweepsPerPacket = u32PerPacket;
  // The server's current range and gain, also in playback, where the recorded ones first have to
  // come round through the database.
  m->u32RangeIdx = s_u32RangeIdx;
  m->u32Gain = s_u32Gain;
  memcpy(m->u32Data, pu8Data, u32DataLen);
  // A result other than 0 means the mailbox did not take the message, which then is still owned
  // here and must be freed. The display loses one packet.
  if (L_MBOX_Send(M_RADAR_DATA, &m->header.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
}

static bool s_radarViewShown(void)
{
  return s_eCurrentView == RADAR_VIEW_PRIORITY || s_eCurrentView == RADAR_PLUS_CHART_VIEW_PRIORITY;
}

static void s_processRawData(const U8* p, const RADAR_IMAGE_HEADER& h)
{
  // The same first sweep number as in the packet before means a repeat, which is not shown again.
  if ((S32)h.u32FirstSweep == s_s32LastFirstSweep) return;
  s_s32LastFirstSweep = (S32)h.u32FirstSweep;
  // The step shrinks as the sweeps get denser: 1024 sweeps per rotation give 4, 2048 give 2. The
  // divisor must not be 0.
  s_mailSweeps(4096 / h.u32SweepsPerRotation, h.u32FirstSweep, h.u32DataLen, h.u32SweepsPerRotation,
               h.u32SweepsInPacket, p);
}

// An item that is missing or marked invalid counts as off.
static BOOLEAN s_crxtValidTrue(void)
{
  BOOLEAN v = FALSE, valid = FALSE;
  return H_DATABASE_bFetchBoolean(FCC("CRXT"), &v, &valid, nullptr) && valid && v ? TRUE : FALSE;
}

static void s_orderTransmission(bool bOn)
{
  // Ordering a stop clears the flag: a "not transmitting" after it is the expected answer, not one
  // to be passed over.
  s_bTransmitOnAwaited = bOn;
  if (bOn) U_RADAR_SERVER_vOnStartTransmission();
  else U_RADAR_SERVER_bStopTransmission();
}

// The radar, ready, says it does not transmit: the transmit item follows it off, here and on the
// clients, unless a start of ours is still unanswered (the reply is to an earlier stop) or timed
// transmission runs (its cycle owns the item).
static void s_followReadyRadar(void)
{
  if (s_bTransmissionOn && !s_bTransmitOnAwaited && !s_crxtValidTrue())
    T_RADAR_vToggleStopTransmission();
}

static void s_handleNotice(const U8* p, U32)
{
  // Bytes 1 and 2 are read without a test of the length, so a notice needs at least three bytes.
  switch (p[1]) {
    case 'a':
      // Value 0x11 ends the warm-up: it is acknowledged and the radar set up. 0xA5 leaves the
      // state as it is, and the other values mean the radar is still warming up.
      if (p[2] == 0x11) {
        U_RADAR_SERVER_vWarmupACK();
        s_foundRadar();
      } else if (p[2] != 0xA5) {
        T_RADAR_SERVER_vSetRadarState(RADAR_STATE_WARMING_UP);
      }
      break;
    case 'A':
      if (p[2] == '3') {
        // The tune's clock is stopped first, so that neither time limit can turn the finished tune
        // into a failure. The clients are sent both changes, TUNING_DONE and READY.
        s_bAutoTuneRuns = false;
        T_RADAR_SERVER_vSetRadarState(RADAR_STATE_TUNING_DONE);
        U_RADAR_SERVER_vAutoTuneDone(p);
        T_RADAR_SERVER_vSetRadarState(RADAR_STATE_READY);
      }
      break;
    default: break;  // error notices and unknown codes: nothing to do
  }
}

static void s_handleReply(const U8* p, U32 n)
{
  // Each reply proves the link, even one with a code that is not handled below. s_onHeartbeat
  // measures the loss of the radar from this time.
  s_u32RadarLastResponse = s_nowMs();
  s_bRadarResponded = true;
  const U8 code = p[1];
  // A reply without a third byte gives -1, which matches none of the values below; with 0 instead,
  // a short 't' reply would read as "not transmitting".
  const int v = n > 2 ? p[2] : -1;
  switch (code) {
    case 0x9A:
      // Just the lowest bit is looked at: 3 counts as present, 2 does not.
      if (v >= 0 && (v & 1) && s_eRadarState == RADAR_STATE_NOT_PRESENT) s_foundRadar();
      break;
    case 0xAB:
      // s_foundRadar leaves the state at READY, so a reply that has just brought the radar in does
      // not also take the ACTIVE branch that follows.
      if (s_eRadarState == RADAR_STATE_NOT_PRESENT) s_foundRadar();
      // This reply to an active radar means it has stopped. Timed transmission is excepted,
      // because its pauses stop the radar regularly while the cycle goes on.
      if (s_eRadarState == RADAR_STATE_ACTIVE && !s_crxtValidTrue()) {
        T_RADAR_SERVER_vSetRadarState(RADAR_STATE_READY);
        T_RADAR_vToggleStopTransmission();
      } else if (s_bAutoTuneRuns) {
        if (s_eRadarState == RADAR_STATE_AUTO_TUNE && s_since(s_u32AutoTuneStartTime) >= TUNE_FAIL_REPLY_MS) {
          T_RADAR_SERVER_vSetRadarState(RADAR_STATE_TUNE_FAIL);
          s_bAutoTuneRuns = false;
        }
      } else if (s_eRadarState == RADAR_STATE_AUTO_TUNING_START) {
        // A tune ordered during transmission waits in the ..._START state until the radar is known
        // to have stopped. Either this reply or a 't' reply of 0 then begins it.
        s_startAutoTune();
      } else if (s_eRadarState == RADAR_STATE_MANUAL_TUNING_START) {
        T_RADAR_SERVER_vSetRadarState(RADAR_STATE_MANUAL_TUNE);
      }
      break;
    case 't':
      if (v == 0x11) {
        s_bTransmitOnAwaited = false;
        T_RADAR_SERVER_vSetRadarState(RADAR_STATE_ACTIVE);
      } else if (v == 0x00) {
        // A tune under way is not ended by the radar confirming that it does not transmit: a late
        // confirmation of an earlier stop would otherwise show it ready with the tune neither
        // done nor failed.
        if (s_eRadarState == RADAR_STATE_AUTO_TUNING_START) s_startAutoTune();
        else if (s_eRadarState == RADAR_STATE_MANUAL_TUNING_START) T_RADAR_SERVER_vSetRadarState(RADAR_STATE_MANUAL_TUNE);
        else if (s_eRadarState != RADAR_STATE_AUTO_TUNE && s_eRadarState != RADAR_STATE_MANUAL_TUNE) {
          T_RADAR_SERVER_vSetRadarState(RADAR_STATE_READY);
          s_followReadyRadar();
        }
      }
      break;
    case 'A':
      if (v == 0x22 && s_eRadarState == RADAR_STATE_TUNING_DONE) T_RADAR_SERVER_vSetRadarState(RADAR_STATE_READY);
      break;
    case 'r':
      if (v >= 0) {
        // Kept before the new code overwrites it: T_RADAR_SERVER_vSetGainSTCDefaults compares the
        // two to see whether the tables must change.
        const U32 previous = s_u32ModelCode;
        s_u32ModelCode = (U32)v;
        s_putU32(FCC("SRMC"), s_u32ModelCode);
        s_u32MaxOperationRange = U_RADAR_u32MaxOperationalRange(s_u32ModelCode);
        T_RADAR_SERVER_vSetGainSTCDefaults(previous, s_u32ModelCode);
      }
      break;
    case 0xA9:
      // Four address bytes after the two leading ones, hence at least 6; the MAC address below has
      // six, hence 8.
      if (n >= 6) U_RADAR_SERVER_vUpdateIpAddress(L_BYTES_u32GetBE(p + 2));
      break;
    case 0xA7:
      if (n >= 8) U_RADAR_SERVER_vUpdateMacAddress(p + 2);
      break;
    case 0x9C:
      if (n >= 6) {
        const U32 a = L_BYTES_u16GetBE(p + 2), b = L_BYTES_u16GetBE(p + 4);
        // The radar's sector limits are converted with the heading line adjustment for this unit's
        // display, while the clients get the reply exactly as it was received.
        U_RADAR_TASK_vMailSectorBlank(U_RADAR_SERVER_u32SectorFromRadar(a, s_u32HeadingLineAdjustment),
                          U_RADAR_SERVER_u32SectorFromRadar(b, s_u32HeadingLineAdjustment));
        T_RADAR_SERVER_vSendRadarMessageMulticast(p, n);
      }
      break;
    default: break;  // the subnet mask, the serial number and unknown codes carry nothing here
  }
}

// A radar that answers again after a loss with image packets transmits (the stop ordered at
// the loss never reached it): the transmit item follows it here and on the clients, so that the
// menus offer to stop a live picture. The radar is not ordered anything.
static void s_followTransmittingRadar(void)
{
  if (s_bTransmissionOn) return;
  s_bTransmissionOn = TRUE;
  H_DATABASE_bUpdateValueU32Except(FCC("CRXM"), TRUE, P_NORMAL, M_RADAR_SERVER);  // no order of the server's own
  // Sent from here because the database update leaves this server out: s_handleNewData, which
  // usually tells the clients, does not see this change.
  s_sendBool(FCC("CRXM"), s_bTransmissionOn);
}

static void s_handleImage(const U8* p, U32 n, const RADAR_IMAGE_HEADER& h)
{
  s_u32RadarLastResponse = s_nowMs();
  s_bRadarResponded = true;
  // Has to be tested before the next line, which can replace NOT_PRESENT by ACTIVE.
  if (s_eRadarState == RADAR_STATE_NOT_PRESENT) s_followTransmittingRadar();
  // States from AUTO_TUNING_START on are kept, so images arriving during a tune don't hide it.
  if (s_eRadarState < RADAR_STATE_AUTO_TUNING_START) T_RADAR_SERVER_vSetRadarState(RADAR_STATE_ACTIVE);
  // Images during an automatic tune show that the radar works, so the failure clock is stopped;
  // the state itself stays AUTO_TUNE until the radar reports the end.
  if (s_eRadarState == RADAR_STATE_AUTO_TUNE) s_bAutoTuneRuns = false;
  // Clients get each image packet, whatever this unit shows; its own display is fed only while a
  // radar view is open.
  T_RADAR_SERVER_vSendRadarMessageMulticast(p, n);
  if (s_radarViewShown()) s_processRawData(p, h);
}

// This unit's own addresses: its broadcasts loop back to the radar socket.
static bool s_isOwnAddress(U32 u32Source)
{
  U32 a = 0;
  if (GSOCKET_bGetLocalAddress(&a, "eth0") && a == u32Source) return true;
  return T_SLP_CLIENT_bIsRadarMaster(&a) && a == u32Source;
}

void T_RADAR_SERVER_vHandleDatagram(const U8* p, U32 n, U32 u32SourceAddress)
{
  // A source of 0 means the origin is not known, for instance when the message had no socket
  // address, and such a datagram is processed.
  if (u32SourceAddress != 0 && s_isOwnAddress(u32SourceAddress)) return;
  RADAR_IMAGE_HEADER h;
  // The header h is used in the image case alone.
  switch (U_RADAR_SERVER_eClassify(p, n, &h)) {
    case RADAR_MSG_NOTICE: s_handleNotice(p, n); break;
    case RADAR_MSG_REPLY: s_handleReply(p, n); break;
    case RADAR_MSG_IMAGE: s_handleImage(p, n, h); break;
    default: break;
  }
}

BOOLEAN T_RADAR_SERVER_bHandleDataRecieve(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  if (!pMsgInfo || !pMsgInfo->pMsgHeader || !pMsgInfo->pRawMsg) return TRUE;
  const GMSG_ADDRESS& src = pMsgInfo->pMsgHeader->SrcAddress;
  const U32 from = src.MsgAddressType == GMSG_ADDRESS_TYPE_SOCKET ? src.uAddr.Socket.u32Address : 0;
  // The bytes still belong to the message. They are used up during this call, and whatever goes
  // further is copied by the forwarding and the display mail.
  T_RADAR_SERVER_vHandleDatagram((const U8*)pMsgInfo->pRawMsg, pMsgInfo->pMsgHeader->u32MsgSize, from);
  return TRUE;
}

// ---- Playback ----
static void s_closePlayback(void) { U_RADAR_TASK_vCloseRecording(&s_pRadarPlaybackFile); }
static void s_openPlayback(void) { U_RADAR_TASK_vOpenRecording(&s_pRadarPlaybackFile, s_recordingDirectory, "RadarRecording", "rb"); }

// A short read: at the end rewind, else the playback ends.
static void s_shortRead(void)
{
  if (U_RADAR_TASK_bRewoundAtEnd(s_pRadarPlaybackFile)) return;
  T_RADAR_vToggleStopTransmission();
  s_closePlayback();
}

// One step of the playback timer plays at most one record: a four-byte tag followed by a record of
// fixed size. The packet goes to the clients and the display by the same routes as a live one.
void T_RADAR_SERVER_vSimulateRadar(void)
{
  if (!s_bSimulateRadarData || !s_bTransmissionOn || !s_pRadarPlaybackFile) return;
  char tag[4];
  size_t got = fread(tag, 1, 4, s_pRadarPlaybackFile);
  if (got == 0 && feof(s_pRadarPlaybackFile)) {  // at the end: the first record plays in this step
    rewind(s_pRadarPlaybackFile);
    got = fread(tag, 1, 4, s_pRadarPlaybackFile);
  }
  if (got != 4) return s_shortRead();
  // An unknown tag uses up four bytes and nothing more, so the next step tries the four bytes
  // after them until it meets a record again.
  if (memcmp(tag, "CRDR", 4) != 0) return;
  // This buffer and the message below are static, so the function must run in one task only and
  // not be entered twice.
  static U8 record[RADAR_DATA_RECORD_BYTES];
  if (fread(record, 1, sizeof record, s_pRadarPlaybackFile) != sizeof record) return s_shortRead();
  static MSG_RADAR_DATA m;
  if (!U_RADAR_bReadDataRecord(record, &m)) {
    log_me("wdx recorded packet of %u bytes dropped: more than %u", (unsigned)L_BYTES_u16GetLE(record + 28),
           (unsigned)RADAR_DATA_BYTES);
    return;
  }
  // The recorded index is clamped before it is converted to a range. Range and gain are then
  // written like user settings, so the server's own index follows when that mail is handled, not
  // yet for the packet sent below.
  const U32 range = U_RADAR_u32ClampRangeIdx(m.u32RangeIdx);
  H_DATABASE_bUpdateValueFloat(FCC("CRRG"), U_RADAR_fConvertIdxToRange((U8)s_u32ModelCode, range), P_NORMAL);
  s_putU32(FCC("CRGN"), m.u32Gain);
  T_RADAR_SERVER_vSendRadarMessageMulticast(m.u32Data, m.u32DataLen);
  s_mailSweeps(m.u32Step, m.u32SweepPosition, m.u32DataLen, m.u32SweepsPerRevolution, m.u32SweepsPerPacket,
               m.u32Data);
}

// ---- Settings ----
static const FOURCHARID s_registered[] = {
    FCC("CVEW"), FCC("CRXM"), FCC("CRXT"), FCC("SRTR"), FCC("SRTP"), FCC("SRTD"), FCC("SRMB"),
    FCC("CRGN"), FCC("SRHA"), FCC("CRAT"), FCC("CRMT"), FCC("SRCT"), FCC("SRFT"), FCC("SRSB"),
    FCC("SRSE"), FCC("SRPP"), FCC("SRIR"), FCC("CRSC"), FCC("SRFC"), FCC("CRRG"), FCC("SRMC")};

static void s_fetchU32(FOURCHARID key, U32* p) { H_DATABASE_bFetchU32(key, p, nullptr, nullptr); }

// The factor is 1024 / 360 and the fraction is cut off: 45 degrees give 128, 90 give 256. 360
// would give 1024, one past the last position, which is why 'SRPP' turns 360 into 0 first.
static U32 s_parkPosition(F32 fDegrees) { return (U32)(fDegrees * 2.8444445f); }

// Tells U_RADAR_TASK_vFetchPulseStored where the server keeps its settings. The structure is
// constant, but the variables it points to are not.
static const RADAR_PULSE_STORED s_stored = {
    .pGain = &s_GainTable, .pSTC = &s_STCTable, .pTimedOn = &s_u32TimedTransmissionOn,
    .pTimedPause = &s_u32TimedTransmissionPause, .pTriggerDelay = &s_u32TriggerDelay,
    .pMainBang = &s_u32MainBangSuppression, .pHeadingLine = &s_u32HeadingLineAdjustment, .pCoarseTune = &s_u32CoarseTune,
    .pFineTune = &s_u32FineTune, .pSectorStart = &s_u32SectorTransmissionOffStart,
    .pSectorEnd = &s_u32SectorTransmissionOffEnd, .pParkDegree = &s_fParkDegree, .pIR = &s_u32IR, .pFTC = &s_u32FTC};

// Reloads the server's variables from the database. The model comes before the range index, which
// is limited by it, and the tables before the gain and sea clutter, which are taken from the entry
// for that index.
void T_RADAR_SERVER_vResetLocalItems(void)
{
  s_fetchU32(FCC("SRRI"), &s_u32RangeIdx);
  s_fetchU32(FCC("SRMC"), &s_u32ModelCode);
  s_u32MaxOperationRange = U_RADAR_u32MaxOperationalRange(s_u32ModelCode);
  // A stored index beyond the model's ranges is brought back within them, as the range path does.
  s_u32RangeIdx = U_RADAR_u32ClampRangeIdx(s_u32RangeIdx);
  if (s_u32RangeIdx > s_u32MaxOperationRange) s_u32RangeIdx = s_u32MaxOperationRange;
  U_RADAR_TASK_vFetchPulseStored(&s_stored);
  // The range is worked out from the index and written back, so 'CRRG' and the index agree even if
  // the stored range was another one.
  s_fRangeInNM = U_RADAR_fConvertIdxToRange((U8)s_u32ModelCode, s_u32RangeIdx);
  H_DATABASE_bUpdateValueFloat(FCC("CRRG"), s_fRangeInNM, P_NORMAL);
  s_u32Gain = s_GainTable.Data[s_u32RangeIdx];
  s_u32STC = s_STCTable.Data[s_u32RangeIdx];
  s_putU32(FCC("CRGN"), s_u32Gain);
  s_putU32(FCC("CRSC"), s_u32STC);
  s_u32ParkPosition = s_parkPosition(s_fParkDegree);
  // Preset with the current state, which therefore stands if the fetch writes nothing. A stored
  // number above the last state becomes NOT_PRESENT instead of an invalid enum value.
  U32 state = s_eRadarState;
  s_fetchU32(FCC("CRSE"), &state);
  s_eRadarState = (RADAR_STATE)(state <= RADAR_STATE_TUNE_FAIL ? state : RADAR_STATE_NOT_PRESENT);
}

void T_RADAR_SERVER_vSetDefaults(BOOLEAN bSetFactoryDefaults)
{
  if (!U_RADAR_SERVER_bIsKorvanRadar(s_u32ModelCode)) return;
  // The priority is the one difference between the two modes: a factory reset writes as a normal
  // change does, the start with the priority of a default.
  const U32 pr = bSetFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING;
  auto u32 = [&](FOURCHARID k, U32 v) { H_DATABASE_bUpdateEverythingU32(k, v, pr, D_UNKNOWN, nullptr, DB_NEVER_STALE); };
  auto flt = [&](FOURCHARID k, F32 v) { H_DATABASE_bUpdateEverythingFloat(k, v, pr, D_FLOAT, nullptr, DB_NEVER_STALE); };
  auto bln = [&](FOURCHARID k, BOOLEAN v) {
    H_DATABASE_bUpdateEverythingBoolean(k, v, pr, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  };
  bln(FCC("CRXM"), FALSE);
  bln(FCC("CRXT"), FALSE);
  // This value and the next three repeat the initial values of the matching variables above;
  // change them together.
  u32(FCC("SRTR"), 30);
  u32(FCC("SRTP"), 30);
  u32(FCC("SRTD"), 166);
  u32(FCC("SRMB"), 221);
  // This 128, like the one for 'CRSC', does not last: T_RADAR_SERVER_vResetLocalItems at the end
  // writes the table's entry for the range over it.
  u32(FCC("CRGN"), 128);
  u32(FCC("SRHA"), 0);
  u32(FCC("CRAT"), 0);
  u32(FCC("CRMT"), 0);
  u32(FCC("SRCT"), 0);
  u32(FCC("SRFT"), 0);
  u32(FCC("SRSB"), 0);
  u32(FCC("SRSE"), 0);
  flt(FCC("SRPP"), 0.0f);
  u32(FCC("SRIR"), 0);
  u32(FCC("CRSC"), 128);
  u32(FCC("SRFC"), 0);
  flt(FCC("CRRG"), 0.125f);
  u32(FCC("SRRI"), 0);
  // The model is forgotten until the radar reports it again. In simulation no radar would do so,
  // hence the exception.
  if (!s_isSimulation()) u32(FCC("SRMC"), 0);
  for (U32 i = 0; i < RADAR_PULSE_RANGES; ++i) u32(s_tableKey('G', i), s_GainTable.Data[i]);
  for (U32 i = 0; i < RADAR_PULSE_RANGES; ++i) u32(s_tableKey('S', i), s_STCTable.Data[i]);
  u32(FCC("IRDR"), 0);
  // Comes after all the writes, so that the server's variables match what is now stored.
  T_RADAR_SERVER_vResetLocalItems();
  if (s_isSimulation()) H_DATABASE_bUpdateValueBoolean(FCC("CRXM"), TRUE, P_NORMAL);
}

static void s_onSectorChange(void)
{
  U_RADAR_SERVER_vOnSectorTransmissionOff(s_u32SectorTransmissionOffStart, s_u32SectorTransmissionOffEnd,
                                          (S32)s_sectorOffset());
}

static void s_tuneValue(bool bCoarse, U32 v)
{
  // The value is sent between the start and the end of manual tuning. The state stays at
  // TUNING_DONE until the radar's 'A' reply of 0x22 returns it to READY.
  U_RADAR_SERVER_vManualTuneStart();
  if (bCoarse) U_RADAR_SERVER_vOnCoarseTuneSet(v);
  else U_RADAR_SERVER_vOnFineTuneSet(v);
  T_RADAR_SERVER_vSetRadarState(RADAR_STATE_TUNING_DONE);
  U_RADAR_SERVER_vOnManualTuneEnd();
}

// The gain ('G') or sea clutter ('S') of the current range: the radar told, the clients sent it
// and the range's entry of its table, which is stored.
static void s_setRangeValue(FOURCHARID key, char table, U32 v)
{
  const bool gain = table == 'G';
  (gain ? s_u32Gain : s_u32STC) = v;
  if (gain) U_RADAR_SERVER_vOnSetGain(v);
  else U_RADAR_SERVER_vOnSetSTC(v);
  s_sendU32(key, v);
  (gain ? s_GainTable : s_STCTable).Data[s_u32RangeIdx] = v;
  // The table items are not in s_registered, so this write does not come back as new data. The
  // item under key is not written here, since its change is what led to this call.
  s_putU32(s_tableKey(table, s_u32RangeIdx), v);
  s_sendU32(s_tableKey(table, s_u32RangeIdx), v);
}

// The one place where a changed setting becomes a radar command and is passed on to the clients,
// whether it came from this unit's menus, from a client or from the server's own database writes.
static void s_handleNewData(const MESSAGE_NEW_DATA* d)
{
  const U32 v = d->dbValue.u32Val;
  const FOURCHARID key = d->FourCharId;
  switch (key) {
    case FCC("CVEW"): s_eCurrentView = v; break;
    case FCC("CRXM"):
      // Just the low byte is compared, as the item is a BOOLEAN and the rest of the word does not
      // count.
      if ((v & 0xFF) == 1) {
        // Must precede the start order: it sends the settings to the radar and sets the state to
        // READY.
        T_RADAR_SERVER_vSetupForTransmission();
        s_bTransmissionOn = TRUE;
        if (s_u32SystemState == STATE_NORMAL_RUN) {
          s_orderTransmission(true);
        } else {
          // Without a radar the playback timer stands for the transmission, and as no reply will
          // confirm it, ACTIVE is set at once.
          T_RADAR_SERVER_vStartTimer(PLAYBACK_MS, PLAYBACK_MS, SEMA_TIMER_RADAR_PLAYBACK);
          T_RADAR_SERVER_vSetRadarState(RADAR_STATE_ACTIVE);
        }
      } else {
        if (s_u32SystemState == STATE_NORMAL_RUN) {
          s_orderTransmission(false);
        } else {
          T_RADAR_SERVER_vCancelTimer(SEMA_TIMER_RADAR_PLAYBACK);
          T_RADAR_SERVER_vSetRadarState(RADAR_STATE_READY);
        }
        s_bTimedTransmissionOn = FALSE;
        s_bTransmissionOn = FALSE;
        T_RADAR_vLoadStandbyMessageLayer(FALSE);
      }
      L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
      s_sendBool(FCC("CRXM"), s_bTransmissionOn);
      break;
    case FCC("CRXT"):
      if ((v & 0xFF) == 1) {
        T_RADAR_SERVER_vSetupForTransmission();
        // Without a pause there is no cycle, so transmission simply starts and the timer is left
        // alone.
        if (s_u32TimedTransmissionPause == 0) {
          T_RADAR_vToggleStartTransmission();
        } else {
          // The cycle begins with its transmitting phase: 30 seconds make a timer of 30000 ms.
          s_startTimedTimer(s_u32TimedTransmissionOn * 1000);
          s_bTimedTransmissionOn = TRUE;
          T_RADAR_vToggleStartTransmission();
        }
      } else {
        s_bTimedTransmissionOn = FALSE;
        T_RADAR_SERVER_vCancelTimer(SEMA_TIMER_RADAR_XMIT);
      }
      L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
      s_sendBool(FCC("CRXT"), s_bTimedTransmissionOn);
      break;
    case FCC("SRTR"): s_u32TimedTransmissionOn = v; s_sendU32(key, v); break;
    case FCC("SRTP"): s_u32TimedTransmissionPause = v; s_sendU32(key, v); break;
    case FCC("SRTD"): s_u32TriggerDelay = v; U_RADAR_SERVER_vOnTriggerDelay(v); s_sendU32(key, v); break;
    case FCC("SRMB"): s_u32MainBangSuppression = v; U_RADAR_SERVER_vOnMainBangSuppression(v); s_sendU32(key, v); break;
    case FCC("CRGN"): s_setRangeValue(key, 'G', v); break;
    case FCC("CRSC"): s_setRangeValue(key, 'S', v); break;
    case FCC("SRFC"): s_u32FTC = v; U_RADAR_SERVER_vOnSetFTC(v); s_sendU32(key, v); break;
    case FCC("SRIR"): s_u32IR = v; U_RADAR_SERVER_vOnSetIR(v); s_sendU32(key, v); break;
    case FCC("SRHA"):
      s_u32HeadingLineAdjustment = v;
      U_RADAR_SERVER_vOnHeadingLineAdjustment(v);
      // The sector's offset is derived from the heading line adjustment, so the sector has to be
      // sent again with it.
      s_onSectorChange();
      s_sendU32(key, v);
      break;
    case FCC("SRSB"): case FCC("SRSE"):
      if (key == FCC("SRSB")) {
        s_u32SectorTransmissionOffStart = v;
        s_bSectorTransmissionStartSet = TRUE;
      } else {
        s_u32SectorTransmissionOffEnd = v;
        s_bSectorTransmissionEndSet = TRUE;
      }
      // The radar takes both limits in one command. A first 'SRSB' is just stored and passed on;
      // the 'SRSE' that follows sends the pair, so that no half-changed sector is blanked.
      if (s_bSectorTransmissionStartSet && s_bSectorTransmissionEndSet) {
        s_onSectorChange();
        s_bSectorTransmissionStartSet = s_bSectorTransmissionEndSet = FALSE;
        U_RADAR_TASK_vMailSectorBlank(s_u32SectorTransmissionOffStart, s_u32SectorTransmissionOffEnd);
      }
      s_sendU32(key, v);
      break;
    case FCC("SRPP"):
      s_fParkDegree = d->dbValue.fVal == 360.0f ? 0.0f : d->dbValue.fVal;
      s_u32ParkPosition = s_parkPosition(s_fParkDegree);
      U_RADAR_SERVER_vOnParkPosition(s_u32ParkPosition);
      s_sendFloat(key, s_fParkDegree);
      break;
    case FCC("CRRG"): {
      s_fRangeInNM = d->dbValue.fVal;
      // The clients get the range as it was asked for; the index sent further down is the limited
      // one.
      s_sendFloat(key, s_fRangeInNM);
      U32 idx = U_RADAR_SERVER_u32ConvertRangeToIdx(s_fRangeInNM);
      if (idx > s_u32MaxOperationRange) idx = s_u32MaxOperationRange;
      s_u32RangeIdx = U_RADAR_u32ClampRangeIdx(idx);
      U_RADAR_SERVER_vOnSetOpRange(s_u32RangeIdx);
      s_putU32(FCC("SRRI"), s_u32RangeIdx);
      s_sendU32(FCC("SRRI"), s_u32RangeIdx);
      // Each range has its own gain and sea clutter. These writes return as new data and
      // s_setRangeValue stores them under s_u32RangeIdx, so the index must already be the new one.
      // With the MDS9 defaults, going from index 2 to 3 changes the gain from 51 to 56 and the sea
      // clutter from 13 to 26.
      s_putU32(FCC("CRGN"), s_GainTable.Data[s_u32RangeIdx]);
      s_putU32(FCC("CRSC"), s_STCTable.Data[s_u32RangeIdx]);
      break;
    }
    case FCC("CRAT"):
      if (v == 1) {
        // A transmitting radar is stopped first and the tune begins when its reply arrives; an
        // idle one is tuned at once. In a state from AUTO_TUNING_START on, a new request starts
        // nothing.
        if (s_eRadarState == RADAR_STATE_ACTIVE) {
          T_RADAR_vToggleStopTransmission();
          T_RADAR_SERVER_vSetRadarState(RADAR_STATE_AUTO_TUNING_START);
        } else if (s_eRadarState < RADAR_STATE_AUTO_TUNING_START) {
          T_RADAR_SERVER_vSetRadarState(RADAR_STATE_AUTO_TUNING_START);
          s_startAutoTune();
        }
      }
      s_sendU32(key, v);
      break;
    case FCC("CRMT"):
      if (v == 1) {
        if (s_eRadarState == RADAR_STATE_ACTIVE) {
          T_RADAR_vToggleStopTransmission();
          T_RADAR_SERVER_vSetRadarState(RADAR_STATE_MANUAL_TUNING_START);
        } else {
          T_RADAR_SERVER_vSetRadarState(RADAR_STATE_MANUAL_TUNE);
        }
      }
      s_sendU32(key, v);
      break;
    // a tune value written again as it stands (a view's defaults at start) tunes nothing
    case FCC("SRCT"):
      if (v != s_u32CoarseTune) s_u32CoarseTune = v, s_tuneValue(true, v);
      s_sendU32(key, v);
      break;
    case FCC("SRFT"):
      if (v != s_u32FineTune) s_u32FineTune = v, s_tuneValue(false, v);
      s_sendU32(key, v);
      break;
    case FCC("SRMC"):
      s_sendU32(key, v);
      // 0 means "not known", as after a reset, and keeps the model the server has.
      if (v != 0) {
        s_u32ModelCode = v;
        if (U_RADAR_SERVER_bIsKorvanRadar(v)) {
          T_RADAR_SERVER_vSetDefaults(FALSE);
        } else {
          // Another kind of radar: the server goes idle. With the run flag off, setting changes
          // and client messages are no longer handled until the next CMD_ID_RUN_SYSTEM.
          s_cancelAllTimers();
          s_bRunSystemFlag = FALSE;
        }
      }
      break;
    default: break;
  }
}

// ---- Run system and master check ----
static void s_firstStart(void)
{
  // Needed before the timers and the simulation, which work with the model, range and tables
  // loaded here.
  T_RADAR_SERVER_vResetLocalItems();
  if (s_u32SystemState == STATE_NORMAL_RUN) {
    T_RADAR_SERVER_vStartTimer(HEARTBEAT_MS, HEARTBEAT_MS, SEMA_TIMER_RADAR_HEARTBEAT);
    T_RADAR_SERVER_vStartTimer(WARMUP_MS, WARMUP_MS, SEMA_TIMER_RADAR_WARMUP);
  } else if (s_isSimulation() && U_RADAR_bUseKorvanSimulation()) {
    s_u32ModelCode = 6;
    s_putU32(FCC("SRMC"), 6);
    T_RADAR_SERVER_vSetRadarState(RADAR_STATE_STANDBY);
    s_bSimulateRadarData = TRUE;
    s_openPlayback();
    T_RADAR_SERVER_vSetRadarState(RADAR_STATE_READY);
    // A saved model of 0 differs from 6, so the tables for model 6 are loaded in any case.
    T_RADAR_SERVER_vSetGainSTCDefaults(0, 6);
    // In simulation the end of this timer is what starts the transmission.
    T_RADAR_SERVER_vStartTimer(WARMUP_MS, WARMUP_MS, SEMA_TIMER_RADAR_WARMUP);
  }
}

// Checks whether this unit is the radar master and brings the server up or down to match; the
// result is the new s_bRadarMaster. It runs at the start and then every 10 seconds, so a unit that
// gets its address or the master role later is still picked up.
BOOLEAN T_RADAR_SERVER_bHandleRunSystem(void)
{
  BOOLEAN master = T_SLP_CLIENT_bIsRadarMaster(nullptr);
  // The mailboxes are registered once and stay so when the master role is lost; regaining it
  // repeats s_firstStart but not this.
  if (!s_bRegistered && T_ETHERNET_bIsAddressReady() && master) {
    if (!U_GMSG_bRegisterMailboxAll(M_RADAR_SERVER, RES_RADAR_SERVER, SEMA_GMSG_RADAR_SERVER, s_RADAR_SERVER_MsgMapInfo,
                                    RADAR_PULSE_PORT, TRUE)) {
      master = FALSE;
    } else {
      T_ETHERNET_vGetMulticastIpAddress(RADAR_SOURCE_GROUP, &s_u32RadarMulticastIpAddress);
      s_bRegistered = TRUE;
      if (!s_pNetworkDestinations) s_pNetworkDestinations = U_NETWORKDEST_pvNew();
      U_GMSG_bRegisterMailboxAll(M_RADAR_SERVER_TCP, RES_RADAR_SERVER_TCP, SEMA_GMSG_RADAR_SERVER_TCP,
                                 s_RADAR_SERVER_MsgMapInfo, SERVICE_PORT_RADAR_BASE, FALSE);
      s_fetchU32(FCC("CVEW"), &s_eCurrentView);
    }
  }
  if (master && !s_bRegistered) master = FALSE;  // tried again at the next check
  if (master != s_bRadarMaster || (master && s_bFirstStart))
    log_me("wdx radar master %d, state %u", (int)master, (unsigned)s_u32SystemState);
  if (master && s_bFirstStart) {
    s_bFirstStart = FALSE;
    s_firstStart();
  }
  if (!master) {
    T_RADAR_SERVER_vCancelTimer(SEMA_TIMER_RADAR_HEARTBEAT);
    T_RADAR_SERVER_vCancelTimer(SEMA_TIMER_RADAR_WARMUP);
    T_RADAR_SERVER_vCancelTimer(SEMA_TIMER_RADAR_PLAYBACK);
    // Makes the next gain of the master role go through s_firstStart again, which reloads the
    // settings and starts the cancelled timers.
    s_bFirstStart = TRUE;
  }
  return master;
}

void T_RADAR_SERVER_vRunAsMasterForTest(U32 u32SystemState)
{
  // Takes the role directly, without the address, the master check or the mailbox registration,
  // and without starting the master-check timer.
  s_u32SystemState = u32SystemState;
  s_bRunSystemFlag = TRUE;
  s_bRadarMaster = TRUE;
  if (!s_pNetworkDestinations) s_pNetworkDestinations = U_NETWORKDEST_pvNew();
  s_fetchU32(FCC("CVEW"), &s_eCurrentView);
  s_bFirstStart = FALSE;
  s_firstStart();
}

static void s_runSystem(void)
{
  U32 state = 0;
  if (!H_DATABASE_bFetchU32(FCC("CCST"), &state, nullptr, nullptr)) return;
  log_me("wdx radar server: run system in state %u", (unsigned)state);
  s_u32SystemState = state;
  if (state != STATE_NORMAL_RUN) {
    // Outside the normal run the server works only as a simulation.
    if (!U_RADAR_bUseKorvanSimulation()) return;
    // While this is FALSE, network messages to M_RADAR_SERVER are released unread, so datagrams
    // from a real radar can't mix with the recording.
    s_bTaskRunning = FALSE;
  }
  s_bRunSystemFlag = TRUE;
  s_bRadarMaster = T_RADAR_SERVER_bHandleRunSystem();
  // Started even if this unit is not the master now, as this timer is what notices when it becomes
  // so.
  T_RADAR_SERVER_vStartTimer(MASTER_CHECK_MS, MASTER_CHECK_MS, SEMA_TIMER_RADAR_SERVER_HB);
}

// ---- Timers ----
static void s_onWarmup(void)
{
  // The timer was started as a repeating one and is cancelled at its first signal, so this runs
  // once per start.
  T_RADAR_SERVER_vCancelTimer(SEMA_TIMER_RADAR_WARMUP);
  if (s_isSimulation()) {
    if (U_RADAR_SERVER_bIsKorvanRadar(s_u32ModelCode)) T_RADAR_vToggleStartTransmission();
    return;
  }
  // A radar that has reported by itself needs no question. A silent one is asked for its status,
  // and its reply can then bring it in through s_handleReply.
  if (s_eRadarState == RADAR_STATE_NOT_PRESENT) {
    U_RADAR_SERVER_vSendReadStatusMessage();
    U_RADAR_SERVER_vPresetValuesRequest();
  }
}

static void s_onHeartbeat(void)
{
  U_RADAR_SERVER_vSendHeartBeat();
  // Tested at each heartbeat, so a loss shows between 30 and about 40 seconds after the last
  // packet. A radar that has not answered at all can't be lost.
  if (s_bRadarResponded && s_since(s_u32RadarLastResponse) > RADAR_LOST_MS) {
    if (s_bTransmissionOn) {
      T_RADAR_vToggleStopTransmission();
      T_RADAR_SERVER_vSetRadarState(RADAR_STATE_READY);
    }
    T_RADAR_SERVER_vSetRadarState(RADAR_STATE_NOT_PRESENT);
    // Makes the loss count once; the next packet from the radar sets the flag again.
    s_bRadarResponded = false;
  }
  if (s_bAutoTuneRuns && s_eRadarState == RADAR_STATE_AUTO_TUNE && s_since(s_u32AutoTuneStartTime) > TUNE_FAIL_TIMER_MS) {
    T_RADAR_SERVER_vSetRadarState(RADAR_STATE_TUNE_FAIL);
    s_bAutoTuneRuns = false;
  }
}

static void s_onTimedTransmission(void)
{
  // A signal left over from a timer since cancelled must not restart the cycle.
  if (!s_pTimedTimer) return;
  // The phase that has just ended. The radar is ordered directly and not through 'CRXM', so that
  // item stays on during the pauses.
  const BOOLEAN wasOn = s_bTimedTransmissionOn;
  if (s_u32SystemState == STATE_NORMAL_RUN) {
    if (wasOn) U_RADAR_SERVER_bStopTransmission();
    else U_RADAR_SERVER_vStartTransmission();
    s_bTransmitOnAwaited = !wasOn;
    T_RADAR_vLoadStandbyMessageLayer(wasOn);
  }
  // The new length belongs to the phase now beginning: with 30 s on and 10 s pause, the end of a
  // transmission sets 10000 ms and the end of the pause 30000 ms.
  s_startTimedTimer((wasOn ? s_u32TimedTransmissionPause : s_u32TimedTransmissionOn) * 1000);
  s_bTimedTransmissionOn = wasOn ? FALSE : TRUE;
  s_bTransmissionOn = s_bTimedTransmissionOn;
}

void T_RADAR_SERVER_vOnTimer(SEMA Sema)
{
  switch (Sema) {
    case SEMA_TIMER_RADAR_WARMUP: s_onWarmup(); break;
    case SEMA_TIMER_RADAR_HEARTBEAT: s_onHeartbeat(); break;
    case SEMA_TIMER_RADAR_PLAYBACK: T_RADAR_SERVER_vSimulateRadar(); break;
    case SEMA_TIMER_RADAR_XMIT: s_onTimedTransmission(); break;
    case SEMA_TIMER_RADAR_SERVER_HB: s_bRadarMaster = T_RADAR_SERVER_bHandleRunSystem(); break;
    default: break;
  }
}

// ---- Mail ----
void T_RADAR_SERVER_vHandleMail(MBOX Mailbox, GENERIC_MESSAGE* pMail)
{
  // A network message not handled is still released: its buffers are the receiver's.
  const bool network = pMail->Cmd == CMD_ID_GMSG_RECEIVE;
  // This mailbox carries the clients' messages. Mail of other kinds sent to it is ignored.
  if (Mailbox == M_RADAR_SERVER_TCP) {
    if (network && s_bRunSystemFlag && s_bRadarMaster) U_GMSG_bHandleReceive((MSG_GMSG_RECEIVE*)pMail);
    else if (network) U_GMSG_bSkipReceive((MSG_GMSG_RECEIVE*)pMail);
    return;
  }
  if (!s_bRadarMaster) {
    if (network) U_GMSG_bSkipReceive((MSG_GMSG_RECEIVE*)pMail);
    return;
  }
  switch (pMail->Cmd) {
    case CMD_ID_SHUTDOWN:
      s_cancelAllTimers();
      s_bRunSystemFlag = FALSE;
      break;
    case CMD_ID_NEW_DATA:
      if (s_bRunSystemFlag) s_handleNewData((const MESSAGE_NEW_DATA*)pMail);
      break;
    case CMD_ID_RESET_POS:
      if (!s_bRunSystemFlag) break;
      // The defaults also clear the model, so the radar is asked for its values again below. A
      // simulation restarts its warm-up instead, which switches the transmission on once more.
      T_RADAR_SERVER_vSetDefaults(TRUE);
      if (s_isSimulation()) T_RADAR_SERVER_vStartTimer(WARMUP_MS, WARMUP_MS, SEMA_TIMER_RADAR_WARMUP);
      else U_RADAR_SERVER_vPresetValuesRequest();
      break;
    case CMD_ID_RUN_SYSTEM: s_runSystem(); break;
    case CMD_ID_GMSG_RECEIVE:
      if (s_u32SystemState == STATE_NORMAL_RUN && s_bTaskRunning) U_GMSG_bHandleReceive((MSG_GMSG_RECEIVE*)pMail);
      else U_GMSG_bSkipReceive((MSG_GMSG_RECEIVE*)pMail);
      break;
    default: break;
  }
}

void T_RADAR_SERVER_vStart(void)
{
  // A TRUE result is taken to mean that the item was already there, that is, that another task
  // holds this role; the unit is then reset.
  if (H_DATABASE_bUpdateEverythingU32(FCC("TRDS"), M_RADAR_SERVER, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the RadarServer Task Maibox");
    U_RESET_vReset(FALSE, FALSE);
  }
  if (H_DATABASE_bUpdateEverythingU32(FCC("TRDT"), M_RADAR_SERVER_TCP, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the RadarServer TCP Task Maibox");
    U_RESET_vReset(FALSE, FALSE);
  }
  T_RADAR_SERVER_vSetDefaults(FALSE);
  s_bRunSystemFlag = FALSE;
  // From here on changes of these items arrive as CMD_ID_NEW_DATA. They have no effect until
  // CMD_ID_RUN_SYSTEM has set s_bRunSystemFlag.
  U_RADAR_TASK_vFollow(s_registered, sizeof s_registered / sizeof *s_registered, M_RADAR_SERVER);
  L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
  s_bTaskRunning = TRUE;
}

static void s_drain(MBOX m) { U_RADAR_TASK_vDrain(m, T_RADAR_SERVER_vHandleMail); }

void T_RADAR_SERVER_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  // Ties each mailbox to a semaphore, so that the loop below can wait for mail and timers in one
  // call.
  L_MBOX_DefineSema(M_RADAR_SERVER, SEMA_MBOX_RADAR_SERVER);
  L_MBOX_DefineSema(M_RADAR_SERVER_TCP, SEMA_MBOX_RADAR_SERVER_TCP);
  T_RADAR_SERVER_vStart();
  // The 0 ends the list. A new timer needs its semaphore here, a variable in s_timerOf and a case
  // in T_RADAR_SERVER_vOnTimer.
  static const SEMA waits[] = {SEMA_MBOX_RADAR_SERVER,     SEMA_MBOX_RADAR_SERVER_TCP, SEMA_TIMER_RADAR_WARMUP,
                               SEMA_TIMER_RADAR_HEARTBEAT, SEMA_TIMER_RADAR_PLAYBACK,  SEMA_TIMER_RADAR_XMIT,
                               SEMA_TIMER_RADAR_SERVER_HB, 0};
  s_drain(M_RADAR_SERVER);  // mail that came before the binding raised no signal
  for (;;) {
    const SEMA s = L_SEMA_WaitMultiple(waits);
    if (s == SEMA_MBOX_RADAR_SERVER) s_drain(M_RADAR_SERVER);
    else if (s == SEMA_MBOX_RADAR_SERVER_TCP) s_drain(M_RADAR_SERVER_TCP);
    else T_RADAR_SERVER_vOnTimer(s);
  }
}
