// Least forms of the neighbours' calls (see the header). Owners: the unit network for
// T_ETHERNET_, the sonar history for T_N_HISTORY_.
#include "t_n_ping_xdcr_nbr.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_ETHERNET_vAddLocalZorb360Source(U32) {}

