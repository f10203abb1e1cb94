/*
 * Passes questions about which views show a chart on to predicates held in one atomic table
 * pointer. The pointer is loaded once per question, so the null tests and the call see the same
 * table. Without a predicate the answer is FALSE, except for instrument views, which are compared
 * here.
 */
#include "t_view_nav_seam.h"

#include <atomic>

static std::atomic<const VIEW_NAV_CALLS*> s_pCalls{nullptr};

void T_VIEW_SEAM_vSetNavViews(const VIEW_NAV_CALLS* pCalls) { s_pCalls.store(pCalls); }

BOOLEAN T_VIEW_SEAM_bIsMyChartView(LAYER_ID eView)
{
  const VIEW_NAV_CALLS* c = s_pCalls.load();
  return c && c->pfnIsMyChartView ? c->pfnIsMyChartView(eView) : FALSE;
}

BOOLEAN T_VIEW_SEAM_bIsMyBirdsEyeView(LAYER_ID eView)
{
  const VIEW_NAV_CALLS* c = s_pCalls.load();
  return c && c->pfnIsMyBirdsEyeView ? c->pfnIsMyBirdsEyeView(eView) : FALSE;
}

BOOLEAN T_VIEW_SEAM_bIsMyChartCursorView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit)
{
  const VIEW_NAV_CALLS* c = s_pCalls.load();
  return c && c->pfnIsMyChartCursorView ? c->pfnIsMyChartCursorView(eView, eSplit) : FALSE;
}

BOOLEAN T_VIEW_SEAM_bIsMyBirdsEyeCursorView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit)
{
  const VIEW_NAV_CALLS* c = s_pCalls.load();
  return c && c->pfnIsMyBirdsEyeCursorView ? c->pfnIsMyBirdsEyeCursorView(eView, eSplit) : FALSE;
}

BOOLEAN T_VIEW_SEAM_bIsMyInstrumentView(LAYER_ID eView)
{
  const VIEW_NAV_CALLS* c = s_pCalls.load();
  if (c && c->pfnIsMyInstrumentView) return c->pfnIsMyInstrumentView(eView);
  // An installed predicate gets UNKNOWN_VIEW unchanged; this fallback has to resolve it before
  // comparing.
  if (eView == UNKNOWN_VIEW) eView = U_VIEW_eCurrentView();
  return eView == CHART_INSTRUMENT_VIEW_PRIORITY || eView == CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY;
}
