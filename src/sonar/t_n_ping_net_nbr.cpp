// Least forms of the neighbours' calls (see the header); their owners' modules replace them.
#include "t_n_ping_net_nbr.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_FCIDSERVER_vRequestData(U32, FOURCHARID) {}
