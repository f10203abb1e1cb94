// The host's mount stand-in: card directories under ROOT/dev become mount points by a link,
// and nothing outside the host root is ever mounted, unmounted or written.
#include "hp_mount.h"

#include <gtest/gtest.h>

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "hp_path.h"
#include "temp_dir.h"

namespace {

// Each test gets its own root with the default tree and one card directory holding a.txt, a file
// whose reachability shows whether the card is mounted.
class HostMount : public ::testing::Test {
 protected:
  std::string root;

  void SetUp() override
  {
    root = test_support::MakeTempDir("ornax-mount");
    HP_SetRootWithTree(root.c_str());
    mkdir((root + "/dev/mmcblk0p1").c_str(), 0755);
    std::ofstream(root + "/dev/mmcblk0p1/a.txt") << "a";
  }

  void TearDown() override { test_support::RemoveTree(root); }

  int Mount(const char* src, const char* dst, unsigned long flags = 0)
  {
    // Cleared first, so an errno checked after a refusal cannot be left over from an earlier call.
    errno = 0;
    return HP_Mount(src, dst, "msdos", flags, "check=r");
  }

  std::string Target(const std::string& link)
  {
    // readlink adds no terminating zero, so the string is built from the returned length. A path
    // that is no link gives an empty string.
    char buf[PATH_MAX];
    ssize_t n = readlink(link.c_str(), buf, sizeof buf);
    return n > 0 ? std::string(buf, (size_t)n) : std::string();
  }
};

}  // namespace

TEST_F(HostMount, MountLinksTheCardAndUnmountRestoresTheDirectory)
{
  ASSERT_EQ(0, Mount("/dev/mmcblk0p1", "/mnt/mmc0"));
  EXPECT_NE(Target(root + "/mnt/mmc0").find("/dev/mmcblk0p1"), std::string::npos);
  EXPECT_EQ(0, access((root + "/mnt/mmc0/a.txt").c_str(), R_OK));
  EXPECT_EQ(-1, Mount("/dev/mmcblk0p1", "/mnt/mmc0"));
  EXPECT_EQ(EBUSY, errno) << "a second mount on the same point";
  EXPECT_EQ(0, HP_Umount("/mnt/mmc0"));
  struct stat st;
  // lstat, because stat would follow a remaining link to the card directory and report a directory
  // as well.
  ASSERT_EQ(0, lstat((root + "/mnt/mmc0").c_str(), &st));
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(0, access((root + "/dev/mmcblk0p1/a.txt").c_str(), R_OK));
  EXPECT_EQ(-1, HP_Umount("/mnt/mmc0"));
  EXPECT_EQ(EINVAL, errno) << "nothing mounted";
}

TEST_F(HostMount, MarkersStandInForTheHardware)
{
  std::ofstream(root + "/dev/mmcblk0p1/.write-protect");
  EXPECT_EQ(-1, Mount("/dev/mmcblk0p1", "/mnt/mmc0"));
  EXPECT_EQ(EROFS, errno);
  // The write-protect marker refuses only a writable mount; the same card mounts with MS_RDONLY.
  ASSERT_EQ(0, Mount("/dev/mmcblk0p1", "/mnt/mmc0", MS_RDONLY));
  std::ofstream(root + "/dev/mmcblk0p1/.busy");
  EXPECT_EQ(-1, HP_Umount("/mnt/mmc0"));
  EXPECT_EQ(EBUSY, errno);
  unlink((root + "/dev/mmcblk0p1/.busy").c_str());
  // Succeeds only because the busy refusal above left the mount in place.
  EXPECT_EQ(0, HP_Umount("/mnt/mmc0"));
}

TEST_F(HostMount, NothingOutsideTheCardsAndTheRootIsTouched)
{
  std::ofstream(root + "/dev/mmcblk0");  // a node: no file system on it
  // The name is that of a card partition, but the link leads to /etc: a fitting name alone does
  // not make a source acceptable.
  symlink("/etc", (root + "/dev/mmcblk1p1").c_str());
  mkdir((root + "/tmp/card").c_str(), 0755);
  // The error tells the reason: EINVAL for a source that is no directory, ENOENT for a missing
  // source or mount point, EACCES for a path that is not allowed.
  struct Case {
    const char* src;
    const char* dst;
    int error;
  } cases[] = {
      {"/dev/mmcblk0", "/mnt/mmc0", EINVAL},
      {"/dev/mmcblk5p1", "/mnt/mmc0", ENOENT},
      {"/dev/mmcblk1p1", "/mnt/mmc0", EACCES},  // a link out of the root
      {"/tmp/card", "/mnt/mmc0", EACCES},       // not a card directory
      {"/etc", "/mnt/mmc0", EACCES},
      {"/dev/mmcblk0p1", "/usr/lib", EACCES},   // mount point outside the root
      {"/dev/mmcblk0p1", "/mnt/none", ENOENT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(-1, Mount(c.src, c.dst)) << c.src << " " << c.dst;
    EXPECT_EQ(c.error, errno) << c.src << " " << c.dst;
  }
  struct stat st;
  // After all the refusals the mount point must still be a plain directory, not a link left by a
  // half-done mount.
  ASSERT_EQ(0, lstat((root + "/mnt/mmc0").c_str(), &st));
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(-1, HP_Umount("/usr/lib"));
  EXPECT_EQ(EACCES, errno);
  EXPECT_EQ(-1, HP_Umount("/mnt/none"));
  EXPECT_EQ(ENOENT, errno);
}
