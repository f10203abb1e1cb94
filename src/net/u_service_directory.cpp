// Service directories (see the header).
#include "u_service_directory.h"

#include <stdarg.h>
#include <string.h>

#include <string_view>
#include <unordered_set>

#include "h_memory.h"
#include "l_mutex.h"
#include "l_utils.h"

// Lists lie in slots 0 to u32Used - 1 of one block of fixed 512-byte slots, and u32Used never
// exceeds u32Allocated. The array is null until the first list needs room.
struct ServiceDirectoryType {
  U32 u32Allocated;
  U32 u32Used;
  cAttrList* pValueArray;
};

// Slots added per step: 4 x 512 bytes is 2 KiB.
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
  // Null means that the obtain call already let the lock go, so a second unlock here would
  // unbalance it.
  if (pDirectory) L_MUTEX_Unlock(RES_GLOBAL_SERVICE_DIRECTORY);
}

BOOLEAN U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(ServiceDirectoryType* pDirectory)
{
  L_MUTEX_LockWait(RES_GLOBAL_SERVICE_DIRECTORY);
  // Freed under the lock, so that a task still reading the old directory finishes first. The new
  // one must not be the one already installed, since the old is freed before the pointer is
  // replaced.
  U_SERVICE_DIRECTORY_vFree(pGlobalServiceDirectory);
  pGlobalServiceDirectory = pDirectory;
  L_MUTEX_Unlock(RES_GLOBAL_SERVICE_DIRECTORY);
  return TRUE;
}

ServiceDirectoryType* U_SERVICE_DIRECTORY_pNew(void)
{
  ServiceDirectoryType* d = (ServiceDirectoryType*)H_MEMORY_pvMallocNoWait(sizeof(ServiceDirectoryType));
  if (d) memset(d, 0, sizeof *d);
  return d;
}

void U_SERVICE_DIRECTORY_vFree(ServiceDirectoryType* pDirectory)
{
  if (!pDirectory) return;
  H_MEMORY_vFree(pDirectory->pValueArray);
  H_MEMORY_vFree(pDirectory);
}

// The array grown (or first made) to `slots` slots, its lists kept; FALSE, the directory as it
// was, when no block is free. Sizes stay within SERVICE_DIRECTORY_MAX_LISTS lists, which the
// allocator's blocks hold, so its fatal path for a request too large is never reached.
static bool s_grow(ServiceDirectoryType* pDirectory, U32 slots)
{
  // The new block is had before the old one is given up, which is what leaves the directory intact
  // on failure. Growth moves the lists, so a pointer into the old array is dead afterwards.
  cAttrList* grown = (cAttrList*)H_MEMORY_pvMallocNoWait(slots * sizeof(cAttrList));
  if (!grown) return false;
  if (pDirectory->u32Used) memcpy(grown, pDirectory->pValueArray, pDirectory->u32Used * sizeof(cAttrList));
  H_MEMORY_vFree(pDirectory->pValueArray);
  pDirectory->pValueArray = grown;
  pDirectory->u32Allocated = slots;
  return true;
}

BOOLEAN U_SERVICE_DIRECTORY_bAddElement(ServiceDirectoryType* pDirectory, const char* pcElement)
{
  if (!pDirectory || !pcElement || pDirectory->u32Used >= SERVICE_DIRECTORY_MAX_LISTS) return FALSE;
  // SERVICE_DIRECTORY_MAX_LISTS is a multiple of GROW, so steps of 4 end at exactly 256 slots and
  // never pass it.
  if (pDirectory->u32Used == pDirectory->u32Allocated && !s_grow(pDirectory, pDirectory->u32Allocated + GROW))
    return FALSE;
  char* slot = pDirectory->pValueArray[pDirectory->u32Used++];
  // A text of 600 characters is stored as its first 511, with the end at slot[511]. A list cut
  // this way no longer equals its source text in pcContainsItem.
  const size_t length = strnlen(pcElement, SERVICE_DIRECTORY_LIST_BYTES - 1);
  memcpy(slot, pcElement, length);
  slot[length] = '\0';
  return TRUE;
}

BOOLEAN U_SERVICE_DIRECTORY_bRemoveElement(ServiceDirectoryType*, const char*) { return FALSE; }

// The lists of the source for which keep() holds, or NULL when none does (or no block was free).
// The lists are counted first, so that the result takes room for what it holds (in steps of
// GROW), never for the whole source: a filter of a full directory that finds one list is small.
template <typename Keep>
static ServiceDirectoryType* s_filter(const ServiceDirectoryType* pDirectory, Keep keep, bool emptyIsNull)
{
  // keep() runs twice on each list and must answer the same both times: the second pass writes
  // without a bounds check into room sized by this count.
  U32 kept = 0;
  for (U32 i = 0; i < pDirectory->u32Used; ++i)
    if (keep(pDirectory->pValueArray[i])) ++kept;
  // A search reports no match as null, while the set difference asks for an empty directory, so
  // that null there means a missing input or no memory.
  if (emptyIsNull && kept == 0) return nullptr;
  ServiceDirectoryType* out = U_SERVICE_DIRECTORY_pNew();
  if (!out) return nullptr;
  // Rounds up to whole steps: 5 kept lists take (5 + 3) / 4 * 4 = 8 slots, 4 take 4.
  if (kept > 0 && !s_grow(out, (kept + GROW - 1) / GROW * GROW)) {
    U_SERVICE_DIRECTORY_vFree(out);
    return nullptr;
  }
  for (U32 i = 0; i < pDirectory->u32Used; ++i) {
    if (!keep(pDirectory->pValueArray[i])) continue;
    memcpy(out->pValueArray[out->u32Used++], pDirectory->pValueArray[i], sizeof(cAttrList));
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
  // Each round filters the previous result, so a list must contain all the texts. The arguments
  // must end with a null const char*, or va_arg reads past them; the loop also stops once nothing
  // is left.
  for (const char* next = va_arg(more, const char*); next && result; next = va_arg(more, const char*)) {
    ServiceDirectoryType* narrower = U_SERVICE_DIRECTORY_pcFindElementsMatchingAttribute(result, next);
    // The narrower directory holds its own copies, so the wider one can go.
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
  // The views point into B's array, so B must stay unchanged during the call. Hashing avoids
  // comparing each pair, up to 256 x 256 = 65536 for two full directories.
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
  // Tested against u32Used, not u32Allocated: the slots between them were never written.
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
