// Support of the libFuzzer targets: the service layer set up once as the unit's main does, and
// a host root of the fuzzing process's own with the default tree, removed at exit.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "hp_path.h"
#include "l_mbox.h"
#include "l_mem.h"
#include "l_mutex.h"
#include "l_options.h"
#include "l_queue.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "temp_dir.h"

namespace fuzz_support {

inline void NoTask(void) {}

inline void InitServices(void)
{
  static TASK_PARAM table[NUM_TASKS];
  for (TASK_PARAM& t : table) t = TASK_PARAM{1024, 100, NoTask};
  MUTEX_Init();
  SEMA_Init();
  MEM_Init();
  TIMER_Init();
  MBOX_Init();
  QUEUE_Init();
  TASK_Init(table);
}

// The host root (made in the temporary directory, removed at exit), its data directory as
// KORVEL_CWD; logging off.
inline std::string& MakeRoot(const char* name)
{
  static std::string root;
  root = test_support::MakeTempDir(std::string("ornax-fuzz-") + name);
  setenv("KORVEL_CWD", (root + "/usr/korvel").c_str(), 1);
  HP_SetRootWithTree(root.c_str());
  opt_nolog = TRUE;
  return root;
}

}  // namespace fuzz_support
