// Placeholders of the store modules not built yet (see t_nav_twr_later.h). Weak: the real
// definition replaces each (src/standins.txt lists them).
#include <stdio.h>

#include "t_nav_calls.h"
#include "t_nav_twr.h"
#include "t_nav_twr_later.h"

#define LEAST_FORM __attribute__((weak))
