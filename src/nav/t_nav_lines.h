// The line work of navigation on plan chart panes and the radar and 360-degree overlays: the
// current route with its passed, active and coming legs and skipped legs, stored routes, tracks
// in four styles, Trailixs with their marks and names, and the guide lines around them. All of
// it goes through one polyline that clips Mercator-metre lines to the pane before converting
// them. Called under the navigation-data lock (mutex 9) from the thread drawing the pane; the
// point buffers are static and rely on that single caller.
#pragma once

#include "g_icon.h"
#include "l_types.h"
#include "t_nav_nbr.h"
#include "t_nav_view.h"

enum { TRAILIX_TYPE_REGULAR = 1, TRAILIX_TYPE_BACKTRACK = 2, TRAILIX_TYPE_FTC = 3, TRAILIX_TYPE_RECORDING = 4 };

// The Trailix the autopilot follows, and from where it was joined.
typedef struct {
  TRAILIX* pTrailix;
  BOOLEAN bToStart;      // travelled towards its first point
  U16 u16wpt;            // the waypoint it was joined from, 0xFFFF none
  U32 u32ClosestTP;      // the Trailix point it was joined at
  S32 eTrlxType;
  BOOLEAN bValidBoatPos;       // ptBoatAtFTCSegStart holds where the contour segment began
  POINT ptBoatAtFTCSegStart;  // the vessel when the followed contour segment began
} NAV_TRAILIX_FOLLOW;
extern NAV_TRAILIX_FOLLOW g_NAV_tNavTrlxData;
// The Trailix being moved or copied; its u32Visible is set while the move or copy is shown.
extern TRAILIX g_NAV_tMoveCopyTrlx;

// The relative points as one connected line in the context's colour, tool, size and pattern.
void T_NAV_vRenderPolyLineMM(POINT* pptBuffer, S32 nPointCount, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
void T_NAV_vRenderRoute(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
void T_NAV_vRenderSavedRoute(ROUTE* pRoute, NAV_VIEW_INFO* pNVI, BOOLEAN bHighlightedRoute);
void T_NAV_vRenderRouteForPopupWindow(ROUTE* pRoute, NAV_VIEW_INFO* pNVI);
void T_NAV_vRenderTrack(TRACK_V3* pTrack, NAV_VIEW_INFO* pNVI, BOOLEAN bCurrentTrack, U32 u32Style, U32 u32Color,
                        BOOLEAN bRadar);
void T_NAV_vRenderTrailix(TRAILIX* pTrailix, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar, BOOLEAN bShowStart, BOOLEAN bShowEnd);
// ptAt: Mercator metres in; the pixel when drawn (relative metres otherwise) out.
void T_NAV_vRenderTrailixIcon(NAV_VIEW_INFO* pNVI, const ICON* pIcon, POINT* ptAt, BOOLEAN bRadar);
void T_NAV_vRenderCurosrTrailix(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
void T_NAV_vRenderRouteToTrailix(NAV_VIEW_INFO* pNVI);
void T_NAV_vRenderMoveCopyTrailixOffsetArrow(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
// The entry of the 73 offset arrows for an offset direction ('IPID', degrees).
S32 T_NAV_nTrailixOffsetArrowEntry(float fDirection);
// Great-circle destination (degrees) at a distance (metres) and bearing (degrees).
void vFromPointDistanceAndBearing(double dLatitude_in, double dLongitude_in, double dDistance_in, double dBearing_in,
                                  double* pLatitudeOut, double* pLongitudeOut);
