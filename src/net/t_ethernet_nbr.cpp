// Least forms of the calls the Ethernet task makes into parts not built yet (see the header).
#include "t_ethernet_nbr.h"

// Weak so that a test can supply its own; whoever builds the real one deletes it here.
#define LEAST_FORM __attribute__((weak))

// This unit's device-name id: the build's constant.
LEAST_FORM U32 T_SLP_CLIENT_u32GetDeviceModelNameEnum(void) { return 119; }
LEAST_FORM U32 T_SLP_CLIENT_u32GetSweepingMac(void) { return 0xFFFFFFFFu; }
