#include "h_memory.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "hp_path.h"
#include "l_mem.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "temp_dir.h"
#include "test_wait.h"

static void Idle(void) {}

class Memory : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    // A death test's child is this program run again: it inherits the parent's directory.
    if (const char* inherited = getenv("ORNAX_TEST_H_MEMORY_DIR")) {
      s_dir = inherited;
    } else {
      s_dir = test_support::MakeTempDir("ornax-h-memory");
      ASSERT_FALSE(s_dir.empty());
      setenv("ORNAX_TEST_H_MEMORY_DIR", s_dir.c_str(), 1);
    }
    HP_SetRoot(s_dir.c_str());
    setenv("KORVEL_CWD", s_dir.c_str(), 1);
    static TASK_PARAM table[NUM_TASKS];
    for (TASK_PARAM& row : table) row = {1024, 100, Idle};
    SEMA_Init();
    MEM_Init();
    TASK_Init(table);
  }
  static inline std::string s_dir;
};

// TRUE when p lies in the partition whose usable size is `usable`: a resize to that size
// keeps the block, one byte more moves it.
static bool InPartitionOf(void* p, size_t usable, size_t next)
{
  return H_MEMORY_pvRealloc(p, usable) == p && H_MEMORY_pvRealloc(p, next) != p;
}

TEST_F(Memory, RequestsGoToTheSmallestFittingPartition)
{
  void* a = H_MEMORY_pvMalloc(60);
  void* b = H_MEMORY_pvMalloc(61);
  EXPECT_EQ(a, H_MEMORY_pvRealloc(a, 1));
  EXPECT_EQ(b, H_MEMORY_pvRealloc(b, 340));
  EXPECT_EQ(b, H_MEMORY_pvRealloc(b, 61));
  void* moved = H_MEMORY_pvRealloc(a, 61);
  EXPECT_NE(a, moved);
  H_MEMORY_vFree(moved);
  H_MEMORY_vFree(b);
  H_MEMORY_vFree(nullptr);  // ignored
}

TEST_F(Memory, EveryBlockIsAlignedForAnyType)
{
  for (size_t size : {1u, 60u, 61u, 1024u, 4097u, 16384u, 131076u, 819896u}) {
    void* p = H_MEMORY_pvMalloc(size);
    EXPECT_EQ(0u, (uintptr_t)p % alignof(max_align_t)) << size;
    memset(p, 0xA5, size);  // the whole usable size is writable
    H_MEMORY_vFree(p);
  }
}

TEST_F(Memory, ExhaustedPartitionEscalatesToTheNextOne)
{
  std::vector<void*> small;
  while (void* p = H_MEMORY_pvMallocNoWait(20)) {
    if (H_MEMORY_pvRealloc(p, 60) != p) {  // no longer served from the 60-byte partition
      EXPECT_EQ(p, H_MEMORY_pvRealloc(p, 340));
      H_MEMORY_vFree(p);
      break;
    }
    small.push_back(p);
  }
  EXPECT_EQ(4050u, small.size());
  void* p = H_MEMORY_pvMalloc(20);
  EXPECT_TRUE(InPartitionOf(p, 340, 341));
  for (void* q : small) H_MEMORY_vFree(q);
  H_MEMORY_vFree(p);
}

TEST_F(Memory, ReallocKeepsOrMovesTheContents)
{
  U8* p = (U8*)H_MEMORY_pvMalloc(100);
  for (int i = 0; i < 340; i++) p[i] = (U8)(i * 7);
  EXPECT_EQ(p, H_MEMORY_pvRealloc(p, 300));
  U8* q = (U8*)H_MEMORY_pvRealloc(p, 2000);
  ASSERT_NE(p, q);
  for (int i = 0; i < 340; i++) ASSERT_EQ((U8)(i * 7), q[i]) << i;
  U8* r = (U8*)H_MEMORY_pvRealloc(q, 10);  // shrinks into the smallest partition
  for (int i = 0; i < 60; i++) ASSERT_EQ((U8)(i * 7), r[i]) << i;
  H_MEMORY_vFree(r);
  void* fresh = H_MEMORY_pvRealloc(nullptr, 10);
  EXPECT_NE(nullptr, fresh);
  H_MEMORY_vFree(fresh);
}

TEST_F(Memory, CallocZeroes)
{
  U8* p = (U8*)H_MEMORY_pvMalloc(1000);
  memset(p, 0xFF, 1000);
  H_MEMORY_vFree(p);
  U8* z = (U8*)H_MEMORY_pvCalloc(10, 100);
  EXPECT_EQ(p, z);  // the same block comes back, and is cleared
  for (int i = 0; i < 1000; i++) ASSERT_EQ(0, z[i]) << i;
  H_MEMORY_vFree(z);
}

TEST_F(Memory, FreeOfAForeignPointerIsRefusedWithoutHarm)
{
  alignas(16) U8 buffer[64] = {};
  memset(buffer, 0x55, 16);  // a prefix naming no partition
  H_MEMORY_vFree(buffer + 16);
  void* a = H_MEMORY_pvMalloc(10);
  void* b = H_MEMORY_pvMalloc(10);
  memcpy(buffer, (U8*)a - 16, 16);  // a valid partition number, but not one of its blocks
  H_MEMORY_vFree(buffer + 16);
  H_MEMORY_vFree((U8*)a + 4);  // inside a block, prefix bytes taken from the block itself
  void* c = H_MEMORY_pvMalloc(10);  // a and b are still held
  EXPECT_NE(a, c);
  EXPECT_NE(b, c);
  H_MEMORY_vFree(c);
  H_MEMORY_vFree(a);
  H_MEMORY_vFree(b);
  EXPECT_EQ(a, H_MEMORY_pvMalloc(10));
  H_MEMORY_vFree(a);
}

TEST_F(Memory, DumpMailFreesOrAcknowledges)
{
  GENERIC_MESSAGE* owned = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE));
  owned->msghdr.sema = 0;
  H_MEMORY_vDumpMail(&owned->msghdr);
  void* again = H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE));
  EXPECT_EQ((void*)owned, again);  // it was freed: the lowest block is served again

  GENERIC_MESSAGE* acked = (GENERIC_MESSAGE*)again;
  acked->msghdr.sema = SEMA_ACC_REPLY;
  L_SEMA_SetPending(SEMA_ACC_REPLY);
  H_MEMORY_vDumpMail(&acked->msghdr);
  EXPECT_EQ(0, L_SEMA_WaitTicks(SEMA_ACC_REPLY, 0));
  void* other = H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE));
  EXPECT_NE(again, other);  // still the sender's
  H_MEMORY_vFree(other);
  H_MEMORY_vFree(again);
  H_MEMORY_vDumpMail(nullptr);
}

TEST_F(Memory, MallocWaitsWhenEveryFittingPartitionIsFull)
{
  std::vector<void*> big;
  while (void* p = H_MEMORY_pvMallocNoWait(819896)) big.push_back(p);
  ASSERT_EQ(8u, big.size());
  static std::atomic<void*> got{nullptr};
  got = nullptr;
  pthread_t waiter;
  ASSERT_EQ(0, pthread_create(&waiter, nullptr, [](void*) -> void* {
              got = H_MEMORY_pvMalloc(500000);
              return nullptr;
            }, nullptr));
  L_CLOCK_Sleep(10);
  EXPECT_EQ(nullptr, got.load());
  H_MEMORY_vFree(big[5]);
  pthread_join(waiter, nullptr);
  EXPECT_EQ(big[5], got.load());
  big[5] = got.load();
  for (void* p : big) H_MEMORY_vFree(p);
}

// A request waiting with its own partition and every larger one full is served by the first
// block freed in any of them, not only by one of its own partition.
TEST_F(Memory, WaitingRequestIsServedByAFreeInALargerPartition)
{
  std::vector<void*> held;
  while (void* p = H_MEMORY_pvMallocNoWait(131076)) held.push_back(p);  // the two largest partitions
  ASSERT_EQ(18u, held.size());
  static std::atomic<void*> got{nullptr};
  got = nullptr;
  pthread_t waiter;
  ASSERT_EQ(0, pthread_create(&waiter, nullptr, [](void*) -> void* {
              got = H_MEMORY_pvMalloc(131076);
              return nullptr;
            }, nullptr));
  L_CLOCK_Sleep(20);
  EXPECT_EQ(nullptr, got.load());
  void* largest = held.back();  // the last taken: a block of the largest partition
  held.pop_back();
  H_MEMORY_vFree(largest);
  ASSERT_TRUE(test_support::Eventually([] { return got.load() != nullptr; })) << "not woken";
  EXPECT_EQ(largest, got.load());
  pthread_join(waiter, nullptr);
  held.push_back(got.load());
  for (void* p : held) H_MEMORY_vFree(p);
}

// Each partition's use, smallest blocks first, with the fewest it has had free.
TEST_F(Memory, UseOfEveryPartition)
{
  MEM_USE use[NUM_MAPS];
  ASSERT_EQ(8u, H_MEMORY_u32GetUse(use, NUM_MAPS));
  EXPECT_EQ(4050u, use[0].u32Blocks);
  EXPECT_EQ(8u, use[7].u32Blocks);
  for (U32 i = 1; i < 8; i++) EXPECT_GT(use[i].u32BlockSize, use[i - 1].u32BlockSize) << i;
  const U32 before = use[7].u32Free;
  void* p = H_MEMORY_pvMalloc(819896);
  ASSERT_EQ(8u, H_MEMORY_u32GetUse(use, NUM_MAPS));
  EXPECT_EQ(before - 1, use[7].u32Free);
  EXPECT_LE(use[7].u32LowestFree, before - 1);
  H_MEMORY_vFree(p);
  EXPECT_EQ(2u, H_MEMORY_u32GetUse(use, 2));
}

static std::string ReadFile(const std::string& path)
{
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A wait for memory that outlasts the bound ends the unit as a reset does (status 10, the
// power record a reset), with a fatal record naming the partition and the waiting task.
TEST_F(Memory, WaitBeyondTheBoundResetsTheUnit)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::vector<void*> big;
  while (void* p = H_MEMORY_pvMallocNoWait(819896)) big.push_back(p);
  ASSERT_EQ(8u, big.size());
  mkdir((s_dir + "/dev").c_str(), 0755);  // where the power record goes
  H_MEMORY_vSetWaitBoundForTest(300);
  // The child ends itself, saying so, when the bound does not end the wait: a loaded machine
  // takes well under a second for the 0.3 s.
  const auto boundedWait = [] {
    std::thread([] {
      L_CLOCK_Sleep(10000);
      fprintf(stderr, "H_MEMORY_pvMalloc(500000) with every fitting partition full still waits after 10 s\n");
      _exit(1);
    }).detach();
    H_MEMORY_pvMalloc(500000);
  };
  EXPECT_EXIT(boundedWait(), ::testing::ExitedWithCode(10), "");
  H_MEMORY_vSetWaitBoundForTest(0);
  const std::string fatal = ReadFile(s_dir + "/FATAL.LOG");
  EXPECT_NE(std::string::npos,
            fatal.find("error: No memory for 0.3 s: partition 8 (8 blocks of 819920 bytes), task 74 MAINTHREAD waits in "))
      << fatal;
  EXPECT_EQ("reset", ReadFile(s_dir + "/dev/power").substr(0, 5));
  for (void* p : big) H_MEMORY_vFree(p);
}

TEST_F(Memory, TooLargeRequestIsFatal)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the service layer runs helper threads
  EXPECT_EXIT(H_MEMORY_pvMalloc(819897), ::testing::ExitedWithCode(10), "");
  EXPECT_NE(std::string::npos, ReadFile(s_dir + "/FATAL.LOG")
                                   .find("error: Requesting a partition that is too large in "
                                         "./Working/SOURCE/h_memory at 520\n"));
  EXPECT_EXIT(H_MEMORY_pvCalloc((size_t)1 << 62, 8), ::testing::ExitedWithCode(10), "");
  void* p = H_MEMORY_pvMalloc(10);
  EXPECT_EXIT(H_MEMORY_pvRealloc(p, 1000000), ::testing::ExitedWithCode(10), "");
  H_MEMORY_vFree(p);
}
