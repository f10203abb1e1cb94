// The perspective geometry of the bird's-eye views: the visible region ahead of an eye E metres
// behind and above the centre, the cut of the grid's lines to it, and the grid drawn in the
// highway projection.
#pragma once

#include "g_bmp.h"
#include "t_chart_nvi.h"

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
// The latitude/longitude grid around ptCenterMM, seventeen lines each way, in the highway
// projection (the 3-D projection is not drawn here).
void T_CHART_vRenderPerspectiveLatLonLines(NAV_VIEW_INFO* pNVI);
