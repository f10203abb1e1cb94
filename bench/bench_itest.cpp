// The factory in-line tests: the sonar evaluation of one 4,096-sample ping, and the Internet
// checksum of the echo request over 64 KB beside zlib's adler32 over the same bytes.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

#include "h_inlinetest.h"
#include "t_inlinetest_int.h"

namespace {

void BM_SonarEvaluation(benchmark::State& state)
{
  std::vector<U8> sonar(4096), noise(50, 20);
  for (size_t i = 0; i < sonar.size(); i++) sonar[i] = (U8)((i * 37) & 0x7F);
  sonar[1234] = 250;
  for (auto _ : state) {
    T_INLINETEST_vEvaluateSonarForTest(sonar.data(), noise.data());
    benchmark::DoNotOptimize(s_sonarCurrentDisplayData.u16Depth);
  }
  state.counters["samples"] = (double)sonar.size();
}
BENCHMARK(BM_SonarEvaluation);

std::vector<U8> Bytes64k()
{
  std::vector<U8> b(65536);
  for (size_t i = 0; i < b.size(); i++) b[i] = (U8)(i * 131 + 7);
  return b;
}

void BM_IcmpChecksum64k(benchmark::State& state)
{
  const std::vector<U8> b = Bytes64k();
  for (auto _ : state) benchmark::DoNotOptimize(in_cksum(b.data(), b.size()));
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)b.size());
}
BENCHMARK(BM_IcmpChecksum64k);

void BM_ZlibAdler32_64k(benchmark::State& state)
{
  const std::vector<U8> b = Bytes64k();
  for (auto _ : state) benchmark::DoNotOptimize(adler32(1, b.data(), (uInt)b.size()));
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)b.size());
}
BENCHMARK(BM_ZlibAdler32_64k);

}  // namespace

BENCHMARK_MAIN();
