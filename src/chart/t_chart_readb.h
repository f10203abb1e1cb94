// Vendor chart scan and the chart readers: finds the vendor chart files of both SD slots and
// the internal map store, opens them through the block cache, loads each chart's map
// directory, names each card, and supplies the file and memory readers of the vendor's
// port-services and tide libraries. The scan runs in the loading task (one with a jump buffer
// of the block cache).
#pragma once

#include "l_types.h"
#include "u_chart_cache.h"
#include "u_chart_vendor_nbr.h"

enum { CHART_LIST_ENTRIES = 472, CHART_SLOT_FILES = 372, CHART_INTERNAL_MAX = 100, CHART_MAX_MAPS = 16 };

// The list entries are the vendor library's CHARTCONFIG2 (gp2chart.h): chart id (-1 none),
// whether the file is on a card, the plot-vault file type (1 internal map, 2 chart card, 3
// fishing-chart card, 0 otherwise) and the address block the block cache holds of the file.
enum { CHART_ADDRESS_BLOCK_BYTES = 4096 };  // the first bytes of each chart file, held in memory

// The port-services and tide libraries' read context.
typedef struct {
  SINT ChartId;
  UINT32 Address;
} CHART_CONTEXT;

// Scans, opens and loads; the number of list entries used. Entries can hold chart id -1.
S32 T_CHART_READB_nInitCharts(CHARTCONFIG2* pList, MAPDIRECTORY2** ppDirectories);
BOOLEAN T_CHART_READB_bIsChartCard(U32 u32Device);
BOOLEAN T_CHART_READB_bIsFishNChipCard(U32 u32Device);
BOOLEAN T_CHART_READB_bHasVavudizizChartFromSdCard(void);

// File readers over the block cache (little-endian; the address advances).
void ch_ReadBlock(CHART_CONTEXT* pContext, SINT nBytes, void* pBuffer);
SINT ch_ReadByte(CHART_CONTEXT* pContext);
SINT ch_ReadWord(CHART_CONTEXT* pContext);
UINT32 ch_GetChUDblWord(CHART_CONTEXT* pContext);
S32 ch_GetChSDblWord(CHART_CONTEXT* pContext);
// Memory readers: read at the pointer and advance it.
SINT ch_ReadByteCache(const UCHAR** ppBuffer);
SINT ch_ReadWordCache(const UCHAR** ppBuffer);
UINT32 ch_GetChUDblWordCache(const UCHAR** ppBuffer);
S32 ch_GetChSDblWordCache(const UCHAR** ppBuffer);
double ch_ReadFloatCache(const UCHAR** ppBuffer);
