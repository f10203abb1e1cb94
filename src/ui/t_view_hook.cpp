// Handlers of the review, capture and notice modules, called from the view task's loop.
#include "t_view_hook.h"

#include <atomic>

// Null until a table is installed. Callers load it once into a local, so the null test and the
// call see the same table even if another is stored meanwhile.
static std::atomic<const T_VIEW_HOOKS*> s_pHooks{nullptr};
static std::atomic<bool> s_bRunSystemSeen{false};

void T_VIEW_HOOK_vInstall(const T_VIEW_HOOKS* pHooks) { s_pHooks.store(pHooks); }

void T_VIEW_HOOK_vMail(GENERIC_MESSAGE* pMail)
{
  // Noted before the handler lookup, so that a run command arriving with no table installed is
  // still remembered for a later installer.
  if (pMail->Cmd == CMD_ID_RUN_SYSTEM) s_bRunSystemSeen.store(true);
  const T_VIEW_HOOKS* h = s_pHooks.load();
  if (h != nullptr && h->pfnMail != nullptr) h->pfnMail(pMail);
}

void T_VIEW_HOOK_vSemaphore(SEMA sema)
{
  const T_VIEW_HOOKS* h = s_pHooks.load();
  if (h != nullptr && h->pfnSemaphore != nullptr) h->pfnSemaphore(sema);
}

BITMAP* T_VIEW_HOOK_pFrozenPicture(void)
{
  const T_VIEW_HOOKS* h = s_pHooks.load();
  return h != nullptr && h->pfnFrozenPicture != nullptr ? h->pfnFrozenPicture() : nullptr;
}

BOOLEAN T_VIEW_HOOK_bFrozen(void) { return T_VIEW_HOOK_pFrozenPicture() != nullptr ? TRUE : FALSE; }

BOOLEAN T_VIEW_HOOK_bRunSystemSeen(void) { return s_bRunSystemSeen.load() ? TRUE : FALSE; }
