// Least forms of the 360 sweep control's neighbour calls (see the header). Weak so that the
// owners' real ones win.
#include "t_n_history_mss_nbr.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_ETHERNET_vChooseNewZorb360(void) {}
