// Ping chain: one simulated 4,000-sample ping through the 2-D ping cycle (order decision,
// playback of a record, position and time stamp) and the data director to the processing
// task's mailbox, the descriptor then returned as the processing task does. The record's
// sample period is 0, so the cycle's pacing sleep (samples x period) is left out of the time.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "h_coproc.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_mbox.h"
#include "l_mem.h"
#include "l_mutex.h"
#include "l_queue.h"
#include "l_sema.h"
#include "l_timer.h"
#include "t_n_ping_cycles.h"
#include "t_n_ping_list.h"
#include "t_n_ping_settings.h"
#include "t_startup.h"
#include "u_convert.h"

namespace {

const U32 SAMPLES = 4000;

void Put32(std::string& s, U32 v)
{
  for (int sh = 24; sh >= 0; sh -= 8) s += (char)(v >> sh);
}

void WriteRecord(const std::string& dir)
{
  std::string rec(1, (char)1);
  Put32(rec, 200000);
  Put32(rec, 0), Put32(rec, 0);
  rec += (char)10, rec += (char)3;
  Put32(rec, SAMPLES);
  Put32(rec, 0);
  rec += std::string(SAMPLES, (char)40);
  std::string index;
  Put32(index, 0);
  FILE* f = fopen((dir + "/HDSI.SON").c_str(), "wb");
  fwrite(rec.data(), 1, rec.size(), f), fclose(f);
  f = fopen((dir + "/HDSI.IDX").c_str(), "wb");
  fwrite(index.data(), 1, index.size(), f), fclose(f);
}

void Notify(FOURCHARID id, U32 v)
{
  H_DATABASE_bUpdateEverythingU32(id, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  MESSAGE_NEW_DATA m{};
  m.FourCharId = id;
  m.dbValue.u32Val = v;
  vHandleNewData(&m);
}

PING_DESCRIPTOR s_pool[2];
PING_DESCRIPTOR* s_slots[PING_DESCRIPTORS];
std::vector<U8> s_buffers(4 * PING_SAMPLE_BUFFER_BYTES);

void Setup()
{
  static bool done = [] {
    MUTEX_Init(), SEMA_Init(), MEM_Init(), TIMER_Init(), MBOX_Init(), QUEUE_Init();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    char tmpl[] = "/tmp/ornax-bench-sonar-XXXXXX";
    std::string root = mkdtemp(tmpl);
    setenv("KORVEL_CWD", (root + "/usr/korvel").c_str(), 1);
    HP_SetRoot(root.c_str());
    HP_vInit();
    HP_SetRootWithTree(root.c_str());
    mkdir(HP_Path("/usr/korvel/SONARSIM").c_str(), 0755);
    WriteRecord(HP_Path("/usr/korvel/SONARSIM"));
    H_COPROC_vInitialize();  // the transfer buffer the orders are built in
    L_QUEUE_Define(Q_PING, sizeof(PING_DESCRIPTOR*), PING_DESCRIPTORS, s_slots, 0);
    for (int i = 0; i < 2; ++i) {
      s_pool[i].pu8RawSonarData = s_buffers.data() + 2 * i * PING_SAMPLE_BUFFER_BYTES;
      s_pool[i].pu8TvgdData = s_pool[i].pu8RawSonarData + PING_SAMPLE_BUFFER_BYTES;
      PING_DESCRIPTOR* p = &s_pool[i];
      L_QUEUE_Put(Q_PING, &p);
    }
    Notify(FCC("CCST"), STATE_SIMULATION);
    Notify(FCC("SSTS"), 1);
    Notify(FCC("ELPM"), 1);
    H_DATABASE_bUpdateEverythingFloat(FCC("IDEP"), 12.0f, P_NORMAL, D_DEPTH, nullptr, DB_NEVER_STALE);
    T_N_PING_bAddBeamToPingList(BEAM_HIGH_FREQUENCY, TRUE);
    return true;
  }();
  (void)done;
}

// What the processing task does with the mail: the descriptor back to the free queue.
void ReturnProcessed()
{
  while (RTXCMSG* mail = L_MBOX_Receive(M_PROCESS)) {
    PING_DESCRIPTOR* p = ((PING_MESSAGE*)mail)->pReturnDescriptor;
    L_QUEUE_Put(Q_PING, &p);
    H_MEMORY_vDumpMail(mail);
  }
}

void BM_SimulatedPingThroughCycleAndDirector(benchmark::State& state)
{
  Setup();
  for (auto _ : state) {
    vPerformAltDownPing();
    ReturnProcessed();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * SAMPLES);
}
BENCHMARK(BM_SimulatedPingThroughCycleAndDirector);

}  // namespace

BENCHMARK_MAIN();
