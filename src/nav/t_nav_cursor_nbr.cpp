// Least forms of the cursor, GoTo and mark modules' neighbours (see the header). Weak: a real
// definition linked anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_nav_cursor_nbr.h"

#include "h_database.h"
#include "t_nav_calls.h"
#include "t_nav_marks.h"

#define LEAST_FORM __attribute__((weak))

// ---- Navigation screens: none open takes a key; no picker ----

// ---- Navigation task parts built later ----

