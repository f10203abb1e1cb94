// The remote panel's task (see t_corvio_remote.h): the remote offered, its Swiftel entries, the
// panel shown or hidden for the current view, and the reactions to the settings it follows.
#include "t_corvio_remote.h"

#include "h_memory.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_utils.h"
#include "t_corvio_remote_int.h"
#include "t_n_history_alarms.h"
#include "t_view_split.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_shutdown.h"
#include "u_wstring.h"

// Runs the remote panel's task: mail with changed settings updates one shared state, and from that
// state the code decides which of two remotes is offered, whether its panel is up and whether it
// holds the keys. Startup reads the settings and offers a remote; after that s_newData takes each
// change, and s_display brings the panel in line with the current view's setting. Panel, layer and
// key registrations are paired with flags in s_state, so showing, hiding and offering can be
// repeated without registering twice. Entry points called from outside take s_lock before they
// touch the state.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtCorvioControls, "Corvio Controls");
T27(s_txtPellorControls, "Pellor Controls");
T27(s_txtOff, "Off");
T27(s_txtOn, "On");
// Text and value tables run in parallel: the text at index i stands for the value at index i of
// s_au32OffOn, so both must keep the same order and length.
static const DB_TEXT_TABLE s_offOn[] = {s_txtOff, s_txtOn};
static const U32 s_au32OffOn[] = {0, 1};

// A view's remote setting packs two things: bits 0 and 1 hold the on/off state, bits 2 to 4 the
// active side. DEFAULT_FULL 4 is side 1 with state 0, and DEFAULT_SPLIT 12 is side 3 with state 0,
// so both defaults leave the panel hidden. ALL_KEYS spans bits 1 to 16 and so covers PANEL_KEYS
// and ZOOM_KEYS.
enum : U32 {
  ROWS = 23, SWIFTEL_WINDOWS = 39, SHOWN = 1, STATE_MASK = 0x3, SIDE_SHIFT = 2, SIDE_MASK = 0x1C, DEFAULT_FULL = 4,
  DEFAULT_SPLIT = 12, FULL_SIDE = 1, PANEL_KEYS = 0x10600, ZOOM_KEYS = 0x60, ALL_KEYS = 0x1FFFE,
};

// A view that can show the remote: its autopilot and downrigger keys, split flag, split control
// key and whether the sonar history takes its remote layout.
typedef struct {
  LAYER_ID eView;
  // The keys need not be unique: views 43, 49, 61, 62, 64 and 79 share SO10 and SN10, so turning
  // the remote on in one of them turns it on in the others.
  FOURCHARID fcid, fcidPellor;
  BOOLEAN bSplit;
  // Zero in the rows without a split, and also in split rows that name no control key (views 49,
  // 61, 62 and 64).
  FOURCHARID fcidSplitControl;
  BOOLEAN bSonar;
} VIEW_AND_FCID;

#define ROW(view, a, b, split, control, sonar) {(LAYER_ID)(view), FCC(a), FCC(b), split, control, sonar}
// A new row needs ROWS raised with it. A ROWS larger than the list would leave zero-filled rows at
// the end, which the loops over the table would treat as real views. Each view number stands here
// once, as s_row stops at the first match.
static const VIEW_AND_FCID s_aViewFcid[ROWS] = {
    ROW(21, "SO01", "SN01", FALSE, 0, TRUE),           ROW(75, "SO01", "SN01", FALSE, 0, TRUE),
    ROW(23, "SO02", "SN02", FALSE, 0, TRUE),           ROW(24, "SO03", "SN03", FALSE, 0, TRUE),
    ROW(25, "SO04", "SN04", FALSE, 0, TRUE),           ROW(26, "SO05", "SN05", TRUE, FCC("SZD2"), TRUE),
    ROW(29, "SO06", "SN06", TRUE, FCC("SZS2"), TRUE),  ROW(31, "SO07", "SN07", TRUE, FCC("SZP2"), TRUE),
    ROW(32, "SO15", "SN15", TRUE, FCC("SZP4"), TRUE),  ROW(33, "SO16", "SN16", TRUE, FCC("SZP5"), TRUE),
    ROW(36, "SO08", "SN08", TRUE, FCC("SZDS"), TRUE),  ROW(39, "SO09", "SN09", TRUE, FCC("SZDZ"), TRUE),
    ROW(43, "SO10", "SN10", FALSE, 0, FALSE),          ROW(55, "SO11", "SN11", TRUE, FCC("SZCO"), TRUE),
    ROW(56, "SO12", "SN12", TRUE, FCC("SZCD"), TRUE),  ROW(58, "SO13", "SN13", TRUE, FCC("SZCS"), TRUE),
    ROW(59, "SO14", "SN14", TRUE, FCC("SZPC"), TRUE),  ROW(49, "SO10", "SN10", TRUE, 0, FALSE),
    ROW(61, "SO10", "SN10", TRUE, 0, FALSE),           ROW(64, "SO10", "SN10", TRUE, 0, FALSE),
    ROW(62, "SO10", "SN10", TRUE, 0, FALSE),           ROW(79, "SO10", "SN10", FALSE, 0, FALSE),
    ROW(81, "SO11", "SN11", TRUE, FCC("SZCO"), TRUE),
};

// One of the two remotes: its key column, Swiftel text and priority, and its flags.
typedef struct {
  BOOLEAN bPellor;
  DB_TEXT_TABLE pText;
  MENU_PRIORITY priority;
} REMOTE_KIND;
// The show, hide and register code takes one of these two descriptions, and s_key, s_displayed and
// s_registered turn it into the matching key or state flag.
static const REMOTE_KIND s_autopilot = {FALSE, s_txtCorvioControls, MENU_CORVIO_REMOTE_CONTROL};
static const REMOTE_KIND s_pellor = {TRUE, s_txtPellorControls, MENU_PELLOR_REMOTE_CONTROL};

// Shared by this task, the drawing code and the callers from other tasks; read or change it only
// with s_lock held.
static CORVIO_REMOTE_STATE s_state;
// Recursive because a handler can take it again on the same thread: T_CORVIO_REMOTE_vHandleMail
// holds it while CMD_ID_RUN_SYSTEM calls T_CORVIO_REMOTE_vHandleStartup, which locks too.
static std::recursive_mutex s_lock;
// Kept outside s_state, so clearing the structure does not reset it and s_initialState has to do
// so itself.
static std::atomic<U32> s_pressStart{0};

// Hands out the bare pointer without locking; the caller takes T_CORVIO_REMOTE_Lock first and
// keeps it for as long as it uses the state.
CORVIO_REMOTE_STATE* T_CORVIO_REMOTE_pState(void) { return &s_state; }
std::recursive_mutex& T_CORVIO_REMOTE_Lock(void) { return s_lock; }
std::atomic<U32>& T_CORVIO_REMOTE_PressStart(void) { return s_pressStart; }

// Clears everything, then sets the fields whose starting value is not zero. Zero would be a real
// anchor state or a real index in some of them, hence -1 and NO_ANCHORIX for "none known".
static void s_initialState(void)
{
  s_state = CORVIO_REMOTE_STATE{};
  s_state.u32AnchorixIndex = NO_ANCHORIX;
  s_state.eVarekStateLeft = s_state.eVarekStateRight = -1;
  // The side s_hide puts back into CVAS if no other side has been noted by s_activeSide before the
  // panel first closes.
  s_state.u32SavedActiveSplit = 3;
  s_state.bRepeatKey = TRUE;
  s_state.u32LastCursorKey = CURSOR_ILLEGAL;
  s_state.eCurrentView = NO_VIEW_PRIORITY;
  s_pressStart = 0;
}

// ---- Settings helpers

BOOLEAN T_CORVIO_REMOTE_bReadU32(FOURCHARID key, U32* pValue)
{
  // On failure *pValue stays as it was, so callers can preset the value they want for a missing
  // setting. A fetch that succeeds but reports the value as not valid counts as a failure.
  BOOLEAN valid = FALSE;
  U32 v = 0;
  if (!H_DATABASE_bFetchU32(key, &v, &valid, nullptr) || !valid) return FALSE;
  *pValue = v;
  return TRUE;
}
// Builds the key at run time from a four-character string, first character in the lowest byte:
// "CVEW" gives 0x57455643. The cast to U8 comes first so that a character above 127 is not
// sign-extended over the other bytes. The string must have at least four characters.
static FOURCHARID s_fcc(const char* k)
{
  return (U32)(U8)k[0] | (U32)(U8)k[1] << 8 | (U32)(U8)k[2] << 16 | (U32)(U8)k[3] << 24;
}
// A missing setting reads as 0 and can't be told from a stored 0; where that matters, use
// T_CORVIO_REMOTE_bReadU32 and check its result.
static U32 s_u32(FOURCHARID key)
{
  U32 v = 0;
  T_CORVIO_REMOTE_bReadU32(key, &v);
  return v;
}
void T_CORVIO_REMOTE_vGoodClick(void) { L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }
void T_CORVIO_REMOTE_vBadClick(void) { L_SEMA_Signal(SEMA_KEYCLICK_BAD); }
void T_CORVIO_REMOTE_vRedraw(void) { L_SEMA_Signal(SEMA_VIEW_UPDATE); }

// Null means that the view can't show the remote; s_display answers that by hiding the panel.
static const VIEW_AND_FCID* s_row(LAYER_ID view)
{
  for (const VIEW_AND_FCID& r : s_aViewFcid)
    if (r.eView == view) return &r;
  return nullptr;
}
static FOURCHARID s_key(const VIEW_AND_FCID* r, const REMOTE_KIND& k) { return k.bPellor ? r->fcidPellor : r->fcid; }
// Returns a reference, as s_registered does, so that callers also set the flag of the chosen
// remote through it.
static BOOLEAN& s_displayed(const REMOTE_KIND& k) { return k.bPellor ? s_state.bPellorMenuDisplayed : s_state.bMenuDisplayed; }
static BOOLEAN& s_registered(const REMOTE_KIND& k)
{
  return k.bPellor ? s_state.bPellorSwiftelMenuRegistered : s_state.bSwiftelMenuRegistered;
}

// ---- Showing and hiding the panel

static void s_releaseKeys(void)
{
  // Without the focus there is nothing to give back, so s_focus and s_hide may call this at any
  // time. The exit key's flag is cleared as well, which lets the drawing code decide about that
  // key afresh.
  if (!s_state.bMenuHasFocus) return;
  U_KEYBOARD_bUnregisterKeys(M_CORVIO_REMOTE, ALL_KEYS);
  s_state.bMenuHasFocus = s_state.bExitKeyRegistered = FALSE;
}

// Undoes s_show and does nothing if this remote's panel is not up, so callers need no check of
// their own. It still needs the old view in s_state.eCurrentView to reset the right split
// controls, which is why a view change hides before it stores the new view.
static void s_hide(const REMOTE_KIND& k)
{
  if (!s_displayed(k)) return;
  U_MENU_vClearMenus();
  T_VIEW_vCorvioVirtualRemoteView(FALSE);
  T_N_HISTORY_vSetCorvioRemoteView(FALSE);
  // Gives the active side back to the pane noted before the panel took over. CVAS is a followed
  // setting, so this write can return as mail; if no remote is displayed by then, s_activeSide
  // leaves the view's setting alone.
  H_DATABASE_bUpdateValueU32(FCC("CVAS"), s_state.u32SavedActiveSplit, P_NORMAL);
  T_VIEW_vResetSplitControls(s_state.eCurrentView, s_state.bCurrentViewIsSplit, s_state.fcidSplitControl);
  s_displayed(k) = FALSE;
  s_releaseKeys();
  U_MENU_bUnregisterHotMenuItem(k.pText, CORVIO_REMOTE_VIEW_PRIORITY, SPLIT_REMOTE_WINDOW);
  U_VIEW_bUnRegisterLayerSplit(CORVIO_REMOTE_VIEW_PRIORITY, SPLIT_REMOTE_WINDOW);
  T_CORVIO_REMOTE_vRedraw();
}

// The panel's window has its own on/off entry before it becomes the active side: a Swiftel menu
// open on the entry that turned the panel on then moves to the same entry of that side.
static void s_show(const REMOTE_KIND& k, const VIEW_AND_FCID* r, U32 value)
{
  // The panel opens with the highlight and the scroll position on its first entry.
  s_state.u32ActiveMenuIndex = s_state.u32TopMenuIndex = 0;
  T_VIEW_vCorvioVirtualRemoteView(TRUE);
  if (r->bSonar) T_N_HISTORY_vSetCorvioRemoteView(TRUE);
  // Uses the same setting key as the entry in the view's own Swiftel menus, so switching off in
  // the panel's window and switching off in the view are the same change.
  U_MENU_bRegisterHotSelectorMenu(k.pText, nullptr, k.priority, s_key(r, k), 2, s_offOn, s_au32OffOn, M_BASIC,
                                  CORVIO_REMOTE_VIEW_PRIORITY, SPLIT_REMOTE_WINDOW);
  // The side stored with the setting becomes the active one: 13 is state 1 with side 3, so 3 goes
  // to CVAS.
  H_DATABASE_bUpdateValueU32(FCC("CVAS"), (value & SIDE_MASK) >> SIDE_SHIFT, P_NORMAL);
  U_VIEW_bRegisterLayerSplit(T_CORVIO_REMOTE_vDrawLayer, CORVIO_REMOTE_VIEW_PRIORITY, s_state.eCurrentView, 0, 0,
                             FALSE, nullptr, nullptr, nullptr, SPLIT_REMOTE_WINDOW, r->fcidSplitControl);
  // From here on s_display skips s_show for this remote until s_hide clears the flag, so the layer
  // and the entry are registered once per opening.
  s_displayed(k) = TRUE;
}

// Ties the keys to the active side: they are taken when the remote's side becomes active and
// released when another one does. A repeated call with the same side changes nothing, since
// bMenuHasFocus tells whether the keys are already held.
static void s_focus(U32 value)
{
  const BOOLEAN remoteSide = ((value & SIDE_MASK) >> SIDE_SHIFT) == REMOTE_SIDE;
  if (remoteSide && !s_state.bMenuHasFocus) {
    U_KEYBOARD_bRegisterKeys(M_CORVIO_REMOTE, PANEL_KEYS, KEY_CHANGE, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
    U_KEYBOARD_bRegisterKeys(M_CORVIO_REMOTE, ZOOM_KEYS, KEY_CHANGE, TRUE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
    U_KEYBOARD_bRegisterKeys(M_CORVIO_REMOTE, KEY_BIT_CURSOR, KEY_CHANGE, TRUE, FALSE, CURSOR_4, REGISTER_VIEW);
    s_state.bMenuHasFocus = TRUE;
    // The exit key is not taken here; the drawing code registers it when the highlight leaves the
    // control block.
    s_state.bExitKeyRegistered = FALSE;
  } else if (!remoteSide) {
    s_releaseKeys();
  }
}

// Compares what the current view's setting asks for with what is on screen and closes the gap. It
// can run after any change, because s_hide and s_show act only on a real transition.
static void s_display(const REMOTE_KIND& k)
{
  const VIEW_AND_FCID* r = s_row(s_state.eCurrentView);
  if (!r) {
    s_hide(k);
    return;
  }
  U32 value = 0;
  if (!T_CORVIO_REMOTE_bReadU32(s_key(r, k), &value)) {
    log_me("ngd [%d] %s  invalid db\n", __LINE__, "T_CORVIO_REMOTE_vDisplayCorvioRemoteMenu");
    // An unreadable setting counts as hidden.
    value = 0;
  }
  // Stored before the decision below, since s_hide passes both values on when it resets the split
  // controls.
  s_state.bCurrentViewIsSplit = r->bSplit;
  s_state.fcidSplitControl = r->fcidSplitControl;
  // Only state 1 shows the panel; 0, 2 and 3 hide it.
  if ((value & STATE_MASK) != SHOWN) {
    s_hide(k);
    return;
  }
  if (!s_displayed(k)) s_show(k, r, value);
  // Runs on each pass and not just at opening, because the active side can change while the panel
  // stays up.
  s_focus(value);
  T_CORVIO_REMOTE_vRedraw();
}

static void s_displayCorvio(void)
{
  // When a condition fails this returns without hiding a panel that is already up; taking it down
  // is up to the caller, through s_hide.
  if (!s_state.bPropMenuActive || !s_state.bVirtualRemoteSupported || !s_state.bPropMenuEnabled) return;
  s_display(s_autopilot);
}
static void s_displayPellor(void)
{
  // Like s_displayCorvio, this only refreshes or opens; s_offerCorvio is what takes the downrigger
  // panel away.
  if (!s_state.u32PellorConnected) return;
  s_display(s_pellor);
}
static void s_displayOffered(void)
{
  if (s_state.bSelectPellor)
    s_displayPellor();
  else
    s_displayCorvio();
}

// ---- Swiftel entries

static void s_announceSwiftel(const REMOTE_KIND& k, const VIEW_AND_FCID& r, SPLIT_WINDOW_TYPE eSplit)
{
  // The window's Swiftel menu is registered before the entry that goes into it.
  U_MENU_bRegisterSwiftelMenu(r.eView, eSplit);
  U_MENU_bRegisterHotSelectorMenu(k.pText, nullptr, k.priority, s_key(&r, k), 2, s_offOn, s_au32OffOn, M_BASIC,
                                  r.eView, eSplit);
}

// Each view of the table in every window it has (39 windows).
template <typename F>
static void s_forEachWindow(F f)
{
  for (const VIEW_AND_FCID& r : s_aViewFcid) {
    if (r.bSplit) {
      f(r, SPLIT_LEFT_WINDOW);
      f(r, SPLIT_RIGHT_WINDOW);
    } else {
      f(r, SPLIT_FULL_WINDOW);
    }
  }
}

// Adds or removes one remote's entry in all the views' windows; the registered flag turns repeated
// calls into no-ops. A call that changes something ends by refreshing the panel, even after a
// removal, while an early return skips that refresh.
static void s_registerSwiftel(const REMOTE_KIND& k, BOOLEAN bRegister)
{
  if (bRegister) {
    if ((!k.bPellor && !s_state.bVirtualRemoteSupported) || s_registered(k)) return;
    U_MENU_bRegisterSwiftelMenu(CORVIO_REMOTE_VIEW_PRIORITY, SPLIT_REMOTE_WINDOW);
    s_forEachWindow([&](const VIEW_AND_FCID& r, SPLIT_WINDOW_TYPE e) { s_announceSwiftel(k, r, e); });
    s_registered(k) = TRUE;
  } else {
    if (!s_registered(k)) return;
    s_forEachWindow([&](const VIEW_AND_FCID& r, SPLIT_WINDOW_TYPE e) { U_MENU_bUnregisterHotMenuItem(k.pText, r.eView, e); });
    s_registered(k) = FALSE;
  }
  if (k.bPellor)
    s_displayPellor();
  else
    s_displayCorvio();
}

// The remote's on/off entry in every view's Swiftel menus, added or removed.
static void T_CORVIO_REMOTE_vRegisterSwiftelMenus(BOOLEAN bRegister) { s_registerSwiftel(s_autopilot, bRegister); }
static void T_CORVIO_REMOTE_vRegisterPellorSwiftelMenus(BOOLEAN bRegister) { s_registerSwiftel(s_pellor, bRegister); }

// Replaces one remote with the other. The old panel is hidden after its entries are removed,
// because the removal ends in a display call that could otherwise open or keep the panel.
static void s_offerPellor(void)
{
  T_CORVIO_REMOTE_vRegisterSwiftelMenus(FALSE);
  s_hide(s_autopilot);
  T_CORVIO_REMOTE_vRegisterPellorSwiftelMenus(TRUE);
}
// The mirror of s_offerPellor, in the same order for the same reason. It is also called when this
// remote is already offered; the flags then let it pass without registering anything again.
static void s_offerCorvio(void)
{
  T_CORVIO_REMOTE_vRegisterPellorSwiftelMenus(FALSE);
  s_hide(s_pellor);
  T_CORVIO_REMOTE_vRegisterSwiftelMenus(TRUE);
}
// The choice is stored before the entries change, since later mail about views and remote settings
// is routed by bSelectPellor.
static void s_choose(BOOLEAN bPellor)
{
  s_state.bSelectPellor = bPellor;
  if (bPellor)
    s_offerPellor();
  else
    s_offerCorvio();
}

// ---- Start

static void s_readPanelKeys(void)
{
  static const char* const keys[] = {"IPVR", "IPJG", "IPPT", "IPNE", "IPPL", "IPMS", "IPMT", "IPSL", "IPHS", "IPCA"};
  for (const char* k : keys) {
    const FOURCHARID key = s_fcc(k);
    DB_DATA_TYPE v = {};
    // The default for "no index" has to be NO_ANCHORIX: with 0, a missing setting would look like
    // index 0 and switch the anchor state on.
    if (key == FCC("IPSL")) v.u32Val = NO_ANCHORIX;
    // The thrust is a float and needs the float call for its default; the remaining keys use the
    // plain one, except IPVR and IPJG, for which no default is declared here.
    if (key == FCC("IPPT")) {
      const DB_ATTRIBUTES a = {D_UNKNOWN, nullptr, DB_NEVER_STALE};
      F32 none = 0;
      H_DATABASE_vReadOrSetDefaultFloat(key, &none, P_NORMAL, &a);
    } else if (key != FCC("IPVR") && key != FCC("IPJG")) {
      const DB_ATTRIBUTES a = {D_UNKNOWN, nullptr, DB_NEVER_STALE};
      H_DATABASE_vReadOrSetDefault(key, &v, P_NORMAL, &a);
    }
    H_DATABASE_bRegisterForDataWithConditions(key, M_CORVIO_REMOTE, TRUE, FALSE, FALSE);
  }
  s_state.bVirtualRemoteSupported = s_u32(FCC("IPVR")) ? TRUE : FALSE;
  s_state.bJogSupported = s_u32(FCC("IPJG")) ? TRUE : FALSE;
  F32 thrust = 0;
  H_DATABASE_bFetchFloat(FCC("IPPT"), &thrust, nullptr, nullptr);
  s_state.fPropThrust = s_state.fSavedPropThrust = thrust;
  s_state.bPropMenuEnabled = s_u32(FCC("IPNE")) ? TRUE : FALSE;
  s_state.bPropLockedOut = s_u32(FCC("IPPL")) ? TRUE : FALSE;
  s_state.eMotorState = s_u32(FCC("IPMS"));
  s_state.eMotorType = s_u32(FCC("IPMT"));
  // Preset because the read leaves the variable untouched when it fails; the anchor state below is
  // derived from the result.
  s_state.u32AnchorixIndex = NO_ANCHORIX;
  T_CORVIO_REMOTE_bReadU32(FCC("IPSL"), &s_state.u32AnchorixIndex);
  s_state.bHSBState = s_u32(FCC("IPHS")) ? TRUE : FALSE;
  s_state.bCruiseState = s_u32(FCC("IPCA")) ? TRUE : FALSE;
  s_state.bAnchorixState = s_state.u32AnchorixIndex != NO_ANCHORIX;
  s_state.eComboBoxState = s_state.bCruiseState ? COMBO_STATE_CRUISE : COMBO_STATE_PROP;
}

// A remote setting key: its default declared, a zero written as the default, a split row's
// full-window side moved to the remote window (the on/off bits kept).
static void s_prepareRemoteKey(FOURCHARID key, BOOLEAN bSplit)
{
  const U32 def = bSplit ? DEFAULT_SPLIT : DEFAULT_FULL;
  U32 v = 0;
  if (!T_CORVIO_REMOTE_bReadU32(key, &v)) {
    DB_DATA_TYPE d = {};
    d.u32Val = def;
    const DB_ATTRIBUTES a = {D_UNKNOWN, nullptr, DB_NEVER_STALE};
    H_DATABASE_vReadOrSetDefault(key, &d, P_NORMAL, &a);
    // Takes the value back from the call's structure, since a read-or-set call may have filled in
    // a stored value instead of the default.
    v = d.u32Val;
  }
  // Replaces side 0 with the row's default side; the state bits stay 0, so this alone does not
  // open the panel.
  if (v == 0) H_DATABASE_bUpdateValueU32(key, v = def, P_NORMAL);
  // A split row holding 5 (side 1, state 1) gets the remote window's side and keeps state 1, so a
  // panel that was on stays on.
  if (bSplit && ((v & SIDE_MASK) >> SIDE_SHIFT) == FULL_SIDE)
    H_DATABASE_bUpdateValueU32(key, (REMOTE_SIDE << SIDE_SHIFT) | (v & STATE_MASK), P_NORMAL);
  H_DATABASE_bRegisterForDataWithConditions(key, M_CORVIO_REMOTE, TRUE, FALSE, FALSE);
}

void T_CORVIO_REMOTE_vHandleStartup(void)
{
  std::lock_guard<std::recursive_mutex> hold(s_lock);
  s_readPanelKeys();
  // Both key columns are prepared before a remote is offered further down, because offering ends
  // in s_display, which reads these settings.
  for (const VIEW_AND_FCID& r : s_aViewFcid) s_prepareRemoteKey(r.fcid, r.bSplit);
  for (const VIEW_AND_FCID& r : s_aViewFcid) s_prepareRemoteKey(r.fcidPellor, r.bSplit);
  s_state.eCurrentView = (LAYER_ID)(S32)s_u32(FCC("CVEW"));
  for (const char* k : {"CVEW", "CVAS", "CMNU", "IPUF"})
    H_DATABASE_bRegisterForDataWithConditions(s_fcc(k), M_CORVIO_REMOTE, TRUE, FALSE, FALSE);
  s_state.u32ActiveMenu = s_u32(FCC("CMNU"));
  s_state.bPropMenuActive = s_u32(FCC("IPUF")) ? TRUE : FALSE;
  s_state.u32PellorConnected = s_u32(FCC("SOFC"));
  s_state.u32VirtualSelect = s_u32(FCC("SVMS"));
  // Without a connected downrigger unit the Corvio remote is offered. With one, it is offered only
  // while bPropMenuActive is set and the selection is 0: connected, active and selection 1 gives
  // the Pellor remote.
  const BOOLEAN corvio = !s_state.u32PellorConnected || (s_state.bPropMenuActive && s_state.u32VirtualSelect == 0);
  s_state.bSelectPellor = !corvio;
  if (corvio)
    T_CORVIO_REMOTE_vRegisterSwiftelMenus(TRUE);
  else
    T_CORVIO_REMOTE_vRegisterPellorSwiftelMenus(TRUE);
  U32 v = 0;
  // A missing setting becomes -1, apart from any stored state including 0.
  s_state.eVarekStateLeft = T_CORVIO_REMOTE_bReadU32(FCC("CBTL"), &v) ? (S32)v : -1;
  s_state.eVarekStateRight = T_CORVIO_REMOTE_bReadU32(FCC("CBTR"), &v) ? (S32)v : -1;
  for (const char* k : {"CBTL", "CBTR", "SOFC", "SVMS"})
    H_DATABASE_bRegisterForDataWithConditions(s_fcc(k), M_CORVIO_REMOTE, TRUE, FALSE, FALSE);
}

// ---- Reactions to settings changes

static U32 s_choiceState(void)
{
  if (s_state.bCruiseState) return COMBO_STATE_CRUISE;
  if (s_state.bHSBState) return COMBO_STATE_HSB;
  return s_state.bAnchorixState ? COMBO_STATE_JOG : COMBO_STATE_PROP;
}

// Follows a change of the active or enabled setting. The entries and the panel are handled one
// after the other, the entries first, since removing them ends in a refresh that the hide below
// must have the last word over.
static void s_common(void)
{
  const BOOLEAN all = s_state.bVirtualRemoteSupported && s_state.bPropMenuActive && s_state.bPropMenuEnabled;
  if (all && !s_state.bSelectPellor)
    s_offerCorvio();
  else
    T_CORVIO_REMOTE_vRegisterSwiftelMenus(FALSE);
  if (s_state.bPropMenuActive && s_state.bPropMenuEnabled && !s_state.bSelectPellor)
    s_displayCorvio();
  else
    s_hide(s_autopilot);
}

// Applies the same rule as startup, but through s_choose, because the other remote may be on offer
// and has to be withdrawn first.
static void s_connectionChanged(void)
{
  if (s_state.u32PellorConnected == 0)
    s_choose(FALSE);
  else
    s_choose(!s_state.bPropMenuActive || s_state.u32VirtualSelect != 0);
}

// The highlighted motor entry follows the motor state (the entry that state offers).
static void s_motorEntry(void)
{
  const U32 e = s_state.eActiveMenuItem;
  // Leaves the highlight alone unless it is on one of the three motor entries. With one of them
  // highlighted, state 5 moves it to Stow and state 1 to Deploy; states not listed change nothing.
  if (e != CorvioRemote_Motor_Stow && e != CorvioRemote_Motor_Deploy && e != CorvioRemote_Motor_Pause) return;
  switch (s_state.eMotorState) {
    case 3: case 5: s_state.eActiveMenuItem = CorvioRemote_Motor_Stow; break;
    case 1: s_state.eActiveMenuItem = CorvioRemote_Motor_Deploy; break;
    case 2: case 4: case 7: s_state.eActiveMenuItem = CorvioRemote_Motor_Pause; break;
    default: break;
  }
}

static void s_activeSide(U32 v)
{
  // Notes the pane to return to when the panel closes. Sides 0 and 1 and the remote's own side are
  // not such a pane, so they leave the noted one in place.
  if (v != 0 && v != 1 && v != REMOTE_SIDE) s_state.u32SavedActiveSplit = v;
  const VIEW_AND_FCID* r = s_row(s_state.eCurrentView);
  const REMOTE_KIND* k = s_state.bMenuDisplayed ? &s_autopilot : s_state.bPellorMenuDisplayed ? &s_pellor : nullptr;
  if (!k || !r) return;
  const FOURCHARID key = s_key(r, *k);
  // Stores the new side with the on/off bits kept: side 2 on a setting of 13 gives 2 * 4 + 1 = 9.
  // The side must fit into three bits, or SIDE_MASK would cut it off when the setting is read.
  H_DATABASE_bUpdateValueU32(key, (v << SIDE_SHIFT) | (s_u32(key) & STATE_MASK), P_NORMAL);
  s_display(*k);
}

static BOOLEAN s_isRemoteKey(FOURCHARID key, BOOLEAN bPellor)
{
  for (const VIEW_AND_FCID& r : s_aViewFcid)
    if ((bPellor ? r.fcidPellor : r.fcid) == key) return TRUE;
  return FALSE;
}

static void s_newData(FOURCHARID key, DB_DATA_TYPE d)
{
  // The value arrives as a union; the integer view is used for every key here except IPPT, which
  // reads the float.
  const U32 v = d.u32Val;
  const BOOLEAN on = v ? TRUE : FALSE;
  switch (key) {
    case FCC("CVEW"):
      // Must run while eCurrentView still names the old view, because s_hide resets that view's
      // split controls.
      if ((LAYER_ID)(S32)v != s_state.eCurrentView) s_hide(s_state.bSelectPellor ? s_pellor : s_autopilot);
      s_state.eCurrentView = (LAYER_ID)(S32)v;
      s_displayOffered();
      return;
    case FCC("CVAS"): s_activeSide(v); return;
    case FCC("IPUF"):
      s_state.bPropMenuActive = on;
      // Worked out before s_common, which uses the flag to decide about entries and panel.
      s_state.bSelectPellor = s_state.u32PellorConnected && (!on || s_state.u32VirtualSelect != 0);
      s_common();
      return;
    case FCC("IPNE"): s_state.bPropMenuEnabled = on; s_common(); return;
    case FCC("IPVR"):
      s_state.bVirtualRemoteSupported = on;
      if (on && s_state.bPropMenuActive && s_state.bPropMenuEnabled && !s_state.bSelectPellor) {
        s_offerCorvio();
      } else {
        T_CORVIO_REMOTE_vRegisterSwiftelMenus(FALSE);
        s_hide(s_autopilot);
      }
      return;
    case FCC("SOFC"):
      // An unchanged value ends here, so the remotes are not withdrawn and offered again for
      // nothing.
      if (v == s_state.u32PellorConnected) return;
      s_state.u32PellorConnected = v;
      s_connectionChanged();
      return;
    case FCC("SVMS"):
      if (v == s_state.u32VirtualSelect) return;
      s_state.u32VirtualSelect = v;
      s_connectionChanged();
      return;
    case FCC("IPSL"):
      s_state.u32AnchorixIndex = v;
      s_state.bAnchorixState = v != NO_ANCHORIX;
      // A newly set index puts the block into jog even while cruise is on; when the index is
      // cleared, the ranking in s_choiceState applies again.
      s_state.eComboBoxState = s_state.bAnchorixState ? COMBO_STATE_JOG : s_choiceState();
      return;
    case FCC("IPCA"):
      s_state.bCruiseState = on;
      s_state.eComboBoxState = s_choiceState();
      return;
    case FCC("IPHS"):
      s_state.bHSBState = on;
      // The thrust is set aside when HSB starts and put back when it ends: with 40 before and 100
      // reported meanwhile, switching off shows 40 again.
      if (on)
        s_state.fSavedPropThrust = s_state.fPropThrust;
      else
        s_state.fPropThrust = s_state.fSavedPropThrust;
      s_state.eComboBoxState = on ? COMBO_STATE_HSB : s_state.bCruiseState ? COMBO_STATE_CRUISE : s_choiceState();
      return;
    case FCC("IPPT"): s_state.fPropThrust = d.fVal; return;
    case FCC("IPMS"): s_state.eMotorState = v; s_motorEntry(); return;
    case FCC("IPPL"): s_state.bPropLockedOut = on; s_motorEntry(); return;
    case FCC("IPMT"): s_state.eMotorType = v; return;
    case FCC("IPJG"):
      s_state.bJogSupported = on;
      log_me("[%d] %s IPJG JOG=%d\n", __LINE__, "T_CORVIO_REMOTE_vHandleNewData", (int)v);
      return;
    case FCC("CMNU"): s_state.u32ActiveMenu = v; return;
    case FCC("CBTL"): s_state.eVarekStateLeft = (S32)v; return;
    case FCC("CBTR"): s_state.eVarekStateRight = (S32)v; return;
    default: break;
  }
  // Keys not handled above can be a view's remote setting. Only the offered remote reacts;
  // s_display then reads the setting of the current view, whichever view the changed key belongs
  // to.
  if (s_isRemoteKey(key, FALSE) && !s_state.bSelectPellor) s_displayCorvio();
  if (s_isRemoteKey(key, TRUE) && s_state.bSelectPellor) s_displayPellor();
}

static void s_factoryReset(void)
{
  for (const VIEW_AND_FCID& r : s_aViewFcid) {
    U32 v = 0;
    // Clears the on/off bits and keeps the side, so 13 becomes 12. Settings that can't be read are
    // skipped, and a key shared by several views is simply cleared again.
    if (T_CORVIO_REMOTE_bReadU32(r.fcidPellor, &v)) H_DATABASE_bUpdateValueU32(r.fcidPellor, v & ~STATE_MASK, P_NORMAL);
  }
}

void T_CORVIO_REMOTE_vHandleMail(GENERIC_MESSAGE* pMail)
{
  // Held for the whole mail, so the drawing code sees the state before or after a change and not
  // halfway through it.
  std::lock_guard<std::recursive_mutex> hold(s_lock);
  switch (pMail->Cmd) {
    case CMD_ID_NEW_DATA: {
      const MESSAGE_NEW_DATA* m = (const MESSAGE_NEW_DATA*)pMail;
      s_newData(m->FourCharId, m->dbValue);
      break;
    }
    case CMD_ID_KEY_CHANGE: T_CORVIO_REMOTE_vHandleKey((const MSG_KEY_CHANGE*)pMail); break;
    case CMD_ID_RESET_POS: s_factoryReset(); break;
    case CMD_ID_RUN_SYSTEM: T_CORVIO_REMOTE_vHandleStartup(); break;
    default: break;
  }
}

void T_CORVIO_REMOTE_vMain(void)
{
  // A nonzero result is treated as the mailbox name being taken already, which is answered with an
  // error entry and a system reset.
  if (H_DATABASE_bUpdateEverythingU32(FCC("TIPR"), M_CORVIO_REMOTE, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Corvio Remote Task Maibox");
    U_RESET_vReset(FALSE, FALSE);
  }
  L_MBOX_DefineSema(M_CORVIO_REMOTE, SEMA_MBOX_CORVIO_REMOTE);
  L_SEMA_Signal(SEMA_MBOX_CORVIO_REMOTE);  // mail that came before the binding raised no signal
  T_CORVIO_REMOTE_vHandleStartup();
  for (;;) {
    L_SEMA_Wait(SEMA_MBOX_CORVIO_REMOTE);
    // One wake-up empties the whole mailbox, as several mails may stand behind one signal. A
    // signal without mail, such as the one raised above, just falls through to the next wait.
    while (GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)L_MBOX_Receive(M_CORVIO_REMOTE)) {
      // Read before the mail is handled and freed, since m must not be used after
      // H_MEMORY_vDumpMail.
      const BOOLEAN shutdown = m->Cmd == CMD_ID_SHUTDOWN;
      T_CORVIO_REMOTE_vHandleMail(m);
      H_MEMORY_vDumpMail(&m->msghdr);
      if (shutdown) L_TASK_Terminate(0);
    }
  }
}

// ---- Other tasks' calls

void T_CORVIO_REMOTE_vResetSplitControls(void)
{
  // The view, its split flag and its control key have to belong together, so all three are read
  // under the lock.
  std::lock_guard<std::recursive_mutex> hold(s_lock);
  T_VIEW_vResetSplitControls(s_state.eCurrentView, s_state.bCurrentViewIsSplit, s_state.fcidSplitControl);
}

void T_CORVIO_REMOTE_vTrailixRecordMenu(BOOLEAN bActive, BOOLEAN bStart)
{
  std::lock_guard<std::recursive_mutex> hold(s_lock);
  // Only notes the request; the entry list is not rebuilt here but by the next draw.
  s_state.bRecordTrailix = bActive;
  s_state.bStartNotStop = bStart;
}

CORVIO_REMOTE_VIEW T_CORVIO_REMOTE_tViewForTest(void)
{
  std::lock_guard<std::recursive_mutex> hold(s_lock);
  CORVIO_REMOTE_VIEW v = {};
  v.bSelectPellor = s_state.bSelectPellor;
  v.bMenuDisplayed = s_state.bMenuDisplayed;
  v.bPellorMenuDisplayed = s_state.bPellorMenuDisplayed;
  v.bSwiftelRegistered = s_state.bSwiftelMenuRegistered;
  v.bPellorSwiftelRegistered = s_state.bPellorSwiftelMenuRegistered;
  v.bMenuHasFocus = s_state.bMenuHasFocus;
  v.bExitKeyRegistered = s_state.bExitKeyRegistered;
  v.bRecordTrailix = s_state.bRecordTrailix;
  v.bStartNotStop = s_state.bStartNotStop;
  v.eComboBoxState = s_state.eComboBoxState;
  v.u32ActiveMenuIndex = s_state.u32ActiveMenuIndex;
  v.u32TopMenuIndex = s_state.u32TopMenuIndex;
  v.u32BottomMenuIndex = s_state.u32BottomMenuIndex;
  v.u32MenuItemCount = s_state.u32MenuItemCount;
  // Copies the whole list, including places beyond u32MenuItemCount, so a reader has to stop at
  // that count.
  for (U32 i = 0; i < CorvioRemote_Last_Item; i++) v.aMenuItemList[i] = s_state.aMenuItemList[i];
  v.eCurrentView = s_state.eCurrentView;
  v.u32SavedActiveSplit = s_state.u32SavedActiveSplit;
  return v;
}

// Resets the stored state alone; layers, menu entries and keys already registered with other
// modules are not withdrawn.
void T_CORVIO_REMOTE_vResetForTest(void)
{
  std::lock_guard<std::recursive_mutex> hold(s_lock);
  s_initialState();
}

// The state as a task not started has it (before any test or start).
[[maybe_unused]] static const bool s_ready = (s_initialState(), true);
