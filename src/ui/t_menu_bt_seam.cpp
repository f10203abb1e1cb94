// The menu drawing's view of the Bluetooth link, installed by the driver.
#include "t_menu_bt_seam.h"

#include <atomic>

static BOOLEAN s_notConnected(void)
{
  return FALSE;
}

static std::atomic<MENU_BT_CONNECTED_FN> s_pfnConnected{s_notConnected};

void T_MENU_SEAM_vSetBluetoothConnected(MENU_BT_CONNECTED_FN pfnConnected)
{
  s_pfnConnected.store(pfnConnected ? pfnConnected : s_notConnected);
}

BOOLEAN T_MENU_SEAM_bBluetoothConnected(void)
{
  return s_pfnConnected.load()();
}
