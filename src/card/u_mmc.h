// The card module's storage: the per-slot card flags the card task keeps, the card (and
// directory) a transfer is written to, free space and volume figures. The functions the layers
// below reach (t_mmc_storage.h) are installed for them at start-up; they run in the calling
// task, and the flags they read are single bytes stored whole.
#pragma once

#include "t_mmc_storage.h"

// Bits of a slot's card flags.
enum : U8 {
  CARD_WRITE_ENABLED = 0x01,   // the card may be written
  CARD_HARDWARE_WP = 0x02,     // its write-protect switch is on (or no card)
  CARD_VAVUDIZIZ_WP = 0x04,    // the vendor-card barrier: set while no card is present
  CARD_QUESTION_ASKED = 0x08,  // set with CARD_VAVUDIZIZ when a vendor chart card is found
  CARD_PRESENT_BIT = 0x10,     // a card is mounted in the slot
  CARD_VAVUDIZIZ = 0x20,       // the card holds "VAVUDIZIZ" at its root
  CARD_WRITE_CANDIDATE = 0x40, // working mark of the choice for a transfer
};

U8 U_MMC_u8CardFlags(int nSlot);
void U_MMC_vSetCardFlags(int nSlot, U8 u8Flags);
// The value at task start and when no card is present (scan): write barriers set, the card
// neither present nor write-enabled nor asked about, the other bits kept.
void U_MMC_vCardFlagsEmpty(int nSlot);
// The value when a card goes away or is taken over (the same bits).
void U_MMC_vCardFlagsRemoved(int nSlot);

// The slot is taken over at the second mount point; the card scan skips it.
BOOLEAN U_MMC_bCardUnmounted(int nSlot);
void U_MMC_vSetCardUnmounted(int nSlot, BOOLEAN bUnmounted);
void U_MMC_vSetPlotvaultDevice(S32 s32Device);
S32 U_MMC_s32PlotvaultDevice(void);
// Sets the chart-download card to none (the argument is not used).
void T_MMC_vEnableMMCWrite(int nAny);

// The board path of a slot's root, "/mnt/mmc0/" or "/mnt/mmc1/".
const char* U_MMC_pcDeviceRoot(int nSlot);
// Blocks of blockBytes a zero-ended size list takes (each size rounded up), plus one.
U64 U_MMC_u64BlocksNeeded(const U32* pu32FileSizes, U32 u32BlockBytes);
// TRUE when the device's card has room for the zero-ended size list.
BOOLEAN T_MMC_bDeviceSpaceCheck(int nDevice, const U32* pu32FileSizes);
BOOLEAN T_MMC_bGetVolumeInfoFromDeviceName(const char* pcPath, VOL_INFO* pInfo);
// Block size, total blocks and free blocks unconverted.
BOOLEAN T_MMC_bGetRawVolumeInfoFromDeviceIndex(int nDevice, VOL_INFO* pInfo);
BOOLEAN T_MMC_bGetRawVolumeInfoFromDeviceName(const char* pcPath, VOL_INFO* pInfo);
