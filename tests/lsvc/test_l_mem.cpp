/*
 * Allocates and frees fixed-size blocks in partitions laid over static arrays, then checks
 * separately which pages of a mapping are given back to the system. The three partitions are made
 * once for the suite and shared by its cases, which return their blocks so that the next case
 * starts with free ones. Waiting is tested with a helper task that blocks on full partitions until
 * the test's thread frees a block. The page test needs neither the partitions nor the service
 * layer.
 */
#include "l_mem.h"

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "lsvc_fixture.h"

using namespace lsvc_test;

class Mem : public ::testing::Test {
 protected:
  // The partitions are created here and not in the cases, because
  // CreateRefusesBadArgumentsAndAFullTable leaves no free place in the table.
  static void SetUpTestSuite()
  {
    InitServiceLayer();
    s_map = L_MEM_Create(s_body, BLOCK, COUNT);
    s_small = L_MEM_Create(s_smallBody, 16, 2);
    s_large = L_MEM_Create(s_largeBody, 64, 2);
  }
  static const U32 BLOCK = 32, COUNT = 4;
  // Each array is exactly block size times block count, here 32 * 4 = 128 bytes, and static, since
  // its partition is used for the whole suite.
  alignas(16) static inline U8 s_body[BLOCK * COUNT];
  alignas(16) static inline U8 s_smallBody[16 * 2];
  alignas(16) static inline U8 s_largeBody[64 * 2];
  static inline MAP s_map, s_small, s_large;
};

TEST_F(Mem, CreateRefusesBadArgumentsAndAFullTable)
{
  static U8 body[64];
  EXPECT_EQ(-lsMAP_INVALID, L_MEM_Create(nullptr, 8, 8));
  EXPECT_EQ(-lsMAP_INVALID, L_MEM_Create(body, 0, 8));
  EXPECT_EQ(-lsMAP_INVALID, L_MEM_Create(body, 8, 0));
  ASSERT_GT(s_map, 0);
  MAP last = s_map;
  // Fills the table until a create is refused. Numbers are given upwards from 1, so the last one
  // granted must be NUM_MAPS. The partitions may share one body because no block is ever taken
  // from them.
  for (int i = 0; i < NUM_MAPS && last > 0; i++) {
    MAP m = L_MEM_Create(body, 8, 8);
    if (m < 0) {
      EXPECT_EQ(-lsMAP_NONE_AVAIL, m);
      break;
    }
    last = m;
  }
  EXPECT_EQ(NUM_MAPS, last);
  EXPECT_EQ(-lsMAP_NONE_AVAIL, L_MEM_Create(body, 8, 8));
}

TEST_F(Mem, LowestFreeBlockFirstAndBadFrees)
{
  U8* a = (U8*)L_MEM_Allocate(s_map);
  U8* b = (U8*)L_MEM_Allocate(s_map);
  U8* c = (U8*)L_MEM_Allocate(s_map);
  EXPECT_EQ(s_body, a);
  EXPECT_EQ(s_body + BLOCK, b);
  EXPECT_EQ(s_body + 2 * BLOCK, c);
  EXPECT_EQ(0, L_MEM_Free(s_map, b));
  // The freed second block lies lower than the untouched fourth, so it is handed out again first.
  EXPECT_EQ(b, L_MEM_Allocate(s_map));

  // Three pointers that are no block start: offset 33 is not a multiple of 32, offset 128 is one
  // past the end, and the last lies one block before the start.
  EXPECT_EQ(-lsMAP_CROSSED, L_MEM_Free(s_map, b + 1));
  EXPECT_EQ(-lsMAP_CROSSED, L_MEM_Free(s_map, s_body + BLOCK * COUNT));
  EXPECT_EQ(-lsMAP_CROSSED, L_MEM_Free(s_map, s_body - BLOCK));
  EXPECT_EQ(-lsMAP_INVALID, L_MEM_Free(0, a));
  // 9 has to be refused even after the case above has filled the table, so it must stay beyond
  // NUM_MAPS.
  EXPECT_EQ(-lsMAP_INVALID, L_MEM_Free(9, a));
  EXPECT_EQ(nullptr, L_MEM_Allocate(0));
  const MAP bad = 9;
  // A null deadline means waiting without limit, so a bad number must be found before the wait
  // begins.
  EXPECT_EQ(nullptr, L_MEM_AllocateWaitAny(&bad, 1, nullptr, nullptr));
  EXPECT_EQ(-lsMAP_INVALID, L_MEM_GetBlockSize(9));
  EXPECT_EQ((S32)BLOCK, L_MEM_GetBlockSize(s_map));
  for (U8* p : {a, b, c}) EXPECT_EQ(0, L_MEM_Free(s_map, p));
}

TEST_F(Mem, FullPartitionWaitsForAFree)
{
  void* blocks[COUNT];
  for (U32 i = 0; i < COUNT; i++) ASSERT_NE(nullptr, blocks[i] = L_MEM_Allocate(s_map));
  EXPECT_EQ(nullptr, L_MEM_Allocate(s_map));
  struct timespec soon;
  L_CLOCK_PrepTimeoutTicks(&soon, 5);
  // With a deadline the wait on a full partition gives up and returns null; the partition number
  // is optional.
  EXPECT_EQ(nullptr, L_MEM_AllocateWaitAny(&s_map, 1, &soon, nullptr));
  std::atomic<void*> got{nullptr};
  ASSERT_EQ(0, StartTask(35, [&] { got = L_MEM_AllocateWaitAny(&s_map, 1, nullptr, nullptr); }));
  L_CLOCK_Sleep(5);
  EXPECT_EQ(nullptr, got.load());
  // This is the one free block, so the waiting task must come back with exactly this address.
  EXPECT_EQ(0, L_MEM_Free(s_map, blocks[2]));
  ASSERT_TRUE(WaitFinished(35));
  EXPECT_EQ(blocks[2], got.load());

  testing::internal::CaptureStdout();
  L_MEM_Debug();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find(" memory block information (0 static "));
  EXPECT_NE(std::string::npos, out.find(": available 0 size 32 max 4 mutex.lock "));
  EXPECT_NE(std::string::npos, out.find("    blk #0 owned by task #74 (MAINTHREAD)\r\n"));
  // The owner is noted at allocation: block 2 still shows task 35 although that task has finished.
  EXPECT_NE(std::string::npos, out.find("    blk #2 owned by task #35 (DEVELOPMENTTASK)\r\n"));
  // The block taken by task 35 is freed from this thread; the owner need not free it itself.
  for (void* p : blocks) L_MEM_Free(s_map, p);
}

// A requester that may take either of two full partitions is served by the first block freed in
// any of them, the smaller partition first when both have one; the fewest free since creation
// is kept per partition.
TEST_F(Mem, WaitOnSeveralPartitionsIsServedByAFreeInAnyOfThem)
{
  void* small[2];
  void* large[2];
  for (void*& p : small) ASSERT_NE(nullptr, p = L_MEM_Allocate(s_small));
  for (void*& p : large) ASSERT_NE(nullptr, p = L_MEM_Allocate(s_large));
  const MAP both[] = {s_small, s_large};
  MAP taken = 0;
  struct timespec soon;
  L_CLOCK_PrepTimeoutTicks(&soon, 20);
  EXPECT_EQ(nullptr, L_MEM_AllocateWaitAny(both, 2, &soon, &taken));
  // With no valid partition in the list nothing could ever end the wait, so the call returns null
  // at once despite its null deadline.
  const MAP none[] = {0, 9};
  EXPECT_EQ(nullptr, L_MEM_AllocateWaitAny(none, 2, nullptr, &taken));

  std::atomic<void*> got{nullptr};
  std::atomic<MAP> from{0};
  ASSERT_EQ(0, StartTask(39, [&] {
    MAP m = 0;
    // The number is stored through the last argument, which tells the caller which partition to
    // free the block to.
    got = L_MEM_AllocateWaitAny(both, 2, nullptr, &m);
    from = m;
  }));
  L_CLOCK_Sleep(20);
  EXPECT_EQ(nullptr, got.load());
  // Freed in the second partition listed, which a wait watching just the first would miss.
  EXPECT_EQ(0, L_MEM_Free(s_large, large[1]));  // not the first partition's
  ASSERT_TRUE(WaitFinished(39));
  EXPECT_EQ(large[1], got.load());
  EXPECT_EQ(s_large, from.load());

  EXPECT_EQ(0, L_MEM_Free(s_small, small[0]));
  EXPECT_EQ(0, L_MEM_Free(s_large, large[0]));
  EXPECT_EQ(small[0], L_MEM_AllocateWaitAny(both, 2, nullptr, &taken));
  EXPECT_EQ(s_small, taken);

  MEM_USE use = {};
  ASSERT_TRUE(L_MEM_bGetUse(s_large, &use));
  EXPECT_EQ(64u, use.u32BlockSize);
  EXPECT_EQ(2u, use.u32Blocks);
  // large[0] is free again and large[1] is still out with the task's allocation; the lowest count
  // stays 0 from when both were out.
  EXPECT_EQ(1u, use.u32Free);
  EXPECT_EQ(0u, use.u32LowestFree);
  EXPECT_FALSE(L_MEM_bGetUse(9, &use));
  for (void* p : small) L_MEM_Free(s_small, p);
  for (void* p : large) L_MEM_Free(s_large, p);
  ASSERT_TRUE(L_MEM_bGetUse(s_small, &use));
  EXPECT_EQ(2u, use.u32Free);
  // Frees do not raise the low mark: both blocks are back, yet it still reads 0.
  EXPECT_EQ(0u, use.u32LowestFree);
}

// Only whole pages inside the range, none below the floor's page, are given back; they read as
// zero and the bytes around them keep what they held.
TEST(MemPages, OnlyWholePagesInsideTheRangeAndAboveTheFloorAreGivenBack)
{
  const size_t page = (size_t)sysconf(_SC_PAGESIZE);
  // The system refills released pages of a private anonymous mapping with zeros, which is how the
  // test recognises them.
  void* map = mmap(nullptr, 5 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(MAP_FAILED, map);
  U8* base = (U8*)map;
  struct Case {
    // The start is rounded up and the end down to a page: with 4096-byte pages, 100..16434 gives
    // back 4096..16384. A floor of 4097 is rounded up too, so giving back starts at 8192.
    size_t from, to, floor;  // byte offsets; floor 0 = none
    size_t givenFrom, givenTo;  // given.givenFrom == givenTo: nothing
  } cases[] = {
      {100, 4 * page + 50, 0, page, 4 * page},
      {page, 3 * page, 0, page, 3 * page},
      {100, 4 * page + 50, page + 1, 2 * page, 4 * page},
      {100, page + 50, 0, 0, 0},  // no whole page inside
      {100, 3 * page, 3 * page, 0, 0},  // every page below the floor
  };
  for (const Case& c : cases) {
    // Refilled for each case, since the case before left zeroed pages; no byte is zero before the
    // call.
    memset(base, 0x5a, 5 * page);
    const MEM_PAGES given = L_MEM_ReleasePages(base + c.from, base + c.to, c.floor ? base + c.floor : nullptr);
    SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to) + " floor " + std::to_string(c.floor));
    // For an empty result just the equality of both ends is required, not where they point.
    if (c.givenFrom == c.givenTo) {
      EXPECT_EQ(given.pu8From, given.pu8To);
    } else {
      EXPECT_EQ(base + c.givenFrom, given.pu8From);
      EXPECT_EQ(base + c.givenTo, given.pu8To);
    }
    size_t zero = 0;
    for (size_t i = 0; i < 5 * page; i++) zero += base[i] == 0;
    // Counted over all five pages, so a zeroed byte outside the expected range shows as a surplus.
    EXPECT_EQ(c.givenTo - c.givenFrom, zero);
    if (c.givenFrom != c.givenTo) {
      EXPECT_EQ(0, base[c.givenFrom]) << "the first page given back reads as zero";
    }
    EXPECT_EQ(0x5a, base[c.from - (c.from > 0)]) << "the byte before the range keeps its value";
  }
  munmap(map, 5 * page);
}
