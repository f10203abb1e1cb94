// View task: the layer list, the redraw pacing and the composition of each page.
//
// Sharing: the list is changed only here, under RES_VIEW_LIST; other tasks read it only
// through the calls that take that lock, so the redraw walks it without the lock. The current
// view, the active pane and the redraw flags are read and written by several tasks (the
// view-key task, any caller of the expedited request) and are atomics; the expedited state
// changes under s_expediteLock because each change tests the state first. A choice of view and
// the task's own moves of the screen take turns under s_choiceLock, taken before the list's.
#include "t_view.h"

#include <ctype.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "g_box.h"
#include "g_color.h"
#include "h_display.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_gauge_seam.h"
#include "t_view_hook.h"
#include "t_view_nbr.h"
#include "t_view_review.h"
#include "t_view_split.h"
#include "u_shutdown.h"
#include "u_wstring.h"

// The menu module is above this library: its declarations are taken from its headers.
#include "u_menu.h"

typedef enum { EVU_DONE = 0, EVU_REQUESTED = 1, EVU_IN_PROGRESS = 2 } EXPEDITED_STATE;

static const TICKS REDRAW_INTERVAL = 100;
static const S32 PRIORITY_UNSET = 101;
static const S32 PRIORITY_RAISE = 30;
static const U32 NO_VIEW_COLOR = 34;
static const size_t VIEW_NAME_MAX = 43;
static const U32 REVIEW_KEYS = 0x010;  // the cursor key
static const SEMA s_waitList[] = {SEMA_MBOX_VIEW,      SEMA_VIEW_RELEASE_BITMAP, SEMA_KEYBOARD_LONG_MARK,
                                  SEMA_TIMER_SIM_MSG,  SEMA_TIMER_VIEW_UPDATE,   SEMA_VIEW_UPDATE,
                                  0};

#define TEXT27(s) U_WSTRING_TEXT27(s)
static const char* const s_txtHidden[27] = TEXT27("Hidden");
static const char* const s_txtVisible[27] = TEXT27("Visible");

static LAYER_ITEM* s_playerHeadPointer = nullptr;
static WINDOW_SPECIFICATION s_windowSpec;  // the view task's, handed to every draw call
static std::atomic<S32> s_currentLayer{NO_VIEW_PRIORITY};
// The view the unit was told to run in, while it has not been shown: its owner may register
// it a moment after the system starts (the sonar views follow the sonar source), and the
// screen moved on meanwhile must come back to it.
static std::atomic<S32> s_awaitedView{NO_VIEW_PRIORITY};
static std::atomic<S32> s_activeWindow{SPLIT_RIGHT_WINDOW};
static std::atomic<bool> s_bViewUpdateCancelled{false};
static std::atomic<bool> s_bViewChanged{false};
static std::mutex s_expediteLock;
static std::mutex s_compositionLock;  // held by the view task while it composes a page
static EXPEDITED_STATE s_eExpeditedViewUpdateState = EVU_DONE;
static std::atomic<S32> s_priorityNormal{PRIORITY_UNSET};
static std::atomic<S32> s_priorityHigh{PRIORITY_UNSET};
static U64 s_lastRedrawTicks = 0;
static TIMER_INFO* s_viewUpdateTimer = nullptr;
static bool s_bListLogged = false;
static std::atomic<bool> s_bReviewKeysHeld{false};

struct ListLock {
  ListLock() { L_MUTEX_LockWait(RES_VIEW_LIST); }
  ~ListLock() { L_MUTEX_Unlock(RES_VIEW_LIST); }
};

// ---- the list

static LAYER_ITEM* s_findLayer(LAYER_ID layer, LAYER_ITEM** ppPrev)
{
  LAYER_ITEM* prev = nullptr;
  for (LAYER_ITEM* p = s_playerHeadPointer; p != nullptr; prev = p, p = p->next) {
    if (p->layer == layer) {
      if (ppPrev) *ppPrev = prev;
      return p;
    }
    if (p->layer > layer) break;
  }
  return nullptr;
}

// The record before a chain is followed by `next` from the chain head and from every partner.
static void s_setFollower(LAYER_ITEM* pPrev, LAYER_ITEM* pNext)
{
  if (pPrev == nullptr) {
    s_playerHeadPointer = pNext;
    return;
  }
  for (LAYER_ITEM* m = pPrev; m != nullptr; m = m->pSplit) m->next = pNext;
}

static bool s_refusedPartner(const LAYER_ITEM* pHead, const LAYER_ITEM* pNew)
{
  if (pNew->eSplit == SPLIT_FULL_WINDOW || pNew->fcidSplitControl != pHead->fcidSplitControl) return true;
  for (const LAYER_ITEM* m = pHead; m != nullptr; m = m->pSplit)
    if (m->eSplit == pNew->eSplit || m->eSplit == SPLIT_FULL_WINDOW) return true;
  return false;
}

static void s_appendPartner(LAYER_ITEM* pHead, LAYER_ITEM* pNew)
{
  LAYER_ITEM* last = pHead;
  while (last->pSplit != nullptr) last = last->pSplit;
  last->pSplit = pNew;
  pNew->next = last->next;
  pNew->where_used = last->where_used;
  pNew->fcidDisplay = last->fcidDisplay;
  pNew->bDefault = last->bDefault;
  pNew->bCurrentDisplayMode = last->bCurrentDisplayMode;
  pNew->s32SplitPercentage = last->s32SplitPercentage;
  pNew->pString = last->pString;
  pNew->bHorizontalSplit = last->bHorizontalSplit;
}

// A view registered before the task that owns its display key has made the key, or has given a
// value restored from the settings files its name, is offered once the name is there: the view
// task looks again while this is set.
static bool s_bNamesAwaited = false;

// A view with a display key becomes an item of the "Views" menu under the key's name.
static void s_followDisplayKey(LAYER_ITEM* p, bool bLog = true)
{
  DB_DATA_TYPE v = {};
  DB_ATTRIBUTES a = {};
  if (!H_DATABASE_bFetch(p->fcidDisplay, &v, nullptr, &a)) {
    s_bNamesAwaited = true;
    return;
  }
  p->bCurrentDisplayMode = v.u32Val != 0;
  H_DATABASE_bRegisterForDataWithConditions(p->fcidDisplay, M_VIEW, TRUE, FALSE, FALSE);
  p->pString = a.ppcText;
  if (p->pString == nullptr) {
    const FOURCHARID k = p->fcidDisplay;
    if (bLog)
      log_me("!!!Error!!! Try to register menu with null pointer! %s,%u  %c%c%c%c\n", __FILE__, (unsigned)__LINE__,
             FCC_cChar(k, 0), FCC_cChar(k, 1), FCC_cChar(k, 2), FCC_cChar(k, 3));
    s_bNamesAwaited = true;
    return;
  }
  static const DB_TEXT_TABLE choices[2] = {s_txtHidden, s_txtVisible};
  static const U32 values[2] = {0, 1};
  // the view's item is known by its layer number
  U_MENU_bRegisterMainSelectorMenu(p->pString, Views, (MENU_PRIORITY)p->layer, p->fcidDisplay, 2, choices,
                                   values, M_BASIC);
  T_GAUGE_SEAM_vSetViewRegistration(p->layer, TRUE);
}

// The views still without a name in the "Views" menu, looked at again: those whose key now has
// one are offered, with their partners taking the name too. Looked at on every redraw request.
static void s_nameAwaitedViews(void)
{
  if (!s_bNamesAwaited) return;
  ListLock lock;
  s_bNamesAwaited = false;
  for (LAYER_ITEM* p = s_playerHeadPointer; p != nullptr; p = p->next) {
    if (p->fcidDisplay == 0 || p->pString != nullptr) continue;
    s_followDisplayKey(p, false);
    for (LAYER_ITEM* m = p->pSplit; m != nullptr; m = m->pSplit) {
      m->pString = p->pString;
      m->bCurrentDisplayMode = p->bCurrentDisplayMode;
    }
  }
}

static void s_linkNew(LAYER_ITEM* pPrev, LAYER_ITEM* pNext, LAYER_ITEM* p)
{
  p->next = pNext;
  s_setFollower(pPrev, p);
  // a display key not yet in the database leaves the layer as its registration asked
  p->bCurrentDisplayMode = p->fcidDisplay == 0 ? TRUE : p->bDefault;
  if (p->fcidDisplay != 0) s_followDisplayKey(p);
  S32 percent = 0;
  if (p->fcidSplitControl != 0 && H_DATABASE_bFetchS32(p->fcidSplitControl, &percent, nullptr, nullptr)) {
    H_DATABASE_bRegisterForDataWithConditions(p->fcidSplitControl, M_VIEW, TRUE, FALSE, FALSE);
    p->s32SplitPercentage = percent;
  }
}

static LAYER_ITEM* s_newRecord(const MSG_REGISTER_LAYER* m)
{
  LAYER_ITEM* p = (LAYER_ITEM*)H_MEMORY_pvCalloc(1, sizeof(LAYER_ITEM));
  p->layer = m->layer;
  p->where_used = m->where_used;
  p->pDrawFunction = m->pDrawFunction;
  p->fcidDisplay = m->fcidDisplayFlag;
  p->bDefault = m->bDisplay;
  p->pPlaybackString = m->pPlaybackString;
  p->pSimString = m->pSimString;
  p->pPOSString = m->pPOSString;
  p->user = m->user;
  p->eSplit = m->eLocation;
  p->fcidSplitControl = m->fcidSplitControl;
  p->bHorizontalSplit = m->bHorizontalSplit;
  return p;
}

static bool s_isShownView(const LAYER_ITEM* p);
static LAYER_ID s_nextShownView(LAYER_ID current);
static void s_setView(LAYER_ID view);

// Links the record in; TRUE when it is a shown view arriving while a start view is awaited.
static bool s_link(MSG_REGISTER_LAYER* m, LAYER_ITEM* p)
{
  ListLock lock;
  LAYER_ITEM* prev = nullptr;
  LAYER_ITEM* at = s_playerHeadPointer;
  while (at != nullptr && at->layer < p->layer) prev = at, at = at->next;
  BOOLEAN bTaken = TRUE;
  if (at != nullptr && at->layer == p->layer) {
    bTaken = s_refusedPartner(at, p) ? FALSE : TRUE;
    if (bTaken) s_appendPartner(at, p);
  } else {
    s_linkNew(prev, at, p);
  }
  m->flag = bTaken;
  // also for a refused one: its items replace any of the same identity
  if (p->eSplit != SPLIT_FULL_WINDOW) T_VIEW_vSetupSplitControls(p);
  const bool bShownView = bTaken && s_isShownView(p);
  if (!bTaken) H_MEMORY_vFree(p);
  return bShownView && s_awaitedView.load() != NO_VIEW_PRIORITY;
}

// A choice (T_VIEW_vSetBackgroundLayer, from any task) and the view task's own moves of the
// screen (to the start view or its stand-in, on from a view that goes, back to a displaced one)
// each decide and show their view whole, one after the other: a move decided before a choice
// never writes or shows its view after it.
static std::recursive_mutex s_choiceLock;

// While the start view is awaited the screen shows the view the choice would have given had
// the views been there: the start view itself once registered, else the first shown view.
static void s_followAwaitedView(void)
{
  if (s_awaitedView.load() == NO_VIEW_PRIORITY) return;
  const std::lock_guard<std::recursive_mutex> choosing(s_choiceLock);
  const LAYER_ID awaited = (LAYER_ID)s_awaitedView.load();
  if (awaited == NO_VIEW_PRIORITY) return;
  LAYER_ID target;
  {
    ListLock lock;
    const LAYER_ITEM* p = s_findLayer(awaited, nullptr);
    target = p != nullptr && s_isShownView(p) ? awaited : s_nextShownView(awaited);
  }
  if (target == NO_VIEW_PRIORITY || target == (LAYER_ID)s_currentLayer.load()) return;
  if (target == awaited) s_awaitedView.store(NO_VIEW_PRIORITY);
  s_setView(target);
}

// The view last chosen (by a task or the user, not a view the screen moved on to by itself), the
// chosen view that was shown when its layer went, and the view the screen moved on to then: a
// chosen view that leaves only for a moment (the sonar views are registered again once the
// transducer is known) takes the screen back when it returns, unless another view was chosen
// meanwhile.
static std::atomic<S32> s_chosenView{NO_VIEW_PRIORITY};
static std::atomic<S32> s_displacedView{NO_VIEW_PRIORITY}, s_displacedBy{NO_VIEW_PRIORITY};

// The last whole page was hidden by a layer that filled it (the view was not drawn on it).
static std::atomic<bool> s_bViewHidden{false};

// The list of layers or the view changed: the view's requests count again until a page shows
// whether it is still hidden (a cover that went leaves its picture until the next page).
static void s_viewMayShow(void) { s_bViewHidden.store(false); }

static void s_vChosen(LAYER_ID view)
{
  s_chosenView.store(view);
  if (view != (LAYER_ID)s_displacedView.load()) s_displacedView.store(NO_VIEW_PRIORITY);
}

static void s_returnDisplacedView(LAYER_ID layer)
{
  const std::lock_guard<std::recursive_mutex> choosing(s_choiceLock);
  if (layer != (LAYER_ID)s_displacedView.load()) return;
  const LAYER_ID by = (LAYER_ID)s_displacedBy.exchange(NO_VIEW_PRIORITY);
  s_displacedView.store(NO_VIEW_PRIORITY);
  bool bShown;
  {
    ListLock lock;
    const LAYER_ITEM* p = s_findLayer(layer, nullptr);
    bShown = p != nullptr && s_isShownView(p);
  }
  if (bShown && by == (LAYER_ID)s_currentLayer.load()) s_setView(layer);
}

static void s_register(MSG_REGISTER_LAYER* m)
{
  const LAYER_ID layer = m->layer;
  if (s_link(m, s_newRecord(m))) s_followAwaitedView();
  s_returnDisplacedView(layer);
}

static void s_removeHead(LAYER_ITEM* pPrev, LAYER_ITEM* pHead)
{
  LAYER_ITEM* replacement = pHead->pSplit;
  if (replacement == nullptr) {
    replacement = pHead->next;
    if (pHead->fcidDisplay != 0) {
      U_MENU_bUnregisterMainMenuItem(pHead->pString, Views);
      T_GAUGE_SEAM_vSetViewRegistration(pHead->layer, FALSE);
    }
  }
  s_setFollower(pPrev, replacement);
  if (pHead->eSplit != SPLIT_FULL_WINDOW) T_VIEW_vRemoveSplitControls(pHead);
  H_MEMORY_vFree(pHead);
}

static BOOLEAN s_removePartner(LAYER_ITEM* pHead, SPLIT_WINDOW_TYPE eWindow)
{
  for (LAYER_ITEM* before = pHead; before->pSplit != nullptr; before = before->pSplit) {
    LAYER_ITEM* m = before->pSplit;
    if (m->eSplit != eWindow) continue;
    before->pSplit = m->pSplit;
    if (m->eSplit != SPLIT_FULL_WINDOW) T_VIEW_vRemoveSplitControls(m);
    H_MEMORY_vFree(m);
    return TRUE;
  }
  return FALSE;
}

static void s_unregister(MSG_UNREGISTER_LAYER* m)
{
  const std::lock_guard<std::recursive_mutex> choosing(s_choiceLock);
  ListLock lock;
  // the screen moves on before the view goes
  if (m->layer == s_currentLayer.load()) {
    T_VIEW_vSetNextBackgroundLayer();
    // only when the screen could move to another view: the last view going leaves nothing to return from
    if (m->layer == s_chosenView.load() && m->layer != s_currentLayer.load()) {
      s_displacedView.store(m->layer);
      s_displacedBy.store(s_currentLayer.load());
    } else if (m->layer == s_displacedBy.load()) {
      // the stand-in went too (all the sonar views are registered again at once): the screen
      // moved on by itself, and the chosen view still takes it back from the next stand-in
      s_displacedBy.store(s_currentLayer.load());
    }
  }
  LAYER_ITEM* prev = nullptr;
  LAYER_ITEM* head = s_findLayer(m->layer, &prev);
  BOOLEAN bRemoved = FALSE;
  if (head != nullptr && head->eSplit == m->eLocation) {
    s_removeHead(prev, head);
    bRemoved = TRUE;
  } else if (head != nullptr) {
    bRemoved = s_removePartner(head, m->eLocation);
  }
  m->flag = bRemoved;
}

// ---- choosing the view

// The review view moves through its pictures with the cursor key.
static void s_holdReviewKeys(bool bHold)
{
  if (bHold && !s_bReviewKeysHeld.exchange(true))
    U_KEYBOARD_bRegisterKeys(M_VIEW, REVIEW_KEYS, KEY_DOWN, TRUE, FALSE, CURSOR_4, REGISTER_VIEW);
  else if (!bHold && s_bReviewKeysHeld.exchange(false))
    U_KEYBOARD_bUnregisterKeys(M_VIEW, REVIEW_KEYS);
}

void T_VIEW_vUpdateView(LAYER_ID view)
{
  s_viewMayShow();
  // only a change of view asks for an early redraw: the redraw that finds no shown view sets
  // NO_VIEW_PRIORITY again, and must not ask for itself over and over
  if (s_currentLayer.exchange(view) != view) T_VIEW_vRequestExpeditedViewUpdate();
  s_holdReviewKeys(view == CAPTURE_REVIEW_VIEW_PRIORITY);
  // the next visit of the review starts from its thumbnails
  T_VIEW_REVIEW_vLeaveFullImage();
}

// The task's own write is not mailed back to it, so a later change by another task is never
// taken for the echo of this one.
static void s_setView(LAYER_ID view)
{
  log_me("[%d]%s: update CVEW to %d", __LINE__, __func__, (int)view);
  H_DATABASE_bUpdateValueU32Except(FCC("CVEW"), (U32)(S32)view, P_NORMAL, M_VIEW);
  // This task is not told of its own write, but the gauge pages follow every view change (their
  // readout menus are the current page's).
  MESSAGE_NEW_DATA changed = {};
  changed.Header.Cmd = CMD_ID_NEW_DATA;
  changed.FourCharId = FCC("CVEW");
  changed.dbValue.s32Val = (S32)view;
  changed.bValid = TRUE;
  T_GAUGE_SEAM_vNewData(&changed);
  T_VIEW_vUpdateView(view);
}

static bool s_isShownView(const LAYER_ITEM* p) { return p->where_used == USED_BY_NONE && p->bCurrentDisplayMode; }

static LAYER_ID s_nextShownView(LAYER_ID current)
{
  const LAYER_ITEM* p = s_findLayer(current, nullptr);
  if (p != nullptr && p->bCurrentDisplayMode)
    for (const LAYER_ITEM* q = p->next; q != nullptr; q = q->next)
      if (s_isShownView(q)) return q->layer;
  for (const LAYER_ITEM* q = s_playerHeadPointer; q != nullptr; q = q->next)
    if (s_isShownView(q)) return q->layer;
  return NO_VIEW_PRIORITY;
}

void T_VIEW_vSetNextBackgroundLayer(void)
{
  LAYER_ID next;
  {
    ListLock lock;
    next = s_nextShownView((LAYER_ID)s_currentLayer.load());
  }
  log_me("[%d]%s: call T_VIEWKEY_vSetBackgroundLayer(%d)", __LINE__, __func__, (int)next);
  s_setView(next);
}

void T_VIEW_vChooseNextView(void)
{
  LAYER_ID next;
  {
    ListLock lock;
    next = s_nextShownView((LAYER_ID)s_currentLayer.load());
  }
  T_VIEW_vSetBackgroundLayer(next);
}

LAYER_ID T_VIEW_ePreviousShownView(LAYER_ID current)
{
  ListLock lock;
  LAYER_ID before = NO_VIEW_PRIORITY, last = NO_VIEW_PRIORITY;
  bool bReached = false;
  for (const LAYER_ITEM* p = s_playerHeadPointer; p != nullptr; p = p->next) {
    if (p->layer == current) bReached = true;
    if (!s_isShownView(p)) continue;
    if (!bReached) before = p->layer;
    last = p->layer;
  }
  return bReached && before != NO_VIEW_PRIORITY ? before : last;
}

void T_VIEW_vCancelViewUpdate(void)
{
  s_bViewChanged.store(true);
  s_bViewUpdateCancelled.store(true);
}

void T_VIEW_vAwaitView(LAYER_ID view) { s_awaitedView.store(view); }

void T_VIEW_vSetBackgroundLayer(LAYER_ID view)
{
  {
    const std::lock_guard<std::recursive_mutex> choosing(s_choiceLock);
    if (view != s_awaitedView.load()) s_awaitedView.store(NO_VIEW_PRIORITY);  // another view was chosen
    s_vChosen(view);
    s_setView(view);
  }
  T_VIEW_vCancelViewUpdate();
}

// ---- settings changes

static void s_followKey(FOURCHARID id, DB_DATA_TYPE v)
{
  ListLock lock;
  for (LAYER_ITEM* p = s_playerHeadPointer; p != nullptr; p = p->next) {
    if (p->fcidDisplay == id) {
      for (LAYER_ITEM* m = p; m != nullptr; m = m->pSplit) m->bCurrentDisplayMode = v.u32Val != 0;
      s_viewMayShow();
      return;
    }
    if (p->fcidSplitControl == id) {
      for (LAYER_ITEM* m = p; m != nullptr; m = m->pSplit) m->s32SplitPercentage = v.s32Val;
      s_viewMayShow();
      return;
    }
  }
}

// The item's value now, not the mailed one: a notice that waited in the mailbox behind a later
// change must not bring an old view back.
static void s_onViewWritten(void)
{
  S32 view = NO_VIEW_PRIORITY;
  if (!H_DATABASE_bFetchS32(FCC("CVEW"), &view, nullptr, nullptr)) return;
  // a late notice of the view shown now is no choice: it would forget a view that went a moment ago
  if (view != s_currentLayer.load()) s_vChosen((LAYER_ID)view);
  T_VIEW_vUpdateView((LAYER_ID)view);
}

static void s_onNewData(const MESSAGE_NEW_DATA* m)
{
  T_GAUGE_SEAM_vNewData(m);
  switch (m->FourCharId) {
    case FCC("CVEW"): s_onViewWritten(); break;
    case FCC("CVAS"):
      s_activeWindow.store(m->dbValue.s32Val);
      L_SEMA_Signal(SEMA_VIEW_UPDATE);
      break;
    case FCC("SDBO"): T_VIEW_vSetDataBoxOption((DATA_BOXES_OPTION)m->dbValue.u32Val); break;
    default:
      s_followKey(m->FourCharId, m->dbValue);
      s_followAwaitedView();  // a view shown or hidden changes which view stands in for it
      break;
  }
}

// ---- composition

static LAYER_ITEM* s_findShownCurrent(LAYER_ID current)
{
  LAYER_ITEM* p = s_findLayer(current, nullptr);
  return p != nullptr && p->bCurrentDisplayMode ? p : nullptr;
}

// A layer that paints the whole page with opaque pixels hides everything drawn before it: while
// it goes on doing so, the pages after the first skip the view and the layers under it. It is
// known by its registration, not its record, which may go and come back at the same address.
typedef struct {
  LAYER_ID layer;
  DRAW_FUNCTION* pDraw;
  U32 user;
} COVERING_LAYER;
static const COVERING_LAYER NO_COVER = {NO_VIEW_PRIORITY, nullptr, 0};
static COVERING_LAYER s_cover = NO_COVER;          // of the last whole page; view task only
// Of the view task's thread: a draw called by any other thread composes no page.
static thread_local const BITMAP* s_pComposing = nullptr;  // the page being composed
static thread_local bool s_bPageFilled = false;            // the draw under way has filled the page

void T_VIEW_vFilledOpaque(const BITMAP* b, S32 x, S32 y, S32 w, S32 h)
{
  if (b == nullptr || b != s_pComposing) return;  // a picture of its own, or no page under way
  // the fill reached every pixel only when the clip was the whole page and the box holds it
  const bool bWholeClip = b->s32ClipLeft <= 0 && b->s32ClipBottom <= 0 && b->s32ClipRight >= b->pixels_wide - 1 &&
                          b->s32ClipTop >= b->pixels_high - 1;
  const bool bWholeBox = x <= 0 && y <= 0 && (S64)x + w >= b->pixels_wide && (S64)y + h >= b->pixels_high;
  if (bWholeClip && bWholeBox) s_bPageFilled = true;
}

// Draws the registration; TRUE when it filled the whole page.
static bool s_draw(BITMAP* b, const LAYER_ITEM* p)
{
  T_VIEW_vSetupWindow(b, p, &s_windowSpec);
  s_windowSpec.u32User = p->user;
  s_bPageFilled = false;
  if (p->pDrawFunction != nullptr) p->pDrawFunction(b, &s_windowSpec);
  return s_bPageFilled;
}

// The current view, each pane of it and the divider; returns where the later layers start.
static LAYER_ITEM* s_drawView(BITMAP* b, LAYER_ITEM* pView)
{
  U32 menu = 0;
  H_DATABASE_bFetchU32(FCC("CMNU"), &menu, nullptr, nullptr);
  for (const LAYER_ITEM* m = pView; m != nullptr && !s_bViewUpdateCancelled.load(); m = m->pSplit) {
    s_draw(b, m);
    T_VIEW_vDrawActivePaneMarks(b, pView, &s_windowSpec, menu);
  }
  if (pView->eSplit != SPLIT_FULL_WINDOW) T_VIEW_vDrawSplitDivider(b, pView);
  return pView->next;
}

static bool s_drawnOver(const LAYER_ITEM* p, LAYER_ID current)
{
  return p->where_used == current || p->where_used == USED_BY_ALL;
}

// Draws the later layers from p on; returns the last that filled the whole page, if any.
static const LAYER_ITEM* s_drawLaterLayers(BITMAP* b, const LAYER_ITEM* p, LAYER_ID current)
{
  // the chart disclaimer stands alone on the screen
  if (current == STARTUP_CHART_DISCLAIMER) return nullptr;
  const LAYER_ITEM* filled = nullptr;
  for (; p != nullptr && !s_bViewUpdateCancelled.load(); p = p->next)
    if (s_drawnOver(p, current) && s_draw(b, p)) filled = p;
  return filled;
}

// The registration that filled the last page, when it is drawn on this one too (over the view).
static const LAYER_ITEM* s_coverOfLastPage(const LAYER_ITEM* pView, LAYER_ID current)
{
  if (s_cover.pDraw == nullptr || current == STARTUP_CHART_DISCLAIMER) return nullptr;
  const LAYER_ITEM* p = s_findLayer(s_cover.layer, nullptr);
  if (p == nullptr || p->pDrawFunction != s_cover.pDraw || p->user != s_cover.user || !s_drawnOver(p, current))
    return nullptr;
  if (pView != nullptr && p->layer <= pView->layer) return nullptr;
  return p;
}

static void s_composeInto(BITMAP* b)
{
  s_bViewChanged.store(false);
  s_bViewUpdateCancelled.store(false);
  LAYER_ID current = (LAYER_ID)s_currentLayer.load();
  LAYER_ITEM* view = current == NO_VIEW_PRIORITY ? nullptr : s_findShownCurrent(current);
  if (view == nullptr) {
    const std::lock_guard<std::recursive_mutex> choosing(s_choiceLock);
    // the start view's stand-in follows the start view, not the view that went
    if (s_awaitedView.load() != NO_VIEW_PRIORITY) s_followAwaitedView();
    if (s_findShownCurrent((LAYER_ID)s_currentLayer.load()) == nullptr) T_VIEW_vSetNextBackgroundLayer();
    current = (LAYER_ID)s_currentLayer.load();
    view = s_findShownCurrent(current);
  }
  s_windowSpec.currentLayer = current;
  s_windowSpec.activeWindow = (SPLIT_WINDOW_TYPE)s_activeWindow.load();
  if (view != nullptr && current == s_awaitedView.load()) s_awaitedView.store(NO_VIEW_PRIORITY);
  s_pComposing = b;
  const LAYER_ITEM* filled = nullptr;
  const LAYER_ITEM* cover = s_coverOfLastPage(view, current);
  if (cover != nullptr) filled = s_drawLaterLayers(b, cover, current);
  // a layer that no longer fills the page leaves it to be composed whole
  if (filled == nullptr && !s_bViewUpdateCancelled.load()) {
    LAYER_ITEM* later = s_playerHeadPointer;
    if (view != nullptr) later = s_drawView(b, view);
    else G_BMP_vSet(b, gCOLOR_pcolColorTable[NO_VIEW_COLOR]);
    filled = s_drawLaterLayers(b, later, current);
  }
  s_pComposing = nullptr;
  if (s_bViewUpdateCancelled.load()) return;  // a page cut short says nothing of the next
  s_cover = filled != nullptr ? COVERING_LAYER{filled->layer, filled->pDrawFunction, filled->user} : NO_COVER;
  s_bViewHidden.store(filled != nullptr);
}

void T_VIEW_vBetweenCompositions(void (*pfn)(void*), void* pArg)
{
  std::lock_guard<std::mutex> g(s_compositionLock);
  pfn(pArg);
}

static void s_handleRefreshDisplay(void)
{
  T_GAUGE_SEAM_vTick();
  U32* page = H_DISPLAY_pu32GetDisplayBuffer();
  if (page == nullptr) return;
  BITMAP* b = G_BUFFERS_pCreateFullScreenBitmapHeader();
  b->pBuffer = page;
  {
    std::lock_guard<std::mutex> g(s_compositionLock);
    s_composeInto(b);
  }
  if (s_bViewUpdateCancelled.load()) H_DISPLAY_vFreeDisplayBuffer(page);
  else H_DISPLAY_vDisplayBitmap(b);
  G_BUFFERS_vFreeFullScreenBitmapHeader(b);
}

// ---- redraw pacing

// A page asked for while the view was hidden is composed anyway by the change that shows it
// again (a layer going or no longer filling the page asks for its own).
void T_VIEW_vRequestViewRedraw(void)
{
  if (!s_bViewHidden.load()) L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_VIEW_vRequestExpeditedViewUpdate(void)
{
  std::lock_guard<std::mutex> g(s_expediteLock);
  switch (s_eExpeditedViewUpdateState) {
    case EVU_DONE:
      s_bViewUpdateCancelled.store(true);
      s_eExpeditedViewUpdateState = EVU_REQUESTED;
      L_SEMA_Signal(SEMA_VIEW_UPDATE);
      if (s_priorityHigh.load() != PRIORITY_UNSET) L_TASK_SetPriority(VIEWTASK, (PRIORITY)s_priorityHigh.load());
      break;
    case EVU_IN_PROGRESS:
      s_eExpeditedViewUpdateState = EVU_REQUESTED;
      L_SEMA_Signal(SEMA_VIEW_UPDATE);
      break;
    case EVU_REQUESTED: break;
  }
}

static bool s_beginExpedited(void)
{
  std::lock_guard<std::mutex> g(s_expediteLock);
  if (s_eExpeditedViewUpdateState != EVU_REQUESTED) return false;
  s_eExpeditedViewUpdateState = EVU_IN_PROGRESS;
  return true;
}

static void s_endExpedited(void)
{
  std::lock_guard<std::mutex> g(s_expediteLock);
  if (s_eExpeditedViewUpdateState != EVU_IN_PROGRESS) return;  // another request came meanwhile
  s_eExpeditedViewUpdateState = EVU_DONE;
  if (s_priorityNormal.load() != PRIORITY_UNSET) L_TASK_SetPriority(VIEWTASK, (PRIORITY)s_priorityNormal.load());
}

static void s_expeditedRedraw(void)
{
  T_GAUGE_SEAM_vRedrawStaticPart();
  s_lastRedrawTicks = L_CLOCK_qwGetTimeInTicks();
  L_TIMER_Stop(s_viewUpdateTimer);
  s_windowSpec.bExpedited = TRUE;
  s_handleRefreshDisplay();
  s_windowSpec.bExpedited = FALSE;
  s_endExpedited();
}

static void s_onViewUpdate(void)
{
  s_nameAwaitedViews();
  if (s_beginExpedited()) {
    s_expeditedRedraw();
    return;
  }
  // a running timer will redraw when it expires
  if (s_viewUpdateTimer != nullptr && L_TIMER_GetRemaining(s_viewUpdateTimer) != 0) return;
  U64 now = L_CLOCK_qwGetTimeInTicks();
  U64 elapsed = now - s_lastRedrawTicks;
  if (elapsed < REDRAW_INTERVAL && s_viewUpdateTimer != nullptr) {
    L_TIMER_Start(s_viewUpdateTimer, (TICKS)(REDRAW_INTERVAL - elapsed), 0, SEMA_TIMER_VIEW_UPDATE);
    return;
  }
  s_lastRedrawTicks = now;
  s_handleRefreshDisplay();
}

static void s_onTimer(void)
{
  s_nameAwaitedViews();
  L_SEMA_SetPending(SEMA_VIEW_UPDATE);
  // An early redraw asked for since the timer fired had its signal taken just now: this redraw
  // is its own, or the request would stay open and every later one would wait on it for good.
  if (s_beginExpedited()) {
    s_expeditedRedraw();
    return;
  }
  s_lastRedrawTicks = L_CLOCK_qwGetTimeInTicks();
  s_handleRefreshDisplay();
}

// ---- mail and start

static void s_takePriorities(void)
{
  if (s_priorityNormal.load() != PRIORITY_UNSET) return;
  S32 own = L_TASK_GetPriority(VIEWTASK);
  if (own <= PRIORITY_RAISE || own == PRIORITY_UNSET) return;
  s_priorityHigh.store(own - PRIORITY_RAISE);
  s_priorityNormal.store(own);
}

// Point-of-sale reset: every view with a display key back to its registered default, except
// during the in-line test.
static void s_resetViewDefaults(void)
{
  static const U32 STATE_INLINE_TEST_VALUE = 9;
  U32 state = 0;
  if (!H_DATABASE_bFetchU32(FCC("CCST"), &state, nullptr, nullptr) || state != STATE_INLINE_TEST_VALUE) {
    ListLock lock;
    for (const LAYER_ITEM* p = s_playerHeadPointer; p != nullptr; p = p->next)
      if (p->where_used == USED_BY_NONE && p->fcidDisplay != 0)
        H_DATABASE_bUpdateValueBoolean(p->fcidDisplay, p->bDefault, P_NORMAL);
  }
  // the NMEA 2000 readout slots, sources and page visibility back to their factory defaults
  T_GAUGE_SEAM_bRestoreSlotsDefault();
}

static void s_handleMail(RTXCMSG* pMail)
{
  GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)pMail;
  T_VIEW_HOOK_vMail(g);
  switch (g->Cmd) {
    case CMD_ID_NEW_DATA: s_onNewData((MESSAGE_NEW_DATA*)g); break;
    case CMD_ID_REGISTER_LAYER:
      s_register((MSG_REGISTER_LAYER*)g);
      s_viewMayShow();
      break;
    case CMD_ID_UNREGISTER_LAYER:
      s_unregister((MSG_UNREGISTER_LAYER*)g);
      s_viewMayShow();
      break;
    case CMD_ID_SET_VIEW: T_VIEW_vSetBackgroundLayer(((MSG_LAYER_FROM_HOT*)g)->layer); break;
    case CMD_ID_RUN_SYSTEM: s_takePriorities(); break;
    case CMD_ID_RESET_POS: s_resetViewDefaults(); break;
    default: break;
  }
  H_MEMORY_vDumpMail(pMail);
}

static void s_drainMailbox(void)
{
  RTXCMSG* mail;
  while ((mail = L_MBOX_Receive(M_VIEW)) != nullptr) s_handleMail(mail);
}

static void s_writeDefault(FOURCHARID id, S32 value)
{
  H_DATABASE_bUpdateEverythingS32(id, value, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bRegisterForDataWithConditions(id, M_VIEW, TRUE, FALSE, FALSE);
}

static void s_start(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, "T_VIEW_vMain", (long)syscall(SYS_gettid));
  // the display task sets the screen up before this task starts; until it exists, do it here
  H_DISPLAY_vInitScreen(M_VIEW);
  s_writeDefault(FCC("CVEW"), NO_VIEW_PRIORITY);
  s_writeDefault(FCC("CVAS"), SPLIT_RIGHT_WINDOW);
  s_currentLayer.store(NO_VIEW_PRIORITY);
  s_activeWindow.store(SPLIT_RIGHT_WINDOW);
  U32 dataBoxes = 0;
  if (H_DATABASE_bFetchU32(FCC("SDBO"), &dataBoxes, nullptr, nullptr)) T_VIEW_vSetDataBoxOption((DATA_BOXES_OPTION)dataBoxes);
  H_DATABASE_bRegisterForDataWithConditions(FCC("SDBO"), M_VIEW, TRUE, FALSE, FALSE);
  if (H_DATABASE_bUpdateEverythingU32(FCC("TVUE"), M_VIEW, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the View Task Maibox");
    U_RESET_vReset(FALSE, FALSE);
  }
  T_GAUGE_SEAM_bSourceInit();
  T_GAUGE_SEAM_bStart();
  s_viewUpdateTimer = L_TIMER_Allocate();
  // a first page at once, so the screen is defined before any layer asks for one
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// The frozen snapshot picture again, with the card messages and alarms drawn over it, so they
// stay visible while the card task saves the picture (the hook may let the picture go first).
static void s_refreshFrozen(SEMA fired)
{
  T_VIEW_HOOK_vSemaphore(fired);
  BITMAP* frozen = T_VIEW_HOOK_pFrozenPicture();
  U32* page = frozen != nullptr ? H_DISPLAY_pu32GetDisplayBuffer() : nullptr;
  if (page == nullptr) return;
  BITMAP* b = G_BUFFERS_pCreateFullScreenBitmapHeader();
  b->pBuffer = page;
  G_BMP_vCopyRegion(frozen, b, 0, 0, 800);
  for (const LAYER_ITEM* p = s_playerHeadPointer; p != nullptr; p = p->next) {
    if (p->layer != MMC_MESSAGE_LAYER && p->layer != ALARM_LAYER && p->layer != MMC_VAVUDIZIZ_MESSAGE) continue;
    s_windowSpec.u32User = p->user;
    if (p->pDrawFunction != nullptr) p->pDrawFunction(b, &s_windowSpec);
  }
  H_DISPLAY_vDisplayBitmap(b);
  G_BUFFERS_vFreeFullScreenBitmapHeader(b);
}

void T_VIEW_vMain(void)
{
  s_start();
  for (;;) {
    SEMA fired = L_SEMA_WaitMultiple(s_waitList);
    switch (fired) {
      case SEMA_MBOX_VIEW: s_drainMailbox(); break;
      case SEMA_VIEW_UPDATE:
        if (!T_VIEW_HOOK_bFrozen()) s_onViewUpdate();  // a frozen picture ignores redraw requests
        break;
      case SEMA_TIMER_VIEW_UPDATE:
        if (!T_VIEW_HOOK_bFrozen()) s_onTimer();
        else s_refreshFrozen(fired);
        break;
      case SEMA_VIEW_RELEASE_BITMAP:
      case SEMA_KEYBOARD_LONG_MARK:
      case SEMA_TIMER_SIM_MSG: T_VIEW_HOOK_vSemaphore(fired); break;
      default: L_CLOCK_Sleep(100); break;  // a refused wait must not spin
    }
  }
}

// ---- calls for other tasks

BOOLEAN T_VIEW_HOOK_bCurrentViewCaptions(DB_TEXT_TABLE* ppPlayback, DB_TEXT_TABLE* ppSim, DB_TEXT_TABLE* ppPOS)
{
  ListLock lock;
  const LAYER_ITEM* p = s_findShownCurrent((LAYER_ID)s_currentLayer.load());
  if (p == nullptr) return FALSE;
  *ppPlayback = p->pPlaybackString;
  *ppSim = p->pSimString;
  *ppPOS = p->pPOSString;
  return TRUE;
}

BOOLEAN T_VIEW_bViewUpdateCancelled(void) { return s_bViewUpdateCancelled.load() ? TRUE : FALSE; }

BOOLEAN T_VIEW_bViewChangedWhileRendering(void) { return s_bViewChanged.load() ? TRUE : FALSE; }

BOOLEAN T_VIEW_bIsLayerActive(LAYER_ID layer)
{
  ListLock lock;
  return s_findLayer(layer, nullptr) != nullptr ? TRUE : FALSE;
}

static void s_logViewNames(void)
{
  for (const LAYER_ITEM* p = s_playerHeadPointer; p != nullptr; p = p->next) {
    if (p->fcidDisplay == 0) continue;
    if (p->pString != nullptr) log_me("[%d]%s: layer %d: %s", __LINE__, __func__, (int)p->layer, p->pString[0]);
    else log_me("[%d]%s: layer %d has no name table", __LINE__, __func__, (int)p->layer);
  }
}

// The view's name in the current language, narrowed and upper-cased.
static void s_upperName(const LAYER_ITEM* p, char* out)
{
  const char* name = p->pString[nCurrentLanguage()];
  if (name == nullptr) name = "";
  if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vUnicode2Ascii(out, name, VIEW_NAME_MAX, FALSE);
  else strncpy(out, name, VIEW_NAME_MAX);
  out[VIEW_NAME_MAX] = 0;
  for (char* c = out; *c; c++) *c = (char)toupper((unsigned char)*c);
}

LAYER_ID T_VIEW_GetSelectableView(const char* pName)
{
  ListLock lock;
  if (!s_bListLogged) {
    s_bListLogged = true;
    s_logViewNames();
  }
  for (const LAYER_ITEM* p = s_playerHeadPointer; p != nullptr && pName != nullptr; p = p->next) {
    if (p->fcidDisplay == 0) continue;
    if (p->pString == nullptr) {
      log_me("[%d]%s: layer %d has no name table", __LINE__, __func__, (int)p->layer);
      continue;
    }
    char name[VIEW_NAME_MAX + 1];
    s_upperName(p, name);
    if (strcmp(name, pName) == 0) {
      H_DATABASE_bUpdateValueBoolean(p->fcidDisplay, TRUE, P_NORMAL);
      return p->layer;
    }
  }
  return UNKNOWN_VIEW;
}
