// Calls of the settings profiles into the chart code, which is not built yet.
#pragma once

#include "l_types.h"

// Chart layers: rewrites the chart-layer on/off items from 'SLAY'.
void T_CHART_LAYER_vSetupDatabaseItems(BOOLEAN bForce);
