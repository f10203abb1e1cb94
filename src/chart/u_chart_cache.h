// Vendor chart block cache: the table of up to 472 open chart files (the chart id is the index
// into it), 2,048 blocks of 16 KiB shared by all of them and aged least recently used first,
// the pairing of the files of one chart, and the read callbacks of the vendor libraries. A read
// error is not returned: the cache unlocks its mutex and jumps (value 1) to the buffer the
// reading task armed before it called into the vendor library, one buffer per task.
#pragma once

#include <setjmp.h>

#include "gp2readb.h"
#include "l_types.h"

enum {
  CHART_CACHE_BLOCKS = 2048,
  CHART_CACHE_BLOCK_BYTES = 16384,
  CHART_CACHE_FILES = 472,
  CHART_CACHE_HASH = 128,
  CHART_CACHE_NO_ID = -1,
};

typedef enum {
  CHART_FILETYPE_UNKNOWN = 0,
  CHART_FILETYPE_NV2 = 1,  // chart and fishing-chart files
  CHART_FILETYPE_BP2 = 2,  // port-services file
  CHART_FILETYPE_PSG = 3,
  CHART_FILETYPE_PP = 4,  // panoramic photos
  CHART_FILETYPE_AP = 5,  // aerial photos
  CHART_FILETYPE_PHOTO = 6,
} CHART_FILETYPE;

typedef enum { DEVICE_NONE = 0, DEVICE_NAND0 = 1, DEVICE_MMC = 2, DEVICE_MOVINAND = 3 } CHART_DEVICE;

// Once, at platform set-up: every block free, every file control free, and the read callbacks
// registered with the vendor chart access.
void U_CHART_CACHE_vInit(void);
// Opens a board path for reading; the chart id, or 0xFFFFFFFF when no control is free, the
// device is not a card or the internal store, or the file does not open.
U32 U_CHART_CACHE_u32OpenChartFile(CHART_DEVICE eDevice, const char* pcPath, CHART_FILETYPE eType);
// Holds bytes u32First to u32Last of an open file in memory as its address block (at most
// CHART_CACHE_BLOCK_BYTES; bytes past the file's end read as 0), replacing any block it held;
// FALSE when the file is not open or the range is empty or larger. Reading type 1 reads this
// copy, type 5 switches to it inside the range (gp2readb.h); closing the file frees it.
BOOLEAN U_CHART_CACHE_bHoldAddressBlock(U32 u32ChartId, U32 u32First, U32 u32Last);
// The cache's lock, for a task that must stop the chart task while no read is half done.
void U_CHART_CACHE_vLock(void);
void U_CHART_CACHE_vUnlock(void);
// The read callbacks registered with the vendor chart access (U_CHART_CACHE_vInit registers them).
const CH2_READCALLBACKS* U_CHART_CACHE_pReadCallbacks(void);
// Returns exactly the file's blocks to the pool; other files keep theirs.
void U_CHART_CACHE_vCloseChartFile(U32 u32ChartId);
void U_CHART_CACHE_vCloseAllChartFiles(void);
// Pairs the files of each chart by base name (run right after the scan, no other task opening
// or closing files); TRUE when a panoramic- or aerial-photo file is open.
BOOLEAN U_CHART_CACHE_bSetupSummitCharts(void);

// Getters, without the lock; an id outside the table or of a closed file gives the free
// entry's values (no pairing: -1).
CHART_FILETYPE U_CHART_CACHE_eGetChartFileType(S32 s32ChartId);
S32 U_CHART_CACHE_s32GetChartDevice(S32 s32ChartId);  // the SD slot
S32 U_CHART_CACHE_s32GetNV2ChartId(S32 s32ChartId);
S32 U_CHART_CACHE_s32GetBP2ChartId(S32 s32ChartId);
S32 U_CHART_CACHE_s32GetPPChartId(S32 s32ChartId);
S32 U_CHART_CACHE_s32GetPSGChartId(S32 s32ChartId);
S32 U_CHART_CACHE_s32GetAPChartId(S32 s32ChartId);
// Copies the file name without its directory (at most 255 bytes with the terminator).
BOOLEAN U_CHART_CACHE_bGetChartFilename(S32 s32ChartId, char* pcName);
// "/mnt/mmcN/VAVUDIZIZ/CHARTS/TOPDOWN/" + name; the caller frees it with H_MEMORY_vFree.
char* U_CHART_CACHE_pComposeAerialPhotoName(S32 s32ChartId, const char* pcName);
BOOL ap_CheckFile(SINT iChartId, const char* pcName);

// Read callbacks: little-endian values; the address advances by the bytes read. Bytes past
// the file's end inside its last block read as 0. Reading type 1 (and 5 inside the range) reads
// the file's address block, the address counted from its first byte; past the block's end, or
// with no block held, the read fails as on a closed file.
void ch2_ReadBlock(void* pBuffer, SINT nBytes, CHARTCONTEXT2* pContext);
SINT ch2_ReadByte(CHARTCONTEXT2* pContext);
SINT ch2_ReadWord(CHARTCONTEXT2* pContext);
UINT32 ch2_ReadLong(CHARTCONTEXT2* pContext);

// The calling task's jump buffer (chart 13, chart-info 32, navigation 16, view 5, HTML 39,
// 3-D chart 38, menu 15); any other task is a fatal error and a reset.
jmp_buf* U_CHART_CACHE_pJumpBuffer(void);

// Tests and benches: whether a block is cached, and how many blocks are free.
BOOLEAN U_CHART_CACHE_bIsCachedForTest(U32 u32ChartId, U32 u32Address);
U32 U_CHART_CACHE_u32FreeBlocksForTest(void);
// Tests: the process's first thread (and helpers) may read with a jump buffer of their own.
void U_CHART_CACHE_vLetTestThreadReadForTest(BOOLEAN bAllowed);
