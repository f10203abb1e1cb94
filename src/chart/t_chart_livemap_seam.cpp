// The chart view's calls into the live depth mapping (see the header).
#include "t_chart_livemap_seam.h"

#include <atomic>

// Holds one table pointer and passes the chart view's calls through it; each call loads the
// pointer once, so taking the table away between the test and the call cannot make it null.
static std::atomic<const T_CHART_LIVEMAP_CALLS*> s_pCalls{nullptr};

void T_CHART_LIVEMAP_vSetCalls(const T_CHART_LIVEMAP_CALLS* pCalls) { s_pCalls.store(pCalls); }

BOOLEAN T_CHART_LIVEMAP_bIsRecordingOn(void)
{
  const T_CHART_LIVEMAP_CALLS* c = s_pCalls.load();
  return c && c->pfnIsRecordingOn ? c->pfnIsRecordingOn() : FALSE;
}

void T_CHART_LIVEMAP_vUpdateChartCenterPosition(double dLatitude, double dLongitude)
{
  const T_CHART_LIVEMAP_CALLS* c = s_pCalls.load();
  if (c && c->pfnUpdateChartCenterPosition) c->pfnUpdateChartCenterPosition(dLatitude, dLongitude);
}
