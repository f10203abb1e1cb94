// Live depth mapping: the sounding store's files. One sounding appended with its sync, a full
// active log of 36,000 soundings turned into a dated log, the index built over 5,000 dated
// logs. Goals: the append under 5 ms, the transfer under 200 ms, the index under 2 s. The
// files go to a private host root in /var/tmp (the PC's own disk, not the unit's flash).
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "empty_database.h"
#include "hp_path.h"
#include "l_options.h"
#include "lsvc_fixture.h"
#include "u_datafilemng.h"

namespace {

std::string g_root;

std::string Internal() { return g_root + "/usr/korvel/dqdata"; }

void Unit()
{
  static bool once = [] {
    lsvc_test::InitServiceLayer();
    opt_nolog = TRUE;
    char tmpl[] = "/var/tmp/ornax-bench-dpl-XXXXXX";
    static std::string root = mkdtemp(tmpl);
    g_root = root;
    std::atexit([] { std::filesystem::remove_all(root); });
    HP_SetRoot(root.c_str());
    setenv("KORVEL_CWD", (root + "/usr/korvel").c_str(), 1);
    mkdir((root + "/usr").c_str(), 0755);
    mkdir((root + "/usr/korvel").c_str(), 0755);
    db_test::EmptyDatabase();
    U_DATAFILEMNG_vInit();
    return true;
  }();
  (void)once;
}

void Clear() { std::filesystem::remove_all(Internal()), std::filesystem::create_directories(Internal()); }

void BM_AppendWithSync(benchmark::State& state)
{
  Unit();
  Clear();
  U_DATAFILEMNG_vInit();
  U_DATAFILEMNG_bStartNewLog();
  double lat = 57.0;
  for (auto _ : state) {
    if (DataFileMng.s32ActiveLogIndex >= DATAFILEMNG_ACTIVE_MAX - 1) {
      state.PauseTiming();
      U_DATAFILEMNG_vClearAllData();
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(U_DATAFILEMNG_bAddPointToActiveLog(lat += 1e-5, 11.0, 5.0f, 1.0f, -1.0f));
  }
}
BENCHMARK(BM_AppendWithSync)->Unit(benchmark::kMillisecond);

// The active log of ten hours, written once outside the timing and put back before each run.
void BM_TransferFullActiveLog(benchmark::State& state)
{
  Unit();
  Clear();
  U_DATAFILEMNG_vInit();
  const std::string active = Internal() + "/actvelog.dqu", image = g_root + "/full.dqu";
  {
    FILE* f = fopen(image.c_str(), "wb");
    unsigned char head[64] = {11, 0, 0, 0, 0, 0, 0, 0, 10};
    fwrite(head, 1, sizeof head, f);
    for (int i = 0; i < DATAFILEMNG_ACTIVE_MAX; i++) {
      unsigned char rec[32] = {};
      const double lat = 57.0 + i * 1e-6, lon = 11.0 - i * 1e-6;
      memcpy(rec, &lat, 8), memcpy(rec + 8, &lon, 8);
      fwrite(rec, 1, sizeof rec, f);
    }
    fclose(f);
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(image, active, std::filesystem::copy_options::overwrite_existing);
    state.ResumeTiming();
    if (!U_DATAFILEMNG_bCheckTransferLog()) state.SkipWithError("transfer failed");
    state.PauseTiming();
    Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TransferFullActiveLog)->Unit(benchmark::kMillisecond);

void BM_BuildIndex5000(benchmark::State& state)
{
  Unit();
  Clear();
  U_DATAFILEMNG_vInit();
  // one valid dated log, copied 5,000 times
  U_DATAFILEMNG_bStartNewLog();
  U_DATAFILEMNG_bAddPointToActiveLog(57.0, 11.0, 5.0f, -1.0f, -1.0f);
  U_DATAFILEMNG_bAddPointToActiveLog(57.1, 11.1, 6.0f, -1.0f, -1.0f);
  U_DATAFILEMNG_bCheckTransferLog();
  std::string first;
  for (const auto& e : std::filesystem::directory_iterator(Internal())) first = e.path();
  char name[32];
  for (int i = 1; i < 5000; i++) {
    snprintf(name, sizeof name, "/%06d%02X.dqu", i / 256, i % 256);
    std::filesystem::copy_file(first, Internal() + name);
  }
  for (auto _ : state) {
    U_DATAFILEMNG_vInit();
    benchmark::DoNotOptimize(U_DATAFILEMNG_bCreateIndex());
  }
  state.counters["entries"] = DataFileMng_Index.s32IndexSize;
}
BENCHMARK(BM_BuildIndex5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
