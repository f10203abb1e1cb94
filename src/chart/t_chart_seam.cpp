// The navigation task's calls for the chart code (see the header), and the chart front end's
// calls installed in the readouts and the point-of-sale demonstration below it: a static
// registration, so that every program linking the chart library has them before its first
// task runs.
#include "t_chart_seam.h"

#include <atomic>

#include "t_info_seam.h"
#include "t_screen_seam.h"
#include "u_chart_generic.h"

static std::atomic<const T_CHART_NAV_CALLS*> s_pNav{nullptr};

void T_CHART_SEAM_vSetNav(const T_CHART_NAV_CALLS* pCalls) { s_pNav.store(pCalls); }

void T_CHART_SEAM_vRegisterChartDetailMenuItem(void)
{
  const T_CHART_NAV_CALLS* p = s_pNav.load();
  if (p && p->pfnRegisterChartDetailMenuItem) p->pfnRegisterChartDetailMenuItem();
}

BOOLEAN T_CHART_SEAM_bIsChartPlusChartLeftView(void)
{
  const T_CHART_NAV_CALLS* p = s_pNav.load();
  return p && p->pfnIsChartPlusChartLeftView ? p->pfnIsChartPlusChartLeftView() : FALSE;
}

#define SEAM_VIEW(name, member)                                       \
  BOOLEAN name(LAYER_ID eView)                                        \
  {                                                                   \
    const T_CHART_NAV_CALLS* p = s_pNav.load();                       \
    return p && p->member ? p->member(eView) : FALSE;                 \
  }
#define SEAM_PANE(name, member)                                       \
  BOOLEAN name(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit)              \
  {                                                                   \
    const T_CHART_NAV_CALLS* p = s_pNav.load();                       \
    return p && p->member ? p->member(eView, eSplit) : FALSE;         \
  }
SEAM_VIEW(T_CHART_SEAM_bIsMyChartView, pfnIsMyChartView)
SEAM_PANE(T_CHART_SEAM_bIsMyChartMainView, pfnIsMyChartMainView)
SEAM_PANE(T_CHART_SEAM_bIsMyChartCursorView, pfnIsMyChartCursorView)
SEAM_VIEW(T_CHART_SEAM_bIsMyChartPlusChartView, pfnIsMyChartPlusChartView)
SEAM_PANE(T_CHART_SEAM_bIsMyChartPlusChartLeftView, pfnIsMyChartPlusChartLeftView)
SEAM_PANE(T_CHART_SEAM_bIsSonarCursorView, pfnIsSonarCursorView)
#undef SEAM_VIEW
#undef SEAM_PANE

void T_CHART_SEAM_vDrawChartOverlay(NAV_VIEW_INFO* pNVI, BOOLEAN bFocus, BOOLEAN bLeftPane)
{
  const T_CHART_NAV_CALLS* p = s_pNav.load();
  if (p && p->pfnDrawChartOverlay) p->pfnDrawChartOverlay(pNVI, bFocus, bLeftPane);
}

void T_CHART_SEAM_vSetNavUIError(const char* const* pText)
{
  const T_CHART_NAV_CALLS* p = s_pNav.load();
  if (p && p->pfnSetNavUIError) p->pfnSetNavUIError(pText);
}

void T_CHART_SEAM_vClearNavUIError(void)
{
  const T_CHART_NAV_CALLS* p = s_pNav.load();
  if (p && p->pfnClearNavUIError) p->pfnClearNavUIError();
}

BOOLEAN T_CHART_SEAM_bScaleBarLengths(S32 nChartScale, T_CHART_SCALE_BAR* pRow)
{
  const T_CHART_NAV_CALLS* p = s_pNav.load();
  return p && p->pfnScaleBarLengths ? p->pfnScaleBarLengths(nChartScale, pRow) : FALSE;
}

void T_CHART_SEAM_vRenderLiveMap(NAV_VIEW_INFO* pNVI, BITMAP* pBitmap, S32 nCentreX, S32 nCentreY, S32 nClipLeft, S32 nClipBottom,
                                 S32 nClipWidth, S32 nClipHeight, BOOLEAN bMainPane)
{
  const T_CHART_NAV_CALLS* p = s_pNav.load();
  if (p && p->pfnRenderLiveMap)
    p->pfnRenderLiveMap(pNVI, pBitmap, nCentreX, nCentreY, nClipLeft, nClipBottom, nClipWidth, nClipHeight, bMainPane);
}

S32 T_CHART_SEAM_s32LiveMapMark(BOOLEAN bMainPane)
{
  const T_CHART_NAV_CALLS* p = s_pNav.load();
  return p && p->pfnLiveMapMark ? p->pfnLiveMapMark(bMainPane) : 0;
}

BOOLEAN T_CHART_SEAM_bWillRenderLiveMapColorBar(void)
{
  const T_CHART_NAV_CALLS* p = s_pNav.load();
  return p && p->pfnWillRenderLiveMapColorBar ? p->pfnWillRenderLiveMapColorBar() : FALSE;
}

void T_CHART_SEAM_vLiveMapChanged(void)
{
  const T_CHART_NAV_CALLS* p = s_pNav.load();
  if (p && p->pfnLiveMapChanged) p->pfnLiveMapChanged();
}

static U32 s_u32ChartSource(void) { return (U32)U_CHART_GENERIC_eGetChartSourceMode(); }

static void s_vInstall(void)
{
  T_INFO_SEAM_vSetChartSource(s_u32ChartSource);
  T_SCREEN_SEAM_vSetPOSMode(U_CHART_GENERIC_vSetPOSMode);
}

[[maybe_unused]] static const bool s_bInstalled = (s_vInstall(), true);
