// The chirp-radar server task (see the header). Everything runs in the task's thread but the
// two message-box calls, which only send.
#include "t_radar_server_chirp.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "h_database.h"
#include "h_memory.h"
#include "h_tick.h"
#include "hp_udp.h"
#include "l_bytes.h"
#include "l_mutex.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_ethernet.h"
#include "t_messagebox.h"
#include "t_radar_server.h"
#include "t_startup.h"
#include "u_gmsg.h"
#include "u_radar_task.h"
#include "u_shutdown.h"

// Unsigned like the clock, so the comparison with the silence limit in s_onHeartbeat stays in U32
// arithmetic.
enum : U32 {
  HEARTBEAT_MS = 1000,
  PLAYBACK_FIRST_MS = 1000,
  // A tick plays at most one record, so 10 ms caps the playback at 100 records a second.
  PLAYBACK_MS = 10,
  JOIN_MS = 63000,
  RADAR_SILENCE_MS = 5000,  // more than this without a message: the radar is gone
  LINK_PROTOCOL = 255,
};

// Both mailboxes register with this one table, so datagrams of the device group and of the data
// group reach the same handler, which tells them apart by its Mailbox argument. The zero entry
// ends the table.
static const GMSG_MAP_INFO s_CHIRP_RADAR_SERVER_MsgMapInfo[] = {
    {GMSG_ID_RADAR_RECEIVE_DATA, T_RADAR_SERVER_CHIRP_bHandleDataRecieve, nullptr, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr}};

// Indexed by the mode number and used for log text. The mode is looked up through s_modeName,
// which checks the bound.
static const char* const s_modeNames[] = {"Standby", "Xmit",    "INVALID", "Power Down", "Timed Xmit",      "Sleep",
                                          "INVALID", "Stalled", "INVALID", "INVALID",    "Self Test Failed"};

// ---- Task state ----
static QARVEL_MODE s_eRadarState = QARVEL_MODE_POWER_DOWN;
static U32 s_u32ModelCode = 0;
// Counted from 0 here and in 'SRRI', while the radar counts its ranges from 1: s_status subtracts
// one and s_onRange adds one.
static U8 s_u8RangeIdx = 1;
// The range last reported or requested. s_onRange compares 'CRRG' changes with it to drop the ones
// this server wrote itself, so it has to be set before 'CRRG' is written.
static F32 s_fRangeInNM = 0.0625f;
// The values of the radar's last status. For gain, STC and colour gain 0 means automatic; for FTC
// 0 means the rain mode is off. s_handleNewData compares changes with them, so only a value the
// radar does not already have becomes a command.
static U8 s_u8Gain = 0, s_u8STC = 0, s_u8FTC = 0, s_u8ColorGain = 0;
static QARVEL_PRESET_MODE_T s_u8PresetMode = 0;
static QARVEL_PRESET_DATA_T s_PresetModeSettings = {};
static U8 s_u8TargetExpansionMode = 0, s_u8IR = 0;
static S16 s_s16HeadingLineAdjustment = 0;
static U8 s_u8TimedTransmissionStandbyMins = 3, s_u8TimedTransmissionScans = 30;
static U8 s_u8StandbyTimeRemainingInMins = 0, s_u8StandbyTimeRemainingInSecs = 0;
// The first flag selects timed or continuous mode for the next start of transmission. The second
// is the transmission wish last acted on, which can differ from s_eRadarState until the radar
// answers.
static BOOLEAN s_bTimedTransmissionOn = FALSE, s_bTransmissionOn = FALSE;
// The monotonic time of the last message from the radar, with its "set" flag (none since the
// last loss): a clock set by GPS neither fakes nor hides a loss.
static U32 s_u32RadarLastResponse = 0;
static bool s_bRadarHeard = false;
static BOOLEAN s_bRadarEverConnected = FALSE;
static U32 s_u32DataIPAddress = 0;  // the wire's form: first dotted number most significant
// Port 0 means that no data group has been learnt yet.
static U16 s_u16DataPort = 0;
static U32 s_u32ControlIPAddress = 0, s_u32W3ControlIPAddress = 0;
static U16 s_u16ControlPort = 0, s_u16W3ControlPort = 0;
static char s_sChirpDataMCIPAddress[16] = "";
static BOOLEAN s_bRadarDataMCRegistered = FALSE, s_bRegistered = FALSE;
// Set once the report frame is built and the raw socket is open. Until then each s_networkSetUp
// tries s_setUpJoin again; afterwards only the join timer resends the stored frame.
static BOOLEAN s_bAllHostsJoin = FALSE;
static int32_t s_joinsockfd = -1;
static U8 s_txbuf[128];
static U32 s_tx_len = 0;
static int32_t s_if_idx = 0;
static const U8 s_allHostsMac[6] = {0x01, 0x00, 0x5E, 0x00, 0x00, 0x01};
static TIMER_INFO* s_pHeartBeatTimer = nullptr;
static TIMER_INFO* s_pPlaybackTimer = nullptr;
static TIMER_INFO* s_pJoinTimer = nullptr;
static BOOLEAN s_bSimulateRadarDataChirp = FALSE;
static FILE* s_pRadarPlaybackFile = nullptr;
static std::string s_recordingDirectory;
static BOOLEAN s_bRunSystemFlag = FALSE;
static U32 s_u32SystemState = 0;
static U32 s_eCurrentView = 0;
// The first flag opens the datagram path at the end of the start. The second makes the reading of
// the saved settings and the choice of simulation happen once, however many run-system commands
// arrive.
static BOOLEAN s_bTaskRunning = FALSE, s_bFirstTime = TRUE;
static BOOLEAN s_bNoNetworkForTest = FALSE, s_bJoinForTest = FALSE;
// Atomic, so a test may exchange the clock from its own thread while the task reads it.
static std::atomic<U32 (*)(void)> s_pfnNowForTest{nullptr};

void T_RADAR_SERVER_CHIRP_vSetClockForTest(U32 (*f)(void)) { s_pfnNowForTest.store(f); }
void T_RADAR_SERVER_CHIRP_vSetNoNetworkForTest(BOOLEAN b) { s_bNoNetworkForTest = b; }
// With both flags set, s_networkSetUp still performs the membership report but returns before it
// registers any mailbox. FALSE clears both and so turns the whole network set-up on again.
void T_RADAR_SERVER_CHIRP_vSetJoinOnlyForTest(BOOLEAN b)
{
  s_bNoNetworkForTest = b;
  s_bJoinForTest = b;
}
void T_RADAR_SERVER_CHIRP_vSetRecordingDirectory(const char* pcDirectory)
{
  // A null pointer is replaced because assigning one to a std::string is undefined. The directory
  // is read when the recording is opened in the first run-system, so it has to be set before that.
  s_recordingDirectory = pcDirectory ? pcDirectory : "";
}
void T_RADAR_SERVER_CHIRP_vDataGroup(U32* pu32Group, U16* pu16Port, BOOLEAN* pbRegistered)
{
  *pu32Group = s_u32DataIPAddress;
  *pu16Port = s_u16DataPort;
  *pbRegistered = s_bRadarDataMCRegistered;
}
QARVEL_MODE T_RADAR_SERVER_CHIRP_eRadarMode(void) { return s_eRadarState; }
BOOLEAN T_RADAR_SERVER_CHIRP_bPlaybackTimerForTest(void) { return s_pPlaybackTimer != nullptr ? TRUE : FALSE; }

static U32 s_nowMs(void) { return U_RADAR_TASK_u32NowMs(s_pfnNowForTest.load()); }

static void s_heard(void)
{
  // Time and flag belong together: s_onHeartbeat looks at the time only while the flag is set, so
  // the initial 0 is not mistaken for a very old message.
  s_u32RadarLastResponse = s_nowMs();
  s_bRadarHeard = true;
}

// Logs the text and then requests a reset. It is meant for states the task cannot work in, such as
// a timer that could not be started.
static void s_fatal(const char* pcText)
{
  ERROR_error(__FILE__, __LINE__, pcText);
  U_RESET_vReset(FALSE, FALSE);
}

static BOOLEAN s_isSimulation(void) { return U_RADAR_TASK_bIsSimulation(s_u32SystemState); }

static void s_putU32(FOURCHARID key, U32 v) { H_DATABASE_bUpdateValueU32(key, v, P_NORMAL); }
static void s_putBool(FOURCHARID key, BOOLEAN v) { H_DATABASE_bUpdateValueBoolean(key, v, P_NORMAL); }
// The table has 11 names, 0 to 10, so a mode of 11 or more yields "INVALID" instead of a read past
// its end.
static const char* s_modeName(U32 m) { return m < sizeof s_modeNames / sizeof *s_modeNames ? s_modeNames[m] : "INVALID"; }

// ---- Timers ----
static TIMER_INFO** s_timerOf(int nSema)
{
  // Returns the address of the timer's slot rather than the timer, so that starting and cancelling
  // can both change the slot. An unknown semaphore gives null, which both callers treat as nothing
  // to do.
  switch (nSema) {
    case SEMA_TIMER_RADAR_CHIRP_HRTBEAT: return &s_pHeartBeatTimer;
    case SEMA_TIMER_RADAR_CHIRP_PLAYBK: return &s_pPlaybackTimer;
    case SEMA_TIMER_RADAR_CHIRP_JOIN: return &s_pJoinTimer;
    default: return nullptr;
  }
}

void T_RADAR_SERVER_CHIRP_vStartTimer(U32 u32DelayTime, U32 u32RunTime, int nSema)
{
  TIMER_INFO** pp = s_timerOf(nSema);
  // A timer that already runs is left alone with its old periods. Repeated run-system commands
  // therefore do not stack up a second heartbeat.
  if (!pp || *pp) return;
  if (nSema == SEMA_TIMER_RADAR_CHIRP_HRTBEAT) log_me("wdx [%d] %s heartbeat timer started", __LINE__, __func__);
  *pp = L_TIMER_Start(nullptr, u32DelayTime, u32RunTime, (SEMA)nSema);
  if (*pp) return;
  switch (nSema) {
    case SEMA_TIMER_RADAR_CHIRP_HRTBEAT: s_fatal("T_RADAR_SERVER_CHIRP_vStartTimer Heartbeat Timer - Out of timers"); break;
    case SEMA_TIMER_RADAR_CHIRP_PLAYBK: s_fatal("T_RADAR_SERVER_CHIRP_vStart Timer Playback Timer- Out of timers"); break;
    default: s_fatal("T_RADAR_SERVER_CHIRP_vStart Timer Join Timer- Out of timers"); break;
  }
}

void T_RADAR_SERVER_CHIRP_vCancelTimer(int nSema)
{
  TIMER_INFO** pp = s_timerOf(nSema);
  if (!pp || !*pp) return;
  log_me("wdx [%d] %s sema=%d\n", __LINE__, "T_RADAR_SERVER_CHIRP_vCancelTimer", nSema);
  // The helper gets the slot's address and not just the timer, because vStartTimer refuses to
  // start anything while the slot is still filled.
  U_RADAR_TASK_vReleaseTimer(pp, nSema);
}

static void s_cancelAllTimers(void)
{
  for (int s : {SEMA_TIMER_RADAR_CHIRP_HRTBEAT, SEMA_TIMER_RADAR_CHIRP_PLAYBK, SEMA_TIMER_RADAR_CHIRP_JOIN})
    T_RADAR_SERVER_CHIRP_vCancelTimer(s);
}

// ---- Mode ----
void T_RADAR_SERVER_CHIRP_vSetRadarMode(QARVEL_MODE eMode)
{
  // Records a mode that is already in force and publishes it; nothing is sent to the radar here.
  // Status messages repeat the same mode, and the early return keeps them from rewriting the items
  // each time.
  if (eMode == s_eRadarState) return;
  s_eRadarState = eMode;
  log_me("wdx [%d] %s updating CRSE to Q_%d\n", __LINE__, __func__, (int)eMode);
  s_putU32(FCC("CRSE"), eMode);
  s_putBool(FCC("IRDR"), eMode != QARVEL_MODE_POWER_DOWN ? TRUE : FALSE);
  // This task follows 'CRXM' itself, so the write comes back to s_onTransmission. If the radar
  // began transmitting on its own, that call sets s_bTransmissionOn and asks for TRANSMITTING,
  // which s_requestMode drops because the radar is already in that mode.
  const BOOLEAN transmitting = eMode == QARVEL_MODE_TRANSMITTING || eMode == QARVEL_MODE_TIMED_TX ? TRUE : FALSE;
  s_putBool(FCC("CRXM"), transmitting);
  // The timed choice follows the radar only when it reports one of the two transmitting modes.
  // Standby leaves it as it is, so the next start of transmission uses the user's last choice.
  if (eMode == QARVEL_MODE_TIMED_TX && !s_bTimedTransmissionOn) {
    s_bTimedTransmissionOn = TRUE;
    s_putBool(FCC("SRXT"), TRUE);
  } else if (eMode == QARVEL_MODE_TRANSMITTING && s_bTimedTransmissionOn) {
    s_putBool(FCC("SRXT"), FALSE);
    s_bTimedTransmissionOn = FALSE;
  }
}

// A mode request, sent only from the modes the radar accepts it in.
static void s_requestMode(QARVEL_MODE eWanted)
{
  // Only asks: s_eRadarState stays unchanged until the radar reports the new mode. A second wish
  // made before that report is therefore still judged against the old mode.
  const QARVEL_MODE now = s_eRadarState;
  log_me("wdx [%d] %s currentmode=%d  new mode=%d \n", __LINE__, "T_RADAR_SERVER_CHIRP_vUpdateRadarMode", (int)now,
         (int)eWanted);
  bool send = false;
  switch (eWanted) {
    case QARVEL_MODE_STANDBY:
      send = now == QARVEL_MODE_TRANSMITTING || now == QARVEL_MODE_TIMED_TX || now == QARVEL_MODE_SLEEP;
      break;
    // Changing from continuous to timed needs standby in between, while timed to continuous is
    // accepted directly. The 'SRXT' case in s_handleNewData depends on this difference.
    case QARVEL_MODE_TRANSMITTING: send = now == QARVEL_MODE_STANDBY || now == QARVEL_MODE_TIMED_TX; break;
    case QARVEL_MODE_TIMED_TX: send = now == QARVEL_MODE_STANDBY; break;
    case QARVEL_MODE_POWER_DOWN:
      send = now == QARVEL_MODE_STANDBY || now == QARVEL_MODE_TRANSMITTING || now == QARVEL_MODE_TIMED_TX;
      break;
    default: break;
  }
  if (!send) return;
  log_me("wdx  [%d] %s sending radar state %s", __LINE__, "T_RADAR_SERVER_CHIRP_vUpdateRadarMode", s_modeName(eWanted));
  U_RADAR_SERVER_CHIRP_vSendQarvelMode(eWanted);
}

void T_RADAR_SERVER_CHIRP_vPowerDownRadar(void) { s_requestMode(QARVEL_MODE_POWER_DOWN); }
void T_RADAR_SERVER_CHIRP_vConnectToRadar(void) { s_requestMode(QARVEL_MODE_STANDBY); }

static void s_setModelCode(U32 u32Code)
{
  log_me("wdx [%d] %s SRMC old=%d new=%d\n", __LINE__, "T_RADAR_SERVER_CHIRP_vSetModelCode", (int)s_u32ModelCode,
         (int)u32Code);
  // The own copy is stored before 'SRMC' is written, so when the change comes back to
  // s_handleNewData it equals the model in use and does not stop the server.
  s_u32ModelCode = u32Code;
  s_putU32(FCC("SRMC"), u32Code);
  U_RADAR_SERVER_CHIRP_vUpdateModelCode(u32Code);
}

// ---- Network set-up ----
static void s_sendJoin(void)
{
  // A failed send is only logged, since the join timer sends the same frame again after 63
  // seconds.
  if (!HP_UDP_bSendFrame(s_joinsockfd, s_if_idx, s_allHostsMac, s_txbuf, s_tx_len))
    log_me("[%d] %s JOIN Send Failed !!!\n", __LINE__, "T_RADAR_SERVER_CHIRP_vSendJoin");
}

// A set-up that fails as the one before it did, at the same call with the same error, logs
// nothing: a start without the interface would otherwise log at every heartbeat for as long
// as it runs. The failure is logged when it starts, and its end when the report goes.
static const char* s_pcJoinFailing = nullptr;
static int s_nJoinErrno = 0;
static U32 s_u32JoinFailures = 0;

static void s_joinFailed(const char* pcCall, bool bPacket)
{
  // Read before anything else, because a later library call may overwrite errno.
  const int err = errno;
  ++s_u32JoinFailures;
  // This compares the address of the text, not its characters, so callers have to pass a string
  // literal and not a name built in a buffer. The failure has already been counted at this point,
  // even if it is not logged.
  if (s_pcJoinFailing == pcCall && s_nJoinErrno == err) return;
  s_pcJoinFailing = pcCall;
  s_nJoinErrno = err;
  perror(pcCall);
  if (bPacket) printf("Packet creation failed\n");
}

static void s_joinReady(const char* pcInterface)
{
  if (s_pcJoinFailing)
    log_me("wdx [%d] %s %s ready after %u failed set-ups\n", __LINE__, "T_RADAR_SERVER_CHIRP_vSendJoin", pcInterface,
           (unsigned)s_u32JoinFailures);
  // Clearing the name makes the next failure log again, even one with the same call and the same
  // error.
  s_pcJoinFailing = nullptr;
  s_u32JoinFailures = 0;
}

U32 T_RADAR_SERVER_CHIRP_u32JoinFailuresForTest(void) { return s_u32JoinFailures; }

// The membership report of the interface "eth0" (or "eth0:avahi" while eth0 has no address),
// prepared once and sent; a failed query or socket is tried again at the next set-up. The raw
// socket is opened only once the interface answers: waiting for it costs no socket a try.
static void s_setUpJoin(void)
{
  U32 ip = 0;
  // An address of 0 counts as having none, so the alias is chosen both when the query fails and
  // when eth0 is not configured yet.
  const char* name = HP_UDP_bInterfaceAddress("eth0", &ip) && ip != 0 ? "eth0" : "eth0:avahi";
  U8 mac[6];
  // Each early return leaves s_bAllHostsJoin FALSE, which is what makes the next heartbeat, a
  // second later, try again from the beginning.
  if (!HP_UDP_bInterfaceMac(name, mac)) return s_joinFailed("SIOCGIFHWADDR", true);
  // The address is asked for again because the name may now be the alias, whose address differs
  // from the one queried first.
  if (!HP_UDP_bInterfaceAddress(name, &ip)) return s_joinFailed("SIOCGIFADDR", true);
  if (!HP_UDP_bInterfaceIndex(name, &s_if_idx)) return s_joinFailed("SIOCGIFINDEX", false);
  s_joinsockfd = HP_UDP_s32OpenLinkLayer(LINK_PROTOCOL);
  // On success the socket stays open, as the join timer keeps sending through it.
  if (s_joinsockfd < 0) return s_joinFailed("socket", false);
  s_joinReady(name);
  s_tx_len = U_RADAR_SERVER_CHIRP_u32BuildJoinFrame(mac, ip, s_txbuf);
  s_sendJoin();
  T_RADAR_SERVER_CHIRP_vStartTimer(JOIN_MS, JOIN_MS, SEMA_TIMER_RADAR_CHIRP_JOIN);
  s_bAllHostsJoin = TRUE;
}

// The group as the unit network takes it: first dotted number most significant, as on the wire.
static BOOLEAN s_registerData(void)
{
  // Uses the stored group and port, so both must be known before the call; the caller checks that
  // the port is not 0.
  return U_GMSG_bRegisterMailboxMulticast(M_DATA_CHIRP_RADAR_SERVER, RES_DATA_CHIRP_RADAR_SERVER,
                                          SEMA_DATA_CHIRP_RADAR_SERVER, s_CHIRP_RADAR_SERVER_MsgMapInfo, s_u16DataPort,
                                          TRUE, s_u32DataIPAddress);
}

static void s_networkSetUp(void)
{
  // Runs at the run-system command and at each heartbeat. Each step has its own done flag, so a
  // repeated call only does what has not succeeded yet, for example while the unit still waits for
  // its address.
  if (!s_bAllHostsJoin && (!s_bNoNetworkForTest || s_bJoinForTest)) s_setUpJoin();
  if (s_bNoNetworkForTest) return;
  if (!s_bRegistered && T_ETHERNET_bIsAddressReady()) {
    if (U_GMSG_bRegisterMailboxMulticast(M_CHIRP_RADAR_SERVER, RES_CHIRP_RADAR_SERVER, SEMA_CHIRP_RADAR_SERVER,
                                         s_CHIRP_RADAR_SERVER_MsgMapInfo, QARVEL_DEVICE_PORT, TRUE,
                                         QARVEL_DEVICE_GROUP)) {
      log_me("wdx [%d] %s added radar device multicast %s \n", __LINE__, __func__, "224.0.0.1");
      s_bRegistered = TRUE;
      if (s_u16DataPort != 0 && !s_bRadarDataMCRegistered && s_registerData()) {
        log_me("wdx [%d] %s added radar data multicast \n", __LINE__, __func__);
        s_bRadarDataMCRegistered = TRUE;
      }
    }
  }
}

// ---- Playback ----
static void s_closePlayback(void) { U_RADAR_TASK_vCloseRecording(&s_pRadarPlaybackFile); }
static void s_openPlayback(void)
{
  U_RADAR_TASK_vOpenRecording(&s_pRadarPlaybackFile, s_recordingDirectory, "ChirpRadarRecording", "r");
}

static void s_mailSpoke(const MSG_RADAR_DATA_CHIRP& in, const U8* pu8Data)
{
  // Spokes come faster than a stalled radar data task takes them: without a free block the
  // spoke is dropped, the server never waits for one.
  MSG_RADAR_DATA_CHIRP* m = (MSG_RADAR_DATA_CHIRP*)H_MEMORY_pvMallocNoWait(sizeof *m);
  // Losing a spoke leaves a gap in the picture for one sweep position, whereas waiting here would
  // also hold up the heartbeat and the settings, which run in the same thread.
  if (!m) return;
  memset(m, 0, sizeof *m);
  *m = in;
  // Rebuilt after the structure copy, because the copy also overwrote the header.
  m->header = GENERIC_MESSAGE{};
  m->header.Cmd = CMD_ID_RADAR_DATA_CHIRP;
  // Range and gain are the server's current values, not fields of the spoke. A recorded range gets
  // here indirectly, when the 'CRRG' change written by the playback passes through s_onRange.
  m->u32RangeIdx = s_u8RangeIdx;
  m->u32Gain = s_u8Gain;
  // The length is not checked here. Both callers must already have limited it to the data they
  // hold and to the mail's data area.
  memcpy(m->u8Data, pu8Data, m->u32DataLen);
  // Once sent, the block belongs to the receiver; only a refused send leaves it with this
  // function, which then has to free it.
  if (L_MBOX_Send(M_RADAR_DATA, &m->header.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
}

// A short read: at the end the recording starts again, else the playback ends.
static void s_shortRead(void)
{
  // After a rewind the file stays open and the next tick reads the first record again. Otherwise
  // the file is closed, and vSimulateRadar returns at once on any tick that still follows.
  if (U_RADAR_TASK_bRewoundAtEnd(s_pRadarPlaybackFile)) return;
  T_RADAR_vStopChirpTransmit();
  s_closePlayback();
}

void T_RADAR_SERVER_CHIRP_vSimulateRadar(void)
{
  // Plays one record per timer tick. A record is an 8-byte head, the mark "CRDR" and a
  // little-endian length, followed by that many bytes of fields and samples.
  if (!s_bSimulateRadarDataChirp || !s_pRadarPlaybackFile) return;
  U8 head[8];
  const size_t got = fread(head, 1, sizeof head, s_pRadarPlaybackFile);
  if (got != sizeof head) return s_shortRead();
  if (memcmp(head, "CRDR", 4) != 0) return;  // not a record's start: the next tick reads on
  const U32 len = L_BYTES_u32GetLE(head + 4);
  // Static keeps this buffer off the task's stack; one tick finishes with it before the next one
  // starts.
  static U8 record[RADAR_CHIRP_RECORD_BYTES];
  memset(record, 0, sizeof record);
  if (len > RADAR_CHIRP_RECORD_BYTES || len < RADAR_CHIRP_HEAD_BYTES) {
    // Longer than the mail or shorter than its fields: passed over, never copied.
    log_me("wdx recorded chirp spoke of %u bytes dropped", (unsigned)len);
    // Seeking beyond the end of a file succeeds, so a length that points past it is noticed as a
    // short read at the next tick.
    if (fseek(s_pRadarPlaybackFile, (long)len, SEEK_CUR) != 0) s_shortRead();
    return;
  }
  if (fread(record, 1, len, s_pRadarPlaybackFile) != len) return s_shortRead();
  MSG_RADAR_DATA_CHIRP m = {};
  // The fields sit at fixed little-endian offsets. Bytes 0 to 19 are not used, 49 to 51 are a gap
  // after a one-byte field, and the samples begin at byte 57.
  m.u32SweepPosition = L_BYTES_u32GetLE(record + 20);
  m.u32DataLen = L_BYTES_u32GetLE(record + 24);
  m.u32SweepsPerRevolution = L_BYTES_u32GetLE(record + 28);
  m.u32SweepsPerPacket = L_BYTES_u32GetLE(record + 32);
  const U32 rangeIdx = L_BYTES_u32GetLE(record + 36);
  const U32 gain = L_BYTES_u32GetLE(record + 40);
  m.u32SamplesPerSweep = L_BYTES_u32GetLE(record + 44);
  m.u8BitsPerSample = record[48];
  m.u32SamplesForRange = L_BYTES_u32GetLE(record + 52);
  m.u8CompressionFormat = record[56];
  // A record cannot claim more samples than it holds: with 100 bytes after its fields and a
  // claimed length of 500, 100 are mailed. The subtraction cannot wrap, because records shorter
  // than the fields were passed over above.
  if (m.u32DataLen > len - RADAR_CHIRP_HEAD_BYTES) m.u32DataLen = len - RADAR_CHIRP_HEAD_BYTES;
  H_DATABASE_bUpdateValueFloat(FCC("CRRG"), U_RADAR_fConvertIdxToRange((U8)s_u32ModelCode, rangeIdx), P_NORMAL);
  s_putU32(FCC("CRGN"), gain);
  s_mailSpoke(m, record + 57);
}

// ---- Received datagrams ----
static void s_serviceInfo(const U8* p)
{
  const U32 service = L_BYTES_u32GetLE(p + 8);
  const U32 dataIp = L_BYTES_u32GetLE(p + 20), controlIp = L_BYTES_u32GetLE(p + 28);
  const U16 dataPort = L_BYTES_u16GetLE(p + 24), controlPort = L_BYTES_u16GetLE(p + 32);
  log_me("wdx [%d] %s SERVICE_INFO len=%d serviceId=0x%0x   control 0x%0x:%d  data 0x%0x:%d\n", __LINE__, __func__,
         (int)L_BYTES_u16GetLE(p + 18), (unsigned)service, (unsigned)controlIp, (int)controlPort,
         (unsigned)dataIp, (int)dataPort);
  if (service == QARVEL_SERVICE_RADAR) {
    s_heard();
    // Being announced is enough to leave power-down. Standby is assumed until a status or mode
    // message tells the real mode; a mode already known is not touched.
    if (s_eRadarState == QARVEL_MODE_POWER_DOWN) {
      s_setModelCode(RADAR_MODEL_CHIRP);
      T_RADAR_SERVER_CHIRP_vSetRadarMode(QARVEL_MODE_STANDBY);
    }
    s_u32ControlIPAddress = controlIp;
    s_u16ControlPort = controlPort;
    // Passed on with each announcement, before the test for an unchanged data group, so commands
    // follow the radar when only its control address changes.
    U_RADAR_SERVER_CHIRP_vUpdateQarvelControlInfo(controlIp, controlPort);
    // The announcement repeats, and without this return each one would drop and rebuild the data
    // registration.
    if (dataIp == s_u32DataIPAddress && dataPort == s_u16DataPort) return;
    if (s_bNoNetworkForTest) {
      s_u32DataIPAddress = dataIp;
      s_u16DataPort = dataPort;
      s_bRadarDataMCRegistered = TRUE;
      return;
    }
    // One mailbox serves the data group, so the old registration has to go before the new one is
    // made.
    if (s_bRadarDataMCRegistered) U_GMSG_bUnregisterMailbox(M_DATA_CHIRP_RADAR_SERVER);
    s_bRadarDataMCRegistered = FALSE;
    snprintf(s_sChirpDataMCIPAddress, sizeof s_sChirpDataMCIPAddress, "%d.%d.%d.%d", (int)(dataIp >> 24),
             (int)(dataIp >> 16 & 0xFF), (int)(dataIp >> 8 & 0xFF), (int)(dataIp & 0xFF));
    if (U_GMSG_bRegisterMailboxMulticast(M_DATA_CHIRP_RADAR_SERVER, RES_DATA_CHIRP_RADAR_SERVER,
                                         SEMA_DATA_CHIRP_RADAR_SERVER, s_CHIRP_RADAR_SERVER_MsgMapInfo, dataPort, TRUE,
                                         dataIp)) {
      log_me("wdx [%d] %s added radar data multicast\n", __LINE__, __func__);
      s_bRadarDataMCRegistered = TRUE;
      // Stored only after success. If the registration fails, the stored pair still differs from
      // the announced one, and the next announcement of this group tries again.
      s_u32DataIPAddress = dataIp;
      s_u16DataPort = dataPort;
    }
  } else if (service == QARVEL_SERVICE_WIRED_ADAPTOR) {
    if (controlIp == s_u32W3ControlIPAddress) {
      // A port of 0 from the address already known is stored but not passed on; a new address is
      // passed on whatever its port.
      s_u16W3ControlPort = controlPort;
      if (controlPort == 0) return;
    } else {
      s_u32W3ControlIPAddress = controlIp;
      s_u16W3ControlPort = controlPort;
    }
    U_RADAR_SERVER_CHIRP_vUpdateQarvelWiredAdaptorInfo(controlIp, controlPort);
  }
}

static void s_unitInfo(const U8* p)
{
  const U32 type = L_BYTES_u32GetLE(p + 4);
  char name[33];
  // The name field is 32 bytes and may fill them without a terminator, hence the 33rd byte. It
  // ends at byte 52 of the datagram, the minimum length demanded for this code.
  memcpy(name, p + 20, 32);
  name[32] = 0;
  log_me("wdx [%d] %s UNIT_INFO  ip=0x%0x sw=%d model=%d name=%s\n", __LINE__, __func__,
         (unsigned)L_BYTES_u32GetLE(p + 16), (int)L_BYTES_u32GetLE(p + 12), (int)type, name);
  // Units of another model are logged and otherwise ignored: they neither count as a sign of life
  // nor change the model.
  if (type != RADAR_MODEL_CHIRP) return;
  s_heard();
  s_setModelCode(RADAR_MODEL_CHIRP);
  if (s_eRadarState == QARVEL_MODE_POWER_DOWN) T_RADAR_SERVER_CHIRP_vSetRadarMode(QARVEL_MODE_STANDBY);
}

static void s_attributes(const U8* p)
{
  s_heard();
  const U8* sn = p + 4;
  log_me("wdx [%d] %s ATTRIBUTES_INFO serial#=%x,%x,%x,%x,%x,%x,%x,%x,%x,%x,%x,%x,%x,%x,%x,%x\n", __LINE__, __func__, sn[0],
         sn[1], sn[2], sn[3], sn[4], sn[5], sn[6], sn[7], sn[8], sn[9], sn[10], sn[11], sn[12], sn[13], sn[14], sn[15]);
  U_RADAR_SERVER_CHIRP_vUpdateSerialNumber(sn);
  // The address field starts 20 bytes after the serial number, at offset 24. Its six bytes end at
  // 30, which is the minimum length 4 + 26.
  U_RADAR_SERVER_CHIRP_vUpdateMacAddress(p + 4 + 20);
}

static void s_status(const U8* p)
{
  // Each value is copied into its variable before its item is written. When the change comes back
  // as mail it equals the variable and sends nothing: a reported 'SRTP' of 5 sets the variable to
  // 5, and the returning 5 is dropped. With the order reversed, the radar's own reports could go
  // back to it as commands.
  s_heard();
  const U8* s = p + 4;
  // The mode comes first because it may switch s_bTimedTransmissionOn, which decides just below
  // whether the remaining time is shown.
  T_RADAR_SERVER_CHIRP_vSetRadarMode((QARVEL_MODE)s[QARVEL_ST_MODE]);
  s_u8StandbyTimeRemainingInMins = s[QARVEL_ST_STANDBY_LEFT_MINS];
  s_u8StandbyTimeRemainingInSecs = s[QARVEL_ST_STANDBY_LEFT_SECS];
  if (s_bTimedTransmissionOn)
    s_putU32(FCC("CRTP"), (U32)s_u8StandbyTimeRemainingInSecs + 60u * s_u8StandbyTimeRemainingInMins);
  const U8* r = s + QARVEL_ST_RANGE_INFO;
  s_u8TimedTransmissionStandbyMins = s[QARVEL_ST_STANDBY_MINS];
  s_u8TimedTransmissionScans = s[QARVEL_ST_TRANSMIT_SCANS];
  s_u8IR = s[QARVEL_ST_INTERFERENCE];
  // The 16 bits are signed, so 0xFFFF is read as -1.
  s_s16HeadingLineAdjustment = (S16)L_BYTES_u16GetLE(s + QARVEL_ST_BEARING_ALIGNMENT);
  s_putU32(FCC("SRTP"), s_u8TimedTransmissionStandbyMins);
  s_putU32(FCC("SRTR"), s_u8TimedTransmissionScans);
  s_putU32(FCC("SRIR"), s_u8IR);
  H_DATABASE_bUpdateValueS32(FCC("SRHA"), s_s16HeadingLineAdjustment, P_NORMAL);
  // The radar's index 1 .. 16; anything else keeps the index in use.
  const U8 radarIdx = r[QARVEL_RI_RANGE_INDEX];
  // The radar's 1 becomes 0 and its 16 becomes 15; a reported 0 or 17 changes nothing.
  if (radarIdx >= 1 && radarIdx <= RADAR_CHIRP_RANGES) s_u8RangeIdx = (U8)(radarIdx - 1);
  s_fRangeInNM = U_RADAR_fConvertIdxToRange((U8)s_u32ModelCode, s_u8RangeIdx);
  H_DATABASE_bUpdateValueFloat(FCC("CRRG"), s_fRangeInNM, P_NORMAL);
  s_u8TargetExpansionMode = r[QARVEL_RI_TARGET_EXPANSION];
  s_putU32(FCC("SRTE"), s_u8TargetExpansionMode);
  s_u8PresetMode = r[QARVEL_RI_PRESET_MODE];
  s_putU32(FCC("SRMO"), s_u8PresetMode);
  // The status holds one 8-byte settings block for each preset mode; mode 2, for example, starts
  // 16 bytes into them. A mode beyond the table would read outside it, so the last gain, sea,
  // colour and rain values are kept then.
  if (s_u8PresetMode < QARVEL_PRESET_MODES) {
    memcpy(&s_PresetModeSettings, r + QARVEL_RI_PRESET_DATA + 8 * s_u8PresetMode, sizeof s_PresetModeSettings);
    const QARVEL_PRESET_DATA_T& d = s_PresetModeSettings;
    // Mode 1 is automatic and is shown as 0: mode 1 with value 40 gives 0, mode 0 with value 40
    // gives 40. The rain mode works the other way round, since there it is mode 0 that yields 0.
    s_u8Gain = d.u8GainMode == 1 ? 0 : d.u8GainValue;
    s_u8STC = d.u8SeaClutterMode == 1 ? 0 : d.u8SeaClutterValue;
    s_u8ColorGain = d.u8ColorGainMode == 1 ? 0 : d.u8ColorGainValue;
    s_u8FTC = d.u8RainClutterMode != 0 ? d.u8RainClutterValue : 0;
    s_putU32(FCC("CRGN"), s_u8Gain);
    s_putU32(FCC("CRSC"), s_u8STC);
    s_putU32(FCC("CRCO"), s_u8ColorGain);
    s_putU32(FCC("SRFC"), s_u8FTC);
  }
  log_me("wdx [%d] %s STATUS mode=%d  timed transmit %d scans, %d mins, remaining %02d:%02d, preset=%d IR=%d, rangeidx=%d "
         "BearingAlign=%d  PresetMode=%d Gain=%d,%d,%d,%d\n",
         __LINE__, __func__, s[0], s_u8TimedTransmissionScans, s_u8TimedTransmissionStandbyMins,
         s_u8StandbyTimeRemainingInMins, s_u8StandbyTimeRemainingInSecs, s_u8PresetMode, s_u8IR, radarIdx,
         s_s16HeadingLineAdjustment, s_u8PresetMode, s_u8Gain, s_u8STC, s_u8ColorGain, s_u8FTC);
}

static void s_spoke(const U8* p, U32 n)
{
  s_heard();
  MSG_RADAR_DATA_CHIRP m = {};
  // The live datagram has narrower fields and another layout than a recorded spoke, but both fill
  // the same mail, so the receiver needs only one format.
  m.u32SweepPosition = L_BYTES_u16GetLE(p + 16);
  m.u32DataLen = L_BYTES_u16GetLE(p + 18);
  m.u32SweepsPerRevolution = L_BYTES_u16GetLE(p + 10);
  m.u32SweepsPerPacket = p[7];
  m.u32SamplesPerSweep = L_BYTES_u16GetLE(p + 8);
  m.u8BitsPerSample = p[12];
  m.u32SamplesForRange = L_BYTES_u16GetLE(p + 14);
  m.u8CompressionFormat = p[6];
  // Never past the mail's data area, nor past the datagram.
  if (m.u32DataLen > QARVEL_SPOKE_MAX_DATA) m.u32DataLen = QARVEL_SPOKE_MAX_DATA;
  // The minimum length check guarantees n is at least the head, so this cannot wrap. A datagram
  // with 10 bytes after the head that claims 50 mails 10.
  if (m.u32DataLen > n - QARVEL_SPOKE_HEAD_BYTES) m.u32DataLen = n - QARVEL_SPOKE_HEAD_BYTES;
  s_mailSpoke(m, p + QARVEL_SPOKE_HEAD_BYTES);
}

static void s_nvmAnswer(const U8* p, U32 n)
{
  const U32 len = p[13];
  // The smaller of the announced length and what the datagram really carries. The length is one
  // byte, at most 255, so the text and its terminator fit the 256 bytes of the buffer.
  const U32 have = n - QARVEL_NVM_ANSWER_HEAD_BYTES < len ? n - QARVEL_NVM_ANSWER_HEAD_BYTES : len;
  char code[256];
  memcpy(code, p + QARVEL_NVM_ANSWER_HEAD_BYTES, have);
  code[have] = 0;
  // The boxes of the last two answers (a read asks the main and the power-supply memory) stay
  // queued, older ones go: a radar that keeps answering never fills the box queue.
  static char shown[2][320];
  static U32 next = 0;
  char* text = shown[next];
  next = (next + 1) % 2;
  // The old box is found by its text, so it must be removed before the buffer is overwritten. The
  // third answer reuses the first buffer and thus removes the first answer's box.
  if (text[0]) T_MESSAGEBOX_vRemoveAllMatching(text);
  // The longest text is 59 characters of labels and numbers plus 255 of code, which with the
  // terminator is 315 of the 320 bytes.
  snprintf(text, sizeof shown[0], "Device:0x%08x Id:0x%08x Instance:0x%02x len:%d code:%s",
           (unsigned)L_BYTES_u32GetLE(p + 4), (unsigned)L_BYTES_u32GetLE(p + 8), (unsigned)p[12],
           (int)len, code);
  log_me("wdx [%d] %s MESSAGE_CODE_READ_RESPONSE_NVM %s\n", __LINE__, __func__, text);
  T_MESSAGEBOX_vSetupConfMessageNoTitle(text, nullptr, nullptr, FALSE, 0);
}

// The shortest datagram of each code that carries every field the handler reads (0: unknown).
static U32 s_minimumLength(U32 u32Code)
{
  // Also the list of known codes: a new message needs an entry here as well as a case in
  // vHandleDatagram, or it is dropped as unknown. The handlers read fixed offsets without checks
  // of their own and rely on these lengths.
  switch (u32Code) {
    case QARVEL_MSG_SERVICE_INFO: return QARVEL_SERVICE_INFO_BYTES;
    case QARVEL_MSG_UNIT_INFO: return 52;
    case QARVEL_MSG_HEARTBEAT: return 4;
    case QARVEL_MSG_ATTRIBUTES: return 4 + 26;
    case QARVEL_MSG_STATUS: return QARVEL_STATUS_BYTES;
    // Only the head is demanded, since s_spoke cuts the sample length to what arrived.
    case QARVEL_MSG_SPOKE: return QARVEL_SPOKE_HEAD_BYTES;
    case QARVEL_MSG_MODE: return QARVEL_MODE_BYTES;
    case QARVEL_MSG_NVM_READ_ANSWER: return QARVEL_NVM_ANSWER_HEAD_BYTES;
    case QARVEL_MSG_WA_STATUS: return 4;
    default: return 0;
  }
}

void T_RADAR_SERVER_CHIRP_vHandleDatagram(MBOX Mailbox, const U8* p, U32 n)
{
  // Live data is ignored before the start has finished and in any state but the normal run, so a
  // real radar on the network cannot mix with a playback. Four bytes are needed to read the code.
  if (!s_bTaskRunning || s_u32SystemState != STATE_NORMAL_RUN || n < 4) return;
  // The first datagram on the device mailbox, whatever its code, marks 'SRCX'. The flag keeps
  // later ones from writing the item again.
  if (Mailbox == M_CHIRP_RADAR_SERVER && !s_bRadarEverConnected) {
    s_bRadarEverConnected = TRUE;
    s_putBool(FCC("SRCX"), TRUE);
  }
  const U32 code = L_BYTES_u32GetLE(p);
  const U32 need = s_minimumLength(code);
  if (need == 0) return;  // an unknown code
  if (n < need) {
    log_me("wdx [%d] %s message 0x%08x of %u bytes dropped: shorter than %u", __LINE__, __func__, (unsigned)code,
           (unsigned)n, (unsigned)need);
    return;
  }
  switch (code) {
    case QARVEL_MSG_SERVICE_INFO: s_serviceInfo(p); break;
    case QARVEL_MSG_UNIT_INFO: s_unitInfo(p); break;
    case QARVEL_MSG_HEARTBEAT: s_heard(); break;
    case QARVEL_MSG_ATTRIBUTES: s_attributes(p); break;
    case QARVEL_MSG_STATUS: s_status(p); break;
    case QARVEL_MSG_SPOKE: s_spoke(p, n); break;
    case QARVEL_MSG_MODE:
      s_heard();
      log_me("wdx [%d] %s RADAR_MODE  Radar mode = %d\n", __LINE__, __func__, p[4]);
      T_RADAR_SERVER_CHIRP_vSetRadarMode((QARVEL_MODE)p[4]);
      break;
    case QARVEL_MSG_NVM_READ_ANSWER: s_nvmAnswer(p, n); break;
    // Logged only: the adaptor's status does not call s_heard, so it cannot hide the loss of the
    // radar behind it.
    case QARVEL_MSG_WA_STATUS: log_me("wdx [%d] %s WIRED STATUS\n", __LINE__, __func__); break;
    default: break;
  }
}

BOOLEAN T_RADAR_SERVER_CHIRP_bHandleDataRecieve(MBOX Mailbox, GMSG_INFO* pMsgInfo, void*, void*)
{
  // A message without header or content is reported as handled too, as nothing else here could use
  // it.
  if (!pMsgInfo || !pMsgInfo->pMsgHeader || !pMsgInfo->pRawMsg) return TRUE;
  T_RADAR_SERVER_CHIRP_vHandleDatagram(Mailbox, (const U8*)pMsgInfo->pRawMsg, pMsgInfo->pMsgHeader->u32MsgSize);
  return TRUE;
}

// ---- Heartbeat ----
static void s_onHeartbeat(void)
{
  s_networkSetUp();
  // Sent whether or not a radar has been heard.
  U_RADAR_SERVER_CHIRP_vSendQarvelHeartBeat();
  // The unsigned difference survives the wrap of the millisecond counter: from 0xFFFFFF00 to
  // 0x00000100 it is 512 ms. Silence of exactly 5000 ms is still accepted.
  if (!s_bRadarHeard || (U32)(s_nowMs() - s_u32RadarLastResponse) <= RADAR_SILENCE_MS) return;
  if (s_bTransmissionOn) {
    s_bTransmissionOn = FALSE;
    s_putBool(FCC("CRXM"), FALSE);
    // Must come before the mode is set to power-down below, because s_requestMode does not send a
    // standby request from that mode. The flag is cleared first, so the returning 'CRXM' change
    // finds nothing left to switch off.
    s_requestMode(QARVEL_MODE_STANDBY);
  }
  log_me("wdx [%d] %s  state changed NOT_PRESENT", __LINE__, "T_RADAR_SERVER_CHIRP_vCheckHeartBeatResponse");
  T_RADAR_SERVER_CHIRP_vSetRadarMode(QARVEL_MODE_POWER_DOWN);
  // Makes one loss count once; supervision starts again with the next message from the radar.
  s_bRadarHeard = false;
}

void T_RADAR_SERVER_CHIRP_vOnTimer(SEMA Sema)
{
  switch (Sema) {
    case SEMA_TIMER_RADAR_CHIRP_HRTBEAT: s_onHeartbeat(); break;
    case SEMA_TIMER_RADAR_CHIRP_PLAYBK: T_RADAR_SERVER_CHIRP_vSimulateRadar(); break;
    case SEMA_TIMER_RADAR_CHIRP_JOIN:
      if (s_bAllHostsJoin) s_sendJoin();
      break;
    default: break;
  }
}

// ---- Settings ----
static const FOURCHARID s_registered[] = {FCC("CVEW"), FCC("CRXM"), FCC("SRXT"), FCC("SRTR"), FCC("SRTP"), FCC("CRGN"),
                                          FCC("SRHA"), FCC("CRHA"), FCC("SRFT"), FCC("SRIR"), FCC("CRSC"), FCC("SRFC"),
                                          FCC("CRCO"), FCC("CRRG"), FCC("SRMC"), FCC("SRMO")};

static U32 s_fetchU32(FOURCHARID key, U32 fallback)
{
  // Relies on a failed fetch leaving v as it was, so that a missing item yields the fallback.
  U32 v = fallback;
  H_DATABASE_bFetchU32(key, &v, nullptr, nullptr);
  return v;
}

void T_RADAR_SERVER_CHIRP_vResetLocalItems(void)
{
  const U32 idx = s_fetchU32(FCC("SRRI"), s_u8RangeIdx);
  // A saved index beyond the table is pulled to the last range: 20 becomes 15.
  s_u8RangeIdx = (U8)(idx < RADAR_CHIRP_RANGES ? idx : RADAR_CHIRP_RANGES - 1);
  s_u32ModelCode = s_fetchU32(FCC("SRMC"), s_u32ModelCode);
  s_u8TimedTransmissionScans = (U8)s_fetchU32(FCC("SRTR"), s_u8TimedTransmissionScans);
  s_u8TimedTransmissionStandbyMins = (U8)s_fetchU32(FCC("SRTP"), s_u8TimedTransmissionStandbyMins);
  S32 ha = s_s16HeadingLineAdjustment;
  H_DATABASE_bFetchS32(FCC("SRHA"), &ha, nullptr, nullptr);
  s_s16HeadingLineAdjustment = (S16)ha;
  s_u8IR = (U8)s_fetchU32(FCC("SRIR"), s_u8IR);
  s_u8FTC = (U8)s_fetchU32(FCC("SRFC"), s_u8FTC);
  H_DATABASE_bFetchBoolean(FCC("SRXT"), &s_bTimedTransmissionOn, nullptr, nullptr);
  s_u8PresetMode = (U8)s_fetchU32(FCC("SRMO"), s_u8PresetMode);
  // Needs the model and the index loaded above. The result is stored before 'CRRG' is written, so
  // the returning change equals the range in use and no range command goes out.
  s_fRangeInNM = U_RADAR_fConvertIdxToRange((U8)s_u32ModelCode, s_u8RangeIdx);
  H_DATABASE_bUpdateValueFloat(FCC("CRRG"), s_fRangeInNM, P_NORMAL);
  H_DATABASE_bFetchBoolean(FCC("SRCX"), &s_bRadarEverConnected, nullptr, nullptr);
}

void T_RADAR_SERVER_CHIRP_vSetDefaults(BOOLEAN bSetFactoryDefaults)
{
  if (!U_RADAR_SERVER_CHIRP_bIsQarvelRadar(s_u32ModelCode)) return;
  H_DATABASE_bUpdateValueBoolean(FCC("CRXM"), FALSE, P_NORMAL);
  // Commands go to the radar only for a user's reset, not at the start of the task and not in
  // simulation.
  if (bSetFactoryDefaults && !s_bSimulateRadarDataChirp) {
    U_RADAR_SERVER_CHIRP_vSendQarvelColorGainMode(0, 1);
    U_RADAR_SERVER_CHIRP_vSendQarvelScannerCommand(3);
  }
  // A reset writes its values as normal updates, while the start writes them with the
  // default-setting priority.
  const U32 pr = bSetFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING;
  auto u32 = [&](FOURCHARID k, U32 v) { H_DATABASE_bUpdateEverythingU32(k, v, pr, D_UNKNOWN, nullptr, DB_NEVER_STALE); };
  auto bln = [&](FOURCHARID k, BOOLEAN v) {
    H_DATABASE_bUpdateEverythingBoolean(k, v, pr, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  };
  u32(FCC("SRMO"), 0);
  bln(FCC("CRXM"), FALSE);
  bln(FCC("SRXT"), FALSE);
  u32(FCC("CRTP"), 0);
  u32(FCC("SRTR"), 30);
  u32(FCC("SRTP"), 3);
  H_DATABASE_bUpdateEverythingS32(FCC("SRHA"), 0, pr, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  u32(FCC("SRIR"), 0);
  H_DATABASE_bUpdateEverythingFloat(FCC("CRRG"), 0.0625f, pr, D_FLOAT, nullptr, DB_NEVER_STALE);
  u32(FCC("SRRI"), 0);
  u32(FCC("SRMC"), s_bSimulateRadarDataChirp ? (U32)RADAR_MODEL_CHIRP : 0u);
  bln(FCC("IRDR"), s_bSimulateRadarDataChirp);
  bln(FCC("SRCX"), FALSE);
  // Reloads the variables from the database after the items are written, so both agree on whatever
  // value each item now has.
  T_RADAR_SERVER_CHIRP_vResetLocalItems();
  // Comes last because 'CRXM' was set to FALSE above. The returning change reaches
  // s_onTransmission, which starts the playback.
  if (s_bSimulateRadarDataChirp) bln(FCC("CRXM"), TRUE);
}

// Sends the mode wish of 'CRXM' as step of the user's change.
static void s_onTransmission(BOOLEAN bOn)
{
  log_me("wdx [%d] %s Transmisison on/off %d, s_bTransmissionOn=%d", __LINE__, __func__, (int)bOn,
         (int)s_bTransmissionOn);
  // Acts only when the wish differs from the last one, so a 'CRXM' written by this server itself
  // causes no second switch.
  if (!bOn && s_bTransmissionOn) {
    s_bTransmissionOn = FALSE;
    if (s_u32SystemState == STATE_NORMAL_RUN) {
      if (s_eRadarState != QARVEL_MODE_POWER_DOWN) s_requestMode(QARVEL_MODE_STANDBY);
    } else {
      T_RADAR_SERVER_CHIRP_vCancelTimer(SEMA_TIMER_RADAR_CHIRP_PLAYBK);
      // Outside the normal run there is no radar to answer a request, so the mode is set directly
      // and the timer takes the place of the incoming spokes.
      T_RADAR_SERVER_CHIRP_vSetRadarMode(QARVEL_MODE_STANDBY);
    }
    T_RADAR_vLoadStandbyMessageLayer(FALSE);
    s_putU32(FCC("CRTP"), 0);
  } else if (bOn && !s_bTransmissionOn) {
    s_bTransmissionOn = TRUE;
    if (s_u32SystemState != STATE_NORMAL_RUN) {
      T_RADAR_SERVER_CHIRP_vSetRadarMode(QARVEL_MODE_TRANSMITTING);
      // without a recording a step plays nothing: no timer a hundred times a second for it
      if (s_pRadarPlaybackFile)
        T_RADAR_SERVER_CHIRP_vStartTimer(PLAYBACK_FIRST_MS, PLAYBACK_MS, SEMA_TIMER_RADAR_CHIRP_PLAYBK);
    } else {
      s_requestMode(s_bTimedTransmissionOn ? QARVEL_MODE_TIMED_TX : QARVEL_MODE_TRANSMITTING);
    }
  }
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

// 'CRGN', 'CRSC', 'CRCO': 0 automatic, else manual with the value.
static void s_manualOrAuto(U8 v, U8 last, void (*pfnMode)(U8, U8), void (*pfnValue)(U8, U8))
{
  // The last value is the one the radar reported, not the one last sent. From automatic, a change
  // to 40 sends manual mode and then the value 40; a change to 0 sends just automatic mode.
  if (v == last) return;
  if (v == 0) return pfnMode(0, 1);
  pfnMode(0, 0);
  pfnValue(0, v);
}

static void s_onRange(F32 fRange)
{
  // Exact comparison of floats works here, because reported ranges come from the same conversion
  // that set s_fRangeInNM. It also ends the round trip of the write-back below.
  if (fRange == s_fRangeInNM) return;  // the range in use: the radar's own report or the write-back
  const U8 idx = U_RADAR_SERVER_CHIRP_u8ConvertRangeToIdx(fRange);
  log_me("wdx [%d] %s CRRG RangeInNM %f   rangeIdx %d", __LINE__, __func__, (double)fRange, (int)idx);
  if (idx >= RADAR_CHIRP_RANGES) {
    // None of the radar's ranges: nothing is sent and the range in use shows again.
    H_DATABASE_bUpdateValueFloat(FCC("CRRG"), s_fRangeInNM, P_NORMAL);
    return;
  }
  s_fRangeInNM = fRange;
  s_u8RangeIdx = idx;
  U_RADAR_SERVER_CHIRP_vSendQarvelRadarRange(0, (U8)(idx + 1));
  // Saves the index, from which T_RADAR_SERVER_CHIRP_vResetLocalItems later restores the range.
  s_putU32(FCC("SRRI"), idx);
}

static void s_handleNewData(const MESSAGE_NEW_DATA* d)
{
  const U32 v = d->dbValue.u32Val;
  switch (d->FourCharId) {
    case FCC("CVEW"): s_eCurrentView = v; break;
    case FCC("CRXM"): {
      // Fetched afresh instead of taken from the mail, so with several changes queued the current
      // value decides.
      BOOLEAN on = FALSE;
      H_DATABASE_bFetchBoolean(FCC("CRXM"), &on, nullptr, nullptr);
      s_onTransmission(on);
      break;
    }
    case FCC("SRXT"):
      if ((v & 0xFF) == 1) {
        s_bTimedTransmissionOn = TRUE;
        if (s_eRadarState == QARVEL_MODE_TRANSMITTING) {
          // Timed mode is accepted only from standby, so standby is sent first. Both go out
          // directly, because s_requestMode would still see TRANSMITTING and refuse the timed mode
          // until the radar has reported standby.
          U_RADAR_SERVER_CHIRP_vSendQarvelMode(QARVEL_MODE_STANDBY);
          U_RADAR_SERVER_CHIRP_vSendQarvelMode(QARVEL_MODE_TIMED_TX);
        }
      } else {
        s_bTimedTransmissionOn = FALSE;
        if (s_eRadarState == QARVEL_MODE_TIMED_TX) U_RADAR_SERVER_CHIRP_vSendQarvelMode(QARVEL_MODE_TRANSMITTING);
        s_putU32(FCC("CRTP"), 0);
      }
      L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
      break;
    // As for the items below, the radar's status echo of its own values sends nothing again.
    case FCC("SRTP"):
      // One command carries both timed parameters, so the one that did not change is filled in
      // from the radar's last report.
      if ((U8)v != s_u8TimedTransmissionStandbyMins)
        U_RADAR_SERVER_CHIRP_vSendQarvelTimedTransmitParameters((U8)v, s_u8TimedTransmissionScans);
      break;
    case FCC("SRTR"):
      if ((U8)v != s_u8TimedTransmissionScans)
        U_RADAR_SERVER_CHIRP_vSendQarvelTimedTransmitParameters(s_u8TimedTransmissionStandbyMins, (U8)v);
      break;
    case FCC("CRGN"):
      s_manualOrAuto((U8)v, s_u8Gain, U_RADAR_SERVER_CHIRP_vSendQarvelGainMode, U_RADAR_SERVER_CHIRP_vSendQarvelGainValue);
      break;
    case FCC("CRSC"):
      s_manualOrAuto((U8)v, s_u8STC, U_RADAR_SERVER_CHIRP_vSendQarvelSeaMode, U_RADAR_SERVER_CHIRP_vSendQarvelSeaValue);
      break;
    case FCC("CRCO"):
      s_manualOrAuto((U8)v, s_u8ColorGain, U_RADAR_SERVER_CHIRP_vSendQarvelColorGainMode,
                     U_RADAR_SERVER_CHIRP_vSendQarvelColorGainValue);
      break;
    case FCC("SRFC"):
      if ((U8)v == s_u8FTC) break;
      // Unlike gain and sea clutter, 0 switches the rain mode off and a value switches it on, so
      // the mode numbers are reversed here.
      if (v == 0) {
        U_RADAR_SERVER_CHIRP_vSendQarvelRainMode(0, 0);
      } else {
        U_RADAR_SERVER_CHIRP_vSendQarvelRainMode(0, 1);
        U_RADAR_SERVER_CHIRP_vSendQarvelRainValue(0, (U8)v);
      }
      break;
    case FCC("SRIR"):
      if ((U8)v == s_u8IR) break;
      log_me("wdx [%d] %s sending IR= %d\n", __LINE__, __func__, (int)v);
      U_RADAR_SERVER_CHIRP_vSendQarvelInterferenceRejection((U8)v);
      break;
    case FCC("SRMO"):
      if ((U8)v == s_u8PresetMode) break;
      log_me("wdx [%d] %s SRMO Preset mode changed to %d\n", __LINE__, __func__, (int)v);
      U_RADAR_SERVER_CHIRP_vSendQarvelPresetMode(0, (U8)v);
      break;
    case FCC("CRRG"): s_onRange(d->dbValue.fVal); break;
    // The request has its own item: the radar's report goes to 'SRHA', which triggers nothing, so
    // no comparison is needed to avoid sending a report back. The casts keep the sign of a
    // negative adjustment.
    case FCC("CRHA"): U_RADAR_SERVER_CHIRP_vSendQarvelBearingAlignment((S16)(S32)v); break;
    case FCC("SRMC"):
      // Another radar model was chosen: the timers stop and further changes are ignored until the
      // next run-system command. A model of 0 means none is known and stops nothing.
      if (v != 0 && v != s_u32ModelCode && v != RADAR_MODEL_CHIRP) {
        s_cancelAllTimers();
        s_bRunSystemFlag = FALSE;
      }
      break;
    default: break;  // 'SRHA', 'SRFT': no action
  }
}

// ---- Run system ----
BOOLEAN T_RADAR_SERVER_CHIRP_bHandleRunSystem(void)
{
  s_networkSetUp();
  if (!s_bFirstTime) return TRUE;
  s_bFirstTime = FALSE;
  T_RADAR_SERVER_CHIRP_vResetLocalItems();
  // The order matters: the flag and the model must be set before the defaults, which test both,
  // and the recording must be open before the 'CRXM' change is handled, or the playback timer is
  // not started.
  if (s_isSimulation() && U_RADAR_bUseQarvelSimulation()) {
    s_bSimulateRadarDataChirp = TRUE;
    U_RADAR_SERVER_CHIRP_vUpdateSimulationMode(TRUE);
    s_openPlayback();
    s_setModelCode(RADAR_MODEL_CHIRP);
    T_RADAR_SERVER_CHIRP_vSetDefaults(FALSE);
    T_RADAR_SERVER_CHIRP_vSetRadarMode(QARVEL_MODE_STANDBY);
    T_RADAR_vStartChirpTransmit();
  } else {
    U_RADAR_SERVER_CHIRP_vUpdateSimulationMode(FALSE);
  }
  return TRUE;
}

static void s_runSystem(void)
{
  // Set before the state is fetched, so setting changes are handled even when 'CCST' cannot be
  // read and the rest is left out.
  s_bRunSystemFlag = TRUE;
  U32 state = 0;
  if (!H_DATABASE_bFetchU32(FCC("CCST"), &state, nullptr, nullptr)) return;
  s_u32SystemState = state;
  T_RADAR_SERVER_CHIRP_bHandleRunSystem();
  // The heartbeat belongs to the normal run only; it drives the network retries and the
  // supervision of the radar.
  if (state == STATE_NORMAL_RUN) T_RADAR_SERVER_CHIRP_vStartTimer(HEARTBEAT_MS, HEARTBEAT_MS, SEMA_TIMER_RADAR_CHIRP_HRTBEAT);
}

void T_RADAR_SERVER_CHIRP_vRunForTest(U32 u32SystemState)
{
  // Must be set before the run-system step, which would otherwise set up the network. No heartbeat
  // timer is started, so a test calls T_RADAR_SERVER_CHIRP_vOnTimer itself.
  s_bNoNetworkForTest = TRUE;
  s_bRunSystemFlag = TRUE;
  s_u32SystemState = u32SystemState;
  T_RADAR_SERVER_CHIRP_bHandleRunSystem();
}

// ---- Mail ----
void T_RADAR_SERVER_CHIRP_vHandleMail(MBOX Mailbox, GENERIC_MESSAGE* pMail)
{
  // A network message not handled is still released: its buffers are the receiver's.
  if (pMail->Cmd == CMD_ID_GMSG_RECEIVE) {
    // Handled for both mailboxes and before the run flag is looked at; the message map leads from
    // here to T_RADAR_SERVER_CHIRP_bHandleDataRecieve.
    U_GMSG_bHandleReceive((MSG_GMSG_RECEIVE*)pMail);
    return;
  }
  if (Mailbox != M_CHIRP_RADAR_SERVER) return;
  switch (pMail->Cmd) {
    case CMD_ID_SHUTDOWN:
      s_cancelAllTimers();
      s_bRunSystemFlag = FALSE;
      break;
    case CMD_ID_NEW_DATA:
      // Changes that arrive before the run-system command can be skipped, because the first run
      // reads the saved settings from the database.
      if (s_bRunSystemFlag) s_handleNewData((const MESSAGE_NEW_DATA*)pMail);
      break;
    case CMD_ID_RESET_POS:
      if (s_bRunSystemFlag) T_RADAR_SERVER_CHIRP_vSetDefaults(TRUE);
      break;
    case CMD_ID_RUN_SYSTEM: s_runSystem(); break;
    default: break;
  }
}

void T_RADAR_SERVER_CHIRP_vStart(void)
{
  // A TRUE result is taken to mean that 'TRCS' already had an owner; two servers on one mailbox
  // item could not work.
  if (H_DATABASE_bUpdateEverythingU32(FCC("TRCS"), M_CHIRP_RADAR_SERVER, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE))
    s_fatal("Somebody else registered the RadarServer Task Maibox");
  T_RADAR_SERVER_CHIRP_vSetDefaults(FALSE);
  s_bRunSystemFlag = FALSE;
  // Follows the items only after the defaults are written, so those writes are not met by an
  // existing registration of this mailbox.
  U_RADAR_TASK_vFollow(s_registered, sizeof s_registered / sizeof *s_registered, M_CHIRP_RADAR_SERVER);
  L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
  // Set last, as it lets datagrams through to the handlers.
  s_bTaskRunning = TRUE;
}

static void s_drain(MBOX m) { U_RADAR_TASK_vDrain(m, T_RADAR_SERVER_CHIRP_vHandleMail); }

void T_RADAR_SERVER_CHIRP_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  // The semaphores are bound before vStart publishes the mailbox, so mail sent from then on wakes
  // the loop.
  L_MBOX_DefineSema(M_CHIRP_RADAR_SERVER, SEMA_MBOX_CHIRP_RADAR_SERVER);
  L_MBOX_DefineSema(M_DATA_CHIRP_RADAR_SERVER, SEMA_DATA_CHIRP_RADAR_SERVER);
  T_RADAR_SERVER_CHIRP_vStart();
  // The closing 0 ends the list. A new timer needs an entry here as well as in s_timerOf and
  // T_RADAR_SERVER_CHIRP_vOnTimer, otherwise its expiry wakes nobody.
  static const SEMA waits[] = {SEMA_MBOX_CHIRP_RADAR_SERVER, SEMA_DATA_CHIRP_RADAR_SERVER, SEMA_TIMER_RADAR_CHIRP_HRTBEAT,
                               SEMA_TIMER_RADAR_CHIRP_PLAYBK, SEMA_TIMER_RADAR_CHIRP_JOIN, 0};
  s_drain(M_CHIRP_RADAR_SERVER);  // mail that came before the binding raised no signal
  for (;;) {
    const SEMA s = L_SEMA_WaitMultiple(waits);
    if (s == SEMA_MBOX_CHIRP_RADAR_SERVER) s_drain(M_CHIRP_RADAR_SERVER);
    else if (s == SEMA_DATA_CHIRP_RADAR_SERVER) s_drain(M_DATA_CHIRP_RADAR_SERVER);
    else T_RADAR_SERVER_CHIRP_vOnTimer(s);
  }
}
