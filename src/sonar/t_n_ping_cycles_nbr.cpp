// Least forms of the neighbours' calls (see the header); their owners' modules replace them.
#include "t_n_ping_cycles_nbr.h"

#include "h_database.h"
#include "u_ping.h"

#define LEAST_FORM __attribute__((weak))



