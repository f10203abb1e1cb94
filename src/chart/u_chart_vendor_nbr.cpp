// Least forms of the presentation library's switches (see the header).
#include "u_chart_vendor_nbr.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

// No presentation library: the switches change nothing.
LEAST_FORM void pl_CreekBedsOn(BOOLEAN) {}
LEAST_FORM void pl_NatureOfSeabedOn(BOOLEAN) {}
