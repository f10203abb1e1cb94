// A scripted vendor chart library for the chart task's passes: one chart of one map with a
// known header (200 km square around the origin, best at scale index 10, 4 pixels a metre
// there), a few land and coast features, and a detailed pass of countable draw steps that each
// draw one row and call the pass's checkpoint.
#pragma once

#include <string.h>

#include <atomic>
#include <vector>

#include "t_chart_layer.h"

#include "t_chart_vendor.h"

namespace chart_test {

inline MAPHEADER2 g_vendorHeaders[16] = {};
inline MAPDIRECTORY2 g_vendorDirectory = {};
inline S32 g_vendorBestScale[16] = {10};
inline T_CHART_LOADED g_vendorChart = {};
inline bool g_vendorHasChart = true;
inline int g_drawSteps = 4;                 // steps of one detailed pass
inline int g_stopAtStep = -1;               // the library stops (as on its checkpoint) at this step
inline std::atomic<int> g_stepsDrawn{0};
inline int g_stepInPass = 0;
inline GR_CONTEXT* g_passGC = nullptr;
inline T_CHART_WINDOWINFO* g_passWindow = nullptr;
inline BOOL (*g_passCheckpoint)(void) = nullptr;
inline int g_checkpointStops = 0;
// The layer code of each step (as the library gives it to the window's layer callback): two
// area layers, then line layers.
inline UCHAR g_stepCodes[8] = {38, 62, 65, 65, 65, 65, 65, 65};
inline std::vector<UCHAR> g_callbackCodes;  // codes the window's callback was called with
// What the pass set up: the layer mode and lists, the spot soundings, the fill's inverse mask,
// the text language and depth unit.
inline S32 g_layerMode = -1;
inline std::vector<UCHAR> g_layerGroups, g_layerList;
inline int g_spotSoundings = -1;
inline bool g_inverseMask = false;
inline U32 g_textLanguage = 99, g_depthUnit = 99;

inline void ResetVendorFake()
{
  for (MAPHEADER2& h : g_vendorHeaders) h = MAPHEADER2{};
  g_vendorDirectory = MAPDIRECTORY2{1, 16, g_vendorHeaders};
  MAPHEADER2& h = g_vendorDirectory.sMapHeader[0];
  h.iChartDeviceId = 7;
  h.slLeftInMercatorMeters = h.slBottomInMercatorMeters = -100000;
  h.slRightInMercatorMeters = h.slTopInMercatorMeters = 100000;
  h.slResolutionX = h.slResolutionY = 800000;
  g_vendorChart = T_CHART_LOADED{};
  g_vendorChart.u32ChartDeviceId = 7;
  g_vendorChart.eFileType = 1;  // the vendor charts drawn here
  g_vendorChart.pDirectory = &g_vendorDirectory;
  g_vendorChart.pBestScale = g_vendorBestScale;
  g_vendorHasChart = true;
  g_drawSteps = 4;
  g_stopAtStep = -1;
  g_stepsDrawn = 0;
  g_checkpointStops = 0;
  const UCHAR codes[8] = {38, 62, 65, 65, 65, 65, 65, 65};
  memcpy(g_stepCodes, codes, sizeof codes);
  g_callbackCodes.clear();
  g_layerMode = -1;
  g_layerGroups.clear();
  g_layerList.clear();
  g_spotSoundings = -1;
  g_inverseMask = false;
  g_textLanguage = g_depthUnit = 99;
}

inline std::vector<UCHAR> ListOf(UCHAR** pp, UCHAR end, size_t n)
{
  std::vector<UCHAR> out;
  for (size_t i = 0; pp && pp[0] && i < n && pp[0][i] != end; i++) out.push_back(pp[0][i]);
  return out;
}

inline const T_CHART_VENDOR g_fakeVendor = {
    .u32NumCharts = []() -> U32 { return g_vendorHasChart ? 1 : 0; },
    .pChart = [](U32 i) -> const T_CHART_LOADED* { return i == 0 ? &g_vendorChart : nullptr; },
    .pltr_InitWL =
        [](T_CHART_WINDOWINFO* w, GR_CONTEXT* gc, const MAPCONTEXT2*) {
          g_passGC = gc;
          g_passWindow = w;
          g_passCheckpoint = w->sWindow.pCheckpointFunction;
          g_stepInPass = 0;
        },
    .pltr_DrawLayer = [](T_CHART_WINDOWINFO* w, BOOLEAN* pbDrawn) -> S32 {
      *pbDrawn = FALSE;
      if (g_stepInPass >= g_drawSteps) return VENDOR_DONE;
      if (g_stepInPass == g_stopAtStep) return VENDOR_STOPPED;
      if (w->sWindow.LayerCodeCallback) {
        g_callbackCodes.push_back(g_stepCodes[g_stepInPass % 8]);
        w->sWindow.LayerCodeCallback(&w->sWindow, g_stepCodes[g_stepInPass % 8]);
      }
      gr_SetColor(g_passGC, GR_DIRECT_COLOUR | 0x07E0);
      gr_SetAbsPenPos(g_passGC, 0, g_stepInPass);
      gr_DrawAbsLine(g_passGC, 1023, g_stepInPass);
      g_stepInPass++;
      g_stepsDrawn++;
      *pbDrawn = TRUE;
      if (g_passCheckpoint && g_passCheckpoint()) {
        g_checkpointStops++;
        return VENDOR_STOPPED;
      }
      return VENDOR_OK;
    },
    .plt_SetLayerOnOff =
        [](MAPCONTEXT2*, S32 nMode, UCHAR** g, UCHAR** l) {
          g_layerMode = nMode;
          g_layerGroups = ListOf(g, 0xFF, CHART_LAYER_GROUP_BYTES);
          g_layerList = ListOf(l, 0, CHART_LAYER_LAYER_BYTES);
        },
    .ch2_SetLayer =
        [](MAPCONTEXT2*, S32 nCode, BOOLEAN bOn) {
          if (nCode == 140) g_spotSoundings = bOn ? 1 : 0;
        },
    .ch2_SetAllLayersOn = [](MAPCONTEXT2*) {},
    .gr_PolyFillInit = [](GL_POLYFILL* f, PIXELDIM size, VSCREENPTR mask, VSCREENPTR inverse) -> S32 {
      g_inverseMask = inverse != nullptr;
      return T_CHART_pLinkedVendor()->gr_PolyFillInit(f, size, mask, inverse);
    },
    .gr_PolyFillDrawInverseMask = T_CHART_pLinkedVendor()->gr_PolyFillDrawInverseMask,
    .xp_Init =
        [](U32 lang, const RESOURCECONTEXT2*, const RESOURCECONTEXT2*, const RESOURCECONTEXT2*, U32 unit) {
          g_textLanguage = lang;
          g_depthUnit = unit;
        },
    .u32Attribute = T_CHART_pLinkedVendor()->u32Attribute,
    .pl_ClearNavaidGroupData = T_CHART_pLinkedVendor()->pl_ClearNavaidGroupData,
    .pl_ClearLightGroupData = T_CHART_pLinkedVendor()->pl_ClearLightGroupData,
    .pl_DrawNavaids = T_CHART_pLinkedVendor()->pl_DrawNavaids,
    .pl_ProcessLightBitmaps = T_CHART_pLinkedVendor()->pl_ProcessLightBitmaps,
    .pl_ProcessNavaidBitmaps = T_CHART_pLinkedVendor()->pl_ProcessNavaidBitmaps,
    .u32Features = [](const MAPCONTEXT2*, S32 layer) -> U32 { return layer == 60 ? 2 : layer == 58 ? 1 : 0; },
    .bFeature = [](const MAPCONTEXT2*, S32 layer, U32 i, T_CHART_FEATURE* f) -> BOOLEAN {
      *f = T_CHART_FEATURE{};
      if (layer == 58) {  // a point at the view centre's right
        f->eType = VENDOR_FEATURE_POINT;
        f->u32Points = 1;
        f->aPoints[0] = POINT{612, 384};
        return TRUE;
      }
      f->eType = VENDOR_FEATURE_LINE;  // coast lines across the view
      f->u32Points = 2;
      f->aPoints[0] = POINT{-2000, 300 + 10 * (S32)i};
      f->aPoints[1] = POINT{3000, 300 + 10 * (S32)i};
      return TRUE;
    },
};

}  // namespace chart_test
