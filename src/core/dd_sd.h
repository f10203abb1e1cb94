// SD card driver of the two slots: finds a card through the MMC host entries of the kernel's
// device tree, mounts its FAT file system at "/mnt/mmc0" or "/mnt/mmc1", reads its
// identification register (CID) and unmounts it. A watcher thread notices cards arriving
// and leaving (it counts each slot's removals) and signals SEMA_TIMER_MMC two seconds later; it
// never mounts anything.
#pragma once

#include "l_types.h"

typedef enum {
  NO_CARD_PRESENT = 1,
  MMC_CARD_PRESENT = 2,
  SD_CARD_PRESENT = 3,
  HCSD_CARD_PRESENT = 4,
  CARD_ERROR = 5,
  CHART_CARD_PRESENT = 6,
} CARD_PRESENT;

enum { DD_SD_SLOTS = 2, DD_SD_CID_BYTES = 16 };

// Starts the watcher the first time; then both slots read empty and read-only and their
// mount points are unmounted.
void DD_SD_vInit(void);
// TRUE when the slot's card has a block device.
BOOLEAN DD_SD_bIsCardPresent(U8 u8Slot);
// Finds, mounts (read-write, else read-only; partition first, then the whole device) and
// identifies the card: TRUE when mounted.
BOOLEAN DD_SD_bInitCard(U8 u8Slot);
// TRUE when the watcher has seen the slot's card removed since DD_SD_bInitCard mounted it: a card
// in the slot now is another one (or the same put in again), however soon it came.
BOOLEAN DD_SD_bCardChanged(U8 u8Slot);
// Unmounts (retrying while busy); the slot then reads empty and read-only in any case.
void DD_SD_vUmount(U8 u8Slot);
BOOLEAN DD_SD_bIsHardwareWriteEnabled(U8 u8Slot);
// Copies the 16 CID bytes (zeros when the card's CID could not be read).
void DD_SD_vGetCID(U8 u8Slot, U8* pu8Destination);
CARD_PRESENT DD_SD_eReadCardType(U8 u8Slot);
// No effect on this board.
void DD_SD_vWriteProtect(U8 u8Slot, U32 u32Flags);
void DD_SD_vSetCallback(void (*pfnCallback)(void));

// Tests only: the pause between mount and unmount attempts (1000 ms) and the watcher's
// pause before it signals (2000 ms).
void DD_SD_vSetDelaysForTest(U32 u32RetryMs, U32 u32SettleMs);
