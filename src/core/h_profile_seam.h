// The chart layers' call the settings profiles make after a chart profile is switched: the
// chart library above registers it at start-up; until then nothing is rewritten.
#pragma once

#include "l_types.h"

// Rewrites the chart-layer on/off items from 'SLAY' (bForce: from the default mask).
void H_PROFILE_vSetChartLayerItems(void (*pfnSetupItems)(BOOLEAN bForce));
