// Vendor chart block cache: reads against the file's bytes, blocks across a boundary, ageing,
// the read-error jump of each task and the pairing of a chart's files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <random>

#include "chart_cards.h"
#include "chart_fixture.h"
#include "u_chart_cache.h"

using namespace chart_test;

namespace {

class ChartCache : public ChartTest {
 protected:
  void SetUp() override
  {
    ChartTest::SetUp();
    // Empties the cache, so the first open of a test gets id 0 and the pool of free blocks is
    // full.
    U_CHART_CACHE_vInit();
    RemoveBoardTree("/mnt/mmc0/VAVUDIZIZ");
  }
  void TearDown() override
  {
    U_CHART_CACHE_vInit();
    ChartTest::TearDown();
  }
  static std::vector<unsigned char> RandomBytes(size_t n)
  {
    // A fixed seed gives the same bytes on each run, and two files of the same length get the same
    // contents.
    std::mt19937 gen(54);
    std::vector<unsigned char> b(n);
    for (auto& c : b) c = (unsigned char)gen();
    return b;
  }
  static U32 Open(const std::string& name, CHART_FILETYPE t = CHART_FILETYPE_NV2, CHART_DEVICE d = DEVICE_MMC)
  {
    return U_CHART_CACHE_u32OpenChartFile(d, (std::string(kCharts) + name).c_str(), t);
  }
};

TEST_F(ChartCache, ReadsGiveTheFilesBytesLittleEndianAcrossBlocks)
{
  // 100 KB is six blocks of 16384 bytes and a quarter, so reading the whole file also reads a
  // partial last block.
  const std::vector<unsigned char> bytes = RandomBytes(100 * 1024);
  ASSERT_TRUE(WriteBoardFile(std::string(kCharts) + "R.NV2", bytes));
  const U32 id = Open("R.NV2");
  ASSERT_EQ(0u, id);
  AsTask(CHART3DTASK, [&] {
    // A failed read does not return: it jumps to the buffer of the reading task. The buffer must
    // be set in a function that is still running, so each task body that reads calls setjmp itself
    // beforehand.
    if (setjmp(*U_CHART_CACHE_pJumpBuffer())) {
      ADD_FAILURE() << "read error";
      return;
    }
    std::vector<unsigned char> all(bytes.size());
    CHARTCONTEXT2 c = {(SINT)id, 0, 5};
    ch2_ReadBlock(all.data(), (SINT)all.size(), &c);
    EXPECT_EQ(bytes, all);
    EXPECT_EQ(bytes.size(), c.Address);

    c.Address = 16382;
    // Two bytes come from the end of the first block and two from the start of the second. The
    // last byte is cast before the shift, since moving it 24 places would push its top bit into
    // the sign of an int.
    const U32 expect = bytes[16382] | bytes[16383] << 8 | bytes[16384] << 16 | (U32)bytes[16385] << 24;
    EXPECT_EQ(expect, ch2_ReadLong(&c));
    EXPECT_EQ(16386u, c.Address);
    EXPECT_TRUE(U_CHART_CACHE_bIsCachedForTest(id, 0));
    EXPECT_TRUE(U_CHART_CACHE_bIsCachedForTest(id, 16384));
    c.Address = 16383;
    EXPECT_EQ(bytes[16383] | bytes[16384] << 8, ch2_ReadWord(&c));
    c.Address = 99999;
    EXPECT_EQ(bytes[99999], ch2_ReadByte(&c));
    // The last partial block reads; bytes past the end in it read as 0.
    c.Address = (U32)bytes.size() - 1;
    EXPECT_EQ(bytes.back(), ch2_ReadWord(&c));
  });
}

TEST_F(ChartCache, TheAddressBlockServesReadingTypesOneAndFive)
{
  const std::vector<unsigned char> bytes = RandomBytes(40000);
  ASSERT_TRUE(WriteBoardFile(std::string(kCharts) + "B.NV2", bytes));
  const U32 id = Open("B.NV2");
  EXPECT_FALSE(U_CHART_CACHE_bHoldAddressBlock(id, 100, 99));                           // empty
  EXPECT_FALSE(U_CHART_CACHE_bHoldAddressBlock(id, 0, CHART_CACHE_BLOCK_BYTES));        // larger than a block
  EXPECT_FALSE(U_CHART_CACHE_bHoldAddressBlock(id + 1, 0, 10));                         // not open
  // Both addresses belong to the block, so this holds 1000 bytes; the range refused above, from 0
  // to CHART_CACHE_BLOCK_BYTES, was one byte too long.
  ASSERT_TRUE(U_CHART_CACHE_bHoldAddressBlock(id, 20000, 20999));
  // Type 1 addresses count from the start of the held block: 4 reads file address 20004. Type 5
  // takes a file address, and when that lies in the block the context is rebased: 20010 becomes 10
  // with type 1, and after the 4 bytes read it stands at 14. Type 0 ignores the block.
  struct Case {
    const char* what;
    U32 address;
    SINT type;
    U32 fileAddress;  // where the value comes from
    SINT typeAfter;
    U32 addressAfter;
  } cases[] = {
      {"type 1 counts from the block's first address", 4, 1, 20004, 1, 8},
      {"type 1 at the block's last word", 996, 1, 20996, 1, 1000},
      {"type 5 inside the block switches to 1", 20010, 5, 20010, 1, 14},
      {"type 5 outside reads the file", 30000, 5, 30000, 5, 30004},
      {"type 0 reads the file inside the block's range", 20010, 0, 20010, 0, 20014},
  };
  AsTask(CHART3DTASK, [&] {
    for (const Case& k : cases) {
      SCOPED_TRACE(k.what);
      CHARTCONTEXT2 c = {(SINT)id, k.address, k.type};
      if (setjmp(*U_CHART_CACHE_pJumpBuffer())) {
        ADD_FAILURE() << "read error";
        continue;
      }
      const U32 a = k.fileAddress;
      EXPECT_EQ(bytes[a] | bytes[a + 1] << 8 | bytes[a + 2] << 16 | (U32)bytes[a + 3] << 24, ch2_ReadLong(&c));
      EXPECT_EQ(k.typeAfter, c.ReadingType);
      EXPECT_EQ(k.addressAfter, c.Address);
    }
    // a block copy of type 1, and a read past the block's end jumps
    std::vector<unsigned char> got(10);
    // Bytes 990 to 999 are the last ten of the block. The context at 998 below needs four bytes
    // where two are left, so it jumps.
    CHARTCONTEXT2 c = {(SINT)id, 990, 1};
    ch2_ReadBlock(got.data(), 10, &c);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes.begin() + 20990));
    volatile bool jumped = false;
    if (setjmp(*U_CHART_CACHE_pJumpBuffer()) == 0) {
      CHARTCONTEXT2 past = {(SINT)id, 998, 1};
      ch2_ReadLong(&past);
    } else {
      jumped = true;
    }
    EXPECT_TRUE(jumped);
  });
  // closing frees the block: type 1 on the reopened file jumps
  U_CHART_CACHE_vCloseChartFile(id);
  // The reopened file has the same id, so a block left over from before the close would be found
  // here.
  ASSERT_EQ(id, Open("B.NV2"));
  AsTask(CHART3DTASK, [&] {
    volatile bool jumped = false;
    if (setjmp(*U_CHART_CACHE_pJumpBuffer()) == 0) {
      CHARTCONTEXT2 c = {(SINT)id, 0, 1};
      ch2_ReadByte(&c);
    } else {
      jumped = true;
    }
    EXPECT_TRUE(jumped);
  });
}

TEST_F(ChartCache, TheBlockAfterAllAreInUseEvictsTheLeastRecentlyUsed)
{
  const std::string real = HP_Path((std::string(kCharts) + "BIG.NV2").c_str());
  ASSERT_TRUE(WriteBoardFile(std::string(kCharts) + "BIG.NV2", {1}));
  // Stretches the one-byte file to one block more than the cache can hold. The added bytes read as
  // 0, so the 1 at address 0 shows that block 0 was really read.
  ASSERT_EQ(0, truncate(real.c_str(), (off_t)(CHART_CACHE_BLOCKS + 1) * CHART_CACHE_BLOCK_BYTES));
  const U32 id = Open("BIG.NV2");
  AsTask(CHART3DTASK, [&] {
    if (setjmp(*U_CHART_CACHE_pJumpBuffer())) {
      ADD_FAILURE() << "read error";
      return;
    }
    CHARTCONTEXT2 c = {(SINT)id, 0, 5};
    for (U32 b = 0; b < CHART_CACHE_BLOCKS; b++) {
      c.Address = b * CHART_CACHE_BLOCK_BYTES;
      ch2_ReadByte(&c);
    }
    EXPECT_EQ(0u, U_CHART_CACHE_u32FreeBlocksForTest());
    c.Address = 0;
    EXPECT_EQ(1, ch2_ReadByte(&c));  // block 0 becomes the newest; block 1 is now the oldest
    c.Address = CHART_CACHE_BLOCKS * CHART_CACHE_BLOCK_BYTES;
    ch2_ReadByte(&c);
  });
  EXPECT_TRUE(U_CHART_CACHE_bIsCachedForTest(id, 0));
  EXPECT_FALSE(U_CHART_CACHE_bIsCachedForTest(id, CHART_CACHE_BLOCK_BYTES));
  EXPECT_TRUE(U_CHART_CACHE_bIsCachedForTest(id, 2 * CHART_CACHE_BLOCK_BYTES));
  EXPECT_TRUE(U_CHART_CACHE_bIsCachedForTest(id, CHART_CACHE_BLOCKS * CHART_CACHE_BLOCK_BYTES));
}

// Each bad read jumps to the reading task's buffer with 1, the failed block back in the pool
// and the mutex free: a read of another task, started from inside the jumped-to task, goes on.
TEST_F(ChartCache, ABadReadJumpsToTheReadingTaskWithTheMutexFree)
{
  const std::vector<unsigned char> bytes = RandomBytes(20000);
  ASSERT_TRUE(WriteBoardFile(std::string(kCharts) + "A.NV2", bytes));
  const U32 id = Open("A.NV2");
  // A second open of the same file gets an id of its own; closing it gives an id that was valid
  // and no longer is.
  const U32 closed = Open("A.NV2");
  U_CHART_CACHE_vCloseChartFile(closed);
  // The last case starts at 32766. Its first two bytes lie in block 1, which can be read although
  // the file ends at 20000, and the other two need block 2, which does not exist, so the jump
  // comes halfway through a long.
  struct Case {
    const char* what;
    SINT chartId;
    U32 address;
    TASK task;
  } cases[] = {
      {"block past the end", (SINT)id, 2 * CHART_CACHE_BLOCK_BYTES, VIEWTASK},
      {"closed chart id", (SINT)closed, 0, NAVTASK},
      {"id outside the table", 5000, 0, MENUTASK},
      {"long across the end into a missing block", (SINT)id, 2 * CHART_CACHE_BLOCK_BYTES - 2, CHARTINFOTASK},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Block 0 is taken by the HTMLTASK read of the first case and block 1 by the long of the last,
    // so no case uses up more than one block. A failed block that was not returned would lower the
    // count further.
    const U32 freeBefore = U_CHART_CACHE_u32FreeBlocksForTest();
    std::atomic<int> jumped{0};
    std::atomic<bool> otherRead{false};
    AsTask(k.task, [&] {
      // Volatile because it changes between setjmp and the jump, after which the language leaves
      // an ordinary local with no defined value. It tells whether the jump came out of the read: 1
      // while reading, 2 after a return.
      volatile int stage = 0;
      const int v = setjmp(*U_CHART_CACHE_pJumpBuffer());
      if (v == 0) {
        stage = 1;
        CHARTCONTEXT2 c = {k.chartId, k.address, 5};
        ch2_ReadLong(&c);
        stage = 2;
        return;
      }
      jumped = stage == 1 ? v : -1;
      // A different task has its own buffer, so its setjmp leaves the one of k.task alone. If the
      // failed read still held the mutex, this read could not go on.
      AsTask(HTMLTASK, [&] {
        if (setjmp(*U_CHART_CACHE_pJumpBuffer())) return;
        CHARTCONTEXT2 c = {(SINT)id, 5, 5};
        otherRead = ch2_ReadByte(&c) == bytes[5];
      });
    });
    EXPECT_EQ(1, jumped.load());
    EXPECT_TRUE(otherRead.load());
    EXPECT_LE(freeBefore - 1, U_CHART_CACHE_u32FreeBlocksForTest());  // at most the good block taken
  }
}

TEST_F(ChartCache, ATaskOutsideTheTableIsFatal)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  U_CHART_CACHE_vLetTestThreadReadForTest(FALSE);
  EXPECT_EXIT(
      {
        dup2(2, 1);
        U_CHART_CACHE_pJumpBuffer();
      },
      ::testing::ExitedWithCode(10), "error: Unknown task requested jump buffer. in ");
}

TEST_F(ChartCache, ClosingReturnsExactlyTheFilesBlocks)
{
  const std::vector<unsigned char> bytes = RandomBytes(40000);
  ASSERT_TRUE(WriteBoardFile(std::string(kCharts) + "A.NV2", bytes));
  ASSERT_TRUE(WriteBoardFile(std::string(kCharts) + "B.NV2", bytes));
  const U32 a = Open("A.NV2"), b = Open("B.NV2");
  AsTask(CHART3DTASK, [&] {
    if (setjmp(*U_CHART_CACHE_pJumpBuffer())) return;
    std::vector<unsigned char> buf(bytes.size());
    CHARTCONTEXT2 ca = {(SINT)a, 0, 5}, cb = {(SINT)b, 0, 5};
    // The 40000 bytes of A take 3 blocks and the first 20000 of B take 2, which makes 5. Closing A
    // gives back its 3 and leaves the 2 of B.
    ch2_ReadBlock(buf.data(), (SINT)buf.size(), &ca);
    ch2_ReadBlock(buf.data(), 20000, &cb);
  });
  EXPECT_EQ((U32)CHART_CACHE_BLOCKS - 5, U_CHART_CACHE_u32FreeBlocksForTest());
  U_CHART_CACHE_vCloseChartFile(a);
  EXPECT_EQ((U32)CHART_CACHE_BLOCKS - 2, U_CHART_CACHE_u32FreeBlocksForTest());
  EXPECT_EQ(a, Open("A.NV2"));  // the lowest free id again, with no stale blocks
  EXPECT_FALSE(U_CHART_CACHE_bIsCachedForTest(a, 0));
  std::atomic<bool> ok{false};
  AsTask(CHART3DTASK, [&] {
    if (setjmp(*U_CHART_CACHE_pJumpBuffer())) return;
    // Address 30000 lies in the second block of B, beyond the 20000 bytes copied before but in a
    // block they brought in; closing A must not have disturbed it.
    CHARTCONTEXT2 cb = {(SINT)b, 30000, 5};
    ok = ch2_ReadByte(&cb) == bytes[30000];
  });
  EXPECT_TRUE(ok.load());
}

TEST_F(ChartCache, OpeningFailsWithoutAFreeControlOrAFile)
{
  ASSERT_TRUE(WriteBoardFile(std::string(kCharts) + "A.NV2", {1, 2}));
  EXPECT_EQ(0xFFFFFFFFu, Open("MISSING.NV2"));
  EXPECT_EQ(0xFFFFFFFFu, Open("A.NV2", CHART_FILETYPE_NV2, DEVICE_NAND0));
  // The ids start at 0, which shows that the two failed opens above used up no control.
  for (U32 i = 0; i < CHART_CACHE_FILES; i++) ASSERT_EQ(i, Open("A.NV2"));
  EXPECT_EQ(0xFFFFFFFFu, Open("A.NV2"));
  U_CHART_CACHE_vCloseAllChartFiles();
  EXPECT_EQ(0u, Open("A.NV2"));
}

TEST_F(ChartCache, FilesOfOneChartPairByTheFirstFilesBaseName)
{
  for (const char* n : {"ABC.NV2", "ABC.BP2", "ABC.PP", "AB.NV2", "XY.NV2"})
    ASSERT_TRUE(WriteBoardFile(std::string(kCharts) + n, {0}));
  ASSERT_TRUE(WriteBoardFile("/usr/korvel/VAVUDIZIZ/CHARTS/ABC.nv2", {0}));
  // The ids run from 0 to 5 in the order opened. The pairing is set up afterwards, once all the
  // files are open.
  const S32 nv2 = (S32)Open("ABC.NV2"), bp2 = (S32)Open("ABC.BP2", CHART_FILETYPE_BP2), pp = (S32)Open("ABC.PP", CHART_FILETYPE_PP);
  const S32 ab = (S32)Open("AB.NV2"), xy = (S32)Open("XY.NV2");
  const S32 internal = (S32)U_CHART_CACHE_u32OpenChartFile(DEVICE_MOVINAND, "/usr/korvel/VAVUDIZIZ/CHARTS/ABC.nv2", CHART_FILETYPE_NV2);
  ASSERT_EQ(5, internal);
  EXPECT_TRUE(U_CHART_CACHE_bSetupSummitCharts());
  for (S32 id : {nv2, bp2, pp}) {
    EXPECT_EQ(nv2, U_CHART_CACHE_s32GetNV2ChartId(id));
    EXPECT_EQ(bp2, U_CHART_CACHE_s32GetBP2ChartId(id));
    EXPECT_EQ(pp, U_CHART_CACHE_s32GetPPChartId(id));
  }
  EXPECT_EQ(bp2, U_CHART_CACHE_s32GetBP2ChartId(ab));  // "AB" compared over its own length
  EXPECT_EQ(-1, U_CHART_CACHE_s32GetBP2ChartId(xy));
  EXPECT_EQ(xy, U_CHART_CACHE_s32GetNV2ChartId(xy));
  // The internal chart has the same base name but lies on another device, so it pairs with itself
  // and not with the ABC files of the card.
  EXPECT_EQ(internal, U_CHART_CACHE_s32GetNV2ChartId(internal));
  EXPECT_EQ(-1, U_CHART_CACHE_s32GetBP2ChartId(internal));
  char name[256];
  U_CHART_CACHE_bGetChartFilename(pp, name);
  EXPECT_STREQ("ABC.PP", name);
  U_CHART_CACHE_vCloseChartFile((U32)pp);
  EXPECT_EQ(-1, U_CHART_CACHE_s32GetNV2ChartId(pp));  // a closed file pairs with nothing
  EXPECT_EQ(-1, U_CHART_CACHE_s32GetPPChartId(pp));
  EXPECT_FALSE(U_CHART_CACHE_bSetupSummitCharts());  // counted up to the first free control
}

TEST_F(ChartCache, AerialPhotoNamesLieOnTheChartsCard)
{
  ASSERT_TRUE(WriteBoardFile("/mnt/mmc1/VAVUDIZIZ/CHARTS/P.AP", {0}));
  ASSERT_TRUE(WriteBoardFile("/mnt/mmc1/VAVUDIZIZ/CHARTS/TOPDOWN/t1.jpg", {0}));
  const S32 id = (S32)U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, "/mnt/mmc1/VAVUDIZIZ/CHARTS/P.AP", CHART_FILETYPE_AP);
  EXPECT_EQ(1, U_CHART_CACHE_s32GetChartDevice(id));
  // The photo lies in TOPDOWN beside the chart file. The composed name is an H_MEMORY block that
  // the caller must free.
  char* p = U_CHART_CACHE_pComposeAerialPhotoName(id, "t1.jpg");
  EXPECT_STREQ("/mnt/mmc1/VAVUDIZIZ/CHARTS/TOPDOWN/t1.jpg", p);
  H_MEMORY_vFree(p);
  EXPECT_TRUE(ap_CheckFile(id, "t1.jpg"));
  EXPECT_FALSE(ap_CheckFile(id, "t2.jpg"));
  // SetUp clears the chart tree of slot 0 and not that of slot 1, so the test removes its own
  // files.
  RemoveBoardTree("/mnt/mmc1/VAVUDIZIZ");
}

}  // namespace
