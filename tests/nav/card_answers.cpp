// The card task's answer whether a card takes writes, in the navigation tests: each case sets
// it in the live-map answers (both cards writable after T_NAV_vResetLiveMapAnswers) rather
// than mounting cards.
#include "t_nav_livemap_nbr.h"

BOOLEAN T_MMC_bIsCardWriteable(U32 u32Device)
{
  return u32Device < 2 ? T_NAV_pLiveMapAnswers()->abCardWriteable[u32Device] : FALSE;
}
