// The host root the tool works on, and whether a unit runs on it.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "hostctl.h"
#include "hp_path.h"

static bool s_isDir(const char* path)
{
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool HOSTCTL_bOpenRoot(const char* command, bool mayMake)
{
  const char* given = getenv("KORVEL_HOST_ROOT");
  const char* dir = given && *given ? given : "./korvel-root";
  const bool existed = s_isDir(dir);
  if (!existed && !mayMake) {
    fprintf(stderr,
            "korvel-hostctl %s: no host root at %s (set KORVEL_HOST_ROOT, or run from the folder that holds "
            "korvel-root)\n",
            command, dir);
    return false;
  }
  HP_vInit();  // makes the root's default tree where it is missing
  if (!existed) printf("korvel-hostctl %s: made a new host root %s\n", command, HP_Root());
  return true;
}

// A reader on the status FIFO: the unit has started all its tasks.
static bool s_statusServed(void)
{
  const int fd = open(HP_Path("/tmp/korvel-status").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// The lock a running unit holds on its data directory from its first moment, read from
// /proc/locks ("N: FLOCK ADVISORY WRITE PID MAJ:MIN:INODE ..."): looked at, never taken, so a
// unit starting meanwhile never finds it taken by this tool.
static bool s_dataDirLocked(void)
{
  struct stat st;
  if (stat(HP_DataDir(), &st) != 0) return false;
  char want[64];
  snprintf(want, sizeof want, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev), (unsigned long)st.st_ino);
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream words(line);
    std::string n, kind, mode, access, pid, file;
    words >> n >> kind >> mode >> access >> pid >> file;
    if (kind == "FLOCK" && file == want) return true;
  }
  return false;
}

bool HOSTCTL_bUnitRuns(void) { return s_statusServed() || s_dataDirLocked(); }

int HOSTCTL_iNoUnit(const char* command)
{
  fprintf(stderr, "korvel-hostctl %s: no unit runs on the host root %s\n", command, HP_Root());
  return 1;
}
