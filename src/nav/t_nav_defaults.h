// The navigation task's default settings and the navigation state a factory reset clears.
#pragma once

#include "l_types.h"

// FALSE at every start (fills missing items only), TRUE on a factory reset or ice-mode change.
void T_NAV_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults);
