// Layer registration calls: each builds one mail for the view task and posts it without
// waiting; the view task frees it. A task that changes many layers at once (a transducer change
// takes every sonar view away and brings back those of the transducers in use) holds its
// requests: for each layer and window only what its last requests do is sent, once the hold ends.
#include "u_view.h"

#include <vector>

#include "h_memory.h"

namespace {

// The fields of a registration, as the view task takes them.
struct Registration {
  LAYER_ID whereUsed;
  DRAW_FUNCTION* pDraw;
  FOURCHARID fcidDisplay;
  BOOLEAN bDefault;
  U32 user;
  DB_TEXT_TABLE pPlayback, pSim, pPOS;
  FOURCHARID fcidSplitControl;
  BOOLEAN bHorizontal;
};

// The held requests of one layer in one window. A removal takes out whatever the window has, so
// a removal after a registration leaves the removal alone, and a registration after a removal
// goes after it: the view task refuses a second registration while one stands.
struct Held {
  LAYER_ID layer;
  SPLIT_WINDOW_TYPE eWindow;
  bool bRemoval;
  bool bRegistration;
  Registration registration;
};

thread_local int t_holdDepth;
thread_local std::vector<Held> t_held;  // one a layer and window, in the order first asked

}  // namespace

static BOOLEAN s_viewMailbox(MBOX* pMbox)
{
  U32 mbox = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("TVUE"), &mbox, &bValid, nullptr) || !bValid) return FALSE;
  *pMbox = (MBOX)mbox;
  return TRUE;
}

static MSG_REGISTER_LAYER* s_registrationRecord(LAYER_ID layer, SPLIT_WINDOW_TYPE eWindow, const Registration& r)
{
  MSG_REGISTER_LAYER* m = (MSG_REGISTER_LAYER*)H_MEMORY_pvCalloc(1, sizeof(MSG_REGISTER_LAYER));
  m->header.Cmd = CMD_ID_REGISTER_LAYER;
  m->layer = layer;
  m->where_used = r.whereUsed;
  m->pDrawFunction = r.pDraw;
  m->fcidDisplayFlag = r.fcidDisplay;
  m->bDisplay = r.bDefault;
  m->user = r.user;
  m->pPlaybackString = r.pPlayback;
  m->pSimString = r.pSim;
  m->pPOSString = r.pPOS;
  m->eLocation = eWindow;
  m->fcidSplitControl = r.fcidSplitControl;
  m->bHorizontalSplit = r.bHorizontal;
  m->flag = FALSE;
  return m;
}

// Equal priorities keep their order in the mailbox, so a registration and a later removal of
// the same layer are handled in the order they were made.
static BOOLEAN s_post(MBOX mbox, GENERIC_MESSAGE* pMail)
{
  if (L_MBOX_Send(mbox, &pMail->msghdr, NORMAL_PRIORITY, 0) != 0) {
    H_MEMORY_vFree(pMail);
    return FALSE;
  }
  return TRUE;
}

static BOOLEAN s_sendRemoval(MBOX mbox, LAYER_ID layer, SPLIT_WINDOW_TYPE eWindow)
{
  MSG_UNREGISTER_LAYER* m = (MSG_UNREGISTER_LAYER*)H_MEMORY_pvCalloc(1, sizeof(MSG_UNREGISTER_LAYER));
  m->header.Cmd = CMD_ID_UNREGISTER_LAYER;
  m->layer = layer;
  m->eLocation = eWindow;
  m->flag = FALSE;
  return s_post(mbox, &m->header);
}

static Held& s_held(LAYER_ID layer, SPLIT_WINDOW_TYPE eWindow)
{
  for (Held& h : t_held)
    if (h.layer == layer && h.eWindow == eWindow) return h;
  t_held.push_back({layer, eWindow, false, false, {}});
  return t_held.back();
}

static BOOLEAN s_register(DRAW_FUNCTION* pDrawFunction, LAYER_ID layer, LAYER_ID whereUsed, U32 user,
                          FOURCHARID fcidDisplay, BOOLEAN bDefault, DB_TEXT_TABLE pPlaybackString,
                          DB_TEXT_TABLE pSimString, DB_TEXT_TABLE pPOSString, SPLIT_WINDOW_TYPE eWindow,
                          FOURCHARID fcidSplitControl, BOOLEAN bHorizontal)
{
  MBOX mbox;
  if (!s_viewMailbox(&mbox)) return FALSE;
  const Registration r = {whereUsed, pDrawFunction, fcidDisplay, bDefault, user, pPlaybackString, pSimString,
                          pPOSString, fcidSplitControl, bHorizontal};
  if (t_holdDepth == 0) return s_post(mbox, &s_registrationRecord(layer, eWindow, r)->header);
  Held& h = s_held(layer, eWindow);
  h.bRegistration = true;
  h.registration = r;
  return TRUE;
}

BOOLEAN U_VIEW_bRegisterLayer(DRAW_FUNCTION* pDrawFunction, LAYER_ID layer, LAYER_ID whereUsed, U32 user,
                              FOURCHARID fcidDisplay, BOOLEAN bDefault, DB_TEXT_TABLE pPlaybackString,
                              DB_TEXT_TABLE pSimString, DB_TEXT_TABLE pPOSString)
{
  return s_register(pDrawFunction, layer, whereUsed, user, fcidDisplay, bDefault, pPlaybackString, pSimString,
                    pPOSString, SPLIT_FULL_WINDOW, 0, FALSE);
}

BOOLEAN U_VIEW_bRegisterLayerSplit(DRAW_FUNCTION* pDrawFunction, LAYER_ID layer, LAYER_ID whereUsed, U32 user,
                                   FOURCHARID fcidDisplay, BOOLEAN bDefault, DB_TEXT_TABLE pPlaybackString,
                                   DB_TEXT_TABLE pSimString, DB_TEXT_TABLE pPOSString, SPLIT_WINDOW_TYPE eWindow,
                                   FOURCHARID fcidSplitControl)
{
  return s_register(pDrawFunction, layer, whereUsed, user, fcidDisplay, bDefault, pPlaybackString, pSimString,
                    pPOSString, eWindow, fcidSplitControl, FALSE);
}

BOOLEAN U_VIEW_bRegisterLayerSplitHorizontal(DRAW_FUNCTION* pDrawFunction, LAYER_ID layer, LAYER_ID whereUsed,
                                             U32 user, FOURCHARID fcidDisplay, BOOLEAN bDefault,
                                             DB_TEXT_TABLE pPlaybackString, DB_TEXT_TABLE pSimString,
                                             DB_TEXT_TABLE pPOSString, SPLIT_WINDOW_TYPE eWindow,
                                             FOURCHARID fcidSplitControl)
{
  return s_register(pDrawFunction, layer, whereUsed, user, fcidDisplay, bDefault, pPlaybackString, pSimString,
                    pPOSString, eWindow, fcidSplitControl, TRUE);
}

static void s_sendHeld(void);

BOOLEAN U_VIEW_bRegisterLayerWait(DRAW_FUNCTION* pDrawFunction, LAYER_ID layer, SEMA semaphore, TICKS ticks)
{
  MBOX mbox;
  if (!s_viewMailbox(&mbox)) return FALSE;
  s_sendHeld();  // made before it
  const Registration r = {USED_BY_NONE, pDrawFunction, 0, TRUE, 0, nullptr, nullptr, nullptr, 0, FALSE};
  MSG_REGISTER_LAYER* m = s_registrationRecord(layer, SPLIT_FULL_WINDOW, r);
  if (L_MBOX_SendWaitTicks(mbox, &m->header.msghdr, NORMAL_PRIORITY, semaphore, ticks) != 0) return FALSE;
  H_MEMORY_vFree(m);  // after a time-out the record is still the view task's
  return TRUE;
}

static BOOLEAN s_unregister(LAYER_ID layer, SPLIT_WINDOW_TYPE eWindow)
{
  MBOX mbox;
  if (!s_viewMailbox(&mbox)) return FALSE;
  if (t_holdDepth == 0) return s_sendRemoval(mbox, layer, eWindow);
  Held& h = s_held(layer, eWindow);
  h.bRemoval = true;
  h.bRegistration = false;
  return TRUE;
}

BOOLEAN U_VIEW_bUnRegisterLayer(LAYER_ID layer) { return s_unregister(layer, SPLIT_FULL_WINDOW); }

BOOLEAN U_VIEW_bUnRegisterLayerSplit(LAYER_ID layer, SPLIT_WINDOW_TYPE eWindow) { return s_unregister(layer, eWindow); }

// Every held removal goes before every held registration: the windows of one split view are
// taken away together before they come back, as a pane joins a view only with the split key of
// the view it joins.
static void s_sendHeld(void)
{
  std::vector<Held> held;
  held.swap(t_held);
  MBOX mbox;
  if (held.empty() || !s_viewMailbox(&mbox)) return;
  for (const Held& h : held)
    if (h.bRemoval) s_sendRemoval(mbox, h.layer, h.eWindow);
  for (const Held& h : held)
    if (h.bRegistration) s_post(mbox, &s_registrationRecord(h.layer, h.eWindow, h.registration)->header);
}

U_VIEW_HOLD::U_VIEW_HOLD() { t_holdDepth++; }

U_VIEW_HOLD::~U_VIEW_HOLD()
{
  if (--t_holdDepth == 0) s_sendHeld();
}

LAYER_ID U_VIEW_eCurrentView(void)
{
  S32 v = 0;
  return H_DATABASE_bFetchS32(FCC("CVEW"), &v, nullptr, nullptr) ? (LAYER_ID)v : NO_VIEW_PRIORITY;
}

SPLIT_WINDOW_TYPE U_VIEW_eCurrentSplit(void)
{
  S32 v = 0;
  return H_DATABASE_bFetchS32(FCC("CVAS"), &v, nullptr, nullptr) ? (SPLIT_WINDOW_TYPE)v : NO_SPLIT_WINDOW;
}
