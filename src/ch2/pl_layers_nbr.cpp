// Least forms of the layer drawers not built yet: a layer of their type draws nothing.
#include "pl_window.h"

__attribute__((weak)) ERRORCODE pltr_DrawPointLayer(PLTK_WINDOWINFO*, MAPCONTEXT2*, LAYERCONTEXT2*, RESOURCECONTEXT2*,
                                                    const PLT_CONSTDBASE*)
{
  return CH2_SUCCESS;
}

__attribute__((weak)) ERRORCODE pltr_DrawLineLayer(PLTK_WINDOWINFO*, MAPCONTEXT2*, LAYERCONTEXT2*, RESOURCECONTEXT2*,
                                                   const PLT_CONSTDBASE*)
{
  return CH2_SUCCESS;
}

__attribute__((weak)) ERRORCODE pltr_DrawAreaLayer(PLTK_WINDOWINFO*, MAPCONTEXT2*, LAYERCONTEXT2*, RESOURCECONTEXT2*,
                                                   const PLT_CONSTDBASE*, BOOL*)
{
  return CH2_SUCCESS;
}
