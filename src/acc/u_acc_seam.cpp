// The accessories' calls up into the Bluetooth layer and the network updater.
#include "u_acc_seam.h"

#include <atomic>
#include <mutex>

#include "l_utils.h"

// Holds the functions that higher layers install and calls them for the accessories, with a fixed
// answer while one is absent. Setters and callers share only atomic pointers. Each caller loads
// its pointer once into a local, so the test for null and the call use the same function even if
// another thread replaces it in between.
static std::atomic<const U_ACC_BLUETOOTH_CALLS*> s_pBluetooth{nullptr};
static std::atomic<U_ACC_VAREK_UPDATE_FN> s_pfnUpdate{nullptr};

void U_ACC_SEAM_vSetBluetoothCalls(const U_ACC_BLUETOOTH_CALLS* pCalls) { s_pBluetooth.store(pCalls); }
const U_ACC_BLUETOOTH_CALLS* U_ACC_SEAM_pBluetooth(void) { return s_pBluetooth.load(); }

void U_ACC_SEAM_vFillBluetoothCalls(void (*pfnFill)(U_ACC_BLUETOOTH_CALLS* pCalls))
{
  // Table and lock live as long as the program, so each fill adds to what earlier fills left, and
  // members a part does not set keep their value.
  static std::mutex s_fillLock;
  static U_ACC_BLUETOOTH_CALLS s_layerCalls = {};
  std::lock_guard<std::mutex> hold(s_fillLock);
  pfnFill(&s_layerCalls);
  s_pBluetooth.store(&s_layerCalls);
}

void U_ACC_SEAM_vSetVarekUpdate(U_ACC_VAREK_UPDATE_FN pfn) { s_pfnUpdate.store(pfn); }

BOOLEAN U_ACC_SEAM_bVarekHandleUpdate(U8* pBuf, int nSize, int numBytes, varekResultCode eResult)
{
  U_ACC_VAREK_UPDATE_FN pfn = s_pfnUpdate.load();
  if (pfn != nullptr) return pfn(pBuf, nSize, numBytes, eResult);
  static std::atomic<bool> s_bSaid{false};
  // The exchange returns the old flag, so only the first call logs, also with several threads.
  if (!s_bSaid.exchange(true)) log_me("accessories: no network updater installed: an anchor update ends at once\n");
  return TRUE;
}

VarekSearchResult U_ACC_SEAM_eGetVarekSearchResult(void)
{
  const U_ACC_BLUETOOTH_CALLS* pBt = U_ACC_SEAM_pBluetooth();
  if (pBt == nullptr || pBt->pfnGetVarekSearchResult == nullptr) return VAREK_NOT_FOUND;
  int n = pBt->pfnGetVarekSearchResult();
  // Any other number, such as 3, becomes VAREK_NOT_FOUND instead of an enum value no caller knows.
  return n == SINGLE_VAREK || n == PAIRED_VAREKS ? (VarekSearchResult)n : VAREK_NOT_FOUND;
}

static std::atomic<U_ACC_VERSION_FN> s_pfnCorvioVersion{nullptr}, s_pfnCorvioRemote{nullptr};
static std::atomic<U_ACC_CLIENT_VERSION_FN> s_pfnClientVersion{nullptr};
static std::atomic<U_ACC_RADAR_SERIAL_FN> s_pfnRadarSerial{nullptr};

void U_ACC_SEAM_vSetCorvioVersions(U_ACC_VERSION_FN pfnVersion, U_ACC_VERSION_FN pfnRemoteSwVersion)
{
  s_pfnCorvioVersion.store(pfnVersion);
  s_pfnCorvioRemote.store(pfnRemoteSwVersion);
}
void U_ACC_SEAM_vSetClientVersion(U_ACC_CLIENT_VERSION_FN pfn) { s_pfnClientVersion.store(pfn); }
void U_ACC_SEAM_vSetRadarSerial(U_ACC_RADAR_SERIAL_FN pfn) { s_pfnRadarSerial.store(pfn); }

U16 U_ACC_SEAM_u16CorvioVersion(void)
{
  U_ACC_VERSION_FN pfn = s_pfnCorvioVersion.load();
  return pfn ? pfn() : 0;
}
U16 U_ACC_SEAM_u16CorvioRemoteSwVersion(void)
{
  U_ACC_VERSION_FN pfn = s_pfnCorvioRemote.load();
  return pfn ? pfn() : 0;
}
U32 U_ACC_SEAM_u32ClientVersion(const char* pcName)
{
  U_ACC_CLIENT_VERSION_FN pfn = s_pfnClientVersion.load();
  return pfn && pcName ? pfn(pcName) : 0;
}
BOOLEAN U_ACC_SEAM_bRadarSerial(char* pcSerial, U32 u32Size)
{
  U_ACC_RADAR_SERIAL_FN pfn = s_pfnRadarSerial.load();
  if (pfn == nullptr || pcSerial == nullptr || u32Size == 0) return FALSE;
  // Emptied first, so a function that writes nothing yields FALSE below.
  pcSerial[0] = 0;
  BOOLEAN b = pfn(pcSerial, u32Size);
  // Ends the text even if the buffer was filled completely. With a size of 1 the text is always
  // empty and the result FALSE.
  pcSerial[u32Size - 1] = 0;
  return b && pcSerial[0] != 0;
}
