// Calls the Ethernet task makes into parts of the unit network not built yet: the gateway
// broadcast task's GPS table and the discovery client's answers about this unit. The least
// forms are weak, in t_ethernet_nbr.cpp; each goes when its owner builds it.
#pragma once

#include "l_types.h"

// Gateway broadcast: a gateway GPS listed, the gateway GPS chosen again, the table emptied.
void T_ETHBCAST_vAddGPSinfo(char* pcName, U32 u32Serial, U8 u8Slot);
void T_ETHBCAST_vSwtichGPS(void);
void T_ETHBCAST_vRestoreDefault(void);
// Discovery client: this unit's device-name id; the unit serving the 360 picture.
U32 T_SLP_CLIENT_u32GetDeviceModelNameEnum(void);
U32 T_SLP_CLIENT_u32GetSweepingMac(void);
