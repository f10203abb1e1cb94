// Least forms of the follow-the-contour tracer (see the header): no contour anywhere.
// Weak: a real definition linked anywhere replaces each (src/standins.txt lists them).
#include "u_livemapper_nbr.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM BOOLEAN U_MAPGENERATOR_bHasCloseContour(double, double, double, double) { return FALSE; }
LEAST_FORM BOOLEAN U_MAPGENERATOR_bHasBTContour(double, double, S32) { return FALSE; }
LEAST_FORM BOOLEAN U_MAPGENERATOR_bTraceFTCContour(double, double) { return FALSE; }
LEAST_FORM S32 U_MAPGENERATOR_s32GetActiveTraceMode(void) { return 0; }
LEAST_FORM BOOLEAN U_MAPGENERATOR_bGetOriginalPoint(double, double, double*, double*) { return FALSE; }
LEAST_FORM BOOLEAN U_MAPGENERATOR_bUpdateFTCContourSeg(S32, S32, double) { return FALSE; }
LEAST_FORM BOOLEAN U_MAPGENERATOR_bUpdateFTCContour(S32, double, BOOLEAN) { return FALSE; }
LEAST_FORM BOOLEAN U_MAPGENERATOR_bExtendFTCContour(double, double, S32) { return FALSE; }
