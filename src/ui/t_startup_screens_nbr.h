// Calls the system status page makes into the Bluetooth, card and chart modules, in the least form it needs until those modules are built.
#pragma once

#include "l_types.h"

// Cards: the storage of a running chart transfer (0 card 1, else card 2; negative none).
// Bluetooth: the storage (0 internal, 1 and 2 the card slots, negative none) and the product of
// a running software transfer.
S32 T_BTNC_s32SoftwareUpdateStorageDevice(void);
const char* T_BTNC_pcModelNameSoftwareXfer(void);
