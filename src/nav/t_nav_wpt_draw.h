// Waypoints on a chart or radar pane: icons and name labels (shortened or dropped where the
// store's declutter table says they crowd), casting rings, the cursor waypoint on top, target
// rings and the search grid, and the distance flags of the ten nearest waypoints. Called by the
// overlay composition under the navigation-data lock (mutex 9), in the thread drawing the pane.
#pragma once

#include <stddef.h>

#include "g_fonts.h"
#include "l_types.h"
#include "t_nav_nbr.h"
#include "t_nav_view.h"

typedef struct {
  float fDistToBoat;    // metres from the vessel
  float fDistToCenter;  // metres from the pane centre
  POINT ptWyptMM;
} WP_NODE;

enum { NAV_PROXIMITY_CANDIDATES = 3000, NAV_PROXIMITY_FLAGS = 10 };

void T_NAV_vRenderWaypoint(S32 nIndex, WAYPOINT* pWaypoint, NAV_VIEW_INFO* pNVI, S32 s32DeclutterWaypoint,
                           BOOLEAN bRadar, BOOLEAN bCheckDuplicateWaypoint);
// The settings every waypoint of a pass reads ('SNWD', 'SNWP', 'ISPD', 'SPAL', the label font
// and the width of "..." in it), read once for the pass, and the drawing with them.
typedef struct {
  BOOLEAN bDeclutter, bProximity;
  float fSpeed;
  U32 u32Palette;
  const FONT_DEF* pFont;
  S32 s32DotsWidth;
} NAV_WPT_SETTINGS;
NAV_WPT_SETTINGS T_NAV_tWaypointSettings(void);
void T_NAV_vRenderWaypointWith(const NAV_WPT_SETTINGS* pSettings, S32 nIndex, WAYPOINT* pWaypoint, NAV_VIEW_INFO* pNVI,
                               S32 s32DeclutterWaypoint, BOOLEAN bRadar, BOOLEAN bCheckDuplicateWaypoint);
void T_NAV_vRenderCursorWaypoint(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
// pt: the pixel centre.
void T_NAV_vDrawCastingRings(NAV_VIEW_INFO* pNVI, POINT* pt);
void T_NAV_vRenderWaypointTarget(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
void T_NAV_vRenderWaypointGrid(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
// One distance flag pointing at a pixel.
void T_NAV_vDrawProximityFlag(NAV_VIEW_INFO* pNVI, POINT* pt, float WP_Dist);
// qsort comparisons, nearest first.
int T_NAV_iProximitySortCenter(const void* a, const void* b);
int T_NAV_iProximitySortBoat(const void* a, const void* b);

// The proximity candidates of one chart frame: emptied at its start, filled by the waypoint
// drawing, drawn as flags after all waypoints (the ten nearest to the pane centre while the
// cursor is active, else to the vessel; the nearest last). No flags when the entries cannot be
// had.
void T_NAV_vClearProximityTable(void);
U32 T_NAV_u32ProximityCount(void);
void T_NAV_vRenderProximityFlags(NAV_VIEW_INFO* pNVI, BOOLEAN bCursorActive);
// The waypoints whose flags the last frame drew, in drawing order (the nearest last); how many.
U32 T_NAV_u32DrawnProximityFlags(U16 au16Index[NAV_PROXIMITY_FLAGS]);
// The text of a flag in the distance unit 'SUDS'.
void T_NAV_vProximityFlagText(float fMetres, char* pText, size_t size);

// The 360 sonar view takes the pixel of the cursor waypoint it shows (registered by that view;
// none: nothing is handed on).
void T_NAV_vRegisterSweepCursorWaypoint(void (*pfn)(S32 x, S32 y));
