// Power driver of this board: powering down is ending the process with status 10.
#include "dd_power.h"

#include "l_utils.h"

void DD_POWER_vShutdown(void) { lm_exit(__FILE__, __LINE__, 10); }

void DD_POWER_vSetupPins(void) {}
