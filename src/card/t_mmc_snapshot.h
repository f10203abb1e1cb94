// Screenshots and pictures of the card task: the screen saved as a snapshot (an 800 x 480
// 8-bit RGB PNG written over zlib, and a 200 x 120 thumbnail file beside it) in "SNAPSHOT" or
// "IMAGES" of the chosen card, the autopilot's pictures stored unchanged in "CORVIO", a snapshot
// (PNG, or a 24-bit BMP of the same name) loaded for review, and the built-in lake-map picture.
// Everything runs in the card task; the status message shows progress and results.
#pragma once

#include <stddef.h>

#include "g_bmp.h"
#include "h_fs.h"
#include "l_types.h"

enum {
  PNG_IDAT_BYTES = 16384,
  PNG_ROW_BYTES = 1 + SCREEN_WIDTH * 3,  // 2,401
  SNAPSHOT_THUMB_BYTES = 48032,
  SNAPSHOT_LAST_NUMBER = 99999,
};

// Sizes the compressor's pool from what zlib asks for with the snapshot's parameters (task start).
void T_MMC_vPrepareCompressor(void);
// The pool's size in bytes (0 when zlib could not be asked).
size_t T_MMC_numCompressorPoolBytes(void);

// CMD_ID_SCREEN_DUMP: the screen copy (the view task's until SEMA_VIEW_RELEASE_BITMAP).
void T_MMC_vSaveScreenDump(BITMAP* pBitmap);
// CMD_ID_CORVIO_SCREENSHOT: stores the bytes and frees pData.
void T_MMC_vSaveCorvioScreenshot(U32 u32Length, U8* pData);
// Writes one IDAT chunk (length, "IDAT", data, CRC-32) through the snapshot's buffered control.
BOOLEAN T_MMC_bWritePngIDATSection(FS_FILE* pFile, char* pu8Buffer, U32 u32Length);
// The PNG of a screen (RGB565, buffer rows from the top) written to an open file: TRUE when all
// of it was written. pnLines counts the rows done.
BOOLEAN T_MMC_bWriteScreenPng(FS_FILE* pFile, const BITMAP* pBitmap, volatile U32* pnLines);

// CMD_ID_LOAD_BMP: the snapshot pFileName (freed here) into the bitmap unless the request is no
// longer the latest; the status says SUCCESS or FAILURE.
void T_MMC_vReadBMP16(char* pFileName, BITMAP* pFileBitmap, U32 u32RequestID, U32* pu32LatestRequestID);
// CMD_ID_LOAD_TARNVALE_IMAGE: the built-in lake-map picture into the bitmap.
void T_MMC_vReadTarnvaleBMP(BITMAP* pImageBitmap);
// Up to nSize bytes of the built-in picture from *nCurrentPos, which moves on: the count.
int U_MMC_nTarnvaleImageRead(char* pBuffer, int nSize, int* nCurrentPos);
int U_MMC_nTarnvaleImageSize(void);

// A PNG of the unit's kind (800 x 480, 8-bit RGB) from a reader into the bitmap: TRUE when
// every row was decoded. pfnRead returns the bytes it delivered (fewer at the end).
BOOLEAN T_MMC_bDecodePng(int (*pfnRead)(void* pContext, U8* pBuffer, int nSize), void* pContext, BITMAP* pBitmap,
                         S32 s32Left, S32 s32Top);
