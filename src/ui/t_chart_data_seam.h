// Calls of the message boxes and the start-up screens into the chart library above them: the
// version of the internal base-map data and the progress of a base-map update. The chart
// library installs its calls at start-up; until then there is no base-map data and no update
// running.
#pragma once

#include "l_types.h"

typedef struct {
  U32 (*pfnCurrentVersionNumber)(void);        // minor version of the internal base map
  U32 (*pfnUpdateMapdataPercent)(void);        // progress of the running update, 0 to 100
  const char* (*pfnCurrentSoftwareNumber)(void);  // build text of the internal base map
} T_CHART_DATA_CALLS;

// The table stays the caller's and must outlive every call; null takes it away.
void T_CHART_DATA_SEAM_vSet(const T_CHART_DATA_CALLS* pCalls);
U32 T_CHART_DATA_SEAM_u32CurrentVersionNumber(void);
U32 T_CHART_DATA_SEAM_u32UpdateMapdataPercent(void);
// Null without base-map data.
const char* T_CHART_DATA_SEAM_pcCurrentSoftwareNumber(void);
