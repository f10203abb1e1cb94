// The anchors' commands of the power-key panel (see the header).
#include "t_display_varek_seam.h"

#include <atomic>

// Atomic, since one task installs the table and others read it; each command loads the pointer
// once, so its null tests and its call see the same table.
static std::atomic<const DISPLAY_VAREK_CALLS*> s_pCalls{nullptr};

void T_DISPLAY_SEAM_vSetVarekCalls(const DISPLAY_VAREK_CALLS* pCalls) { s_pCalls.store(pCalls); }

void T_DISPLAY_SEAM_vVarekDeploy(void)
{
  const DISPLAY_VAREK_CALLS* p = s_pCalls.load();
  if (p != nullptr && p->pfnDeploy != nullptr) p->pfnDeploy();
}

void T_DISPLAY_SEAM_vVarekPause(void)
{
  const DISPLAY_VAREK_CALLS* p = s_pCalls.load();
  if (p != nullptr && p->pfnPause != nullptr) p->pfnPause();
}

void T_DISPLAY_SEAM_vVarekRetract(void)
{
  const DISPLAY_VAREK_CALLS* p = s_pCalls.load();
  if (p != nullptr && p->pfnRetract != nullptr) p->pfnRetract();
}

BOOLEAN T_DISPLAY_SEAM_bSingleVarekConnected(void)
{
  const DISPLAY_VAREK_CALLS* p = s_pCalls.load();
  // FALSE answers a missing table and a missing member alike, so a caller needs no test.
  return p != nullptr && p->pfnSingleConnected != nullptr ? p->pfnSingleConnected() : FALSE;
}
