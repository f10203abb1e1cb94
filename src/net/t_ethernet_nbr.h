// Calls the Ethernet task makes into parts of the unit network not built yet: the discovery
// client's answers about this unit. The least forms are weak, in t_ethernet_nbr.cpp; each goes
// when its owner builds it. (The gateway broadcast task's are in its table of calls.)
#pragma once

#include "l_types.h"

// Discovery client: this unit's device-name id; the unit serving the 360 picture.
U32 T_SLP_CLIENT_u32GetDeviceModelNameEnum(void);
U32 T_SLP_CLIENT_u32GetSweepingMac(void);
