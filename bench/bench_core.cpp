// Runtime core: settings fetch, a store that notifies one mailbox, and a full save of the
// settings files.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "h_database.h"
#include "h_memory.h"
#include "h_nvram.h"
#include "hp_path.h"
#include "l_mbox.h"
#include "l_mem.h"
#include "l_mutex.h"
#include "l_options.h"
#include "l_queue.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "t_nvram.h"

static const MBOX NOTIFY_MBOX = M_DUMMY;
static const U32 SETTINGS = 2000;  // about what a configured unit holds

static void s_idle(void) {}

static FOURCHARID s_key(U32 i)
{
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  return FOURCC('S', digits[i / 1296 % 36], digits[i / 36 % 36], digits[i % 36]);
}

static void s_setUp(void)
{
  static bool done = false;
  if (done) return;
  done = true;
  opt_nolog = TRUE;
  char tmpl[] = "/tmp/ornax-bench-XXXXXX";
  static std::string root = mkdtemp(tmpl);
  std::atexit([] { std::filesystem::remove_all(root); });
  HP_SetRoot(root.c_str());
  std::string data = root + "/usr/korvel";
  mkdir((root + "/usr").c_str(), 0755);
  mkdir(data.c_str(), 0755);
  setenv("KORVEL_CWD", data.c_str(), 1);
  static TASK_PARAM table[NUM_TASKS];
  for (TASK_PARAM& row : table) row = {1024, 100, s_idle};
  MUTEX_Init();
  SEMA_Init();
  MEM_Init();
  TIMER_Init();
  MBOX_Init();
  QUEUE_Init();
  TASK_Init(table);
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  for (U32 i = 0; i < SETTINGS; i++) H_DATABASE_bUpdateValueU32(s_key(i * 23), i, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("CCST"), 3, P_NORMAL);
  T_NVRAM_vStartForTest();
}

static void s_drain(MBOX mbox)
{
  while (RTXCMSG* m = L_MBOX_Receive(mbox)) H_MEMORY_vDumpMail(m);
}

static void BM_FetchU32(benchmark::State& state)
{
  s_setUp();
  U32 i = 0, v = 0;
  for (auto _ : state) {
    H_DATABASE_bFetchU32(s_key((i++ % SETTINGS) * 23), &v, NULL, NULL);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_FetchU32);

// A changing value, one mailbox registered for changes: lock, write, allocate and queue the
// notification. The receiver's work is left out (the queue is drained between batches).
static void BM_StoreWithNotification(benchmark::State& state)
{
  s_setUp();
  H_DATABASE_bRegisterForDataWithConditions(FCC("YDPT"), NOTIFY_MBOX, TRUE, FALSE, FALSE);
  U32 v = 0;
  for (auto _ : state) {
    H_DATABASE_bUpdateValueU32(FCC("YDPT"), ++v, P_NORMAL);
    if ((v & 1023) == 0) {
      state.PauseTiming();
      s_drain(NOTIFY_MBOX);
      state.ResumeTiming();
    }
  }
  s_drain(NOTIFY_MBOX);
}
BENCHMARK(BM_StoreWithNotification);

// Every one of the settings changed since the last save: the walk, the comparisons, and new
// entries and bitmap files written, synced and renamed into place.
static void BM_FullSave(benchmark::State& state)
{
  s_setUp();
  U32 round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    round++;
    for (U32 i = 0; i < SETTINGS; i++) H_DATABASE_bUpdateValueU32(s_key(i * 23), i + round, P_NORMAL);
    state.ResumeTiming();
    T_NVRAM_vHandleDataSave();
  }
}
BENCHMARK(BM_FullSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ten-minute pass when nothing changed.
static void BM_SaveNothingChanged(benchmark::State& state)
{
  s_setUp();
  T_NVRAM_vHandleDataSave();
  for (auto _ : state) T_NVRAM_vHandleDataSave();
}
BENCHMARK(BM_SaveNothingChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
