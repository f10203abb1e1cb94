// Least forms of the AIS menu's neighbours (see the header). Weak: a real definition linked
// anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_nav_ais_nbr.h"

#define LEAST_FORM __attribute__((weak))

