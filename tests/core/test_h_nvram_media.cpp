// Settings files on damaged and unusable media: files cut inside a word, a read-only medium,
// a full one, and a second unit on the same data directory.
#include <errno.h>
#include <sched.h>
#include <sys/mount.h>

#include "nvr_fixture.h"
#include "t_nvram.h"

using namespace nvr_test;

namespace {

typedef std::vector<unsigned char> Bytes;

// Mounts need a namespace of the test program's own, made while it has a single thread.
const bool s_ownMounts = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;

// The data directory replaced by another medium for the life of the object.
struct Medium {
  bool ok = false;
  Medium(const char* type, const char* options)
  {
    std::string dir = DataDir();
    if (strcmp(type, "ro-bind") == 0)
      ok = mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    else
      ok = mount(type, dir.c_str(), type, 0, options) == 0;
  }
  ~Medium()
  {
    if (ok) umount2(DataDir().c_str(), MNT_DETACH);
  }
};

class Media : public Store {
 protected:
  void SetUp() override
  {
    Store::SetUp();
    if (!s_ownMounts) GTEST_SKIP() << "no mount namespace of our own here";
  }
};

}  // namespace

// A cut entries file (its last word torn) keeps every whole word, and the first write to the
// slot that lies across the cut grows the file sound: the unit starts again.
TEST_F(Store, EntriesCutInsideAWordKeepWhatIsWhole)
{
  for (size_t len : {186626u, 186629u, 186630u, 186631u}) {
    EmptyDataDir();
    Restart();
    for (FOURCHARID key : {FCC("S001"), FCC("SZZZ"), FCC("NVER"), FCC("CREV"), FCC("FFST")})
      ASSERT_TRUE(H_NVRAM_bWriteFCID(Entry(key, 0x1000 + FCC_cChar(key, 3))));
    H_NVRAM_vFlashWriteBack();
    Bytes entries = ReadBytes("nvr_entries.dat");
    entries.resize(len);
    WriteBytes("nvr_entries.dat", entries);
    Restart();
    FOURCHARID across = len < 186628 ? FCC("NVER") : FCC("CREV");  // the slot the cut runs through
    EXPECT_EQ(-1, Stored(across)) << len;
    EXPECT_EQ(0x1000 + '1', Stored(FCC("S001"))) << len;
    ASSERT_TRUE(H_NVRAM_bWriteFCID(Entry(across, 7)));
    H_NVRAM_vFlashWriteBack();
    Restart();
    EXPECT_EQ(7, Stored(across)) << len;
    EXPECT_EQ(0x1000 + 'Z', Stored(FCC("SZZZ"))) << len;
    EXPECT_EQ(-1, Stored(FCC("FFST"))) << len << ": beyond the cut";
    EXPECT_EQ(0u, ReadBytes("nvr_entries.dat").size() % 4) << len;
  }
}

// A store on a medium that cannot be written is read; the store check calls it a hardware
// failure, and the task ends in a reset with that text (not a missing version number).
TEST_F(Media, ReadOnlyStoreIsReadAndItsCheckFails)
{
  ASSERT_TRUE(H_NVRAM_bWriteFCID(Entry(FCC("NVER"), NVR_VERSION)));
  ASSERT_TRUE(H_NVRAM_bWriteFCID(Entry(FCC("SLNG"), 22)));
  H_NVRAM_vFlashWriteBack();
  Medium ro("ro-bind", nullptr);
  ASSERT_TRUE(ro.ok);
  Restart();
  EXPECT_EQ(22, Stored(FCC("SLNG")));
  EXPECT_EQ((long)NVR_VERSION, Stored(FCC("NVER")));
  EXPECT_EQ(STATE_HARDWARE_FAILURE, H_NVRAM_eInit());

  testing::internal::CaptureStdout();
  ASSERT_TRUE(H_NVRAM_bWriteFCID(Entry(FCC("SLNG"), 3)));
  H_NVRAM_vFlashWriteBack();
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Read-only file system"));

  GTEST_FLAG_SET(death_test_style, "fast");  // the child keeps this namespace's mounts
  Restart();
  EXPECT_EXIT(
      {
        dup2(2, 1);
        T_NVRAM_vStartForTest();
      },
      ::testing::ExitedWithCode(10), "NVR Hardware Failure");
}

// A full medium: the save fails, its cause is the one logged, and the old files stay whole.
TEST_F(Media, FullMediumLogsItsCause)
{
  Medium full("tmpfs", "size=64k");
  ASSERT_TRUE(full.ok);
  ASSERT_TRUE(H_NVRAM_bWriteFCID(Entry(FCC("S001"), 5)));
  H_NVRAM_vFlashWriteBack();
  testing::internal::CaptureStdout();
  ASSERT_TRUE(H_NVRAM_bWriteFCID(Entry(FCC("SZZZ"), 6)));  // 186 KB of entries: no room
  H_NVRAM_vFlashWriteBack();
  std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, log.find("No space left on device")) << log;
  EXPECT_FALSE(Exists("nvr_entries.dat.new"));
  Restart();
  EXPECT_EQ(5, Stored(FCC("S001")));
}

// The data directory is held by one unit at a time: another process is refused.
TEST_F(Store, SecondUnitOnTheDataDirectoryIsRefused)
{
  ASSERT_TRUE(H_NVRAM_bLockDataDir());
  GTEST_FLAG_SET(death_test_style, "fast");  // the child opens the directory afresh, as a second unit does
  EXPECT_EXIT(_exit(H_NVRAM_bLockDataDir() ? 0 : 1), ::testing::ExitedWithCode(1), "");
}
