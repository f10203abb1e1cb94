// Least form of the chart layers' call used by the settings profiles; the chart-layer module
// owns the real one.
#include "h_profile_nbr.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_CHART_LAYER_vSetupDatabaseItems(BOOLEAN) {}
