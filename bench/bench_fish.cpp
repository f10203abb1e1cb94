// The fish search over a lake of 2048 x 960 cells, every cell with a record (a 31.5 MB cell
// file): a species search of three rows (records/s counter), unpacking the package's stream into
// a file beside zlib's uncompress of the same stream into memory (ratio: ours over zlib's), the
// result overlay of about 24,000 marked cells over an 800 x 480 chart picture, and one draw of
// the fish-search menu with an open list.
#include <benchmark/benchmark.h>
#include <math.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <zlib.h>

#include <math.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "FishSearch.h"
#include "Vusk.h"
#include "g_truetype.h"
#include "gp_navig.h"
#include "h_database.h"
#include "hp_path.h"
#include "t_quarrow_int.h"
#include "u_utm.h"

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

std::string s_root;

// A lake on the card in slot 0, loaded once.
Lake& TheLake()
{
  static Lake lake = [] {
    Lake l;
    char tmpl[] = "/tmp/ornax-bench-fish-XXXXXX";
    l.root = mkdtemp(tmpl);
    s_root = l.root;  // the lake itself is gone by the time the exit handler runs
    std::atexit([] { std::filesystem::remove_all(s_root); });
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

// A quarter of the cells (depths 0 to 14 of 0 to 59) marked; the picture 2,000 x 1,200 m at
// 2.5 m a pixel over the lake's middle: 400 x 240 cells of 5 m, each a 2 x 2 square.
void BM_Overlay24000Cells(benchmark::State& state)
{
  Lake& lake = TheLake();
  FISH_INFO_SPECIES_SEARCH_INFO rows = {1, {{0, 14, 0, 15, 0, 15, 0, 15, 99, 0, 0, 15}}, nullptr};
  lake.engine->vClearSearchResult();
  lake.engine->bSearchSpieces(&rows);
  Vusk_vSetEngineForTest(lake.engine);
  POSITION mid = {0, 0};
  ConvertUTMtoLatLonDouble(480000 + 2048 * 5 / 2, 5000000 + 960 * 5 / 2, &mid.lat, &mid.lon, 15);
  POINT c = {0, 0};
  nv_DegrToMeter(&mid, &c);
  BITMAP* b = G_BUFFERS_pCreateBitmap(800, 480, nullptr, nullptr);
  NAV_VIEW_INFO v = {};
  v.nChartScale = 11;
  const double perPixel = 2.5 / cos(mid.lat * M_PI / 180);  // chart metres of 2.5 m on the ground
  v.nPixelsPerMMM = (S32)lround(1048576.0 / perPixel);
  const int hw = (int)(400 * perPixel), hh = (int)(240 * perPixel);
  int marked = 0;
  for (int column = 0; column < 2048; column++)
    for (int row = 0; row < 960; row++) marked += lake.engine->bIsCellMarked(column, row);
  for (auto _ : state) {
    int seq = 0;
    benchmark::DoNotOptimize(T_Vusk_vRenderVuskOverlay(&v, b, c.x, c.y, c.x - hw, c.y - hh, c.x + hw, c.y + hh, &seq));
  }
  state.counters["cells_in_view"] = marked * (400.0 * 240.0) / (2048.0 * 960.0);
  Vusk_vSetEngineForTest(nullptr);
  G_BUFFERS_vFreeBitmap(b);
}

// The "Advanced" tab with "Depth/Slope" open at "Between": title, tabs, rows, information panel
// with the counts, the dimmed screen and the list with its slider.
void BM_MenuDraw(benchmark::State& state)
{
  Lake& lake = TheLake();
  Vusk_vSetEngineForTest(lake.engine);
  H_DATABASE_vInit();
  if (!G_TRUETYPE_bInit()) state.SkipWithError("no fonts");
  T_QUARROW_vSetOutputsForTest([](SEMA) {}, [](const char*, U32) {});
  T_QUARROW_vResetForTest();
  g_QUARROW.pFishSearch = lake.engine->pGetSearchCondition();
  T_QUARROW_vSetupSpeciesTab();
  snprintf(g_QUARROW.cLakeName, sizeof g_QUARROW.cLakeName, "%s", "Bench Lake");
  g_QUARROW.bVUSKLoadingComplete = true;
  g_QUARROW.s16CurrentTab = VUSK_ADVANCED;
  g_QUARROW.tabs[VUSK_ADVANCED].s16CurrentMenuIndex = 3;
  T_QUARROW_vHandleNewData(FCC("CS39"), 3);
  MSG_KEY_CHANGE k = {};
  k.key = KEY_BIT_CURSOR, k.state = KEY_DOWN, k.count = 1, k.cursor = CURSOR_EAST;
  T_QUARROW_vHandleKeys(&k);
  k.cursor = CURSOR_SOUTH;
  T_QUARROW_vHandleKeys(&k);
  T_QUARROW_vHandleKeys(&k);
  BITMAP* b = G_BUFFERS_pCreateBitmap(800, 480, nullptr, nullptr);
  for (auto _ : state) T_QUARROW_vDrawQuarrowMenu(b, nullptr);
  G_BUFFERS_vFreeBitmap(b);
  T_QUARROW_vResetForTest();
  Vusk_vSetEngineForTest(nullptr);
}

}  // namespace

BENCHMARK(BM_Overlay24000Cells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpeciesSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackCellFile)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
