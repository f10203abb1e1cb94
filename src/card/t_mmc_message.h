// The card module's status message: the outcome of the last card operation shown in a centred
// dialog on the message layer, taken down after three seconds, or by EXIT for a recording that
// reached its maximum length.
#pragma once

#include "u_view.h"

// The status of the last card operation.
typedef enum {
  SUCCESS = 1,
  FAILURE = 2,
  BUSY = 3,
  NO_MMC = 4,
  DELETING = 5,
  DELETED = 6,
  VAVUDIZIZ_WRITE_DISABLE = 7,
  BUSY_ENDFILL = 8,
  BUSY_ENDFILL_DONE = 9,
  MMC_FULL = 10,
  MMC_CREATE_ERROR = 11,
  MMC_WRITE_ERROR = 12,
  MMC_FILE_TOO_BIG = 13,
} SAVE_STATUS;

// Shows "Error creating file.  Recording has stopped." unless a message is shown already.
void T_MMC_vDrawErrorMessage(void);
// Sets the status and puts the message layer up; MMC_FILE_TOO_BIG also takes the EXIT key for
// the card task, whose key mail takes the message down.
void T_MMC_MESSAGE_vShow(SAVE_STATUS eStatus);
// The same for the statuses that name a file (SUCCESS, FAILURE, BUSY, DELETING, DELETED): the
// file name (at most 24 characters) and, while BUSY, the part written in percent.
void T_MMC_MESSAGE_vShowFile(SAVE_STATUS eStatus, const char* pFile, U32 u32Percent);
// Sets the status without putting the layer up (the card choice sets SUCCESS first).
void T_MMC_MESSAGE_vSetStatus(SAVE_STATUS eStatus);
// The card task's EXIT key: takes the message down and gives the key back.
void T_MMC_MESSAGE_vExitKey(void);
// "Navigation data cannot be imported while navigating. ..." on the message layer for 10 s.
void T_MMC_MESSAGE_vShowImportRefused(void);
SAVE_STATUS T_MMC_MESSAGE_eStatus(void);
BOOLEAN T_MMC_MESSAGE_bShown(void);
// The text the message layer shows, narrow ("Memory Card Full.  Recording has stopped."); FALSE
// while it is down.
BOOLEAN T_MMC_MESSAGE_bShownText(char* pcOut, U32 u32Size);
// The draw function of the message layer (view task).
void T_MMC_vDrawMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_MMC_vDrawImportMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
// The vendor chart card's approval note, in an outlined block centred on the bitmap.
void T_MMC_vDrawCardWarningMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
