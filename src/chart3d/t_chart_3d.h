// The 3-D bird's-eye chart view (task 38): the terrain of the 3-D chart cards drawn in perspective
// behind the boat or the cursor, the layer draw function that shows it, and the projection
// services the chart and navigation overlays draw the picture's overlay through.
#pragma once

#include "l_types.h"
#include "t_chart_highway.h"  // BOX_BOUNDS
#include "t_chart_nvi.h"
#include "tsTypes.h"
#include "u_view.h"

// Task entry; never returns.
void T_CHART_3D_vMain(void);

// The bird's-eye layers' draw function (view task): the 3-D picture, its loading screen, or the
// 2-D highway view while no 3-D data covers the view; publishes 'IBP3'.
DRAW_FUNCTION T_CHART_3D_vDrawSummit;
// The "Loading Charts" screen over the window.
DRAW_FUNCTION T_CHART_3D_vChartLoading;

// The image toolkit over the task's static buffers, under RES_IIT.
void T_CHART_3D_vInitImageToolkit(void);
void T_CHART_3D_vShutdownImageToolkit(void);

// ---- Projection services (3-D task's thread, unless said) ----
// Chart points are metres relative to the view's offset centre; altitudes metres.

// A copy of the record on top of the view stack (and the renderer's matrices); fatal beyond three
// copies. The pop frees the top copy; fatal on the base record.
NAV_VIEW_INFO* T_CHART_3D_pPush3DView(void);
NAV_VIEW_INFO* T_CHART_3D_pPop3DView(void);
// The clip factors of the top record for a window width and eye distance (kept until they change).
void T_CHART_3D_vCalculateClipFactors(S32 s32Width, S32 s32EyeOffsetMM);
// In place: a chart point to a pixel (rows counted upward from the bottom); pDisplay NULL: the
// 3-D task's renderer. With a caller's copy of the renderer, safe from any thread.
void T_CHART_3D_vProjectPoint(POINT* ppt, S32 nAltitude, POINT* pptOffsetCenterMM, POINT* pptDataOrigin,
                              tsDisplay* pDisplay);
// Mask 0: within the horizon distance; otherwise the renderer's clip planes (127 all, with the
// distance test too).
BOOLEAN T_CHART_3D_bIn3DView(POINT* ppt, U32 u32ClipMask, NAV_VIEW_INFO* pNVI);
// The segment (unrotated) cut to the visible ground; FALSE, points unchanged, when none of it is.
BOOLEAN T_CHART_3D_bClipLineTo3DView(POINT* ppt0, POINT* ppt1, GP_ROTCONTEXT* pRotContext, NAV_VIEW_INFO* pNVI);
// A 3-D line in the renderer's current colour; TRUE when drawn.
BOOLEAN T_CHART_3D_bDrawClippedLine(POINT* ppt1, S32 nAlt1, POINT* ppt2, S32 nAlt2, NAV_VIEW_INFO* pNVI);
void T_CHART_3D_vSetColor(COLOR nColor);
// Any thread: the view record and renderer state of the last picture handed over; TRUE when that
// picture is valid.
BOOLEAN T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(NAV_VIEW_INFO* pNVI, tsDisplay* pDisplay);
// Any thread: the tile bounds of the open data set (absolute chart metres) and their count; with no
// tiles *ppBounds is left as it was. The caller holding RES_DAMTILES keeps the table still.
void T_CHART_3D_vGetTilesInCurrentDataset(BOX_BOUNDS** ppBounds, int* pnCount);
