// The ping task: the descriptor pool and its free queue, the turn of the loop, the ping
// decision, the recording rate limit and the system start.
#include "t_n_ping.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <initializer_list>

#include "h_coproc.h"
#include "h_database.h"
#include "h_memory.h"
#include "h_tick.h"
#include "l_mbox.h"
#include "l_mutex.h"
#include "l_queue.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_n_ping_cycles.h"
#include "t_n_ping_int.h"
#include "t_n_ping_net_int.h"
#include "t_n_ping_settings.h"
#include "t_mmc_nbr.h"
#include "t_n_ping_nbr.h"
#include "t_read_record_pingdata.h"
#include "t_startup.h"
#include "u_ping.h"
#include "u_shutdown.h"

// Runs the ping loop on a fixed pool of descriptors whose pointers circulate through Q_PING.
// T_N_PING_vMain sets up the pool, the timers and the database items, then repeats s_turn until a
// shutdown mail arrives. Each turn chooses real or synthesised returns, waits for one semaphore
// and then handles mail or takes a ping decision. That decision ends in the cycle of the selected
// transducer or in a null ping, which puts a descriptor through the queue so that the loop goes
// on. State shared with the sonar sharing code is changed under RES_SONAR_SHARE.
static const U32 POOL_BLOCKS = 3, DESCRIPTORS_PER_BLOCK = 4;
// A descriptor's raw buffer, then its gained buffer with one byte more: the column resampling
// reads one sample past the last of a full ping, which must stay inside the gained buffer.
static const U32 GAINED_BUFFER_BYTES = PING_SAMPLE_BUFFER_BYTES + 1;
// The block size of 712,004 gives 178,001 bytes per descriptor: 89,000 raw and 89,001 gained.
static const U32 DESCRIPTOR_BYTES = PING_SAMPLE_BUFFER_BYTES + GAINED_BUFFER_BYTES;
static const U32 POOL_BLOCK_BYTES = DESCRIPTORS_PER_BLOCK * DESCRIPTOR_BYTES;  // 712,004
static const TICKS IDLE_SLEEP_TICKS = 2, PAUSED_SLEEP_TICKS = 250, HISTORY_POLL_TICKS = 5;
static const int ICE_MODE_RESTART_STATUS = 25;
static const U32 TRANSDUCER_360 = 16, TRANSDUCER_360_SI = 38;
// The list ends with 0. Each semaphore named here needs its branch in s_turn, because an unknown
// one ends in s_fatal there.
static const SEMA s_waitList[] = {SEMA_MBOX_PING, SEMA_PING_QNE, SEMA_TIMER_360_KEEP_ALIVE, 0};

static PING_DESCRIPTOR PingDescriptor[PING_DESCRIPTORS];
// Storage for the queue itself. The entries are pointers into PingDescriptor, so a get or put
// moves a pointer and leaves the samples where they are.
static PING_DESCRIPTOR* QueueOfAvailableDescriptorPointers[PING_DESCRIPTORS];

TICKS s_TimeStampOfLastPing;
// Goes from FALSE to TRUE once, on the shutdown mail. It ends the loop, and it also stops most
// mail still waiting in the same turn from being acted on.
static BOOLEAN s_bShutDown;
static BOOLEAN s_bNetworkUp;
static S32 s_s32RemoteZorb360Mode;
static U32 s_u32Last360CheckMs;
static L_CLOCK_GATE s_addressCheckGate;
static TIMER_INFO* s_pKeepAliveTimer;
static TIMER_INFO* s_pWetSwitchTimer;
static TIMER_INFO* s_pRangeDelayTimer;
static TIMER_INFO* s_pSpeedDelayTimer;

// Logs the text and then asks for a reset. It is used where the task cannot go on, such as a
// missing queue, a missing timer or an unexpected semaphore.
static void s_fatal(const char* text)
{
  ERROR_error(__FILE__, __LINE__, text);
  U_RESET_vReset(FALSE, FALSE);
}

// The result is preset to the fallback, so the fallback comes back when the fetch leaves it
// untouched.
static U32 s_fetchU32(FOURCHARID id, U32 fallback)
{
  U32 v = fallback;
  H_DATABASE_bFetchU32(id, &v, nullptr, nullptr);
  return v;
}

static BOOLEAN s_isSimulationState(SYSTEM_STATE s) { return s == STATE_SIMULATION || s == STATE_POINT_OF_SALE; }

// Three blocks of four descriptors' sample buffers, allocated once and never freed.
static void s_buildPool(void)
{
  for (U32 b = 0; b < POOL_BLOCKS; ++b) {
    U8* block = (U8*)H_MEMORY_pvMalloc(POOL_BLOCK_BYTES);
    for (U32 k = 0; k < DESCRIPTORS_PER_BLOCK; ++k) {
      PING_DESCRIPTOR* d = &PingDescriptor[b * DESCRIPTORS_PER_BLOCK + k];
      // Descriptor 6 is block 1, slot 2: its raw buffer starts 356,002 bytes into the block and
      // its gained buffer 89,000 bytes later, at 445,002.
      d->pu8RawSonarData = block + k * DESCRIPTOR_BYTES;
      d->pu8TvgdData = d->pu8RawSonarData + PING_SAMPLE_BUFFER_BYTES;
      d->u16MilliSecondsBetweenPings = 0;
      d->u16MilliSecondsBeforeNextPing = 0;
    }
  }
  if (L_QUEUE_Define(Q_PING, sizeof(PING_DESCRIPTOR*), PING_DESCRIPTORS, QueueOfAvailableDescriptorPointers, 0) != 0)
    s_fatal("Couldn't define queue");
  // The not-empty semaphore is tied to the queue before the first put, so filling the queue below
  // already counts for the loop's first wait.
  L_QUEUE_DefineSema(Q_PING, SEMA_PING_QNE, QNE);
  for (PING_DESCRIPTOR& d : PingDescriptor) {
    PING_DESCRIPTOR* p = &d;
    // The address of the pointer is passed because the queue was defined with entries of pointer
    // size.
    if (L_QUEUE_Put(Q_PING, &p) != 0) s_fatal("Queue initialization failure");
  }
}

static void s_allocateTimers(void)
{
  s_pKeepAliveTimer = L_TIMER_Allocate();
  s_pWetSwitchTimer = L_TIMER_Allocate();
  s_pRangeDelayTimer = L_TIMER_Allocate();
  s_pSpeedDelayTimer = L_TIMER_Allocate();
  if (!s_pKeepAliveTimer || !s_pWetSwitchTimer || !s_pRangeDelayTimer || !s_pSpeedDelayTimer)
    s_fatal("No timers available");
}

static void s_start(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, "T_N_PING_vMain", (long)syscall(SYS_gettid));
  // The client lists must be empty before the database items are registered and before mail can
  // add or delete clients.
  for (auto& head : sonarSourcesArray) head = nullptr;
  vRegisterDatabaseItems(FALSE);
  s_buildPool();
  S32 priority = L_TASK_GetPriority(0);
  // The task's priority number is lowered by 5, but only from 6 upwards, so that the result stays
  // at least 1: 6 becomes 1, while 5 stays 5.
  if (priority > 5) L_TASK_SetPriority(0, (PRIORITY)(priority - 5));
  while (!H_DATABASE_bFetchU32(FCC("TSMG"), nullptr, nullptr, nullptr)) L_CLOCK_Sleep(HISTORY_POLL_TICKS);
  // Reached only once 'TSMG' can be fetched from the database. Until then the task sleeps 5 ticks
  // between looks and takes no mail.
  s_allocateTimers();
  s_u32Last360CheckMs = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  s_addressCheckGate = {};
}

// Real returns when a source is asked for and the sonar is on; otherwise synthesised ones,
// cleared before they leave outside simulation so that views and clients see an empty ping.
static void s_chooseReturnSource(void)
{
  // The masks, the two flags and the coprocessor's mode are settled under one lock, so that a
  // state change in s_applySystemState cannot fall between them.
  L_MUTEX_LockWait(RES_SONAR_SHARE);
  SYSTEM_STATE state = U_PING_eGetSystemState();
  if (s_isSimulationState(state)) {
    s_bSimulateCoprocessor = TRUE;
    s_bZeroAllPingDataBeforeSending = FALSE;
  } else if ((s_u32LocalPingMask | s_u32ClientPingMask) != 0 && s_bSonarEnabled) {
    s_bSimulateCoprocessor = FALSE;
    s_bZeroAllPingDataBeforeSending = FALSE;
  } else {
    s_bSimulateCoprocessor = TRUE;
    s_bZeroAllPingDataBeforeSending = TRUE;
  }
  H_COPROC_vSimulate(s_bSimulateCoprocessor);
  if (s_isSimulationState(state)) H_DATABASE_bUpdateValueBoolean(FCC("ISEN"), TRUE, P_NORMAL);
  L_MUTEX_Unlock(RES_SONAR_SHARE);
}

// Takes a free descriptor and puts it straight back, without touching its samples. The put makes
// the queue's semaphore fire for the next turn, so the loop keeps going while nothing is
// transmitted. With no descriptor free nothing is put back, and the next put by whoever holds one
// wakes the loop.
void vPerformNullPing(void)
{
  // While paused, each null ping is slowed by 250 ticks, on top of the 2 ticks s_pingDecision
  // sleeps afterwards.
  if (s_bSystemPausePinging) L_CLOCK_Sleep(PAUSED_SLEEP_TICKS);
  SYSTEM_STATE state = U_PING_eGetSystemState();
  // the system status page shows the supply voltage, and no ping reads the inputs there
  if (state == STATE_NORMAL_RUN || state == STATE_BURN_IN || state == STATE_DIAGNOSTIC) H_COPROC_vReadAdcInputs();
  PING_DESCRIPTOR* p = nullptr;
  if (L_QUEUE_Get(Q_PING, &p) == 0) L_QUEUE_PutWait(Q_PING, &p);
}

// Keeps pings at least 1000 / rate apart while a recording runs. With a rate of 4 and 100 elapsed
// since the last ping, it sleeps 250 - 100 = 150. A rate outside 1 to 10 means no limit.
static void s_recordPingRateDelay(void)
{
  // A copy is handed over, so the call cannot change the shared time stamp.
  TICKS since = s_TimeStampOfLastPing;
  U32 elapsed = L_TIMER_GetElapsed(&since);
  U32 rate = s_u32MaxPingsPerSecond;
  // The order of the tests matters: rate >= 1 comes before the division, and elapsed < 1000 / rate
  // keeps the unsigned subtraction from wrapping into a huge sleep.
  if (s_bRecordingActive && rate >= 1 && rate <= 10 && elapsed < 1000 / rate) L_CLOCK_Sleep(1000 / rate - elapsed);
  // Taken after the sleep, so the next interval counts from the end of this delay.
  s_TimeStampOfLastPing = (TICKS)L_CLOCK_qwGetTimeInTicks();
}

static BOOLEAN s_is360Transducer(U32 id) { return id == TRANSDUCER_360 || id == TRANSDUCER_360_SI; }

// Imaging transducers ping imaging unless this unit shows a networked 360 sweep on the side.
static BOOLEAN s_chooseImaging(void)
{
  if (s_isSimulationState(U_PING_eGetSystemState())) return TRUE;
  // A client that takes the side or down imaging source needs imaging returns, whatever this unit
  // shows itself.
  if (s_u32ClientPingMask & ((1u << SONAR_SOURCE_SI) | (1u << SONAR_SOURCE_DI))) return TRUE;
  // Gives FALSE only when 'YST3' is 16 or 38 and 'YST4' is 16. With 'YST3' 38 and 'YST4' 16 the
  // caller runs the alternate down ping; with 'YST4' 0 it pings imaging.
  return !s_is360Transducer(s_fetchU32(FCC("YST3"), 0)) || s_fetchU32(FCC("YST4"), 0) != TRANSDUCER_360;
}

// The cycle of the selected transducer; FALSE when it has none (a null ping instead).
static BOOLEAN s_performCycle(void)
{
  static const U32 twoD[] = {1, 4, 11, 19, 20, 21, 22, 23, 24, 27, 29};
  static const U32 sideScan[] = {2, 5, 9, 10, 25, 34};
  static const U32 imaging[] = {26, 31, 36, 37};
  // Read once, so that all the comparisons work on the same transducer.
  const U32 id = s_db_TransducerSelect;
  for (U32 t : twoD)
    if (t == id) return vPerformAltDownPing(), TRUE;
  for (U32 t : sideScan)
    if (t == id) return (s_chooseImaging() ? vPerformSideScanPing() : vPerformAltDownPing()), TRUE;
  for (U32 t : imaging)
    if (t == id) return (s_chooseImaging() ? vPerformZorbImagingPing() : vPerformAltDownPing()), TRUE;
  if (id == TRANSDUCER_360) {
    if (s_isSimulationState(U_PING_eGetSystemState())) vPerformSideScanPing();
    return TRUE;
  }
  return FALSE;
}

static void s_pingDecision(void)
{
  // Standby counts as no source being asked for, so it leads to a null ping without changing the
  // masks.
  const U32 active = s_bInStandByMode ? 0 : (s_u32LocalPingMask | s_u32ClientPingMask);
  const SYSTEM_STATE state = U_PING_eGetSystemState();
  // A normal run needs a detected transducer, while simulation and burn-in do not. Playback is not
  // in the list, so even when s_shouldSystemPing allows it, a playback turn ends in a null ping.
  const BOOLEAN allowed = (state == STATE_NORMAL_RUN && T_STARTUP_bIsSonarTransducerDetected()) ||
                          s_isSimulationState(state) || state == STATE_BURN_IN;
  if (s_bSystemPinging && s_bSonarEnabled && active != 0 && allowed) {
    if (!s_performCycle()) {
      vPerformNullPing();
      L_CLOCK_Sleep(IDLE_SLEEP_TICKS);
    }
    // Also runs after the null ping of a transducer without a cycle, so the time stamp moves on in
    // that case too.
    s_recordPingRateDelay();
    return;
  }
  vPerformNullPing();
  L_CLOCK_Sleep(IDLE_SLEEP_TICKS);
}

// Decides from the state passed in, not from the stored one, so s_applySystemState can ask about
// the state it has just been given. Simulation is accepted before the network test, so it needs no
// transducer.
static BOOLEAN s_shouldSystemPing(SYSTEM_STATE state)
{
  BOOLEAN linked = FALSE, valid = FALSE;
  // Counts as networked only when the item exists, is valid and is TRUE. Such a unit pings in the
  // remaining states only with a transducer of its own.
  BOOLEAN network = H_DATABASE_bFetchBoolean(FCC("SFEF"), &linked, &valid, nullptr) && valid && linked;
  if (state == STATE_PLAYBACK) {
    U32 m = s_u32PlaybackMode;
    // Modes 2 to 10 and 13 to 16 stop pinging; 0, 1, 11, 12 and anything above 16 leave it on.
    return !((m >= 2 && m <= 10) || (m >= 13 && m <= 16));
  }
  if (s_isSimulationState(state)) return TRUE;
  if (network && !T_STARTUP_bIsSonarTransducerDetected()) return FALSE;
  return state != 0 && state != STATE_PC_CONNECT;
}

// A depth of 0 that does not go stale replaces the last real depth on entering simulation or
// playback.
static void s_writeNoDepth(void)
{
  for (FOURCHARID id : {(FOURCHARID)FCC("IDE2"), (FOURCHARID)FCC("IDE8")})
    H_DATABASE_bUpdateEverythingFloat(id, 0, P_NORMAL, D_DEPTH, nullptr, DB_NEVER_STALE);
}

// Does the work of a change of state once: an equal state returns at once. What belongs to leaving
// playback comes first, then what the new state needs. The caller holds RES_SONAR_SHARE.
static void s_updateSystemState(SYSTEM_STATE eNew)
{
  const SYSTEM_STATE old = U_PING_eGetSystemState();
  if (eNew == old) return;
  U32 quality = 0;
  if (old == STATE_PLAYBACK) {
    // The playback file is closed before the cleanup, so no more of the recording can follow the
    // items being cleaned.
    T_MMC_bOpenPlaybackFile(FALSE, nullptr);
    // the boat's items from the recording would stand until a receiver writes them again
    if (eNew == STATE_NORMAL_RUN) T_MMC_vCleanupDatabaseAfterPlayback();
    if (H_DATABASE_bFetchU32(FCC("SSQS"), &quality, nullptr, nullptr))
      H_DATABASE_bUpdateEverythingU32(FCC("SSPS"), quality, P_NORMAL, D_UNKNOWN, nullptr, 0);
  }
  s_bSimulateCoprocessor = s_isSimulationState(eNew);
  H_COPROC_vSimulate(s_bSimulateCoprocessor);
  U_PING_vSetPlayback(eNew == STATE_PLAYBACK);
  if (s_isSimulationState(eNew) || eNew == STATE_PLAYBACK) s_writeNoDepth();
  if (eNew == STATE_PLAYBACK) H_DATABASE_bUpdateValueU32(FCC("CSBP"), 0, P_NORMAL);
  // Stored last, after the coprocessor, playback flag and depth have been set for the new state.
  U_PING_vSetSystemState(eNew);
}

static void s_applySystemState(U32 state)
{
  L_MUTEX_LockWait(RES_SONAR_SHARE);
  s_updateSystemState((SYSTEM_STATE)state);
  // Worked out after the update, so that the pinging flag, the burn-in flag and the stored state
  // change together under the lock.
  s_bSystemPinging = s_shouldSystemPing((SYSTEM_STATE)state);
  s_bBurnInMode = state == STATE_BURN_IN;
  L_MUTEX_Unlock(RES_SONAR_SHARE);
}

// Reads each current value before registering for its changes, because the settings must be right
// from the start and not only after the next change.
static void s_runSystem(void)
{
  U32 state = 0;
  if (H_DATABASE_bFetchU32(FCC("CCST"), &state, nullptr, nullptr)) s_applySystemState(state);
  // Must follow s_applySystemState, which sets s_bSystemPinging for the state just read.
  if (s_bSystemPinging) H_COPROC_vInitialize();
  H_DATABASE_bRegisterForDataWithConditions(FCC("CCST"), M_PING, TRUE, FALSE, FALSE);
  H_DATABASE_bFetchU32(FCC("CPSP"), &s_u32PlaybackMode, nullptr, nullptr);
  H_DATABASE_bRegisterForDataWithConditions(FCC("CPSP"), M_PING, TRUE, FALSE, FALSE);
  U32 recording = 0;
  if (H_DATABASE_bFetchU32(FCC("CSRE"), &recording, nullptr, nullptr)) s_bRecordingActive = recording != 0;
  H_DATABASE_bRegisterForDataWithConditions(FCC("CSRE"), M_PING, TRUE, FALSE, FALSE);
  s_db_TransducerSelect = s_fetchU32(FCC("SSTS"), s_db_TransducerSelect);
  s_u32LocalPingMask = s_fetchU32(FCC("ELPM"), s_u32LocalPingMask);
  s_u32MaxPingsPerSecond = s_fetchU32(FCC("SRPS"), s_u32MaxPingsPerSecond);
}

void T_N_PING_vApplySystemState(U32 u32State) { s_applySystemState(u32State); }

BOOLEAN T_N_PING_bShouldSystemPing(void) { return s_shouldSystemPing(U_PING_eGetSystemState()); }

// Clears the whole network mask and 'ENPM' together. A client state is set to disconnected only
// for a source that holds no server address.
static void s_unregisterForAllNetworkData(void)
{
  L_MUTEX_LockWait(RES_SONAR_SHARE);
  for (U16 i = 0; i < NUM_SONAR_SOURCES; ++i) {
    GMSG_ADDRESS a;
    U_PING_vGetServerAddress(&a, i);
    log_me("[%d]: t_n_ping - T_N_PING_bUnregisterForAllNetworkData(%d), ip 0x%x\n", __LINE__, i,
           a.uAddr.Socket.u32Address);
    if (a.uAddr.Socket.u32Address == 0) {
      log_me("[%d]%s: reset client state for source %d to NETWORK_CLIENT_STATE_DISCONNECTED", __LINE__,
             "T_N_PING_bUnregisterForAllNetworkData", i);
      U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_DISCONNECTED, i);
    }
  }
  s_u32NetworkPingMask = 0;
  H_DATABASE_bUpdateValueU32(FCC("ENPM"), 0, P_NORMAL);
  L_MUTEX_Unlock(RES_SONAR_SHARE);
}

static void s_removeAllClients(void)
{
  L_MUTEX_LockWait(RES_SONAR_SHARE);
  for (int i = 0; i < NUM_SONAR_SOURCES; ++i) {
    log_me("[%d]: t_n_ping - <QVX> remove all clients for source %d\n", __LINE__, i);
    // The address of the list head is passed, so that the call can empty the list itself.
    U_PING_vAllDeleteClientNodes(&sonarSourcesArray[i]);
  }
  L_MUTEX_Unlock(RES_SONAR_SHARE);
}

// Factory defaults: no network server; without a network address no client either.
static void s_resetPositions(void)
{
  s_unregisterForAllNetworkData();
  if (T_ETHERNET_bIsAddressReady()) return;
  s_removeAllClients();
  s_u32ClientPingMask = 0;
  for (FOURCHARID id : {(FOURCHARID)FCC("ENPM"), (FOURCHARID)FCC("ECPM"), (FOURCHARID)FCC("YST4")})
    H_DATABASE_bUpdateValueU32(id, 0, P_NORMAL);
}

// Handles one mail and then frees it at the single exit, whatever its command. A handler must
// therefore copy what it wants to keep.
static void s_handleMail(GENERIC_MESSAGE* m)
{
  switch (m->Cmd) {
    case CMD_ID_SHUTDOWN:
      // The shared state is given up first and the flag set last. From then on new data, system
      // starts and share mail still in the box are skipped, but they are freed as usual.
      s_unregisterForAllNetworkData();
      s_removeAllClients();
      s_bShutDown = TRUE;
      break;
    case CMD_ID_NEW_DATA:
      if (s_bShutDown) break;
      // Shared settings reach the other units first, then this unit's handler.
      T_N_PING_bControlChangeSend(((const MESSAGE_NEW_DATA*)m)->FourCharId,
                                  ((const MESSAGE_NEW_DATA*)m)->dbValue.u32Val, 0, nullptr);
      vHandleNewData((const MESSAGE_NEW_DATA*)m);
      break;
    case CMD_ID_RESET_POS:
      s_resetPositions();
      vRegisterDatabaseItems(TRUE);
      break;
    case CMD_ID_RUN_SYSTEM:
      if (!s_bShutDown) s_runSystem();
      break;
    default:
      if (!s_bShutDown) T_N_PING_bHandleShareMail(m);
      break;
  }
  H_MEMORY_vDumpMail(&m->msghdr);
}

static void s_keepAlive(void)
{
  log_me("[%d]%s: s_s32RemoteZorb360Mode %d", __LINE__, "T_N_PING_vMain", (int)s_s32RemoteZorb360Mode);
}

// After a shutdown the task only disposes of mail, and ends when a wait brings none.
static void s_drainForever(void)
{
  RTXCMSG* mail;
  while ((mail = L_MBOX_ReceiveWait(M_PING)) != nullptr) H_MEMORY_vDumpMail(mail);
}

// The loop turns every few milliseconds (a null ping sleeps 2), and each address check opens
// sockets: until sharing is set up the address is asked at once at start, then at most every
// ADDRESS_CHECK_MS, as often as the network tasks that wait for it look.
static const U32 ADDRESS_CHECK_MS = 100;

static void s_turn(void)
{
  // A change of ICE mode is carried out by ending the process with status 25, after a shutdown
  // that is handed the three keys listed.
  if (s_bICEModeChanged) {
    static const FOURCHARID keep[] = {FCC("TPCC"), FCC("TVUE"), FCC("TDSP"), 0};
    U_SHUTDOWN_vShutdown(keep);
    lm_exit(__FILE__, __LINE__, ICE_MODE_RESTART_STATUS);
  }
  // Sonar sharing starts once the unit has its network address.
  if (!s_bNetworkUp && L_CLOCK_bGatePasses(&s_addressCheckGate, ADDRESS_CHECK_MS) && T_ETHERNET_bIsAddressReady() &&
      T_N_PING_bSetUpNetwork()) {
    T_N_PING_vCreateNetworkDestinations();
    s_bNetworkUp = TRUE;
  }
  // Chosen before the wait, so masks changed by mail in this turn count from the next turn.
  s_chooseReturnSource();
  SEMA fired = L_SEMA_WaitMultiple(s_waitList);
  if (fired == SEMA_MBOX_PING) {
    RTXCMSG* mail;
    while ((mail = L_MBOX_Receive(M_PING)) != nullptr) s_handleMail((GENERIC_MESSAGE*)mail);
  } else if (fired == SEMA_TIMER_360_KEEP_ALIVE) {
    s_keepAlive();
  } else if (fired == SEMA_PING_QNE) {
    // A descriptor is free, which is what paces the loop: with all twelve in use no ping decision
    // is taken.
    s_pingDecision();
  } else {
    s_fatal("RTXC Fault");
  }
}

void T_N_PING_vMain(void)
{
  s_start();
  while (!s_bShutDown) s_turn();
  s_drainForever();
}

void T_N_PING_vPausePing(BOOLEAN bPause)
{
  // Both flags are needed: s_bSystemPinging turns the ping decision into a null ping, and
  // s_bSystemPausePinging makes that null ping sleep longer.
  s_bSystemPausePinging = bPause;
  s_bSystemPinging = !bPause;
}
