// Calls the ping task makes into the unit network, not built yet. The least form is the one
// the start-up screens use (weak, in the user-interface library's t_startup_screens_nbr.cpp);
// it goes when the network task's own module is built.
#pragma once

#include "l_types.h"

// Unit network: TRUE once the unit has its network address (no network task yet: never).
BOOLEAN T_ETHERNET_bIsAddressReady(void);
