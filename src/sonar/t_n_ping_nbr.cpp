// Least form of the unit network's call (see the header). It is weak: the network
// task's module replaces it when it is linked.
#include "t_n_ping_nbr.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM BOOLEAN T_ETHERNET_bIsAddressReady(void) { return FALSE; }
