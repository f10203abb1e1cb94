// The card module's storage functions as the layers below it reach them: the card module, above
// them, installs its table at start-up. Until it has, no card is chosen, none takes writes and
// none reports a size.
#pragma once

#include "dd_sd.h"
#include "l_types.h"

// Volume figures of a card: block size in bytes, total and free kB (the raw forms put the
// block counts in the kB fields).
typedef struct {
  U32 u32BytesPerBlock;
  U32 u32TotalKB;
  U32 u32FreeKB;
} VOL_INFO;

typedef struct {
  char* (*pfnDeviceMakeDirectory)(const char* const* ppDirectories, const U32* pu32FileSizes);
  BOOLEAN (*pfnIsCardWriteable)(U32 u32Device);
  BOOLEAN (*pfnGetVolumeInfoFromDeviceIndex)(int nDevice, VOL_INFO* pInfo);
  int (*pfnFindMMCSlot)(int nDevice);
  CARD_PRESENT (*pfnReadMMCCardType)(int nDevice);
  BOOLEAN (*pfnRemountForMapUpdate)(U32 u32Device);
  S32 (*pfnPlotvaultDevice)(void);
  void (*pfnRemountForBT)(const char* pcDir, const char* pcFile, int nDevice, BOOLEAN bSoftwareUpdate, BOOLEAN* pbMoved,
                          const char* pcCardName);
  void (*pfnEnableMMCWrite)(int nAny);
  BOOLEAN (*pfnMountVFAT)(int nDevice, BOOLEAN bSoftwareUpdate);
  void (*pfnUnmountVFAT)(int nDevice);
  BOOLEAN (*pfnCardPending)(int nDevice);
} MMC_STORAGE_CALLS;

// Installs the table (it must outlive the unit); none takes it away.
void T_MMC_vInstallStorageCalls(const MMC_STORAGE_CALLS* pCalls);

// The card (slot 0, then 1) that is present, writable and has room for the zero-ended list of
// file sizes (none: any room), as an allocated board path of a directory of the NULL-ended list
// (the first made when none exists); none when no card qualifies. The caller frees the path.
char* T_MMC_pcDeviceMakeDirectory(const char* const* ppDirectories, const U32* pu32FileSizes);
// Whether the card of a slot takes writes; FALSE for a negative or unknown device.
BOOLEAN T_MMC_bIsCardWriteable(U32 u32Device);
// Sizes in kB of the card of a slot: TRUE when its block size is known, else zeros.
BOOLEAN T_MMC_bGetVolumeInfoFromDeviceIndex(int nDevice, VOL_INFO* pInfo);
int T_MMC_vFindMMCSlot(int nDevice);
CARD_PRESENT T_MMC_eReadMMCCardType(int nDevice);
// Takes the card over for a base-map update from it and gives it back; always FALSE.
BOOLEAN T_MMC_bRemountForMapUpdate(U32 u32Device);
// The card that holds chart-selection downloads, -1 for none.
void T_MMC_vPlotvaultDevice(S32* ps32Storage);
// A file the phone app sent, moved from pcDir onto the card of slot nDevice (mounted for it and
// unmounted after), a software update to pcCardName there when given: TRUE when it is on the
// card; FALSE when not, or without the card module.
BOOLEAN T_MMC_bMoveBTFileToCard(const char* pcDir, const char* pcFile, int nDevice, BOOLEAN bSoftwareUpdate,
                                const char* pcCardName = nullptr);
// No card holds chart-selection downloads any more.
void T_MMC_vClearPlotvaultDevice(void);
// Takes the card of slot nDevice over at "/mnt/mmc_ext4" for the Bluetooth task's own use:
// FALSE when it could not (or without the card module). Given back with T_MMC_vUnmountCardForBT.
BOOLEAN T_MMC_bMountCardForBT(int nDevice);
void T_MMC_vUnmountCardForBT(int nDevice);
// TRUE while the card slot reads empty without its card being gone: not looked at since the
// card task's start, or its card taken over; FALSE without the card module.
BOOLEAN T_MMC_bSlotPending(int nDevice);
