// Least forms of the layer drawers not built yet: a layer of their type draws nothing.
#include "pl_window.h"

__attribute__((weak)) ERRORCODE pltr_DrawPointLayer(PLTK_WINDOWINFO*, const PLT_CONSTDBASE*, MAPCONTEXT2*, RESOURCECONTEXT2*,
                                                    LAYERCONTEXT2*)
{
  return CH2_SUCCESS;
}
