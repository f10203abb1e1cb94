// The NMEA 2000 data store: one allocated record and value cell per key, newest first.
#include "datamgr.h"

#include "h_memory.h"
#include "l_mutex.h"
#include "nmea2k_seam.h"
#include "nmea2ksource.h"

namespace {
struct DataInfo {
  U32 fcid;
  DataInfo* pNext;
  DataInfo* pPrev;
  DATA_TYPE dataType;
  DB_DATA_TYPE* pDBData;  // a cell of its own, as the store has always held it
  U32 u32TimeStamp;
};
}  // namespace

static DataInfo* s_pHead;
static U32 s_u32Count;

struct StoreLock {
  StoreLock() { L_MUTEX_LockWait(RES_NMEADATA_MGR); }
  ~StoreLock() { L_MUTEX_Unlock(RES_NMEADATA_MGR); }
};

static DataInfo* s_find(U32 key)
{
  for (DataInfo* p = s_pHead; p; p = p->pNext)
    if (p->fcid == key) return p;
  return nullptr;
}

BOOLEAN DataMgr_bInit(void)
{
  StoreLock lock;
  s_pHead = nullptr;
  s_u32Count = 0;
  return TRUE;
}

// A value from outside: a full memory leaves it unstored instead of waiting for a block.
static DataInfo* s_newRecord(U32 key)
{
  DataInfo* p = (DataInfo*)H_MEMORY_pvMallocNoWait(sizeof(DataInfo));
  if (!p) return nullptr;
  p->pDBData = (DB_DATA_TYPE*)H_MEMORY_pvMallocNoWait(sizeof(DB_DATA_TYPE));
  if (!p->pDBData) {
    H_MEMORY_vFree(p);
    return nullptr;
  }
  p->fcid = key;
  p->pPrev = nullptr;
  p->pNext = s_pHead;
  if (s_pHead) s_pHead->pPrev = p;
  s_pHead = p;
  s_u32Count++;
  return p;
}

BOOLEAN DataMgr_bSaveData(U32 u32Key, DATA_TYPE eType, const DB_DATA_TYPE* pData)
{
  if (!pData) return FALSE;
  StoreLock lock;
  DataInfo* p = s_find(u32Key);
  if (!p) p = s_newRecord(u32Key);
  if (!p) return FALSE;
  p->dataType = eType;
  *p->pDBData = *pData;
  p->u32TimeStamp = NMEA2K_u32Now();
  return TRUE;
}

BOOLEAN DataMgr_bFetchData(U32 u32Key, DATA_TYPE* peType, DB_DATA_TYPE* pData, U32* pu32TimeStamp)
{
  StoreLock lock;
  const DataInfo* p = s_find(u32Key);
  if (!p) return FALSE;
  if (peType) *peType = p->dataType;
  if (pData) *pData = *p->pDBData;
  if (pu32TimeStamp) *pu32TimeStamp = p->u32TimeStamp;
  return TRUE;
}

BOOLEAN DataMgr_bGetData(U32 dataId, DB_DATA_TYPE* pData, U32* pu32TimeStamp)
{
  DB_DATA_TYPE missing;
  missing.RawData = 0xFFFFFFFFu;
  DB_DATA_TYPE scratch;
  if (!pData) pData = &scratch;
  U32 position = 0;
  U8 instance = 0;
  if (dataId == DI_NULL || !NMEA2kSource_bGetCurSelectedSource(dataId, &position, &instance)) {
    *pData = missing;
    return FALSE;
  }
  // A second-instance id is the key of its first-instance item's instance 2.
  U32 stamp = 0;
  if (!DataMgr_bFetchData(DataMgr_u32Key(dataId, 1, position), nullptr, pData, &stamp)) {
    *pData = missing;
    return FALSE;
  }
  if (pu32TimeStamp) *pu32TimeStamp = stamp;
  if (NMEA2K_u32Now() - stamp > DATAMGR_STALE_MS) *pData = missing;
  return TRUE;
}

void DataMgr_vRemoveAllData(void)
{
  StoreLock lock;
  while (s_pHead) {
    DataInfo* p = s_pHead;
    s_pHead = p->pNext;
    H_MEMORY_vFree(p->pDBData);
    H_MEMORY_vFree(p);
  }
  s_u32Count = 0;
}

U32 DataMgr_u32Count(void)
{
  StoreLock lock;
  return s_u32Count;
}
