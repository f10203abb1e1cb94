// A whole screen snapshot as the card task saves it: the 800 x 480 PNG written by the card
// module's own encoder over zlib (level 1, window bits 12, memory level 5, 16,384-byte IDAT
// chunks) and the 200 x 120 thumbnail beside it, onto a card directory of a private host root
// in /tmp (BM_Snapshot), against libpng writing the same page at level 1 with no filter into
// memory (BM_LibpngPeer). Goal: the snapshot under 100 ms on one core.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "empty_database.h"
#include "g_bmp.h"
#include "h_database.h"
#include "hp_path.h"
#include "hp_png.h"
#include "lsvc_fixture.h"
#include "t_mmc_snapshot.h"
#include "u_mmc.h"

namespace {

std::string g_card;

// A page of a busy screen: a chart-like gradient with fine detail, every row different.
BITMAP* Page()
{
  static BITMAP* b = [] {
    BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
    for (int y = 0; y < SCREEN_HEIGHT; y++) {
      U16* row = (U16*)p->pBuffer + (size_t)y * p->__u32PixelWidthOfBuffer;
      for (int x = 0; x < SCREEN_WIDTH; x++) row[x] = (U16)((x / 3) << 11 | ((y + x / 7) & 0x3F) << 5 | ((x * y) >> 9 & 0x1F));
    }
    return p;
  }();
  return b;
}

void Unit()
{
  static bool once = [] {
    lsvc_test::InitServiceLayer();
    char tmpl[] = "/tmp/ornax-bench-card-XXXXXX";
    static std::string root = mkdtemp(tmpl);
    std::atexit([] { std::filesystem::remove_all(root); });
    HP_SetRoot(root.c_str());
    db_test::EmptyDatabase();
    g_card = root + "/mnt/mmc0";
    std::filesystem::create_directories(g_card);
    U_MMC_vSetCardFlags(0, CARD_PRESENT_BIT | CARD_WRITE_ENABLED);
    T_MMC_vPrepareCompressor();
    return true;
  }();
  (void)once;
}

void BM_Snapshot(benchmark::State& state)
{
  Unit();
  BITMAP* page = Page();
  for (auto _ : state) {
    H_DATABASE_bUpdateValueS32(FCC("SFID"), 0, P_NORMAL);
    T_MMC_vSaveScreenDump(page);
    state.PauseTiming();
    std::filesystem::remove_all(g_card + "/SNAPSHOT");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond);

void BM_LibpngPeer(benchmark::State& state)
{
  BITMAP* page = Page();
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> png =
        HP_PNG_vEncodeRGB565((const uint16_t*)page->pBuffer, SCREEN_WIDTH, SCREEN_HEIGHT, page->__u32PixelWidthOfBuffer * 2);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = (double)bytes;
}
BENCHMARK(BM_LibpngPeer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
