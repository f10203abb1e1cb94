// The Bluetooth task's downrigger events and its 250-ms periodic check: the profile's events as
// mail, the boxes and status items of each, the menu rebuilds when the downriggers' settings
// change, and the reconnection of a lost link.
#include <string.h>

#include "h_database.h"
#include "h_memory.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_btnc_int.h"
#include "t_btnc_quandel_int.h"
#include "t_messagebox.h"

namespace {

// Carries downrigger events from whoever reports them to the Bluetooth task and keeps the menu and
// link in step with them. T_BTNC_vQuandelEventCallback packs an event into a mail, and
// T_BTNC_vHandleQuandelEvent gives it to the profile, reacts to it and frees its parameters.
// Connection events start the timer and take a baseline of the settings;
// T_BTNC_vHandleQuandelTimer then compares the settings with that baseline, rebuilds the menu on a
// difference and retries a lost link. Flags in g_btncQuandel are atomics because other code shares
// them, while the static variables here have no lock.
enum PELLOR_CONNECTION_STATE {
  PELLOR_ST_UNKNOWN, PELLOR_ST_UNPAIRED, PELLOR_ST_PAIRED, PELLOR_ST_CONNECTED, PELLOR_ST_AUTHRIZED,
  PELLOR_ST_DISCONNECTED
};

// A settings check comes on every fifth tick, 1250 ms apart, because the divider counts from 4
// down to 0 and the check runs on the tick that finds 0. RECONNECT_CHECKS counts those checks, not
// ticks. PRESETS is four downriggers with five presets each.
enum { TICK_MS = 250, DIVIDER = 4, RECONNECT_CHECKS = 10, PRESETS = 20 };

const char s_acSearching[] = "Select \"Pair Veltrane\" from master Pellor Bluetooth menu in order to pair to ORNAX.";
// The box is opened with this text and later removed by matching it, so both places must use the
// same constant.
const char s_acConnecting[] = "Connecting Pellor . . .";
const char s_acNotDetected[] = "Pellor not detected";
const char s_acFailed[] = "Pellor failed to connect.";
const char s_acConnected[] = "Pellor Connected";

// The task's own state (only the Bluetooth task touches it).
PELLOR_CONNECTION_STATE s_ePellorConnState = PELLOR_ST_UNKNOWN;
TIMER_INFO* s_pTimer = nullptr;
bool s_bTimerRuns = false;
// Ticks still to pass before the next settings check.
U32 s_u32PellorJsonTicksCnt = 0;
// Checks still to pass before the next attempt to reconnect.
U32 s_u32PellorReconnCnt = 0;
// From here on, the settings as they were when last compared; a difference from them is what
// triggers a rebuild.
U32 s_pellorLineTypeVal[4];
bool s_bPellorHideWz[4];
bool s_abTabActive[4];  // the tab of label 1..4 shows a connected downrigger
int s_pellorDpVal[PRESETS];
int s_pellorLorVal[4];

U32 s_fetch(FOURCHARID id, U32 dflt)
{
  U32 v = dflt;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(id, &v, &valid, nullptr) && valid ? v : dflt;
}

// A float item at one decimal (times ten, truncated); 0 when unset.
int s_tenths(FOURCHARID id)
{
  F32 v = 0.0f;
  H_DATABASE_bFetchFloat(id, &v, nullptr, nullptr);
  // NaN fails v == v, and the limits keep ten times the value within an int, 2.0e9 being below
  // 2147483647. Since 12.37 becomes 123, a change that stays within the same tenth does not
  // rebuild the menu.
  return v == v && v < 2.0e8f && v > -2.0e8f ? (int)(v * 10.0f) : 0;
}

void s_write(const char (&key)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(key), v, P_NORMAL); }

void s_startTimer(void)
{
  // Several events start the timer, so a second start must do nothing. The timer is allocated once
  // and kept; if that fails, s_bTimerRuns stays false and the next event tries again.
  if (s_bTimerRuns) return;
  if (s_pTimer == nullptr) s_pTimer = L_TIMER_Allocate();
  if (s_pTimer == nullptr) {
    log_me("[%d]%s: no timer left: the downrigger check does not run", __LINE__, __func__);
    return;
  }
  L_TIMER_Start(s_pTimer, TICK_MS, TICK_MS, SEMA_TIMER_QUANDEL);
  s_bTimerRuns = true;
}

// The timer stays allocated for the next start, and stopping one that does not run is harmless.
void s_stopTimer(void)
{
  if (s_pTimer != nullptr && s_bTimerRuns) L_TIMER_Stop(s_pTimer);
  s_bTimerRuns = false;
}

// The comparison turns the result into a real bool, which the memcmp of these arrays relies on.
bool s_hideWaterZero(int n) { return T_BTNC_bPellorHideWaterZero((jsonDeviceId)n) != FALSE; }

// n must be a single digit: 'O', 'C', 'T' and 2 give 'OCT2'.
FOURCHARID s_key(char a, char b, char c, int n) { return FOURCC(a, b, c, '0' + n); }

// The tab of label l (1..4) is active when a downrigger carries it and is connected; the
// master (downrigger 1) always has its tab.
bool s_tabChanged(void)
{
  bool changed = false;
  for (int l = 1; l <= 4; l++) {
    const jsonDeviceId e = U_QUANDEL_CONTROL_PROFILE_eGetDeviceIdFromLabel((QuandelDeviceLabel)('0' + l));
    // The slot of the label the master carries is left as it was, since its tab does not depend on
    // this check.
    if (e == jsonDeviceIdDownrigger1) continue;
    // A label nobody carries gives an id below the first downrigger, which is tested before asking
    // for its connection.
    const bool connected = e >= jsonDeviceIdDownrigger1 && U_QUANDEL_CONTROL_PROFILE_bDeviceConnected(e);
    if (connected != s_abTabActive[l - 1]) changed = true;
    // The loop goes on after the first difference so that the other slots are remembered in the
    // same pass; leaving early would report them again later.
    s_abTabActive[l - 1] = connected;
  }
  return changed;
}

void s_readPresets(int* out)
{
  // The key names the preset first and the downrigger second, while the array is ordered by
  // downrigger: preset 2 of downrigger 3 is 'OP23' and goes to index 11.
  for (int d = 1; d <= 4; d++)
    for (int p = 1; p <= 5; p++) out[(d - 1) * 5 + (p - 1)] = s_tenths(FOURCC('O', 'P', '0' + p, '0' + d));
}

// Takes the current settings as the baseline when a link comes up, so they do not count as
// changes. The tab flags are not taken here; s_tabChanged keeps them itself.
void s_refreshRemembered(void)
{
  for (int n = 1; n <= 4; n++) {
    s_pellorLineTypeVal[n - 1] = s_fetch(s_key('O', 'C', 'T', n), 0);
    s_bPellorHideWz[n - 1] = s_hideWaterZero(n);
    s_pellorLorVal[n - 1] = s_tenths(s_key('O', 'L', 'R', n));
  }
  s_readPresets(s_pellorDpVal);
  g_btncQuandel.u32Otxs = s_fetch(FCC("OTXS"), 0);
  // Manual commands marked as outstanding do not carry over to the new link.
  g_btncQuandel.bLineUpSent = g_btncQuandel.bLineDownSent = false;
  // The first check then comes on the fifth tick from now.
  s_u32PellorJsonTicksCnt = DIVIDER;
}

// Group by group; a group that changed is remembered and the later ones wait for the next check.
bool s_settingsChanged(void)
{
  U32 types[4];
  for (int n = 1; n <= 4; n++) types[n - 1] = s_fetch(s_key('O', 'C', 'T', n), 0);
  // If line types and presets change together, this check reports the types and the next one the
  // presets, so the menu is rebuilt twice, 1250 ms apart.
  if (memcmp(types, s_pellorLineTypeVal, sizeof types) != 0) {
    memcpy(s_pellorLineTypeVal, types, sizeof types);
    return true;
  }
  bool hide[4];
  for (int n = 1; n <= 4; n++) hide[n - 1] = s_hideWaterZero(n);
  if (memcmp(hide, s_bPellorHideWz, sizeof hide) != 0) {
    memcpy(s_bPellorHideWz, hide, sizeof hide);
    return true;
  }
  // No copy is needed here because s_tabChanged has already stored what it found.
  if (s_tabChanged()) return true;
  int presets[PRESETS];
  s_readPresets(presets);
  if (memcmp(presets, s_pellorDpVal, sizeof presets) != 0) {
    memcpy(s_pellorDpVal, presets, sizeof presets);
    return true;
  }
  int spool[4];
  for (int n = 1; n <= 4; n++) spool[n - 1] = s_tenths(s_key('O', 'L', 'R', n));
  if (memcmp(spool, s_pellorLorVal, sizeof spool) != 0) {
    memcpy(s_pellorLorVal, spool, sizeof spool);
    return true;
  }
  return false;
}

void s_removeIfShown(std::atomic<bool>& shown, const char* text)
{
  // The exchange reads and clears the flag in one step, so of two callers at once just one removes
  // the box.
  if (shown.exchange(false)) T_MESSAGEBOX_vRemoveAllMatching(text);
}

// Gives the Confirm key something to call; its whole effect is the key click.
void s_dummyGood(void) { L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }

// Serves both a scan that failed and one that stopped. The search box goes first, so the two are
// not on screen together.
void s_notDetected(void)
{
  s_removeIfShown(g_btncQuandel.bSearchingShown, s_acSearching);
  const char* lines[1] = {s_acNotDetected};
  T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage(nullptr, lines, 1, nullptr, "Confirm", nullptr, s_dummyGood, nullptr,
                                                       0, TRUE, TRUE);
}

void s_scanFound(void)
{
  if (g_btncQuandel.bSearchingShown.exchange(false)) {
    log_me("***************** Remove search dialog.... **********************");
    T_MESSAGEBOX_vRemoveAllMatching(s_acSearching);
  }
  if (!g_btncQuandel.bConnectingShown) {
    const char* lines[1] = {s_acConnecting};
    T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage(nullptr, lines, 1, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
                                                         TRUE, TRUE);
    g_btncQuandel.bConnectingShown = true;
  } else {
    T_MESSAGEBOX_vRemoveAllMatching(s_acConnecting);
  }
  // A request to forget left over from an earlier link is dropped before connecting; otherwise the
  // end of the new link would carry it out.
  g_btncQuandel.bForgetAfterDisconnect = false;
  U_QUANDEL_CONTROL_PROFILE_vConnect();
}

// The target follows the label its downrigger now carries ('OTDR').
void s_labelChanged(void)
{
  // OTDR holds the label character, not the device number: a target relabelled from '2' to '4'
  // changes it from 50 to 52. It is written just when it differs, and becomes 0 when the target
  // carries no valid label.
  const U32 old = s_fetch(FCC("OTDR"), 0);
  const U32 label = T_BTNC_u32QuandelLabel(g_btncQuandel.eTarget);
  if (label < '1' || label > '4') {
    if (old != 0) s_write("OTDR", 0);
  } else if (label != old) {
    s_write("OTDR", label);
  }
}

// Frees what the link's reporter allocated: the address block of a scan's end, the data copy
// and its block.
void s_freeParams(QuandelEvent e, QuandelEventParams& p)
{
  if (e == QuandelEventScanFound || e == QuandelEventScanStopped || e == QuandelEventScanError) {
    H_MEMORY_vFree(p.pScanFoundParams);
  } else if (e == QuandelEventData && p.pDataParams != nullptr) {
    // The data copy goes before its block, because the block holds the pointer to it.
    H_MEMORY_vFree(p.pDataParams->pcData);
    H_MEMORY_vFree(p.pDataParams);
  }
  p.pVoidParams = nullptr;
}

}  // namespace

// Takes over the allocated parameters: the mail carries the pointer, not a copy of what it points
// to. Once sent, they belong to the handler; if there is no memory or the mailbox refuses the
// mail, they are freed here. The pParams structure itself is not needed after the return.
void T_BTNC_vQuandelEventCallback(QuandelEvent eEvent, QuandelEventParams* pParams)
{
  auto* m = (QuandelEventMsg*)H_MEMORY_pvMalloc(sizeof(QuandelEventMsg));
  QuandelEventParams params;
  params.pVoidParams = pParams != nullptr ? pParams->pVoidParams : nullptr;
  if (m == nullptr) {
    log_me("[%d]%s: no memory for downrigger event %d: dropped", __LINE__, __func__, (int)eEvent);
    s_freeParams(eEvent, params);
    return;
  }
  memset(m, 0, sizeof *m);
  m->hdr.Cmd = CMD_ID_BTNC_QUANDEL_EVENT;
  m->eQuandelEvent = eEvent;
  m->sQuandelEventParams = params;
  if (L_MBOX_Send(M_BTNC, &m->hdr.msghdr, NORMAL_PRIORITY, 0) != 0) {
    s_freeParams(eEvent, m->sQuandelEventParams);
    H_MEMORY_vFree(m);
  }
}

void T_BTNC_vHandleQuandelEvent(QuandelEventMsg* pMsg)
{
  const QuandelEvent e = pMsg->eQuandelEvent;
  U_QUANDEL_CONTROL_PROFILE_vHandleEvent(e, pMsg->sQuandelEventParams.pVoidParams != nullptr ? &pMsg->sQuandelEventParams : nullptr);
  // Cases must leave with break, not return, so that the parameters are freed after the switch.
  switch (e) {
    case QuandelEventInitUnpaired:
      s_write("OPCS", 0);
      s_write("SOFC", 0);
      T_BTNC_vSetupQuandelMenu();
      break;
    case QuandelEventInitPaired:
      // OPCS is 0 while unpaired or forgotten, 1 when paired and 2 when connected.
      s_write("OPCS", 1);
      T_BTNC_vSetupQuandelMenu();
      // With SRCD set, a paired master is connected at start. The request goes through the
      // mailbox, so it is handled after this event is finished.
      if (s_fetch(FCC("SRCD"), FALSE) != 0) {
        GENERIC_MESSAGE connect = {};
        connect.Cmd = CMD_ID_BTNC_QUANDEL_CONNECT;
        T_BTNC_bPostQuandelMail(&connect, sizeof connect);
      }
      break;
    case QuandelEventConnectAsClient:
      s_write("SOFC", 1);
      // Leaves the rebuild to the first check instead of doing it here.
      g_btncQuandel.bUpdateMenu = true;
      s_startTimer();
      s_refreshRemembered();
      break;
    case QuandelEventDisconnectAsClient:
      s_write("SOFC", 0);
      T_BTNC_vSetupQuandelMenu();
      s_stopTimer();
      break;
    case QuandelEventScanError:
    case QuandelEventScanStopped: s_notDetected(); break;
    case QuandelEventScanFound: s_scanFound(); break;
    case QuandelEventConnectionFailed:
      s_removeIfShown(g_btncQuandel.bConnectingShown, s_acConnecting);
      // A failure while a forget is pending shows no message, and the request is used up.
      if (g_btncQuandel.bForgetAfterDisconnect.exchange(false)) break;
      // After a lost link the attempts repeat by themselves, so their failures are not announced;
      // otherwise a box would appear with each one.
      if (s_ePellorConnState != PELLOR_ST_DISCONNECTED) T_MESSAGEBOX_vSetupBasicMessage(s_acFailed, 5);
      break;
    case QuandelEventConnected:
      s_removeIfShown(g_btncQuandel.bConnectingShown, s_acConnecting);
      T_MESSAGEBOX_vSetupBasicMessage(s_acConnected, 5);
      s_write("OPCS", 2);
      g_btncQuandel.bUpdateMenu = true;
      s_startTimer();
      s_refreshRemembered();
      break;
    case QuandelEventAuthorized:
      s_write("OBCL", 1);
      s_write("SOFC", 1);
      U_QUANDEL_CONTROL_PROFILE_vRegisterForNotifications();
      // Any value of YST1 other than zero is passed on as 1; SSEN is passed on unchanged.
      U_QUANDEL_CONTROL_PROFILE_vHandleUpdateDbItem(FCC("RMSD"), s_fetch(FCC("YST1"), 0) != 0 ? 1 : 0);
      U_QUANDEL_CONTROL_PROFILE_vHandleUpdateDbItem(FCC("SSEN"), s_fetch(FCC("SSEN"), 0));
      // Leaving the disconnected state is what ends the repeated attempts in the timer handler.
      s_ePellorConnState = PELLOR_ST_AUTHRIZED;
      g_btncQuandel.bUpdateMenu = true;
      break;
    case QuandelEventDisconnected:
      T_BTNC_vSetupQuandelMenu();
      // The menu has just been rebuilt, so a rebuild still waiting for the next check is dropped.
      g_btncQuandel.bUpdateMenu = false;
      s_write("OBCL", 0);
      s_write("SOFC", 0);
      s_ePellorConnState = PELLOR_ST_DISCONNECTED;
      // The timer is left running here, since the attempts to reconnect are counted in its checks.
      s_u32PellorReconnCnt = RECONNECT_CHECKS;
      // A reset made while connected is completed now that the link is down.
      if (g_btncQuandel.bForgetAfterDisconnect.exchange(false)) U_QUANDEL_CONTROL_PROFILE_vForgetMaster();
      break;
    case QuandelEventForgotten:
      s_write("OPCS", 0);
      s_write("SOFC", 0);
      T_BTNC_vSetupQuandelMenu();
      // The unpaired state and the stopped timer together prevent further attempts to connect to a
      // master that is gone.
      s_ePellorConnState = PELLOR_ST_UNPAIRED;
      s_stopTimer();
      break;
    case QuandelEventDeviceInfo:
      // the line-out box follows the table at once, not only when the device list opens
      T_BTNC_vRefreshQuandelDeviceTable();
      T_BTNC_vSetupQuandelMenu();
      break;
    case QuandelEventManualUpDown:
    case QuandelEventCycleMode:
    case QuandelEventBottomTracking:
    case QuandelEventOpMode: T_BTNC_vSetupQuandelMenu(); break;
    case QuandelEventLabelChanged:
      s_labelChanged();
      T_BTNC_vSetupQuandelMenu();
      break;
    // Events such as incoming data need no reaction here beyond the profile's; their memory is
    // still freed below.
    default: break;
  }
  s_freeParams(e, pMsg->sQuandelEventParams);
}

void T_BTNC_vHandleQuandelTimer(void)
{
  // The profile gets every 250-ms tick, so this call must stay ahead of the early return.
  U_QUANDEL_CONTROL_PROFILE_vHandleTimer();
  if (s_u32PellorJsonTicksCnt != 0) {
    // From 4 the counter gives 3, 2, 1 and 0, each of them returning; the fifth tick finds 0,
    // reloads 4 and runs the check.
    if (--s_u32PellorJsonTicksCnt <= 3) return;
  } else {
    s_u32PellorJsonTicksCnt = DIVIDER;
  }
  // A requested rebuild skips the comparison, so settings that changed meanwhile are found at the
  // next check.
  if (g_btncQuandel.bUpdateMenu.exchange(false)) T_BTNC_vSetupQuandelMenu();
  else if (s_settingsChanged()) T_BTNC_vSetupQuandelMenu();
  if (s_ePellorConnState == PELLOR_ST_DISCONNECTED && s_fetch(FCC("SRCD"), FALSE) != 0) {
    if (s_u32PellorReconnCnt != 0) {
      // The first attempt comes on the tenth check after the loss, about 12.5 s. The check after
      // it reloads the counter, so later attempts are eleven checks apart. While SRCD is 0 the
      // counter stands still.
      if (--s_u32PellorReconnCnt == 0) U_QUANDEL_CONTROL_PROFILE_vConnect();
    } else {
      s_u32PellorReconnCnt = RECONNECT_CHECKS;
    }
  }
}

// Just sets flags: the menu is rebuilt at the next check, and the master is forgotten when the
// link ends. Without a connection no forget is noted, as no disconnection would follow to carry it
// out.
void T_BTNC_vResetQuandel(void)
{
  if (U_QUANDEL_CONTROL_PROFILE_bConnected()) g_btncQuandel.bForgetAfterDisconnect = true;
  g_btncQuandel.eTarget = jsonDeviceIdUnknown;
  g_btncQuandel.bUpdateMenu = true;
}

// The remembered settings stay as they are; they are taken again when a link comes up.
void T_BTNC_vResetQuandelEventsForTest(void)
{
  s_stopTimer();
  s_ePellorConnState = PELLOR_ST_UNKNOWN;
  s_u32PellorJsonTicksCnt = 0;
  s_u32PellorReconnCnt = 0;
}
