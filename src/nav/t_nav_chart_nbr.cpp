// Least forms of the chart task and the 3-D chart view (see the header). Weak: the owners'
// real ones replace them (src/standins.txt).
#include "t_nav_chart_nbr.h"

#include <math.h>

#include "g_bmp.h"
#include "g_line.h"
#include "h_database.h"
#include "t_nav_answers.h"
#include "t_nav_overlay.h"

#define LEAST_FORM __attribute__((weak))

