// The chart information code's vendor contexts (see the header).
#include "t_chart_context.h"

#include "t_chart_pool.h"
#include "t_chart_render.h"
#include "t_chart_vendor.h"
#include "t_chart_view.h"
#include "u_chart_generic.h"

// Gives feature-reading code the vendor contexts of loaded charts: a map chosen for a point, or
// the text resources and map directory found by chart id. The two lookups by id hand out the
// loaded chart's own pointers, not copies, and leave the output untouched when they return FALSE.
BOOLEAN T_CHART_bGetCurrentMapContext(CHART_FILETYPE eType, const POINT* pptMM, MAPCONTEXT2* pMap,
                                      const RESOURCECONTEXT2** ppResource)
{
  if (!pptMM || !pMap) return FALSE;
  const NAV_VIEW_INFO* nvi = T_CHART_pLastChartView();
  // Without a last view, or with its scale outside 8 to 25, the default is used: a view at scale 5
  // selects at 14.
  const S32 scale = nvi && nvi->nChartScale >= 8 && nvi->nChartScale <= 25 ? nvi->nChartScale : (S32)CHART_CONTEXT_DEFAULT_SCALE;
  T_CHART_vInitializeMapContext(pMap, CHART_IMAGE_WIDTH, CHART_IMAGE_HEIGHT);
  POINT rel = {0, 0};
  S32 suit = 0;
  BOOLEAN covered = FALSE;
  // a map holding the point will do: near a chart's edge no map holds the whole view about it
  if (T_CHART_eChooseView(eType, scale, pptMM, pMap, &rel, 6, &suit, &covered, FALSE) != CHART_RENDERED) return FALSE;
  T_CHART_pVendor()->ch2_SetAllLayersOn(pMap);
  // A chart without texts is no failure here: the caller gets null and TRUE, whereas
  // T_CHART_bGetResourceContext returns FALSE.
  if (ppResource) {
    const T_CHART_LOADED* c = T_CHART_pVendorChart(pMap->sMapHeader.iChartDeviceId);
    *ppResource = c ? c->pResource : nullptr;
  }
  return TRUE;
}

BOOLEAN T_CHART_bGetResourceContext(const RESOURCECONTEXT2** ppResource, S32 s32ChartId)
{
  const T_CHART_LOADED* c = T_CHART_pVendorChart(s32ChartId);
  if (!ppResource || !c || !c->pResource) return FALSE;
  *ppResource = c->pResource;
  return TRUE;
}

BOOLEAN T_CHART_bGetMapDirectory(const MAPDIRECTORY2** ppDirectory, S32 s32ChartId)
{
  const T_CHART_LOADED* c = T_CHART_pVendorChart(s32ChartId);
  if (!ppDirectory || !c || !c->pDirectory) return FALSE;
  *ppDirectory = c->pDirectory;
  return TRUE;
}
