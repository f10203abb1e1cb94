// Least form of the route share split that the shared block uses. Weak:
// the real definitions replace each (src/standins.txt lists them).
#include "t_nav_calls.h"
#include "t_nav_twr_shared.h"

#define LEAST_FORM __attribute__((weak))

// The highest used route slot of a shared route, -1 when none.
LEAST_FORM S16 T_NAV_s16GetMaxShareRouteIndex(void)
{
  for (S16 i = NAV_MAX_ROUTES - 1; i >= 0; i--) {
    const ROUTE* r = T_NAV_pGetRoute((U32)i);
    if ((r->nCount || r->u32DateTime) && !r->bRtNotShared) return i;
  }
  return -1;
}
