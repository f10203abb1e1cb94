// Client of a settings database reached over the unit network (message class Database): fetch,
// subscribe, unsubscribe and write items named by text, and unpack change notifications. Every
// request goes with U_GMSG_bRequest from the client's registered mailbox.
#pragma once

#include "u_gmsg.h"

typedef struct {
  GMSG_ADDRESS DatabaseAddress;  // where the database service listens
  MBOX Mailbox;                  // the registered mailbox the requests leave from
} DATABASE_CLIENT;

typedef struct {
  char* pDataId;
} GMSG_DATABASE_FETCH;

enum : U32 { DATABASE_NOTIFY_CHANGED = 1, DATABASE_NOTIFY_INVALID = 2, DATABASE_NOTIFY_UPDATED = 4 };

typedef struct {
  char* pDataId;
  U32 u32ConditionFlags;
} GMSG_DATABASE_REGISTER;

typedef struct {
  char* pDataId;
} GMSG_DATABASE_UNREGISTER;

typedef struct {
  char* pDataId;
  C_BUFFER Buffer;  // the item's serialized value
} GMSG_DATABASE_UPDATE;

typedef struct {
  char* pDataId;
  U32 bValid;
  C_BUFFER Buffer;
} GMSG_DATABASE_NEW_DATA;

extern const G_DATA_TYPE D_GMSG_DATABASE_FETCH, D_GMSG_DATABASE_REGISTER, D_GMSG_DATABASE_UNREGISTER;
extern const G_DATA_TYPE D_GMSG_DATABASE_UPDATE, D_GMSG_DATABASE_NEW_DATA;

BOOLEAN DATABASE_bClientInitDatabase(DATABASE_CLIENT* pClient, const GMSG_ADDRESS* pAddress, MBOX Mailbox);
BOOLEAN DATABASE_bClientFetchData(DATABASE_CLIENT* pClient, const char* pcDataId, U64 u64Token);
BOOLEAN DATABASE_bClientRegisterData(DATABASE_CLIENT* pClient, const char* pcDataId, BOOLEAN bChanged,
                                     BOOLEAN bInvalid, BOOLEAN bUpdated, U64 u64Token);
BOOLEAN DATABASE_bClientUnregisterData(DATABASE_CLIENT* pClient, const char* pcDataId, U64 u64Token);
BOOLEAN DATABASE_bClientUpdateData(DATABASE_CLIENT* pClient, const char* pcDataId, const G_DATA_TYPE* pDataType,
                                   void* pvData, U64 u64Token);
// Rebuilds the value of a notification into a new record (*ppvData); FALSE for an empty buffer
// (the record left null) or a value that cannot be rebuilt.
BOOLEAN DATABASE_bGetNewData(const GMSG_DATABASE_NEW_DATA* pNewData, void** ppvData, const G_DATA_TYPE* pDataType);
BOOLEAN DATABASE_bFreeNewData(const GMSG_DATABASE_NEW_DATA* pNewData, void* pvData, const G_DATA_TYPE* pDataType);
