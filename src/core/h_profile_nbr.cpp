// Least form of the chart layers' call used by the settings profiles; the chart-layer module
// owns the real one.
#include "h_profile_nbr.h"

void T_CHART_LAYER_vSetupDatabaseItems(BOOLEAN) {}
