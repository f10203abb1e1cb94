// Least forms of the Bluetooth task's status queries that the unit network asks through the
// calls installed at start-up; each goes when the Bluetooth task is built.
#pragma once

#include "l_types.h"

// A downrigger controller is paired with this unit.
BOOLEAN T_BTNC_bQuandelPaired(void);
