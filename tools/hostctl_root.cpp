// The host root the tool works on, and whether a unit runs on it.
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include "hostctl.h"
#include "hp_path.h"
#include "hp_screenshot.h"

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

bool HOSTCTL_bUnitRuns(void) { return HP_SCREENSHOT_bUnitRuns(HP_Path("/tmp/korvel-status"), HP_DataDir()); }

int HOSTCTL_iNoUnit(const char* command)
{
  fprintf(stderr, "korvel-hostctl %s: no unit runs on the host root %s\n", command, HP_Root());
  return 1;
}
