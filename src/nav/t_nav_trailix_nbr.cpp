// Least forms of the cursor Trailix module's neighbours (see the header). Weak: a real
// definition linked anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_nav_trailix_nbr.h"

#include <stdlib.h>

#include "t_nav_calls.h"
#include "t_nav_overlay_nbr.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM U16 T_NAV_nFindNearbyTrailix(S32 x, S32 y, S32 nWidth, S32 nLength)
{
  for (U32 i = 0; i < NAV_MAX_TRAILIX; i++) {
    const TRAILIX* t = T_NAV_pGetTrailix(i);
    if (!t || t->tHeader.nCount == 0 || !T_NAV_bGetTrailixVisibility(i)) continue;
    const U32 n = t->tHeader.nCount < (U32)NAV_TRAILIX_POINTS ? t->tHeader.nCount : (U32)NAV_TRAILIX_POINTS;
    S64 best = -1;
    POINT near = {};
    for (U32 k = 0; k < n; k++) {
      const S64 dx = (S64)t->aTrackPoints[k].x - x, dy = (S64)t->aTrackPoints[k].y - y, d = dx * dx + dy * dy;
      if (best < 0 || d < best) best = d, near = t->aTrackPoints[k];
    }
    if (llabs((S64)near.x - x) <= nWidth && llabs((S64)near.y - y) <= nLength) return (U16)i;
  }
  return 0xFFFF;
}
LEAST_FORM U16 T_NAV_u16SaveTrailixFromCopyMove(const TRAILIX* pTrailix)
{
  T_NAV_CALLS_vNote("T_NAV_u16SaveTrailixFromCopyMove");
  for (U32 i = 0; i < NAV_MAX_TRAILIX; i++) {
    TRAILIX* t = T_NAV_pGetTrailix(i);
    if (t && t->tHeader.nCount == 0) {
      *t = *pTrailix;
      return (U16)i;
    }
  }
  return 0xFFFF;
}
LEAST_FORM void T_NAV_GROUP_vEditSelectedTrailix_Setup(U32) { T_NAV_CALLS_vNote("T_NAV_GROUP_vEditSelectedTrailix_Setup"); }
LEAST_FORM void T_NAV_GROUP_vDeleteAllInstancesFromGroup(U16) { T_NAV_CALLS_vNote("T_NAV_GROUP_vDeleteAllInstancesFromGroup"); }
LEAST_FORM void U_CORVIO_vDeleteTrailix(const TRAILIX*) { T_NAV_CALLS_vNote("U_CORVIO_vDeleteTrailix"); }
