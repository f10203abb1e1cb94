// Display task. The panel and standby state is changed by this task and, through
// T_DISPLAY_vStandbyMode, by the alarm task: s_panelLock serialises those changes; the panel's
// draw function in the view task only reads the flags.
#include "t_display.h"

#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "g_color.h"
#include "g_truetype.h"
#include "h_backlight.h"
#include "h_database.h"
#include "h_display.h"
#include "h_memory.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "dd_util.h"
#include "model.h"
#include "t_display_panel.h"
#include "t_keyboard.h"
#include "t_messagebox_text.h"
#include "t_startup.h"
#include "u_dialog.h"
#include "u_keyboard.h"
#include "u_shutdown.h"
#include "u_wstring.h"

// Runs the display task: one loop waits on a mailbox and two timer semaphores and hands each wake
// to the mail handlers, the registration retry or the panel's tick. Registrations refused at
// start-up are tried again from the first timer until all three are held. The power key leaves
// standby or opens the panel, and while the panel is open its keys go on to the panel module.
// Panel and standby share the same three key rows, so opening, closing and standby all change them
// under one lock.
static const U32 PANEL_KEYS = 0x1FF8E;  // every key bit from view up, but cursor and zoom
static const U32 ZOOM_KEYS = KEY_BIT_ZOOM_IN | KEY_BIT_ZOOM_OUT;
// Bits 1 to 16: PANEL_KEYS plus 0x70, the cursor and zoom bits. Bit 0 stays out so that dropping
// the panel's rows does not name the power key registered at start-up.
static const U32 ALL_KEYS_BUT_POWER = 0x1FFFE;
static const TICKS RETRY_TICKS = 100;
static const U32 FULL_BACKLIGHT = 10;

T_MESSAGEBOX_TEXT27(s_txtColorPalette, "Color Palette");
T_MESSAGEBOX_TEXT27(s_txtIceFishingMode, "Ice Fishing Mode");

static SYSTEM_STATE s_eCurrentState = STATE_STARTUP;
// Atomic because the draw function and the row queries test it without taking s_panelLock.
static std::atomic<BOOLEAN> s_bContrastMenuDisplayed{FALSE};
static BOOLEAN s_bPanelKeysRegistered;  // the three panel rows are held (panel or standby)
// Recursive because standby closes the panel while holding it. The panel module calls in here with
// its own s_lock held, so the order is s_lock first, then this one; calling the panel module under
// this lock would reverse it and could deadlock.
static std::recursive_mutex s_panelLock;
static TIMER_INFO* s_pA2DTimer;
static BOOLEAN s_bKeysRegistered;
static BOOLEAN s_bTimerStarted;
static BOOLEAN s_bStateRegistered;
static BOOLEAN s_bShutdownLayerRegistered;

// ---- settings

static BOOLEAN s_bFlag(FOURCHARID id)
{
  BOOLEAN bValue = FALSE, bValid = FALSE;
  return H_DATABASE_bFetchBoolean(id, &bValue, &bValid, nullptr) && bValid && bValue ? TRUE : FALSE;
}

// Tells whether the item could be fetched; unlike s_bFlag it does not ask whether the value is
// valid.
static BOOLEAN s_bFetchState(U32* pState)
{
  return H_DATABASE_bFetchU32(FCC("CCST"), pState, nullptr, nullptr);
}

static void s_write(FOURCHARID id, U32 value) { H_DATABASE_bUpdateValueU32(id, value, P_NORMAL); }

static void s_writeDefault(FOURCHARID id, U32 value, DB_TEXT_TABLE name)
{
  H_DATABASE_bUpdateEverythingU32(id, value, P_DEFAULT_SETTING, D_UNKNOWN, name, DB_NEVER_STALE);
}

static BOOLEAN s_bPointOfSale(void) { return s_eCurrentState == STATE_POINT_OF_SALE; }

// Algorithms of the operating state: the order of the writes and palette calls matters to
// the tasks that follow 'SPAL'.
static void s_applyState(U32 u32State)
{
  // Stored before the writes, so s_bPointOfSale already answers for the new state. A state without
  // a case of its own gets the standard palette and leaves 'SBAK' and 'SPAL' as they were.
  s_eCurrentState = (SYSTEM_STATE)u32State;
  switch (u32State) {
    case STATE_POINT_OF_SALE:
      s_write(FCC("SBAK"), FULL_BACKLIGHT);
      s_write(FCC("SPAL"), PALETTE1);
      COLOR_vSetPOSPalette();
      break;
    case STATE_INLINE_TEST:
      s_write(FCC("SBAK"), FULL_BACKLIGHT);
      s_write(FCC("SPAL"), PALETTE1);
      COLOR_vSetStandardPalette();
      break;
    case STATE_BURN_IN:
      s_write(FCC("SBAK"), FULL_BACKLIGHT);
      // Here the palette is set before 'SPAL' is written, the reverse of the two cases above.
      COLOR_vSetStandardPalette();
      s_write(FCC("SPAL"), PALETTE1);
      break;
    default: COLOR_vSetStandardPalette(); break;
  }
}

// ---- keys

static void s_keyClick(KEY_STATE state, BOOLEAN bAccepted)
{
  // A press signals the good or the bad click. In the point-of-sale state 'CKCK' also follows the
  // key: TRUE from the press, FALSE at the release, whether or not the key was accepted.
  if (state == KEY_DOWN) {
    if (s_bPointOfSale()) H_DATABASE_bUpdateValueBoolean(FCC("CKCK"), TRUE, P_NORMAL);
    L_SEMA_Signal(bAccepted ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD);
  } else if (s_bPointOfSale()) {
    H_DATABASE_bUpdateValueBoolean(FCC("CKCK"), FALSE, P_NORMAL);
  }
}

void T_DISPLAY_vKeyClick(KEY_STATE state, BOOLEAN bAccepted) { s_keyClick(state, bAccepted); }

// The three rows that bring every key to this task; held once however often they are asked for.
static void s_registerPanelKeys(void)
{
  if (s_bPanelKeysRegistered) return;
  // The flag takes the result of this first row alone; if it is refused, the next call asks for
  // all three rows again.
  s_bPanelKeysRegistered =
      U_KEYBOARD_bRegisterKeys(M_DISPLAY, PANEL_KEYS, KEY_CHANGE, FALSE, FALSE, CURSOR_4, REGISTER_CONTRAST);
  U_KEYBOARD_bRegisterKeys(M_DISPLAY, ZOOM_KEYS, KEY_CHANGE, TRUE, FALSE, CURSOR_4, REGISTER_CONTRAST);
  U_KEYBOARD_bRegisterKeys(M_DISPLAY, KEY_BIT_CURSOR, KEY_CHANGE, TRUE, FALSE, CURSOR_4, REGISTER_CONTRAST);
}

static void s_unregisterPanelKeys(void)
{
  U_KEYBOARD_bUnregisterKeys(M_DISPLAY, ALL_KEYS_BUT_POWER);
  s_bPanelKeysRegistered = FALSE;
}

// ---- the panel

static void s_openPanel(void)
{
  std::lock_guard<std::recursive_mutex> g(s_panelLock);
  if (s_bContrastMenuDisplayed.load()) return;
  // Keys and layer go in before the flag is set. Until then T_DISPLAY_vDrawLayer returns at once,
  // and the view is signalled last so that its redraw finds the flag set.
  s_registerPanelKeys();
  U_VIEW_bRegisterLayer(T_DISPLAY_vDrawLayer, CONTRAST_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
  s_bContrastMenuDisplayed.store(TRUE);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// Does nothing when the panel is already closed, so standby, a position reset and the panel's own
// keys can all call it without checking first.
static void s_closePanel(void)
{
  std::lock_guard<std::recursive_mutex> g(s_panelLock);
  if (!s_bContrastMenuDisplayed.load()) return;
  s_unregisterPanelKeys();
  U_VIEW_bUnRegisterLayer(CONTRAST_LAYER);
  s_bContrastMenuDisplayed.store(FALSE);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_DISPLAY_vClosePanel(void) { s_closePanel(); }

BOOLEAN T_DISPLAY_bVisitPanelRows(void (*pfnRow)(void* pCtx, const char* pcRow, BOOLEAN bHighlighted), void* pCtx)
{
  if (!s_bContrastMenuDisplayed.load()) return FALSE;
  T_DISPLAY_PANEL_vVisitRows(pfnRow, pCtx);
  return TRUE;
}

const char* T_DISPLAY_pcPanelNotice(void) { return s_bContrastMenuDisplayed.load() ? T_DISPLAY_PANEL_pcNotice() : nullptr; }

void T_DISPLAY_vDrawLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  if (!s_bContrastMenuDisplayed.load()) return;
  T_DISPLAY_PANEL_vDraw(pBitmap, pWindow);
}

void T_DISPLAY_vStandbyMode(BOOLEAN bOn)
{
  std::lock_guard<std::recursive_mutex> g(s_panelLock);
  // The close must come first: it drops the key rows and clears s_bPanelKeysRegistered, so the
  // registration below really takes them again. The other way round, the registration would return
  // early and the close would then leave standby without its keys.
  s_closePanel();
  if (bOn) {
    H_BACKLIGHT_vEnableDisableBacklight(FALSE);
    s_registerPanelKeys();
  } else {
    H_BACKLIGHT_vEnableDisableBacklight(TRUE);
    // Gives back the rows that standby held to swallow keys; the power key has its own
    // registration and is not in the mask.
    s_unregisterPanelKeys();
  }
  H_DATABASE_bUpdateValueBoolean(FCC("CSBM"), bOn, P_NORMAL);
}

// The keys whose release is passed on: the panel ends held actions on a cursor release and tells a
// short from a long press on a zoom release.
static BOOLEAN s_bRepeatKey(U32 key) { return key == KEY_BIT_CURSOR || key == KEY_BIT_ZOOM_IN || key == KEY_BIT_ZOOM_OUT; }

static void s_handleKey(const MSG_KEY_CHANGE* k)
{
  // Releases of all keys but cursor and zoom end here, so below this point POWER can only be a
  // press.
  if (k->state == KEY_UP) {
    if (s_bPointOfSale()) H_DATABASE_bUpdateValueBoolean(FCC("CKCK"), FALSE, P_NORMAL);
    if (!s_bRepeatKey(k->key)) return;
  }
  if (s_bFlag(FCC("CSBM"))) {
    // standby: only POWER counts, every other key is swallowed without a click
    if (k->key != KEY_BIT_POWER) return;
    T_DISPLAY_vStandbyMode(FALSE);
    s_keyClick(k->state, TRUE);
    return;
  }
  if (!s_bContrastMenuDisplayed.load()) {
    // only the power press opens the panel: a key of the panel's rows still on its way after
    // the panel closed must not open it again
    if (k->key != KEY_BIT_POWER || k->state != KEY_DOWN) return;
    s_keyClick(k->state, TRUE);
    // The level is saved before the panel can change it, so that closing the panel can bring it
    // back.
    H_BACKLIGHT_vSave();
    // Outside the point-of-sale state the panel opens only while 'SQCD' is set. The call after it
    // merely clears the panel's backlight-changed flag, so it does no harm when nothing was
    // opened.
    if (s_bPointOfSale() || s_bFlag(FCC("SQCD"))) s_openPanel();
    T_DISPLAY_PANEL_vOpened();
    return;
  }
  T_DISPLAY_PANEL_vKey(k);
}

// ---- the countdown of a held power key

// The keyboard task runs the countdown; its text is drawn over every view while it is shown.
static void s_drawShutdownMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  char text[SHUTDOWN_MESSAGE_BUFFER_SIZE];
  // The layer stays registered for good; this test is what keeps it invisible while no countdown
  // runs.
  if (!T_KEYBOARD_bGetShutdownMessage(text)) return;
  const FONT_DEF* pFont =
      U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
  U_DIALOG_vDrawDialog(pBitmap, text, pFont, nullptr, nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
}

// ---- start-up registrations with their retry timer

// The countdown layer goes in as soon as the view task is there, so a power key held during
// start-up shows its countdown too.
static BOOLEAN s_bAllRegistered(void) { return s_bKeysRegistered && s_bStateRegistered && s_bShutdownLayerRegistered; }

// Asks only for what is not yet held, so it can run at start-up and again on each retry without
// registering anything twice.
static void s_tryRegistrations(void)
{
  if (!s_bKeysRegistered)
    s_bKeysRegistered =
        U_KEYBOARD_bRegisterKeys(M_DISPLAY, KEY_BIT_POWER, KEY_DOWN, FALSE, FALSE, CURSOR_4, REGISTER_CONTRAST);
  if (!s_bStateRegistered) {
    // Registered before the fetch, so a change between the two still arrives as mail. The state is
    // applied once here because the value already held may bring no message of its own.
    s_bStateRegistered = H_DATABASE_bRegisterForDataWithConditions(FCC("CCST"), M_DISPLAY, TRUE, FALSE, FALSE);
    U32 state = 0;
    if (s_bStateRegistered && s_bFetchState(&state)) s_applyState(state);
  }
  if (!s_bShutdownLayerRegistered)
    s_bShutdownLayerRegistered = U_VIEW_bRegisterLayer(s_drawShutdownMessage, SHUTDOWN_LAYER, USED_BY_ALL, 0, 0, TRUE,
                                                       nullptr, nullptr, nullptr);
}

static void s_startRetryTimer(void)
{
  if (s_bTimerStarted || s_bAllRegistered()) return;
  if (s_pA2DTimer == nullptr) s_pA2DTimer = L_TIMER_Allocate();
  // The same 100 ticks serve as first delay and as period. If the timer does not start, the flag
  // stays FALSE.
  s_bTimerStarted = L_TIMER_Start(s_pA2DTimer, RETRY_TICKS, RETRY_TICKS, SEMA_TIMER_DISPLAY1) != nullptr;
}

static void s_onRetryTimer(void)
{
  // A timer signal still pending after the timer was released finds null here and is ignored.
  if (s_pA2DTimer == nullptr) return;
  s_tryRegistrations();
  if (!s_bAllRegistered()) return;
  L_TIMER_Stop(s_pA2DTimer);
  L_TIMER_Release(s_pA2DTimer);
  s_pA2DTimer = nullptr;
}

// ---- mail

static void s_handleNewData(const MESSAGE_NEW_DATA* m)
{
  switch (m->FourCharId) {
    case FCC("SBAK"): H_BACKLIGHT_vChangeIntensity(m->dbValue.u32Val); break;
    case FCC("CCST"): s_applyState(m->dbValue.u32Val); break;
    // Anything else is offered to the panel, which stores the items it mirrors and ignores the
    // rest.
    default: T_DISPLAY_PANEL_bNewData(m); break;
  }
}

static void s_handleRunSystem(void)
{
  U_PALETTE_vRegisterMenuItem();
  T_DISPLAY_PANEL_vRunSystem();
}

static void s_handleResetPos(void)
{
  U32 state = 0;
  // Only the point-of-sale state gets full backlight; the panel is closed and palette 1 written in
  // whatever state the unit is. The state is read afresh from the database, not taken from
  // s_eCurrentState.
  if (s_bFetchState(&state) && state == STATE_POINT_OF_SALE) s_write(FCC("SBAK"), FULL_BACKLIGHT);
  s_closePanel();
  s_write(FCC("SPAL"), PALETTE1);
}

static void s_handleDisplayScreen(const MSG_DISPLAY_SCREEN* m)
{
  // A message without a bitmap is dropped. Otherwise the header is freed after the bitmap has been
  // shown, so the sender must not use that header again.
  if (m->pBitmap == nullptr) return;
  H_DISPLAY_vDisplayBitmap(m->pBitmap);
  G_BUFFERS_vFreeFullScreenBitmapHeader(m->pBitmap);
}

static void s_handleMail(RTXCMSG* pMail)
{
  const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)pMail;
  switch (g->Cmd) {
    case CMD_ID_SHUTDOWN: H_DISPLAY_vPowerDown(); break;
    case CMD_ID_NEW_DATA: s_handleNewData((const MESSAGE_NEW_DATA*)g); break;
    case CMD_ID_RESET_POS: s_handleResetPos(); break;
    case CMD_ID_DISPLAY_SCREEN: s_handleDisplayScreen((const MSG_DISPLAY_SCREEN*)g); break;
    case CMD_ID_KEY_CHANGE: s_handleKey((const MSG_KEY_CHANGE*)g); break;
    case CMD_ID_RUN_SYSTEM: s_handleRunSystem(); break;
    default: break;
  }
  // Every message is released here, known or not, so a handler must neither free it nor keep a
  // pointer into it.
  H_MEMORY_vDumpMail(pMail);
}

// ---- the task

static void s_publish(void)
{
  // A true result is taken to mean that the entry was already there; a second owner of the mailbox
  // is treated as fatal and resets the unit.
  if (H_DATABASE_bUpdateEverythingU32(FCC("TDSP"), M_DISPLAY, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Display Task Maibox");
    U_RESET_vReset(FALSE, FALSE);
  }
}

static void s_publishFrameBuffer(void)
{
  void* pPage = H_DISPLAY_psbGetFrameBufferPointer();
  if (H_DATABASE_bUpdateEverythingVoidPointer(FCC("DSFB"), pPage, P_NORMAL, D_POINTER, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Screen Frame Buffer Pointer");
    U_RESET_vReset(FALSE, FALSE);
  }
}

static void s_writeDefaults(void)
{
  s_writeDefault(FCC("SPAL"), PALETTE1, s_txtColorPalette);
  // Decides whether the panel offers its jig-charge row: s_buildRows adds it while 'SICE' is set.
  s_writeDefault(FCC("SICE"), MODEL_bIceModel() ? TRUE : FALSE, s_txtIceFishingMode);
  s_writeDefault(FCC("MBMS"), 0, nullptr);
  // Standby is off after each start, so keys are not swallowed by a flag left from before.
  H_DATABASE_bUpdateEverythingBoolean(FCC("CSBM"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

void T_DISPLAY_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  // The order matters: the screen is up before the mailbox is published, and the frame buffer and
  // the defaults are in the database before SEMA_DISPINIT_COMPLETE lets waiting tasks go on.
  H_DISPLAY_vInitScreen(M_DISPLAY);
  s_publish();
  s_tryRegistrations();
  s_startRetryTimer();
  s_publishFrameBuffer();
  s_writeDefaults();
  L_SEMA_Signal(SEMA_DISPINIT_COMPLETE);
  static const SEMA waitList[] = {SEMA_MBOX_DISPLAY, SEMA_TIMER_DISPLAY1, SEMA_TIMER_DISPLAY2, 0};
  for (;;) {
    SEMA woken = L_SEMA_WaitMultiple(waitList);
    if (woken == SEMA_MBOX_DISPLAY) {
      // Empties the mailbox on each wake, so several messages behind one signal are all handled
      // before the next wait.
      for (RTXCMSG* m = L_MBOX_Receive(M_DISPLAY); m != nullptr; m = L_MBOX_Receive(M_DISPLAY)) s_handleMail(m);
    } else if (woken == SEMA_TIMER_DISPLAY1) {
      s_onRetryTimer();
    } else if (woken == SEMA_TIMER_DISPLAY2) {
      T_DISPLAY_PANEL_vTick();
    } else {
      L_CLOCK_Sleep(100);  // a refused wait must not spin
    }
  }
}
