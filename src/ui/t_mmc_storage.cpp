// The card module's storage functions (see the header).
#include "t_mmc_storage.h"

#include <atomic>

#include "l_utils.h"

static std::atomic<const MMC_STORAGE_CALLS*> s_pCalls{nullptr};

void T_MMC_vInstallStorageCalls(const MMC_STORAGE_CALLS* pCalls) { s_pCalls.store(pCalls); }

// The installed table, or none (said once in the log); a call it leaves out answers as none.
static const MMC_STORAGE_CALLS* s_calls(void)
{
  const MMC_STORAGE_CALLS* p = s_pCalls.load();
  static std::atomic<bool> s_bSaid{false};
  // This flag is separate from the one in t_mmc_review.cpp, so a missing card module can be logged
  // once by each of the two.
  if (p == nullptr && !s_bSaid.exchange(true)) log_me("[%d]%s: no card module installed", __LINE__, __func__);
  return p;
}

char* T_MMC_pcDeviceMakeDirectory(const char* const* ppDirectories, const U32* pu32FileSizes)
{
  const MMC_STORAGE_CALLS* p = s_calls();
  // The condition groups as (p && the call is set), so a table with this entry left null gives the
  // same null path as no table. A caller must handle null before using the path.
  return p && p->pfnDeviceMakeDirectory ? p->pfnDeviceMakeDirectory(ppDirectories, pu32FileSizes) : nullptr;
}

BOOLEAN T_MMC_bIsCardWriteable(U32 u32Device)
{
  const MMC_STORAGE_CALLS* p = s_calls();
  return p && p->pfnIsCardWriteable ? p->pfnIsCardWriteable(u32Device) : FALSE;
}

BOOLEAN T_MMC_bGetVolumeInfoFromDeviceIndex(int nDevice, VOL_INFO* pInfo)
{
  const MMC_STORAGE_CALLS* p = s_calls();
  // An installed call fills pInfo itself. Otherwise the structure is cleared below without a null
  // test, so pInfo must point to a real VOL_INFO.
  if (p && p->pfnGetVolumeInfoFromDeviceIndex) return p->pfnGetVolumeInfoFromDeviceIndex(nDevice, pInfo);
  *pInfo = VOL_INFO{};
  return FALSE;
}

int T_MMC_vFindMMCSlot(int nDevice)
{
  const MMC_STORAGE_CALLS* p = s_calls();
  // Without the call the device number is taken as the slot itself: 1 gives 1.
  return p && p->pfnFindMMCSlot ? p->pfnFindMMCSlot(nDevice) : nDevice;
}

CARD_PRESENT T_MMC_eReadMMCCardType(int nDevice)
{
  const MMC_STORAGE_CALLS* p = s_calls();
  return p && p->pfnReadMMCCardType ? p->pfnReadMMCCardType(nDevice) : NO_CARD_PRESENT;
}

BOOLEAN T_MMC_bRemountForMapUpdate(U32 u32Device)
{
  const MMC_STORAGE_CALLS* p = s_calls();
  return p && p->pfnRemountForMapUpdate ? p->pfnRemountForMapUpdate(u32Device) : FALSE;
}

void T_MMC_vPlotvaultDevice(S32* ps32Storage)
{
  const MMC_STORAGE_CALLS* p = s_calls();
  // A null ps32Storage skips everything, the table call included. Otherwise the caller's variable
  // is always written, with -1 when nobody can answer.
  if (ps32Storage) *ps32Storage = p && p->pfnPlotvaultDevice ? p->pfnPlotvaultDevice() : -1;
}

BOOLEAN T_MMC_bMoveBTFileToCard(const char* pcDir, const char* pcFile, int nDevice, BOOLEAN bSoftwareUpdate,
                                const char* pcCardName)
{
  const MMC_STORAGE_CALLS* p = s_calls();
  // pfnRemountForBT returns nothing and reports through this variable. Starting at FALSE makes a
  // missing call, or one that leaves it alone, count as not moved.
  BOOLEAN moved = FALSE;
  if (p && p->pfnRemountForBT) p->pfnRemountForBT(pcDir, pcFile, nDevice, bSoftwareUpdate, &moved, pcCardName);
  return moved;
}

void T_MMC_vClearPlotvaultDevice(void)
{
  const MMC_STORAGE_CALLS* p = s_calls();
  // The clearing goes through the write-enable entry of the table, with a fixed 0 as its argument.
  if (p && p->pfnEnableMMCWrite) p->pfnEnableMMCWrite(0);
}

BOOLEAN T_MMC_bMountCardForBT(int nDevice)
{
  const MMC_STORAGE_CALLS* p = s_calls();
  // The FALSE passed on is bSoftwareUpdate: this mount is not made for a software update. A
  // successful mount has to be paired with T_MMC_vUnmountCardForBT.
  return p && p->pfnMountVFAT ? p->pfnMountVFAT(nDevice, FALSE) : FALSE;
}

void T_MMC_vUnmountCardForBT(int nDevice)
{
  const MMC_STORAGE_CALLS* p = s_calls();
  // Without the call nothing happens, which fits the mount above: it reported FALSE, so there is
  // nothing to give back.
  if (p && p->pfnUnmountVFAT) p->pfnUnmountVFAT(nDevice);
}

BOOLEAN T_MMC_bSlotPending(int nDevice)
{
  const MMC_STORAGE_CALLS* p = s_calls();
  return p && p->pfnCardPending ? p->pfnCardPending(nDevice) : FALSE;
}
