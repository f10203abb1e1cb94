// The card task's software update offer: update files ("*.BIN") on a card or in the download
// directory are checked for this model, their version and their signature (on a private copy
// of the file), offered with two questions, and handed to the installer that runs after the
// process has ended: "/tmp/up_fname.txt" names the copy, the exit status names the device
// (20 + card slot, 30 for the download directory).
#pragma once

#include "l_types.h"
#include "u_view.h"

typedef enum {
  REFLASH_IDLE = 0,
  REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE = 1,
  REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE = 2,
  REFLASH_ABORT = 3,
  REFLASH_PROCEED = 4,
  REFLASH_STARTING = 5,
} REFLASH_STATUS;

enum { UPDATE_DOWNLOAD_DEVICE = 10, UPDATE_MODEL_NAME_BYTES = 32, UPDATE_MESSAGE_BYTES = 1024 };

// Card task only. Examines every update file of the device (0, 1 the card slots,
// UPDATE_DOWNLOAD_DEVICE the download directory) in directory order; blocks while a question is
// open; does not return when an update goes ahead (the process ends).
void T_MMC_vUpdateFlash(int nDevice);

// Trailer checks over a run of trailer texts (the last 640 bytes of a file, or the 512 bytes of
// an image's trailer area). TRUE when "model" names this unit's model ('SMDL') or "all".
BOOLEAN T_MMC_bVerifyNewCodeModel(const U8* pu8Trailer, U32 u32Length);
// The trailer's "version" (major x 1000 + minor), 0 when absent or not a number.
U32 T_MMC_u32FetchNewCodeVersion(const U8* pu8Trailer, U32 u32Length);
// The name update files give a model ('SMDL' value): the first two words of its model text
// joined ("GANNET 7 CHIRP GPS" is "GANNET7"), which the variants of one unit share. FALSE for
// a model without a table row.
BOOLEAN T_MMC_bUpdateModelName(U32 u32Model, char acName[UPDATE_MODEL_NAME_BYTES]);
// The software's own version number, read back from its version text.
U32 T_MMC_u32CurrentVersionNumber(void);
// The version an update file is weighed against: the one the installer recorded in
// "/usr/korvel/installed_update.txt" (decimal) when it installed an update file, else the
// software's own. A file of that version is then not offered again.
U32 T_MMC_u32InstalledVersionNumber(void);

// Writes "/tmp/up_fname.txt" naming pcBoardPath for the installer (whole or not at all); FALSE
// when it could not be written.
BOOLEAN T_MMC_bWriteUpdateHandOver(const char* pcBoardPath);
// "Updating software to version #.###. ..." in the current language's string form, for the
// given version, into pcOut (at least UPDATE_MESSAGE_BYTES bytes).
void T_MMC_vComposeUpdatingText(U32 u32Version, char* pcOut, U32 u32Size);

// Card task, while a question is open: waits for card mail and handles all that is queued (keys
// answer the question, a shutdown aborts it, a screen dump is refused, the rest is dropped).
void T_MMC_vReflashWait(void);
REFLASH_STATUS T_MMC_eReflashState(void);
// The text the question or the progress view shows, in the current language's string form.
const char* T_MMC_pcReflashMessage(void);

// Draw functions (view task): the question on the card's message layer, the full-screen
// progress view of the hand-over.
void T_MMC_vDrawConfirmMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_MMC_vDrawReflashProgressScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);

// Whether a file got as far as a question since the card task started (the download
// directory is offered only before); the card task clears it at its start.
BOOLEAN T_MMC_bUpdateQueried(void);
void T_MMC_vClearUpdateQueried(void);
// At the card task's start: removes what an update cut short or not installed left in the unit
// (the hand-over file, whole or half-written, then its verified copy).
void T_MMC_vClearUnfinishedUpdate(void);

// Tests: called with the exit status in place of the shutdown and the end of the process,
// after "/tmp/up_fname.txt" is written; null restores them.
typedef void (*T_MMC_UPDATE_EXIT_FN)(int nStatus);
void T_MMC_vSetUpdateExitForTest(T_MMC_UPDATE_EXIT_FN pfnExit);
