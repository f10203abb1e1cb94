// The radar's messages, timers and blinking boxes (see the header).
//
// The timers belong to the radar view task: a service-layer timer obeys only the task that holds
// it. A start or stop asked in another task (the menu, message-box, server or client task) is
// noted and the task's mailbox semaphore raised; the task carries it out when it wakes.
#include "t_radar_message.h"

#include <string.h>
#include <time.h>

#include <atomic>
#include <mutex>

#include "g_box.h"
#include "g_color.h"
#include "g_fonts.h"
#include "g_truetype.h"
#include "h_database.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_info.h"
#include "t_messagebox.h"
#include "t_radar_menu.h"
#include "t_radar_server_chirp.h"
#include "t_radar_view.h"
#include "t_radar_view_int.h"
#include "u_dialog.h"
#include "u_menu.h"
#include "u_shutdown.h"
#include "u_wstring.h"

// Shows one radar message at a time in a shared layer, runs two blinking boxes, and puts the chirp
// radar's Standby and Transmit choices in its pane. Showing or clearing a message updates the
// state under s_lock, then adjusts the EXIT key, the timer and the layer; the draw callback later
// copies that state. Timer semaphores come back through T_RADAR_vHandleSignal, which expires
// messages or the start question and advances the blink. That function must run in the radar view
// task, since it ends by carrying out the timer requests other tasks have noted.
extern const ICON QZ_Radar_Power_Icon, QZ_Radar_Transmit_Icon;

enum : U32 {
  MSG_KEY_EXIT = 0x8,
  READY_MS = 3000,
  TRIGGER_DELAY_MS = 5000,
  RESTART_MS = 10000,
  CONFIRM_MS = 20000,
  BLINK_MS = 1000,
  BLINK_HIDE_AFTER = 3,  // seconds shown
  BLINK_SHOW_AFTER = 8,  // seconds hidden
};
static const S32 BOX_W = 180, BOX_H = 35;

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtTuning, "Transmission has been stopped while the radar is tuning");
T27(s_txtIsTuning, "Radar Tuning");
T27(s_txtReady, "Radar Ready");
T27(s_txtNotAllowed, "Action is only allowed in Normal mode");
T27(s_txtTuneFail, "Radar tuning failed. Power cycle the RADAR before continuing to transmit");
T27(s_txtTriggerDelay, "For the best results, STC and FTC should be set to 0 before adjusting the Trigger Delay");
T27(s_txtRestart, "Radar communication stopped.  Restart Transmission.");
T27(s_txtStateNone, "None");
T27(s_txtStatePowerOff, "Power Off");
T27(s_txtStateStandby, "Radar Standby");
T27(s_txtStateTransmit, "Transmit");
T27(s_txtStateUnknown, "Unknown");
T27(s_txtConfirm, "Auto tune complete.  Start radar transmission?");
T27(s_txtSimulation, "Simulation");
T27(s_txtRadar, "Radar");
T27(s_txtStandby, "Standby");
T27(s_txtOff, "Off");
#undef T27

// The language is looked up at each call, so a message already on show is drawn in the new
// language after a change.
static const char* s_text(DB_TEXT_TABLE t) { return t[nCurrentLanguage()]; }
static void s_click(bool bGood) { L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }
static COLOR s_colour(U32 n) { return gCOLOR_pcolColorTable[n & 0xFF]; }

static void s_fatal(const char* pcText)
{
  ERROR_error(__FILE__, __LINE__, pcText);
  U_RESET_vReset(FALSE, FALSE);
}

// ---- Timers ----
struct RadarTimer {
  SEMA eSema;
  const char* pcOutOfTimers;
  TIMER_INFO* pTimer;  // the radar view task's only
  // A request from another task: 1 start, 2 stop; with the start's times.
  std::atomic<U32> u32Request, u32Delay, u32Period;
};
static RadarTimer s_aTimers[3] = {
    {SEMA_TIMER_RADAR_UPDATE, "T_RADAR_vStartTimer Update Timer- Out of timers", nullptr, {0}, {0}, {0}},
    {SEMA_TIMER_RADAR_STANDBY_MSG, "T_RADAR_vStartTimer Standby Msg Timer- Out of timers", nullptr, {0}, {0}, {0}},
    {SEMA_TIMER_RADAR_SIM_MSG, "T_RADAR_vStartTimer Simulation Msg Timer- Out of timers", nullptr, {0}, {0}, {0}},
};
enum : U32 { REQUEST_NONE = 0, REQUEST_START = 1, REQUEST_STOP = 2 };

// Gives null for a semaphore that has no slot; the public start and stop then do nothing.
static RadarTimer* s_timer(SEMA e)
{
  for (RadarTimer& t : s_aTimers)
    if (t.eSema == e) return &t;
  return nullptr;
}

static bool s_inRadarTask(void) { return L_TASK_GetID(0) == RADARTASK; }

// Restarts the held timer if there is one. Should that fail, the handle is dropped and a new timer
// is asked for; only when this fails too does the unit reset. Call it in the radar view task only.
static void s_start(RadarTimer* t, U32 delay, U32 period)
{
  TIMER_INFO* p = L_TIMER_Start(t->pTimer, delay, period, t->eSema);
  if (!p) {
    t->pTimer = nullptr;
    p = L_TIMER_Start(nullptr, delay, period, t->eSema);
  }
  if (!p) return s_fatal(t->pcOutOfTimers);
  t->pTimer = p;
}

// Does nothing when no timer is held, so repeated stops are harmless. The handle is cleared after
// the release so that the next start asks for a new timer instead of reusing a released one.
static void s_stop(RadarTimer* t)
{
  if (!t->pTimer) return;
  L_TIMER_Stop(t->pTimer);
  L_TIMER_Release(t->pTimer);
  t->pTimer = nullptr;
}

void T_RADAR_vStartTimer(U32 u32DelayMs, U32 u32PeriodMs, SEMA eSema)
{
  RadarTimer* t = s_timer(eSema);
  if (!t) return;
  if (s_inRadarTask()) {
    // A request noted earlier by another task is older than this call, so it is dropped; otherwise
    // s_runTimerRequests would later undo this start.
    t->u32Request.store(REQUEST_NONE);
    return s_start(t, u32DelayMs, u32PeriodMs);
  }
  // The times go in before the request flag, so that once the radar task sees REQUEST_START it
  // finds the times that belong to it.
  t->u32Delay.store(u32DelayMs), t->u32Period.store(u32PeriodMs);
  t->u32Request.store(REQUEST_START);
  L_SEMA_Signal(SEMA_MBOX_RADAR);
}

void T_RADAR_vStopTimer(SEMA eSema)
{
  RadarTimer* t = s_timer(eSema);
  if (!t) return;
  if (s_inRadarTask()) {
    t->u32Request.store(REQUEST_NONE);
    return s_stop(t);
  }
  t->u32Request.store(REQUEST_STOP);
  L_SEMA_Signal(SEMA_MBOX_RADAR);
}

static void s_runTimerRequests(void)
{
  for (RadarTimer& t : s_aTimers) {
    // Reading and clearing are one step, so a request noted by another task just afterwards stays
    // in the slot for the next pass instead of being wiped.
    const U32 r = t.u32Request.exchange(REQUEST_NONE);
    if (r == REQUEST_START) s_start(&t, t.u32Delay.load(), t.u32Period.load());
    else if (r == REQUEST_STOP) s_stop(&t);
  }
}

// ---- The message on show ----
static std::mutex s_lock;
static int s_iShowing = -1;                // RADAR_DISPLAY_MSG, -1 none; under s_lock
static DB_TEXT_TABLE s_pShowing = nullptr;  // under s_lock
static bool s_bDialog = false;              // under s_lock

// The wording sits one step below the state names: RADAR_STATE_STANDBY reads "Power Off" and
// RADAR_STATE_READY reads "Radar Standby". The pane's box follows the same scheme, offering "Off"
// and transmit in READY and a connect in STANDBY.
static DB_TEXT_TABLE s_stateText(void)
{
  switch (T_RADAR_eRadarState()) {
    case RADAR_STATE_NOT_PRESENT: return s_txtStateNone;
    case RADAR_STATE_STANDBY: return s_txtStatePowerOff;
    case RADAR_STATE_READY: return s_txtStateStandby;
    case RADAR_STATE_ACTIVE: return s_txtStateTransmit;
    default: return s_txtStateUnknown;
  }
}

// Null for a value without a case, which makes T_RADAR_vShowMessage return before it changes
// anything. The text of RADAR_STATE_MSG is picked when the message is shown and doesn't follow
// later state changes.
static DB_TEXT_TABLE s_textOf(RADAR_DISPLAY_MSG e)
{
  switch (e) {
    case RADAR_MANUAL_TUNE_MSG:
    case RADAR_AUTO_TUNE_MSG: return s_txtTuning;
    case RADAR_IS_TUNING_MSG: return s_txtIsTuning;
    case RADAR_READY_MSG: return s_txtReady;
    case RADAR_NOT_ALLOWED_MSG: return s_txtNotAllowed;
    case RADAR_TUNE_FAIL: return s_txtTuneFail;
    case RADAR_TRIGGER_DELAY: return s_txtTriggerDelay;
    case RADAR_RESTART_TRANSMISSION: return s_txtRestart;
    case RADAR_STATE_MSG: return s_stateText();
  }
  return nullptr;
}

// Messages that hold the EXIT key while on show. Showing and clearing both rely on this one list,
// so that each registration is matched by a removal.
static bool s_takesExit(RADAR_DISPLAY_MSG e)
{
  return e == RADAR_TUNE_FAIL || e == RADAR_TRIGGER_DELAY || e == RADAR_RESTART_TRANSMISSION;
}

// 0 means no time limit: such a message stays until it is cleared or replaced. A message given a
// time here must also be listed in s_updateTimer, or its expiry would be taken for that of the
// start question.
static U32 s_timedMs(RADAR_DISPLAY_MSG e)
{
  switch (e) {
    case RADAR_READY_MSG:
    case RADAR_NOT_ALLOWED_MSG: return READY_MS;
    case RADAR_TRIGGER_DELAY: return TRIGGER_DELAY_MS;
    case RADAR_RESTART_TRANSMISSION: return RESTART_MS;
    default: return 0;
  }
}

// Replaces whatever is on show without a clear in between. The previous message is read in the
// same locked step that stores the new one, so its EXIT key can be settled afterwards. For
// example, RADAR_READY_MSG after RADAR_TUNE_FAIL gives EXIT back, while RADAR_TRIGGER_DELAY after
// it keeps the key.
void T_RADAR_vShowMessage(RADAR_DISPLAY_MSG e)
{
  DB_TEXT_TABLE text = s_textOf(e);
  if (!text) return;
  U_VIEW_bRegisterLayer(T_RADAR_vDrawMessage, RADAR_LOAD_MESSAGE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                        nullptr);
  int was = -1;
  {
    std::lock_guard<std::mutex> hold(s_lock);
    was = s_iShowing;
    s_iShowing = (int)e, s_pShowing = text;
    s_bDialog = e == RADAR_NOT_ALLOWED_MSG || e == RADAR_TRIGGER_DELAY;
  }
  // A message that took EXIT gives it back unless the new one takes it too.
  if (was >= 0 && s_takesExit((RADAR_DISPLAY_MSG)was) && !s_takesExit(e))
    U_KEYBOARD_bUnregisterKeys(M_RADAR, MSG_KEY_EXIT);
  if (s_takesExit(e))
    U_KEYBOARD_bRegisterKeys(M_RADAR, MSG_KEY_EXIT, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
  // The timed messages share one timer with the start question, so a new timed message restarts
  // the count: RADAR_READY_MSG gets its full 3000 ms whatever was running before.
  if (const U32 ms = s_timedMs(e)) T_RADAR_vStartTimer(ms, 0, SEMA_TIMER_RADAR_UPDATE);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_RADAR_vClearMessage(RADAR_DISPLAY_MSG e)
{
  {
    std::lock_guard<std::mutex> hold(s_lock);
    // Another message on show is not this one's to take down.
    if (s_iShowing != (int)e) return;
    s_iShowing = -1, s_pShowing = nullptr;
  }
  if (s_takesExit(e)) U_KEYBOARD_bUnregisterKeys(M_RADAR, MSG_KEY_EXIT);
  // The test depends on the order of the enumerators, so check it when adding one. RADAR_TUNE_FAIL
  // is left out because it starts no timer of its own.
  if (e >= RADAR_READY_MSG && e <= RADAR_RESTART_TRANSMISSION && e != RADAR_TUNE_FAIL)
    T_RADAR_vStopTimer(SEMA_TIMER_RADAR_UPDATE);
  U_VIEW_bUnRegisterLayer(RADAR_LOAD_MESSAGE_LAYER);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// The caller's variable is written only when TRUE is returned, so test the result before reading
// it. Null is accepted by a caller who needs only the yes or no.
BOOLEAN T_RADAR_bMessageShowing(RADAR_DISPLAY_MSG* pe)
{
  std::lock_guard<std::mutex> hold(s_lock);
  if (s_iShowing < 0) return FALSE;
  if (pe) *pe = (RADAR_DISPLAY_MSG)s_iShowing;
  return TRUE;
}

// Gives the first entry of the text table, whatever the current language; the drawing uses s_text
// instead.
const char* T_RADAR_pcMessageShowing(void)
{
  std::lock_guard<std::mutex> hold(s_lock);
  return s_pShowing ? s_pShowing[0] : nullptr;
}

void T_RADAR_vDrawMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  DB_TEXT_TABLE text = nullptr;
  bool dialog = false;
  {
    // Copied out so that the lock isn't held while drawing. The pointer stays good afterwards
    // because the tables are static.
    std::lock_guard<std::mutex> hold(s_lock);
    text = s_pShowing, dialog = s_bDialog;
  }
  if (!text) return;
  if (dialog) {
    const FONT_DEF* font = U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_size17_font_def_ptr;
    U_DIALOG_vDrawDialog(pBitmap, s_text(text), font, nullptr, nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
  } else {
    U_DIALOG_vDrawDialogGenericNotification(pBitmap, s_text(text));
  }
}

// TRUE means the key was consumed. While one of these two messages is up, keys other than EXIT are
// consumed as well and leave it on show; with no message or a different one, FALSE leaves the key
// to the caller.
BOOLEAN T_RADAR_bHandleMessageKeys(const MSG_KEY_CHANGE* m)
{
  RADAR_DISPLAY_MSG e;
  if (!T_RADAR_bMessageShowing(&e) || (e != RADAR_TUNE_FAIL && e != RADAR_TRIGGER_DELAY)) return FALSE;
  if (m->key == MSG_KEY_EXIT) {
    T_RADAR_vClearMessage(e);
    if (e == RADAR_TUNE_FAIL) U_MENU_vRestoreMenus();
  } else {
    log_me(e == RADAR_TUNE_FAIL ? "wdx T_RADAR_bHandleAutoTuneFailKeys bad" : "wdx T_RADAR_bHandleTriggerDelayMessageKeys bad");
    s_click(false);
  }
  s_click(true);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  return TRUE;
}

// ---- The start-transmission question ----
void T_RADAR_vConfirmStartTransmission(void)
{
  T_MESSAGEBOX_vSetupConfMessageWithTitle(s_text(s_txtConfirm), T_RADAR_vConfirmCancel, T_RADAR_vConfirmSelect, TRUE,
                                          0);
  T_RADAR_vStartTimer(CONFIRM_MS, 0, SEMA_TIMER_RADAR_UPDATE);
}

void T_RADAR_vConfirmCancel(void)
{
  T_RADAR_vStopTimer(SEMA_TIMER_RADAR_UPDATE);
  U_MENU_vRestoreMenus();
}

void T_RADAR_vConfirmSelect(void)
{
  // Stops the timeout first; left running, it would restore the menus again some seconds after
  // transmission had started.
  T_RADAR_vConfirmCancel();
  T_RADAR_vShowStopTransmissionItems();
  H_DATABASE_bUpdateValueBoolean(FCC("CRXM"), TRUE, P_NORMAL);
}

// ---- The blinking boxes ----
struct BlinkBox {
  SEMA eTimer;
  LAYER_ID eFull, eSplit;
  DRAW_FUNCTION* pDraw;
  // bLoaded means the layers are registered and the timer is wanted; bShown is only the phase of
  // the blink. During the hidden phase the layers stay registered and the draw functions paint
  // nothing.
  std::atomic<BOOLEAN> bLoaded{FALSE}, bShown{FALSE};
  std::atomic<U32> u32Seconds{0};
};
static BlinkBox s_standby = {SEMA_TIMER_RADAR_STANDBY_MSG, RADAR_STANDBY_MESSAGE_LAYER,
                             RADAR_STANDBY_SPLIT_MESSAGE_LAYER, T_RADAR_vDrawStandbyMessage};
static BlinkBox s_sim = {SEMA_TIMER_RADAR_SIM_MSG, RADAR_SIM_MESSAGE_LAYER, RADAR_SIM_SPLIT_MESSAGE_LAYER,
                         T_RADAR_vDrawSimMessage};

// Loading a box that is already loaded restarts its timer and its shown phase from zero.
static void s_load(BlinkBox* b, BOOLEAN bShow)
{
  if (bShow) {
    T_RADAR_vStartTimer(BLINK_MS, BLINK_MS, b->eTimer);
    U_VIEW_bRegisterLayer(b->pDraw, b->eFull, RADAR_VIEW_PRIORITY, 0, 0, TRUE, nullptr, nullptr, nullptr);
    U_VIEW_bRegisterLayerSplit(b->pDraw, b->eSplit, RADAR_PLUS_CHART_VIEW_PRIORITY, 0, 0, TRUE, nullptr, nullptr,
                               nullptr, SPLIT_RIGHT_WINDOW, FCC("SZRC"));
    b->u32Seconds.store(0);
    b->bShown.store(TRUE);
    b->bLoaded.store(TRUE);
  } else {
    // The exchange lets only the call that finds the box loaded stop the timer; the layers are
    // unregistered in either case.
    if (b->bLoaded.exchange(FALSE)) T_RADAR_vStopTimer(b->eTimer);
    U_VIEW_bUnRegisterLayer(b->eFull);
    U_VIEW_bUnRegisterLayerSplit(b->eSplit, SPLIT_RIGHT_WINDOW);
    b->bShown.store(FALSE);
  }
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_RADAR_vLoadStandbyMessageLayer(BOOLEAN bShow) { s_load(&s_standby, bShow); }
void T_RADAR_vLoadSimMessageLayer(BOOLEAN bShow) { s_load(&s_sim, bShow); }
BOOLEAN T_RADAR_bStandbyBoxShown(void) { return s_standby.bShown.load(); }
BOOLEAN T_RADAR_bSimBoxShown(void) { return s_sim.bShown.load(); }

// One second of the blink: shown 3 s, hidden 8 s.
static void s_blink(BlinkBox* b)
{
  if (!b->bLoaded.load()) return;
  const U32 s = b->u32Seconds.fetch_add(1) + 1;
  const bool shown = b->bShown.load() != FALSE;
  if (s < (shown ? (U32)BLINK_HIDE_AFTER : (U32)BLINK_SHOW_AFTER)) return;
  b->bShown.store(shown ? FALSE : TRUE);
  b->u32Seconds.store(0);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// The box in the radar pane: 180 x 35, centred between the pane's left (the info x origin when the
// data boxes take the left of the window) and the window's right; y its bottom edge.
static void s_drawBox(BITMAP* bmp, const WINDOW_SPECIFICATION* w, S32 y, DB_TEXT_TABLE text, U32 body, U32 edgeTop,
                      U32 edgeBottom, U32 ink, S32 textUp)
{
  S32 left = w->drawWindow.s32ClipLeft;
  const S32 origin = (S32)T_INFO_u32XOrigin();
  if (T_RADAR_pViewState()->eDataBoxOption.load() == DATA_BOXES_ON && origin > left) left = origin;
  // BOX_W - 1 is the distance from the first to the last column, matching an inclusive right clip.
  // With clips 0 and 799 and no data boxes, x = (799 - 179) / 2 = 310; the box covers columns 310
  // to 489 and leaves 310 free on both sides.
  const S32 x = left + (w->drawWindow.s32ClipRight - left - (BOX_W - 1)) / 2;
  // y counts upwards from the bottom, so the top edge line lies at y + 34. The standby box, with y
  // at the bitmap height less 35, touches the top; the simulation box, with y 0, sits at the
  // bottom.
  const POINT at = {x, y}, top = {x, y + BOX_H - 1};
  G_BOX_vDrawFilled(bmp, s_colour(body), &at, (U32)BOX_W, (U32)BOX_H);
  G_BOX_vDrawFilled(bmp, s_colour(edgeTop), &top, (U32)BOX_W, 1);
  G_BOX_vDrawFilled(bmp, s_colour(edgeBottom), &at, (U32)BOX_W, 1);
  const FONT_DEF* font = U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
  const char* s = s_text(text);
  POINT p = {x + (BOX_W - (S32)G_STRING_u32GetWidth(font, s)) / 2, y + textUp};
  G_STRING_vPut(bmp, s_colour(ink), &p, font, s);
}

void T_RADAR_vDrawStandbyMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  if (!s_standby.bShown.load()) return;
  s_drawBox(pBitmap, pWindow, pBitmap->pixels_high - BOX_H, s_txtStateStandby, 241, 240, 242, 32, 10);
}

void T_RADAR_vDrawSimMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  if (!s_sim.bShown.load()) return;
  s_drawBox(pBitmap, pWindow, 0, s_txtSimulation, 237, 236, 238, 35, 9);
}

// ---- The task's signals ----
static void s_triggerDelay(void)
{
  float range = 0;
  U32 ftc = 0, stc = 0;
  const bool haveRange = RADAR_bFetchFloat("CRRG", &range);
  RADAR_bFetchU32("SRFC", &ftc);
  RADAR_bFetchU32("CRSC", &stc);
  // Written also when the range can't be fetched. The exact comparison is sound because 0.25 has
  // an exact binary form.
  if (!haveRange || range != 0.25f) H_DATABASE_bUpdateValueFloat(FCC("CRRG"), 0.25f, P_NORMAL);
  if (ftc != 0 || stc != 0) T_RADAR_vShowMessage(RADAR_TRIGGER_DELAY);
}

static void s_restartTransmit(void)
{
  // The message appears only if the radar was transmitting, so the state is read before the writes
  // below ask for transmission to end. The menu items and both settings are put back to stopped in
  // any state.
  if (T_RADAR_eRadarState() == RADAR_STATE_ACTIVE) T_RADAR_vShowMessage(RADAR_RESTART_TRANSMISSION);
  T_RADAR_vShowStartTransmissionItems();
  H_DATABASE_bUpdateValueBoolean(FCC("CRXM"), FALSE, P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(FCC("CRXT"), FALSE, P_NORMAL);
}

// One semaphore serves the timed messages and the start question, and the message on show tells
// them apart. RADAR_TUNE_FAIL isn't listed because it waits for EXIT.
static void s_updateTimer(void)
{
  RADAR_DISPLAY_MSG e;
  if (T_RADAR_bMessageShowing(&e) &&
      (e == RADAR_READY_MSG || e == RADAR_NOT_ALLOWED_MSG || e == RADAR_TRIGGER_DELAY || e == RADAR_RESTART_TRANSMISSION)) {
    T_RADAR_vClearMessage(e);
    return;
  }
  // Else it timed the start-transmission question.
  T_RADAR_vStopTimer(SEMA_TIMER_RADAR_UPDATE);
  T_MESSAGEBOX_vRemoveAllMatching(s_text(s_txtConfirm));
  U_MENU_vRestoreMenus();
}

void T_RADAR_vHandleSignal(SEMA eSema)
{
  switch (eSema) {
    case SEMA_TIMER_RADAR_UPDATE: s_updateTimer(); break;
    case SEMA_TIMER_RADAR_STANDBY_MSG: s_blink(&s_standby); break;
    case SEMA_TIMER_RADAR_SIM_MSG: s_blink(&s_sim); break;
    case SEMA_RADAR_TRIGGER_DELAY: s_triggerDelay(); break;
    case SEMA_RADAR_RESTART_TRANSMIT: s_restartTransmit(); break;
    default: break;
  }
  // Reached for signals without a case too, so any wake passed in here carries out the noted timer
  // requests. It runs after the signal's own work, which may itself have replaced a request.
  s_runTimerRequests();
}

// ---- The chirp radar's box in its pane ----
static std::atomic<U32> s_u32WaitingToConnect{0};
static U32 (*s_pfnNowS)(void) = nullptr;

U32 T_RADAR_u32Seconds(void)
{
  if (s_pfnNowS) return s_pfnNowS();
  struct timespec t = {};
  // The monotonic clock is unaffected by changes to the date and time, so differences between two
  // readings remain true elapsed seconds.
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (U32)t.tv_sec;
}

void T_RADAR_vSetSecondsClockForTest(U32 (*pfnNowS)(void)) { s_pfnNowS = pfnNowS; }
U32 T_RADAR_u32WaitingToConnect(void) { return s_u32WaitingToConnect.load(); }
void T_RADAR_vClearWaitingToConnect(void) { s_u32WaitingToConnect.store(0); }

// Records when the connection was asked for; the stamp stays until T_RADAR_vClearWaitingToConnect
// sets it back to 0.
void T_RADAR_vConnectToRadar(void)
{
  T_RADAR_SERVER_CHIRP_vConnectToRadar();
  const U32 now = T_RADAR_u32Seconds();
  s_u32WaitingToConnect.store(now ? now : 1);  // 0 means no request
}

void T_RADAR_vDisplayInPaneMessage(BOOLEAN bShow)
{
  if (!bShow) {
    T_MESSAGEBOX_vRemoveAllMatchingIcon(&QZ_Radar_Power_Icon);
    T_MESSAGEBOX_vRemoveAllMatching(s_text(s_txtStandby));
    return;
  }
  // In the combined view the box is tied to the right window, with the same 'SZRC' key as the
  // blinking boxes' split layers; in other views it takes the full window.
  const bool combo = U_VIEW_eCurrentView() == RADAR_PLUS_CHART_VIEW_PRIORITY;
  const U32 key = combo ? FCC("SZRC") : 0;
  const SPLIT_WINDOW_TYPE split = combo ? SPLIT_RIGHT_WINDOW : SPLIT_FULL_WINDOW;
  // Only READY and STANDBY have a box. READY offers power down or transmit, STANDBY a connect; in
  // other states the call adds nothing and leaves existing boxes alone.
  switch (T_RADAR_eRadarState()) {
    case RADAR_STATE_READY:
      T_MESSAGEBOX_vSetupLocalConfMessageWithTitleAndLabels(
          s_text(s_txtRadar), s_text(s_txtStandby), nullptr, s_text(s_txtOff), &QZ_Radar_Power_Icon,
          T_RADAR_SERVER_CHIRP_vPowerDownRadar, nullptr, &QZ_Radar_Transmit_Icon, T_RADAR_vStartChirpTransmit, TRUE, 0,
          key, split, 0);
      break;
    case RADAR_STATE_STANDBY:
      T_MESSAGEBOX_vSetupLocalConfMessageWithTitleAndLabels(s_text(s_txtRadar), "", &QZ_Radar_Power_Icon, nullptr,
                                                            nullptr, nullptr, s_text(s_txtStandby), nullptr,
                                                            T_RADAR_vConnectToRadar, FALSE, 0, key, split, 0);
      break;
    default: break;
  }
}
