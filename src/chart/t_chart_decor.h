// Chart layer callbacks and chart decorations: the chain of layer-code callbacks the vendor
// presentation library calls during a detailed pass (aerial photos, the unfilled areas, the
// latitude/longitude grid, then the half-finished picture published), and what is drawn over a
// chart pane afterwards: the grid, the dashed outlines of the loaded maps and the ports, tide
// and current stations of the port-services tables.
#pragma once

#include "l_types.h"
#include "pl_window.h"  // the presentation's window record
#include "t_chart_nvi.h"
#include "t_chart_pool.h"
#include "u_chart_cache.h"  // UCHAR
#include "u_datum.h"

// The draw flags of a detailed pass.
typedef struct {
  U32 u32TextSize;        // 2 with large text, else 1
  U32 u32Detail;          // 2 on the library's standard layer set, else 3
  GL_POLYFILL* pPolyFill;
  U32 u32SafetyContour;   // in the user's depth unit, at most 255
} PLTK_DRAWDATA;

// A chart pane's presentation window: the library's window record first (its checkpoint and
// layer-code callback, NULL once the chain has run), then what the chart task keeps beside it:
// the pane, its picture, the pass's draw data, and the library's centre points, map, constant
// database and draw flags of the pass.
typedef struct {
  PLTK_WINDOWINFO sWindow;
  NAV_VIEW_INFO* pNVI;
  CHART_IMAGE* pChartImage;
  PLTK_DRAWDATA DrawData;
  POINT ptCentreRel, ptCentrePixel;
  MAPCONTEXT2* pMap;
  PLT_CONSTDBASE sDb;
  PL_DRAW_FLAGS sFlags;
  BOOLEAN bStarted;
} T_CHART_WINDOWINFO;

// The chart window of the library's record (its first field).
inline T_CHART_WINDOWINFO* T_CHART_pWindowOf(PLTK_WINDOWINFO_PTR p) { return (T_CHART_WINDOWINFO*)(void*)p; }

void T_CHART_vLayerCodeCallbackDrawAerialPhotos(PLTK_WINDOWINFO_PTR pWindow, UCHAR ucLayerCode);
void T_CHART_vLayerCodeCallbackFillUnfilledAreas(PLTK_WINDOWINFO_PTR pWindow, UCHAR ucLayerCode);
void T_CHART_vLayerCodeCallbackLatLonLines(PLTK_WINDOWINFO_PTR pWindow, UCHAR ucLayerCode);
void T_CHART_vLayerCodeCallbackHidden(PLTK_WINDOWINFO_PTR pWindow, UCHAR ucLayerCode);

// The grid of one pane (cartography spacing when bHasCartography); nothing in point-of-sale
// mode or with the in-house engine.
void T_CHART_vRenderLatLonLines(NAV_VIEW_INFO* pNVI, BOOLEAN bHasCartography);
// One latitude and one longitude line through a grid point (degrees in the datum); TRUE when
// either lies in the box of +-nLimitsMM chart metres around the pane's centre.
BOOLEAN T_CHART_bRenderLatLonPair(NAV_VIEW_INFO* pNVI, double dLatitude, double dLongitude, S32 nLimitsMM, DATUM_PLANE Datum);
// Colour-table entry of a grid line at dDeg: 16 on a whole degree, 17 on a whole minute (each
// within half a second), else 18.
U32 T_CHART_LatLonLineColor(double dDeg);
// Grid spacing in degrees at a scale index (8 to 25).
double T_CHART_dLatLonSpacing(S32 nChartScale, BOOLEAN bHasCartography);
// Dashed outlines of the loaded vendor maps ('SCMB' 1: maps on cards, 2: all).
void T_CHART_vRenderMapBorders(NAV_VIEW_INFO* pNVI);
// Ports (to scale 15), tide and current stations (to 18); 0x8100 after a read error.
U32 T_CHART_eRenderBluePageInfo(NAV_VIEW_INFO* pNVI);
// Tests: the symbols the last port-services render printed.
U32 T_CHART_u32BluePageSymbolsForTest(void);
