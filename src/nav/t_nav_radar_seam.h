// Calls of the navigation task into the radar above it. The radar installs them at start-up;
// until then they do nothing and no view is a radar view.
#pragma once

#include "l_types.h"
#include "u_view.h"

typedef struct {
  void (*pfnSetAisConnected)(BOOLEAN bConnected);  // AIS data is available to the radar
  // The full radar view, or the radar pane of the chart and radar view; UNKNOWN_VIEW and
  // UNKNOWN_SPLIT ask about the current ones.
  BOOLEAN (*pfnIsMyRadarView)(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
  void (*pfnUpdateCursorPosition)(void);  // the boat moved: the radar cursor follows
} NAV_RADAR_CALLS;

// The table stays the caller's; null takes it away, a null member keeps that call's least form.
void T_NAV_vRegisterRadarCalls(const NAV_RADAR_CALLS* pCalls);
// The calls in force, every member set.
NAV_RADAR_CALLS T_NAV_tRadarCalls(void);
