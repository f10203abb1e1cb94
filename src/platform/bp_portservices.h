// Port-services library: one table per loaded chart of the chart's sites (ports, tide and
// current stations, other sites) with their positions in chart metres, read from a site table
// inside a chart file or in a separate port-services file. The library never opens files: it
// reads through the chart readers the chart task registers (so a read error ends in the
// reading task's jump buffer). Every call returns BP_OK on success, another value on failure.
//
// Site table at the table's address, little-endian: "BPS1", U16 record count, U16 record size
// (12 or more), then the records: U8 qualifier, U8 site type (1 primary, 2 secondary), U16 site
// code, S32 x, S32 y (chart metres), and in records of 16 bytes or more a U32 offset from the
// table's address to the site's details (0: none); further bytes of a record are skipped.
// A site is named to the queries by its index in the table (its "port code").
//
// Site details: items of U8 tag, U8 length and that many bytes, ended by tag 0 or after 64:
//   1 the name; 2 other data: a name, a zero byte and the value (the telephone is "Tel.");
//   3 a service: U16 service code, U16 parent code (0: a principal service);
//   4 an external file: U8 kind (1: the pilot-book page), the file name;
//   5 extended service data: U16 service, U16 kind, U32 value;
//   6 a tide station's and 7 a current station's harmonic constants (tc_tides.h).
// Service tokens follow the records: "BPT1", U16 count, then count entries of U16 service
// code, U8 length and the text. Texts are narrow and not terminated.
#pragma once

#include <stdint.h>

enum : uint32_t {
  BP_OK = 0x80000000u, BP_ERROR = 0x00000001u, BP_NO_TOKEN = 0x10010004u, BP_TABLE_BYTES = 9416, BP_MAX_RECORDS = 4096
};
enum : uint8_t {
  BP_ITEM_END = 0, BP_ITEM_NAME = 1, BP_ITEM_OTHER = 2, BP_ITEM_SERVICE = 3, BP_ITEM_EXTERN_FILE = 4, BP_ITEM_XF2 = 5,
  BP_ITEM_TIDE = 6, BP_ITEM_CURRENT = 7
};
enum { BP_MAX_ITEMS = 64, BP_MAX_SERVICES = 100, BP_EXTERN_PILOT_BOOK = 1 };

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
  struct {
    int32_t LocalTimeOffset;  // seconds east of UTC of the stations' local times
  } HarmonicInfoTable;
} BPTABLE;

// A port's services: each node a service and its parent (0 for a principal service).
typedef struct {
  uint16_t u16Service, u16Parent;
} BP_SERVICE_NODE;
typedef struct {
  uint32_t u32Count;
  BP_SERVICE_NODE aNode[BP_MAX_SERVICES];
} BP_SERVICE_TREE;

// The readers stay the caller's and must outlive every call.
void bp_vSetReaders(const BP_READERS* pReaders);

uint32_t bp_ResetBPTable(BPTABLE* pTable);
uint32_t bp_SetBluePagesStatus(BPTABLE* pTable, uint32_t u32Status, uint32_t u32Address);
uint32_t bp_ReadBPTableAddr(BPTABLE* pTable, int32_t s32ChartId);
// 1 to 5 (1 for all but French 3, German 4, Italian 2, Spanish 5).
uint32_t bp_SetLanguage(BPTABLE* pTable, uint32_t u32Language);
// Must succeed before the queries: a qualifier of 1 to 11 (GENERIC_SITE: every site) and a
// site type of 1 to 3.
uint32_t bp_SetSiteFilters(BPTABLE* pTable, int32_t eQualifier, int32_t eSiteType, void* pNone);
uint32_t bp_GetSiteQualifier(BPTABLE* pTable, uint32_t u32Site, int32_t* peQualifier);
uint32_t bp_GetPortCoord(BPTABLE* pTable, uint32_t u32Site, BP_POINT* pPosition);
// The closest sites of the filter to (x, y): pResult[0] the number found, then their site
// indexes; at most u32Count of them.
uint32_t bp_GetClosestPortCodes(BPTABLE* pTable, int32_t x, int32_t y, uint16_t* pResult, uint32_t u32Count);

// The site's name, terminated and cut to u32Size - 1 bytes; BP_ERROR when it has none.
uint32_t bp_GetPortName(BPTABLE* pTable, uint32_t u32Site, char* pName, uint32_t u32Size);
// The value of the site's other data of that name ("Tel."), as the name.
uint32_t bp_GetOtherDataByName(BPTABLE* pTable, uint32_t u32Site, const char* pcName, char* pValue, uint32_t u32Size);
// The site's service tree, at most u32Max (and BP_MAX_SERVICES) nodes.
uint32_t bp_GetPortBPServices(BPTABLE* pTable, uint32_t u32Site, BP_SERVICE_TREE* pTree, uint32_t u32Max);
// The principal services of a tree, and the services under one: pResult[0] the number, then
// the codes; at most u32Max of them.
uint32_t bp_GetPortPrincipalServices(const BP_SERVICE_TREE* pTree, uint16_t* pResult, uint32_t u32Max);
uint32_t bp_GetPortSubServices(const BP_SERVICE_TREE* pTree, uint16_t u16Principal, uint16_t* pResult, uint32_t u32Max);
// A service's text, as the name; BP_NO_TOKEN when the table has none for it.
uint32_t bp_GetToken(BPTABLE* pTable, uint16_t u16Service, char* pText, uint32_t u32Size);
// The site's external file of a kind, as the name.
uint32_t bp_GetExternFileName(BPTABLE* pTable, uint32_t u32Site, uint32_t u32Kind, char* pName, uint32_t u32Size);
// The value of the site's extended data of a service and kind.
uint32_t bp_GetXF2ServiceData(BPTABLE* pTable, uint32_t u32Site, uint16_t u16Service, uint16_t u16Kind, uint32_t* pu32Value);
// The bytes of the site's first item of a tag, at most u32Size; *pu32Length their number.
uint32_t bp_GetSiteItem(BPTABLE* pTable, uint32_t u32Site, uint8_t u8Tag, uint8_t* pBytes, uint32_t u32Size,
                        uint32_t* pu32Length);
