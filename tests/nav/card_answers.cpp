// The card module's answers whether a card takes writes and whether a slot is still to be looked
// at, in the navigation tests: each case sets them in the live-map answers (both cards writable,
// no slot pending after T_NAV_vResetLiveMapAnswers) rather than mounting cards; installed as the
// card module installs its own.
#include "t_mmc_storage.h"
#include "t_nav_livemap_nbr.h"

static BOOLEAN s_bIsCardWriteable(U32 u32Device)
{
  return u32Device < 2 ? T_NAV_pLiveMapAnswers()->abCardWriteable[u32Device] : FALSE;
}

static BOOLEAN s_bSlotPending(int nDevice)
{
  return nDevice >= 0 && nDevice < 2 ? T_NAV_pLiveMapAnswers()->abSlotPending[nDevice] : FALSE;
}

static const MMC_STORAGE_CALLS s_calls = [] {
  MMC_STORAGE_CALLS c = {};
  c.pfnIsCardWriteable = s_bIsCardWriteable;
  c.pfnCardPending = s_bSlotPending;
  return c;
}();

[[maybe_unused]] static const bool s_bInstalled = (T_MMC_vInstallStorageCalls(&s_calls), true);
