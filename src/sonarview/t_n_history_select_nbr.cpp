// Least forms of the calls of the view and ping-mode selection (see the header): weak, and
// doing nothing (no 360 unit connected, sweep status 1) until their owners build them.
#include "t_n_history_select_nbr.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_N_HISTORY_vRecalculateSideGrayScale(void) {}
LEAST_FORM void T_N_HISTORY_vRecalculateSweepGrayScale(void) {}
LEAST_FORM void T_N_HISTORY_vRecalculateDownGrayScale(void) {}
