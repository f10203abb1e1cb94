// Least forms of the zero-line shoreline reader (see the header).
#include "u_shorelineextractor_nbr.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

LEAST_FORM BOOLEAN U_TVMSLWRAPPER_bInvalidateDQZeroCard(const char*, const char*) { return FALSE; }
LEAST_FORM BOOLEAN U_TVMSLWRAPPER_bLoadDQCoastrimCardTvm(const char*, S32) { return FALSE; }
LEAST_FORM BOOLEAN U_TVMSLWRAPPER_bCoastrimSLAviable(void) { return FALSE; }
LEAST_FORM BOOLEAN U_TVMSLWRAPPER_bPrepareSLTiling(double, double, double, double) { return FALSE; }
LEAST_FORM S32 U_TVMSLWRAPPER_s32GetSL(double*, double*, float*, float*, S32, S32) { return 0; }
