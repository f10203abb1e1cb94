// Handheld Bluetooth remote: 10,000 event lines of the remote daemon parsed and mailed to the
// remote task, which takes its mail as it comes (buttons pressed and released in turn, battery
// and mode lines among them; the goal is under 50 ms for the lot), and one frame of the
// full-screen data bar with four readouts and the battery gauge (the goal is under 2 ms).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "g_bmp.h"
#include "g_color.h"
#include "g_truetype.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_mbox.h"
#include "l_mem.h"
#include "l_mutex.h"
#include "l_options.h"
#include "l_queue.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "t_btremote.h"
#include "temp_dir.h"

static void s_noTask(void) {}

static void s_setUp(void)
{
  static bool done = false;
  if (done) return;
  done = true;
  static TASK_PARAM table[NUM_TASKS];
  for (TASK_PARAM& t : table) t = TASK_PARAM{1024, 100, s_noTask};
  MUTEX_Init();
  SEMA_Init();
  MEM_Init();
  TIMER_Init();
  MBOX_Init();
  QUEUE_Init();
  TASK_Init(table);
  opt_nolog = TRUE;
  HP_SetRootWithTree(test_support::MakeTempDir("bench-btremote").c_str());
  H_DATABASE_vInit();
  H_DATABASE_bUpdateValueU32(FCC("IBRK"), 0, 2);
  H_DATABASE_bUpdateValueU32(FCC("IBRB"), 0, 2);
}

static void BM_TenThousandEventLines(benchmark::State& state)
{
  s_setUp();
  static const char* const lines[] = {"buttons: 1000000", "buttons: 0000000", "battery: 87", "buttons: 0010000",
                                      "buttons: 0", "mode: 5", "buttons: 0000001", "buttons: 0000000"};
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      T_BTREMOTE_vHandleEventLine(lines[i % 8]);
      if (i % 8 == 7)  // the task takes its mail as it comes
        while (RTXCMSG* m = L_MBOX_Receive(M_BT_REMOTE)) H_MEMORY_vFree(m);
    }
  }
}
BENCHMARK(BM_TenThousandEventLines)->Unit(benchmark::kMillisecond);

static void BM_DataBarFrame(benchmark::State& state)
{
  s_setUp();
  G_TRUETYPE_bInit();
  COLOR_vResetTable();
  static const struct {
    const char* box;
    FOURCHARID item;
    DATA_TYPE type;
    F32 value;
  } readings[] = {{"BDEP", FCC("IDEP"), D_DEPTH, 7.62f},
                  {"BSPD", FCC("ISPD"), D_SPEED, 2.2f},
                  {"BHDG", FCC("IHDG"), D_HEADING, 47.0f},
                  {"BVLT", FCC("IVLT"), D_VOLTAGE, 12.6f}};
  for (const auto& r : readings) {
    DB_DATA_TYPE v = {};
    v.fVal = r.value;
    H_DATABASE_bUpdateEverything(r.item, v, P_NORMAL, r.type, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FOURCC(r.box[0], r.box[1], r.box[2], r.box[3]), r.item, P_NORMAL, D_FCID,
                                    nullptr, DB_NEVER_STALE);
  }
  T_BTREMOTE_vHandleEventLine("battery: 87");  // the task keeps the report for the gauge
  T_BTREMOTE_vDispatch(SEMA_MBOX_BTREMOTE);
  static BITMAP header;
  static std::vector<U32> pixels(800 * 480 / 2);
  BITMAP* b = G_BUFFERS_pCreateBitmap(800, 480, &header, pixels.data());
  for (auto _ : state) T_BTREMOTE_vDrawRemoteInfoLayer(b, nullptr);
}
BENCHMARK(BM_DataBarFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
