// The Bluetooth task's software transfer as the layers below it read it (see the header).
#include "t_startup_bt_seam.h"

#include <atomic>

static std::atomic<const BT_SOFTWARE_XFER_CALLS*> s_pCalls{nullptr};

void T_STARTUP_vInstallBtSoftwareXfer(const BT_SOFTWARE_XFER_CALLS* pCalls) { s_pCalls.store(pCalls); }

S32 T_STARTUP_s32BtSoftwareStorage(void)
{
  const BT_SOFTWARE_XFER_CALLS* p = s_pCalls.load();
  return p && p->pfnSoftwareUpdateStorageDevice ? p->pfnSoftwareUpdateStorageDevice() : -1;
}

const char* T_STARTUP_pcBtSoftwareModel(void)
{
  const BT_SOFTWARE_XFER_CALLS* p = s_pCalls.load();
  const char* name = p && p->pfnModelNameSoftwareXfer ? p->pfnModelNameSoftwareXfer() : nullptr;
  return name ? name : "";
}
