// Least forms of the chart data's neighbours (see the header).
#include "u_chart_data_nbr.h"

#include <string.h>

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

LEAST_FORM BOOLEAN U_VUSK_bIsQuarrowCard(U32) { return FALSE; }
LEAST_FORM U32 U_VUSK_u32NumberOfRecords(void) { return 0; }
LEAST_FORM BOOLEAN U_VUSK_bIsRecordValid(U32) { return FALSE; }
LEAST_FORM char* U_VUSK_pGetLakeName(U32) { return nullptr; }
