#include "t_gauge_seam.h"

#include <atomic>

static std::atomic<const T_GAUGE_CALLS*> s_pCalls{nullptr};

void T_GAUGE_SEAM_vSetCalls(const T_GAUGE_CALLS* pCalls) { s_pCalls.store(pCalls); }

BOOLEAN T_GAUGE_SEAM_bSourceInit(void)
{
  const T_GAUGE_CALLS* c = s_pCalls.load();
  return c && c->pfnSourceInit ? c->pfnSourceInit() : TRUE;
}

void T_GAUGE_SEAM_vRegisterGatewayMenus(void)
{
  const T_GAUGE_CALLS* c = s_pCalls.load();
  if (c && c->pfnRegisterGatewayMenus) c->pfnRegisterGatewayMenus();
}

void T_GAUGE_SEAM_vRegisterUnitMenus(void)
{
  const T_GAUGE_CALLS* c = s_pCalls.load();
  if (c && c->pfnRegisterUnitMenus) c->pfnRegisterUnitMenus();
}
