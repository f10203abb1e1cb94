// The fish search over a lake of 2048 x 960 cells, every cell with a record (a 31.5 MB cell
// file): a species search of three rows (records/s counter), and unpacking the package's stream
// into a file beside zlib's uncompress of the same stream into memory (ratio: ours over zlib's).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "FishSearch.h"
#include "hp_path.h"

namespace {

const int kWidth = 2048, kHeight = 960;

struct Lake {
  std::string root;
  std::vector<uint8_t> cells, packed;
  CFishSearch* engine = nullptr;
};

void Write(const std::string& path, const void* data, size_t size)
{
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) abort();
  fwrite(data, 1, size, f);
  fclose(f);
}

// A lake on the card in slot 0, loaded once.
Lake& TheLake()
{
  static Lake lake = [] {
    Lake l;
    char tmpl[] = "/tmp/ornax-bench-fish-XXXXXX";
    l.root = mkdtemp(tmpl);
    std::atexit([] { std::filesystem::remove_all(TheLake().root); });
    HP_SetRoot(l.root.c_str());
    const std::string dir = l.root + "/mnt/mmc0/lakes/bench";
    std::filesystem::create_directories(dir);
    std::filesystem::create_directories(l.root + "/usr/korvel");
    l.cells.resize((size_t)kWidth * kHeight * VUSK_RECORD_SIZE);
    for (size_t i = 0; i < (size_t)kWidth * kHeight; i++) {
      CVuskCellRecord r = {};
      r.delta = i == 0 ? 0 : 1;
      r.depth = (uint16_t)(i * 7 % 60);
      r.plan = (uint8_t)(i % 6), r.prof = (uint8_t)(i / 3 % 6), r.slope = (uint8_t)(i % 5), r.region = (uint8_t)(i % 5);
      r.shorelineDist = (uint8_t)(i % 7);
      VUSK_vEncodeRecord(r, &l.cells[i * VUSK_RECORD_SIZE]);
    }
    uLongf size = compressBound(l.cells.size());
    std::vector<uint8_t> stream(size);
    compress2(stream.data(), &size, l.cells.data(), l.cells.size(), 6);
    stream.resize(size);
    const uint8_t header[12] = {
        (uint8_t)size, (uint8_t)(size >> 8), (uint8_t)(size >> 16), (uint8_t)(size >> 24), 0, 0, 0, 0,
        kWidth & 0xFF, kWidth >> 8,          kHeight & 0xFF,        kHeight >> 8};
    l.packed.assign(header, header + 12);
    l.packed.insert(l.packed.end(), stream.begin(), stream.end());
    Write(dir + "/data.qw", l.packed.data(), l.packed.size());
    const std::string grid =
        "g_numberRows,960\r\ng_numberCols,2048\r\ng_xllCenter,480000\r\ng_yllCenter,5000000\r\n"
        "g_cellSize,5\r\ng_projeciton,+proj=utm +zone=15 +units=m\r\n";
    Write(dir + "/grid.txt", grid.data(), grid.size());
    for (const char* f : {"fish.xml", "preview.bmp", "preview.png"}) Write(dir + "/" + f, "x", 1);
    l.engine = new CFishSearch();
    if (!l.engine->bLoadLake("/mnt/mmc0/lakes", "bench", "Bench Lake") || !l.engine->bIsLakeLoaded()) abort();
    return l;
  }();
  return lake;
}

void BM_SpeciesSearch(benchmark::State& state)
{
  Lake& lake = TheLake();
  FISH_INFO_SPECIES_SEARCH_INFO rows = {3,
                                        {{10, 20, 1, 5, 1, 5, 1, 5, 0, 3, 1, 4},
                                         {30, 40, 2, 3, 0, 15, 0, 15, 99, 0, 0, 15},
                                         {0, 5, 0, 15, 0, 15, 1, 2, 0, 1, 2, 2}},
                                        nullptr};
  for (auto _ : state) {
    lake.engine->vClearSearchResult();
    lake.engine->bSearchSpieces(&rows);
    benchmark::DoNotOptimize(lake.engine->s32GetMatchingCount());
  }
  state.counters["records_per_second"] =
      benchmark::Counter((double)kWidth * kHeight * (double)state.iterations(), benchmark::Counter::kIsRate);
  state.counters["matches"] = lake.engine->s32GetMatchingCount();
}

void BM_UnpackCellFile(benchmark::State& state)
{
  Lake& lake = TheLake();
  const std::string package = lake.root + "/mnt/mmc0/lakes/bench/data.qw", out = lake.root + "/unpacked.dec";
  double ours = 0, theirs = 0;
  std::vector<uint8_t> buffer(lake.cells.size());
  for (auto _ : state) {
    FILE* in = fopen(package.c_str(), "rb");
    FILE* dst = fopen(out.c_str(), "wb");
    fseek(in, 12, SEEK_SET);
    const auto t0 = std::chrono::steady_clock::now();
    const int result = lake.engine->s32DecodeLakeFile(in, dst, lake.cells.size());
    fclose(dst);
    const auto t1 = std::chrono::steady_clock::now();
    fclose(in);
    uLongf size = buffer.size();
    uncompress(buffer.data(), &size, lake.packed.data() + 12, lake.packed.size() - 12);
    const auto t2 = std::chrono::steady_clock::now();
    if (result != 0 || size != lake.cells.size()) state.SkipWithError("the stream did not unpack");
    ours += std::chrono::duration<double>(t1 - t0).count();
    theirs += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["cell_bytes"] = (double)lake.cells.size();
  state.counters["ours_s"] = ours / (double)state.iterations();
  state.counters["zlib_uncompress_s"] = theirs / (double)state.iterations();
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

}  // namespace

BENCHMARK(BM_SpeciesSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackCellFile)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
