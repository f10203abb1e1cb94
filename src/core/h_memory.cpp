// The program allocator over eight block partitions of growing size. Each block starts with a
// prefix holding its partition number, so a free needs only the pointer. A full partition
// sends the request to larger ones before it waits; the wait takes the first block freed in any
// of them, and one that outlasts the bound resets the unit, as the board's watchdog would.
#include "h_memory.h"

#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <atomic>

#include "l_bytes.h"
#include "l_mem.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"
#include "u_shutdown.h"

// The prefix keeps every returned address aligned for any type: 16 bytes on 64-bit hosts,
// the board's 4 bytes on 32 bits. Usable sizes are the same on both.
static constexpr size_t PREFIX = sizeof(void*) == 8 ? 16 : 4;
static constexpr size_t ALIGN = sizeof(void*) == 8 ? 16 : 4;
static const int PARTITIONS = 8;

static constexpr size_t s_blockSize(size_t usable) { return (usable + PREFIX + (ALIGN - 1)) / ALIGN * ALIGN; }

struct PartitionConfig {
  U32 usable;
  U32 count;
};

// The board's table. With 8-byte pointers a settings node (80 bytes) no longer fits the 60-byte
// class, so on a 64-bit host the unit's 1,500 or so nodes stand in the 340-byte class beside its
// 700 to 900 menu items and the views' layer records: there that class has 1,500 more blocks,
// paid for by 63 fewer of the 8,796-byte class, which only requests spilled from a full smaller
// class reached. The bodies then take 14,152,992 bytes, less than the board's table on such a host.
static constexpr bool WIDE = sizeof(void*) == 8;
static constexpr PartitionConfig s_partitionConfig[PARTITIONS] = {
    {60, 4050},
    {340, WIDE ? 4000u : 2500u},
    {1024, 120},
    {4096, 600},
    {8796, WIDE ? 187u : 250u},
    {16384, 15},
    {131076, 10},
    {H_MEMORY_LARGEST_BLOCK, 8},
};

// The partitions' bodies, one after another in the table's order: every block size is a whole
// number of alignments, so each body starts aligned.
static constexpr size_t s_bodyBytes(void)
{
  size_t n = 0;
  for (const PartitionConfig& c : s_partitionConfig) n += s_blockSize(c.usable) * c.count;
  return n;
}
alignas(16) static U8 s_bodies[s_bodyBytes()];

struct Partition {
  U32 usable;
  MAP map;
};

static Partition s_partitions[PARTITIONS];  // ascending usable size
static int s_partitionCount;
static pthread_once_t s_once = PTHREAD_ONCE_INIT;

// The file and line the fatal record has always carried.
static const char s_fatalFile[] = "./Working/SOURCE/h_memory";
static const int FATAL_LINE = 520;

// A task that waits this long for memory waits on a pool that its own holders will not give
// back: the unit is reset rather than left frozen.
static const TICKS WAIT_BOUND_TICKS = 30000;
static std::atomic<TICKS> s_waitBound{WAIT_BOUND_TICKS};

static void s_create(void)
{
  MEM_Init();
  U8* body = s_bodies;
  for (const PartitionConfig& c : s_partitionConfig) {
    if (c.usable == 0 || c.count == 0) continue;
    MAP map = L_MEM_Create(body, (U32)s_blockSize(c.usable), c.count);
    body += s_blockSize(c.usable) * c.count;
    if (map <= 0) {
      log_me("[%d]%s: L_MEM_Create %d", __LINE__, __func__, (int)map);
      continue;
    }
    s_partitions[s_partitionCount++] = {c.usable, map};
  }
  for (int i = 1; i < s_partitionCount; i++) {  // insertion sort by usable size
    for (int j = i; j > 0 && s_partitions[j - 1].usable > s_partitions[j].usable; j--)
      std::swap(s_partitions[j - 1], s_partitions[j]);
  }
}

void H_MEMORY_vInit(void) { pthread_once(&s_once, s_create); }

[[noreturn]] static void s_tooLarge(void)
{
  ERROR_error(s_fatalFile, FATAL_LINE, "Requesting a partition that is too large");
  lm_exit(__FILE__, __LINE__, 10);
}

// Index of the smallest partition that fits; fatal when none does.
static int s_fitting(size_t size)
{
  H_MEMORY_vInit();
  for (int i = 0; i < s_partitionCount; i++) {
    if (s_partitions[i].usable >= size) return i;
  }
  s_tooLarge();
}

static void* s_publish(void* block, MAP map)
{
  U8* p = (U8*)block;
  memset(p, 0, PREFIX);
  L_BYTES_vPut32LE(p, (U32)map);
  return p + PREFIX;
}

// Tries the fitting partition, then each strictly larger one, without waiting.
static void* s_tryUpward(int first)
{
  for (int i = first; i < s_partitionCount;) {
    void* block = L_MEM_Allocate(s_partitions[i].map);
    if (block != nullptr) return s_publish(block, s_partitions[i].map);
    U32 usable = s_partitions[i].usable;
    while (i < s_partitionCount && s_partitions[i].usable <= usable) i++;
  }
  return nullptr;
}

// The first task to give up names the partition it waited on (every larger one was empty too)
// and resets the unit; any other that gives up meanwhile only joins the reset.
[[noreturn]] static void s_waitedTooLong(int fit)
{
  static std::atomic_flag s_told = ATOMIC_FLAG_INIT;
  if (!s_told.test_and_set()) {
    MEM_USE use = {};
    L_MEM_bGetUse(s_partitions[fit].map, &use);
    const TASK me = L_TASK_GetID(0);
    char text[100];  // the fatal record's line has room for this and the place
    snprintf(text, sizeof text, "No memory for %.1f s: partition %d (%u blocks of %u bytes), task %d %s waits",
             s_waitBound.load() / 1000.0, (int)s_partitions[fit].map, (unsigned)use.u32Blocks,
             (unsigned)use.u32BlockSize, (int)me, get_task_name((U32)me));
    ERROR_error("h_memory", __LINE__, text);
  }
  U_RESET_vReset(FALSE, FALSE);
}

static void* s_malloc(int fit)
{
  void* p = s_tryUpward(fit);
  if (p != nullptr) return p;
  // A block freed in any partition that fits serves the request.
  MAP maps[PARTITIONS];
  U32 n = 0;
  for (int i = fit; i < s_partitionCount; i++) maps[n++] = s_partitions[i].map;
  struct timespec deadline;
  L_CLOCK_PrepTimeoutTicks(&deadline, s_waitBound.load());
  MAP taken = 0;
  void* block = L_MEM_AllocateWaitAny(maps, n, &deadline, &taken);
  if (block == nullptr) s_waitedTooLong(fit);
  return s_publish(block, taken);
}

void* H_MEMORY_pvMalloc(size_t size) { return s_malloc(s_fitting(size)); }

void* H_MEMORY_pvMallocNoWait(size_t size)
{
  int fit = s_fitting(size);
  void* p = s_tryUpward(fit);
  if (p != nullptr) return p;
  MAP map = s_partitions[fit].map;
  void* block = L_MEM_Allocate(map);
  return block != nullptr ? s_publish(block, map) : nullptr;
}

void* H_MEMORY_pvCalloc(size_t count, size_t size)
{
  size_t total = 0;
  if (__builtin_mul_overflow(count, size, &total)) s_tooLarge();
  void* p = H_MEMORY_pvMalloc(total);
  memset(p, 0, total);
  return p;
}

// The partition of an allocator pointer, or -1 when the prefix names none of ours.
static int s_partitionOf(const void* pointer)
{
  const U8* p = (const U8*)pointer - PREFIX;
  MAP map = (MAP)L_BYTES_u32GetLE(p);
  for (int i = 0; i < s_partitionCount; i++) {
    if (s_partitions[i].map == map) return i;
  }
  return -1;
}

void* H_MEMORY_pvRealloc(void* pointer, size_t size)
{
  if (pointer == nullptr) return H_MEMORY_pvMalloc(size);
  int fit = s_fitting(size);
  int own = s_partitionOf(pointer);
  if (own < 0) {
    log_me("[%d]%s: not an allocator block %p", __LINE__, __func__, pointer);
    return nullptr;
  }
  if (s_partitions[fit].map == s_partitions[own].map) return pointer;
  void* fresh = s_malloc(fit);
  int got = s_partitionOf(fresh);
  memcpy(fresh, pointer, std::min(s_partitions[own].usable, s_partitions[got].usable));
  H_MEMORY_vFree(pointer);
  return fresh;
}

void H_MEMORY_vFree(void* pointer)
{
  if (pointer == nullptr) return;
  H_MEMORY_vInit();
  int own = s_partitionOf(pointer);
  ERC rc = own < 0 ? -lsMAP_INVALID : L_MEM_Free(s_partitions[own].map, (U8*)pointer - PREFIX);
  if (rc != 0) log_me("[%d]%s: free of %p refused %d", __LINE__, __func__, pointer, (int)rc);
}

U32 H_MEMORY_u32GetUse(MEM_USE* pUse, U32 u32Max)
{
  H_MEMORY_vInit();
  U32 n = 0;
  for (int i = 0; i < s_partitionCount && n < u32Max; i++)
    if (L_MEM_bGetUse(s_partitions[i].map, &pUse[n])) n++;
  return n;
}

void H_MEMORY_vSetWaitBoundForTest(TICKS ticks) { s_waitBound.store(ticks != 0 ? ticks : WAIT_BOUND_TICKS); }

void H_MEMORY_vDumpMail(RTXCMSG* msg)
{
  if (msg == nullptr) return;
  if (msg->sema != 0) {
    L_MBOX_AckMessage(msg);
  } else {
    H_MEMORY_vFree(msg);
  }
}
