// The accessories' calls up into the Bluetooth layer and the network updater.
#include "u_acc_seam.h"

#include <atomic>

#include "l_utils.h"

static std::atomic<const U_ACC_BLUETOOTH_CALLS*> s_pBluetooth{nullptr};
static std::atomic<U_ACC_VAREK_UPDATE_FN> s_pfnUpdate{nullptr};

void U_ACC_SEAM_vSetBluetoothCalls(const U_ACC_BLUETOOTH_CALLS* pCalls) { s_pBluetooth.store(pCalls); }
const U_ACC_BLUETOOTH_CALLS* U_ACC_SEAM_pBluetooth(void) { return s_pBluetooth.load(); }

void U_ACC_SEAM_vSetVarekUpdate(U_ACC_VAREK_UPDATE_FN pfn) { s_pfnUpdate.store(pfn); }

BOOLEAN U_ACC_SEAM_bVarekHandleUpdate(U8* pBuf, int nSize, int numBytes, varekResultCode eResult)
{
  U_ACC_VAREK_UPDATE_FN pfn = s_pfnUpdate.load();
  if (pfn != nullptr) return pfn(pBuf, nSize, numBytes, eResult);
  static std::atomic<bool> s_bSaid{false};
  if (!s_bSaid.exchange(true)) log_me("accessories: no network updater installed: an anchor update ends at once\n");
  return TRUE;
}
