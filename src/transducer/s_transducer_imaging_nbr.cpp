// Least forms of the imaging and 360 menus' calls (see the header): weak, and inert.
#include "s_transducer_imaging_nbr.h"

#define LEAST_FORM __attribute__((weak))

#define NAV27 "Nav", "Nav", "Nav", "Nav", "Nav", "Nav", "Nav", "Nav", "Nav"
LEAST_FORM extern const char* const T_NAV_TEXT_Nav[27] = {NAV27, NAV27, NAV27};
