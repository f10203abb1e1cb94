// Transducer change handling (see the header).
#include "t_n_ping_xdcr.h"

#include <initializer_list>

#include "h_database.h"
#include "l_mutex.h"
#include "l_timer.h"
#include "l_utils.h"
#include "s_transducer.h"
#include "t_n_ping_cycles_nbr.h"
#include "t_n_ping_int.h"
#include "t_n_ping_list.h"
#include "t_n_ping_settings.h"
#include "t_n_ping_xdcr_nbr.h"
#include "t_startup.h"
#include "u_ping.h"

// Stands for a detection value that could not be fetched. It is kept apart from a fetched 0,
// though both end in s_availableSources with no sources.
static const S32 ITXD_UNKNOWN = -1;
static const U32 NO_UNIT = 0xFFFFFFFFu;
static const TICKS STATE_POLL_TICKS = 1;
static const char* const FN = "vHandleNewData";

// The last 'ITXD' value reported, 0 included. Because 0 is stored too, the reports 5, 5, 0, 5
// count as changed, unchanged, unchanged, changed: the same transducer coming back after a loss is
// a new detection.
static U32 s_u32TransducerConnected;

static U32 s_fetchU32(FOURCHARID id, U32 fallback)
{
  // The fetch result is not checked: v starts as the fallback, so the fallback is what comes back
  // when the fetch stores nothing.
  U32 v = fallback;
  H_DATABASE_bFetchU32(id, &v, nullptr, nullptr);
  return v;
}

static void s_put(FOURCHARID id, U32 value) { H_DATABASE_bUpdateValueU32(id, value, P_NORMAL); }

static BOOLEAN s_in(U32 v, std::initializer_list<U32> set)
{
  for (U32 x : set)
    if (x == v) return TRUE;
  return FALSE;
}

static BOOLEAN s_isLocal(U16 source) { return U_PING_eGetNetworkClientState(source) == NETWORK_CLIENT_STATE_LOCAL; }

// Gives exactly 0 or 1, so the result can serve both as a flag and as a ping mask argument. With
// sources 6, source 1 gives 1 and source 0 gives 0. The source number must be below 32.
static U32 s_bit(U32 sources, U32 source) { return (sources >> source) & 1u; }

// A combined transducer is a plain selection: 1, 2, 3 select none, 29, 30.
static void s_combined(U32 value)
{
  const U32 old = s_fetchU32(FCC("SSTS"), 0);
  log_me("[%d]%s: combined transducer %d", __LINE__, FN, (int)value);
  // Indexed directly by the choice: 1 gives 0, 2 gives 29, 3 gives 30. Entry 0 only fills the
  // place, since the range check below drops 0 and everything above 3 before the table is read.
  static const U32 selection[] = {0, 0, 29, 30};
  if (value < 1 || value > 3) return;
  log_me("[%d]%s: update SSTS to %d, old SSTS %d\n", __LINE__, FN, (int)selection[value], (int)old);
  s_put(FCC("SSTS"), selection[value]);
}

namespace {
// What one notification decided, carried through the steps.
struct Change {
  FOURCHARID key;
  S32 itxd;
  // itxdValid must be set before the 360 transducer is considered in s_localSources.
  // detectionChanged is set only for 'ITXD'. restart decides whether the start settings are
  // written at the end.
  BOOLEAN itxdValid, detectionChanged, restart;
  // selection is only a candidate: it becomes s_db_TransducerSelect in s_availableSources, and
  // only when a transducer is detected.
  U32 selection, state;
  U32 e2D, eDI, eSI, e360;  // the sources this unit pings for itself
};
}  // namespace

// Step 2 by key; FALSE when a repeated detection report changes nothing.
static BOOLEAN s_takeKey(Change& c, U32 value)
{
  switch (c.key) {
    case FCC("SSTS"):
      c.selection = value;
      log_me("[%d]%s: SSTS received, update db_TransducerSelect to %d", __LINE__, FN, (int)value);
      return TRUE;
    case FCC("SSMS"):
      // Stored at once, because s_local360IfUnserved and the later steps read this shared variable
      // and not the notification's value.
      s_u32LocalMSSTransducer = value;
      log_me("[%d]%s: SSMS received, s_u32LocalMSSTransducer = %d", __LINE__, FN, (int)value);
      if (value != 0) {
        T_ETHERNET_vGetMulticastIpAddress(SONAR_SOURCE_360, &s_u32Sonar360MulticastIpAddress);
        T_ETHERNET_vAddLocalZorb360Source(value);
      }
      // The selection stays as it is, so the comparison in T_N_PING_vHandleTransducerChange sees
      // no transducer change on account of 'SSMS' alone.
      c.selection = s_db_TransducerSelect;
      return TRUE;
    default:  // 'ITXD'
      // Must be worked out before the next line overwrites the remembered value. A report of 0 is
      // never a change here; it is only remembered.
      c.detectionChanged = value != s_u32TransducerConnected && value != 0;
      s_u32TransducerConnected = value;
      // With s_bFlasherICEOn set, even a repeated report goes through all the steps, but
      // detectionChanged stays FALSE, so the repeat by itself does not bring the start settings
      // back.
      if (!c.detectionChanged && !s_bFlasherICEOn) return FALSE;
      // Both selections are read again from the database, with the current values as fallbacks.
      // The candidate then equals s_db_TransducerSelect, so for 'ITXD' a restart comes from
      // detectionChanged or from an s_bTransducerChanged that was already set.
      s_db_TransducerSelect = s_fetchU32(FCC("SSTS"), s_db_TransducerSelect);
      s_u32LocalMSSTransducer = s_fetchU32(FCC("SSMS"), s_u32LocalMSSTransducer);
      c.selection = s_db_TransducerSelect;
      return TRUE;
  }
}

// Step 4: the sources the selection offers, none while no transducer is detected.
static U32 s_availableSources(Change& c)
{
  if (c.itxd == ITXD_UNKNOWN || c.itxd == 0) {
    // Clearing the selection also means that a later 'SSTS' with the same nonzero number differs
    // from it and counts as a transducer change.
    s_db_TransducerSelect = 0;
    if (c.itxd == ITXD_UNKNOWN)
      log_me("%d[%s]: vHandleNewData(): transducer not detected, u32SonarTransducerDetected=[%u]\n", __LINE__, FN,
             (unsigned)c.itxd);
    else
      log_me("[%d]%s: transducer not detected, u32SonarTransducerDetected=[%u]\n", __LINE__, FN, (unsigned)c.itxd);
    return 0;
  }
  // Only disconnected sources are switched to local; a source in another state, such as one served
  // over the network, is left alone.
  for (U16 s : {(U16)SONAR_SOURCE_2D, (U16)SONAR_SOURCE_SI, (U16)SONAR_SOURCE_DI, (U16)SONAR_SOURCE_360})
    if (U_PING_eGetNetworkClientState(s) == NETWORK_CLIENT_STATE_DISCONNECTED) T_N_PING_vSwitchToLocalSonar(s);
  const U32 sources = S_TRANSDUCER_u32GetSonarSources(c.selection);
  s_db_TransducerSelect = c.selection;
  log_me("[%d]%s: transducer detected, elements available = %d\n", __LINE__, FN, (int)sources);
  return sources;
}

// Step 5: this unit's own 360 transducer serves the 360 source while nothing else does.
static void s_local360IfUnserved(void)
{
  U32 yst4 = 0;
  BOOLEAN valid = FALSE;
  H_DATABASE_bFetchU32(FCC("YST4"), &yst4, &valid, nullptr);
  // A 'YST4' that is valid and nonzero already names a transducer for the 360 source, so nothing
  // is switched. A zero or invalid 'YST4' counts as unserved.
  if (s_u32LocalMSSTransducer == 0 || (yst4 != 0 && valid)) return;
  log_me("[%d]%s: call T_N_PING_vSwitchToLocalSonar(%d)", __LINE__, FN, (int)SONAR_SOURCE_360);
  T_N_PING_vSwitchToLocalSonar(SONAR_SOURCE_360);
}

// Step 6: the system state exists once the start-up task has published it.
static U32 s_waitForSystemState(void)
{
  // The loop has no time limit and runs while the caller holds RES_SONAR_SHARE, so whatever stores
  // 'CCST' must not need that lock first.
  U32 state = 0;
  while (!H_DATABASE_bFetchU32(FCC("CCST"), &state, nullptr, nullptr)) L_CLOCK_Sleep(STATE_POLL_TICKS);
  // Read again after the wait, since 'SSMS' may have been stored in the meantime. The value
  // already held stays if there is none.
  s_u32LocalMSSTransducer = s_fetchU32(FCC("SSMS"), s_u32LocalMSSTransducer);
  return state;
}

static void s_sourceKey(FOURCHARID key, BOOLEAN has, int digit)
{
  const U32 id = has ? s_db_TransducerSelect : 0;
  if (has)
    log_me("[%d]: t_n_ping - <QVX> update YST%d to transducer=[%u]\n", __LINE__, digit, (unsigned)id);
  else
    log_me("[%d]: t_n_ping - <QVX> update YST%d to transducer=TRANSDUCER_NONE\n", __LINE__, digit);
  s_put(key, id);
}

// Step 7: in simulation and point of sale the selection (or the default) names every source.
static void s_demoSourceKeys(void)
{
  const U32 id = s_db_TransducerSelect ? s_db_TransducerSelect : S_TRANSDUCER_u32GetDefaultTransducer();
  const U32 sources = S_TRANSDUCER_u32GetSonarSources(id);
  s_sourceKey(FCC("YST1"), s_bit(sources, SONAR_SOURCE_2D), 1);
  s_sourceKey(FCC("YST2"), s_bit(sources, SONAR_SOURCE_DI), 2);
  T_N_HISTORY_vSetCompositeDIMode();
  s_sourceKey(FCC("YST3"), s_bit(sources, SONAR_SOURCE_SI), 3);
  // Side-looking without down-looking: 'YST2' was just written as 0 above and now gets the
  // selection, so the down-looking picture has a transducer too. The composite mode is set again
  // because it follows every write of 'YST2' here.
  if (s_bit(sources, SONAR_SOURCE_SI) && !s_bit(sources, SONAR_SOURCE_DI)) {
    s_put(FCC("YST2"), s_db_TransducerSelect);
    T_N_HISTORY_vSetCompositeDIMode();
  }
  log_me("[%d]: t_n_ping - <QVX> in simulation or POS\n", __LINE__);
}

// The start into simulation can be handled before the simulated transducer is selected: its
// sources were then unavailable and nothing became local. With nothing to ping, the sources of
// the new selection become local here as they would have at the start; otherwise the masks stay.
static void s_demoLocalSources(void)
{
  if (s_u32LocalPingMask != 0) return;
  for (U16 s : {(U16)SONAR_SOURCE_2D, (U16)SONAR_SOURCE_SI, (U16)SONAR_SOURCE_DI, (U16)SONAR_SOURCE_360})
    T_N_PING_vSwitchToLocalSonar(s);
}

static void s_downLookingKey(U32 id)
{
  // The key is written before the composite mode is set, and also for id 0, which takes the
  // down-looking source away. The frequency menu is updated only for a real transducer.
  s_put(FCC("YST2"), id);
  T_N_HISTORY_vSetCompositeDIMode();
  if (id != 0) vMenuDIFrequency(id);
}

// Step 8 for 'SSTS': the keys of the local 2-D, down-looking and side-looking sources.
static void s_localSourceKeys(Change& c)
{
  const BOOLEAN detected = T_STARTUP_bIsSonarTransducerDetected();
  const U32 sel = s_db_TransducerSelect;
  // Written in both cases, so a selection without a 2-D element, or a missing transducer, clears
  // the key with 0. A source that is not local keeps its key.
  if (s_isLocal(SONAR_SOURCE_2D)) s_put(FCC("YST1"), c.e2D && detected ? sel : 0);
  if (s_isLocal(SONAR_SOURCE_DI)) {
    if (c.eDI && detected) {
      s_downLookingKey(sel);
    } else if (!c.eDI && c.eSI && !c.e360 && detected) {
      // A side-looking transducer also makes the down-looking picture.
      s_downLookingKey(sel);
      // Changes the flag as well as the key, so s_localPingMask later includes down-looking. With
      // eDI 0, eSI 1 and e360 0, 'YST2' gets the selection and both flags go on as 1, unless the
      // network steps clear them.
      c.eDI = 1;
    } else {
      s_downLookingKey(0);
    }
  }
  if (s_isLocal(SONAR_SOURCE_SI) && c.eSI && detected) {
    // This unit's own 360 transducer takes precedence over the selected one as the side-looking
    // transducer.
    const U32 id = s_u32LocalMSSTransducer ? s_u32LocalMSSTransducer : sel;
    log_me("[%d]%s: update YST3 to transducer=[%u]\n", __LINE__, FN, (unsigned)id);
    s_put(FCC("YST3"), id);
    vMenuSIFrequency(id);
  }
}

// Step 8 for 'SSMS': the 360 source, and the side-looking source a 360 transducer also serves.
static void s_local360Keys(Change& c)
{
  if (!s_isLocal(SONAR_SOURCE_360)) return;
  const U32 mss = s_u32LocalMSSTransducer;
  if (c.e360) {
    s_put(FCC("YST4"), mss);
    s_put(FCC("MSSS"), 2);
    s_put(FCC("MS09"), 1);
    H_DATABASE_bUpdateValueBoolean(FCC("S36R"), TRUE, P_NORMAL);
    log_me("[%d]%s: update YST4 to %d, S36R %d\n", __LINE__, FN, (int)mss, 1);
    log_me("[%d]%s: call vMenuPPIDisplay(TRUE)", __LINE__, FN);
    vMenuPPIDisplay(TRUE);
    vMenuSweepingSonarSettings(TRUE);
    if (s_isLocal(SONAR_SOURCE_SI)) {
      s_put(FCC("YST3"), mss);
      vMenuSIFrequency(mss);
    }
    return;
  }
  s_put(FCC("YST4"), 0);
  log_me("[%d]%s: update YST4 to transducer=TRANSDUCER_NONE\n", __LINE__, FN);
  // Equal entries mean that one unit supplies both sources, so side-looking goes off together with
  // the 360 source. Clearing eSI keeps it out of the ping mask computed next.
  if (s_u32SonarSourceMAC[SONAR_SOURCE_SI] == s_u32SonarSourceMAC[SONAR_SOURCE_360]) {
    s_put(FCC("YST3"), 0);
    log_me("[%d]%s: update YST3 to transducer=TRANSDUCER_NONE\n", __LINE__, FN);
    c.eSI = 0;
  }
}

// Step 8: the flags from the sources, and the source keys of this unit's own sources.
static void s_localSources(Change& c, U32 sources)
{
  c.e2D = s_bit(sources, SONAR_SOURCE_2D);
  c.eDI = s_bit(sources, SONAR_SOURCE_DI);
  c.eSI = s_bit(sources, SONAR_SOURCE_SI);
  const U32 smac = s_fetchU32(FCC("SMAC"), 0), s360 = s_fetchU32(FCC("S360"), NO_UNIT);
  log_me("[%d]%s: u32Element2D %d, u32ElementDI %d, u32ElementSI %d", __LINE__, FN, (int)c.e2D, (int)c.eDI,
         (int)c.eSI);
  log_me("[%d]%s: SMAC 0x%x, S360 0x%x", __LINE__, FN, (unsigned)smac, (unsigned)s360);
  c.e360 = 0;
  // The 360 transducer counts only when 'S360' names this unit or no unit. NO_UNIT is also the
  // fallback of the fetch above, so a missing 'S360' does not rule the transducer out.
  if (c.itxdValid && s_u32LocalMSSTransducer != 0 && (s360 == smac || s360 == NO_UNIT)) {
    const U32 mss = S_TRANSDUCER_u32GetSonarSources(s_u32LocalMSSTransducer);
    log_me("[%d]%s: <QVX> elements available = %d\n", __LINE__, FN, (int)mss);
    c.e360 = s_bit(mss, SONAR_SOURCE_360);
    // Replaces the side-looking flag taken from the selection instead of adding to it: from here
    // the 360 transducer alone decides eSI.
    c.eSI = s_bit(mss, SONAR_SOURCE_SI);
    log_me("[%d]%s: u32Element360 %d, u32ElementSI %d, u32LocalMSSXducer %d", __LINE__, FN, (int)c.e360, (int)c.eSI,
           (int)s_u32LocalMSSTransducer);
  }
  // An 'ITXD' notification writes neither set of source keys; it only carries the flags on to the
  // ping mask.
  if (c.key == FCC("SSTS")) s_localSourceKeys(c);
  if (c.key == FCC("SSMS")) s_local360Keys(c);
}

// Steps 9 and 10: sources taken from the network, or chosen from another unit, are not
// pinged here; the rest make the local ping mask.
static void s_localPingMask(Change& c)
{
  // Indexed by source number, so the order must match the SONAR_SOURCE values. A network mask of
  // 5, bits 0 and 2, clears e2D and eSI.
  U32* flag[] = {&c.e2D, &c.eDI, &c.eSI, &c.e360};
  for (U32 s = 0; s < NUM_SONAR_SOURCES; ++s) {
    if (!(s_u32NetworkPingMask & (1u << s))) continue;
    *flag[s] = 0;
    if (s == SONAR_SOURCE_2D) log_me("[%d]%s: SSTS change turn local 2D off\n", __LINE__, FN);
    if (s == SONAR_SOURCE_DI) log_me("[%d]%s: SSTS change turn local DI off\n", __LINE__, FN);
    if (s == SONAR_SOURCE_SI) log_me("[%d]: t_n_ping - <QVX> SSTS change turn local SI off\n", __LINE__);
    if (s == SONAR_SOURCE_360) log_me("[%d]: t_n_ping - <QVX> SSTS change turn local 360 off\n", __LINE__);
  }
  U32 smac = 0;
  BOOLEAN valid = FALSE;
  H_DATABASE_bFetchU32(FCC("SMAC"), &smac, &valid, nullptr);
  // Without a valid own address nothing can be compared and the flags stay. The loop stops at
  // side-looking; the 360 source was already matched by 'S360' in s_localSources.
  if (valid)
    for (U32 s = SONAR_SOURCE_2D; s <= SONAR_SOURCE_SI; ++s)
      if (s_u32SonarSourceMAC[s] != smac) *flag[s] = 0;
  T_N_PING_vSetPingBitMask(c.e2D, c.eDI, c.eSI, c.e360);
}

void T_N_PING_vGetAllMulticastAddresses(void)
{
  static const char* const name = "T_N_PING_vGetAllMulticastAddresses";
  const ChirpInfo& k = s_ChirpSettings;
  // Each of these three sources has a separate CHIRP source number, and its own local switch picks
  // which group is fetched.
  T_ETHERNET_vGetMulticastIpAddress(k.bLocalChirpOn ? (U32)SONAR_SOURCE_CHIRP : (U32)SONAR_SOURCE_2D,
                                    &s_u32Sonar2DMulticastIpAddress);
  log_me("[%d]%s: s_u32Sona2DMulticastIpAddress = %x\n", __LINE__, name, (unsigned)s_u32Sonar2DMulticastIpAddress);
  T_ETHERNET_vGetMulticastIpAddress(k.ImagingDI.bLocalChirpOn ? (U32)SONAR_SOURCE_CHIRP_DI : (U32)SONAR_SOURCE_DI,
                                    &s_u32SonarDIMulticastIpAddress);
  log_me("[%d]%s: s_u32SonaDIMulticastIpAddress = %x\n", __LINE__, name, (unsigned)s_u32SonarDIMulticastIpAddress);
  T_ETHERNET_vGetMulticastIpAddress(k.ImagingSI.bLocalChirpOn ? (U32)SONAR_SOURCE_CHIRP_SI : (U32)SONAR_SOURCE_SI,
                                    &s_u32SonarSIMulticastIpAddress);
  log_me("[%d]%s: s_u32SonaSIMulticastIpAddress = %x\n", __LINE__, name, (unsigned)s_u32SonarSIMulticastIpAddress);
  // Without a local 360 transducer the previous 360 group is kept, not cleared.
  if (s_u32LocalMSSTransducer != 0)
    T_ETHERNET_vGetMulticastIpAddress(SONAR_SOURCE_360, &s_u32Sonar360MulticastIpAddress);
  log_me("[%d]%s: s_u32Sonar360MulticastIpAddress = %x\n", __LINE__, name, (unsigned)s_u32Sonar360MulticastIpAddress);
}

// Step 13: the start settings of the transducer now in use.
static void s_startSettings(U32 id)
{
  s_put(FCC("SDIP"), 0);
  s_put(FCC("SDDS"), 1);
  // Transducer 6 gets only the two settings above.
  if (id == 6) return;
  const BOOLEAN narrowBeam = s_in(id, {19, 20});
  s_put(FCC("SSSV"), narrowBeam ? 0 : 1);
  // Transducer 19 gets 'SSSV' 0 and 'SCFT' 11, 20 gets 0 and 12, and the others get 1 and 13.
  s_put(FCC("SCFT"), id == 19 ? 11 : id == 20 ? 12 : 13);
  BOOLEAN sideReset = TRUE;
  // The values written to 'SSIF' and 'SDIF' are themselves four-character codes. sideReset stays
  // TRUE only where 'SSIF' was written, so transducer 26 sets both keys and resets the side range,
  // while 30 sets only 'SDIF' and leaves the range alone.
  if (s_in(id, {2, 3, 5, 9, 25, 10}))
    s_put(FCC("SSIF"), FCC("SSF4"));
  else if (id == 34)
    s_put(FCC("SSIF"), FCC("SSF1"));
  else if (s_in(id, {26, 31, 36, 37}))
    s_put(FCC("SSIF"), FCC("SSF1")), s_put(FCC("SDIF"), FCC("SSF1"));
  else
    sideReset = FALSE;
  if (s_in(id, {15, 17, 18})) s_put(FCC("SDIF"), FCC("SSF4"));
  if (s_in(id, {28, 30, 33, 35})) s_put(FCC("SDIF"), FCC("SSF1"));
  if (sideReset) T_N_PING_vResetSIRange();
}

static void s_readDetection(Change& c)
{
  c.itxd = ITXD_UNKNOWN;
  c.itxdValid = FALSE;
  // Set again on failure, so a failed fetch reads as unknown whatever it left in the variable.
  if (!H_DATABASE_bFetchS32(FCC("ITXD"), &c.itxd, &c.itxdValid, nullptr)) c.itxd = ITXD_UNKNOWN;
  log_me("[%d]%s: ITXD %d", __LINE__, FN, (int)c.itxd);
}

void T_N_PING_vHandleTransducerChange(FOURCHARID key, U32 u32Value)
{
  // Handled before the lock and without any of the steps below: it only stores a new 'SSTS'.
  if (key == FCC("SSCS")) return s_combined(u32Value);
  if (key != FCC("SSTS") && key != FCC("SSMS") && key != FCC("ITXD")) return;
  log_me("[%d]%s: got SSMS, SSTS, ITXD", __LINE__, FN);
  Change c{};
  c.key = key;
  L_MUTEX_LockWait(RES_SONAR_SHARE);
  s_readDetection(c);
  if (!s_takeKey(c, u32Value)) {
    L_MUTEX_Unlock(RES_SONAR_SHARE);
    return;
  }
  // Must come before s_availableSources, which overwrites s_db_TransducerSelect and would hide the
  // difference. The flag is only ever set here, so a change already marked is kept until it is
  // taken into restart and cleared.
  if (c.selection != s_db_TransducerSelect) s_bTransducerChanged = TRUE;
  c.restart = s_bTransducerChanged || c.detectionChanged;
  s_bTransducerChanged = FALSE;
  const U32 sources = s_availableSources(c);
  s_local360IfUnserved();
  c.state = s_waitForSystemState();
  if (c.state == STATE_SIMULATION || c.state == STATE_POINT_OF_SALE) {
    s_demoSourceKeys();
    if (key == FCC("SSTS")) s_demoLocalSources();
  } else {
    s_localSources(c, sources);
    s_localPingMask(c);
  }
  if (key == FCC("SSTS")) {
    // Sends the value the steps settled on, not the one received: with no transducer detected,
    // that is 0.
    T_N_PING_vSendTransducerChange(s_db_TransducerSelect);
    T_N_PING_vGetAllMulticastAddresses();
  }
  L_MUTEX_Unlock(RES_SONAR_SHARE);
  // Runs with the lock released. During playback the settings are left alone even after a real
  // change.
  if (c.restart && c.state != STATE_PLAYBACK) s_startSettings(s_db_TransducerSelect);
  L_MUTEX_LockWait(RES_SONAR_SHARE);
  // Comes last, under the lock again, when the ping mask and any start settings are already in
  // place.
  T_N_PING_vSelectNetworkPingMode();
  L_MUTEX_Unlock(RES_SONAR_SHARE);
}
