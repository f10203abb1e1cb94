// The perspective geometry of the bird's-eye views: the visible region ahead of an eye E metres
// behind and above the centre, the cut of lines to it, and the grid, land areas, land points,
// coast lines and navigation aids drawn in the highway projection, or, for a record with
// bSummitRender, through the 3-D view's own projection services.
#pragma once

#include "g_bmp.h"
#include "t_chart_nvi.h"
#include "u_chart_vendor_nbr.h"

// Failed tests of a point relative to the centre (metres, before rotation).
enum { PERSPECTIVE_RIGHT = 1, PERSPECTIVE_LEFT = 2, PERSPECTIVE_BACK = 4, PERSPECTIVE_HORIZON = 8 };
// The rotated point: x' = (cs x - sn y + 512) >> 10, y' = (sn x + cs y + 512) >> 10.
POINT T_CHART_ptPerspectiveRotate(POINT pt, const GP_ROTCONTEXT* pRot);
// 0 when the point is visible, else the PERSPECTIVE_ bits of the tests it fails.
U32 T_CHART_u32PerspectiveTests(POINT pt, const GP_ROTCONTEXT* pRot, S32 nEyeOffsetMM);
// The x interval of the line y = nY (metres relative to the centre, before rotation) inside the
// visible region; TRUE when it is not empty.
BOOLEAN T_CHART_bPerspectiveLimitsX(S32 nY, S32* pnMinX, S32* pnMaxX, const GP_ROTCONTEXT* pRot, S32 nEyeOffsetMM);
// The same for the line x = nX.
BOOLEAN T_CHART_bPerspectiveLimitsY(S32 nX, S32* pnMinY, S32* pnMaxY, const GP_ROTCONTEXT* pRot, S32 nEyeOffsetMM);
// The 3-D chart task's projection services, installed by the application (the task sits above
// the chart views). Points are chart metres relative to ptOffsetCenterMM, not rotated. Without
// them nothing of a bSummitRender record is drawn.
typedef struct {
  // TRUE when the point passes the clip tests of the mask: 8 right, 4 left, 0x12 back,
  // 0 horizon, 127 all.
  BOOLEAN (*pfnIn3DView)(POINT* pPoint, U32 u32ClipMask, NAV_VIEW_INFO* pNVI);
  // In place: the point at the altitude to a pixel of the 3-D picture (rows counted upward).
  void (*pfnProjectPoint)(POINT* pPoint, S32 nAltitude, POINT* pptOffsetCenterMM, POINT* pptDataOrigin);
  // In place: the segment cut to the visible ground; FALSE, the points unchanged, when none.
  BOOLEAN (*pfnClipLineTo3DView)(POINT* p0, POINT* p1, GP_ROTCONTEXT* pRot, NAV_VIEW_INFO* pNVI);
  // The line between the points drawn in the 3-D picture in its current colour, clipped.
  BOOLEAN (*pfnDrawClippedLine)(POINT* p1, S32 nAlt1, POINT* p2, S32 nAlt2, NAV_VIEW_INFO* pNVI);
  void (*pfnSetColor)(COLOR nColor);
} T_CHART_3D_CALLS;
void T_CHART_PERSPECTIVE_vSet3DCalls(const T_CHART_3D_CALLS* pCalls);

// The latitude/longitude grid around ptCenterMM, seventeen lines each way. Highway projection:
// each line cut to the visible region. 3-D: half the spacing, each line nHorizonMM either side
// of the centre, drawn clipped by the 3-D view in colour-table entry 179 (the custom palette's
// grid colour).
void T_CHART_vRenderPerspectiveLatLonLines(NAV_VIEW_INFO* pNVI);
// The vendor chart layers drawn in perspective (the type in the two low bits: 0 point, 1 line,
// 2 area).
enum {
  PERSPECTIVE_LAYER_LAND = 58,
  PERSPECTIVE_LAYER_LAND_POINTS = 60,
  PERSPECTIVE_LAYER_COAST = 61,
  PERSPECTIVE_LAYER_LAND_AREAS = 62,
  PERSPECTIVE_LAYER_NAVAIDS = 88,
};
// Vendor drawing colours of the perspective renders.
enum { PERSPECTIVE_LAND_COLOUR = 25, PERSPECTIVE_LAND_AREA_COLOUR = 26, PERSPECTIVE_COAST_COLOUR = 27 };
// A chart point relative to ptOffsetCenterMM, x wrapped into -20,038,300 .. 20,038,300.
POINT T_CHART_ptPerspectiveRelative(const NAV_VIEW_INFO* pNVI, POINT ptMM);
// A polyline of metres relative to ptOffsetCenterMM (x wrapped, not rotated) drawn in the
// context's current colour: the parts inside the visible region.
void T_CHART_vDrawPerspectivePolyline(NAV_VIEW_INFO* pNVI, const POINT* pPoints, U32 u32Points);
// The land areas (filled, colour 25 for layer 58, else 26) and land points (one pixel, 26) of
// the chosen map around ptOffsetCenterMM. VENDOR_OK, also after a chart read error (what was
// drawn stays) or a cancelled redraw (the fill stops). Areas are filled in the highway projection only.
S32 T_CHART_eRenderPerspectiveLand(MAPCONTEXT2* pMapContext, NAV_VIEW_INFO* pNVI);
// bLandLine: the coast lines and the outlines of land areas as polylines, and the land points,
// all in colour 27; bNavaids: the navigation aids, grouped and with their symbols. VENDOR_OK,
// also after a chart read error.
S32 T_CHART_eRenderPerspectiveLandLineAndNavaids(MAPCONTEXT2* pMapContext, NAV_VIEW_INFO* pNVI, BOOLEAN bLandLine,
                                                 BOOLEAN bNavaids);
