// Least forms of the overlay's neighbours (see the header). Weak: a real definition linked
// anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_nav_overlay_nbr.h"

#include <string.h>

#include "h_database.h"
#include "t_nav_answers.h"
#include "t_nav_task.h"

#define LEAST_FORM __attribute__((weak))

enum { SLOT_MASK = 0x0FFF, TABLE_SHIFT = 12 };

static FOURCHARID s_id(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }
static POINT s_aRoutePoints[NAV_ROUTE_POINTS];

// ---- Store ----

// ---- Other overlay items ----

// The current route's waypoints in order, the target at 'INIP'; the stored route by 'CCRT'.
LEAST_FORM void T_NAV_vGetRouteDrawing(NAV_ROUTE_DRAWING* pDrawing)
{
  if (T_NAV_pAnswers()->bRouteDrawingSet) {
    *pDrawing = T_NAV_pAnswers()->routeDrawing;
    return;
  }
  const ROUTE& r = g_NAV_CurrentRoute;
  const S32 count = r.nCount < NAV_ROUTE_POINTS ? (S32)r.nCount : (S32)NAV_ROUTE_POINTS;
  S32 used = 0;
  for (S32 i = 0; i < count; i++) {
    const WAYPOINT* w = T_NAV_pGetWaypoint(r.anWaypoint[i]);
    s_aRoutePoints[used++] = w ? w->pt : POINT{};
  }
  U32 target = 0;
  S32 stored = -1;
  H_DATABASE_bFetchU32(s_id("INIP"), &target, nullptr, nullptr);
  H_DATABASE_bFetchS32(s_id("CCRT"), &stored, nullptr, nullptr);
  *pDrawing = NAV_ROUTE_DRAWING{s_aRoutePoints, used, target < (U32)used ? (S32)target : used - 1, FALSE,
                                stored >= 0 ? T_NAV_pGetRoute((U32)stored) : nullptr};
}
