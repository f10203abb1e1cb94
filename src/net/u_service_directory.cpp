// Service directories (see the header).
#include "u_service_directory.h"

#include <stdarg.h>
#include <string.h>

#include <string_view>
#include <unordered_set>

#include "h_memory.h"
#include "l_mutex.h"
#include "l_utils.h"

struct ServiceDirectoryType {
  U32 u32Allocated;
  U32 u32Used;
  cAttrList* pValueArray;
};

enum { GROW = 4 };

static ServiceDirectoryType* pGlobalServiceDirectory = nullptr;

ServiceDirectoryType* U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory(void)
{
  L_MUTEX_LockWait(RES_GLOBAL_SERVICE_DIRECTORY);
  if (!pGlobalServiceDirectory) L_MUTEX_Unlock(RES_GLOBAL_SERVICE_DIRECTORY);
  return pGlobalServiceDirectory;
}

void U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(ServiceDirectoryType* pDirectory)
{
  if (pDirectory) L_MUTEX_Unlock(RES_GLOBAL_SERVICE_DIRECTORY);
}

BOOLEAN U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(ServiceDirectoryType* pDirectory)
{
  L_MUTEX_LockWait(RES_GLOBAL_SERVICE_DIRECTORY);
  U_SERVICE_DIRECTORY_vFree(pGlobalServiceDirectory);
  pGlobalServiceDirectory = pDirectory;
  L_MUTEX_Unlock(RES_GLOBAL_SERVICE_DIRECTORY);
  return TRUE;
}

ServiceDirectoryType* U_SERVICE_DIRECTORY_pNew(void)
{
  return (ServiceDirectoryType*)H_MEMORY_pvCalloc(1, sizeof(ServiceDirectoryType));
}

void U_SERVICE_DIRECTORY_vFree(ServiceDirectoryType* pDirectory)
{
  if (!pDirectory) return;
  H_MEMORY_vFree(pDirectory->pValueArray);
  H_MEMORY_vFree(pDirectory);
}

BOOLEAN U_SERVICE_DIRECTORY_bAddElement(ServiceDirectoryType* pDirectory, const char* pcElement)
{
  if (!pDirectory || !pcElement) return FALSE;
  if (pDirectory->u32Used == pDirectory->u32Allocated) {
    void* grown = H_MEMORY_pvRealloc(pDirectory->pValueArray, (pDirectory->u32Allocated + GROW) * sizeof(cAttrList));
    if (!grown) return FALSE;
    pDirectory->pValueArray = (cAttrList*)grown;
    pDirectory->u32Allocated += GROW;
  }
  char* slot = pDirectory->pValueArray[pDirectory->u32Used++];
  const size_t length = strnlen(pcElement, SERVICE_DIRECTORY_LIST_BYTES - 1);
  memcpy(slot, pcElement, length);
  slot[length] = '\0';
  return TRUE;
}

BOOLEAN U_SERVICE_DIRECTORY_bRemoveElement(ServiceDirectoryType*, const char*) { return FALSE; }

// The lists of the source for which keep() holds, or NULL when none does (or growing failed).
template <typename Keep>
static ServiceDirectoryType* s_filter(const ServiceDirectoryType* pDirectory, Keep keep, bool emptyIsNull)
{
  ServiceDirectoryType* out = U_SERVICE_DIRECTORY_pNew();
  if (!out) return nullptr;
  // Room for all the source's lists at once (in steps of GROW), not a step at a time.
  const U32 room = (pDirectory->u32Used + GROW - 1) / GROW * GROW;
  if (room > 0) {
    out->pValueArray = (cAttrList*)H_MEMORY_pvMalloc(room * sizeof(cAttrList));
    if (!out->pValueArray) {
      U_SERVICE_DIRECTORY_vFree(out);
      return nullptr;
    }
    out->u32Allocated = room;
  }
  for (U32 i = 0; i < pDirectory->u32Used; ++i) {
    if (!keep(pDirectory->pValueArray[i])) continue;
    if (!U_SERVICE_DIRECTORY_bAddElement(out, pDirectory->pValueArray[i])) {
      U_SERVICE_DIRECTORY_vFree(out);
      return nullptr;
    }
  }
  if (emptyIsNull && out->u32Used == 0) {
    U_SERVICE_DIRECTORY_vFree(out);
    return nullptr;
  }
  return out;
}

ServiceDirectoryType* U_SERVICE_DIRECTORY_pcFindElementsMatchingAttribute(const ServiceDirectoryType* pDirectory,
                                                                          const char* pcMatchAttribute)
{
  if (!pDirectory || !pcMatchAttribute) return nullptr;
  return s_filter(pDirectory, [&](const char* list) { return strstr(list, pcMatchAttribute) != nullptr; }, true);
}

ServiceDirectoryType* U_SERVICE_DIRECTORY_pcFindElementsMatchingAttributes(const ServiceDirectoryType* pDirectory,
                                                                           const char* pcMatchAttribute, ...)
{
  if (!pDirectory || !pcMatchAttribute) return nullptr;
  ServiceDirectoryType* result = U_SERVICE_DIRECTORY_pcFindElementsMatchingAttribute(pDirectory, pcMatchAttribute);
  va_list more;
  va_start(more, pcMatchAttribute);
  for (const char* next = va_arg(more, const char*); next && result; next = va_arg(more, const char*)) {
    ServiceDirectoryType* narrower = U_SERVICE_DIRECTORY_pcFindElementsMatchingAttribute(result, next);
    U_SERVICE_DIRECTORY_vFree(result);
    result = narrower;
  }
  va_end(more);
  return result;
}

BOOLEAN U_SERVICE_DIRECTORY_pcContainsItem(const ServiceDirectoryType* pDirectory, const char* pcItem)
{
  if (!pDirectory || !pcItem) return FALSE;
  for (U32 i = 0; i < pDirectory->u32Used; ++i)
    if (strcmp(pDirectory->pValueArray[i], pcItem) == 0) return TRUE;
  return FALSE;
}

ServiceDirectoryType* U_SERVICE_DIRECTORY_pcSetDifference(const ServiceDirectoryType* pDirectoryA,
                                                          const ServiceDirectoryType* pDirectoryB)
{
  if (!pDirectoryA || !pDirectoryB) return nullptr;
  std::unordered_set<std::string_view> inB;
  inB.reserve(pDirectoryB->u32Used);
  for (U32 i = 0; i < pDirectoryB->u32Used; ++i) inB.insert(pDirectoryB->pValueArray[i]);
  return s_filter(pDirectoryA, [&](const char* list) { return inB.count(list) == 0; }, false);
}

U32 U_SERVICE_DIRECTORY_u32GetNumberOfItems(const ServiceDirectoryType* pDirectory)
{
  return pDirectory ? pDirectory->u32Used : 0;
}

const char* U_SERVICE_DIRECTORY_u32GetItem(const ServiceDirectoryType* pDirectory, U32 u32Index)
{
  if (!pDirectory || u32Index >= pDirectory->u32Used) return nullptr;
  return pDirectory->pValueArray[u32Index];
}

void U_SERVICE_DIRECTORY_vPrint(const ServiceDirectoryType* pDirectory)
{
  if (!pDirectory) return;
  if (!pDirectory->pValueArray) {
    log_me("pRealDirectory is EMPTY!\n");
    return;
  }
  for (U32 i = 0; i < pDirectory->u32Used; ++i) log_me("pRealDirectory->pValueArray[%d] = %s\n", (int)i, pDirectory->pValueArray[i]);
}
