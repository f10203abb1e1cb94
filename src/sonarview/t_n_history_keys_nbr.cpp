// Least forms of the calls of the sonar keys and cursor (see the header). Weak so that a test
// or the owner can supply its own.
#include "t_n_history_keys_nbr.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_NAV_vUpdateCursorWaypoint(U32) {}
