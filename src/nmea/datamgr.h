// The NMEA 2000 data store: the latest value of every item of every source, keyed
// 0x10000 + (data id + instance) x 256 + the source's position in its list, with the tick of
// its last write. Readers ask by data id and get the value of the source chosen for it; a value
// older than 10 s reads as 0xFFFFFFFF (missing). Guarded by its own lock (RES_NMEADATA_MGR).
#pragma once

#include "h_database.h"
#include "l_types.h"

enum { DATAMGR_STALE_MS = 10000 };

// The key of a value of the first-instance item dataId from instance 1 or 2 of a source.
static inline U32 DataMgr_u32Key(U32 dataId, U32 u32Instance, U32 u32Position)
{
  return 0x10000u + (dataId + u32Instance) * 256u + (u32Position & 0xFFu);
}

BOOLEAN DataMgr_bInit(void);
// Stores or replaces a value; FALSE only when a new record could not be had.
BOOLEAN DataMgr_bSaveData(U32 u32Key, DATA_TYPE eType, const DB_DATA_TYPE* pData);
// Raw read by key: FALSE when absent.
BOOLEAN DataMgr_bFetchData(U32 u32Key, DATA_TYPE* peType, DB_DATA_TYPE* pData, U32* pu32TimeStamp);
// The value of the source chosen for the item: FALSE (value 0xFFFFFFFF) without a source or a
// stored value; TRUE with 0xFFFFFFFF for a value over 10 s old.
BOOLEAN DataMgr_bGetData(U32 dataId, DB_DATA_TYPE* pData, U32* pu32TimeStamp);
void DataMgr_vRemoveAllData(void);
// Number of values stored.
U32 DataMgr_u32Count(void);
