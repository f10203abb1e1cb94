// The other share of the Bluetooth subsystem as the driver uses it: the Bluetooth remote's scan
// flag and the unit's identity texts.
#pragma once

#include "l_types.h"

// Writes 'IBTS' (an accessory scan runs) with bEnable at priority 2.
void T_BTREMOTE_vScanEnable(BOOLEAN bEnable);
// The unit's model name (from 'SMDL'): adapter name, inquiry data, accessory identity.
const char* U_MISC_BLUETOOTH_pcFetchModelName(void);
// The unit's serial number, "%05d%02d%04d" of its three identity items.
const char* U_MISC_BLUETOOTH_pcFetchSerialNumber(void);
