// Calls the ping task makes into the unit network, in the least form the ping task needs
// until the network task's own module is built; it then moves to that module.
#pragma once

#include "l_types.h"

// Unit network: TRUE once the unit has its network address (no network task yet: never).
BOOLEAN T_ETHERNET_bIsAddressReady(void);
