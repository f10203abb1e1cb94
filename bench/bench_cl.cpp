// The lake-map library: a read-buffer hit with the index full, and the rotation of a 1,280 x
// 1,280 work picture into a 1,024 x 768 output.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ClMalloc.h"
#include "PalBitmap.h"
#include "TvmFileIo.h"
#include "hp_path.h"
#include "l_options.h"

static std::vector<unsigned char> s_heap(32u << 20);

static void s_setUp(void)
{
  static bool done = false;
  if (done) return;
  done = true;
  opt_nolog = TRUE;
  char tmpl[] = "/tmp/ornax-bench-cl-XXXXXX";
  HP_SetRoot(mkdtemp(tmpl));
  ClSetHeap(s_heap.data(), (unsigned)s_heap.size());
}

// 1,024 remembered reads of one file; every lookup hits the last one stored.
static void BM_BufferHit(benchmark::State& state)
{
  s_setUp();
  const std::string dir = std::string(HP_Root()) + "/mnt/bench/";
  std::filesystem::create_directories(dir);
  {
    std::ofstream f(dir + "mnfile.bin", std::ios::binary);
    f << std::string(8192, 'x');
  }
  InitReadBuffer(1);
  FILE* f = db_fopen2("/mnt/bench/mnfile.bin", "rb");
  char buf[8];
  for (int i = 0; i < TVM_READ_INDEX_ENTRIES; ++i) {
    db_fseek(f, i * 8, SEEK_SET);
    db_fread(buf, 1, 8, f);
  }
  for (auto _ : state) {
    db_fseek(f, (TVM_READ_INDEX_ENTRIES - 1) * 8, SEEK_SET);
    benchmark::DoNotOptimize(db_fread(buf, 1, 8, f));
  }
  db_fclose(f);
  InitReadBuffer(1);
}
BENCHMARK(BM_BufferHit);

static void BM_RotateCopy(benchmark::State& state)
{
  s_setUp();
  ClPalBitmap picture;
  BmCreate(&picture, 1280, 1280, nullptr);
  for (int i = 0; i < 1280 * 1280; ++i) picture.pData[i] = (U8)(i * 7);
  std::vector<U8> out(1024 * 768);
  int degrees = (int)state.range(0);
  for (auto _ : state) {
    BmRotateCopy(&picture, 640, 640, degrees, out.data(), 1024, 768);
    benchmark::DoNotOptimize(out.data());
  }
  BmDestroy(&picture);
}
BENCHMARK(BM_RotateCopy)->Arg(0)->Arg(33)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
