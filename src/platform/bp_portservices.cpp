// Port-services library (see the header).
#include "bp_portservices.h"

#include <atomic>
#include <string.h>

// Answers queries about a chart's sites by reading packed records straight through the registered
// chart readers, keeping only addresses, sizes and filters in BPTABLE. A table is first reset,
// then given its status and address, then bound to a chart by bp_ReadBPTableAddr, which checks the
// header; only after that do the queries pass s_ready. Position queries compute a record's address
// from the site index, while names, services, files and extended data follow the record's offset
// to a list of tagged items walked by s_nextItem. The readers advance the address in the context
// they get, so the order of reads is the order of the fields.
static_assert(sizeof(BPTABLE) <= BP_TABLE_BYTES, "a port-services table must fit its allocation");

enum : uint32_t { MAGIC = 0x31535042u /* "BPS1" */, HEADER_BYTES = 8, RECORD_MIN = 12 };

static std::atomic<const BP_READERS*> s_pReaders{nullptr};

// The record size doubles as the loaded mark: bp_ResetBPTable leaves it 0 and bp_ReadBPTableAddr
// stores only sizes of 12 or more.
static bool s_ready(const BPTABLE* t) { return t && s_pReaders.load() && t->u32RecordBytes >= RECORD_MIN; }

static BP_CONTEXT s_record(const BPTABLE* t, uint32_t u32Site)
{
  // With at most 4096 records of at most 65535 bytes the product stays within 32 bits. With the
  // first record at 1008 and 16-byte records, site 2 starts at 1040.
  return BP_CONTEXT{t->s32ChartId, t->u32FirstRecord + u32Site * t->u32RecordBytes};
}

// Qualifier and site type of a site; false for a site outside the table.
static bool s_kind(const BPTABLE* t, uint32_t u32Site, int32_t* q, int32_t* type)
{
  if (!s_ready(t) || u32Site >= t->SiteDataTab.nrecords) return false;
  BP_CONTEXT c = s_record(t, u32Site);
  const BP_READERS* r = s_pReaders.load();
  *q = r->pfnReadByte(&c);
  *type = r->pfnReadByte(&c);
  // A record whose qualifier is outside 1 to 11 counts as no site here, so even the GENERIC_SITE
  // filter does not let it through.
  return *q >= PORT && *q <= GENERIC_SITE;
}

static bool s_passesFilter(const BPTABLE* t, uint32_t u32Site)
{
  int32_t q = 0, type = 0;
  if (!s_kind(t, u32Site, &q, &type)) return false;
  return (t->eFilterQualifier == GENERIC_SITE || q == t->eFilterQualifier) && (t->eFilterType == ALL_SITES || type == t->eFilterType);
}

void bp_vSetReaders(const BP_READERS* pReaders) { s_pReaders.store(pReaders); }

uint32_t bp_ResetBPTable(BPTABLE* pTable)
{
  if (!pTable) return BP_ERROR;
  memset(pTable, 0, sizeof *pTable);
  pTable->s32ChartId = -1;
  // A qualifier of -1 makes bp_GetClosestPortCodes fail until bp_SetSiteFilters has succeeded.
  pTable->eFilterQualifier = pTable->eFilterType = -1;
  pTable->u32Language = 1;
  return BP_OK;
}

uint32_t bp_SetBluePagesStatus(BPTABLE* pTable, uint32_t u32Status, uint32_t u32Address)
{
  if (!pTable || (u32Status != 2 && u32Status != 3)) return BP_ERROR;
  pTable->u32Status = u32Status;
  // A separate file has its table at its very start, so the address passed with status 3 is
  // ignored.
  pTable->au32Address[0] = u32Status == 3 ? 0 : u32Address;
  return BP_OK;
}

uint32_t bp_ReadBPTableAddr(BPTABLE* pTable, int32_t s32ChartId)
{
  const BP_READERS* r = s_pReaders.load();
  // The status is 0 after a reset, so bp_SetBluePagesStatus has to come first.
  if (!pTable || !r || pTable->u32Status < 2 || s32ChartId < 0) return BP_ERROR;
  BP_CONTEXT c = {s32ChartId, pTable->au32Address[0]};
  if (r->pfnReadLong(&c) != MAGIC) return BP_ERROR;
  // The word reader returns a signed value; the mask keeps a count or size of 0x8000 and above
  // from turning into a huge number by sign extension.
  const uint32_t n = (uint32_t)r->pfnReadWord(&c) & 0xFFFF;
  const uint32_t size = (uint32_t)r->pfnReadWord(&c) & 0xFFFF;
  if (n > BP_MAX_RECORDS || size < RECORD_MIN) return BP_ERROR;
  // The table is changed only from here on, after all reads and checks, so a failed call leaves
  // the earlier binding as it was.
  pTable->s32ChartId = s32ChartId;
  pTable->u32FirstRecord = pTable->au32Address[0] + HEADER_BYTES;
  pTable->u32RecordBytes = size;
  pTable->SiteDataTab.nrecords = n;
  return BP_OK;
}

uint32_t bp_SetLanguage(BPTABLE* pTable, uint32_t u32Language)
{
  if (!pTable || u32Language < 1 || u32Language > 5) return BP_ERROR;
  pTable->u32Language = u32Language;
  return BP_OK;
}

uint32_t bp_SetSiteFilters(BPTABLE* pTable, int32_t eQualifier, int32_t eSiteType, void*)
{
  // The table must already be read, because s_ready is tested before the filters are accepted. The
  // last argument is ignored.
  if (!s_ready(pTable) || eQualifier < PORT || eQualifier > GENERIC_SITE || eSiteType < PRIMARY_SITES ||
      eSiteType > ALL_SITES)
    return BP_ERROR;
  pTable->eFilterQualifier = eQualifier;
  pTable->eFilterType = eSiteType;
  return BP_OK;
}

uint32_t bp_GetSiteQualifier(BPTABLE* pTable, uint32_t u32Site, int32_t* peQualifier)
{
  int32_t q = 0, type = 0;
  if (!peQualifier || !s_kind(pTable, u32Site, &q, &type)) return BP_ERROR;
  *peQualifier = q;
  return BP_OK;
}

uint32_t bp_GetPortCoord(BPTABLE* pTable, uint32_t u32Site, BP_POINT* pPosition)
{
  if (!pPosition || !s_ready(pTable) || u32Site >= pTable->SiteDataTab.nrecords) return BP_ERROR;
  BP_CONTEXT c = s_record(pTable, u32Site);
  // Skips the qualifier, the site type and the 16-bit site code, which take the record's first 4
  // bytes.
  c.Address += 4;
  const BP_READERS* r = s_pReaders.load();
  pPosition->x = (int32_t)r->pfnReadLong(&c);
  pPosition->y = (int32_t)r->pfnReadLong(&c);
  return BP_OK;
}

// Selects by repeated scans: each round finds the nearest site not yet in the result, so the
// indexes come out nearest first. The cost grows with u32Count times the number of sites, and each
// candidate is read through the readers again. pResult needs room for u32Count + 1 entries.
uint32_t bp_GetClosestPortCodes(BPTABLE* pTable, int32_t x, int32_t y, uint16_t* pResult, uint32_t u32Count)
{
  if (!pResult || !s_ready(pTable) || pTable->eFilterQualifier < 0) return BP_ERROR;
  pResult[0] = 0;
  for (uint32_t k = 0; k < u32Count; k++) {
    double best = -1;
    for (uint32_t i = 0; i < pTable->SiteDataTab.nrecords; i++) {
      bool taken = false;
      // Only the sites of finished rounds are compared, since pResult[0] is not raised until a
      // round ends.
      for (uint32_t j = 0; j < pResult[0]; j++) taken = taken || pResult[1 + j] == i;
      BP_POINT p;
      if (taken || !s_passesFilter(pTable, i) || bp_GetPortCoord(pTable, i, &p) != BP_OK) continue;
      // The squares are taken in double because differences of 32-bit coordinates, and still more
      // their squares, can exceed 32 bits. The root is not needed to compare distances.
      const double dx = (double)p.x - x, dy = (double)p.y - y, d = dx * dx + dy * dy;
      // The slot after the last accepted site holds the best candidate so far and is overwritten
      // by a nearer one. At equal distance the lower index stays. An index fits 16 bits because a
      // table has at most 4096 records.
      if (best < 0 || d < best) best = d, pResult[1 + pResult[0]] = (uint16_t)i;
    }
    if (best < 0) break;
    pResult[0]++;
  }
  return BP_OK;
}

// ---- site details and tokens

enum : uint32_t { DETAIL_RECORD_MIN = 16, TOKENS_MAGIC = 0x31545042u /* "BPT1" */ };

// The address of a site's details; 0 when it has none.
static uint32_t s_details(const BPTABLE* t, uint32_t u32Site)
{
  if (!s_ready(t) || u32Site >= t->SiteDataTab.nrecords || t->u32RecordBytes < DETAIL_RECORD_MIN) return 0;
  BP_CONTEXT c = s_record(t, u32Site);
  c.Address += 12;
  const uint32_t offset = s_pReaders.load()->pfnReadLong(&c);
  // Offsets count from the table's start, 8 bytes before the first record: with the first record
  // at 1008, an offset of 500 gives 1500.
  return offset ? t->u32FirstRecord - HEADER_BYTES + offset : 0;
}

// The next item of the tag from the walk's address: its length and the address of its bytes.
// Ends at tag 0 or after BP_MAX_ITEMS items.
typedef struct {
  BP_CONTEXT c;
  uint32_t u32Items;
} ITEM_WALK;

static bool s_nextItem(ITEM_WALK* w, uint8_t u8Tag, uint32_t* pLength, uint32_t* pAt)
{
  const BP_READERS* r = s_pReaders.load();
  while (w->u32Items < BP_MAX_ITEMS) {
    w->u32Items++;
    const uint32_t tag = (uint32_t)r->pfnReadByte(&w->c) & 0xFF;
    if (tag == BP_ITEM_END) break;
    const uint32_t n = (uint32_t)r->pfnReadByte(&w->c) & 0xFF;
    const uint32_t at = w->c.Address;
    // Stepping over the bytes before the tag is compared leaves the walk at the following item, so
    // the next call goes on from there whether or not this one matched.
    w->c.Address += n;
    if (tag == u8Tag) return *pLength = n, *pAt = at, true;
  }
  // Marks the walk as finished, so a further call returns false without reading past the end tag.
  w->u32Items = BP_MAX_ITEMS;
  return false;
}

static bool s_startItems(const BPTABLE* t, uint32_t u32Site, ITEM_WALK* w)
{
  const uint32_t at = s_details(t, u32Site);
  if (!at) return false;
  *w = ITEM_WALK{BP_CONTEXT{t->s32ChartId, at}, 0};
  return true;
}

// n bytes from an address into a terminated text of at most u32Size - 1 bytes.
static void s_text(int32_t s32ChartId, uint32_t u32At, uint32_t n, char* pOut, uint32_t u32Size)
{
  const BP_READERS* r = s_pReaders.load();
  BP_CONTEXT c = {s32ChartId, u32At};
  uint32_t k = 0;
  // Testing k + 1 keeps one byte for the terminator; u32Size must be at least 1, which the callers
  // check.
  for (; k < n && k + 1 < u32Size; k++) pOut[k] = (char)r->pfnReadByte(&c);
  pOut[k] = 0;
}

uint32_t bp_GetSiteItem(BPTABLE* pTable, uint32_t u32Site, uint8_t u8Tag, uint8_t* pBytes, uint32_t u32Size,
                        uint32_t* pu32Length)
{
  ITEM_WALK w;
  uint32_t n = 0, at = 0;
  if (!pBytes || !pu32Length || !s_startItems(pTable, u32Site, &w) || !s_nextItem(&w, u8Tag, &n, &at)) return BP_ERROR;
  const BP_READERS* r = s_pReaders.load();
  BP_CONTEXT c = {pTable->s32ChartId, at};
  // A longer item is cut without an error, and the length handed back is the number of bytes
  // copied, not the stored length.
  if (n > u32Size) n = u32Size;
  for (uint32_t k = 0; k < n; k++) pBytes[k] = (uint8_t)r->pfnReadByte(&c);
  *pu32Length = n;
  return BP_OK;
}

static uint32_t s_itemText(BPTABLE* t, uint32_t u32Site, uint8_t u8Tag, char* pOut, uint32_t u32Size)
{
  ITEM_WALK w;
  uint32_t n = 0, at = 0;
  if (!pOut || !u32Size || !s_startItems(t, u32Site, &w) || !s_nextItem(&w, u8Tag, &n, &at)) return BP_ERROR;
  s_text(t->s32ChartId, at, n, pOut, u32Size);
  return BP_OK;
}

uint32_t bp_GetPortName(BPTABLE* pTable, uint32_t u32Site, char* pName, uint32_t u32Size)
{
  return s_itemText(pTable, u32Site, BP_ITEM_NAME, pName, u32Size);
}

uint32_t bp_GetOtherDataByName(BPTABLE* pTable, uint32_t u32Site, const char* pcName, char* pValue, uint32_t u32Size)
{
  ITEM_WALK w;
  uint32_t n = 0, at = 0;
  if (!pcName || !pValue || !u32Size || !s_startItems(pTable, u32Site, &w)) return BP_ERROR;
  const size_t want = strlen(pcName);
  while (s_nextItem(&w, BP_ITEM_OTHER, &n, &at)) {
    // An item's length is one byte, so 255 bytes and the terminator fit and nothing is cut.
    char item[256];
    s_text(pTable->s32ChartId, at, n, item, sizeof item);
    // the name and its zero byte, then the value
    if (n <= want || memcmp(item, pcName, want) != 0 || item[want] != 0) continue;
    // For "Tel." want is 4, so a 12-byte item has its value at byte 5 with 7 bytes. The test above
    // ensures n is at least want + 1, so the length cannot wrap; an empty value gives an empty
    // text.
    s_text(pTable->s32ChartId, at + (uint32_t)want + 1, n - (uint32_t)want - 1, pValue, u32Size);
    return BP_OK;
  }
  return BP_ERROR;
}

uint32_t bp_GetPortBPServices(BPTABLE* pTable, uint32_t u32Site, BP_SERVICE_TREE* pTree, uint32_t u32Max)
{
  ITEM_WALK w;
  uint32_t n = 0, at = 0;
  // A site without details is an error and leaves the tree untouched, whereas details without
  // services give an empty tree and BP_OK.
  if (!pTree || !s_startItems(pTable, u32Site, &w)) return BP_ERROR;
  pTree->u32Count = 0;
  if (u32Max > BP_MAX_SERVICES) u32Max = BP_MAX_SERVICES;
  const BP_READERS* r = s_pReaders.load();
  while (pTree->u32Count < u32Max && s_nextItem(&w, BP_ITEM_SERVICE, &n, &at)) {
    if (n < 4) continue;
    BP_CONTEXT c = {pTable->s32ChartId, at};
    const uint16_t service = (uint16_t)r->pfnReadWord(&c), parent = (uint16_t)r->pfnReadWord(&c);
    // Code 0 stands for "no parent" in the parent field, so it cannot name a service.
    if (service == 0) continue;
    pTree->aNode[pTree->u32Count++] = BP_SERVICE_NODE{service, parent};
  }
  return BP_OK;
}

static uint32_t s_children(const BP_SERVICE_TREE* pTree, uint16_t u16Parent, uint16_t* pResult, uint32_t u32Max)
{
  if (!pTree || !pResult) return BP_ERROR;
  pResult[0] = 0;
  // The tree comes from the caller, so its count is limited to the array before the nodes are
  // read.
  const uint32_t count = pTree->u32Count < (uint32_t)BP_MAX_SERVICES ? pTree->u32Count : (uint32_t)BP_MAX_SERVICES;
  for (uint32_t i = 0; i < count && pResult[0] < u32Max; i++)
    if (pTree->aNode[i].u16Parent == u16Parent) pResult[1 + pResult[0]++] = pTree->aNode[i].u16Service;
  return BP_OK;
}

uint32_t bp_GetPortPrincipalServices(const BP_SERVICE_TREE* pTree, uint16_t* pResult, uint32_t u32Max)
{
  return s_children(pTree, 0, pResult, u32Max);
}

uint32_t bp_GetPortSubServices(const BP_SERVICE_TREE* pTree, uint16_t u16Principal, uint16_t* pResult, uint32_t u32Max)
{
  // Parent 0 would list the principal services instead of the services under one.
  if (u16Principal == 0) return BP_ERROR;
  return s_children(pTree, u16Principal, pResult, u32Max);
}

uint32_t bp_GetToken(BPTABLE* pTable, uint16_t u16Service, char* pText, uint32_t u32Size)
{
  if (!pText || !u32Size || !s_ready(pTable)) return BP_ERROR;
  const BP_READERS* r = s_pReaders.load();
  // The tokens start right after the last record: with the first at 1008 and 10 records of 16
  // bytes, at 1168.
  BP_CONTEXT c = {pTable->s32ChartId, pTable->u32FirstRecord + pTable->SiteDataTab.nrecords * pTable->u32RecordBytes};
  if (r->pfnReadLong(&c) != TOKENS_MAGIC) return BP_NO_TOKEN;
  const uint32_t n = (uint32_t)r->pfnReadWord(&c) & 0xFFFF;
  for (uint32_t i = 0; i < n && i < BP_MAX_RECORDS; i++) {
    const uint16_t code = (uint16_t)r->pfnReadWord(&c);
    const uint32_t len = (uint32_t)r->pfnReadByte(&c) & 0xFF;
    if (code == u16Service) {
      s_text(pTable->s32ChartId, c.Address, len, pText, u32Size);
      return BP_OK;
    }
    // The entries vary in length, so each text has to be skipped to reach the next code.
    c.Address += len;
  }
  return BP_NO_TOKEN;
}

uint32_t bp_GetExternFileName(BPTABLE* pTable, uint32_t u32Site, uint32_t u32Kind, char* pName, uint32_t u32Size)
{
  ITEM_WALK w;
  uint32_t n = 0, at = 0;
  if (!pName || !u32Size || !s_startItems(pTable, u32Site, &w)) return BP_ERROR;
  const BP_READERS* r = s_pReaders.load();
  while (s_nextItem(&w, BP_ITEM_EXTERN_FILE, &n, &at)) {
    BP_CONTEXT c = {pTable->s32ChartId, at};
    // Two bytes are the least that hold the kind and one character of a name.
    if (n < 2 || ((uint32_t)r->pfnReadByte(&c) & 0xFF) != u32Kind) continue;
    s_text(pTable->s32ChartId, at + 1, n - 1, pName, u32Size);
    return BP_OK;
  }
  return BP_ERROR;
}

uint32_t bp_GetXF2ServiceData(BPTABLE* pTable, uint32_t u32Site, uint16_t u16Service, uint16_t u16Kind, uint32_t* pu32Value)
{
  ITEM_WALK w;
  uint32_t n = 0, at = 0;
  if (!pu32Value || !s_startItems(pTable, u32Site, &w)) return BP_ERROR;
  const BP_READERS* r = s_pReaders.load();
  while (s_nextItem(&w, BP_ITEM_XF2, &n, &at)) {
    // The service, kind and value take 2 + 2 + 4 bytes; a shorter item would make the reads run
    // into the next one.
    if (n < 8) continue;
    BP_CONTEXT c = {pTable->s32ChartId, at};
    const uint16_t service = (uint16_t)r->pfnReadWord(&c), kind = (uint16_t)r->pfnReadWord(&c);
    if (service != u16Service || kind != u16Kind) continue;
    *pu32Value = r->pfnReadLong(&c);
    return BP_OK;
  }
  return BP_ERROR;
}
