// Least forms of the imaging panes' neighbour (see t_n_history_imaging.h): weak, so that the
// real one replaces it. No target gives bearing 0.
#include "t_n_history_imaging.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM float T_NAV_vGetTargetBearing(U32) { return 0.0f; }
