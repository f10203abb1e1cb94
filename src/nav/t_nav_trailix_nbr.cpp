// Least forms of the cursor Trailix module's neighbours (see the header). Weak: a real
// definition linked anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_nav_trailix_nbr.h"

#include "t_nav_calls.h"
#include "t_nav_overlay_nbr.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM void U_CORVIO_vDeleteTrailix(const TRAILIX*) { T_NAV_CALLS_vNote("U_CORVIO_vDeleteTrailix"); }
