// The highway view: the bird's-eye chart view drawn from 2-D chart data in perspective (land,
// coast lines, the grid), with the navigation overlay, a strip of sky, the compass and the
// terrain tile borders; its geometry, the custom colours of the 3-D view's overlay, and that
// overlay.
#pragma once

#include "g_bmp.h"
#include "t_chart_nvi.h"
#include "u_view.h"

enum { HIGHWAY_SKY_ROW = 375, HIGHWAY_SKY_ROWS = 10, HIGHWAY_SKY_COLOUR = 0x3B51, HIGHWAY_BACKGROUND = 96 };
enum { HIGHWAY_TILE_BORDER_COLOUR = 31 };  // vendor colour of the terrain tile borders
enum { HIGHWAY_CUSTOM_COLOUR_ENTRY = 179 };  // colour-table entry the custom palette is set into

// The navigation task's parts of the view, installed by the application; without them no
// overlay or compass is drawn and no view counts as a cursor or instrument view.
typedef struct {
  void (*pfnDrawHighwayOverlay)(NAV_VIEW_INFO* pNVI);
  void (*pfnDrawHighwayCompass)(NAV_VIEW_INFO* pNVI);
  BOOLEAN (*pfnIsMyBirdsEyeCursorView)(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
  BOOLEAN (*pfnIsMyInstrumentView)(LAYER_ID eView);
} T_CHART_HIGHWAY_CALLS;
void T_CHART_HIGHWAY_vSetNavCalls(const T_CHART_HIGHWAY_CALLS* pCalls);

// A box in chart metres.
typedef struct {
  S32 s32South, s32West, s32North, s32East;
} BOX_BOUNDS;
// The tiles of the current 3-D terrain dataset (absolute chart metres) and their count, from
// the 3-D chart task above, installed at its start; without it no tile border is drawn.
typedef void (*T_CHART_HIGHWAY_TILES)(BOX_BOUNDS** ppBounds, int* pnCount);
void T_CHART_HIGHWAY_vSetTerrainTiles(T_CHART_HIGHWAY_TILES pfn);

S32 T_CHART_nCalculateHighwayEyeOffsetMM(S32 nChartScale);
S32 T_CHART_nCalculateHighwayPixelsPerMMM(S32 nChartScale);
// Fills CenterOffset, nEyeOffsetMM and nPixelsPerMMM from nChartScale and publishes 'IBCX',
// 'IBCY', 'IBEO', 'IBPM' and 'IBCR'.
void T_CHART_vCalculateHighwayParameters(NAV_VIEW_INFO* pNVI, S32 s32ClipLeft, S32 s32ClipRight, LAYER_ID eView);
// The same for a given x origin (0, or 160 while the data-box column is shown).
void T_CHART_vHighwayGeometry(NAV_VIEW_INFO* pNVI, S32 s32ClipLeft, S32 s32ClipRight, LAYER_ID eView, U32 u32XOrigin);
// Colour-table entry 179 from the custom palette (0 to 7) of the current palette.
void T_CHART_vSetSummitHighwayViewCustomColor(U32 u32ColorIndex);
COLOR T_CHART_colSummitHighwayViewCustomColor(U32 u32Palette, U32 u32ColorIndex);
void T_CHART_vDrawHighwaySky(const NAV_VIEW_INFO* pNVI, BITMAP* pBitmap);
// The bird's-eye layer without 3-D data (view task).
void T_CHART_vDrawHighwayView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// Grid, overlay, navigation aids ('SCSN'), sky and compass over the 3-D view's picture, in its
// projection (bSummitRender; 3-D chart task).
void T_CHART_vDrawSummitHighwayViewOverlay(NAV_VIEW_INFO* pNVI);
// The view record of the last composed highway frame; tests: a clean start.
const NAV_VIEW_INFO* T_CHART_pLastHighwayView(void);
void T_CHART_HIGHWAY_vResetForTest(void);
