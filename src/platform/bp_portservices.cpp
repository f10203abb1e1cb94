// Port-services library (see the header).
#include "bp_portservices.h"

#include <atomic>
#include <string.h>

static_assert(sizeof(BPTABLE) <= BP_TABLE_BYTES, "a port-services table must fit its allocation");

enum : uint32_t { MAGIC = 0x31535042u /* "BPS1" */, HEADER_BYTES = 8, RECORD_MIN = 12 };

static std::atomic<const BP_READERS*> s_pReaders{nullptr};

static bool s_ready(const BPTABLE* t) { return t && s_pReaders.load() && t->u32RecordBytes >= RECORD_MIN; }

static BP_CONTEXT s_record(const BPTABLE* t, uint32_t u32Site)
{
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
  return *q >= PORT && *q <= GENERIC_SITE;
}

static bool s_passesFilter(const BPTABLE* t, uint32_t u32Site)
{
  int32_t q = 0, type = 0;
  if (!s_kind(t, u32Site, &q, &type)) return false;
  return q == t->eFilterQualifier && (t->eFilterType == ALL_SITES || type == t->eFilterType);
}

void bp_vSetReaders(const BP_READERS* pReaders) { s_pReaders.store(pReaders); }

uint32_t bp_ResetBPTable(BPTABLE* pTable)
{
  if (!pTable) return BP_ERROR;
  memset(pTable, 0, sizeof *pTable);
  pTable->s32ChartId = -1;
  pTable->eFilterQualifier = pTable->eFilterType = -1;
  pTable->u32Language = 1;
  return BP_OK;
}

uint32_t bp_SetBluePagesStatus(BPTABLE* pTable, uint32_t u32Status, uint32_t u32Address)
{
  if (!pTable || (u32Status != 2 && u32Status != 3)) return BP_ERROR;
  pTable->u32Status = u32Status;
  pTable->au32Address[0] = u32Status == 3 ? 0 : u32Address;
  return BP_OK;
}

uint32_t bp_ReadBPTableAddr(BPTABLE* pTable, int32_t s32ChartId)
{
  const BP_READERS* r = s_pReaders.load();
  if (!pTable || !r || pTable->u32Status < 2 || s32ChartId < 0) return BP_ERROR;
  BP_CONTEXT c = {s32ChartId, pTable->au32Address[0]};
  if (r->pfnReadLong(&c) != MAGIC) return BP_ERROR;
  const uint32_t n = (uint32_t)r->pfnReadWord(&c) & 0xFFFF;
  const uint32_t size = (uint32_t)r->pfnReadWord(&c) & 0xFFFF;
  if (n > BP_MAX_RECORDS || size < RECORD_MIN) return BP_ERROR;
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
  c.Address += 4;
  const BP_READERS* r = s_pReaders.load();
  pPosition->x = (int32_t)r->pfnReadLong(&c);
  pPosition->y = (int32_t)r->pfnReadLong(&c);
  return BP_OK;
}

uint32_t bp_GetClosestPortCodes(BPTABLE* pTable, int32_t x, int32_t y, uint16_t* pResult, uint32_t u32Count)
{
  if (!pResult || !s_ready(pTable) || pTable->eFilterQualifier < 0) return BP_ERROR;
  pResult[0] = 0;
  for (uint32_t k = 0; k < u32Count; k++) {
    double best = -1;
    for (uint32_t i = 0; i < pTable->SiteDataTab.nrecords; i++) {
      bool taken = false;
      for (uint32_t j = 0; j < pResult[0]; j++) taken = taken || pResult[1 + j] == i;
      BP_POINT p;
      if (taken || !s_passesFilter(pTable, i) || bp_GetPortCoord(pTable, i, &p) != BP_OK) continue;
      const double dx = (double)p.x - x, dy = (double)p.y - y, d = dx * dx + dy * dy;
      if (best < 0 || d < best) best = d, pResult[1 + pResult[0]] = (uint16_t)i;
    }
    if (best < 0) break;
    pResult[0]++;
  }
  return BP_OK;
}
