// One sonar column for an 800 x 480 window: a ping resampled to the window's 480 rows and
// coloured through a grey-scale table, for a short ping (stretched), a 4,000-sample ping and
// the largest ping (shrunk). Goal: well under 0.2 ms a column.
#include <benchmark/benchmark.h>

#include <vector>

#include "s_fresamp.h"
#include "s_grayscale.h"

namespace {

constexpr U32 kRows = 480;

void BM_ColumnResampleAndColour(benchmark::State& state)
{
  const U32 samples = (U32)state.range(0);
  std::vector<U8> ping(samples + 1);
  for (U32 i = 0; i < samples; i++) ping[i] = (U8)(i * 7 + (i >> 5));
  static S32 index[256];
  static GRAYSCALE_TABLE table;
  table.ps32IndexTable = index;
  S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&table, POST_PROCESS_BOTTOM_BLACK, 20, 180, 0);
  U8 column[kRows];
  COLOR colours[kRows];
  S32 indexes[kRows];
  for (auto _ : state) {
    S_FRESAMPLE_vFastResample(ping.data(), samples, samples, column, kRows);
    S_GRAYSCALE_vCategorize(column, colours, indexes, kRows, &table, 400, 5);
    benchmark::DoNotOptimize(colours);
    benchmark::DoNotOptimize(indexes);
  }
}
BENCHMARK(BM_ColumnResampleAndColour)->Arg(300)->Arg(4000)->Arg(89000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
