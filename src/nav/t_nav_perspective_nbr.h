// Calls of the perspective drawing into modules not built yet: the 3-D chart view's visibility
// and clipping, and the shared live-map tiles. Weak least forms in t_nav_perspective_nbr.cpp;
// each goes when its owner builds the real one.
#pragma once

#include "l_types.h"
#include "t_nav_view.h"

// 3-D chart view: mask 0, within nHorizonMM of the centre; otherwise the renderer's clip planes
// (8 right, 4 left, 18 near, 127 all).
BOOLEAN T_CHART_3D_bIn3DView(POINT* p, U32 u32ClipMask, NAV_VIEW_INFO* pNVI);
// The segment (relative, unrotated metres) cut to the 3-D pane's visible area; FALSE when none.
BOOLEAN T_CHART_3D_bClipLineTo3DView(POINT* p0, POINT* p1, GP_ROTCONTEXT* pRot, NAV_VIEW_INFO* pNVI);
// A line between two points (relative metres, altitudes in metres) in the 3-D picture, clipped,
// in the renderer's current colour; TRUE when drawn. The renderer's drawing colour.
BOOLEAN T_CHART_3D_bDrawClippedLine(POINT* p1, S32 nAlt1, POINT* p2, S32 nAlt2, NAV_VIEW_INFO* pNVI);
void T_CHART_3D_vSetColor(COLOR nColor);
