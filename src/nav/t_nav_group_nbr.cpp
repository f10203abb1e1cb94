// Least forms of what the nav data manager asks of tasks not built yet. Weak; listed in
// src/standins.txt. One a line, so that building one deletes only its own line.
#include "t_nav_group_menus.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM BOOLEAN T_CORVIO_bIsTrailixRecordActive(void) { return FALSE; }
