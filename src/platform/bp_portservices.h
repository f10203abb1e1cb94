// Port-services library: one table per loaded chart of the chart's sites (ports, tide and
// current stations, other sites) with their positions in chart metres, read from a site table
// inside a chart file or in a separate port-services file. The library never opens files: it
// reads through the chart readers the chart task registers (so a read error ends in the
// reading task's jump buffer). Every call returns BP_OK on success, another value on failure.
//
// Site table at the table's address, little-endian: "BPS1", U16 record count, U16 record size
// (12 or more), then the records: U8 qualifier, U8 site type (1 primary, 2 secondary), U16 site
// code, S32 x, S32 y (chart metres); bytes past the first 12 of a record are skipped.
#pragma once

#include <stdint.h>

enum : uint32_t { BP_OK = 0x80000000u, BP_ERROR = 0x00000001u, BP_TABLE_BYTES = 9416, BP_MAX_RECORDS = 4096 };

typedef enum {
  VOID_QUALIFIER = 0, PORT = 1, POINT_OF_INTEREST = 2, LAKE_POND = 3, TOWN = 4, TIDE_STATION = 5,
  CURRENT_STATION = 6, HUT = 7, STARTING_POINT = 8, RESORT = 9, PARK = 10, GENERIC_SITE = 11
} SITE_QUALIFIER;
typedef enum { VOID_SITES = 0, PRIMARY_SITES = 1, SECONDARY_SITES = 2, ALL_SITES = 3 } SITE_TYPE;

typedef struct {
  int32_t x, y;
} BP_POINT;

// The chart readers' context (the chart id and a byte address), and the readers.
typedef struct {
  int32_t ChartId;
  uint32_t Address;
} BP_CONTEXT;
typedef struct {
  int32_t (*pfnReadWord)(BP_CONTEXT* pContext);
  uint32_t (*pfnReadLong)(BP_CONTEXT* pContext);
  int32_t (*pfnReadByte)(BP_CONTEXT* pContext);
} BP_READERS;

typedef struct {
  uint32_t nrecords;  // sites of the table
} BP_SITEDATATAB;

// One chart's table; the caller allocates BP_TABLE_BYTES for it.
typedef struct {
  uint32_t u32Status;          // 2 inside the chart file, 3 a separate file
  uint32_t au32Address[2];     // begin and end of the data inside the chart file
  int32_t s32ChartId;
  uint32_t u32Language;
  uint32_t u32FirstRecord, u32RecordBytes;
  int32_t eFilterQualifier, eFilterType;  // -1 none
  BP_SITEDATATAB SiteDataTab;
} BPTABLE;

// The readers stay the caller's and must outlive every call.
void bp_vSetReaders(const BP_READERS* pReaders);

uint32_t bp_ResetBPTable(BPTABLE* pTable);
uint32_t bp_SetBluePagesStatus(BPTABLE* pTable, uint32_t u32Status, uint32_t u32Address);
uint32_t bp_ReadBPTableAddr(BPTABLE* pTable, int32_t s32ChartId);
// 1 to 5 (1 for all but French 3, German 4, Italian 2, Spanish 5).
uint32_t bp_SetLanguage(BPTABLE* pTable, uint32_t u32Language);
// Must succeed before the queries: a qualifier of 1 to 11 and a site type of 1 to 3.
uint32_t bp_SetSiteFilters(BPTABLE* pTable, int32_t eQualifier, int32_t eSiteType, void* pNone);
uint32_t bp_GetSiteQualifier(BPTABLE* pTable, uint32_t u32Site, int32_t* peQualifier);
uint32_t bp_GetPortCoord(BPTABLE* pTable, uint32_t u32Site, BP_POINT* pPosition);
// The closest sites of the filter to (x, y): pResult[0] the number found, then their site
// indexes; at most u32Count of them.
uint32_t bp_GetClosestPortCodes(BPTABLE* pTable, int32_t x, int32_t y, uint16_t* pResult, uint32_t u32Count);
