// Sonar sharing, client side: where each sonar source is shown from (this unit's transducer or
// another unit), the connection to a server, pings and transducer changes from a server, the
// streams to receive and the watch on a remote 360 unit.
#include <stdio.h>
#include <string.h>

#include "h_database.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "l_queue.h"
#include "l_timer.h"
#include "l_utils.h"
#include "s_transducer.h"
#include "t_n_ping_depth.h"
#include "t_n_ping_int.h"
#include "t_n_ping_net_int.h"
#include "t_n_ping_net_nbr.h"
#include "t_net_ping_receive.h"
#include "t_startup.h"
#include "t_temp_gmsg.h"
#include "u_alarm.h"

// Keeps, for each of the four sonar sources, whether it comes from this unit or from a server, and
// moves it between the two. The switch functions and T_N_PING_vUpdateSonarSource change the local
// and network masks, the client state and the source keys, under RES_SONAR_SHARE. A first ping or
// transducer change from a registered server completes the connection. After that, pings are
// copied into free descriptors and mailed to the processing task, and every twelfth one sends the
// depth to ping back to the servers. Stream membership and the watch on a remote 360 unit are
// handled separately.
static const U32 PING_DEPTH_EVERY = 12;
static const U32 KEEP_ALIVE_MS = 30000;
static const FOURCHARID SOURCE_KEY[NUM_SONAR_SOURCES] = {FCC("YST1"), FCC("YST2"), FCC("YST3"), FCC("YST4")};

// The masked identity of the unit each source comes from; all ones until one has been recorded.
U32 s_u32SonarSourceMAC[NUM_SONAR_SOURCES] = {ALL_ONES, ALL_ONES, ALL_ONES, ALL_ONES};
TIMER_INFO* s_pZ360NetworkKeepaliveTimer;
BOOLEAN s_bForLocalSITransducer;
// -1 means no answer yet. It is set again with each request, so an old mode is not taken for the
// new answer.
static S32 s_s32RemoteZorb360Mode = -1;
// Starts again at 0 with each depth message, so it runs from 0 to 11 and is not a total.
static U32 s_u32ReceivedPings;

// Without 'SMAC' the result is IDENTITY_MASK itself, the value s_updateLocalState takes as no
// identity and ignores.
static U32 s_ownIdentity(void) { return s_netFetchU32(FCC("SMAC"), ALL_ONES) & IDENTITY_MASK; }
static BOOLEAN s_is360(U32 t) { return t == SHARE_TRANSDUCER_360 || t == SHARE_TRANSDUCER_360_SI; }

static void s_writeBool(FOURCHARID id, BOOLEAN v) { H_DATABASE_bUpdateValueBoolean(id, v, P_NORMAL); }

// Changes the mask and 'ENPM' together, so that they cannot drift apart. From a mask of 5,
// switching source 1 on gives 7 and switching source 2 off gives 1.
static void s_setNetworkBit(U32 s, BOOLEAN on)
{
  s_u32NetworkPingMask = on ? (s_u32NetworkPingMask | 1u << s) : (s_u32NetworkPingMask & ~(1u << s));
  s_netWriteU32(FCC("ENPM"), s_u32NetworkPingMask);
}

static void s_setLocalBit(U32 s, BOOLEAN on, const char* fn)
{
  // Starts from the database value and uses the task's own mask only as the fallback.
  const U32 elpm = s_netFetchU32(FCC("ELPM"), s_u32LocalPingMask);
  const U32 now = on ? (elpm | 1u << s) : (elpm & ~(1u << s));
  // An unchanged mask is not written, which spares everyone registered for 'ELPM' a needless
  // notification.
  if (now == elpm) return;
  s_u32LocalPingMask = now;
  s_netWriteU32(FCC("ELPM"), now);
  log_me("[%d]%s: update ELPM to %d\n", __LINE__, fn, (int)now);
}

// ----- switching a source -----

static U32 s_localTransducerFor(U32 s)
{
  const U32 ssms = s_netFetchU32(FCC("SSMS"), 0), ssts = s_netFetchU32(FCC("SSTS"), 0);
  if (s == SONAR_SOURCE_360) return ssms;
  if (s == SONAR_SOURCE_SI && ssms != 0) return ssms;
  return ssts;
}

// Writes the source's own key first, because the steps after it depend on it: the composite mode
// is set with the new key in place, and the side case reads 'YST3' back.
static void s_localSourceKeys(U32 s, U32 transducer)
{
  static const char fn[] = "T_N_PING_vSwitchToLocalSonar";
  s_netWriteSourceKey(s, transducer);
  switch (s) {
    case SONAR_SOURCE_2D: s_writeBool(FCC("SCHC"), TRUE); break;
    case SONAR_SOURCE_DI:
      T_N_HISTORY_vSetCompositeDIMode();
      s_writeBool(FCC("SCIC"), TRUE);
      break;
    case SONAR_SOURCE_SI: {
      log_me("[%d]%s: update YST3 to %d", __LINE__, fn, (int)transducer);
      s_writeBool(FCC("SCJC"), TRUE);
      // Only a 360 transducer used as the side source copies its frequency from 'YMIF' to 'YSIF'.
      if (!s_is360(s_netFetchU32(FCC("YST3"), 0))) break;
      const U32 f = s_netFetchU32(FCC("YMIF"), 0);
      s_netWriteU32(FCC("YSIF"), f);
      log_me("[%d]%s: update YSIF/SSIF to %c%c%c%c\n", __LINE__, fn, FCC_cChar(f, 0), FCC_cChar(f, 1), FCC_cChar(f, 2),
             FCC_cChar(f, 3));
      break;
    }
    default: {
      log_me("[%d]%s: YMSS/MSSS both to 2", __LINE__, fn);
      // A 2 in these keys is what the ping task's key handler takes as deployed.
      s_netWriteU32(FCC("YMSS"), 2);
      s_netWriteU32(FCC("MSSS"), 2);
      s_netWriteU32(FCC("MS09"), 1);
      // The menu is taken down and put up again, so that it is built for the transducer just
      // written.
      vMenuSweepingSonarSettings(FALSE);
      vMenuSweepingSonarSettings(TRUE);
      BOOLEAN wet = FALSE;
      H_DATABASE_bFetchBoolean(FCC("M36W"), &wet, nullptr, nullptr);
      log_me("[%d]%s: bPodInWater %d, s_bZ360InTheWater %d", __LINE__, fn, (int)wet, (int)wet);
      if (wet) s_writeBool(FCC("MWET"), TRUE);
      break;
    }
  }
}

// Gives FALSE, with nothing changed, for an index out of range, for sonar switched off or for a
// transducer that lacks the source. Otherwise it moves the masks, identity, client state and keys
// in one locked step.
BOOLEAN T_N_PING_vSwitchToLocalSonar(U16 u16LocalIndex)
{
  static const char fn[] = "T_N_PING_vSwitchToLocalSonar";
  const U32 s = u16LocalIndex;
  if (s >= NUM_SONAR_SOURCES) return FALSE;
  if (!s_bSonarEnabled) {
    log_me("[%d]%s: cannot switch to local sonar for source %d since sonar isn't enabled", __LINE__, fn, (int)s);
    return FALSE;
  }
  // T_N_PING_vUpdateSonarSource takes the same mutex again while it is held here, so the mutex
  // must allow its owner to lock it more than once.
  L_MUTEX_LockWait(RES_SONAR_SHARE);
  const U32 transducer = s_localTransducerFor(s);
  log_me("[%d]%s: u16LocalIndex=%d, u32CurrentTransducer =%d\n", __LINE__, fn, (int)s, (int)transducer);
  log_me("[%d]%s: local %d, network %d\n", __LINE__, fn, (int)s_netFetchU32(FCC("ELPM"), 0), (int)s_u32NetworkPingMask);
  const U32 sources = S_TRANSDUCER_u32GetSonarSources(transducer);
  log_me("[%d]%s: sources available = %d\n", __LINE__, fn, (int)sources);
  // The down imaging source is also accepted from a transducer that offers only the side source.
  if (!s_netBit(sources, s) && !(s == SONAR_SOURCE_DI && s_netBit(sources, SONAR_SOURCE_SI))) {
    log_me("[%d]%s: source %d unavailable on transducer %d\n", __LINE__, fn, (int)s, (int)transducer);
    L_MUTEX_Unlock(RES_SONAR_SHARE);
    return FALSE;
  }
  if (s_netBit(s_u32NetworkPingMask, s)) {
    s_setNetworkBit(s, FALSE);
    log_me("[%d]%s: update ENPM to %d\n", __LINE__, fn, (int)s_u32NetworkPingMask);
  }
  s_setLocalBit(s, TRUE, fn);
  log_me("[%d]%s: change source %d to local\n", __LINE__, fn, (int)s);
  T_N_PING_vUpdateSonarSource(s_ownIdentity(), u16LocalIndex);
  T_NET_PING_RECEIVE_vUpdateSonarSource(s_ownIdentity(), u16LocalIndex);
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, u16LocalIndex);
  // Comes after T_N_PING_vUpdateSonarSource, which may write the source key itself, so the
  // transducer checked above is the one that remains.
  s_localSourceKeys(s, transducer);
  L_MUTEX_Unlock(RES_SONAR_SHARE);
  return TRUE;
}

void T_N_PING_vSwitchToNetworkSonar(U16 u16LocalIndex, U32 u32Transducer, U32 u32Mac)
{
  static const char fn[] = "T_N_PING_vSwitchToNetworkSonar";
  const U32 s = u16LocalIndex;
  if (s >= NUM_SONAR_SOURCES) return;
  L_MUTEX_LockWait(RES_SONAR_SHARE);
  log_me("[%d]%s: u16LocalIndex=%d, u32Transducer=%d, u32Mac=0x%x\n", __LINE__, fn, (int)s, (int)u32Transducer, u32Mac);
  s_setLocalBit(s, FALSE, fn);
  // Set before the source is updated. In this state, another unit's identity is only recorded; in
  // the local state the update would go on to change the masks as well.
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_DISCONNECTED, u16LocalIndex);
  log_me("[%d]%s: change source %d to network\n", __LINE__, fn, (int)s);
  T_N_PING_vUpdateSonarSource(u32Mac & IDENTITY_MASK, u16LocalIndex);
  T_NET_PING_RECEIVE_vUpdateSonarSource(u32Mac & IDENTITY_MASK, u16LocalIndex);
  s_netWriteSourceKey(s, u32Transducer);
  if (s == SONAR_SOURCE_DI) T_N_HISTORY_vSetCompositeDIMode();
  if (s == SONAR_SOURCE_360) {
    vMenuSweepingSonarSettings(FALSE);
    vMenuSweepingSonarSettings(TRUE);
  }
  log_me("[%d]%s: update YST%d to %d\n", __LINE__, fn, (int)s + 1, (int)u32Transducer);
  // The network bit goes on after the key and the menus are in place, and the local bit went off
  // at the start, so the source does not count as both.
  s_setNetworkBit(s, TRUE);
  L_MUTEX_Unlock(RES_SONAR_SHARE);
}

// ----- applying a choice -----

// The saved settings exist once the ping task and the other owners have registered them. A
// source made local before (the Ethernet task's start does so) would get 0 for every saved setting
// not yet created, at priority 2 over the owners' defaults: its 2-D CHIRP off, beam 0, and each
// change passed on into the saved settings. Its copy waits for the registration instead.
static BOOLEAN s_bSavedSettingsRegistered;
// One bit for each source whose copy was asked for too early. Asking twice sets the same bit, so
// the source is still copied once.
static U32 s_u32CopiesWaiting;

void T_N_PING_vSavedSettingsRegistered(void)
{
  // Must be set before the loop. Otherwise each call would only mark its source as waiting again
  // and copy nothing.
  s_bSavedSettingsRegistered = TRUE;
  for (U16 s = 0; s < NUM_SONAR_SOURCES; ++s)
    if (s_netBit(s_u32CopiesWaiting, s)) T_N_PING_vUpdateLocalDatabaseItems(s);
  s_u32CopiesWaiting = 0;
}

void T_N_PING_vForgetSavedSettingsForTest(void) { s_bSavedSettingsRegistered = FALSE, s_u32CopiesWaiting = 0; }

// Copies the saved settings of one source into the items the screens and the ping task work with,
// by walking the shared table. A row can belong to several sources, so it is picked by its source
// mask.
void T_N_PING_vUpdateLocalDatabaseItems(U16 u16Index)
{
  if (!s_bSavedSettingsRegistered) {
    if (u16Index < NUM_SONAR_SOURCES) s_u32CopiesWaiting |= 1u << u16Index;
    return;
  }
  const FCID_TRANSLATE_TYPE* table = T_N_PING_SHARE_pTranslateTable();
  for (U32 r = 0; r < SONAR_SHARED_KEYS; ++r) {
    const FCID_TRANSLATE_TYPE& row = table[r];
    if (!s_netBit(row.u32SonarSources, u16Index)) continue;
    U32 value = 0;
    if (!s_netFetchValidU32(row.fcidSavedSetting, &value)) {
      value = 0;
      if (row.fcidUIControl == FCC("YBMT")) {
        // A missing mounting becomes 255 and not 0, since 0 would be taken as a real answer while
        // the 360 key handler leaves its flag alone on 255.
        value = 255;
        log_me("UWN UWN - T_N_PING_vUpdateLocalDatabaseItems fcid is YBMT, do not ZERO\n");
      }
    }
    s_netWriteU32(row.fcidUIControl, value);
  }
}

// Gives 0 when 'ITXD' is missing, invalid, 0 or all ones. The flag chooses the log text only; the
// callers use the result just as a yes or no.
static U32 s_detectedTransducer(BOOLEAN firstForm)
{
  static const char fn[] = "T_N_PING_vUpdateSonarSource";
  U32 detected = 0;
  if (!s_netFetchValidU32(FCC("ITXD"), &detected) || detected == ALL_ONES || detected == 0) {
    if (firstForm)
      log_me("[%d]%s: transducer not detected, u32SonarTransducerDetected=[%u]", __LINE__, fn, detected);
    else
      log_me("OBLU: t_n_ping[%d]: T_N_PING_vUpdateSonarSource(): transducer not detected, "
             "u32SonarTransducerDetected=[%u]\n", __LINE__, detected);
    return 0;
  }
  return detected;
}

static void s_writeLocalSourceKey(U32 s, U32 t, BOOLEAN bFirstForm)
{
  static const char fn[] = "T_N_PING_vUpdateSonarSource";
  // The key is written before the composite mode and the frequency menus, and the client state
  // becomes local last.
  s_netWriteSourceKey(s, t);
  if (s == SONAR_SOURCE_DI) {
    T_N_HISTORY_vSetCompositeDIMode();
    vMenuDIFrequency(t);
  } else if (s == SONAR_SOURCE_SI) {
    vMenuSIFrequency(t);
  }
  if (s == SONAR_SOURCE_2D) log_me("[%d]%s: update YST1: u32CurrentTransducer=[%u]", __LINE__, fn, t);
  else if (s == SONAR_SOURCE_360 && bFirstForm) log_me("[%d]%s: update YST4: %d", __LINE__, fn, (int)t);
  else log_me("[%d]%s: update YST%d: u32CurrentTransducer=[%u]\n", __LINE__, fn, (int)s + 1, t);
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, (U16)s);
}

// For a source still in its initial state. With no transducer detected, it is still made local,
// with 0 as its key.
static void s_makeLocalFirstForm(U32 s)
{
  U32 t = 0;
  if (s_detectedTransducer(TRUE) != 0) {
    if (s == SONAR_SOURCE_360) {
      t = s_netFetchU32(FCC("SSMS"), 0);
      // A 360 source without a stored transducer falls back to the plain 360 one.
      if (t == 0) t = SHARE_TRANSDUCER_360;
    } else {
      t = s_netFetchU32(FCC("SSTS"), 0);
      log_me("[%d]%s: transducer detected, u32SonarTransducerDetected=[%u]", __LINE__, "T_N_PING_vUpdateSonarSource", t);
    }
  }
  s_writeLocalSourceKey(s, t, TRUE);
}

// For a source that was connected or disconnected before. Unlike the first form it also gives up
// the network bit and copies the saved settings again, as the items may still hold the server's
// values.
static void s_makeLocalSecondForm(U32 s)
{
  U32 t = 0;
  if (s_detectedTransducer(FALSE) != 0) {
    // The side source follows the sweep transducer only while 'SSPM' is not 0; the 360 source
    // always does.
    const BOOLEAN sweep = s == SONAR_SOURCE_360 || (s == SONAR_SOURCE_SI && s_netFetchU32(FCC("SSPM"), 0) != 0);
    t = s_netFetchU32(sweep ? FCC("SSMS") : FCC("SSTS"), 0);
    log_me("OBLU: t_n_ping[%d]: T_N_PING_vUpdateSonarSource(): transducer detected, u32SonarTransducerDetected=[%u]\n",
           __LINE__, t);
    // 38 and 39 are kept; any other stored number, 0 included, becomes the plain 360 transducer.
    if (s == SONAR_SOURCE_360 && t != 38 && t != 39) t = SHARE_TRANSDUCER_360;
  }
  log_me("OBLU: t_n_ping[%d]: T_N_PING_vUpdateSonarSource(): ELPM==[%u]\n", __LINE__, s_netFetchU32(FCC("ELPM"), 0));
  if (s_netBit(s_u32NetworkPingMask, s)) {
    s_setNetworkBit(s, FALSE);
    log_me("OBLU: t_n_ping[%d]: T_N_PING_vUpdateSonarSource(): ENPM=[%u]\n", __LINE__, s_u32NetworkPingMask);
  }
  T_N_PING_vUpdateLocalDatabaseItems((U16)s);
  s_writeLocalSourceKey(s, t, FALSE);
}

static void s_updateLocalState(U32 s, U32 identity, BOOLEAN thisUnit)
{
  static const char fn[] = "T_N_PING_vUpdateSonarSource";
  // Without a real identity or a detected transducer the source stays exactly as it was.
  if ((identity & IDENTITY_MASK) == IDENTITY_MASK || !T_STARTUP_bIsSonarTransducerDetected()) return;
  log_me("[%d]%s: ELPM==[%u],ENPM==[%u]", __LINE__, fn, s_netFetchU32(FCC("ELPM"), 0), s_u32NetworkPingMask);
  if (!thisUnit) U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_DISCONNECTED, (U16)s);
  // On when the identity is this unit's, off when it is another's. The network bit below is
  // cleared in both cases, and T_N_PING_vSetConnected sets it again once a server delivers.
  s_setLocalBit(s, thisUnit, fn);
  if (s_netBit(s_u32NetworkPingMask, s)) {
    s_setNetworkBit(s, FALSE);
    log_me("[%d]%s: ENPM=[%u]", __LINE__, fn, s_u32NetworkPingMask);
  }
}

// Records which unit a source comes from, then acts by the source's client state. An initial
// source becomes local or disconnected, a local one has its masks adjusted, and a connected or
// disconnected one changes only if the identity is this unit's. A registered source is left
// waiting for its server.
void T_N_PING_vUpdateSonarSource(U32 u32SonarSource, U16 u16SourceType)
{
  const U32 s = u16SourceType;
  if (s >= NUM_SONAR_SOURCES) return;
  L_MUTEX_LockWait(RES_SONAR_SHARE);
  log_me("[%d]%s: u32SonarSource=[%X],u16SourceType=[%u]", __LINE__, "T_N_PING_vUpdateSonarSource", u32SonarSource, s);
  // Recorded before the unit's own identity is looked up, so the choice is kept even when 'SMAC'
  // is not known yet.
  s_u32SonarSourceMAC[s] = u32SonarSource & IDENTITY_MASK;
  U32 smac = 0;
  if (s_netFetchValidU32(FCC("SMAC"), &smac)) {
    // Both sides are masked, so bits outside the identity cannot make this unit look like another.
    const BOOLEAN thisUnit = (u32SonarSource & IDENTITY_MASK) == (smac & IDENTITY_MASK);
    switch (U_PING_eGetNetworkClientState(u16SourceType)) {
      case NETWORK_CLIENT_STATE_INIT:
        T_N_PING_vUpdateLocalDatabaseItems(u16SourceType);
        if (thisUnit && T_STARTUP_bIsSonarTransducerDetected())
          s_makeLocalFirstForm(s);
        else
          U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_DISCONNECTED, u16SourceType);
        break;
      case NETWORK_CLIENT_STATE_LOCAL: s_updateLocalState(s, u32SonarSource, thisUnit); break;
      case NETWORK_CLIENT_STATE_CONNECTED:
      case NETWORK_CLIENT_STATE_DISCONNECTED:
        if (thisUnit) s_makeLocalSecondForm(s);
        break;
      default: break;
    }
  }
  L_MUTEX_Unlock(RES_SONAR_SHARE);
  // Called after this function's own unlock, and also when 'SMAC' was missing.
  T_N_PING_vSelectNetworkPingMode();
}

// ----- connection -----

static void s_mailConnected(const GMSG_ADDRESS* server, U32 s)
{
  // The address is copied into the mail, so the caller's local copy may go out of use. Once sent,
  // the mail belongs to the receiver.
  auto* m = (NETWORK_SERVER_CONNECT_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(NETWORK_SERVER_CONNECT_MESSAGE));
  m->header.Cmd = CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE;
  m->sServerAddress = *server;
  m->eService = s;
  L_MBOX_Send(M_SLPCLIENT, &m->header.msghdr, NORMAL_PRIORITY, 0);
}

static void s_connectedSourceKeys(U32 s, U32 t, BOOLEAN bComposite)
{
  static const char fn[] = "T_N_PING_vSetConnected";
  switch (s) {
    case SONAR_SOURCE_2D:
      s_netWriteSourceKey(s, t);
      S_TRANSDUCER_vUpdateBeamSelect(t);
      break;
    case SONAR_SOURCE_DI:
      // In composite mode the down picture is made from the side source, so it takes that source's
      // transducer; the number from the server list is only the fallback.
      if (bComposite) t = s_netFetchU32(FCC("YST3"), t);
      s_netWriteSourceKey(s, t);
      log_me("[%d]%s: update YST2: u32CurrentTransducer=[%u]\n", __LINE__, fn, t);
      T_N_HISTORY_vSetCompositeDIMode();
      S_TRANSDUCER_vUpdateChirpImagingDIFreqMenu();
      break;
    case SONAR_SOURCE_SI:
      s_netWriteSourceKey(s, t);
      log_me("[%d]%s: update YST3: u32CurrentTransducer=[%u]\n", __LINE__, fn, t);
      S_TRANSDUCER_vUpdateChirpImagingSIFreqMenu();
      break;
    default:
      s_netWriteSourceKey(s, t);
      log_me("[%d]%s: update YST4: u32CurrentTransducer=[%u]\n", __LINE__, fn, t);
      S_TRANSDUCER_vUpdateChirpImaging360FreqMenu(t);
      break;
  }
}

// Completes a connection: source key, server monitor, alarm peer, client state and both masks.
// With no server address held, none of this happens and the client state stays as it was, which is
// why callers read the state again afterwards.
void T_N_PING_vSetConnected(NET_SOURCE_TYPE eNetSourceType, BOOLEAN bComposite)
{
  static const char fn[] = "T_N_PING_vSetConnected";
  const U32 s = (U32)eNetSourceType;
  if (s >= NUM_SONAR_SOURCES) return;
  L_MUTEX_LockWait(RES_SONAR_SHARE);
  GMSG_ADDRESS server = s_netServer(bComposite ? (U32)SONAR_SOURCE_SI : s);
  // The down source has no server of its own in composite mode. It is given the side source's
  // address, so that later look-ups by source find it.
  if (bComposite) U_PING_vSetServerAddress(server, (U16)s);
  if (s_netIp(&server) != 0) {
    // Looked up by address, port and source, since one server can offer several sources.
    const U32 t = T_SLP_CLIENT_u32GetTransducerFromServerIP(s_netIp(&server), server.uAddr.Socket.u32Port, s);
    s_connectedSourceKeys(s, t, bComposite);
    T_NET_PING_RECEIVE_vServerMonitor(s, &server, TRUE);
    log_me("[%d]%s: set handle %d to active at address %08X for source %d\n", __LINE__, fn, (int)s, s_netIp(&server),
           (int)s);
    s_mailConnected(&server, s);
    U_ALARM_bAddPeer(&server);
    U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_CONNECTED, (U16)s);
    log_me("[%d]%s: add peer at %08X, set source %d to NETWORK_CLIENT_STATE_CONNECTED\n", __LINE__, fn,
           s_netIp(&server), (int)s);
    log_me("[%d]%s: client state for %d is %d\n", __LINE__, fn, (int)s, (int)U_PING_eGetNetworkClientState((U16)s));
    // The network bit goes on and the local bit off, so the source counts in just one of the two
    // masks.
    s_setNetworkBit(s, TRUE);
    s_u32LocalPingMask &= ~(1u << s);
    s_netWriteU32(FCC("ELPM"), s_u32LocalPingMask);
    log_me("[%d]%s: update ENPM to %d, ELPM to %d\n", __LINE__, fn, (int)s_u32NetworkPingMask, (int)s_u32LocalPingMask);
    if (s == SONAR_SOURCE_360) T_ETHERNET_vAdd360AsSISource(t);  // the server's 360 transducer
  }
  L_MUTEX_Unlock(RES_SONAR_SHARE);
}

void T_N_PING_vUnregisterForNetworkData(U32 u32ServerIP, U32 u32ServerPort, U32 u32SonarSource)
{
  log_me("[%d]: t_n_ping - T_N_PING_vUnregisterForNetworkData ip = %08X sonar source = %d\n", __LINE__, u32ServerIP,
         (int)u32SonarSource);
  if (u32ServerIP == 0 || u32SonarSource >= NUM_SONAR_SOURCES) return;
  sonarRequestDataType r = {0, 0, u32SonarSource};
  GMSG_ADDRESS to;
  GMSG_vMakeSocketAddress(&to, u32ServerIP, u32ServerPort);
  log_me("[%d]: t_n_ping - T_N_PING_vUnregisterForNetworkData source request = %d\n", __LINE__, (int)u32SonarSource);
  // The result is only logged. The server is forgotten below even if the message could not be
  // sent, so one that has gone away cannot hold the source.
  const BOOLEAN ok = T_N_PING_bSendMessage(&to, GMSG_ID_SONAR_REQUEST_DATA, &DT_SONAR_REQUEST_DATA, &r, FALSE);
  log_me(ok ? "[%d]: t_n_ping - T_N_PING_vUnregisterForNetworkData: U_GMSG_bSendMsgNoReply OK!\n"
            : "[%d]: t_n_ping - T_N_PING_vUnregisterForNetworkData: U_GMSG_bSendMsgNoReply failed!\n",
         __LINE__);
  T_N_PING_vForgetServer(u32ServerIP, u32SonarSource);
}

void T_N_PING_vForgetServer(U32 u32ServerIP, U32 u32SonarSource)
{
  if (u32SonarSource >= NUM_SONAR_SOURCES) return;
  GMSG_ADDRESS server = s_netServer(u32SonarSource);
  // Only the server the source uses now is forgotten. If the source has moved to another one, a
  // late call for the old address changes nothing.
  if (s_netIp(&server) != u32ServerIP) return;
  // The peer and the monitor are removed while the address is still filled in; after it is zeroed
  // below there would be nothing to find them by.
  U_ALARM_bRemovePeer(&server);
  T_NET_PING_RECEIVE_vServerMonitor(u32SonarSource, &server, FALSE);
  server.uAddr.Socket.u32Address = 0;
  server.uAddr.Socket.u32Port = 0;
  U_PING_vSetServerAddress(server, (U16)u32SonarSource);
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_DISCONNECTED, (U16)u32SonarSource);
  if (u32SonarSource == SONAR_SOURCE_360) s_netWriteU32(FCC("YST4"), 0);
}

// ----- pings from a server -----

static void s_sendPingDepth(void)
{
  float listen = 0;
  // One search gives both depths, and each source with a server is sent the same pair. A server
  // that provides two sources gets the message twice.
  const float ping = fLocalFindDepthToPing(&listen);
  if (s_u32MSSState != 0) s_fNetworkActualDepthToListen = s_fNetworkActualDepthToPing = ping;
  log_me("[%d]%s: depth %.2f m, listen %.1f m, ping %.1f m\n", __LINE__, "T_N_PING_bHandleDataRecieve",
         s_netDepthMetres(), listen, ping);
  sonarPingDepthType d = {listen, ping};
  for (U32 s = 0; s < NUM_SONAR_SOURCES; ++s) {
    GMSG_ADDRESS server = s_netServer(s);
    if (s_netIp(&server) != 0)
      T_N_PING_bSendMessage(&server, GMSG_ID_SONAR_PING_DEPTH_DATA, &DT_SONAR_PING_DEPTH, &d, TRUE);
  }
}

// Copies a ping from a server into a free descriptor for the processing task.
static void s_handToProcessing(const PING_DESCRIPTOR* received)
{
  // The processing task keeps per-beam state in arrays of the five beams.
  if (received->Beam > BEAM_DOWN_IMAGING || received->u32NumberOfSamples > PING_SAMPLE_BUFFER_BYTES) return;
  PING_DESCRIPTOR* p = nullptr;
  // With no descriptor free the ping is dropped, and the next one tries again.
  if (L_QUEUE_Get(Q_PING, &p) != 0 || !p) {
    log_me("T_N_PING_bHandleDataRecieve: Failed to get ping buffer!\n");
    return;
  }
  // These three belong to the pool's descriptor and are put back after the whole-struct copy.
  // Without that, the descriptor would point at the received message's buffers and lose its own
  // for good.
  U8* raw = p->pu8RawSonarData;
  U8* gained = p->pu8TvgdData;
  const BOOLEAN local = p->bIsLocal;
  *p = *received;
  p->pu8RawSonarData = raw;
  p->pu8TvgdData = gained;
  p->bIsLocal = local;
  // Only the raw samples are copied; the gained buffer keeps whatever it held before.
  if (p->u32NumberOfSamples) memcpy(raw, received->pu8RawSonarData, p->u32NumberOfSamples);
  PING_MESSAGE* m = (PING_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(PING_MESSAGE));
  m->Header.Cmd = CMD_ID_SONAR_PROCESS_PING;
  // The descriptor goes with the mail and is not put back here, so it stays out of the pool until
  // it is returned to Q_PING.
  m->pReturnDescriptor = p;
  L_MBOX_Send(M_PROCESS, &m->Header.msghdr, NORMAL_PRIORITY, 0);
}

void T_N_PING_vTakeNetworkPing(const PING_DESCRIPTOR* pPing)
{
  const NET_SOURCE_TYPE s = T_N_PING_eGetNetSourceTypeOfNetworkBeam(pPing->Beam);
  L_MUTEX_LockWait(RES_SONAR_SHARE);
  // The first ping from a registered server is the proof that it delivers, so the connection is
  // completed here.
  if (U_PING_eGetNetworkClientState((U16)s) == NETWORK_CLIENT_STATE_REGISTER) {
    log_me("[%d]%s: call T_N_PING_vSetConnected\n", __LINE__, "T_N_PING_bHandleDataRecieve");
    T_N_PING_vSetConnected(s, FALSE);
  }
  // The state is read again because the call above leaves it unchanged when no server address is
  // held. Pings for a local or disconnected source are ignored.
  if (U_PING_eGetNetworkClientState((U16)s) == NETWORK_CLIENT_STATE_CONNECTED) {
    T_NET_PING_RECEIVE_vServerHeard(s);
    // The count covers all sources together: the 12th, 24th and 36th accepted pings each send the
    // depth.
    if (++s_u32ReceivedPings >= PING_DEPTH_EVERY) {
      s_u32ReceivedPings = 0;
      s_sendPingDepth();
    }
    // During playback the server still counts as heard and still gets the depth, but its pings are
    // kept out of the recorded picture.
    if (U_PING_eGetSystemState() != STATE_PLAYBACK) s_handToProcessing(pPing);
  }
  L_MUTEX_Unlock(RES_SONAR_SHARE);
}

// Both side beams map to the side source, and any beam without a case of its own to 2-D. The 360
// source is not given for any beam.
NET_SOURCE_TYPE T_N_PING_eGetNetSourceTypeOfNetworkBeam(BEAM Beam)
{
  if (Beam == BEAM_SIDE_LEFT || Beam == BEAM_SIDE_RIGHT) return SONAR_SOURCE_SI;
  if (Beam == BEAM_DOWN_IMAGING) return SONAR_SOURCE_DI;
  return SONAR_SOURCE_2D;
}

BOOLEAN T_N_PING_bHandleDataRecieve(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  T_N_PING_vTakeNetworkPing((const PING_DESCRIPTOR*)pMsgInfo->pStructMsg);
  return TRUE;
}

U32 T_N_PING_u32ReceivedPingCount(void) { return s_u32ReceivedPings; }

// Applies a server's new transducer to the sources that server provides. The sender's address is
// compared with each source's server, so one message can change several sources. The 360 source is
// not included.
BOOLEAN T_N_PING_bHandleTransducerChange(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  static const char fn[] = "T_N_PING_bHandleTransducerChange";
  log_me("OBLU:[%d] T_N_PING_bHandleTransducerChange\n", __LINE__);
  const sonarTransducerChangeType* t = (const sonarTransducerChangeType*)pMsgInfo->pStructMsg;
  const U32 sender = s_netIp(s_netSender(pMsgInfo, fn));
  L_MUTEX_LockWait(RES_SONAR_SHARE);
  if (s_u32NetworkPingMask != 0) {
    log_me("OBLU:[%d] T_N_PING_bHandleTransducerChange: u32CurrentTransducer=[%u]\n", __LINE__, t->u32TransducerId);
    for (U32 s = SONAR_SOURCE_2D; s <= SONAR_SOURCE_SI; ++s) {
      GMSG_ADDRESS server = s_netServer(s);
      // An unknown sender has address 0, and so does a source without a server; the test for 0
      // keeps the two from matching.
      if (!s_netBit(s_u32NetworkPingMask, s) || sender == 0 || s_netIp(&server) != sender) continue;
      if (U_PING_eGetNetworkClientState((U16)s) == NETWORK_CLIENT_STATE_REGISTER) {
        log_me("[%d]%s: call T_N_PING_vSetConnected\n", __LINE__, fn);
        T_N_PING_vSetConnected((NET_SOURCE_TYPE)s, FALSE);
      }
      // Written after the connection is completed, because T_N_PING_vSetConnected writes the
      // number from the server list, which this message replaces.
      s_netWriteSourceKey(s, t->u32TransducerId);
      if (s == SONAR_SOURCE_DI) {
        log_me("[%d]%s: update YST2 to %d", __LINE__, fn, (int)t->u32TransducerId);
        T_N_HISTORY_vSetCompositeDIMode();
      } else if (s == SONAR_SOURCE_SI) {
        log_me("[%d]%s: update YST3 to %d", __LINE__, fn, (int)t->u32TransducerId);
      }
    }
  }
  L_MUTEX_Unlock(RES_SONAR_SHARE);
  return TRUE;
}

// ----- the streams -----

// The source's CHIRP flag as shown: its network key, written before anyone is told of it.
static BOOLEAN s_sourceChirp(U32 s)
{
  static const FOURCHARID keys[] = {FCC("YCFE"), FCC("YCIE"), FCC("YCJE")};
  if (s > SONAR_SOURCE_SI) return FALSE;
  // A missing key counts as CHIRP on. The 360 source has no such key and gives FALSE above.
  BOOLEAN on = TRUE;
  H_DATABASE_bFetchBoolean(keys[s], &on, nullptr, nullptr);
  return on;
}

// The stream's address is worked out anew from the CHIRP flag, 'YST2' and the server. A leave
// therefore has to come while these still hold the values used for the join, or it names a
// different stream.
static void s_stream(BOOLEAN join, U32 s, BOOLEAN chirp, U32 serverIp)
{
  U32 group = 0, port = 0;
  T_N_PING_SHARE_vStreamAddress(s, chirp, s_netFetchU32(FCC("YST2"), 0), serverIp, &group, &port);
  T_N_PING_vStreamRegister(join, group, port, s + 1);
}

void T_N_PING_vJoinPingStream(U32 u32SonarSource, U32 u32ServerIp)
{
  s_stream(TRUE, u32SonarSource, s_sourceChirp(u32SonarSource), u32ServerIp);
}

void T_N_PING_vLeavePingStream(U32 u32SonarSource, U32 u32ServerIp)
{
  s_stream(FALSE, u32SonarSource, s_sourceChirp(u32SonarSource), u32ServerIp);
}

static void s_text(char* out, U32 ip)
{
  // The lowest byte is printed first. The longest text has 15 characters, which with the closing
  // zero just fills the 16 bytes the callers provide.
  snprintf(out, 16, "%d.%d.%d.%d", (int)(ip & 0xFF), (int)(ip >> 8 & 0xFF), (int)(ip >> 16 & 0xFF), (int)(ip >> 24));
}

// Moves a source to its other stream after its CHIRP flag has changed. The flag already holds the
// new value, so its opposite gives the stream to leave.
void T_N_PING_vRejoinPingStream(U32 u32SonarSource)
{
  static const char fn[] = "T_N_PING_vRejoinPingStream";
  const U32 s = u32SonarSource;
  if (s > SONAR_SOURCE_SI) return;
  // The down and side sources are moved only while shown from a server; the 2-D source needs just
  // a server address.
  if (s != SONAR_SOURCE_2D && !s_netBit(s_netFetchU32(FCC("ENPM"), s_u32NetworkPingMask), s)) return;
  GMSG_ADDRESS server = s_netServer(s);
  const U32 ip = s_netIp(&server);
  log_me("[%d]%s: using source at ip 0x%x\n", __LINE__, fn, ip);
  if (ip == 0) return;
  const BOOLEAN on = s_sourceChirp(s);
  U32 outGroup, outPort, inGroup, inPort;
  const U32 t = s_netFetchU32(FCC("YST2"), 0);
  T_N_PING_SHARE_vStreamAddress(s, !on, t, ip, &outGroup, &outPort);
  T_N_PING_SHARE_vStreamAddress(s, on, t, ip, &inGroup, &inPort);
  char out[16], in[16];
  s_text(out, outGroup);
  s_text(in, inGroup);
  static const char* const formats[] = {"[%d]%s: chirp %s - Out (%s:%d)  In (%s:%d)\n",
                                        "[%d]%s: chirp (DI) %s - Out (%s:%d)  In (%s:%d)\n",
                                        "[%d]%s: chirp (SI) %s - Out (%s:%d)  In (%s:%d)\n"};
  // The index stays within the three formats because sources above the side source have returned
  // already.
  log_me(formats[s], __LINE__, fn, on ? "On" : "Off", out, (int)outPort, in, (int)inPort);
  T_N_PING_vStreamRegister(FALSE, outGroup, outPort, s + 1);
  T_N_PING_vStreamRegister(TRUE, inGroup, inPort, s + 1);
}

// ----- remote 360 watch and side range -----

void T_N_PING_vCheckRemote360State(void)
{
  static const char fn[] = "T_N_PING_vCheckRemote360State";
  // The 360 sweep is watched while it is shown from another unit.
  const NETWORK_CLIENT_STATE st = U_PING_eGetNetworkClientState(SONAR_SOURCE_360);
  if (st != NETWORK_CLIENT_STATE_CONNECTED && st != NETWORK_CLIENT_STATE_REGISTER) return;
  GMSG_ADDRESS server = s_netServer(SONAR_SOURCE_360);
  s_s32RemoteZorb360Mode = -1;
  const U32 ip = s_netIp(&server);
  // The request takes the address with its four bytes in reverse order: 0xAABBCCDD is passed as
  // 0xDDCCBBAA.
  T_FCIDSERVER_vRequestData(FCC("SSPM"), (ip & 0xFF) << 24 | (ip >> 8 & 0xFF) << 16 | (ip >> 16 & 0xFF) << 8 | ip >> 24);
  if (!s_pZ360NetworkKeepaliveTimer) s_pZ360NetworkKeepaliveTimer = L_TIMER_Allocate();
  if (!s_pZ360NetworkKeepaliveTimer) return;
  const BOOLEAN running = L_TIMER_GetRemaining(s_pZ360NetworkKeepaliveTimer) != 0;
  if (running) {
    // A running timer is stopped first, so a new request gets the full 30 seconds and not the rest
    // of the old wait.
    L_TIMER_Stop(s_pZ360NetworkKeepaliveTimer);
    log_me("[%d]%s: restart remote 360 keep alive timer", __LINE__, fn);
  } else {
    log_me("[%d]%s: start remote 360 keep alive timer", __LINE__, fn);
  }
  L_TIMER_Start(s_pZ360NetworkKeepaliveTimer, KEEP_ALIVE_MS, 0, SEMA_TIMER_360_KEEP_ALIVE);
}

void T_N_PING_vSetRemoteInfo(FOURCHARID fcid, S32 s32Value)
{
  log_me("[%d]%s: %c%c%c%c is %d", __LINE__, "T_N_PING_vSetRemoteInfo", FCC_cChar(fcid, 0), FCC_cChar(fcid, 1),
         FCC_cChar(fcid, 2), FCC_cChar(fcid, 3), (int)s32Value);
  // Any other key is logged and otherwise ignored.
  if (fcid == FCC("SSPM")) s_s32RemoteZorb360Mode = s32Value;
}

S32 T_N_PING_s32RemoteZorb360Mode(void) { return s_s32RemoteZorb360Mode; }

BOOLEAN T_N_PING_bSyncLocalSideScanRange(void) { return s_bForLocalSITransducer; }
void T_N_PING_vResetLocalSideScanRangeCondVar(void) { s_bForLocalSITransducer = FALSE; }
