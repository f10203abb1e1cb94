// Calls of the navigation task into the radar above it. The radar installs them at start-up;
// until then they do nothing.
#pragma once

#include "l_types.h"

typedef struct {
  void (*pfnSetAisConnected)(BOOLEAN bConnected);  // AIS data is available to the radar
} NAV_RADAR_CALLS;

// The table stays the caller's; null takes it away, a null member keeps that call's least form.
void T_NAV_vRegisterRadarCalls(const NAV_RADAR_CALLS* pCalls);
// The calls in force, every member set.
NAV_RADAR_CALLS T_NAV_tRadarCalls(void);
