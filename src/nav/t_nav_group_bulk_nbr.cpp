// Least forms of the bulk operations' neighbours (see the header). Weak: a real definition
// linked anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_nav_group_bulk_nbr.h"

#include "h_memory.h"
#include "l_sema.h"
#include "t_nav_group.h"
#include "t_nav_group_bulk.h"
#include "t_nav_group_int.h"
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

// The waypoint icon window's row operations, from the mark pickers' Part.
LEAST_FORM BOOLEAN T_NAV_GROUP_vUpdateEditWaypointIcon(POPUP_EDIT_WINDOW* pWindow)
{
  const EDIT_FIELD* r = pWindow ? pWindow->pEditFields : nullptr;
  if (!r || !pWindow->pData) return TRUE;
  for (int i = 0; r[i].name; i++) {
    if (r[i].type != EDIT_TYPE_ICON_ARRAY || !r[i].pu16IconList) continue;
    const U8 at = (U8)r[i].value_string[0];
    if (at < r[i].nDisplayList) *(U8*)pWindow->pData = (U8)r[i].pu16IconList[at];
  }
  return TRUE;
}
LEAST_FORM void T_NAV_GROUP_vCancelWaypointIconForMultiSelect(U32)
{
  NAV_GROUP_STATE* g = T_NAV_GROUP_pState();
  g->pfnMultiSelectDone = T_NAV_GROUP_vSetWaypointIconForSelectedItems;
  g->eMultiSelectMode = GROUP_MULTI_SELECT_SETWAYPOINTICON;
}
