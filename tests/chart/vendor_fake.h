// A scripted vendor chart library for the chart task's passes: one chart of one map with a
// known header (200 km square around the origin, best at scale index 10, 4 pixels a metre
// there), a few land and coast features, and a detailed pass of countable draw steps that each
// draw one row and call the pass's checkpoint.
#pragma once

#include <atomic>

#include "t_chart_vendor.h"

namespace chart_test {

inline MAPDIRECTORY2 g_vendorDirectory = {};
inline S32 g_vendorBestScale[16] = {10};
inline T_CHART_LOADED g_vendorChart = {};
inline bool g_vendorHasChart = true;
inline int g_drawSteps = 4;                 // steps of one detailed pass
inline int g_stopAtStep = -1;               // the library stops (as on its checkpoint) at this step
inline std::atomic<int> g_stepsDrawn{0};
inline int g_stepInPass = 0;
inline GR_CONTEXT* g_passGC = nullptr;
inline BOOLEAN (*g_passCheckpoint)(void) = nullptr;
inline int g_checkpointStops = 0;

inline void ResetVendorFake()
{
  g_vendorDirectory = MAPDIRECTORY2{};
  g_vendorDirectory.u32NumberOfMaps = 1;
  MAPHEADER2& h = g_vendorDirectory.asMapHeader[0];
  h.u32ChartDeviceId = 7;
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
}

inline const T_CHART_VENDOR g_fakeVendor = {
    .u32NumCharts = []() -> U32 { return g_vendorHasChart ? 1 : 0; },
    .pChart = [](U32 i) -> const T_CHART_LOADED* { return i == 0 ? &g_vendorChart : nullptr; },
    .pltr_InitWL =
        [](GR_CONTEXT* gc, const MAPCONTEXT2*, BOOLEAN (*cp)(void)) {
          g_passGC = gc;
          g_passCheckpoint = cp;
          g_stepInPass = 0;
        },
    .pltr_DrawLayer = [](BOOLEAN* pbDrawn) -> S32 {
      *pbDrawn = FALSE;
      if (g_stepInPass >= g_drawSteps) return VENDOR_DONE;
      if (g_stepInPass == g_stopAtStep) return VENDOR_STOPPED;
      gr_SetColor(g_passGC, GR_COLOR_RGB565 | 0x07E0);
      gr_MoveTo(g_passGC, 0, g_stepInPass);
      gr_LineTo(g_passGC, 1023, g_stepInPass);
      g_stepInPass++;
      g_stepsDrawn++;
      *pbDrawn = TRUE;
      if (g_passCheckpoint && g_passCheckpoint()) {
        g_checkpointStops++;
        return VENDOR_STOPPED;
      }
      return VENDOR_OK;
    },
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
