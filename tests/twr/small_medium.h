// Test support: a small medium mounted in place of a directory (a tmpfs of a given size), for
// the cases of a flash that fills. Mounts need a mount namespace of the test program's own,
// made at its start while it has a single thread; without one (not root) the cases skip.
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <string>

namespace twr_test {

inline const bool g_ownMounts =
    unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;

struct SmallMedium {
  std::string dir;
  bool ok;
  SmallMedium(const std::string& where, unsigned kB)
      : dir(where), ok(g_ownMounts && mount("tmpfs", where.c_str(), "tmpfs", 0, ("size=" + std::to_string(kB) + "k").c_str()) == 0)
  {
  }
  ~SmallMedium()
  {
    if (ok) umount2(dir.c_str(), MNT_DETACH);
  }
};

}  // namespace twr_test
