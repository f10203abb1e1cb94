// Least forms of the bulk operations' neighbours (see the header). Weak: a real definition
// linked anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_nav_group_bulk_nbr.h"

#include "h_memory.h"
#include "t_nav_group.h"
#include "t_nav_calls.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM void U_CORVIO_vRecord(BOOLEAN) { T_NAV_CALLS_vNote("U_CORVIO_vRecord"); }
LEAST_FORM void U_CORVIO_vExportToCorvio(U32 u32Waypoints, U16* pu16Waypoints, U32 u32Trailixs, U16* pu16Trailixs)
{
  T_NAV_CALLS_vNote("U_CORVIO_vExportToCorvio");
  NAV_GROUP_CORVIO_EXPORT& sent = *T_NAV_GROUP_pCorvioExportForTest();
  sent = NAV_GROUP_CORVIO_EXPORT{u32Waypoints, u32Trailixs, {}, {}};
  for (U32 i = 0; i < u32Waypoints && i < 16 && pu16Waypoints; i++) sent.au16Waypoints[i] = pu16Waypoints[i];
  for (U32 i = 0; i < u32Trailixs && i < 16 && pu16Trailixs; i++) sent.au16Trailixs[i] = pu16Trailixs[i];
  H_MEMORY_vFree(pu16Waypoints);
  H_MEMORY_vFree(pu16Trailixs);
}
