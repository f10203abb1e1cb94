// Board backend of the path seam: board paths are real paths and requests go to the system.
#include "hp_path.h"
#include "hp_spawn.h"

#include <stdlib.h>
#include <unistd.h>

#include <string>

void HP_SetRoot(const char*) {}
void HP_SetRootWithTree(const char*) {}
const char* HP_Root(void) { return "/"; }
void HP_Sync(void) { sync(); }

const char* HP_DataDir(void)
{
  static const char* dir = [] {
    const char* env = getenv("KORVEL_CWD");
    return env && *env ? env : "/usr/korvel";
  }();
  return dir;
}

std::string HP_Path(const char* boardPath) { return boardPath ? boardPath : ""; }
std::string HP_BoardPath(const char* realPath) { return realPath ? realPath : ""; }
bool HP_bMayWrite(const char* realPath) { return realPath && *realPath; }
bool HP_bMayRead(const char* realPath) { return realPath && *realPath; }
void HP_Journal(const char*, const char*) {}
int HP_System(const char* cmdline) { return system(cmdline); }
void HP_vInit(void) {}
void HP_vKeepToolkitFoldersUnderRoot(void) {}

int HP_RunProgram(const char* const argv[], bool wait, int* stdoutFd)
{
  return HP_Spawn(const_cast<char* const*>(argv), wait, stdoutFd);
}
