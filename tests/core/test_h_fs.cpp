// File-system shim: directory listing with full names, sizes and attributes, the file helpers,
// and the sync thread that merges many requests into one flush.
#include <map>

#include "h_fs.h"
#include "nvr_fixture.h"

using namespace nvr_test;

namespace {

// Fixture for the shim's tests. `dir` is the host path of /mnt/fs-test: the tests set files up
// through `dir`, while the FS_ calls take the unit's own path to the same place.
class FileSystem : public ::testing::Test {
 protected:
  void SetUp() override
  {
    DataDir();  // private host root
    lsvc_test::InitServiceLayer();
    dir = HP_Path("/mnt/fs-test");
    // mkdir makes one level only, so the parent comes first. The results go unchecked because the
    // directories may already exist.
    mkdir(HP_Path("/mnt").c_str(), 0755);
    mkdir(dir.c_str(), 0755);
  }
  void Put(const char* name, const std::string& text)
  {
    std::ofstream(dir + "/" + name) << text;
  }
  std::string dir;
};

TEST_F(FileSystem, ListingGivesFullNamesSizesAndAttributes)
{
  Put("a.txt", "abc");
  mkdir((dir + "/sub").c_str(), 0755);
  KORVEL_DIR* d = FS_OpenDir("/mnt/fs-test");
  ASSERT_NE(nullptr, d);
  std::map<std::string, std::pair<U32, U8>> seen;
  // The second pass proves the rewind: `seen` is cleared first, so without it the map would end up
  // empty.
  for (int pass = 0; pass < 2; pass++) {
    seen.clear();
    while (KORVEL_DIRENT* e = FS_ReadDir(d)) {
      char name[FS_NAME_MAX];
      FS_DirEnt2Name(e, name);
      // A marker: if the call left attr unwritten, a.txt would show 0xAA instead of 0.
      U8 attr = 0xAA;
      FS_DirEnt2Attr(e, &attr);
      EXPECT_EQ("/mnt/fs-test/" + std::string(name), (const char*)e->full_name);
      seen[name] = {FS_DirEnt2Size(e), attr};
    }
    FS_RewindDir(d);
  }
  FS_CloseDir(d);
  // Exactly two, so "." and ".." are not listed.
  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ(3u, seen["a.txt"].first);
  EXPECT_EQ(0, seen["a.txt"].second);
  EXPECT_EQ(FS_ATTR_DIRECTORY, seen["sub"].second);

  KORVEL_DIR* empty = FS_OpenDir("/mnt/fs-test/sub");
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(nullptr, FS_ReadDir(empty));
  FS_CloseDir(empty);
  EXPECT_EQ(nullptr, FS_OpenDir("/mnt/fs-test/none"));
  EXPECT_EQ(nullptr, FS_ReadDir(nullptr));
  FS_CloseDir(nullptr);
}

TEST_F(FileSystem, AttributesSizeEndOfFileAndRemove)
{
  Put("b.bin", "0123456789");
  EXPECT_EQ(FS_ATTR_MISSING, FS_GetFileAttributes("/mnt/fs-test/none"));
  EXPECT_EQ(FS_ATTR_DIRECTORY, FS_GetFileAttributes("/mnt/fs-test"));
  EXPECT_EQ(0, FS_GetFileAttributes("/mnt/fs-test/b.bin"));

  FILE* f = fopen((dir + "/b.bin").c_str(), "rb");
  ASSERT_NE(nullptr, f);
  fseek(f, 4, SEEK_SET);
  EXPECT_EQ(10u, FS_GetFileSize(f));
  // Asking for the size must leave the read position at 4.
  EXPECT_EQ(4, ftell(f));
  EXPECT_EQ(0, LS_feof(f));
  EXPECT_EQ(4, ftell(f));
  fseek(f, 10, SEEK_SET);
  // Unlike the standard feof, which fseek clears, this reports the end as soon as the position
  // equals the size, 10 of 10, with no read attempted.
  EXPECT_EQ(1, LS_feof(f));
  EXPECT_EQ(0, LS_fclose(f));

  U32 flushes = LS_sync_u32FlushCountForTest();
  EXPECT_EQ(0, FS_Remove("/mnt/fs-test/b.bin"));
  EXPECT_EQ(FS_ATTR_MISSING, FS_GetFileAttributes("/mnt/fs-test/b.bin"));
  // The file is gone, so this fails, yet it still counts towards the two flushes expected below.
  EXPECT_NE(0, FS_Remove("/mnt/fs-test/b.bin"));
  EXPECT_GE(LS_sync_u32FlushCountForTest(), flushes + 2);  // flushed at once, each time
}

TEST_F(FileSystem, ManyClosesMakeOneFlush)
{
  LS_sync_vSetIntervalsForTest(10, 150);
  U32 before = LS_sync_u32FlushCountForTest();
  for (int i = 0; i < 10; i++) {
    FILE* f = fopen((dir + "/c.txt").c_str(), "w");
    ASSERT_NE(nullptr, f);
    LS_fclose(f);
  }
  LS_sync_vInit();
  LS_sync_vInit();  // once only
  // the flush itself can take seconds while other processes write to the same disk
  for (int i = 0; i < 3000 && LS_sync_u32FlushCountForTest() == before; i++) L_CLOCK_Sleep(5);
  // The wait gives up after 3000 sleeps of 5 ms, about 15 s. Ten closes must have added exactly
  // one flush.
  EXPECT_EQ(before + 1, LS_sync_u32FlushCountForTest());
  // Leaves time for a surplus flush to show.
  L_CLOCK_Sleep(100);
  EXPECT_EQ(before + 1, LS_sync_u32FlushCountForTest());
}

TEST_F(FileSystem, LockNests)
{
  EXPECT_EQ(0, FS_X_OS_Lock());
  // The nested code is not a failure: the lock is taken again and needs its own unlock. Only the
  // outermost pair returns 0.
  EXPECT_EQ(-lsMUTEX_NESTED, FS_X_OS_Lock());
  EXPECT_EQ(-lsMUTEX_NESTED, FS_X_OS_Unlock());
  EXPECT_EQ(0, FS_X_OS_Unlock());
}

}  // namespace
