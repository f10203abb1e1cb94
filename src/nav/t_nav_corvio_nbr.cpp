// Least forms of the autopilot navigation modes' neighbours (see the header). Weak: a real
// definition linked anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_nav_corvio_nbr.h"

#include "t_nav_calls.h"

#define LEAST_FORM __attribute__((weak))
