// Least forms of the chart views' neighbours (see the header). Weak: a real definition linked
// anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_nav_views_nbr.h"

#include "t_chart_highway.h"
#include "t_nav_calls.h"
#include "t_nav_hotmenu_nbr.h"

#define LEAST_FORM __attribute__((weak))

// Fish search: no hot-spot card, so its menu is never up.
