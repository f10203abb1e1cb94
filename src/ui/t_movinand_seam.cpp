// Calls into the card module for the internal flash store's state (see the header).
#include "t_movinand_seam.h"

#include <atomic>

static std::atomic<MOVINAND_STATE_FN> s_pfnState{nullptr};
static std::atomic<MOVINAND_TEXT_FN> s_pfnText{nullptr};

void T_MOVINAND_SEAM_vSet(MOVINAND_STATE_FN pfnState, MOVINAND_TEXT_FN pfnText)
{
  s_pfnState.store(pfnState);
  s_pfnText.store(pfnText);
}

MOVINAND_STATE T_MOVINAND_SEAM_eState(U32 u32Unit)
{
  MOVINAND_STATE_FN pfn = s_pfnState.load();
  return pfn ? pfn(u32Unit) : MOVINAND_STATE_BLANK;
}

const char* T_MOVINAND_SEAM_pcStateText(MOVINAND_STATE eState)
{
  MOVINAND_TEXT_FN pfn = s_pfnText.load();
  return pfn ? pfn(eState) : "MoviNAND Blank";
}
