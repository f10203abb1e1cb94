// The chart library's base-map calls as the screens make them (see the header).
#include "t_chart_data_seam.h"

#include <atomic>

// Forwards three base-map queries through one table of function pointers that can be swapped at
// run time. Each query loads the atomic pointer once into a local, so the table it tests is the
// one it calls, and answers 0 or null without one.
static std::atomic<const T_CHART_DATA_CALLS*> s_pCalls{nullptr};

void T_CHART_DATA_SEAM_vSet(const T_CHART_DATA_CALLS* pCalls) { s_pCalls.store(pCalls); }

U32 T_CHART_DATA_SEAM_u32CurrentVersionNumber(void)
{
  const T_CHART_DATA_CALLS* p = s_pCalls.load();
  return p && p->pfnCurrentVersionNumber ? p->pfnCurrentVersionNumber() : 0;
}

U32 T_CHART_DATA_SEAM_u32UpdateMapdataPercent(void)
{
  const T_CHART_DATA_CALLS* p = s_pCalls.load();
  return p && p->pfnUpdateMapdataPercent ? p->pfnUpdateMapdataPercent() : 0;
}

const char* T_CHART_DATA_SEAM_pcCurrentSoftwareNumber(void)
{
  const T_CHART_DATA_CALLS* p = s_pCalls.load();
  return p && p->pfnCurrentSoftwareNumber ? p->pfnCurrentSoftwareNumber() : nullptr;
}
