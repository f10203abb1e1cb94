// Least forms of the neighbouring subsystems' calls (see the header). Each is weak: the
// owner's module replaces it when it is linked.
#include "t_n_ping_nbr.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM BOOLEAN T_ETHERNET_bIsAddressReady(void) { return FALSE; }
