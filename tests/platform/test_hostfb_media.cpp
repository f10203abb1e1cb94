// The host frame-buffer file on a medium without room for it.
#include <gtest/gtest.h>

#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "hp_path.h"
#include "omapfbvideoout.h"
#include "temp_dir.h"

namespace {

// Mounts need a namespace of the test program's own, made while it has a single thread.
const bool s_ownMounts = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;

}  // namespace

// A full disk: opening refuses (the process would otherwise die of SIGBUS at the first pixel
// the file system cannot back); with room, every block of the file is reserved at open.
TEST(HostFrameBufferMedia, BlocksAreReservedBeforeMapping)
{
  if (!s_ownMounts) GTEST_SKIP() << "no mount namespace of our own here";
  const test_support::TempDir dir("ornax-fbfull");
  const std::string root = dir.path();
  struct Unmount {
    const std::string& at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{root};
  ASSERT_EQ(0, mount("tmpfs", root.c_str(), "tmpfs", 0, "size=1m"));
  HP_SetRoot(root.c_str());
  omapfb_osal_surface_t full = {};
  EXPECT_EQ(-1, omapfb_open(&full));
  umount2(root.c_str(), MNT_DETACH);

  ASSERT_EQ(0, mount("tmpfs", root.c_str(), "tmpfs", 0, "size=8m"));
  omapfb_osal_surface_t roomy = {};
  ASSERT_EQ(0, omapfb_open(&roomy));
  struct stat st;
  ASSERT_EQ(0, stat((root + "/dev/fb0").c_str(), &st));
  EXPECT_GE((long long)st.st_blocks * 512, (long long)OMAPFB_PAGE_BYTES * OMAPFB_PAGES);
  omapfb_close(&roomy);
}
