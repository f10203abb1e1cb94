// The card task (task 29, mailbox 'TMMC'): notices cards coming and going in the two slots,
// mounts them through the SD driver, publishes 'CSD0' / 'CSD1', runs the new-card duties
// (profile, update offer, map-install check, navigation import offer), serves the card mail
// (snapshots, pictures, thumbnails, deletions, exports) and takes a card over at the second
// mount point "/mnt/mmc_ext4" for a base-map update or a Bluetooth file.
#pragma once

#include "l_mbox.h"
#include "l_types.h"

void T_MMC_vMain(void);

// The steps of the task's start before its loop (the tests drive them one by one).
void T_MMC_vStart(void);
// The card timer's expiry (SEMA_TIMER_MMC): a scan of both slots, or a retry in 2 s in the
// start-up, burn-in, diagnostic and in-line test states; nothing after CMD_ID_SHUTDOWN.
void T_MMC_vCardTimer(void);
// The vendor-card warning's time-out (SEMA_TIMER_VAVUDIZIZ_MSG).
void T_MMC_vWarningTimer(void);
// One mail of the task; the caller frees or acknowledges it.
void T_MMC_vHandleMail(GENERIC_MESSAGE* pMail);

// Takes the card of a slot over at "/mnt/mmc_ext4" ('CSDn' FALSE, 'CBMI' 2 for a software
// update, else 1): FALSE when the mount program could not be started (the slot is scanned
// again then).
BOOLEAN T_MMC_bMountVFAT(int nDevice, BOOLEAN bSoftwareUpdate);
// Gives it back: unmounts "/mnt/mmc_ext4" (five tries while busy) and lets the next scan mount
// the card normally.
void T_MMC_vUnmountVFAT(int nDevice);
// The base-map update from a card (what T_MMC_bRemountForMapUpdate of the layers below runs):
// always FALSE.
BOOLEAN T_MMC_bRemountCardForMapUpdate(U32 u32Device);
// Puts a file received over Bluetooth (pcDir followed by pcFile) onto the card: moved for a
// software update (to pcCardName on the card when given, else to its own name), else copied
// and removed. *pbMoved (when given) TRUE when it is on the card; FALSE when it is not
// (a name with "/", "..", a leading "-" or too long is refused, the card could not be taken
// over, or the program failed: then what it left of the file on the card is removed and the
// received file stays where it was).
void T_MMC_vRemountForBT(const char* pcDir, const char* pcFile, int nDevice, BOOLEAN bSoftwareUpdate, BOOLEAN* pbMoved,
                         const char* pcCardName = nullptr);

// TRUE while the slot's 'CSDn' FALSE says nothing of a card: the card task has not looked at the
// slot since it started, has its card taken over at the second mount point, or is taking a
// changed card up. The scan that ends it sets 'CSDn' again, FALSE too.
BOOLEAN T_MMC_bCardPending(int nDevice);

// The system state the card timer read last (never STATE_UPDATING_CODE).
U32 T_MMC_u32SystemState(void);

// Tests: the pauses of the card changes (1000 ms each) and of the busy unmount retries.
void T_MMC_vSetDelaysForTest(U32 u32PauseMs);
