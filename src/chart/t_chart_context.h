// The vendor chart contexts the chart information code reads features through: the map of a
// loaded chart of a file type that holds a point at the chart view's current scale, and the
// text resources and map directory of a loaded chart by its id. Each reads only tables that the
// chart loading built; the map choice is the chart task's own (T_CHART_eChooseView).
#pragma once

#include "gp2chart.h"
#include "l_types.h"
#include "u_chart_cache.h"

// The map context about the point (chart metres), all layers on, and its chart's texts (null
// when the chart has none); FALSE when no map of a loaded chart of the type
// holds the point (a map need not hold the whole view about it).
BOOLEAN T_CHART_bGetCurrentMapContext(CHART_FILETYPE eType, const POINT* pptMM, MAPCONTEXT2* pMap,
                                      const RESOURCECONTEXT2** ppResource);
// FALSE when the chart is not loaded or has none.
BOOLEAN T_CHART_bGetResourceContext(const RESOURCECONTEXT2** ppResource, S32 s32ChartId);
BOOLEAN T_CHART_bGetMapDirectory(const MAPDIRECTORY2** ppDirectory, S32 s32ChartId);
// The scale the map context is chosen at when no chart view was drawn yet.
enum { CHART_CONTEXT_DEFAULT_SCALE = 14 };
