// What the group modules share inside src/twr: the lock, slot reads and writes, the loop
// guard of body chains and the depth-first walk of a group tree.
#pragma once

#include "t_nav_group_data.h"

enum {
  NAV_GROUP_SLOTS = NAV_WAYPOINTS_PER_TABLE,
  NAV_GROUP_STEP_LIMIT = 99999,
};

void T_NAV_GROUP_vLock(void);
void T_NAV_GROUP_vUnlock(void);

// Slots seen by one walk: a link word's slot (0xCFFF: 2999) is met at most once.
typedef struct {
  U8 au8Seen[NAV_GROUP_SLOTS];
} NAV_GROUP_SEEN;
void T_NAV_GROUP_vSeenClear(NAV_GROUP_SEEN* pSeen);
// Marks the slot of a group link; FALSE when it was marked before or names no slot.
BOOLEAN T_NAV_GROUP_bSeenAdd(NAV_GROUP_SEEN* pSeen, U16 u16Link);
// The loop guard before a walk steps to u16Next: TRUE for 0xFFFF and for a body not met yet
// (which is then recorded); FALSE for a slot that is no body or a body met before.
BOOLEAN T_NAV_GROUP_bGuard(NAV_GROUP_SEEN* pSeen, U16 u16Next);

BOOLEAN T_NAV_GROUP_bIsHeader(U16 u16Link, GROUP_SLOT* pSlot);  // pSlot may be null
BOOLEAN T_NAV_GROUP_bIsBody(U16 u16Link, GROUP_SLOT* pSlot);
// The word looks like a group link (bits 14-15 set, slot at most 2999); 0xCFFF included.
BOOLEAN T_NAV_GROUP_bIsGroupForm(U16 u16Link);
BOOLEAN T_NAV_GROUP_bIsOwnTrackLink(U16 u16Link);
// n more records dropped, while the import's check counts (T_NAV_GROUP_DATA_vStartDropCount).
void T_NAV_GROUP_vDropped(U32 n);

// Depth-first walk of the tree below a group, in chain and place order. Each group is walked
// once per walk (the visitor's pfnEnter decides), each body once (the loop guard); a body
// that names itself or a next body the guard refuses ends the group's chain, and with bRepair
// the chain is cut there and the body saved. Nesting uses a stack of its own, not recursion.
enum { NAV_WALK_NEXT, NAV_WALK_ENTER, NAV_WALK_STOP };
typedef struct NAV_GROUP_WALK NAV_GROUP_WALK;
struct NAV_GROUP_WALK {
  // A group about to be walked (its header read): FALSE leaves it out.
  BOOLEAN (*pfnEnter)(NAV_GROUP_WALK* pWalk, U16 u16Group, const GROUP_HEADER* pHeader);
  // One place of a body: may change *pu16Word (saved with bSave); NAV_WALK_ENTER walks the
  // group the word names now, NAV_WALK_STOP ends the whole walk.
  int (*pfnPlace)(NAV_GROUP_WALK* pWalk, U16 u16Group, U16* pu16Word);
  void (*pfnBody)(NAV_GROUP_WALK* pWalk, U16 u16Body);  // may be null
  void* pContext;
  BOOLEAN bSave;        // changed bodies are saved
  BOOLEAN bRepair;      // broken chains are cut and saved
  BOOLEAN bStepLimit;   // stop past 99,999 steps (groups, bodies, places)
  BOOLEAN bCut;         // out: a chain was cut
  U32 u32Steps;         // out
  NAV_GROUP_SEEN bodies;  // filled by the walk; the caller clears it (or seeds it)
};
// FALSE when the walk stopped (NAV_WALK_STOP or the step limit).
BOOLEAN T_NAV_GROUP_bWalk(NAV_GROUP_WALK* pWalk, U16 u16Group);
