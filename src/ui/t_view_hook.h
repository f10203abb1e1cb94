// Where the view task hands the review, screen capture and notices their work. Those modules
// sit above the graphics library (they need menus, dialogs and the card task), so they install
// their handlers here; without them the view task ignores the semaphores and mails they own.
#pragma once

#include "g_bmp.h"
#include "h_database.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "l_types.h"

typedef struct {
  // Every mail the view task receives, before its own handling; the record stays the view task's.
  void (*pfnMail)(GENERIC_MESSAGE* pMail);
  // SEMA_KEYBOARD_LONG_MARK, SEMA_VIEW_RELEASE_BITMAP, SEMA_TIMER_SIM_MSG, and
  // SEMA_TIMER_VIEW_UPDATE while the picture is frozen.
  void (*pfnSemaphore)(SEMA sema);
  // The picture a snapshot holds, null when none: redraw requests are ignored while it is
  // held, and each refresh shows it with only the card messages and alarms over it.
  BITMAP* (*pfnFrozenPicture)(void);
} T_VIEW_HOOKS;

void T_VIEW_HOOK_vInstall(const T_VIEW_HOOKS* pHooks);
void T_VIEW_HOOK_vMail(GENERIC_MESSAGE* pMail);
void T_VIEW_HOOK_vSemaphore(SEMA sema);
BOOLEAN T_VIEW_HOOK_bFrozen(void);
BITMAP* T_VIEW_HOOK_pFrozenPicture(void);
// TRUE once the view task has handled CMD_ID_RUN_SYSTEM: a later installer replays it.
BOOLEAN T_VIEW_HOOK_bRunSystemSeen(void);

// Defined by the view task: the captions the current view registered for playback, simulation
// and point-of-sale (each may be null); FALSE when the current view is not shown.
BOOLEAN T_VIEW_HOOK_bCurrentViewCaptions(DB_TEXT_TABLE* ppPlayback, DB_TEXT_TABLE* ppSim, DB_TEXT_TABLE* ppPOS);
