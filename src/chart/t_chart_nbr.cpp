// Least forms of the chart task's and the chart front end's neighbours (see the header).
#include "t_chart_nbr.h"

#include <math.h>

#include "t_chart_int.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_CHART_vSetSatelliteLayer(U32, S32, BOOLEAN) {}
