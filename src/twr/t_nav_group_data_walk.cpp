// The loop guard and the depth-first tree walk of the group modules (see the header).
#include <string.h>

#include "h_memory.h"
#include "l_mutex.h"
#include "t_nav_group_data_int.h"

static const U16 NONE = NAV_LINK_NONE;

void T_NAV_GROUP_vLock(void) { L_MUTEX_LockWait(RES_NAV_DATA); }
void T_NAV_GROUP_vUnlock(void) { L_MUTEX_Unlock(RES_NAV_DATA); }

void T_NAV_GROUP_vSeenClear(NAV_GROUP_SEEN* pSeen) { memset(pSeen->au8Seen, 0, sizeof pSeen->au8Seen); }

BOOLEAN T_NAV_GROUP_bSeenAdd(NAV_GROUP_SEEN* pSeen, U16 u16Link)
{
  const S32 slot = T_NAV_TWR_s32GroupLinkSlot(u16Link);
  if (slot < 0 || pSeen->au8Seen[slot]) return FALSE;
  pSeen->au8Seen[slot] = 1;
  return TRUE;
}

BOOLEAN T_NAV_GROUP_bIsHeader(U16 u16Link, GROUP_SLOT* pSlot)
{
  GROUP_SLOT g;
  if (!T_NAV_bReadGroupSlot(u16Link, &g) || g.header.u8Status != NAV_STATUS_GROUP_HEADER) return FALSE;
  if (pSlot) *pSlot = g;
  return TRUE;
}

BOOLEAN T_NAV_GROUP_bIsBody(U16 u16Link, GROUP_SLOT* pSlot)
{
  GROUP_SLOT g;
  if (!T_NAV_bReadGroupSlot(u16Link, &g) || g.body.u8Status != NAV_STATUS_GROUP_BODY) return FALSE;
  if (pSlot) *pSlot = g;
  return TRUE;
}

BOOLEAN T_NAV_GROUP_bIsGroupForm(U16 u16Link)
{
  return u16Link == NAV_LINK_ANCHOR || ((u16Link & 0xC000) == 0xC000 && (u16Link & 0x0FFF) < NAV_GROUP_SLOTS);
}

BOOLEAN T_NAV_GROUP_bIsOwnTrackLink(U16 u16Link)
{
  return T_NAV_TWR_bIsTrackFormLink(u16Link) && (u16Link & NAV_UNIT_ID_MASK) == T_NAV_GROUP_DATA_u16Getu7UnitID();
}

BOOLEAN T_NAV_GROUP_bGuard(NAV_GROUP_SEEN* pSeen, U16 u16Next)
{
  if (u16Next == NONE) return TRUE;
  if (!T_NAV_GROUP_bIsBody(u16Next, nullptr)) return FALSE;
  return T_NAV_GROUP_bSeenAdd(pSeen, u16Next);
}

// ---- The walk ----
namespace {

struct Frame {
  U16 u16Group, u16Body;
  U8 u8Place;
  BOOLEAN bDirty;
  GROUP_SLOT body;
};

// One frame per group on the path from the top group; a group is on it at most once.
struct Stack {
  Frame* p;
  U32 n;
};

Frame s_frames[NAV_GROUP_SLOTS + 1];
BOOLEAN s_bFramesBusy;  // a walk inside a visitor gets frames of its own

BOOLEAN s_step(NAV_GROUP_WALK* w)
{
  w->u32Steps++;
  return !(w->bStepLimit && w->u32Steps > NAV_GROUP_STEP_LIMIT);
}

void s_saveIfDirty(NAV_GROUP_WALK* w, Frame* f)
{
  if (f->bDirty && (w->bSave || w->bRepair)) T_NAV_bSetGroupSlot(f->u16Body, &f->body);
  f->bDirty = FALSE;
}

// Loads body u16Body into the frame; FALSE when it is no body.
BOOLEAN s_load(NAV_GROUP_WALK* w, Frame* f, U16 u16Body)
{
  if (u16Body == NONE || !T_NAV_GROUP_bIsBody(u16Body, &f->body)) return FALSE;
  f->u16Body = u16Body;
  f->u8Place = 0;
  f->bDirty = FALSE;
  if (w->pfnBody) w->pfnBody(w, u16Body);
  return TRUE;
}

// Pushes a group with its first body; FALSE when nothing of it is walked.
BOOLEAN s_push(NAV_GROUP_WALK* w, Stack* s, U16 u16Group)
{
  GROUP_SLOT h;
  if (s->n >= NAV_GROUP_SLOTS || !T_NAV_GROUP_bIsHeader(u16Group, &h)) return FALSE;
  if (w->pfnEnter && !w->pfnEnter(w, u16Group, &h.header)) return FALSE;
  const U16 first = h.header.u16FirstBodyIndex;
  // a first body met before (another chain leads there) was walked already
  if (first == NONE || !T_NAV_GROUP_bIsBody(first, nullptr) || !T_NAV_GROUP_bSeenAdd(&w->bodies, first)) return FALSE;
  Frame* f = &s->p[s->n];
  f->u16Group = u16Group;
  if (!s_load(w, f, first)) return FALSE;
  s->n++;
  return TRUE;
}

// The body of the top frame is done: its successor, or FALSE at the end of the chain.
BOOLEAN s_nextBody(NAV_GROUP_WALK* w, Frame* f)
{
  s_saveIfDirty(w, f);
  const U16 next = f->body.body.u16NextIndex;
  if (next == NONE) return FALSE;
  if (next == f->u16Body || T_NAV_TWR_s32GroupLinkSlot(next) == T_NAV_TWR_s32GroupLinkSlot(f->u16Body) ||
      !T_NAV_GROUP_bGuard(&w->bodies, next)) {
    if (w->bRepair) {
      f->body.body.u16NextIndex = NONE;
      T_NAV_bSetGroupSlot(f->u16Body, &f->body);
      w->bCut = TRUE;
    }
    return FALSE;
  }
  return s_load(w, f, next);
}

BOOLEAN s_run(NAV_GROUP_WALK* w, Stack* s, U16 u16Group)
{
  if (!s_step(w)) return FALSE;
  s_push(w, s, u16Group);
  while (s->n > 0) {
    Frame* f = &s->p[s->n - 1];
    if (f->u8Place >= NAV_GROUP_LINKS) {
      if (!s_step(w)) return FALSE;
      if (!s_nextBody(w, f)) s->n--;
      continue;
    }
    U16* word = &f->body.body.u16Item[f->u8Place++];
    const U16 before = *word;
    if (!s_step(w)) return FALSE;
    const int action = w->pfnPlace(w, f->u16Group, word);
    if (*word != before) f->bDirty = TRUE;
    if (action == NAV_WALK_STOP) return FALSE;
    if (action == NAV_WALK_ENTER) {
      if (!s_step(w)) return FALSE;
      s_push(w, s, *word);
    }
  }
  return TRUE;
}

}  // namespace

BOOLEAN T_NAV_GROUP_bWalk(NAV_GROUP_WALK* pWalk, U16 u16Group)
{
  T_NAV_GROUP_vLock();
  Stack s = {s_frames, 0};
  const BOOLEAN bOwn = !s_bFramesBusy;
  if (!bOwn) s.p = (Frame*)H_MEMORY_pvMalloc(sizeof s_frames);
  BOOLEAN bDone = FALSE;
  if (s.p) {
    s_bFramesBusy = TRUE;
    bDone = s_run(pWalk, &s, u16Group);
    for (U32 i = s.n; i > 0; i--) s_saveIfDirty(pWalk, &s.p[i - 1]);  // a stopped walk keeps its changes
    if (bOwn)
      s_bFramesBusy = FALSE;
    else
      H_MEMORY_vFree(s.p);
  }
  T_NAV_GROUP_vUnlock();
  return bDone;
}
