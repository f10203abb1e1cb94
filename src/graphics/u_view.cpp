// Layer registration calls: each builds one mail for the view task and posts it without
// waiting; the view task frees it. What was last posted for each layer and window is kept, so
// that a task that changes many layers at once (a transducer change takes every sonar view away
// and brings back those of the transducers in use) can hold its requests and send at the end
// only those that change what the view task has.
#include "u_view.h"

#include <algorithm>
#include <mutex>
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
  bool operator==(const Registration&) const = default;
};

enum Posted : U8 { POSTED_NOTHING, POSTED_REGISTRATION, POSTED_REMOVAL };

// One layer in one window. The view task keeps one registration of a layer per window at most:
// after a removal the window has none, and while it has one a second registration is refused.
struct Slot {
  Posted posted;
  Registration registered;  // of the posted registration
  const void* pHolder;      // the task holding requests for it, or none
  U64 u64FirstHeld, u64LastHeld;
  bool bRemovalHeld;        // a removal is among the held requests
  bool bRegistrationLast;   // the last held request registers
  Registration held;
};

const int LAYERS = VIRTUAL_DISPLAY_VIEW_LAYER + 1;  // 0 .. the highest layer
const int WINDOWS = SPLIT_REMOTE_WINDOW;             // SPLIT_FULL_WINDOW (1) .. SPLIT_REMOTE_WINDOW

std::mutex s_lock;
Slot s_slots[LAYERS][WINDOWS];
U64 s_u64Held;  // requests held by every task so far, for their order

thread_local int t_holdDepth;
thread_local char t_me;  // its address names the task

Slot* s_slot(LAYER_ID layer, SPLIT_WINDOW_TYPE eWindow)
{
  if (layer < 0 || layer >= LAYERS || eWindow < SPLIT_FULL_WINDOW || eWindow > SPLIT_REMOTE_WINDOW) return nullptr;
  return &s_slots[layer][eWindow - SPLIT_FULL_WINDOW];
}

}  // namespace

static BOOLEAN s_viewMailbox(MBOX* pMbox)
{
  U32 mbox = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("TVUE"), &mbox, &bValid, nullptr) || !bValid) return FALSE;
  *pMbox = (MBOX)mbox;
  return TRUE;
}

// Equal priorities keep their order in the mailbox, so a registration and a later removal of
// the same layer are handled in the order they were made.
static BOOLEAN s_post(MBOX mbox, GENERIC_MESSAGE* pMail, CMD_ID cmd)
{
  pMail->Cmd = cmd;
  if (L_MBOX_Send(mbox, &pMail->msghdr, NORMAL_PRIORITY, 0) != 0) {
    H_MEMORY_vFree(pMail);
    return FALSE;
  }
  return TRUE;
}

static BOOLEAN s_sendRegistration(MBOX mbox, LAYER_ID layer, SPLIT_WINDOW_TYPE eWindow, const Registration& r)
{
  MSG_REGISTER_LAYER* m = (MSG_REGISTER_LAYER*)H_MEMORY_pvCalloc(1, sizeof(MSG_REGISTER_LAYER));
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
  std::lock_guard<std::mutex> g(s_lock);
  if (!s_post(mbox, &m->header, CMD_ID_REGISTER_LAYER)) return FALSE;
  Slot* s = s_slot(layer, eWindow);
  if (s != nullptr && s->posted != POSTED_REGISTRATION) s->posted = POSTED_REGISTRATION, s->registered = r;
  return TRUE;
}

static BOOLEAN s_sendRemoval(MBOX mbox, LAYER_ID layer, SPLIT_WINDOW_TYPE eWindow)
{
  MSG_UNREGISTER_LAYER* m = (MSG_UNREGISTER_LAYER*)H_MEMORY_pvCalloc(1, sizeof(MSG_UNREGISTER_LAYER));
  m->layer = layer;
  m->eLocation = eWindow;
  m->flag = FALSE;
  std::lock_guard<std::mutex> g(s_lock);
  if (!s_post(mbox, &m->header, CMD_ID_UNREGISTER_LAYER)) return FALSE;
  if (Slot* s = s_slot(layer, eWindow)) s->posted = POSTED_REMOVAL;
  return TRUE;
}

// Keeps the request back when the calling task holds its requests; FALSE when it goes now.
static bool s_bHeld(LAYER_ID layer, SPLIT_WINDOW_TYPE eWindow, const Registration* pRegistration)
{
  if (t_holdDepth == 0) return false;
  std::lock_guard<std::mutex> g(s_lock);
  Slot* s = s_slot(layer, eWindow);
  if (s == nullptr || (s->pHolder != nullptr && s->pHolder != &t_me)) return false;  // another's: goes now
  if (s->pHolder == nullptr) {
    s->pHolder = &t_me;
    s->u64FirstHeld = s_u64Held;
    s->bRemovalHeld = false;
  }
  s->u64LastHeld = s_u64Held++;
  s->bRegistrationLast = pRegistration != nullptr;
  if (pRegistration != nullptr) s->held = *pRegistration;
  else s->bRemovalHeld = true;
  return true;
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
  if (s_bHeld(layer, eWindow, &r)) return TRUE;
  return s_sendRegistration(mbox, layer, eWindow, r);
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

static BOOLEAN s_unregister(LAYER_ID layer, SPLIT_WINDOW_TYPE eWindow)
{
  MBOX mbox;
  if (!s_viewMailbox(&mbox)) return FALSE;
  if (s_bHeld(layer, eWindow, nullptr)) return TRUE;
  return s_sendRemoval(mbox, layer, eWindow);
}

BOOLEAN U_VIEW_bUnRegisterLayer(LAYER_ID layer) { return s_unregister(layer, SPLIT_FULL_WINDOW); }

BOOLEAN U_VIEW_bUnRegisterLayerSplit(LAYER_ID layer, SPLIT_WINDOW_TYPE eWindow) { return s_unregister(layer, eWindow); }

void U_VIEW_vHoldRequests(void) { t_holdDepth++; }

namespace {
struct Request {
  U64 u64Order;
  LAYER_ID layer;
  SPLIT_WINDOW_TYPE eWindow;
  bool bRegistration;
  Registration registration;
};
}  // namespace

void U_VIEW_vSendHeldRequests(void)
{
  if (t_holdDepth == 0 || --t_holdDepth != 0) return;
  // What the held requests change, each removal where the first request of its window was made
  // and each registration where the last was: the windows of one split view are taken away
  // together before they come back, as they were asked for.
  std::vector<Request> send;
  {
    std::lock_guard<std::mutex> g(s_lock);
    for (int l = 0; l < LAYERS; l++)
      for (int w = 0; w < WINDOWS; w++) {
        Slot& s = s_slots[l][w];
        if (s.pHolder != &t_me) continue;
        s.pHolder = nullptr;
        const SPLIT_WINDOW_TYPE eWindow = (SPLIT_WINDOW_TYPE)(w + SPLIT_FULL_WINDOW);
        if (s.bRegistrationLast && s.posted == POSTED_REGISTRATION && s.registered == s.held) continue;
        if (s.bRemovalHeld && s.posted != POSTED_REMOVAL) send.push_back({s.u64FirstHeld, (LAYER_ID)l, eWindow, false, {}});
        if (s.bRegistrationLast) send.push_back({s.u64LastHeld, (LAYER_ID)l, eWindow, true, s.held});
      }
  }
  std::sort(send.begin(), send.end(), [](const Request& a, const Request& b) { return a.u64Order < b.u64Order; });
  MBOX mbox;
  if (send.empty() || !s_viewMailbox(&mbox)) return;
  for (const Request& r : send) {
    if (r.bRegistration) s_sendRegistration(mbox, r.layer, r.eWindow, r.registration);
    else s_sendRemoval(mbox, r.layer, r.eWindow);
  }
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
