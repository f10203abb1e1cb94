// Bluetooth task: the anchors (see t_btnc_anchor.h).
#include "t_btnc_anchor.h"
#include "t_varek_networking.h"

#include <stdio.h>
#include <string.h>

#include <atomic>
#include <string>

#include "dd_bluetooth_anchor.h"
#include "g_art.h"
#include "h_database.h"
#include "h_memory.h"
#include "h_tick.h"
#include "t_info.h"
#include "u_keyboard.h"
#include "u_misc_bluetooth.h"
#include "t_slp_client.h"
#include "u_view.h"
#include "l_mbox.h"
#include "l_mutex.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_btnc_int.h"
#include "t_display_varek_seam.h"
#include "t_messagebox.h"
#include "t_nvram.h"
#include "u_acc_seam.h"
#include "u_anchor_control_profile.h"
#include "u_anchor_profiles.h"
#include "u_bluetooth_anchor.h"
#include "u_varek_speedalarm.h"

namespace {

// 5 miles per hour in metres per second.
constexpr float kSpeedAlarmSetPoint = 5.0f * 0.44704f;
constexpr U32 kMessageSec = 5;
// The regular heartbeat period. s_heartbeat also adds 10 to its counter for each such period, so
// the counter roughly follows the seconds since it was last set to 0.
constexpr U32 kHeartbeatSec = 10;

// The statics shared with the menu, message-box and display tasks and the driver's threads.
struct VAREK_STATE {
  // How many anchors are in use: none, one or a pair. Commands, the banner, the alarm and the
  // lost-anchor check all branch on it, and with one anchor only the left side's items count. It
  // is set from the driver's search result, and from 'STAS' on a unit that does not hold the link
  // itself.
  std::atomic<int> eSearchResult{VAREK_NOT_FOUND};
  std::atomic<int> eTarget{varekTargetAll};
  // The side of the anchor that holds the link, learned when that anchor enters the device list.
  // While it is unknown T_BTNC_vCheckVarekState does nothing.
  std::atomic<int> eMasterDesignation{varekDesignationUnknown};
  // These three decide what SEMA_BT_SCAN_FOR_VAREK means to s_scanEnded: bReconnect connects to
  // the known anchor, bForget drops that connect once because the anchor was forgotten meanwhile,
  // and bStartPairScan starts a scan instead of reading a result.
  std::atomic<bool> bReconnect{false}, bForget{false}, bStartPairScan{false};
  // bSearching lasts from the start of a pairing scan to its result. The two Shown flags record
  // which box is up, so that it is raised and removed once. bConnectingInProcess refuses a second
  // pairing while one runs.
  std::atomic<bool> bSearching{false}, bSearchHintShown{false}, bConnectingShown{false}, bConnectingInProcess{false};
  // bPostSWUpdateReconnected keeps background reconnects quiet, without a connecting box or
  // failure message. bTimerStop and bForceReconnect are requests to the next heartbeat, which
  // clears them when it has acted.
  std::atomic<bool> bPostSWUpdateReconnected{false}, bTimerStop{false}, bForceReconnect{false};
  // bSoftwareUpdate reduces the heartbeat to re-arming its timer. bWaitingOnFirstMsg is set while
  // a reconnect waits for the anchor's first message. bReconnectInProgress makes
  // T_BTNC_vRequestVarekReconnect refuse.
  std::atomic<bool> bSoftwareUpdate{false}, bWaitingOnFirstMsg{false}, bReconnectInProgress{false};
  // bSpeedAlarmWait holds back the comparison in s_onSpeed while the delay started by
  // s_onRetractAlarm runs.
  std::atomic<bool> bRetractAlarm{false}, bSpeedAlarmWait{false}, bAutoReconnect{true}, bIsPro{false};
  std::atomic<bool> bLowBattery{false};
  // Heartbeat count since the anchor was last heard, set back through
  // T_BTNC_vResetLastVarekConnectionTimeout. At 15 s_heartbeat drops the link.
  std::atomic<U32> u32LastConnection{0};
  std::atomic<float> fCurrentSpeed{0.0f};
  std::atomic<U64> u64ConnectedMac{0};
  // last values sent or reported
  std::atomic<int> eMode{-1}, eLeftPower{-1}, eRightPower{-1}, eLightColor{-1}, eLightIntensity{-1}, ePanel{-1};
  // -1 means that nothing has been sent or reported yet, so the first ordinary value of an item
  // counts as a change and goes out.
  std::atomic<int> eActive{-1}, eSpeed{-1}, nLow{-1}, nMedium{-1}, nHigh{-1}, nDeploy{-1}, nStow{-1};
  std::atomic<int> nDeployRight{-1}, nStowRight{-1};
};
// Each field is atomic by itself, but a group of them is not. Where a flag must be acted on once,
// the code takes it with exchange() rather than a load followed by a store.
VAREK_STATE s_v;
// Replaces the wait in tests; with null s_sleep uses the real clock.
std::atomic<void (*)(U32)> s_pfnSleep{nullptr};
// Receives each device record in T_BTNC_vSendDeviceListToClient; with null that call sends
// nothing.
std::atomic<T_BTNC_VAREK_BROADCAST_FN> s_pfnBroadcast{nullptr};

// Device lists, under RES_VAREK_DIALOG.
VAREK_DEVICE_MENU s_lists[VAREK_NUM_MENU_TABS];
// State of the device-list dialog. pActiveItem points into s_lists, so code that frees or unlinks
// an entry must also move or clear it, under the dialog lock.
VAREK_SETUP_MENU_CTRL s_ctrl;

bool s_newer(void) { return U_ANCHOR_PROFILES_bNewerFitted(); }
// The control profile of the generation in use: every call into a profile goes through it.
const ANCHOR_PROFILE_CALLS& s_calls(void) { return U_ANCHOR_PROFILES_rFitted(); }
bool s_single(void) { return s_v.eSearchResult.load() == SINGLE_VAREK; }

// The generation's text: Skarvo for the newer anchors, Varek for any other.
const char* s_g(const char* older, const char* newer) { return s_newer() ? newer : older; }
// The single text with one anchor, the plural one otherwise.
const char* s_n(const char* olderOne, const char* olderMore, const char* newerOne, const char* newerMore)
{
  return s_single() ? s_g(olderOne, newerOne) : s_g(olderMore, newerMore);
}

void s_good(void) { L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }
void s_bad(void) { L_SEMA_Signal(SEMA_KEYCLICK_BAD); }

// Blocks the calling thread, which may be the task itself or the one that runs a menu callback.
void s_sleep(U32 ms)
{
  void (*pfn)(U32) = s_pfnSleep.load();
  if (pfn != nullptr) pfn(ms);
  else L_CLOCK_Sleep(ms);
}

// Reads four characters without checking the length, so a key must have at least four.
FOURCHARID s_id(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }
void s_u32(const char* key, U32 v) { H_DATABASE_bUpdateValueU32(s_id(key), v, P_NORMAL); }
void s_bool(const char* key, BOOLEAN b) { H_DATABASE_bUpdateValueBoolean(s_id(key), b, P_NORMAL); }

// True only if the fetch succeeds and the item is marked valid. Callers can thus tell a missing
// item from one that holds 0.
bool s_read(const char* key, U32* pv)
{
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(s_id(key), pv, &valid, nullptr) && valid;
}

// An anchor state, or -1 without a valid item. The step tables and range checks below do not match
// -1, so a missing state starts no movement.
S32 s_state(const char* key)
{
  U32 v = 0;
  return s_read(key, &v) ? (S32)v : -1;
}

bool s_isTrue(const char* key)
{
  U32 v = 0;
  return s_read(key, &v) && v != 0;
}

// The unit holding the link commands the anchors; one that reaches them through another unit
// only writes the items.
bool s_isMaster(void) { return DD_BLUETOOTH_bVarekIsConnected() != FALSE; }

// The states in which the speed alarm may stay on. State 4 is left out here, while s_between1And6
// includes it.
bool s_out(S32 s) { return s == 1 || s == 2 || s == 3 || s == 5 || s == 6; }

// A relevant anchor (the left one, with a pair also the right one) in one of the states.
bool s_relevantIn(bool (*pred)(S32))
{
  // With one anchor 'CBTR' is not looked at, so a value left there by an earlier pair has no
  // influence.
  const int r = s_v.eSearchResult.load();
  if (r == VAREK_NOT_FOUND) return false;
  if (pred(s_state("CBTL"))) return true;
  return r == PAIRED_VAREKS && pred(s_state("CBTR"));
}

// Mails the settings task, whose mailbox is found through 'TNVR', a request to store an item. The
// message carries the key and not the value, so the item must be written before this call.
void s_persist(FOURCHARID key)
{
  U32 mbox = 0;
  if (!H_DATABASE_bFetchU32(FCC("TNVR"), &mbox, nullptr, nullptr)) {
    log_me("varek: no settings store to persist %.4s", (const char*)&key);
    return;
  }
  auto* m = (MSG_NVRAM_WRITE_TO_NVR*)H_MEMORY_pvCalloc(1, sizeof(MSG_NVRAM_WRITE_TO_NVR));
  if (m == nullptr) return;
  m->Header.Cmd = CMD_ID_WRITE_TO_NVR;
  m->id = key;
  // A sent message belongs to the receiver. Only a failed send leaves it here to be freed.
  if (L_MBOX_Send((MBOX)mbox, &m->Header.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
}

// Splits the 48-bit address over two items: 12:34:56:78:9A:BC gives 'SBT1' 0x1234 and 'SBT2'
// 0x56789ABC. Text that does not parse stores 0 in both, which T_BTNC_vStoredVarekAddress reads as
// no address.
void s_storeAddress(const char* pcText)
{
  const U64 mac = T_BTNC_u64ParseVarekAddress(pcText);
  s_v.u64ConnectedMac = mac;
  s_u32("SBT1", (U32)(mac >> 32));
  s_u32("SBT2", (U32)mac);
  s_persist(FCC("SBT1"));
  s_persist(FCC("SBT2"));
}

// The text is also the key by which T_MESSAGEBOX_vRemoveAllMatching finds the box again, so
// showing and removing must use the same string. The same holds for s_connectingText.
const char* s_searchHint(void)
{
  return s_g("Simultaneously press and hold the up and down arrow buttons for 2 seconds on any Varek in order to pair to ORNAX.",
             "Press the Pair button on the Skarvo. The blue pair light will illuminate to indicate pair mode is active.");
}
const char* s_connectingText(void) { return s_g("Connecting Varek . . .", "Connecting Skarvo . . ."); }

// The exchange lets one caller remove the box when several threads get here, and makes the call
// harmless when no box is up.
void s_removeConnecting(void)
{
  if (s_v.bConnectingShown.exchange(false)) T_MESSAGEBOX_vRemoveAllMatching(s_connectingText());
}

// Takes the place of the search hint. While the connecting box is up, further calls add no second
// one.
void s_showConnecting(void)
{
  if (s_v.bSearchHintShown.exchange(false)) T_MESSAGEBOX_vRemoveAllMatching(s_searchHint());
  if (s_v.bConnectingShown.exchange(true)) return;
  const char* line = s_connectingText();
  T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage(nullptr, &line, 1, nullptr, nullptr, nullptr, nullptr, nullptr, 0, TRUE, TRUE);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void s_message(const char* text) { T_MESSAGEBOX_vSetupBasicMessage(text, kMessageSec); }

void s_connectedMessage(bool connected)
{
  s_message(connected ? s_n("Varek Connected", "Vareks Connected", "Skarvo Connected", "Skarvos Connected")
                      : s_n("Varek Disconnected", "Vareks Disconnected", "Skarvo Disconnected", "Skarvos Disconnected"));
}

// ---- commands

struct SIDES {
  // Number of entries used in both arrays. state[i] and command[i] belong to the same side.
  int n;
  const char* state[2];
  const char* command[2];
};

// Turns 'STAT' into the state and command items of the sides to move. One anchor is always the
// left side, whatever 'STAT' says; with a pair and no valid 'STAT' the result has no sides, and
// s_command then writes nothing.
SIDES s_sides(void)
{
  U32 t = 0;
  S32 target = s_read("STAT", &t) ? (S32)t : -1;
  if (s_single()) target = varekTargetLeft;
  switch (target) {
    case varekTargetLeft: return {1, {"CBTL", nullptr}, {"STUL", nullptr}};
    case varekTargetRight: return {1, {"CBTR", nullptr}, {"STUR", nullptr}};
    case varekTargetAll: return {2, {"CBTL", "CBTR"}, {"STUL", "STUR"}};
    default: return {0, {nullptr, nullptr}, {nullptr, nullptr}};
  }
}

// Pauses the sides whose state is one of the pre-pause states (one 250-ms wait after), then
// writes the command to every side.
void s_command(BluetoothCommand cmd, std::initializer_list<S32> prePause)
{
  s_good();
  // Commands travel as items: a write to 'STUL' or 'STUR' comes back through
  // T_BTNC_vHandleVarekNewData, and the unit that holds the link passes it to the profile. The
  // same path therefore serves a unit that reaches the anchors through another one.
  const SIDES s = s_sides();
  bool paused = false;
  for (int i = 0; i < s.n; i++) {
    const S32 st = s_state(s.state[i]);
    for (S32 p : prePause)
      if (st == p) {
        // Only a side that is in one of the listed states is paused. For a retract with the left
        // side deploying and the right side home, the left gets a pause, and 250 ms later both get
        // the retract.
        s_u32(s.command[i], BLUETOOTH_COMMAND_ANCHOR_PAUSE);
        paused = true;
      }
  }
  // One wait covers both sides. Without it the new command would overwrite the pause in the same
  // item at once.
  if (paused) s_sleep(250);
  for (int i = 0; i < s.n; i++) s_u32(s.command[i], (U32)cmd);
}

// ---- the long press of the info key

void s_quickStep(const char* const* commands, int n, S32 state)
{
  auto write = [&](U32 c) {
    for (int i = 0; i < n; i++) s_u32(commands[i], c);
  };
  // One key steps through the movement according to the anchor's state: 0 and 5 deploy, 1, 4 and 9
  // pause, 2 and 3 retract. State 7 is refused with the bad click; any other value, such as -1 for
  // a missing state, does nothing and gives no click.
  switch (state) {
    case 0:
    case 5: s_good(); write(BLUETOOTH_COMMAND_ANCHOR_DEPLOY); break;
    case 1:
    case 4:
    case 9: s_good(); write(BLUETOOTH_COMMAND_ANCHOR_PAUSE); break;
    case 2:
    case 3: s_good(); write(BLUETOOTH_COMMAND_ANCHOR_RETRACT); break;
    // State 6 needs a pause before the retract, with the same 250 ms between the two writes as in
    // s_command.
    case 6:
      s_good();
      write(BLUETOOTH_COMMAND_ANCHOR_PAUSE);
      s_sleep(250);
      write(BLUETOOTH_COMMAND_ANCHOR_RETRACT);
      break;
    case 7: s_bad(); break;
    default: break;
  }
}

// Quick deploy and retract with one key, for the older anchors only. It needs a link, either held
// here ('IBTT') or through another unit ('YBTT').
void s_longInfo(void)
{
  if (s_newer()) {
    s_bad();
    return;
  }
  if (!s_isTrue("IBTT") && !s_isTrue("YBTT")) {
    s_bad();
    return;
  }
  U32 t = varekTargetAll;
  s_read("STAT", &t);
  const S32 left = s_state("CBTL"), right = s_state("CBTR");
  // One anchor is always the left. With a pair, 'STAT' 0 is left, 1 is right and any other value
  // is both.
  int target = s_single() ? varekTargetLeft : t == 0 ? varekTargetLeft : t == 1 ? varekTargetRight : varekTargetAll;
  static const char* const kLeft[] = {"STUL"};
  static const char* const kRight[] = {"STUR"};
  static const char* const kBoth[] = {"STUL", "STUR"};
  // With both sides as target, each gets the same step, taken from the state of one anchor only:
  // the right one unless the link is known to be held by the left. If left holds the link in state
  // 0 and right is in state 2, both get a deploy.
  if (target == varekTargetLeft) s_quickStep(kLeft, 1, left);
  else if (target == varekTargetRight) s_quickStep(kRight, 1, right);
  else s_quickStep(kBoth, 2, s_v.eMasterDesignation.load() != varekDesignationLeft ? right : left);
}

// ---- speed alarm

void s_clearAlarm(void) { U_VAREK_SPEEDALARM_vClearSpeedAlarm(VAREK_SPEED_SOURCE_LOCAL_SPEED); }

// Hands the current speed and the limit of 5 x 0.44704 = 2.2352 m/s to the alarm module, which
// takes the decision.
void s_compare(void)
{
  U_VAREK_SPEEDALARM_vCompareNewSpeedAgainstAlarmSetPoint(VAREK_SPEED_SOURCE_LOCAL_SPEED, s_v.fCurrentSpeed.load(),
                                                          kSpeedAlarmSetPoint);
}

// Includes state 4, unlike s_out, and so also accepts anchors for which s_onSpeed would clear the
// alarm.
bool s_between1And6(S32 s) { return s >= 1 && s <= 6; }

// 'STAR' as remembered, or as stored when the task has not heard it change since start-up.
bool s_retractAlarmOn(void) { return s_v.bRetractAlarm.load() || s_isTrue("STAR"); }
// Both the remembered and the stored setting must allow it. A missing 'STRS' counts as on.
bool s_autoReconnectOn(void)
{
  U32 v = 1;
  return s_v.bAutoReconnect.load() && (!s_read("STRS", &v) || v != 0);
}

// Switching the alarm off clears it at once. Switching it on matters only with an anchor in states
// 1 to 6: below the limit the comparison is made immediately, at or above it only after a delay of
// 5 seconds.
void s_onRetractAlarm(bool on)
{
  s_v.bRetractAlarm = on;
  if (!on) {
    s_clearAlarm();
    return;
  }
  if (!s_relevantIn(s_between1And6)) return;
  if (s_v.fCurrentSpeed.load() < kSpeedAlarmSetPoint) {
    s_compare();
    return;
  }
  T_BTNC_vStartTimer(SEMA_VAREK_SPEED_ALARM_TIMER, 5);
  // From here on s_onSpeed makes no comparison; the timer's semaphore does it in
  // T_BTNC_vHandleVarekSema and then clears the flag. Without the flag the next speed report would
  // cut the delay short.
  s_v.bSpeedAlarmWait = true;
}

// The speed item is a float, so it is fetched from the database instead of being taken from the
// U32 that comes with the mail.
void s_onSpeed(void)
{
  F32 f = 0.0f;
  H_DATABASE_bFetchFloat(FCC("ISPD"), &f, nullptr, nullptr);
  s_v.fCurrentSpeed = f;
  // With no anchor out there is nothing to warn about, and an alarm that is already on is cleared
  // even while the delay is running.
  if (s_v.eSearchResult.load() == VAREK_NOT_FOUND || !s_relevantIn(s_out)) {
    s_clearAlarm();
    return;
  }
  if (!s_v.bSpeedAlarmWait.load() && s_retractAlarmOn()) s_compare();
}

// Runs on each change of 'CBTL' or 'CBTR'. The lost-anchor check comes first because it may set
// 'STAT' back to both sides, before the menus are refreshed.
void s_onState(void)
{
  T_BTNC_vCheckVarekState();
  T_BTNC_vSyncManualState();
  T_BTNC_vRefreshVarekUpDownPauseMenu();
  T_BTNC_vDisplayVarekStatusBanner(TRUE);
  if (!s_relevantIn(s_out)) s_clearAlarm();
}

// ---- heartbeat

void s_heartbeat(void)
{
  // Supervises the link while there is one and tries to get it back while there is none. The timer
  // is one-shot, so each path that wants another heartbeat has to start it again.
  T_BTNC_vStopTimer(SEMA_VAREK_CONNECTION_HB);
  // During a software update the counter stands still and no check is sent, so a silent anchor is
  // not taken for a lost one.
  if (s_v.bSoftwareUpdate.load()) {
    T_BTNC_vStartTimer(SEMA_VAREK_CONNECTION_HB, kHeartbeatSec);
    return;
  }
  if (DD_BLUETOOTH_bVarekIsConnected()) {
    // A stop request drops an existing link at once, without waiting for the counter.
    bool lost = s_v.bTimerStop.load();
    if (!lost) {
      // From 0, the first heartbeat stores 10 and waits 10 seconds. The next gives 11, and from
      // then on the check is repeated each second: 12, 13, 14. At 15 the link is lost, about 14
      // seconds after the first check, unless the counter was set to 0 in between.
      const U32 n = s_v.u32LastConnection.load() + 1;
      if (n >= 15) {
        lost = true;
      } else {
        s_v.u32LastConnection = n <= 10 ? s_v.u32LastConnection.load() + 10 : n;
        s_calls().vCheckConnection();
        T_BTNC_vStartTimer(SEMA_VAREK_CONNECTION_HB, n <= 10 ? kHeartbeatSec : 1);
      }
    }
    if (lost) {
      // Both states become unavailable and both link items false, so the menus, banner and
      // commands no longer rely on the last reported values.
      DD_BLUETOOTH_bDisConnectVarek();
      s_v.u32LastConnection = 0;
      s_u32("CBTL", varekStateNotAvailable);
      s_u32("CBTR", varekStateNotAvailable);
      s_bool("IBTT", FALSE);
      s_bool("YBTT", FALSE);
      s_connectedMessage(false);
      // The next heartbeat then finds no link and tries to reconnect. After a stop request it is
      // not started, so the anchor stays disconnected.
      if (!s_v.bTimerStop.load()) T_BTNC_vStartTimer(SEMA_VAREK_CONNECTION_HB, kHeartbeatSec);
      s_v.bTimerStop = false;
    }
    return;
  }
  const bool force = s_v.bForceReconnect.load();
  if (!s_v.bTimerStop.load()) {
    // A forced reconnect comes from the user and skips the checks of 'IBTS', 'YBTT' and the
    // automatic-reconnect setting.
    if (force) {
      T_BTNC_vReconnectVarek(TRUE);
    } else if (!s_isTrue("IBTS")) {
      // Set before the attempt, so that T_BTNC_vReconnectVarek shows neither the connecting box
      // nor a failure message for a background retry.
      s_v.bPostSWUpdateReconnected = true;
      if (!s_isTrue("YBTT") && s_autoReconnectOn()) T_BTNC_vReconnectVarek(FALSE);
    }
    // Keeps retrying every 10 seconds until there is a link. A forced attempt is made once and is
    // not followed by another heartbeat from here.
    if (!DD_BLUETOOTH_bVarekIsConnected() && !force) T_BTNC_vStartTimer(SEMA_VAREK_CONNECTION_HB, kHeartbeatSec);
  }
  // Both requests count for one heartbeat only.
  s_v.bTimerStop = false;
  s_v.bForceReconnect = false;
}

// ---- scan results

void s_scanEnded(void)
{
  // The same semaphore arrives for three reasons, tested in this order: a reconnect is pending, a
  // pairing scan has to be started, or a pairing scan has finished. Changing the order would make
  // a leftover result look like a new request.
  s_v.bPostSWUpdateReconnected = false;
  if (s_v.bReconnect.load()) {
    // The anchor was forgotten while its reconnect was under way, so this signal must not connect
    // to it again.
    if (s_v.bForget.exchange(false)) return;
    if (DD_BLUETOOTH_bConnectVarek(FALSE)) {
      // The search result must be in place before s_single() is used below to choose the target.
      s_v.eSearchResult = DD_BLUETOOTH_eGetVarekSearchResult();
      s_u32("STAS", (U32)s_v.eSearchResult.load());
      s_bool("IBTT", TRUE);
      s_v.bReconnect = false;
      s_u32("STAT", s_single() ? varekTargetLeft : varekTargetAll);
    }
    return;
  }
  // The first signal, sent by T_BTNC_vStartVarekPairing, only starts the scan. The flag is gone
  // afterwards, so the next signal falls through to the result.
  if (s_v.bStartPairScan.exchange(false)) {
    if (s_v.bSearching.load()) {
      log_me("varek [%d] %s Searching in progress ...", __LINE__, __func__);
      return;
    }
    DD_BLUETOOTH_vScanForVarek();
    s_v.bSearching = true;
    return;
  }
  s_v.bSearching = false;
  if (s_v.bSearchHintShown.exchange(false)) T_MESSAGEBOX_vRemoveAllMatching(s_searchHint());
  s_removeConnecting();
  switch (DD_BLUETOOTH_eGetVarekSearchResult()) {
    // One anchor may be all there is or half of a pair not yet joined, so the user decides:
    // "Connect One" goes on to connect, "Connect Two" shows how to join them first.
    case SINGLE_VAREK: {
      s_v.eSearchResult = SINGLE_VAREK;
      s_u32("STAS", SINGLE_VAREK);
      const char* lines[2] = {s_g("One Varek Detected.", "One Skarvo Detected."),
                              s_g("Are you trying to connect one or two Vareks?", "Are you trying to connect one or two Skarvos?")};
      T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage("Confirm:", lines, 2, "Connect One", "Connect Two",
                                                           T_BTNC_vPairOneVarek, T_BTNC_vShowVarekPairInstructions, nullptr, 0,
                                                           TRUE, TRUE);
      break;
    }
    case PAIRED_VAREKS:
      // Set before T_BTNC_vPairOneVarek, which despite its name also connects a pair and takes its
      // texts and target from this value.
      s_v.eSearchResult = PAIRED_VAREKS;
      s_u32("STAS", PAIRED_VAREKS);
      T_BTNC_vPairOneVarek();
      break;
    default: {
      // An anchor reached through another unit stays in use, although the scan here found none.
      if (!s_isTrue("YBTT")) {
        s_v.eSearchResult = VAREK_NOT_FOUND;
        s_u32("STAS", VAREK_NOT_FOUND);
      }
      // Lets the user start pairing again.
      s_v.bConnectingInProcess = false;
      const char* line = s_g("No Vareks detected.", "No Skarvos detected.");
      T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage(nullptr, &line, 1, nullptr, "Confirm", nullptr,
                                                           T_BTNC_vVarekDummyActionGood, nullptr, 0, TRUE, TRUE);
      break;
    }
  }
}

// Completes a reconnect: the link counts as up only when the anchor has sent something, not when
// the driver accepted the request. For later messages the flag is already taken and nothing is
// repeated.
void s_firstMessage(void)
{
  if (s_v.bWaitingOnFirstMsg.exchange(false)) {
    // Ends the 20-second wait before the heartbeat takes over the supervision.
    T_BTNC_vStopTimer(SEMA_VAREK_FIRST_RX_TIMEOUT);
    T_BTNC_vStartTimer(SEMA_VAREK_CONNECTION_HB, kHeartbeatSec);
    s_v.eSearchResult = DD_BLUETOOTH_eGetVarekSearchResult();
    s_u32("STAS", (U32)s_v.eSearchResult.load());
    s_bool("IBTT", TRUE);
    s_v.bReconnect = false;
    s_connectedMessage(true);
    s_removeConnecting();
  }
  s_v.bReconnectInProgress = false;
}

// The driver accepted the reconnect but no message came. The link is closed and the reconnect
// tried again, which starts a new wait if the driver accepts it. If the first message won the
// race, the flag is already taken and the link stays.
void s_firstMessageTimeout(void)
{
  if (s_v.bWaitingOnFirstMsg.exchange(false)) {
    log_me("[%d]%s: Varek did not respond after connection attempt for some reason", __LINE__, __func__);
    T_BTNC_vStopTimer(SEMA_VAREK_FIRST_RX_TIMEOUT);
    DD_BLUETOOTH_bDisConnectVarek();
    s_v.u32LastConnection = 0;
    T_BTNC_vReconnectVarek(FALSE);
  }
  s_v.bReconnectInProgress = false;
}

// ---- items forwarded to the profile on the master

template <typename T>
bool s_changed(std::atomic<int>& last, T v)
{
  // Filters out values the anchor already has. The functions set in s_fillCalls store what the
  // anchor reports in the same fields, so an item that merely repeats a report is not sent back to
  // it.
  if (last.load() == (int)v) return false;
  last = (int)v;
  return true;
}

void s_leds(varekLedType type, varekIntensityType intensity)
{
  s_calls().bSetLeds(type, intensity);
}

// Intensity 0 gives type 0. Otherwise the remembered colour decides: 1 stays 1, and any other
// value, including the initial -1, gives 2.
varekLedType s_lightType(U32 brightness)
{
  if (brightness == 0) return (varekLedType)0;
  return s_v.eLightColor.load() == 1 ? (varekLedType)1 : (varekLedType)2;
}

void s_power(varekTargetType side, U32 v)
{
  const varekPowerType p = v != 0 ? varekPowerOn : varekPowerOff;
  s_calls().bSetAccessoryPower(side, p);
}

// Values other than deploy, retract and pause are ignored.
void s_userCommand(varekTargetType side, U32 v)
{
  const ANCHOR_PROFILE_CALLS& calls = s_calls();
  switch (v) {
    case BLUETOOTH_COMMAND_ANCHOR_DEPLOY: calls.bDeploy(side); break;
    case BLUETOOTH_COMMAND_ANCHOR_RETRACT: calls.bRetract(side); break;
    case BLUETOOTH_COMMAND_ANCHOR_PAUSE: calls.bPause(side); break;
    default: break;
  }
}

void s_manualMode(varekTargetType side, const char* stateKey, U32 v)
{
  // Sends the mode only when the anchor is not in it yet. This also ends the circle with
  // T_BTNC_vSyncManualState: an anchor that reports manual sets 'STML' to 1, and that write then
  // finds the state already manual and sends nothing.
  const bool manual = s_state(stateKey) == varekStateManual;
  if ((v != 0 && !manual) || (v == 0 && manual))
    s_calls().bSetManualMode(side, v ? TRUE : FALSE);
}

// Acts on changes only; exchange stores the new value and gives the old one to compare with.
void s_lowBattery(bool set)
{
  if (set == s_v.bLowBattery.exchange(set)) return;
  const char* text = s_v.bIsPro.load() ? "Skarvo low battery voltage detected. Active Anchoring is disabled."
                                       : "Skarvo low battery voltage detected.";
  if (set) {
    T_MESSAGEBOX_vSetupConfMessageNoTitle(text, nullptr, T_BTNC_vVarekDummyActionGood, FALSE, 0);
  } else {
    // Both texts are removed because 'SRIP' may have changed since the message was raised, and the
    // one chosen now need not be the one on screen.
    T_MESSAGEBOX_vRemoveAllMatching("Skarvo low battery voltage detected. Active Anchoring is disabled.");
    T_MESSAGEBOX_vRemoveAllMatching("Skarvo low battery voltage detected.");
  }
  // On a pro model the active-anchoring menu item is withdrawn while the battery is low and comes
  // back afterwards.
  if (s_v.bIsPro.load()) T_BTNC_vShowActiveAnchorItem(set ? FALSE : TRUE);
}

// Anchor connected here (IBTT) or through another unit (YBTT).
void s_linked(bool here, bool value)
{
  // Only the unit that holds the link runs a heartbeat. The message is shown here only for a link
  // through another unit, as the local connect and disconnect paths show their own.
  if (here && value) T_BTNC_vStartTimer(SEMA_VAREK_CONNECTION_HB, kHeartbeatSec);
  if (!here) s_connectedMessage(value);
  T_BTNC_vSetupVarekMenus(value ? TRUE : FALSE);
  T_BTNC_vCheckVarekState();
  T_BTNC_vRefreshVarekUpDownPauseMenu();
  T_BTNC_vRemoveVarekDeviceMenus();
  if (value) {
    // Keys of four characters each, joined without separators and walked in steps of four, so the
    // length must stay a multiple of four. They are registered once a link exists.
    static const char kKeys[] = "ISPDCBTLCBTRCTDLCTDR";
    for (const char* k = kKeys; k[0] != 0; k += 4)
      H_DATABASE_bRegisterForDataWithConditions(FOURCC(k[0], k[1], k[2], k[3]), M_BTNC, TRUE, TRUE, TRUE);
    T_BTNC_vSyncManualState();
    T_BTNC_vDisplayVarekStatusBanner(TRUE);
    // The lists are emptied before the device information is asked for, because
    // T_BTNC_vAddtoVarekNetworkDeviceList only inserts and would leave old entries beside new
    // ones.
    T_BTNC_vCleanupVarekDeviceList();
    if (DD_BLUETOOTH_bVarekIsConnected()) s_calls().bGetDeviceInfo();
  }
  T_SLP_CLIENT_vUpdateVarekService();
}

// Turns an item into a call of the anchor's profile, and must run only on the unit that holds the
// link. Settings pass through s_changed; movements, manual mode, colour and the swap of sides do
// not, so a repeated movement command is sent again.
void s_masterItem(FOURCHARID key, U32 value)
{
  const bool two = s_v.eSearchResult.load() == PAIRED_VAREKS;
  if (key == FCC("STAB")) {
    if (s_changed(s_v.eLightIntensity, value)) s_leds(s_lightType(value), (varekIntensityType)value);
  } else if (key == FCC("STAC")) {
    // The colour goes out together with the current brightness: colour 1 with 'STAB' 3 sends type
    // 1 at intensity 3, and with 'STAB' 0 it sends type 0.
    s_v.eLightColor = value == 1 ? 1 : 2;
    U32 b = 0;
    s_read("STAB", &b);
    s_leds(s_lightType(b), (varekIntensityType)b);
  } else if (key == FCC("STAP")) {
    if (s_changed(s_v.ePanel, value)) s_leds(varekLedPanel, (varekIntensityType)value);
  } else if (key == FCC("STAM")) {
    if (s_changed(s_v.eMode, value)) s_calls().bSetMode((varekModeType)value);
  } else if (key == FCC("STAI")) {
    const ANCHOR_PROFILE_CALLS& calls = s_calls();
    // The two anchors change sides first; only then are the settings initialised again.
    calls.bReverseDesignation();
    calls.vReInitSettings();
  } else if (key == FCC("STML")) {
    s_manualMode(varekTargetLeft, "CBTL", value);
  } else if (key == FCC("STMR")) {
    s_manualMode(varekTargetRight, "CBTR", value);
  } else if (key == FCC("STUL")) {
    s_userCommand(varekTargetLeft, value);
  } else if (key == FCC("STUR")) {
    s_userCommand(varekTargetRight, value);
  } else if (key == FCC("STAX")) {
    // 'STAX' is the switch for a single anchor, 'STXL' and 'STXR' are those for a pair. The anchor
    // count is tested before s_changed, so an item that does not apply leaves the remembered value
    // alone.
    if (s_single() && s_changed(s_v.eLeftPower, value != 0 ? varekPowerOn : varekPowerOff)) s_power(varekTargetLeft, value);
  } else if (key == FCC("STXL")) {
    if (two && s_changed(s_v.eLeftPower, value != 0 ? varekPowerOn : varekPowerOff)) s_power(varekTargetLeft, value);
  } else if (key == FCC("STXR")) {
    if (two && s_changed(s_v.eRightPower, value != 0 ? varekPowerOn : varekPowerOff)) s_power(varekTargetRight, value);
  } else if (key == FCC("SRAA")) {
    // From here on the settings are sent through U_ANCHOR_CONTROL_PROFILE directly, not through
    // the table that s_calls returns.
    if (s_changed(s_v.eActive, value)) U_ANCHOR_CONTROL_PROFILE_bSetActiveAnchoring((varekActiveAnchoringType)value);
  } else if (key == FCC("IRSP")) {
    if (s_changed(s_v.eSpeed, value)) U_ANCHOR_CONTROL_PROFILE_bSetAnchorSpeed((varekSpeedType)value);
  } else if (key == FCC("IRLS")) {
    if (s_changed(s_v.nLow, value)) U_ANCHOR_CONTROL_PROFILE_bSetLowSpeed(value);
  } else if (key == FCC("IRMS")) {
    if (s_changed(s_v.nMedium, value)) U_ANCHOR_CONTROL_PROFILE_bSetMediumSpeed(value);
  } else if (key == FCC("IRHS")) {
    if (s_changed(s_v.nHigh, value)) U_ANCHOR_CONTROL_PROFILE_bSetHighSpeed(value);
  } else if (key == FCC("IJSD")) {
    if (s_changed(s_v.nDeploy, value)) U_ANCHOR_CONTROL_PROFILE_bSetDeploySensitivity((S32)value, varekTargetLeft);
  } else if (key == FCC("IJRD")) {
    if (s_changed(s_v.nDeployRight, value)) U_ANCHOR_CONTROL_PROFILE_bSetDeploySensitivity((S32)value, varekTargetRight);
  } else if (key == FCC("IJSS")) {
    if (s_changed(s_v.nStow, value)) U_ANCHOR_CONTROL_PROFILE_bSetStowSensitivity((S32)value, varekTargetLeft);
  } else if (key == FCC("IJRS")) {
    if (s_changed(s_v.nStowRight, value)) U_ANCHOR_CONTROL_PROFILE_bSetStowSensitivity((S32)value, varekTargetRight);
  }
}


// The question before manual retract mode goes on, in the generation's words: No and Yes as given.
void s_askManualRetractOn(MESSAGEBOX_FUNCTION no, MESSAGEBOX_FUNCTION yes)
{
  static const char* const kNewer[] = {
      "Enable manual retract mode?", "Operations of the Skarvo are disabled while Manually Retract mode is On.", "Attention:",
      "To manually retract the Skarvo, refer to the user manual for instructions on opening the bypass valve."};
  static const char* const kOlder[] = {"Enable manual retract mode?",
                                       "1. Remove rubber cap to access the manual retraction hex bolt.",
                                       "2. Using a 7/16\" (11mm) socket wrench, crank in a clockwise direction.",
                                       "3. Crank until Varek spike is fully retracted.",
                                       "4. Important: Turn the manual retract mode OFF before using your Varek again."};
  // The line count must match the chosen array: 4 for the newer anchors, 5 for the older ones.
  const bool newer = s_newer();
  T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage("Confirm:", newer ? kNewer : kOlder, newer ? 4 : 5, "No", "Yes", no, yes,
                                                       nullptr, 0, FALSE, FALSE);
}

// The manual-retract switch of one side of a pair ('STM1' left, 'STM2' right).
void s_manualSwitch(bool right, U32 value)
{
  // Asks only when the switch and the anchor disagree. When T_BTNC_vSyncManualState sets the
  // switch to what the anchor reports, no question appears.
  const S32 state = s_state(right ? "CBTR" : "CBTL");
  // The user has already moved the switch, so "No" needs a function that turns it back.
  MESSAGEBOX_FUNCTION cancel = right ? T_BTNC_vCancelManualRetractRightVarek : T_BTNC_vCancelManualRetractLeftVarek;
  if (value != 0 && state != varekStateManual) {
    s_askManualRetractOn(cancel, right ? T_BTNC_vHandleRightVarekManualRetractOn : T_BTNC_vHandleManualRetractOn);
  } else if (value == 0 && state == varekStateManual) {
    const char* line = "Disable manual retract mode?";
    T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage(
        "Confirm:", &line, 1, "No", "Yes", cancel,
        right ? T_BTNC_vHandleRightVarekManualRetractOff : T_BTNC_vHandleManualRetractOff, nullptr, 0, TRUE, TRUE);
  }
}

void s_userTip(void)
{
  // The newer anchors get no tip because s_longInfo refuses the long press for them.
  if (s_newer()) return;
  const char* line = "User Tip: Press and Hold the checkmark key to quickly deploy and retract Varek.";
  T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage("Varek", &line, 1, nullptr, "Confirm", nullptr,
                                                       T_BTNC_vVarekDummyActionGood, nullptr, 0, TRUE, TRUE);
}

// ---- device lists (under the dialog lock)

int s_listOf(const varekDeviceInfo& d)
{
  // Footswitches and handhelds go to the list of the anchor they are assigned to, where any
  // designation but left counts as right. All other devices share the classic list.
  if (d.ePeerType == varekPeerTypeFootswitch || d.ePeerType == varekPeerTypeHandheld)
    return d.eDesignation == varekDesignationLeft ? VAREK_DEVICE_INDEX_LEFT_VAREK : VAREK_DEVICE_INDEX_RIGHT_VAREK;
  return VAREK_DEVICE_INDEX_CLASSIC;
}

// Connected devices come first, then the type decides: a connected type 3 has key 3, a
// disconnected type 1 has 257. This relies on type numbers below 256.
int s_sortKey(const VAREK_DEVICE_ITEM* e) { return (int)e->eVarekId + (e->bStatusConnected ? 0 : 256); }

// The caller holds the dialog lock, and the list owns the item from here on. Entries with equal
// keys keep the order in which they came, as the search passes over them.
void s_insertSorted(VAREK_DEVICE_MENU& list, VAREK_DEVICE_ITEM* item)
{
  VAREK_DEVICE_ITEM* at = list.pHeadItem;
  while (at != nullptr && s_sortKey(at) <= s_sortKey(item)) at = at->pNextItem;
  item->pNextItem = at;
  // Without a following entry the item goes behind the tail; in an empty list it becomes both head
  // and tail.
  item->pPrevItem = at != nullptr ? at->pPrevItem : list.pTailItem;
  if (item->pPrevItem != nullptr) item->pPrevItem->pNextItem = item;
  else list.pHeadItem = item;
  if (at != nullptr) at->pPrevItem = item;
  else list.pTailItem = item;
  list.numMenuItems++;
}

// Only the newer anchors come as a pro model, which the name tells: 'SRIP' follows it.
void s_notePro(const char* pcName)
{
  // Starts from the stored item instead of the remembered flag, so 'SRIP' is written only when it
  // really differs from what the name says.
  s_v.bIsPro = s_isTrue("SRIP");
  const bool pro = strstr(pcName, "Pro") != nullptr || strstr(pcName, "AA") != nullptr;
  if (pro && !s_v.bIsPro.load()) s_bool("SRIP", TRUE);
  else if (!pro && s_v.bIsPro.load()) s_bool("SRIP", FALSE);
  s_v.bIsPro = pro;
}

// The caller holds the dialog lock. The menu state is left alone, so an open dialog stays open and
// shows the entries that arrive next.
void s_emptyLists(void)
{
  for (VAREK_DEVICE_MENU& l : s_lists) {
    for (VAREK_DEVICE_ITEM* e = l.pHeadItem; e != nullptr;) {
      // The link is read before the entry is freed.
      VAREK_DEVICE_ITEM* next = e->pNextItem;
      H_MEMORY_vFree(e);
      e = next;
    }
    l = VAREK_DEVICE_MENU{};
  }
  s_ctrl.bConfirm = FALSE;
  // Would otherwise point at a freed entry.
  s_ctrl.pActiveItem = nullptr;
  s_ctrl.eVarekDialogState = VAREK_DIALOG_HIDDEN;
  for (VAREK_TAB_MENU_CTRL& t : s_ctrl.tabCtrl) t.bActive = FALSE;
}

}  // namespace

// ---- driver hooks

BOOLEAN T_BTNC_bSWUpdateInProgress(void) { return s_v.bSoftwareUpdate.load() ? TRUE : FALSE; }
// Starts the silence count again; without such calls s_heartbeat would drop a working link after
// about 14 seconds.
void T_BTNC_vResetLastVarekConnectionTimeout(void) { s_v.u32LastConnection = 0; }
U32 T_BTNC_u32VarekHeartbeatCount(void) { return s_v.u32LastConnection.load(); }

// ---- commands

void T_BTNC_vVarekPause(void) { s_command(BLUETOOTH_COMMAND_ANCHOR_PAUSE, {}); }
// A side that is retracting is paused first; see s_command.
void T_BTNC_vVarekDeploy(void) { s_command(BLUETOOTH_COMMAND_ANCHOR_DEPLOY, {varekStateRetracting}); }
void T_BTNC_vVarekRetract(void)
{
  s_command(BLUETOOTH_COMMAND_ANCHOR_RETRACT, {varekStateDeploying, varekStateDeployingBreak, varekStateStop});
}

// Acts on every anchor in use whatever 'STAT' selects, and pauses without looking at the state.
// There is no key click, because no key was pressed.
void T_BTNC_vVarekSpeedAlarmRetract(void)
{
  const int r = s_v.eSearchResult.load();
  if (r == VAREK_NOT_FOUND) return;
  s_u32("STUL", BLUETOOTH_COMMAND_ANCHOR_PAUSE);
  if (r == PAIRED_VAREKS) s_u32("STUR", BLUETOOTH_COMMAND_ANCHOR_PAUSE);
  // Both pauses are written before the one wait, so a pair starts to retract together.
  s_sleep(250);
  s_u32("STUL", BLUETOOTH_COMMAND_ANCHOR_RETRACT);
  if (r == PAIRED_VAREKS) s_u32("STUR", BLUETOOTH_COMMAND_ANCHOR_RETRACT);
}

BOOLEAN T_BTNC_bSingleVarekConnected(void) { return s_single() ? TRUE : FALSE; }

BOOLEAN T_BTNC_bIsVarekDeployed(void) { return s_relevantIn(s_between1And6) ? TRUE : FALSE; }

// The newer anchors can be updated in any state. An older one must be home, and with a pair it is
// the state of the anchor that holds the link that counts.
BOOLEAN T_BTNC_bVarekSoftwareUpdatable(void)
{
  const int r = s_v.eSearchResult.load();
  if (r == VAREK_NOT_FOUND) return FALSE;
  if (s_newer()) return TRUE;
  const char* key = r == PAIRED_VAREKS && s_v.eMasterDesignation.load() != varekDesignationLeft ? "CBTR" : "CBTL";
  return s_state(key) == varekStateHome ? TRUE : FALSE;
}

void T_BTNC_vStartVarekSoftwareUpdate(int iFileSize)
{
  s_calls().vStartSwUpdate(iFileSize);
  // From now on the heartbeat neither counts nor checks, until
  // T_BTNC_vResetSoftwareUpdateProgressFlag or SEMA_RESTART_VAREK_TIMER clears the flag.
  s_v.bSoftwareUpdate = true;
}

void T_BTNC_vResetSoftwareUpdateProgressFlag(void)
{
  s_v.bSoftwareUpdate = false;
  // Stopped and started again, so that the first heartbeat after the update comes a full period
  // from now.
  T_BTNC_vStopTimer(SEMA_VAREK_CONNECTION_HB);
  T_BTNC_vStartTimer(SEMA_VAREK_CONNECTION_HB, kHeartbeatSec);
}

void T_BTNC_vVarekDummyActionGood(void) { s_good(); }
void T_BTNC_vVarekDummyActionBad(void) { s_bad(); }

// ---- pairing

U64 T_BTNC_u64ParseVarekAddress(const char* pcText)
{
  // Reads 17 characters with exactly 12 hex digits, in either case, and returns 0 for anything
  // else: "12:34:56:78:9a:bc" gives 0x123456789ABC. A shorter text ends in the rejecting branch at
  // its terminator, so nothing behind it is read; that also rejects 12 digits without colons.
  if (pcText == nullptr) return 0;
  U64 v = 0;
  int digits = 0;
  for (int i = 0; i < 17; i++) {
    const char c = pcText[i];
    if (c == ':') continue;
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return 0;
    v = (v << 4) | (U64)d;
    digits++;
  }
  // Colons may stand anywhere, so the digit count is what catches a wrong arrangement.
  return digits == 12 ? v : 0;
}

// The reverse of s_storeAddress, in capitals: 17 characters and the terminator fill the 18 bytes.
// The text is empty if an item is missing or the address is 0, which callers take as no anchor
// stored.
void T_BTNC_vStoredVarekAddress(char acText[18])
{
  U32 hi = 0, lo = 0;
  acText[0] = 0;
  if (!s_read("SBT1", &hi) || !s_read("SBT2", &lo) || (hi == 0 && lo == 0)) return;
  snprintf(acText, 18, "%02X:%02X:%02X:%02X:%02X:%02X", (unsigned)(hi >> 8) & 0xFF, (unsigned)hi & 0xFF,
           (unsigned)(lo >> 24) & 0xFF, (unsigned)(lo >> 16) & 0xFF, (unsigned)(lo >> 8) & 0xFF, (unsigned)lo & 0xFF);
}

// Connects what the scan found, one anchor or a pair. It runs from s_scanEnded for a pair and as
// the "Connect One" callback for a single anchor.
void T_BTNC_vPairOneVarek(void)
{
  // Taken before the connect, so the target set afterwards belongs to the search result the user
  // saw.
  const bool one = s_single();
  log_me("varek: connecting, search result %d", s_v.eSearchResult.load());
  s_showConnecting();
  const bool ok = DD_BLUETOOTH_bConnectVarek(TRUE) != FALSE;
  s_bool("STAF", TRUE);
  // The address is stored whether or not the connect succeeded, and is what later reconnects use.
  s_storeAddress(DD_BLUETOOTH_pGetConnectedVarekMacAddress());
  if (ok) {
    s_u32("STAT", one ? varekTargetLeft : varekTargetAll);
    s_bool("IBTT", TRUE);
    s_connectedMessage(true);
  } else {
    s_bool("IBTT", FALSE);
    // Without this the next heartbeat would start to reconnect in the background, right after the
    // user was told that pairing failed.
    s_v.bTimerStop = true;
    s_message(s_n("Not able to connect Varek.", "Not able to connect Vareks.", "Not able to connect Skarvo.",
                  "Not able to connect Skarvos."));
  }
  s_removeConnecting();
  s_v.bConnectingInProcess = false;
}

void T_BTNC_vShowVarekPairInstructions(void)
{
  // The user has to join the anchors first and then pair again, so pairing must be allowed again.
  s_v.bConnectingInProcess = false;
  static const char* const kNewer[] = {
      "On either Skarvo, press the Pair button. ", "On the other Skarvo, press the Pair button.",
      "Both Skarvos will beep three times and the mode lights will flash green.", "Press the Up button on the starboard Skarvo.",
      "The mode light will illuminate green and the port Skarvo's light will illuminate red."};
  static const char* const kOlder[] = {
      "Pair Vareks together before you connect the Vareks to the ORNAX unit.",
      "1. Simultaneously press and hold the up and down arrow buttons on each Varek for 2 seconds.",
      "2. When the green light is flashing, press the up arrow button on the right/starboard Varek.",
      "3. Retry Pair Device menu on ORNAX."};
  const bool newer = s_newer();
  // The line count follows the chosen array: 5 for the newer anchors, 4 for the older ones.
  T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage(nullptr, newer ? kNewer : kOlder, newer ? 5 : 4, nullptr, "Confirm", nullptr,
                                                       T_BTNC_vVarekDummyActionGood,
                                                       newer ? &HowToPairSkarvosTogether : &HowToPairVareksTogether, 0,
                                                       FALSE, TRUE);
}

// Starts a reconnect to the stored anchor. Success is not known on return: s_firstMessage
// completes it, or s_firstMessageTimeout tries again after 20 seconds.
void T_BTNC_vReconnectVarek(BOOLEAN bForceReconnect)
{
  s_v.bReconnectInProgress = true;
  char text[18];
  T_BTNC_vStoredVarekAddress(text);
  // Nothing has been paired, so there is nothing to reconnect to, and no box or message appears.
  if (text[0] == 0) {
    s_v.bReconnectInProgress = false;
    return;
  }
  const U64 mac = T_BTNC_u64ParseVarekAddress(text);
  s_v.u64ConnectedMac = mac;
  s_v.bReconnect = true;
  // Background retries from the heartbeat stay quiet.
  if (!s_v.bPostSWUpdateReconnected.load()) s_showConnecting();
  // Set before the driver is called, because the anchor's first message may arrive before the call
  // returns and would otherwise be missed.
  s_v.bWaitingOnFirstMsg = true;
  if (DD_BLUETOOTH_bReconnectVarek(mac, bForceReconnect)) {
    T_BTNC_vStartTimer(SEMA_VAREK_FIRST_RX_TIMEOUT, 20);
  } else {
    s_v.bWaitingOnFirstMsg = false;
    // A refused request is reported if the user forced it or the attempt was not a quiet one.
    if (bForceReconnect || !s_v.bPostSWUpdateReconnected.load())
      s_message(s_n("Not able to connect Varek.", "Not able to connect Vareks.", "Not able to connect Skarvo.",
                    "Not able to connect Skarvos."));
    // Only on failure. After an accepted request the box stays until the first message arrives.
    s_removeConnecting();
  }
  s_v.bReconnectInProgress = false;
}

// Forgets the paired anchor on this unit: driver, stored address, link and search result. The
// order matters, as the driver needs the address text before the items are cleared.
void T_BTNC_vProcessForgetVarek(void)
{
  // A reconnect is still pending; the flag makes s_scanEnded drop its result.
  if (s_v.bReconnect.load()) s_v.bForget = true;
  char text[18];
  T_BTNC_vStoredVarekAddress(text);
  if (text[0] != 0) DD_Bluetooth_vForgetDevice(text);
  s_v.u64ConnectedMac = 0;
  s_u32("SBT1", 0);
  s_u32("SBT2", 0);
  s_bool("STAF", FALSE);
  s_persist(FCC("SBT1"));
  s_persist(FCC("SBT2"));
  s_v.bTimerStop = true;
  // The anchors are still reached through another unit, so the state items, search result and
  // menus must stay.
  if (!s_isMaster() && s_isTrue("YBTT")) {
    T_BTNC_vSetupVarekMenus(TRUE);
    return;
  }
  DD_BLUETOOTH_bDisConnectVarek();
  s_bool("IBTT", FALSE);
  s_u32("CBTL", varekStateNotAvailable);
  s_u32("CBTR", varekStateNotAvailable);
  H_DATABASE_bUpdateValueFloat(FCC("CTDL"), 0.0f, P_NORMAL);
  H_DATABASE_bUpdateValueFloat(FCC("CTDR"), 0.0f, P_NORMAL);
  DD_BLUETOOTH_vStopScanForVarek();
  s_v.eSearchResult = VAREK_NOT_FOUND;
  // Runs one more heartbeat with bTimerStop set: it stops the timer, attempts no reconnect and
  // clears the flag.
  L_SEMA_Signal(SEMA_VAREK_CONNECTION_HB);
}


// ---- menu actions needing the task's state

void T_BTNC_vStartVarekPairing(void)
{
  // Whether the anchor is a pro model is found out anew from its name, in s_notePro.
  s_bool("SRIP", FALSE);
  s_v.bIsPro = false;
  if (s_v.bConnectingInProcess.load()) {
    s_bad();
    return;
  }
  s_good();
  s_sleep(1000);
  // The flags are prepared before the semaphore is signalled. With bReconnect still set,
  // s_scanEnded would connect to the old anchor instead of starting the scan.
  s_v.bReconnect = false;
  s_v.bConnectingInProcess = true;
  s_v.bStartPairScan = true;
  s_v.bTimerStop = false;
  s_v.bForget = false;
  // No old address may stay with the driver while a new anchor is being looked for.
  DD_BLUETOOTH_vSetVarekReconnectAddress(0);
  // A hint from an earlier attempt is removed before the new one is raised.
  if (s_v.bSearchHintShown.exchange(false)) {
    T_MESSAGEBOX_vRemoveAllMatching(s_searchHint());
    s_removeConnecting();
  }
  const char* line = s_searchHint();
  T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage(nullptr, &line, 1, nullptr, nullptr, nullptr, nullptr,
                                                       s_newer() ? &InitialPair_Skarvo : &InitialPair, 0, TRUE, TRUE);
  s_v.bSearchHintShown = true;
  // The task starts the scan in s_scanEnded; this function only prepares it.
  L_SEMA_Signal(SEMA_BT_SCAN_FOR_VAREK);
}

void T_BTNC_vRequestVarekReconnect(void)
{
  if (s_v.bReconnectInProgress.load()) {
    s_bad();
    return;
  }
  s_good();
  // Set before the signal, because the heartbeat reads it to tell a user's request from a periodic
  // retry. The heartbeat then does the reconnect on the task's thread.
  s_v.bForceReconnect = true;
  s_showConnecting();
  L_SEMA_Signal(SEMA_VAREK_CONNECTION_HB);
}

// Opens the device list. The old entries are dropped and new ones requested first, so the dialog
// may open empty and fill as T_BTNC_vAddtoVarekNetworkDeviceList is called.
void T_BTNC_vVarekDeviceList(void)
{
  T_BTNC_vCleanupVarekDeviceList();
  if (DD_BLUETOOTH_bVarekIsConnected()) s_calls().bGetDeviceInfo();
  s_bool("YTDL", TRUE);
  {
    DialogLock hold;
    // Already open: neither keys nor layer are registered a second time.
    if (s_ctrl.eVarekMenuState != VAREK_MENU_NONE) return;
    s_ctrl.eVarekMenuState = VAREK_TAB_SELECT;
    // bKeysRegistered pairs this with T_BTNC_vRemoveVarekDeviceMenus, which unregisters the same
    // two key masks. A change to a mask must be made in both places.
    if (!s_ctrl.bKeysRegistered) {
      U_KEYBOARD_bRegisterKeys(M_BTNC, 0x1FF6F, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
      U_KEYBOARD_bRegisterKeys(M_BTNC, 0x10, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
      s_ctrl.bKeysRegistered = TRUE;
    }
    U_VIEW_bRegisterLayer(T_BTNC_vDrawVarekDeviceList, VAREK_DEVICE_LIST_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                          nullptr);
    s_ctrl.activeTab = VAREK_DEVICE_INDEX_CLASSIC;
    s_ctrl.pActiveItem = s_lists[VAREK_DEVICE_INDEX_CLASSIC].pHeadItem;
  }
  s_good();
}

void T_BTNC_vDrawVarekDeviceList(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  // Held for the whole drawing, so that no entry is freed or moved while the lists are walked.
  DialogLock hold;
  U_VAREK_DIALOG_vDrawVarekDeviceListBackground(pBitmap, &s_ctrl, s_lists);
  U_VAREK_DIALOG_vDrawVarekDeviceListMenuTabs(pBitmap, &s_ctrl, s_v.eSearchResult.load() == PAIRED_VAREKS ? TRUE : FALSE);
  if (s_ctrl.activeTab == VAREK_DEVICE_INDEX_CLASSIC) U_VAREK_DIALOG_vDrawVarekDeviceListClassic(pBitmap, &s_ctrl, s_lists);
  else U_VAREK_DIALOG_vDrawVarekDeviceListSmart(pBitmap, &s_ctrl, s_lists);
}

// Closes the dialog and gives back keys and layer. The entries themselves stay in the lists. It
// may be called with no dialog open.
void T_BTNC_vRemoveVarekDeviceMenus(void)
{
  DialogLock hold;
  if (s_ctrl.bKeysRegistered) {
    U_KEYBOARD_bUnregisterKeys(M_BTNC, 0x1FF6F);
    U_KEYBOARD_bUnregisterKeys(M_BTNC, 0x10);
    s_ctrl.bKeysRegistered = FALSE;
  }
  U_VIEW_bUnRegisterLayer(VAREK_DEVICE_LIST_LAYER);
  s_ctrl.activeTab = 0;
  s_ctrl.bConfirm = FALSE;
  s_ctrl.pActiveItem = nullptr;
  s_ctrl.eVarekMenuState = VAREK_MENU_NONE;
  s_ctrl.eVarekDialogState = VAREK_DIALOG_HIDDEN;
}

BOOLEAN T_BTNC_bVarekDeviceListOpen(void)
{
  DialogLock hold;
  return s_ctrl.eVarekMenuState != VAREK_MENU_NONE ? TRUE : FALSE;
}

BOOLEAN T_BTNC_bHandleVarekDialogKey(const MSG_KEY_CHANGE* pMsg)
{
  DialogLock hold;
  // While the confirmation box is up the key is not used here and FALSE tells the caller so. The
  // same answer is given with no dialog open.
  if (s_ctrl.eVarekMenuState == VAREK_MENU_NONE || s_ctrl.eVarekDialogState == VAREK_DIALOG_SHOWN) return FALSE;
  U_VAREK_DIALOG_vHandleKeys(pMsg, &s_ctrl, s_lists);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  return TRUE;
}

void T_BTNC_vSetVarekDeviceFlyout(BOOLEAN bSelected)
{
  DialogLock hold;
  if (s_ctrl.pActiveItem == nullptr) return;
  s_ctrl.pActiveItem->bSelected = bSelected;
  // A flyout opens on its first line.
  if (bSelected) s_ctrl.pActiveItem->u32ActiveFlyoutMenuItem = 0;
}

namespace {
// Takes e out of its list; the next entry becomes the active one (the previous at the tail).
void s_unlinkEntry(VAREK_DEVICE_MENU& list, VAREK_DEVICE_ITEM* e)
{
  // The caller holds the dialog lock and owns the entry afterwards; it is not freed here. The
  // neighbour is chosen first, and is null when the entry was the only one.
  VAREK_DEVICE_ITEM* next = e->pNextItem != nullptr ? e->pNextItem : e->pPrevItem;
  if (e->pPrevItem != nullptr) e->pPrevItem->pNextItem = e->pNextItem;
  else list.pHeadItem = e->pNextItem;
  if (e->pNextItem != nullptr) e->pNextItem->pPrevItem = e->pPrevItem;
  else list.pTailItem = e->pPrevItem;
  list.numMenuItems--;
  s_ctrl.pActiveItem = next;
}

// The type alone is not enough, as the network may hold several units; the serial number tells
// which one is this.
bool s_isOwnUnit(const VAREK_DEVICE_ITEM* e)
{
  return e->eVarekId == varekPeerTypeOrnax && strcmp(e->serialNumber, U_MISC_BLUETOOTH_pcFetchSerialNumber()) == 0;
}

// Static, so the text stays in place after T_BTNC_vVarekForgetDevice has returned.
char s_acForgetStatement[MESSAGEBOX_STATEMENT_MAX];
}  // namespace

// The entry must already be out of its list, and the caller frees it afterwards: the lists are
// emptied at the end, which would free a linked entry too early and a second time.
void T_BTNC_vHandleForgetFromVarekNetwork(VAREK_DEVICE_ITEM* pItem)
{
  const bool master = s_isMaster();
  if (master && pItem->eVarekId != varekPeerTypeVarek) s_calls().bForgetDevice(pItem->tBdMacAddress);
  // Forgetting this unit or the anchor itself ends the link as a whole, so the stored pairing goes
  // as well. Any other device is only removed by the anchor.
  if (master && (s_isOwnUnit(pItem) || pItem->eVarekId == varekPeerTypeVarek)) T_BTNC_vProcessForgetVarek();
  if (!master) {
    // Without the link this unit cannot tell the anchor, so the request goes to the one that holds
    // it, and the local lists are left as they are.
    T_VAREK_NETWORKING_vSendForgetDeviceToMaster(pItem);
    return;
  }
  s_bool("YTDL", TRUE);
  s_emptyLists();
}

void T_BTNC_vVarekForgetDevice(void)
{
  {
    DialogLock hold;
    if (s_ctrl.pActiveItem == nullptr) return;
    const bool newer = s_newer();
    const char* warning = s_ctrl.pActiveItem->bMasterDevice
                              ? (newer ? "? Warning: This will completely remove your BT Skarvo from your Veltrane network."
                                       : "? Warning: This will completely remove your BT Varek from your Veltrane network.")
                              : (newer ? "Warning: You will need to pair with your BT Skarvo if you want to reconnect this device."
                                       : "Warning: You will need to pair with your BT Varek if you want to reconnect this device.");
    snprintf(s_acForgetStatement, sizeof s_acForgetStatement, "%s %s%s", "Forget", s_ctrl.pActiveItem->deviceName, warning);
    // Makes T_BTNC_bHandleVarekDialogKey leave the keys alone while the question is up.
    s_ctrl.eVarekDialogState = VAREK_DIALOG_SHOWN;
  }
  // Raised after the lock is released; both answers run callbacks that take it themselves.
  T_MESSAGEBOX_vSetupConfMessageWithTitleSwapped(s_acForgetStatement, T_BTNC_vSendVarekForgetMsg, T_BTNC_vVarekCancelForget,
                                                 TRUE, 0);
}

void T_BTNC_vVarekCancelForget(void)
{
  DialogLock hold;
  s_ctrl.eVarekDialogState = VAREK_DIALOG_HIDDEN;
}

void T_BTNC_vSendVarekForgetMsg(void)
{
  DialogLock hold;  // the lock nests: the forget below takes it again
  s_ctrl.eVarekMenuState = VAREK_DEVICE_SELECT;
  s_ctrl.eVarekDialogState = VAREK_DIALOG_HIDDEN;
  const int tab = s_ctrl.activeTab >= 0 && s_ctrl.activeTab < VAREK_NUM_MENU_TABS ? s_ctrl.activeTab : 0;
  // The active entry is looked up in the list instead of being used directly. If it is null or no
  // longer there, the walk ends with null and nothing is forgotten.
  VAREK_DEVICE_ITEM* e = s_lists[tab].pHeadItem;
  while (e != nullptr && e != s_ctrl.pActiveItem) e = e->pNextItem;
  if (e == nullptr) return;
  // Unlinked before the forget, which may empty all lists; the entry is then still valid until it
  // is freed below.
  s_unlinkEntry(s_lists[tab], e);
  // The last entry of the tab is gone, so the dialog closes.
  if (s_lists[tab].numMenuItems == 0) T_BTNC_vRemoveVarekDeviceMenus();
  T_BTNC_vHandleForgetFromVarekNetwork(e);
  H_MEMORY_vFree(e);
}
void T_BTNC_vManualRetract(void)
{
  s_good();
  // The menu action has no switch to turn back, so "No" only gives the bad click.
  s_askManualRetractOn(T_BTNC_vVarekDummyActionBad, T_BTNC_vHandleManualRetractOn);
}

void T_BTNC_vDisableManualRetract(void)
{
  s_good();
  const char* line = "Disable manual retract mode?";
  T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage("Confirm:", &line, 1, "No", "Yes", T_BTNC_vVarekDummyActionBad,
                                                       T_BTNC_vHandleManualRetractOff, nullptr, 0, TRUE, TRUE);
}

// Writes 'STML', which also serves a single anchor; s_manualMode sends the command when the item
// comes back to the task. The state is not changed here but follows from the anchor's report.
void T_BTNC_vHandleManualRetractOn(void)
{
  if (s_v.eSearchResult.load() == VAREK_NOT_FOUND) return;
  s_good();
  s_bool("STML", TRUE);
}

void T_BTNC_vHandleRightVarekManualRetractOn(void)
{
  if (s_v.eSearchResult.load() == VAREK_NOT_FOUND) return;
  s_good();
  s_bool("STMR", TRUE);
}

void T_BTNC_vHandleRightVarekManualRetractOff(void)
{
  if (s_v.eSearchResult.load() == VAREK_NOT_FOUND) return;
  s_good();
  s_bool("STMR", FALSE);
}

void T_BTNC_vCancelManualRetractLeftVarek(void)
{
  s_bad();
  // Turns the switch back. With the anchor not manual and 'STM1' just set to 1, it becomes 0
  // again; that write then agrees with the state, so s_manualSwitch asks no second question.
  s_bool("STM1", s_isTrue("STM1") ? FALSE : TRUE);
}

void T_BTNC_vCancelManualRetractRightVarek(void)
{
  s_bad();
  s_bool("STM2", s_isTrue("STM2") ? FALSE : TRUE);
}

void T_BTNC_vHandleManualRetractOff(void)
{
  if (s_v.eSearchResult.load() == VAREK_NOT_FOUND) return;
  s_good();
  s_bool("STML", FALSE);
}

// ---- status banner, anchor-lost watch and the manual-state mirror

namespace {
// The first flag means that the banner's layer is registered, the second that its hide timer is
// running. While an anchor moves, the first is set without the second.
std::atomic<bool> s_bBannerOn{false}, s_bBannerTimerStarted{false};
// s_bLossDialogUp means that the current loss has been reported, even if the user has already
// confirmed the box. s_bMasterConnectedLastScan is the linked anchor's availability at the
// previous check.
std::atomic<bool> s_bLossDialogUp{false}, s_bMasterConnectedLastScan{false};
// Milliseconds at which the linked anchor came up while the other was awaited. 0 means that no
// waiting time is running.
std::atomic<U32> s_u32TimeMasterBecameAlive{0};
std::mutex s_lossLock;  // the loss box's text
char s_acLossDialog[100];
U32 (*s_pfnNowMs)(void) = nullptr;

// States in which the banner stays up. The stop state counts as moving here.
bool s_moving(S32 s) { return s == varekStateDeployingBreak || s == varekStateDeploying || s == varekStateRetracting || s == varekStateStop; }
U32 s_nowMs(void) { return s_pfnNowMs != nullptr ? s_pfnNowMs() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }

void s_removeLossBox(bool reread)
{
  if (!s_bLossDialogUp.exchange(false)) return;
  {
    std::lock_guard<std::mutex> hold(s_lossLock);
    // The stored text finds the box. Building it again could give another one if the side or the
    // generation had changed.
    T_MESSAGEBOX_vRemoveAllMatching(s_acLossDialog);
  }
  s_u32TimeMasterBecameAlive = 0;
  // The other anchor is back, so the settings are initialised again for it.
  if (reread) s_calls().vReInitSettings();
}

void s_showLossBox(void)
{
  if (s_bLossDialogUp.load()) return;
  // The lost side may not remain the only target of commands.
  s_u32("STAT", varekTargetAll);
  // The lost anchor is the one that does not hold the link: if the left one does, the text names
  // the right.
  const char* side = s_v.eMasterDesignation.load() != varekDesignationLeft ? "Left" : "Right";
  const char* line;
  {
    std::lock_guard<std::mutex> hold(s_lossLock);
    snprintf(s_acLossDialog, sizeof s_acLossDialog, "%s %s", side, s_g("Varek Disconnected", "Skarvo Disconnected"));
    line = s_acLossDialog;
    T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage("Confirm:", &line, 1, nullptr, "Confirm", nullptr,
                                                         T_BTNC_vResetLossVarekMessage, nullptr, 0, TRUE, TRUE);
  }
  s_bLossDialogUp = true;
}
}  // namespace

void T_BTNC_vDrawVarekBanner(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  const U32 x0 = T_INFO_u32XOrigin();
  // Centres the banner in the part of the screen right of the origin: 800 pixels wide with an
  // origin of 200 gives 200 + 600 / 2 = 500.
  POINT at = {(PIXEL)(x0 + (pBitmap->pixels_wide - x0) / 2), 0};
  const int r = s_v.eSearchResult.load();
  if (r == SINGLE_VAREK) U_VAREK_DIALOG_vDrawSingleVarekStatusBar(pBitmap, &at);
  else if (r == PAIRED_VAREKS) U_VAREK_DIALOG_vDrawDualVarekStatusBar(pBitmap, &at);
}

// TRUE shows the banner and decides whether it may time out; FALSE hides it, but only if the hide
// timer had been started. The banner of a moving anchor is thus not taken away.
void T_BTNC_vDisplayVarekStatusBanner(BOOLEAN bDisplay)
{
  if (!bDisplay) {
    if (!s_bBannerTimerStarted.exchange(false)) return;
    U_VIEW_bUnRegisterLayer(VAREK_BANNER_LAYER);
    s_bBannerOn = false;
    T_BTNC_vStopTimer(SEMA_VAREK_BANNER_TIMER);
    return;
  }
  const S32 l = s_state("CBTL"), r = s_state("CBTR");
  if (!s_bBannerOn.exchange(true))
    U_VIEW_bRegisterLayer(T_BTNC_vDrawVarekBanner, VAREK_BANNER_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
  // A single anchor has no right side, so the right state is ignored for it.
  if (s_moving(l) || (DD_BLUETOOTH_eGetVarekSearchResult() != SINGLE_VAREK && s_moving(r))) {
    if (s_bBannerTimerStarted.exchange(false)) T_BTNC_vStopTimer(SEMA_VAREK_BANNER_TIMER);
  } else if (!s_bBannerTimerStarted.exchange(true)) {
    // Starts once, when nothing moves any more. Further state reports do not extend the 5 seconds.
    T_BTNC_vStartTimer(SEMA_VAREK_BANNER_TIMER, 5);
  }
}

BOOLEAN T_BTNC_bVarekBannerShown(void) { return s_bBannerOn.load() ? TRUE : FALSE; }

// Confirming does not clear s_bLossDialogUp, so the same loss is not reported again with the next
// state change.
void T_BTNC_vResetLossVarekMessage(void) { s_good(); }

void T_BTNC_vCheckVarekState(void)
{
  // Without a pair there is no other anchor to lose, and without a known designation it is unclear
  // which one that would be.
  if (s_v.eSearchResult.load() != PAIRED_VAREKS || s_v.eMasterDesignation.load() == varekDesignationUnknown) return;
  const S32 l = s_state("CBTL"), r = s_state("CBTR");
  const bool leftLinked = s_v.eMasterDesignation.load() == varekDesignationLeft;
  // upM is the anchor that holds the link, upO the other one, which is reached through it.
  const bool upM = (leftLinked ? l : r) != varekStateNotAvailable;
  const bool upO = (leftLinked ? r : l) != varekStateNotAvailable;
  const bool was = s_bMasterConnectedLastScan.load();
  const U32 now = s_nowMs();
  enum { CHECK, BACK, LOST } step;
  // The linked anchor has just come up; the other one gets 5 seconds to follow. 0 is reserved for
  // no waiting time, so a clock reading of 0 becomes 1.
  if (!was && upM) {
    s_u32TimeMasterBecameAlive = now != 0 ? now : 1;
    step = CHECK;
  } else if (was && upM) {
    // With both up the waiting time ends. If the other one vanishes later, the start is 0 and the
    // loss is reported at once.
    if (upO) s_u32TimeMasterBecameAlive = 0;
    step = upO ? BACK : CHECK;
  } else {
    // With the linked anchor gone nothing is known about the other, so no single loss is reported.
    if (was) s_u32TimeMasterBecameAlive = 0;
    step = LOST;
  }
  if (step == CHECK) {
    // With a start of 1000, the box is held back up to 6000 ms and shown from 6001. The signed
    // difference keeps this right when the millisecond counter wraps around.
    const U32 start = s_u32TimeMasterBecameAlive.load();
    if (upO) step = BACK;
    else if (start == 0 || (S32)(now - (start + 5000)) > 0) s_showLossBox();
    else step = BACK;
  }
  // BACK also covers the waiting time, so the box goes only if the other anchor is really up.
  if (step == BACK && upO) s_removeLossBox(true);
  // The settings are not initialised again, as there is no link to do it over.
  if (step == LOST) s_removeLossBox(false);
  U32 target = (U32)-1;
  s_read("STAT", &target);
  // A target that is no longer available is widened to both sides, so the controls do not stay on
  // a missing anchor.
  if ((target == varekTargetLeft && l == varekStateNotAvailable) || (target == varekTargetRight && r == varekStateNotAvailable))
    s_u32("STAT", varekTargetAll);
  s_bMasterConnectedLastScan = upM;
}

void T_BTNC_vSyncManualState(void)
{
  auto sync = [](const char* key, bool m) {
    // Writes only a difference, so that a repeated state report causes no further item changes.
    if (s_isTrue(key) != m) s_bool(key, m ? TRUE : FALSE);
  };
  const bool pair = s_v.eSearchResult.load() == PAIRED_VAREKS;
  const bool left = s_state("CBTL") == varekStateManual;
  // 'STM1' and 'STM2' are the switches of a pair; a single anchor uses only 'STML'.
  if (pair) sync("STM1", left);
  sync("STML", left);
  if (pair) {
    const bool right = s_state("CBTR") == varekStateManual;
    sync("STM2", right);
    sync("STMR", right);
  }
  T_BTNC_vSetupVarekManualRetractMenu();
}

void T_BTNC_vSetVarekClockForTest(U32 (*pfnNowMs)(void)) { s_pfnNowMs = pfnNowMs; }

// ---- what the anchor networking service calls

void T_BTNC_vDisconnectVarek(void)
{
  // Only the unit that holds the link acts. Unlike T_BTNC_vProcessForgetVarek, this leaves 'STAF'
  // and the anchor states as they are, and it stops the heartbeat instead of signalling one.
  if (!s_isMaster()) return;
  char text[18];
  T_BTNC_vStoredVarekAddress(text);
  if (text[0] != 0) DD_Bluetooth_vForgetDevice(text);
  s_v.u64ConnectedMac = 0;
  s_u32("SBT1", 0);
  s_u32("SBT2", 0);
  s_persist(FCC("SBT1"));
  s_persist(FCC("SBT2"));
  s_v.bTimerStop = true;
  DD_BLUETOOTH_bDisConnectVarek();
  DD_BLUETOOTH_vStopScanForVarek();
  s_v.eSearchResult = VAREK_NOT_FOUND;
  s_bool("IBTT", FALSE);
  T_BTNC_vStopTimer(SEMA_VAREK_CONNECTION_HB);
}

void T_BTNC_vVarekReconnect(void)
{
  // A second link from this unit is not attempted while another unit provides the anchors.
  if (s_isTrue("YBTT")) {
    log_me("varek: reached through another unit, no reconnect");
    return;
  }
  if (s_autoReconnectOn()) T_BTNC_vReconnectVarek(FALSE);
}

void T_BTNC_vHandleClientForgetFromVarekNetwork(const varekDeviceInfo* pInfo)
{
  DialogLock hold;
  s_ctrl.eVarekDialogState = VAREK_DIALOG_HIDDEN;
  for (VAREK_DEVICE_MENU& list : s_lists)
    for (VAREK_DEVICE_ITEM* e = list.pHeadItem; e != nullptr; e = e->pNextItem)
      if (memcmp(&e->tBdMacAddress, &pInfo->tBdMacAddress, sizeof(BD_ADDR_t)) == 0) {
        // Unlinked first for the same reason as in T_BTNC_vSendVarekForgetMsg. The return after it
        // is needed too: the lists may have been emptied, so the walk cannot go on.
        s_unlinkEntry(list, e);
        T_BTNC_vHandleForgetFromVarekNetwork(e);
        H_MEMORY_vFree(e);
        return;
      }
}

// Forgets each device on the tab that is open, not those on the other tabs. The requests go
// straight to the profile, without the special handling of this unit or the anchor.
void T_BTNC_vSendVarekForgetAllMsg(void)
{
  DialogLock hold;
  s_ctrl.eVarekMenuState = VAREK_TAB_SELECT;
  s_ctrl.eVarekDialogState = VAREK_DIALOG_HIDDEN;
  const int tab = s_ctrl.activeTab >= 0 && s_ctrl.activeTab < VAREK_NUM_MENU_TABS ? s_ctrl.activeTab : 0;
  for (VAREK_DEVICE_ITEM* e = s_lists[tab].pHeadItem; e != nullptr;) {
    VAREK_DEVICE_ITEM* next = e->pNextItem;
    s_calls().bForgetDevice(e->tBdMacAddress);
    H_MEMORY_vFree(e);
    e = next;
  }
  // The entries are already freed, so the list is reset as a whole instead of unlinking them one
  // by one.
  s_lists[tab] = VAREK_DEVICE_MENU{};
  s_ctrl.pActiveItem = nullptr;
}

// ---- light setters of the menus

void T_BTNC_vSetWorklightBrightness(varekIntensityType eLedIntensity)
{
  const S32 colour = s_state("STAC");
  // the newer anchors take the colour as it stands; the older ones' light is off at intensity 0
  const varekLedType type = s_newer()                ? (varekLedType)colour
                            : eLedIntensity == 0     ? (varekLedType)0
                            : colour == 1            ? (varekLedType)1
                                                     : (varekLedType)2;
  s_calls().bSetLeds(type, eLedIntensity);
}

void T_BTNC_vSetVarekWorklightColor(varekLedType eLed)
{
  const varekIntensityType i = (varekIntensityType)s_state("STAB");
  s_calls().bSetLeds(eLed, i);
}

void T_BTNC_vSetVarekPanelLED(varekIntensityType eLedIntensity)
{
  s_calls().bSetLeds(varekLedPanel, eLedIntensity);
}

// ---- the task's steps

void T_BTNC_vHandleVarekSema(SEMA nSema)
{
  switch (nSema) {
    case SEMA_BT_SCAN_FOR_VAREK: s_scanEnded(); break;
    case SEMA_KEYBOARD_LONG_INFO: s_longInfo(); break;
    case SEMA_VAREK_SPEED_ALARM_TIMER:
      // The comparison that was held back is made now, if the alarm is still wanted. Only then
      // does the flag let s_onSpeed compare again.
      T_BTNC_vStopTimer(SEMA_VAREK_SPEED_ALARM_TIMER);
      if (s_retractAlarmOn()) s_compare();
      s_v.bSpeedAlarmWait = false;
      break;
    case SEMA_VAREK_CONNECTION_HB: s_heartbeat(); break;
    // The update is over and supervision starts again with a full period.
    case SEMA_RESTART_VAREK_TIMER:
      s_v.bSoftwareUpdate = false;
      T_BTNC_vStartTimer(SEMA_VAREK_CONNECTION_HB, kHeartbeatSec);
      break;
    case SEMA_VAREK_FIRST_RX: s_firstMessage(); break;
    case SEMA_VAREK_FIRST_RX_TIMEOUT: s_firstMessageTimeout(); break;
    default: break;
  }
}

void T_BTNC_vHandleVarekNewData(FOURCHARID key, U32 value)
{
  // Items that act on the anchors, four characters each and joined without separators. A key added
  // here also needs its branch in s_masterItem. These keys return from the loop and do not reach
  // the tests below.
  static const char kMasterKeys[] = "STABSTACSTAPSTAMSTAISTMLSTMRSTULSTURSTAXSTXLSTXRSRAAIRSPIRLSIRMSIRHSIJSDIJRDIJSSIJRS";
  for (const char* k = kMasterKeys; k[0] != 0; k += 4)
    if (key == FOURCC(k[0], k[1], k[2], k[3])) {
      // The colour is remembered on each unit, so that a later brightness change uses it even if
      // the link was not held here when the colour was chosen.
      if (key == FCC("STAC")) s_v.eLightColor = value == 1 ? 1 : 2;
      if (s_isMaster()) s_masterItem(key, value);
      if (key == FCC("STML") && s_single()) T_BTNC_vSetupVarekManualRetractMenu();
      return;
    }
  if (key == FCC("STRS")) s_v.bAutoReconnect = value != 0;
  else if (key == FCC("STAT")) {
    s_v.eTarget = (int)value;
    T_BTNC_vRefreshVarekUpDownPauseMenu();
  } else if (key == FCC("STAS")) {
    // This is how a unit without the link learns whether there is one anchor or a pair.
    s_v.eSearchResult = (int)value;
    T_BTNC_vSetupVarekMenus(TRUE);
    T_BTNC_vRefreshVarekUpDownPauseMenu();
  } else if (key == FCC("SRIP")) s_v.bIsPro = value != 0;
  else if (key == FCC("STM1")) s_manualSwitch(false, value);
  else if (key == FCC("STM2")) s_manualSwitch(true, value);
  else if (key == FCC("STAF") && value != 0) s_userTip();
  else if (key == FCC("CLBA")) s_lowBattery(value != 0);
  else if (key == FCC("ISPD")) s_onSpeed();
  else if (key == FCC("STAR")) s_onRetractAlarm(value != 0);
  else if (key == FCC("CBTL") || key == FCC("CBTR")) s_onState();
  else if (key == FCC("IBTT")) s_linked(true, value != 0);
  else if (key == FCC("YBTT")) s_linked(false, value != 0);
}

// ---- device lists

void T_BTNC_vAddtoVarekNetworkDeviceList(varekDeviceInfo* pInfo, BOOLEAN bMasterDevice, BOOLEAN bMore)
{
  if (pInfo == nullptr) return;
  bool master = bMasterDevice != FALSE;
  // On the unit with the link, the anchor whose address matches the stored one is the linked
  // anchor, whatever the caller passed in bMasterDevice.
  if (s_isMaster() && pInfo->ePeerType == varekPeerTypeVarek) {
    char own[18];
    T_BTNC_vStoredVarekAddress(own);
    char text[18];
    const BD_ADDR_t& a = pInfo->tBdMacAddress;
    // BD_ADDR5 is the highest byte and is printed first, which gives the same form as
    // T_BTNC_vStoredVarekAddress.
    snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", a.BD_ADDR5, a.BD_ADDR4, a.BD_ADDR3, a.BD_ADDR2, a.BD_ADDR1,
             a.BD_ADDR0);
    if (own[0] != 0 && strcasecmp(own, text) == 0) {
      master = true;
      s_calls().vSetSoftwareVersion(pInfo->nSoftwareVersion);
      if (s_newer()) s_notePro(pInfo->cDeviceName);
    }
  }
  // If memory runs out the device is left out of the list.
  auto* e = (VAREK_DEVICE_ITEM*)H_MEMORY_pvCalloc(1, sizeof(VAREK_DEVICE_ITEM));
  if (e == nullptr) return;
  snprintf(e->deviceName, sizeof e->deviceName, "%.31s", pInfo->cDeviceName);
  snprintf(e->serialNumber, sizeof e->serialNumber, "%.*s", VAREK_SERIAL_SIZE - 1, pInfo->cSerialNumber);
  // The version comes as a whole number of thousandths: 1234 becomes "1.234".
  snprintf(e->softwareVersion, sizeof e->softwareVersion, "%.3f", pInfo->nSoftwareVersion * 0.001);
  e->tBdMacAddress = pInfo->tBdMacAddress;
  e->eVarekId = pInfo->ePeerType;
  e->bStatusConnected = pInfo->bConnected;
  e->eDesignation = pInfo->eDesignation;
  e->u32BatteryStatus = (U32)pInfo->nBattery;
  e->bMasterDevice = master ? TRUE : FALSE;
  const int tab = s_listOf(*pInfo);
  // The flyout offers actions on a device. A Corvio has none, and of the anchors only the linked
  // one has it.
  e->bFlyoutSupported = pInfo->ePeerType == varekPeerTypeCorvio ? FALSE : TRUE;
  if (pInfo->ePeerType == varekPeerTypeVarek) {
    e->bFlyoutSupported = master ? TRUE : FALSE;
    if (master) s_v.eMasterDesignation = pInfo->eDesignation;
  }
  // The designation may just have become known, which is what the lost-anchor check waits for. It
  // runs before the dialog lock is taken.
  if (master && pInfo->ePeerType == varekPeerTypeVarek) T_BTNC_vCheckVarekState();
  {
    DialogLock hold;
    s_insertSorted(s_lists[tab], e);
    s_ctrl.tabCtrl[tab].bActive = TRUE;
    s_ctrl.s8ActiveIndex = 0;
    s_ctrl.s8TopIndex = 0;
    const int active = s_ctrl.activeTab >= 0 && s_ctrl.activeTab < VAREK_NUM_MENU_TABS ? s_ctrl.activeTab : 0;
    // Each insertion puts the selection back to the first entry, as the sorting may have moved the
    // others.
    s_ctrl.pActiveItem = s_lists[active].pHeadItem;
  }
  // The last device of a series sets 'CTDU' to tell that the list is complete.
  if (!bMore) s_bool("CTDU", TRUE);
}

void T_BTNC_vCleanupVarekDeviceList(void)
{
  DialogLock hold;
  s_emptyLists();
}

void T_BTNC_vSetVarekBroadcast(T_BTNC_VAREK_BROADCAST_FN pfn) { s_pfnBroadcast = pfn; }

void T_BTNC_vSendDeviceListToClient(void)
{
  T_BTNC_VAREK_BROADCAST_FN pfn = s_pfnBroadcast.load();
  if (pfn == nullptr) return;
  varekDeviceInfo start = {};
  // A record with type -1 goes first and marks the start of a new list, before the real devices
  // follow.
  start.ePeerType = (varekPeerType)-1;
  pfn(&start, FALSE);
  // Held while the devices are handed out, so the lists cannot change between two of them.
  DialogLock hold;
  for (VAREK_DEVICE_MENU& l : s_lists)
    for (VAREK_DEVICE_ITEM* e = l.pHeadItem; e != nullptr; e = e->pNextItem) {
      varekDeviceInfo d = {};
      d.tBdMacAddress = e->tBdMacAddress;
      d.ePeerType = e->eVarekId;
      snprintf(d.cDeviceName, sizeof d.cDeviceName, "%.31s", e->deviceName);
      snprintf(d.cSerialNumber, sizeof d.cSerialNumber, "%.16s", e->serialNumber);
      // Turns the text back into thousandths. The added 0.5 rounds, as 1.234 x 1000 may come out
      // just below 1234 and would be cut to 1233.
      d.nSoftwareVersion = (S32)(atof(e->softwareVersion) * 1000.0 + 0.5);
      d.nBattery = (S32)e->u32BatteryStatus;
      d.bConnected = e->bStatusConnected;
      d.eDesignation = e->eDesignation;
      pfn(&d, e->bMasterDevice);
    }
}

void T_BTNC_vVisitVarekDeviceList(int nList, T_BTNC_VAREK_VISIT_FN pfn, void* pCtx)
{
  if (nList < 0 || nList >= VAREK_NUM_MENU_TABS) return;
  // The visitor runs under the dialog lock and must not free the entry it gets, since the walk
  // reads its link afterwards.
  DialogLock hold;
  for (VAREK_DEVICE_ITEM* e = s_lists[nList].pHeadItem; e != nullptr; e = e->pNextItem) pfn(pCtx, e);
}

// ---- tests

void T_BTNC_vSetVarekSleepForTest(void (*pfnSleepMs)(U32 ms)) { s_pfnSleep = pfnSleepMs; }

void T_BTNC_vResetVarekForTest(void)
{
  // Puts the state back to that at start-up. The replaced sleep and clock functions stay as the
  // test set them.
  T_BTNC_vCleanupVarekDeviceList();
  s_v.eSearchResult = VAREK_NOT_FOUND;
  s_v.eTarget = varekTargetAll;
  s_v.eMasterDesignation = varekDesignationUnknown;
  for (std::atomic<bool>* b :
       {&s_v.bReconnect, &s_v.bForget, &s_v.bStartPairScan, &s_v.bSearching, &s_v.bSearchHintShown, &s_v.bConnectingShown,
        &s_v.bConnectingInProcess, &s_v.bPostSWUpdateReconnected, &s_v.bTimerStop, &s_v.bForceReconnect, &s_v.bSoftwareUpdate,
        &s_v.bWaitingOnFirstMsg, &s_v.bReconnectInProgress, &s_v.bRetractAlarm, &s_v.bSpeedAlarmWait, &s_v.bIsPro,
        &s_v.bLowBattery})
    *b = false;
  s_v.bAutoReconnect = true;
  s_v.u32LastConnection = 0;
  s_v.fCurrentSpeed = 0.0f;
  s_bBannerOn = false, s_bBannerTimerStarted = false, s_bLossDialogUp = false, s_bMasterConnectedLastScan = false;
  s_u32TimeMasterBecameAlive = 0;
  for (std::atomic<int>* n : {&s_v.eMode, &s_v.eLeftPower, &s_v.eRightPower, &s_v.eLightColor, &s_v.eLightIntensity, &s_v.ePanel,
                              &s_v.eActive, &s_v.eSpeed, &s_v.nLow, &s_v.nMedium, &s_v.nHigh, &s_v.nDeploy, &s_v.nStow,
                              &s_v.nDeployRight, &s_v.nStowRight})
    *n = -1;
}

// ---- what the accessories reach through their table

namespace {
// Fills in what the accessories may call. The update functions only store what an anchor reports;
// they send nothing, and thereby let s_changed recognise the matching item change as old.
void s_fillCalls(U_ACC_BLUETOOTH_CALLS* pCalls)
{
  pCalls->pfnUpdateVarekAnchorMode = [](varekModeType e) { s_v.eMode = (int)e; };
  pCalls->pfnUpdateVarekAccessoryPower = [](varekPowerType l, varekPowerType r) {
    s_v.eLeftPower = (int)l;
    s_v.eRightPower = (int)r;
  };
  pCalls->pfnUpdateVarekLeds = [](varekLedType t, varekIntensityType i, varekIntensityType p) {
    // Only real colours are remembered. Type 0 means the light is off, and keeping the last colour
    // lets s_lightType use it when the light comes on again.
    if (t == 1 || t == 2) s_v.eLightColor = (int)t;
    s_v.eLightIntensity = (int)i;
    s_v.ePanel = (int)p;
  };
  pCalls->pfnUpdateAnchorAnchorSpeed = [](varekSpeedType e) { s_v.eSpeed = (int)e; };
  pCalls->pfnUpdateAnchorMediumSpeed = [](int n) { s_v.nMedium = n; };
  pCalls->pfnUpdateAnchorLowSpeed = [](int n) { s_v.nLow = n; };
  pCalls->pfnUpdateAnchorHighSpeed = [](int n) { s_v.nHigh = n; };
  pCalls->pfnUpdateAnchorDeploySensitivity = [](int n) { s_v.nDeploy = n; };
  pCalls->pfnUpdateAnchorStowSensitivity = [](int n) { s_v.nStow = n; };
  pCalls->pfnUpdateAnchorActiveAnchoring = [](varekActiveAnchoringType e) { s_v.eActive = (int)e; };
  pCalls->pfnAddtoVarekNetworkDeviceList = T_BTNC_vAddtoVarekNetworkDeviceList;
  pCalls->pfnVarekSpeedAlarmRetract = T_BTNC_vVarekSpeedAlarmRetract;
  pCalls->pfnGetVarekSearchResult = [] { return s_v.eSearchResult.load(); };
  pCalls->pfnSetVarekDeviceFlyout = T_BTNC_vSetVarekDeviceFlyout;
  pCalls->pfnVarekForgetDevice = T_BTNC_vVarekForgetDevice;
  pCalls->pfnRemoveVarekDeviceMenus = T_BTNC_vRemoveVarekDeviceMenus;
  pCalls->pfnVarekReconnect = T_BTNC_vVarekReconnect;
  pCalls->pfnDisconnectVarek = [](U32) { T_BTNC_vDisconnectVarek(); };
  pCalls->pfnCleanupVarekDeviceList = T_BTNC_vCleanupVarekDeviceList;
  pCalls->pfnSendDeviceListToClient = T_BTNC_vSendDeviceListToClient;
  pCalls->pfnHandleClientForgetFromVarekNetwork = [](varekDeviceInfo* p) { T_BTNC_vHandleClientForgetFromVarekNetwork(p); };
}
// The display's panel uses the same command functions as the menus, so key click, target and
// pauses are alike.
const DISPLAY_VAREK_CALLS s_panelCalls = {T_BTNC_vVarekDeploy, T_BTNC_vVarekPause, T_BTNC_vVarekRetract,
                                          T_BTNC_bSingleVarekConnected};
bool s_install(void)
{
  // Only the function is handed over here; the table it fills belongs to the accessories' side.
  U_ACC_SEAM_vFillBluetoothCalls(s_fillCalls);
  T_BTNC_vSetVarekBroadcast(T_VAREK_NETWORKING_vBroadcastDeviceInfo);
  T_DISPLAY_SEAM_vSetVarekCalls(&s_panelCalls);
  return true;
}
// Exists for its initialiser: the connections are made during static initialisation, before main
// runs, so the functions called by s_install must work that early.
[[maybe_unused]] const bool s_bInstalled = s_install();
}  // namespace
