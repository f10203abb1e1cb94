// Least forms of the navigation task's neighbours (see the header). Weak: a real definition
// linked anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_nav_nbr.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "h_database.h"
#include "l_utils.h"
#include "t_nav_calls.h"
#include "u_wstring.h"

#define LEAST_FORM __attribute__((weak))


// ---- Navigation screens: nothing open ----


// ---- Autopilot: none connected ----

