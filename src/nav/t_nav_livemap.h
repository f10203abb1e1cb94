// The live depth map on a chart pane: its layers (depth map, bottom hardness or vegetation)
// placed on a freshly rendered chart image, rotated with the chart, with their depth labels;
// the "Delete" item of the live-map menus while the cursor rests on logged raw data; and the
// chart-metre to pixel conversions the map and its labels share.
#pragma once

#include "t_nav_livemap_nbr.h"
#include "t_nav_view.h"

// In the view task, for each newly rendered chart image of a pane (bLeftPane: the main pane),
// after the image was copied and before it goes on screen. ChartRelativeCenterX/Y are the chart
// metres of the image's centre; the clip rectangle is the pane's part of the image.
void T_NAV_vRenderDPL(NAV_VIEW_INFO* pNVI, BITMAP* pBitmap, S32 ChartRelativeCenterX, S32 ChartRelativeCenterY,
                      S32 s32ScreenClipXLeft, S32 s32ScreenClipYBottom, S32 s32ScreenClipWidth,
                      S32 s32ScreenClipHeight, BOOLEAN bLeftPane);
// TRUE when the main pane's map will show its colour bar (the chart scale makes room for it).
BOOLEAN T_NAV_bWillRenderDPLColorBar(void);
// In place: x = ((x * n + 2^19) >> 20) + offsetX, y likewise; for n above 65536 the point is
// first multiplied by 16 and n divided by 16.
void U_NAV_vConvertMMToPixelDPL(POINT* pPoint, S32 nPixelsPerMMM, S32 offsetX, S32 offsetY);
// The same, the point turned by the rotation context first (none when null).
void U_NAV_vConvertMMToPixelDPLRotation(POINT* pPoint, const GP_ROTCONTEXT* pRotContext, S32 nPixelsPerMMM,
                                        S32 offsetX, S32 offsetY);

// The pane's records (bLeftPane: the main pane) and its chart-image mark (15 once the map
// passed the visibility test on an image).
const DPL_OVERLAY* T_NAV_pDplOverlay(BOOLEAN bLeftPane);
const BT_OVERLAY* T_NAV_pBtOverlay(BOOLEAN bLeftPane);
S32 T_NAV_s32HasDepthoraOnChartImage(BOOLEAN bLeftPane);
// All four rasters are rebuilt on their next update.
void T_NAV_vResetDPLSequences(void);
// Where the "Delete" item deletes: latitude, longitude (degrees) and diameter, as last offered.
typedef struct {
  double dLat, dLon, dDiameter;
} DPL_DELETE_SPOT;
DPL_DELETE_SPOT T_NAV_tDPLDeleteSpot(void);
BOOLEAN T_NAV_bDPLDeleteMenuRegistered(void);
// The menu action of "Delete": deletes the logged soundings there and has every map rebuilt.
void T_NAV_vDeleteDPLData(void);
// Tests: the overlay back to its first call (records, marks, menu throttle, delete item).
void T_NAV_LIVEMAP_vResetForTest(void);
