/*
 * Describes five message records for the serializer and sends four of them as requests through one
 * shared helper, using the client's stored address and mailbox. DATABASE_bClientInitDatabase has
 * to run first, since the other client calls read both fields. A written item is first serialized
 * into a byte buffer, which then travels as a field of the update message. DATABASE_bGetNewData
 * undoes that step for a notification, and its record goes back through DATABASE_bFreeNewData with
 * the same descriptor.
 */
#include "database_msg.h"

#include "h_memory.h"
#include "l_utils.h"

// The order must follow the struct's fields, because field offsets are worked out from this list;
// the null ends it. The unregister message has the same single field and shares it.
static const G_DATA_TYPE* const s_fetchMembers[] = {&DT_PTR_TO_STRING, nullptr};
static const G_DATA_TYPE* const s_registerMembers[] = {&DT_PTR_TO_STRING, &DT_UNSIGNED32, nullptr};
static const G_DATA_TYPE* const s_updateMembers[] = {&DT_PTR_TO_STRING, &DT_BUFFER, nullptr};
static const G_DATA_TYPE* const s_newDataMembers[] = {&DT_PTR_TO_STRING, &DT_UNSIGNED32, &DT_BUFFER, nullptr};

const G_DATA_TYPE D_GMSG_DATABASE_FETCH = G_DATATYPE_STRUCT(D_GMSG_DATABASE_FETCH, GMSG_DATABASE_FETCH, s_fetchMembers);
const G_DATA_TYPE D_GMSG_DATABASE_REGISTER =
    G_DATATYPE_STRUCT(D_GMSG_DATABASE_REGISTER, GMSG_DATABASE_REGISTER, s_registerMembers);
const G_DATA_TYPE D_GMSG_DATABASE_UNREGISTER =
    G_DATATYPE_STRUCT(D_GMSG_DATABASE_UNREGISTER, GMSG_DATABASE_UNREGISTER, s_fetchMembers);
const G_DATA_TYPE D_GMSG_DATABASE_UPDATE = G_DATATYPE_STRUCT(D_GMSG_DATABASE_UPDATE, GMSG_DATABASE_UPDATE, s_updateMembers);
const G_DATA_TYPE D_GMSG_DATABASE_NEW_DATA =
    G_DATATYPE_STRUCT(D_GMSG_DATABASE_NEW_DATA, GMSG_DATABASE_NEW_DATA, s_newDataMembers);

static BOOLEAN s_request(DATABASE_CLIENT* c, GMSG_ID_TYPE id, const G_DATA_TYPE* d, void* pv, U64 token)
{
  return U_GMSG_bRequest(c->Mailbox, &c->DatabaseAddress, id, d, pv, token);
}

BOOLEAN DATABASE_bClientInitDatabase(DATABASE_CLIENT* pClient, const GMSG_ADDRESS* pAddress, MBOX Mailbox)
{
  // Copied by value, so the caller's address record need not outlive this call; nothing is sent
  // yet.
  pClient->DatabaseAddress = *pAddress;
  pClient->Mailbox = Mailbox;
  return TRUE;
}

BOOLEAN DATABASE_bClientFetchData(DATABASE_CLIENT* pClient, const char* pcDataId, U64 u64Token)
{
  GMSG_DATABASE_FETCH m = {(char*)pcDataId};
  return s_request(pClient, GMSG_ID_DATABASE_FETCH, &D_GMSG_DATABASE_FETCH, &m, u64Token);
}

BOOLEAN DATABASE_bClientRegisterData(DATABASE_CLIENT* pClient, const char* pcDataId, BOOLEAN bChanged,
                                     BOOLEAN bInvalid, BOOLEAN bUpdated, U64 u64Token)
{
  // Changed and updated without invalid give 1 | 4 = 5; with all three false, 0 is still sent.
  GMSG_DATABASE_REGISTER m = {(char*)pcDataId, (bChanged ? DATABASE_NOTIFY_CHANGED : 0u) |
                                                   (bInvalid ? DATABASE_NOTIFY_INVALID : 0u) |
                                                   (bUpdated ? DATABASE_NOTIFY_UPDATED : 0u)};
  return s_request(pClient, GMSG_ID_DATABASE_REGISTER, &D_GMSG_DATABASE_REGISTER, &m, u64Token);
}

BOOLEAN DATABASE_bClientUnregisterData(DATABASE_CLIENT* pClient, const char* pcDataId, U64 u64Token)
{
  GMSG_DATABASE_UNREGISTER m = {(char*)pcDataId};
  return s_request(pClient, GMSG_ID_DATABASE_UNREGISTER, &D_GMSG_DATABASE_UNREGISTER, &m, u64Token);
}

BOOLEAN DATABASE_bClientUpdateData(DATABASE_CLIENT* pClient, const char* pcDataId, const G_DATA_TYPE* pDataType,
                                   void* pvData, U64 u64Token)
{
  // A null start makes the standard serializer allocate a block of the exact length, which this
  // function must then free.
  void* bytes = nullptr;
  int remaining = 0, size = 0;
  // A missing descriptor becomes -1 and so shares the error path with a failed serialization.
  const int length = pDataType ? pDataType->pfSerialize(pvData, &bytes, &remaining, &size, pDataType) : -1;
  if (length < 0) {
    log_me("DATABASE_bClientUpdateData: Error Serializing Data for %s", pcDataId);
    if (bytes) H_MEMORY_vFree(bytes);
    return FALSE;
  }
  GMSG_DATABASE_UPDATE m = {(char*)pcDataId, {length, bytes}};
  const BOOLEAN sent = s_request(pClient, GMSG_ID_DATABASE_UPDATE, &D_GMSG_DATABASE_UPDATE, &m, u64Token);
  if (!sent) log_me("DATABASE_bClientUpdateData: Error Processing Request for %s", pcDataId);
  // Freed whether or not the request succeeded, so the message's Buffer must not be used past this
  // point.
  H_MEMORY_vFree(bytes);
  return sent;
}

BOOLEAN DATABASE_bGetNewData(const GMSG_DATABASE_NEW_DATA* pNewData, void** ppvData, const G_DATA_TYPE* pDataType)
{
  *ppvData = nullptr;
  if (pNewData->Buffer.nSize <= 0 || !pNewData->Buffer.pData) return FALSE;
  int remaining = pNewData->Buffer.nSize, size = 0;
  if (pDataType->pfDeserialize(ppvData, pNewData->Buffer.pData, &remaining, &size, pDataType) >= 0) return TRUE;
  log_me("DATABASE_bGetNewData: Deserialization failed");
  // A failed rebuild can leave a partly filled record; TRUE frees the record's own block along
  // with its contents.
  if (*ppvData) pDataType->pfDeallocate(*ppvData, TRUE, pDataType);
  *ppvData = nullptr;
  return FALSE;
}

BOOLEAN DATABASE_bFreeNewData(const GMSG_DATABASE_NEW_DATA* pNewData, void* pvData, const G_DATA_TYPE* pDataType)
{
  if (pNewData->Buffer.nSize <= 0 || !pvData) return FALSE;
  if (pDataType->pfDeallocate(pvData, TRUE, pDataType) >= 0) return TRUE;
  log_me("DATABASE_bFreeNewData: Deallocation failed");
  return FALSE;
}
