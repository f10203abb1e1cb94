// The accessories' screens: the "Accessory Test" inventory view of the nine built-ins with the
// status rules run over them, as the view task draws it on every redraw. Counter: the pixels
// one drawing changes on a cleared page, so that a drawing whose work vanished shows it.
#include <benchmark/benchmark.h>

#include "bench_drawn.h"
#include "canvas.h"
#include "g_truetype.h"
#include "h_database.h"
#include "t_acc.h"
#include "u_wstring.h"

namespace {

void Set(FOURCHARID k, U32 v) { H_DATABASE_bUpdateEverythingU32(k, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }

void BM_AccInventoryView(benchmark::State& state)
{
  H_DATABASE_vInit();
  U_WSTRING_vUpdateCurrentLanguage();
  if (!G_TRUETYPE_bInit()) {
    state.SkipWithError("fonts");
    return;
  }
  for (FOURCHARID k : {FCC("ITMP"), FCC("IPFI"), FCC("IRDR"), FCC("IPUF"), FCC("IBTT")}) Set(k, 1);
  Set(FCC("GPSC"), 5);
  T_ACC_vInitSupportedAccessories();
  Canvas page(800, 480);
  for (auto _ : state) {
    T_ACC_vDrawInventoryView(page.bmp, nullptr);
    benchmark::ClobberMemory();
  }
  state.counters["pixels_drawn"] = (double)BenchPixelsDrawn16(
      page.storage.data(), 800 * 480, [&] { T_ACC_vDrawInventoryView(page.bmp, nullptr); });
}
BENCHMARK(BM_AccInventoryView)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
