// Least forms of the chart task's and the chart front end's neighbours (see the header).
#include "t_chart_nbr.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

LEAST_FORM BOOLEAN T_CHART_bBackgroundRender(S32, CHART_TYPE) { return FALSE; }
LEAST_FORM BOOLEAN T_CHART_bCheckpointDetailed(void) { return FALSE; }
LEAST_FORM U32 T_CHART_eChooseView(CHART_FILETYPE, S32, const POINT*, MAPCONTEXT2*, POINT*, S32, S32*, BOOLEAN*, BOOLEAN)
{
  return 0x8100;  // no chart to choose from
}
LEAST_FORM void T_CHART_vSetSatelliteLayer(U32, S32, BOOLEAN) {}

LEAST_FORM void T_CHART_vConvertMMtoRelPixel(const MAPCONTEXT2* pContext, const POINT* pptMM, POINT* pptRel)
{
  const MAPVIEW2& v = pContext->sMapView;
  const S64 w = (S64)v.sRightTopInMM.x - v.sLeftBottomInMM.x, h = (S64)v.sRightTopInMM.y - v.sLeftBottomInMM.y;
  const S64 dx = (S64)pptMM->x - v.sLeftBottomInMM.x, dy = (S64)pptMM->y - v.sLeftBottomInMM.y;
  pptRel->x = (PIXEL)(w > 0 ? dx * pContext->sVideoSize.x / w : dx);
  pptRel->y = (PIXEL)(h > 0 ? dy * pContext->sVideoSize.y / h : dy);
}

LEAST_FORM void T_CHART_vEstablishChartTypesInSlots(BOOLEAN) {}
LEAST_FORM void T_CHART_vReloadCharts(void) { T_CHART_vFreeAll(); }
LEAST_FORM void T_CHART_LAYER_vProcessLayerChange(FOURCHARID, U8) {}
LEAST_FORM void T_CHART_LAYER_vRegisterForDatabaseItems(MBOX) {}
LEAST_FORM void T_CHART_LAYER_vSetupCustomChartLayerMenu(BOOLEAN) {}
LEAST_FORM BOOLEAN T_PLOTVAULT_bIsManual(U32) { return FALSE; }
LEAST_FORM void T_PLOTVAULT_vResetManual(U32) {}
LEAST_FORM U32 U_CHART_GENERIC_u32InitBrenmarLibrary(void) { return 0; }
LEAST_FORM BOOLEAN U_CHART_GENERIC_bIsChartCardValid_BqChartBaseMapInPath(const char*, U32* pu32Part, U32* pu32Version,
                                                                           U32* pu32Software)
{
  *pu32Part = *pu32Version = *pu32Software = 0;
  return FALSE;
}
LEAST_FORM S32 U_CHART_GENERIC_s32GetBrenmarBaseMapPartNumber(void) { return 0; }
LEAST_FORM U32 U_CHART_GENERIC_u32InitUpdateMapdata(void) { return 0; }
