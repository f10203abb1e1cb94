// The 3-D chart view: one rendering pass over the 128 tiles of a generated card with every
// texture cached (the goal is under 20 ms), one pass that loads a new tile (its terrain, shading
// and height images, its aerial photo and the fuse; under 40 ms), and the bird's-eye layer's copy
// of the 800 x 480 picture beside pixman_blt of the same page; and the time to a full picture
// from an empty cache. Counters: `tiles` drawn by a pass, `pixels` the copy writes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <pixman.h>

#include <filesystem>
#include <string>

#include "bench_drawn.h"
#include "empty_database.h"
#include "g_truetype.h"
#include "gen_terrain.h"
#include "gen_tpg.h"
#include "h_database.h"
#include "hp_path.h"
#include "l_options.h"
#include "lsvc_fixture.h"
#include "t_chart_3d_int.h"
#include "t_view_nav_seam.h"
#include "u_convert.h"
#include "vendor_palette.h"

namespace {

BOOLEAN AllBirdsEye(LAYER_ID) { return TRUE; }
const VIEW_NAV_CALLS kBirdsEye = {nullptr, AllBirdsEye, nullptr, nullptr, nullptr};

// A card of 16 x 8 tiles with 512-texel textures and its photos in slot 0, the boat over it, a
// frame set up.
void SetUp()
{
  static bool done = false;
  if (done) return;
  done = true;
  opt_nolog = TRUE;
  lsvc_test::InitServiceLayer();
  char tmpl[] = "/tmp/ornax-bench-chart3d-XXXXXX";
  HP_SetRootWithTree(mkdtemp(tmpl));
  db_test::EmptyDatabase();
  VENDOR_PALETTE_vInstall();
  U_CONVERT_vInitialiseConversionUtility();
  G_TRUETYPE_bInit();
  T_CHART_3D_vInitImageToolkit();
  gen_terrain::Options o;
  o.tilesX = 16, o.tilesY = 8, o.textureSide = 512;
  const std::string dir = HP_Path("/mnt/mmc0/VAVUDIZIZ/CHARTS") + "/";
  std::filesystem::create_directories(dir + "TopDown");
  std::string error;
  gen_terrain::Write(dir, o, &error);
  for (int qx = 0; qx < 8; qx++)
    for (int qy = 0; qy < 4; qy++) {
      gen_tpg::Options p;
      p.width = p.height = 512, p.seed = qx + 8 * qy;
      gen_tpg::Write(dir + "TopDown/" + gen_terrain::LinkOf(o, 2, 2 * qx, 2 * qy).photo + ".tpg", p, &error);
    }
  T_VIEW_SEAM_vSetNavViews(&kBirdsEye);
  T_CHART_3D_vInitState();
  g_C3D.pNewRenderTimer = L_TIMER_Allocate();
  T_CHART_3D_vSetup3dCharts();
  const auto set = [](const char* k, S32 v) {
    H_DATABASE_bUpdateEverythingS32(FOURCC(k[0], k[1], k[2], k[3]), v, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_STALE);
  };
  set("ILAT", (S32)gen_terrain::kOriginY + 2048), set("ILON", (S32)gen_terrain::kOriginX + 4096), set("SNBS", 18);
  H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  for (FOURCHARID k : {FCC("SP3E"), FCC("SP3O")})
    H_DATABASE_bUpdateEverythingBoolean(k, TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  T_CHART_3D_bSetUpFrame();
}

void BM_PassOver128CachedTiles(benchmark::State& state)
{
  SetUp();
  NAV_VIEW_INFO* v = T_CHART_3D_pTopView();
  g_C3D.bRenderInProgress = TRUE;
  for (int i = 0; i < 200 && g_C3D.bRenderInProgress; i++) T_CHART_3D_vRenderFrame(v);
  for (auto _ : state) T_CHART_3D_vRenderFrame(v);
  state.counters["tiles"] = v->nNumTiles;
}
BENCHMARK(BM_PassOver128CachedTiles)->Unit(benchmark::kMillisecond);

void BM_PassWithANewTile(benchmark::State& state)
{
  SetUp();
  NAV_VIEW_INFO* v = T_CHART_3D_pTopView();
  for (auto _ : state) {
    state.PauseTiming();
    T_CHART_3D_vInitTextureCache();
    state.ResumeTiming();
    T_CHART_3D_vRenderFrame(v);
  }
  state.counters["tiles"] = v->nNumTiles;
}
BENCHMARK(BM_PassWithANewTile)->Unit(benchmark::kMillisecond);

// The picture filling in from an empty texture cache, as the view shows it when it opens: passes
// back to back, each drawing the cached tiles and loading one more, until every tile in view is
// drawn. Counters: the `passes` that took, the `tiles` of the full picture.
void BM_FullPictureFromAnEmptyCache(benchmark::State& state)
{
  SetUp();
  NAV_VIEW_INFO* v = T_CHART_3D_pTopView();
  int passes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    T_CHART_3D_vInitTextureCache();
    g_C3D.bRenderInProgress = TRUE;
    state.ResumeTiming();
    for (passes = 0; passes < 1000 && g_C3D.bRenderInProgress; passes++) T_CHART_3D_vRenderFrame(v);
  }
  state.counters["passes"] = passes;
  state.counters["tiles"] = v->nNumTiles;
}
BENCHMARK(BM_FullPictureFromAnEmptyCache)->Unit(benchmark::kMillisecond);

void BM_LayerCopy(benchmark::State& state)
{
  SetUp();
  BITMAP* dst = G_BUFFERS_pCreateFullScreenBitmap();
  g_C3D.b3DDataAvailable = TRUE;
  g_C3D.bActiveBufferValid = TRUE;
  g_C3D.ActiveNVI.nWindowWidth = 800, g_C3D.ActiveNVI.nWindowHeight = 480;
  g_C3D.ActiveDisplay.FrontBuffer = g_CHART3D_FrontBuffer;
  WINDOW_SPECIFICATION w{};
  w.currentLayer = BIRDS_EYE_VIEW_PRIORITY;
  w.drawWindow = WINDOW_LOCATION{0, 479, 799, 0};
  for (auto _ : state) {
    T_CHART_3D_vDrawSummit(dst, &w);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * 768000);
  state.counters["pixels"] = (double)BenchPixelsDrawn16(
      dst->pBuffer, (size_t)dst->__u32PixelWidthOfBuffer * dst->pixels_high_full_screen, [&] { T_CHART_3D_vDrawSummit(dst, &w); }, 0x5A5A);
  G_BUFFERS_vFreeFullScreenBitmap(dst);
}
BENCHMARK(BM_LayerCopy)->Unit(benchmark::kMicrosecond);

void BM_LayerCopyPixmanPeer(benchmark::State& state)
{
  BITMAP* dst = G_BUFFERS_pCreateFullScreenBitmap();
  const int stride = (int)dst->__u32PixelWidthOfBuffer / 2;
  for (auto _ : state) {
    pixman_blt(g_CHART3D_FrontBuffer, dst->pBuffer, 400, stride, 16, 16, 0, 0, 0, 0, 800, 480);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * 768000);
  G_BUFFERS_vFreeFullScreenBitmap(dst);
}
BENCHMARK(BM_LayerCopyPixmanPeer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
