// Least form of the chart-select catalogue as the chart front end reads it: owned by the
// catalogue of this library, which replaces this module. No catalogue is loaded here.
#include "u_chart_catalogue_nbr.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

LEAST_FORM BOOLEAN U_CHART_GENERIC_bIsPlotvaultLoaded(void) { return FALSE; }
LEAST_FORM U32 U_CHART_GENERIC_u32NumOfRecords(void) { return 0; }
LEAST_FORM const char* U_CHART_GENERIC_pcLayerDirectory(U32) { return nullptr; }
LEAST_FORM const char* U_CHART_GENERIC_pcLayerCacheID(U32) { return nullptr; }
LEAST_FORM S32 U_CHART_GENERIC_eGetCardTypeFromIndex(U32) { return -1; }
LEAST_FORM const char* U_CHART_GENERIC_pGetLayerID(U32) { return nullptr; }
