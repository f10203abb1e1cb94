// The navigation data manager's small chart (see the header).
#include "t_nav_twr_selected.h"

#include "l_mutex.h"
#include "t_nav_group_data.h"
#include "t_nav_lines.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_twr.h"
#include "t_nav_twr_track.h"
#include "t_nav_vessel.h"
#include "t_nav_wpt_draw.h"

// Draws the vessel and then the listed items in list order, under one hold of RES_NAV_DATA. s_item
// sorts each link word by its upper bits and hands it to the drawer for that kind, which checks
// the record number before it asks the store. A word that fits no kind or is out of range is
// passed over.
enum { LAST_SLOT = NAV_WAYPOINTS_PER_TABLE - 1, LAST_RECORD = 49, END_OF_LIST = 0xFFFF };

static bool s_bits(U16 w, U16 set, U16 clear) { return (w & set) == set && (w & clear) == 0; }

static void s_waypoint(NAV_VIEW_INFO* v, U16 w)
{
  if ((w & 0x0FFF) > LAST_SLOT) return;
  WAYPOINT* p = T_NAV_pGetWaypoint(w);
  if (p && p->u8Status != 0) T_NAV_vRenderWaypoint(w, p, v, w, FALSE, FALSE);
}

// The store has no route above 49, so a word with table bits set draws nothing.
static void s_route(NAV_VIEW_INFO* v, U16 w)
{
  if ((w & 0x07FF) > LAST_RECORD) return;
  const U32 n = w & 0x37FF;
  if (ROUTE* r = n < NAV_MAX_ROUTES ? T_NAV_pGetRoute(n) : nullptr) T_NAV_vRenderRouteForPopupWindow(r, v);
}

// Only this unit's tracks: the unit bits must be its own.
static void s_track(NAV_VIEW_INFO* v, U16 w)
{
  if ((w & 0x3F) > LAST_RECORD || (w & 0x17C0) != T_NAV_GROUP_DATA_u16Getu7UnitID()) return;
  const S32 n = w & 0x3F;
  // A loaded track has to be released after drawing; when the load fails there is nothing to
  // release.
  if (TRACK* t = T_NAV_NVRAM_pLoadTrack(n)) {
    T_NAV_vRenderTrack(t, v, FALSE, T_NAV_nGetTrackStyle(n), T_NAV_nGetTrackColor(n), FALSE);
    T_NAV_NVRAM_vReleaseTrack();
  }
}

static void s_trailix(NAV_VIEW_INFO* v, U16 w)
{
  if ((w & 0x1FF) > LAST_RECORD) return;
  if (TRAILIX* t = T_NAV_pGetTrailix(w & 0x3F)) T_NAV_vRenderTrailix(t, v, FALSE, TRUE, TRUE);
}

static void s_item(NAV_VIEW_INFO* v, U16 w)
{
  // Examples: 0x0005 is waypoint 5, 0x8803 route 3, 0x4C05 Trailix 5, and 0x8005 with this unit's
  // bits is track 5. Bit 0x0800 separates routes from tracks.
  if (s_bits(w, 0, 0xC000)) s_waypoint(v, w);
  else if (s_bits(w, 0x8800, 0x4000)) s_route(v, w);
  else if (s_bits(w, 0x8000, 0x4800)) s_track(v, w);
  else if (s_bits(w, 0x4C00, 0x8200)) s_trailix(v, w);
}

void T_NAV_vDrawChartTwrSelected(NAV_VIEW_INFO* pNVI, const U16* pTwrItemsSelected)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  T_NAV_vRenderBoat(pNVI);
  for (const U16* w = pTwrItemsSelected; w && *w != END_OF_LIST; w++) s_item(pNVI, *w);
  L_MUTEX_Unlock(RES_NAV_DATA);
}
