// The Bluetooth task's running software transfer as the system status page and the card code
// read it: the Bluetooth task, above them, installs its calls at start-up. Until it has, no
// transfer runs.
#pragma once

#include "l_types.h"

typedef struct {
  S32 (*pfnSoftwareUpdateStorageDevice)(void);  // 0 card 1, 1 card 2, -1 internal or none
  const char* (*pfnModelNameSoftwareXfer)(void);  // the product the software is for
} BT_SOFTWARE_XFER_CALLS;

// Installs the table (it must outlive the unit).
void T_STARTUP_vInstallBtSoftwareXfer(const BT_SOFTWARE_XFER_CALLS* pCalls);
// The storage of the running software transfer: 0 card 1, 1 card 2, negative internal (or none
// before the Bluetooth task is there).
S32 T_STARTUP_s32BtSoftwareStorage(void);
// The model name of the product whose software is being transferred ("" without one).
const char* T_STARTUP_pcBtSoftwareModel(void);
