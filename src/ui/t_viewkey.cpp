// View-key task: turns the view and exit keys into view changes through the view task's
// choosers, which it calls in its own thread.
#include "t_viewkey.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "h_database.h"
#include "h_memory.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_gauge_seam.h"
#include "t_startup.h"
#include "t_view.h"
#include "t_view_review.h"  // T_VIEW_bIsPlayingBack, T_VIEW_vStopPlayback
#include "t_viewkey_seam.h"
#include "u_keyboard.h"
#include "u_menu.h"
#include "u_shutdown.h"

static const TICKS QUICK_VIEW_TICKS = 1000;
static const useconds_t REGISTER_RETRY_US = 1000;

static TIMER_INFO* s_pQuickViewMenuTimer;
static KEY_STATE s_eViewKeyState = KEY_UP;
static BOOLEAN s_bHeldForSelection = FALSE;  // the quick-view timer fired during this press
static BOOLEAN s_bFirstPass = TRUE;

// ---- settings

static BOOLEAN s_bFetchState(U32* pState) { return H_DATABASE_bFetchU32(FCC("CCST"), pState, nullptr, nullptr); }

// 'CVEW' must exist and be valid whenever the view is stepped back or saved.
static LAYER_ID s_currentViewOrReset(void)
{
  S32 view = NO_VIEW_PRIORITY;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchS32(FCC("CVEW"), &view, &bValid, nullptr)) {
    ERROR_error(__FILE__, __LINE__, "T_VIEW, no CVEW item");
    U_RESET_vReset(FALSE, FALSE);
  }
  if (!bValid) {
    ERROR_error(__FILE__, __LINE__, "T_VIEW, CVEW invalid");
    U_RESET_vReset(FALSE, FALSE);
  }
  return (LAYER_ID)view;
}

// ---- choosing the view

// The view task owns the list: it walks it under RES_VIEW_LIST.
LAYER_ID T_VIEWKEY_ePreviousView(LAYER_ID current) { return T_VIEW_ePreviousShownView(current); }

// Writes 'CVEW', makes the view current in the view task and drops a redraw under way.
static void s_setView(LAYER_ID view) { T_VIEW_vSetBackgroundLayer(view); }

static void s_startView(LAYER_ID view)
{
  T_VIEW_vAwaitView(view);
  s_setView(view);
}

static void s_firstView(void)
{
  U32 state = 0;
  S32 saved = 0;
  if (!s_bFetchState(&state)) {
    s_startView(CHART_PLUS_2D_VIEW_PRIORITY);
    return;
  }
  if (state == STATE_INLINE_TEST || state == STATE_DIAGNOSTIC) return;
  if (state == STATE_POINT_OF_SALE || !H_DATABASE_bFetchS32(FCC("SVEW"), &saved, nullptr, nullptr))
    s_startView(CHART_PLUS_2D_VIEW_PRIORITY);
  else
    s_startView((LAYER_ID)saved);
}

static void s_handleRunSystem(void)
{
  if (!s_bFirstPass) return;
  s_bFirstPass = FALSE;
  s_firstView();
  while (!U_KEYBOARD_bRegisterKeys(M_VIEWKEY, KEY_BIT_VIEW | KEY_BIT_EXIT, KEY_CHANGE, FALSE, FALSE, NOT_CURSOR_KEY,
                                   REGISTER_EXCLUSIVE))
    usleep(REGISTER_RETRY_US);
}

static void s_handleResetPos(void)
{
  U32 state = 0;
  if (s_bFetchState(&state) && state == STATE_INLINE_TEST) return;
  s_setView(CHART_PLUS_2D_VIEW_PRIORITY);
}

// Only an orderly shutdown of a running unit saves the view; no view is never saved.
static void s_handleShutdown(void)
{
  if (T_VIEW_bIsPlayingBack()) T_VIEW_vStopPlayback();
  U32 state = 0;
  BOOLEAN bRunning = s_bFetchState(&state) &&
                     (state == STATE_NORMAL_RUN || state == STATE_SIMULATION || state == STATE_PLAYBACK);
  if (bRunning) {
    LAYER_ID view = s_currentViewOrReset();
    if (view != NO_VIEW_PRIORITY)
      H_DATABASE_bUpdateEverythingS32(FCC("SVEW"), view, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  T_GAUGE_SEAM_vSaveViewsVisibility();
}

// ---- keys

// A redraw under way shows the old view: it is dropped. A full-size review picture left
// behind gives its display page back.
static void s_commonEnd(void)
{
  T_VIEW_vCancelViewUpdate();
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  T_VIEW_REVIEW_vDropFullImage();
}

static void s_handleKey(const MSG_KEY_CHANGE* k)
{
  if (k->key == KEY_BIT_VIEW && k->state == KEY_DOWN) {
    L_TIMER_Start(s_pQuickViewMenuTimer, QUICK_VIEW_TICKS, 0, SEMA_TIMER_QUICK_VIEW);
    s_eViewKeyState = KEY_DOWN;
    s_bHeldForSelection = FALSE;
  } else if (k->key == KEY_BIT_VIEW && k->state == KEY_UP) {
    L_TIMER_Stop(s_pQuickViewMenuTimer);
    s_eViewKeyState = KEY_UP;
    // The hold asked for the view selection: its release is no step. (The selection's menu
    // takes the keys as it opens; this release comes only when it had nothing to show.)
    if (s_bHeldForSelection) {
      s_bHeldForSelection = FALSE;
      return;
    }
    T_VIEWKEY_SEAM_vCloseSnapshotPreview();
    T_VIEW_vChooseNextView();
    s_commonEnd();
  } else if (k->key == KEY_BIT_EXIT && k->state == KEY_DOWN) {
    s_setView(T_VIEWKEY_ePreviousView(s_currentViewOrReset()));
    s_commonEnd();
  } else if (k->state != KEY_UP) {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
  }
}

// A view key held for the timer's second opens the view selection (in the point-of-sale
// state only while key clicks are on).
static void s_onQuickViewTimer(void)
{
  U32 state = 0;
  BOOLEAN bPOS = s_bFetchState(&state) && state == STATE_POINT_OF_SALE;
  BOOLEAN bClick = FALSE;
  H_DATABASE_bFetchBoolean(FCC("CKCK"), &bClick, nullptr, nullptr);
  if (s_eViewKeyState == KEY_DOWN && (!bPOS || bClick)) {
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    s_bHeldForSelection = TRUE;
    T_GAUGE_SEAM_vUnRegisterSelectViewMenu();
    T_GAUGE_SEAM_vRegisterSelectViewMenu();
    U_MENU_vActivateSpecifiedHotMenu((U32)VIRTUAL_DISPLAY_VIEW_LAYER);
  }
  L_TIMER_Stop(s_pQuickViewMenuTimer);
}

// ---- the task

static void s_handleMail(RTXCMSG* pMail)
{
  const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)pMail;
  switch (g->Cmd) {
    case CMD_ID_SHUTDOWN: s_handleShutdown(); break;
    case CMD_ID_RESET_POS: s_handleResetPos(); break;
    case CMD_ID_KEY_CHANGE: s_handleKey((const MSG_KEY_CHANGE*)g); break;
    case CMD_ID_RUN_SYSTEM: s_handleRunSystem(); break;
    default: break;
  }
  H_MEMORY_vDumpMail(pMail);
}

void T_VIEWKEY_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  s_pQuickViewMenuTimer = L_TIMER_Allocate();
  if (H_DATABASE_bUpdateEverythingU32(FCC("TVKY"), M_VIEWKEY, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the View Key Task Maibox");
    U_RESET_vReset(FALSE, FALSE);
  }
  static const SEMA waitList[] = {SEMA_MBOX_VIEWKEY, SEMA_TIMER_QUICK_VIEW, 0};
  for (;;) {
    SEMA woken = L_SEMA_WaitMultiple(waitList);
    if (woken == SEMA_MBOX_VIEWKEY) {
      for (RTXCMSG* m = L_MBOX_Receive(M_VIEWKEY); m != nullptr; m = L_MBOX_Receive(M_VIEWKEY)) s_handleMail(m);
    } else if (woken == SEMA_TIMER_QUICK_VIEW) {
      s_onQuickViewTimer();
    } else {
      L_CLOCK_Sleep(100);  // a refused wait must not spin
    }
  }
}
