// Calls of the screens, readouts and NMEA task into the navigation task above them: which views
// and panes show a chart. The navigation task installs its predicates at start-up (a static
// registration in its own library); until then no pane is a chart or bird's-eye pane and only
// the two chart-instrument views count as instrument views.
#pragma once

#include "u_view.h"

typedef struct {
  BOOLEAN (*pfnIsMyChartView)(LAYER_ID eView);
  BOOLEAN (*pfnIsMyBirdsEyeView)(LAYER_ID eView);
  BOOLEAN (*pfnIsMyChartCursorView)(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
  BOOLEAN (*pfnIsMyBirdsEyeCursorView)(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
  BOOLEAN (*pfnIsMyInstrumentView)(LAYER_ID eView);
} VIEW_NAV_CALLS;

// The table stays the caller's and must outlive every call; null takes it away, and a null
// member keeps that call's least form. UNKNOWN_VIEW and UNKNOWN_SPLIT ask about the current ones.
void T_VIEW_SEAM_vSetNavViews(const VIEW_NAV_CALLS* pCalls);

BOOLEAN T_VIEW_SEAM_bIsMyChartView(LAYER_ID eView);
BOOLEAN T_VIEW_SEAM_bIsMyBirdsEyeView(LAYER_ID eView);
BOOLEAN T_VIEW_SEAM_bIsMyChartCursorView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
BOOLEAN T_VIEW_SEAM_bIsMyBirdsEyeCursorView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
BOOLEAN T_VIEW_SEAM_bIsMyInstrumentView(LAYER_ID eView);
