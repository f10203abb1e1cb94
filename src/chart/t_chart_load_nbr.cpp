// Least forms of the chart loader's neighbours (see the header).
#include "t_chart_load_nbr.h"

#include "t_chart_int.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

// The layer selection back to the first base layer and no overlay.
LEAST_FORM void T_CHART_vResetLayerIndices(void)
{
  g_CHART.u32BaseLayerIndex = g_CHART.u32BaseLayerIndexR = 0;
  g_CHART.s32OverlayLayerIndex = g_CHART.s32OverlayLayerIndexR = -1;
}
