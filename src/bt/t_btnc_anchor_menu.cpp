// Bluetooth task: the anchors' sub-menus under "Accessories" (one for each generation), their
// Up/Pause/Down items, the pairing, connect, forget and reverse-installation actions. Menu
// actions run in the menu task; they write items, show boxes and signal the task.
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "dd_bluetooth_anchor.h"
#include "g_art.h"
#include "h_database.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_btnc_anchor.h"
#include "t_btnc_int.h"
#include "t_btnc_quandel_int.h"
#include "t_messagebox.h"
#include "u_anchor_profiles.h"
#include "u_bluetooth_anchor.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "t_menu.h"
#include "u_keyboard.h"
#include "u_menu.h"
#include "u_quandel_control_profile.h"
#include "u_wstring.h"

namespace {

#define T27 U_WSTRING_TEXT27

// One text set a generation; the older one also serves any generation but the newer.
struct GEN_TEXTS {
  // Both text sets below are filled by position and the fields all have the same type, so a text
  // added or moved in one place still compiles but lands in the wrong item. Keep the order here
  // and in kOlder and kNewer in step.
  ARRAY_OF_STRING_PTRS subMenu, upOne, upBoth, upLeft, upRight, downOne, downBoth, downLeft, downRight;
  ARRAY_OF_STRING_PTRS connect, forgetOne, forgetBoth, pair, autoReconnect, deviceList, select, mode, reverse;
  ARRAY_OF_STRING_PTRS manual, disableManual, retractWarning;
};
const GEN_TEXTS kOlder = {T27("Bluetooth Varek"), T27("Varek Up"), T27("Vareks Up"), T27("Left Varek Up"), T27("Right Varek Up"),
                          T27("Varek Down"), T27("Vareks Down"), T27("Left Varek Down"), T27("Right Varek Down"),
                          T27("Connect Varek"), T27("Forget Varek"), T27("Forget Vareks"), T27("Pair Device"),
                          T27("Auto Reconnect"), T27("Device List"), T27("Active Varek"), T27("Anchor Mode"),
                          T27("Reverse L/R Installation"), T27("Manually Retract"), T27("Disable Manual Retraction"),
                          T27("Varek Retract Warning")};
const GEN_TEXTS kNewer = {T27("Bluetooth Skarvo"), T27("Skarvo Up"), T27("Skarvos Up"), T27("Left Skarvo Up"),
                          T27("Right Skarvo Up"), T27("Skarvo Down"), T27("Skarvos Down"), T27("Left Skarvo Down"),
                          T27("Right Skarvo Down"), T27("Connect Skarvo"), T27("Forget Skarvo"), T27("Forget Skarvos"),
                          T27("Pair Device"), T27("Auto Reconnect"), T27("Device List"), T27("Select Skarvo"),
                          T27("Anchor Mode"), T27("Reverse L/R Installation"), T27("Manually Retract"),
                          T27("Disable Manual Retraction"), T27("Skarvo Retract Warning")};
// These texts are shared by both generations, so the sub-menu passed with them decides which
// menu's item is meant.
const ARRAY_OF_STRING_PTRS kPause = T27("Pause");
const ARRAY_OF_STRING_PTRS kOff = T27("Off"), kOn = T27("On"), kLeft = T27("Left"), kBoth = T27("Both"), kRight = T27("Right");
const ARRAY_OF_STRING_PTRS kStandard = T27("Standard"), kRough = T27("Rough Water"), kSoft = T27("Soft Bottom"),
                           kAutoBottom = T27("Auto Bottom");
const ARRAY_OF_STRING_PTRS kBrightness = T27("Worklight Brightness"), kColor = T27("Worklight Color"),
                           kPanel = T27("Panel LED"), kAux = T27("Auxiliary Power"), kAuxPort = T27("Aux Power (Port)"),
                           kAuxStarboard = T27("Aux Power (Starboard)"), kLow = T27("Low"), kMedium = T27("Medium"),
                           kHigh = T27("High"), kWhite = T27("White"), kBlue = T27("Blue");
// kManualFloating reads the same as the sub-menu's "Manually Retract" item but is a table of its
// own: it is the title of a pair's floating menu, and the items inside that menu are registered
// under it.
const ARRAY_OF_STRING_PTRS kManualFloating = T27("Manually Retract"), kManualLeft = T27("Manually Retract (Left/Port)"),
                           kManualRight = T27("Manually Retract (Right/Starboard)");
const ARRAY_OF_STRING_PTRS kSpeedControl = T27("Speed Control"), kLowSpeed = T27("Low Speed"),
                           kMediumSpeed = T27("Medium Speed"), kHighSpeed = T27("High Speed"),
                           kActiveAnchor = T27("Active Anchor");

const DB_TEXT_TABLE kOffOn[] = {kOff, kOn};
const U32 k01[] = {0, 1};
const DB_TEXT_TABLE kSides[] = {kLeft, kBoth, kRight};
// The stored value is not the row: the rows run Left, Both, Right, the values 0, 2, 1. Picking the
// third row therefore writes 1 to 'STAT', and picking the middle one writes 2.
const U32 kSideValues[] = {0, 2, 1};
// Auto Bottom must stay last: the set-up passes a count of 3 to leave it out and 4 to offer it.
const DB_TEXT_TABLE kModes[] = {kStandard, kRough, kSoft, kAutoBottom};
const U32 k0123[] = {0, 1, 2, 3};
const DB_TEXT_TABLE kLights[] = {kOff, kLow, kMedium, kHigh};
const DB_TEXT_TABLE kColors[] = {kWhite, kBlue};
// Colours count from 1, as do the panel levels below, which have no Off row. The worklight levels
// start at 0 with Off.
const U32 k12[] = {1, 2};
const DB_TEXT_TABLE kPanelLevels[] = {kLow, kMedium, kHigh};
const U32 k123[] = {1, 2, 3};
const DB_TEXT_TABLE kSpeeds[] = {kLow, kMedium, kHigh};
const U32 k012[] = {0, 1, 2};
// The three ranges adjoin without overlapping (1 to 4, 5 to 7, 8 to 10), so no slider setting can
// put Low above Medium or Medium above High.
const MENU_LIMITS kLowLimits[] = {{U_NONE, 1.0f, 4.0f, 1.0f}};
const MENU_LIMITS kMediumLimits[] = {{U_NONE, 5.0f, 7.0f, 1.0f}};
const MENU_LIMITS kHighLimits[] = {{U_NONE, 8.0f, 10.0f, 1.0f}};

bool s_newer(void) { return U_ANCHOR_PROFILES_bNewerFitted(); }
// The set follows the fitted generation at the moment of the call, so nothing here may keep the
// reference beyond one menu action.
const GEN_TEXTS& s_texts(void) { return s_newer() ? kNewer : kOlder; }
const GEN_TEXTS& s_otherTexts(void) { return s_newer() ? kOlder : kNewer; }

// TRUE needs both a successful fetch and a value marked valid. Callers preset their variable and
// go by the result, since a failed read gives them nothing to use.
bool s_read(FOURCHARID key, U32* v)
{
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(key, v, &valid, nullptr) && valid;
}
// An item without a valid value gives -1, which callers treat differently: s_itemsFor puts it in
// its default case, while the manual-retract test refuses it.
S32 s_state(FOURCHARID key)
{
  U32 v = 0;
  return s_read(key, &v) ? (S32)v : -1;
}
// A missing or invalid item counts as FALSE, the same as a stored 0.
bool s_true(FOURCHARID key)
{
  U32 v = 0;
  return s_read(key, &v) && v != 0;
}
int s_result(void) { return (int)U_ACC_SEAM_eGetVarekSearchResult(); }

MENU_PRIORITY P(int n) { return (MENU_PRIORITY)n; }

void s_action(DB_TEXT_TABLE sub, DB_TEXT_TABLE text, int prio, MENU_FUNCTION fn)
{
  U_MENU_bRegisterSubMenuActionMenu(text, sub, nullptr, P(prio), fn, FALSE, M_BASIC);
}
// n is the number of rows, and both arrays need at least that many entries. A smaller n cuts rows
// off the end.
void s_selector(DB_TEXT_TABLE sub, DB_TEXT_TABLE text, int prio, FOURCHARID key, U32 n, const DB_TEXT_TABLE* choices,
                const U32* values)
{
  U_MENU_bRegisterSubMenuSelectorMenu(text, sub, nullptr, P(prio), key, n, choices, values, M_BASIC);
}
void s_slider(DB_TEXT_TABLE sub, DB_TEXT_TABLE text, int prio, FOURCHARID key, const MENU_LIMITS* limits)
{
  U_MENU_bRegisterSubMenuSliderMenu(text, sub, nullptr, P(prio), key, limits, nullptr, nullptr, nullptr, M_BASIC);
}
void s_remove(DB_TEXT_TABLE sub, std::initializer_list<DB_TEXT_TABLE> items)
{
  for (DB_TEXT_TABLE t : items) U_MENU_bUnregisterSubMenuItem(sub, t);
}
// The items of `all` that are not `kept` taken away. A rebuild takes away only what goes, before
// it registers what it offers: an item offered again is replaced where it stands, and one that
// takes a gone one's row takes the highlight the gone one had.
void s_removeAllBut(DB_TEXT_TABLE sub, std::initializer_list<DB_TEXT_TABLE> all, std::initializer_list<DB_TEXT_TABLE> kept)
{
  // The comparison is between table addresses, not words, so `kept` has to name the same constants
  // as `all`. Callers put nullptr in `kept` for an item they do not offer; it matches nothing, and
  // so the item goes.
  for (DB_TEXT_TABLE t : all)
    if (std::find(kept.begin(), kept.end(), t) == kept.end()) U_MENU_bUnregisterSubMenuItem(sub, t);
}

// The items an anchor in state s offers (Pause first when it moves).
struct UPDOWN {
  // The order is down, pause, up, the reverse of the rows in the menu. The brace lists in
  // s_itemsFor and in the refresh depend on it: {true, false, false} is Down alone.
  bool down, pause, up;
};
UPDOWN s_itemsFor(S32 s)
{
  // A moving anchor offers Pause and the opposite direction: one being deployed can be paused or
  // raised, one being retracted paused or lowered. An anchor at home can only go down, and one in
  // manual mode gets no item.
  switch (s) {
    case varekStateHome: return {true, false, false};
    case varekStateDeploying:
    case varekStateDeployingBreak: return {false, true, true};
    case varekStateRetracting: return {true, true, false};
    case varekStateManual: return {false, false, false};
    // Any other state offers both directions. This includes the -1 of an unreadable state, so a
    // single reachable anchor still gets Up and Down then.
    default: return {true, false, true};
  }
}

bool s_anyIn(S32 l, S32 r, std::initializer_list<S32> states)
{
  for (S32 s : states)
    if (l == s || r == s) return true;
  return false;
}

// Declared early because the pairing actions call it before its definition at the end of the file.
void s_pairAnchor(void);

}  // namespace

// Works out one set of items and one pair of texts from reachability, search result and target,
// takes away what no longer fits, then registers the rest. It can be run again after any state
// change, as it starts from the stored items each time.
void T_BTNC_vRefreshVarekUpDownPauseMenu(void)
{
  const GEN_TEXTS& t = s_texts();
  const S32 l = s_state(FCC("CBTL")), r = s_state(FCC("CBTR"));
  // Either flag is enough. With neither set the items stay all false, and the removal below clears
  // the Up, Pause and Down rows.
  const bool reachable = s_true(FCC("IBTT")) || s_true(FCC("YBTT"));
  // Pause and Down take the next two numbers: 1068, 1069, 1070 for the newer generation and 1047,
  // 1048, 1049 for the older. The target selector follows directly at 1071 or 1050, so there is no
  // room for a fourth row.
  const int up = s_newer() ? 1068 : 1047;
  const int result = s_result();
  U32 target = 0;
  // An unreadable target becomes a value meant to match no target, so a pair gets no items instead
  // of commands for a guessed side. A single anchor does not look at the target.
  if (!s_read(FCC("STAT"), &target)) target = (U32)-1;
  DB_TEXT_TABLE upText = nullptr, downText = nullptr;
  UPDOWN items = {false, false, false};
  if (!reachable) {
  } else if (result == SINGLE_VAREK) {
    items = s_itemsFor(l), upText = t.upOne, downText = t.downOne;
  } else if (result == PAIRED_VAREKS && target == varekTargetLeft) {
    items = s_itemsFor(l), upText = t.upLeft, downText = t.downLeft;
  } else if (result == PAIRED_VAREKS && target == varekTargetRight) {
    items = s_itemsFor(r), upText = t.upRight, downText = t.downRight;
  } else if (result == PAIRED_VAREKS && target == varekTargetAll) {
    // With both as target an item shows when either side could use it. The lists are the per-state
    // rules of s_itemsFor turned round, so a change there belongs here too. For example, with the
    // left in state 0 and the right in state 1, 0 allows Down and 1 allows Pause and Up, so all
    // three show. An unreadable state (-1) is in no list and adds nothing.
    items = {s_anyIn(l, r, {0, 2, 5, 4, 3, 6}), s_anyIn(l, r, {1, 9, 4}), s_anyIn(l, r, {1, 9, 2, 5, 3, 6})};
    upText = t.upBoth, downText = t.downBoth;
  }
  // All nine texts are listed because the last refresh may have used another wording. When the
  // target goes from left to both, "Left Varek Up" has to go as "Vareks Up" comes, or both would
  // stand in the menu.
  s_removeAllBut(t.subMenu, {t.upOne, t.upBoth, t.upLeft, t.upRight, kPause, t.downOne, t.downBoth, t.downLeft, t.downRight},
                 {items.up ? upText : nullptr, items.pause ? kPause : nullptr, items.down ? downText : nullptr});
  // The action is the same for one side or both: the command takes its anchors from 'STAT', so the
  // wording here must follow that item.
  if (items.up) s_action(t.subMenu, upText, up, T_BTNC_vVarekRetract);
  if (items.pause) s_action(t.subMenu, kPause, up + 1, T_BTNC_vVarekPause);
  if (items.down) s_action(t.subMenu, downText, up + 2, T_BTNC_vVarekDeploy);
}

// Offers one of two items for a single anchor, depending on whether manual retract is on, and for
// a pair a single item that opens the floating menu.
void T_BTNC_vSetupVarekManualRetractMenu(void)
{
  const GEN_TEXTS& t = s_texts();
  const int result = s_result();
  if (result == VAREK_NOT_FOUND) {
    s_remove(t.subMenu, {t.manual, t.disableManual});
    return;
  }
  const bool newer = s_newer();
  // The newer generation refuses states 1, 4, 8 and an unreadable state; the older also refuses 0,
  // 6 and 9. An anchor in state 0 is thus offered the item on the newer generation only.
  auto allows = [&](S32 s) {
    if (newer) return s != -1 && s != 8 && s != 4 && s != 1;
    return s != 0 && s != 8 && s != 4 && s != 1 && s != -1 && s != 6 && s != 9;
  };
  const int prio = newer ? 1091 : 1060;
  if (result == SINGLE_VAREK) {
    // 'STML' picks which of the two items shows. They have neighbouring priorities (1091 and 1092,
    // or 1060 and 1061), so one takes the place of the other when the mode is switched.
    const bool allowed = allows(s_state(FCC("CBTL"))), on = s_true(FCC("STML"));
    s_removeAllBut(t.subMenu, {t.manual, t.disableManual}, {allowed && !on ? t.manual : nullptr, allowed && on ? t.disableManual : nullptr});
    if (!allowed) return;
    if (!on) s_action(t.subMenu, t.manual, prio, T_BTNC_vManualRetract);
    else s_action(t.subMenu, t.disableManual, prio + 1, T_BTNC_vDisableManualRetract);
    return;
  }
  // One side that may is enough for a pair. The disable item always goes here, because a pair
  // switches off in the floating menu.
  const bool allowed = allows(s_state(FCC("CBTL"))) || allows(s_state(FCC("CBTR")));
  s_removeAllBut(t.subMenu, {t.manual, t.disableManual}, {allowed ? t.manual : nullptr});
  if (allowed) {
    s_action(t.subMenu, t.manual, prio, T_BTNC_vManualRetractFloatingMenu);
    return;
  }
  // neither side may: the floating menu, when open, is closed by an EXIT key to the menu task
  const DB_TEXT_TABLE open = T_MENU_aGetActiveMenuTitle();
  U32 mbox = 0;
  // The open menu is recognised by the first text of its title. If another menu is open, or the
  // menu task's mailbox cannot be read from 'TMNU', no key is sent.
  if (open == nullptr || strcmp(open[0], kManualFloating[0]) != 0 || !s_read(FCC("TMNU"), &mbox)) return;
  // Allocated zeroed, so the fields not set below are 0. The message has to be on the heap because
  // it outlives this call once it is sent.
  auto* m = (MSG_KEY_CHANGE*)H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE));
  if (m == nullptr) return;
  m->header.Cmd = CMD_ID_KEY_CHANGE;
  m->key = 8;  // EXIT
  m->state = KEY_DOWN;
  m->count = 1;
  // A result other than 0 means the mailbox did not take the message, so it is freed here. After a
  // successful send it belongs to the receiver and must not be touched.
  if (L_MBOX_Send((MBOX)mbox, &m->header.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
}

void T_BTNC_vManualRetractFloatingMenu(void)
{
  T_MENU_vRemoveMenus();
  const S32 l = s_state(FCC("CBTL")), r = s_state(FCC("CBTR"));
  // The floating menu is registered before its switches, which name it as their parent, and
  // activated last, when the rows are complete.
  U_MENU_bRegisterFloatingMenu(kManualFloating, nullptr, T_BTNC_vExitManualRetractFloatingMenu, FALSE, nullptr);
  const bool newer = s_newer();
  // An older anchor at home gets no switch, while a newer one does, in line with the rule that
  // lets only the newer generation retract manually from there.
  auto shown = [&](S32 s) { return s != varekStateNotAvailable && (newer || s != varekStateHome); };
  if (shown(l)) U_MENU_bRegisterFloatingSelectorMenu(kManualFloating, kManualLeft, nullptr, P(1), FCC("STM1"), 2, kOffOn, k01, M_BASIC);
  if (shown(r)) U_MENU_bRegisterFloatingSelectorMenu(kManualFloating, kManualRight, nullptr, P(2), FCC("STM2"), 2, kOffOn, k01, M_BASIC);
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  U_MENU_ActivateFloatingMenu(kManualFloating);
}

void T_BTNC_vExitManualRetractFloatingMenu(void)
{
  // Opening the floating menu took the other menus away, so there is nothing beneath it to return
  // to. Leaving it jumps back into the sub-menu of the fitted generation, after the jump has been
  // marked ready.
  T_MENU_vSetJumpReady(TRUE);
  T_MENU_vJumpIntoSubMenu(s_texts().subMenu, TRUE);
}

// Runs in two passes: the pairing items by the stored address, then the settings, where everything
// that no longer applies is removed before anything is registered. Both sub-menus are registered
// on every call, whichever generation is fitted.
void T_BTNC_vSetupVarekMenus(BOOLEAN bSetup)
{
  U32 hi = 0, lo = 0;
  // Both halves must be readable, and an address counts as stored when either is not 0. An upper
  // part of 0 with a lower part of 5 is still an address.
  const bool stored = s_read(FCC("SBT1"), &hi) && s_read(FCC("SBT2"), &lo) && (hi != 0 || lo != 0);
  // Static, so that the pointers given to the registration remain valid after this function
  // returns.
  static const DB_TEXT_TABLE kOlderNames[] = {kOlder.subMenu}, kNewerNames[] = {kNewer.subMenu};
  U_MENU_bRegisterMainSubMenu(kOlder.subMenu, Accessories, P(874), kOlderNames, kOlderNames, nullptr, 1, M_BASIC);
  U_MENU_bRegisterMainSubMenu(kNewer.subMenu, Accessories, P(875), kNewerNames, kNewerNames, nullptr, 1, M_BASIC);
  const bool connected = s_true(FCC("IBTT")) || s_true(FCC("YBTT"));
  const bool newer = s_newer();
  const GEN_TEXTS& t = s_texts();
  // Without a stored address neither generation is preferred: both sub-menus lose their connect,
  // forget and auto-reconnect items and offer pairing.
  if (!stored) {
    s_remove(kNewer.subMenu, {kNewer.forgetOne, kNewer.forgetBoth, kNewer.connect, kNewer.autoReconnect});
    s_action(kNewer.subMenu, kNewer.pair, 1094, T_BTNC_vPairSkarvo);
    s_remove(kOlder.subMenu, {kOlder.forgetOne, kOlder.forgetBoth, kOlder.connect, kOlder.autoReconnect});
    s_action(kOlder.subMenu, kOlder.pair, 1063, T_BTNC_vPairVarek);
  } else {
    const GEN_TEXTS& o = s_otherTexts();
    s_remove(t.subMenu, {t.pair});
    // The other generation keeps its pair item although an anchor is stored. Choosing it leads to
    // the forget question in s_pairDevice instead of a scan.
    s_action(o.subMenu, o.pair, newer ? 1063 : 1094, newer ? T_BTNC_vPairVarek : T_BTNC_vPairSkarvo);
    if (connected) s_remove(t.subMenu, {t.connect});
    else s_action(t.subMenu, t.connect, newer ? 1093 : 1062, T_BTNC_vMenuReconnectVarek);
    s_selector(t.subMenu, t.autoReconnect, newer ? 1095 : 1064, FCC("STRS"), 2, kOffOn, k01);
    // Any result but SINGLE_VAREK gives the plural item, also when no anchor was found. The other
    // wording is removed first, so the two never stand together.
    const bool one = s_result() == SINGLE_VAREK;
    s_remove(t.subMenu, {one ? t.forgetBoth : t.forgetOne});
    s_action(t.subMenu, one ? t.forgetOne : t.forgetBoth, newer ? 1096 : 1065, T_BTNC_vForgetVarek);
  }
  // With bSetup TRUE either flag keeps the settings; with FALSE only 'YBTT' does. If 'IBTT' is 1
  // and 'YBTT' is 0, a call with TRUE keeps the items and a call with FALSE takes them away.
  const bool keep = bSetup ? connected : s_true(FCC("YBTT"));
  const bool pair = keep && s_result() == PAIRED_VAREKS;
  const bool pro = s_true(FCC("SRIP"));
  // the settings items of the generation in use (the manual retract ones kept by their own set-up)
  if (!keep) {
    s_remove(t.subMenu, {t.manual, t.disableManual});
    U_MENU_bUnregisterMainMenuItem(t.retractWarning, Alarms);
  }
  // an item stays when the settings are kept and its condition holds
  const auto kept = [keep](bool b, DB_TEXT_TABLE item) { return keep && b ? item : nullptr; };
  if (newer) {
    s_removeAllBut(t.subMenu,
                   {t.select, t.mode, t.reverse, t.deviceList, kSpeedControl, kLowSpeed, kMediumSpeed, kHighSpeed,
                    kActiveAnchor},
                   {kept(pair, t.select), kept(true, t.mode), kept(pair, t.reverse), kept(true, t.deviceList),
                    kept(true, kSpeedControl), kept(true, kLowSpeed), kept(true, kMediumSpeed), kept(true, kHighSpeed),
                    kept(pro, kActiveAnchor)});
  } else {
    // The single auxiliary switch and the port and starboard pair exclude each other. When a
    // second anchor joins, kAux goes and the two sided items come; when it leaves, the reverse
    // happens.
    s_removeAllBut(t.subMenu,
                   {t.select, t.mode, kBrightness, kColor, kPanel, t.reverse, t.deviceList, kAux, kAuxPort,
                    kAuxStarboard},
                   {kept(pair, t.select), kept(true, t.mode), kept(true, kBrightness), kept(true, kColor),
                    kept(true, kPanel), kept(pair, t.reverse), kept(true, t.deviceList), kept(!pair, kAux),
                    kept(pair, kAuxPort), kept(pair, kAuxStarboard)});
  }
  // Everything that had to go has been removed by now, so returning here leaves no settings item
  // of this sub-menu behind.
  if (!keep) return;
  // The conditions below must match those in the `kept` lists above. An item kept but not
  // registered again would stay with its old contents, and one registered but not kept would be
  // removed and added on each rebuild, losing its place and highlight.
  if (newer) {
    s_action(t.subMenu, t.deviceList, 1097, T_BTNC_vVarekDeviceList);
    if (pair) s_selector(t.subMenu, t.select, 1071, FCC("STAT"), 3, kSides, kSideValues);
    // Only the pro model gets the fourth row, Auto Bottom; the others get the first three.
    s_selector(t.subMenu, t.mode, 1072, FCC("STAM"), pro ? 4 : 3, kModes, k0123);
    if (pair) s_action(t.subMenu, t.reverse, 1098, T_BTNC_vReverseVarekInstallation);
    T_BTNC_vSetupVarekManualRetractMenu();
    s_selector(t.subMenu, kSpeedControl, 1081, FCC("IRSP"), 3, kSpeeds, k012);
    s_slider(t.subMenu, kLowSpeed, 1082, FCC("IRLS"), kLowLimits);
    s_slider(t.subMenu, kMediumSpeed, 1083, FCC("IRMS"), kMediumLimits);
    s_slider(t.subMenu, kHighSpeed, 1084, FCC("IRHS"), kHighLimits);
    if (pro) s_selector(t.subMenu, kActiveAnchor, 1085, FCC("SRAA"), 2, kOffOn, k01);
    // The retract warning sits in the Alarms menu, not in this sub-menu, and so is removed by a
    // separate call above when the settings go.
    U_MENU_bRegisterMainSelectorMenu(t.retractWarning, Alarms, P(755), FCC("STAR"), 2, kOffOn, k01, M_BASIC);
  } else {
    s_action(t.subMenu, t.deviceList, 1066, T_BTNC_vVarekDeviceList);
    if (pair) s_selector(t.subMenu, t.select, 1050, FCC("STAT"), 3, kSides, kSideValues);
    s_selector(t.subMenu, t.mode, 1051, FCC("STAM"), 3, kModes, k0123);
    if (pair) s_action(t.subMenu, t.reverse, 1067, T_BTNC_vReverseVarekInstallation);
    T_BTNC_vSetupVarekManualRetractMenu();
    s_selector(t.subMenu, kBrightness, 1052, FCC("STAB"), 4, kLights, k0123);
    s_selector(t.subMenu, kColor, 1053, FCC("STAC"), 2, kColors, k12);
    // Each arrangement has its own items: 'STXL' and 'STXR' for a pair, 'STAX' for one anchor.
    // Changing between them does not carry a setting over here.
    if (pair) {
      s_selector(t.subMenu, kAuxPort, 1055, FCC("STXL"), 2, kOffOn, k01);
      s_selector(t.subMenu, kAuxStarboard, 1056, FCC("STXR"), 2, kOffOn, k01);
    } else {
      s_selector(t.subMenu, kAux, 1054, FCC("STAX"), 2, kOffOn, k01);
    }
    s_selector(t.subMenu, kPanel, 1057, FCC("STAP"), 3, kPanelLevels, k123);
    U_MENU_bRegisterMainSelectorMenu(t.retractWarning, Alarms, P(754), FCC("STAR"), 2, kOffOn, k01, M_BASIC);
  }
}

// Uses the newer generation's sub-menu whichever is fitted, and checks neither the model nor the
// link, so the caller decides. Key, choices and priority 1085 must equal those in
// T_BTNC_vSetupVarekMenus, which registers the same item.
void T_BTNC_vShowActiveAnchorItem(BOOLEAN bShow)
{
  if (bShow) s_selector(kNewer.subMenu, kActiveAnchor, 1085, FCC("SRAA"), 2, kOffOn, k01);
  else s_remove(kNewer.subMenu, {kActiveAnchor});
}

// ---- actions

namespace {
// Holds the question's text after the box is shown, because the answers find and remove the box by
// this text. Both generations share it, and each new question overwrites it.
char s_acForgetAndPair[MESSAGEBOX_STATEMENT_MAX];

// The same test as in T_BTNC_vSetupVarekMenus; the two must agree, or the menu and the pairing
// action would differ on whether an anchor is stored.
bool s_storedAddress(void)
{
  U32 hi = 0, lo = 0;
  return s_read(FCC("SBT1"), &hi) && s_read(FCC("SBT2"), &lo) && (hi != 0 || lo != 0);
}

// "Pair Device" of one generation: a paired downrigger controller is asked about first; an anchor
// of the other generation stored is offered to be forgotten instead.
void s_pairDevice(U32 generation)
{
  const bool newer = U_ANCHOR_PROFILES_bNewer(generation);
  U32 downrigger = 0;
  // A missing item or a 0 means that no downrigger controller is paired, and the question is
  // skipped.
  if (s_read(FCC("OPCS"), &downrigger) && downrigger != 0) {
    snprintf(s_acForgetAndPair, sizeof s_acForgetAndPair, "%s",
             newer ? "Your ORNAX unit cannot be paired to both a Bluetooth shallow water anchor and a Bluetooth downrigger at "
                     "the same time. Do you want to forget Pellor and continue pairing with Skarvo? Note: If you have another "
                     "Ornax on the network, you can pair Skarvo to that fish finder and share Pellor across the network."
                   : "Your ORNAX unit cannot be paired to both a Bluetooth shallow water anchor and a Bluetooth downrigger at "
                     "the same time. Do you want to forget Pellor and continue pairing with Varek? Note: If you have another "
                     "Ornax on the network, you can pair Varek to that fish finder and share Varek across the network.");
    const char* line = s_acForgetAndPair;
    // Labels and handlers go in the same order: "Cancel" comes first here, so the No handler does
    // too. The reverse-installation box starts with "Yes" and so passes its Yes handler first.
    T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage(
        "Attention", &line, 1, "Cancel", newer ? "Forget Pellor and Pair Skarvo" : "Forget Pellor and Pair Varek",
        newer ? T_BTNC_vHandleSkarvoForgetAndPairNo : T_BTNC_vHandleVarekForgetAndPairNo,
        newer ? T_BTNC_vHandleSkarvoForgetAndPairYes : T_BTNC_vHandleVarekForgetAndPairYes, nullptr, 0, TRUE, TRUE);
    return;
  }
  // Pairing does not go on after this question: once the stored anchor is forgotten, the user
  // chooses "Pair Device" again. An anchor of the same generation does not stop the pairing.
  if (s_newer() != newer && s_storedAddress()) {
    T_BTNC_vForgetVarek();
    return;
  }
  H_DATABASE_bUpdateValueU32(FCC("SATL"), generation, P_NORMAL);
  s_pairAnchor();
}

void s_forgetDownriggerAndPair(U32 generation)
{
  T_MESSAGEBOX_vRemoveAllMatching(s_acForgetAndPair);
  // With a live link the forgetting has to wait for the disconnect, so the flag is set before the
  // disconnect is requested; set afterwards, it could miss the event. Without a link no such event
  // will come, and the controller is forgotten at once.
  if (U_QUANDEL_CONTROL_PROFILE_bConnected()) {
    // forgotten on the Disconnected event (set only here: a later link must not be forgotten)
    g_btncQuandel.bForgetAfterDisconnect = true;
    U_QUANDEL_CONTROL_PROFILE_vDisconnect();
  } else {
    U_QUANDEL_CONTROL_PROFILE_vForgetMaster();
  }
  T_BTNC_vResetQuandelTabIcons();
  // The chosen generation is written before the pairing starts, as in s_pairDevice, so the scan
  // does not begin with the previous one stored.
  H_DATABASE_bUpdateValueU32(FCC("SATL"), generation, P_NORMAL);
  s_pairAnchor();
}
}  // namespace

void T_BTNC_vPairVarek(void) { s_pairDevice(ANCHOR_VAREK); }
void T_BTNC_vPairSkarvo(void) { s_pairDevice(ANCHOR_SKARVO); }
void T_BTNC_vHandleVarekForgetAndPairYes(void) { s_forgetDownriggerAndPair(ANCHOR_VAREK); }
void T_BTNC_vHandleSkarvoForgetAndPairYes(void) { s_forgetDownriggerAndPair(ANCHOR_SKARVO); }
// Refusing just closes the box: the downrigger controller stays paired and 'SATL' is unchanged.
void T_BTNC_vHandleVarekForgetAndPairNo(void) { T_MESSAGEBOX_vRemoveAllMatching(s_acForgetAndPair); }
void T_BTNC_vHandleSkarvoForgetAndPairNo(void) { T_MESSAGEBOX_vRemoveAllMatching(s_acForgetAndPair); }

void T_BTNC_vMenuReconnectVarek(void) { T_BTNC_vRequestVarekReconnect(); }

// Only asks. The forgetting is done by the handler given to the box, so a caller such as
// s_pairDevice must not assume that the address is gone on return.
void T_BTNC_vForgetVarek(void)
{
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  const bool newer = s_newer();
  // A pair is named in the plural; in every other case, also with no anchor found, the fitted
  // profile's left name is used. For a pair of the older generation the text starts "Forget
  // Vareks? Warning:".
  const char* name = s_result() == PAIRED_VAREKS ? (newer ? "Skarvos" : "Vareks")
                                                 : U_ANCHOR_PROFILES_rFitted().pGetLeftName();
  char text[MESSAGEBOX_STATEMENT_MAX];
  snprintf(text, sizeof text, "%s %s%s", "Forget", name,
           newer ? "? Warning: This will completely remove your BT Skarvo from your Veltrane network."
                 : "? Warning: This will completely remove your BT Varek from your Veltrane network.");
  T_MESSAGEBOX_vSetupConfMessageWithTitleSwapped(text, T_BTNC_vProcessForgetVarekWithKeyclick, nullptr, TRUE, 0);
}

void T_BTNC_vProcessForgetVarekWithKeyclick(void)
{
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  T_BTNC_vProcessForgetVarek();
}

void T_BTNC_vReverseVarekInstallation(void)
{
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  const bool newer = s_newer();
  const char* line = newer ? "Reverse Left/Port Skarvo and Right/Starboard Skarvo to correct for improper setup?"
                           : "Reverse Left/Port Varek and Right/Starboard Varek to correct for improper setup?";
  T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage("Confirm:", &line, 1, "Yes", "No",
                                                       T_BTNC_vHandleVarekReverseInstallation, T_BTNC_vVarekDummyActionBad,
                                                       newer ? &Switch_LR_Skarvo : &Switch_LR, 0, TRUE, TRUE);
}

void T_BTNC_vHandleVarekReverseInstallation(void)
{
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  // Only raises the request in 'STAI'; the sides are not exchanged here, and no menu item is
  // changed.
  H_DATABASE_bUpdateValueBoolean(FCC("STAI"), TRUE, P_NORMAL);
}

namespace {
void s_pairAnchor(void) { T_BTNC_vStartVarekPairing(); }
}  // namespace
