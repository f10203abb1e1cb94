// Memory partitions: equal blocks over a body the creator supplies, one owner entry per block.
#include "l_mem.h"

#include <errno.h>
#include <pthread.h>
#include <stdint.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <new>

#include "l_lock.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"

struct BLOCK_CTRL_INFO {
  TASK BlockOwner;  // 0 = free
};

struct MAP_INFO {
  MAP_PARAM MapParam;  // MParamBlockMax 0 = slot unused
  BLOCK_CTRL_INFO* MapCtrlArray;
  U8* MapBlockArray;
  U32 firstMaybeFree;  // every block below it is owned: keeps the lowest-free scan short
  U32 freeCount;
  U32 lowestFree;  // the fewest free blocks since creation
  pthread_mutex_t MapMutex;  // recursive
};

static MAP_INFO* s_maps;  // index = MAP; 0 unused
static pthread_mutex_t s_createLock = PTHREAD_MUTEX_INITIALIZER;

// Requesters waiting for a block of one or more partitions sleep on one condition that a free in
// any partition signals.
static pthread_mutex_t s_anyLock;
static pthread_condattr_t s_anyCondAttr;
static pthread_cond_t s_anyCond;  // on CLOCK_MONOTONIC
static U64 s_anyFrees;            // frees seen while such a requester waited; under s_anyLock
static std::atomic<U32> s_anyWaiters{0};

static MAP_INFO* s_table(void) { return __atomic_load_n(&s_maps, __ATOMIC_ACQUIRE); }

// A created partition, else none.
static MAP_INFO* s_map(MAP map)
{
  MAP_INFO* maps = s_table();
  if (maps == nullptr || map < 1 || map > NUM_MAPS) return nullptr;
  MAP_INFO* m = &maps[map];
  return __atomic_load_n(&m->MapParam.MParamBlockMax, __ATOMIC_ACQUIRE) != 0 ? m : nullptr;
}

ERC MEM_Init(void)
{
  pthread_mutex_lock(&s_createLock);
  if (s_table() == nullptr) {
    MAP_INFO* maps = new MAP_INFO[NUM_MAPS + 1]();
    for (int i = 1; i <= NUM_MAPS; i++) L_LOCK_vInit(&maps[i].MapMutex, true);
    L_LOCK_vInit(&s_anyLock, false);
    pthread_condattr_init(&s_anyCondAttr);
    pthread_condattr_setclock(&s_anyCondAttr, CLOCK_MONOTONIC);
    pthread_cond_init(&s_anyCond, &s_anyCondAttr);
    __atomic_store_n(&s_maps, maps, __ATOMIC_RELEASE);
  }
  pthread_mutex_unlock(&s_createLock);
  return 0;
}

MAP L_MEM_Create(void* body, U32 blockSize, U32 blockCount)
{
  if (body == nullptr || blockSize == 0 || blockCount == 0) return -lsMAP_INVALID;
  MAP_INFO* maps = s_table();
  if (maps == nullptr) return -lsMAP_NO_MEMORY;
  pthread_mutex_lock(&s_createLock);
  MAP found = -lsMAP_NONE_AVAIL;
  for (int i = 1; i <= NUM_MAPS && found < 0; i++) {
    if (maps[i].MapParam.MParamBlockMax == 0) found = i;
  }
  if (found > 0) {
    MAP_INFO* m = &maps[found];
    m->MapCtrlArray = new (std::nothrow) BLOCK_CTRL_INFO[blockCount]();
    if (m->MapCtrlArray == nullptr) {
      found = -lsMAP_NO_MEMORY;
    } else {
      m->MapBlockArray = (U8*)body;
      m->MapParam.MParamBlockSize = blockSize;
      m->freeCount = m->lowestFree = blockCount;
      __atomic_store_n(&m->MapParam.MParamBlockMax, blockCount, __ATOMIC_RELEASE);
    }
  }
  pthread_mutex_unlock(&s_createLock);
  return found;
}

// Takes the lowest-numbered free block. Called with the partition's mutex held.
static void* s_take(MAP_INFO* m, TASK me)
{
  U32 max = m->MapParam.MParamBlockMax;
  for (U32 i = m->firstMaybeFree; i < max; i++) {
    if (m->MapCtrlArray[i].BlockOwner == 0) {
      m->MapCtrlArray[i].BlockOwner = me;
      m->firstMaybeFree = i + 1;
      if (--m->freeCount < m->lowestFree) m->lowestFree = m->freeCount;
      return m->MapBlockArray + (size_t)i * m->MapParam.MParamBlockSize;
    }
  }
  m->firstMaybeFree = max;
  return nullptr;
}

void* L_MEM_Allocate(MAP map)
{
  MAP_INFO* m = s_map(map);
  if (m == nullptr) return nullptr;
  TASK me = L_TASK_GetID(0);
  L_LOCK_vLock(&m->MapMutex);
  void* block = s_take(m, me);
  pthread_mutex_unlock(&m->MapMutex);
  return block;
}

static U64 s_anyFreesSeen(void)
{
  L_LOCK_vLock(&s_anyLock);
  const U64 n = s_anyFrees;
  pthread_mutex_unlock(&s_anyLock);
  return n;
}

void* L_MEM_AllocateWaitAny(const MAP* maps, U32 count, const struct timespec* deadline, MAP* taken)
{
  bool any = false;
  for (U32 i = 0; i < count; i++) any = any || s_map(maps[i]) != nullptr;
  if (!any) return nullptr;
  L_TASK_vEndPoint();
  // Counted before the first try: a free that the try misses then sees the count and wakes us.
  s_anyWaiters.fetch_add(1);
  void* block = nullptr;
  int rc = 0;
  for (;;) {
    const U64 seen = s_anyFreesSeen();
    for (U32 i = 0; i < count && block == nullptr; i++) {
      block = L_MEM_Allocate(maps[i]);
      if (block != nullptr && taken != nullptr) *taken = maps[i];
    }
    if (block != nullptr || rc == ETIMEDOUT) break;
    L_TASK_Deactivate();
    L_LOCK_vLock(&s_anyLock);
    while (s_anyFrees == seen && rc != ETIMEDOUT)
      rc = L_LOCK_iRecover(&s_anyLock, L_TASK_iWaitCond(&s_anyCond, &s_anyLock, deadline));
    pthread_mutex_unlock(&s_anyLock);
    L_TASK_Activate();
  }
  s_anyWaiters.fetch_sub(1);
  return block;
}

ERC L_MEM_Free(MAP map, void* block)
{
  MAP_INFO* m = s_map(map);
  if (m == nullptr) return -lsMAP_INVALID;
  uintptr_t base = (uintptr_t)m->MapBlockArray;
  uintptr_t at = (uintptr_t)block;
  U32 size = m->MapParam.MParamBlockSize;
  if (at < base || (at - base) % size != 0 || (at - base) / size >= m->MapParam.MParamBlockMax) return -lsMAP_CROSSED;
  U32 index = (U32)((at - base) / size);
  L_LOCK_vLock(&m->MapMutex);
  if (m->MapCtrlArray[index].BlockOwner != 0) {
    m->MapCtrlArray[index].BlockOwner = 0;
    m->freeCount++;
    if (index < m->firstMaybeFree) m->firstMaybeFree = index;
  }
  pthread_mutex_unlock(&m->MapMutex);
  if (s_anyWaiters.load() != 0) {
    L_LOCK_vLock(&s_anyLock);
    s_anyFrees++;
    pthread_cond_broadcast(&s_anyCond);
    pthread_mutex_unlock(&s_anyLock);
  }
  return 0;
}

S32 L_MEM_GetBlockSize(MAP map)
{
  MAP_INFO* m = s_map(map);
  return m != nullptr ? (S32)m->MapParam.MParamBlockSize : -lsMAP_INVALID;
}

BOOLEAN L_MEM_bGetUse(MAP map, MEM_USE* pUse)
{
  MAP_INFO* m = s_map(map);
  if (m == nullptr || pUse == nullptr) return FALSE;
  L_LOCK_vLock(&m->MapMutex);
  *pUse = {m->MapParam.MParamBlockSize, m->MapParam.MParamBlockMax, m->freeCount, m->lowestFree};
  pthread_mutex_unlock(&m->MapMutex);
  return TRUE;
}

void L_MEM_Debug(void)
{
  MAP_INFO* maps = s_table();
  int dynamic = 0;
  for (int i = 1; maps != nullptr && i <= NUM_MAPS; i++) dynamic += s_map(i) != nullptr;
  log_me("memory block information (%d static %d dynamic)", 0, dynamic);
  for (int i = 1; i <= NUM_MAPS; i++) {
    MAP_INFO* m = s_map(i);
    if (m == nullptr) continue;
    log_me("  %02d %s: available %d size %d max %d mutex.lock %d", i, get_memory_name((U32)i), (int)m->freeCount,
           (int)m->MapParam.MParamBlockSize, (int)m->MapParam.MParamBlockMax, m->MapMutex.__data.__lock);
    for (U32 b = 0; b < m->MapParam.MParamBlockMax; b++) {
      TASK owner = m->MapCtrlArray[b].BlockOwner;
      if (owner != 0) log_me("    blk #%d owned by task #%d (%s)", (int)b, (int)owner, get_task_name((U32)owner));
    }
  }
}

MEM_PAGES L_MEM_ReleasePages(void* from, void* to, const void* floor)
{
  const uintptr_t page = (uintptr_t)sysconf(_SC_PAGESIZE);
  const auto up = [page](uintptr_t a) { return (a + page - 1) / page * page; };
  uintptr_t a = up((uintptr_t)from);
  if (a < up((uintptr_t)floor)) a = up((uintptr_t)floor);
  const uintptr_t e = (uintptr_t)to / page * page;
  if (a < e && madvise((void*)a, e - a, MADV_DONTNEED) == 0) return MEM_PAGES{(U8*)a, (U8*)e};
  return MEM_PAGES{(U8*)from, (U8*)from};
}
