// Chart task: the lookup of the picture that best serves a pane over a pool of 20 pictures
// (goal: under 50 us), and the lake-map render's copy of a 1024 x 768 8-bit picture into a
// 16-bit window (goal: under 5 ms), with a library that only hands back its picture.
#include <benchmark/benchmark.h>

#include <string.h>

#include <vector>

#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "lsvc_fixture.h"
#include "t_chart.h"
#include "u_chart_generic.h"
#include "u_convert.h"

namespace {

int s_instance = 0;
ClPalette s_palette = {};

const U_CHART_TARNVALE_LIBRARY s_library = {
    [](const char*) -> ClInstanceHandle { return &s_instance; },
    [](ClInstanceHandle) {},
    [](void*, U32) { return 1; },
    [] {},
    [](ClInstanceHandle, ClPalette** pp) {
      *pp = &s_palette;
      return 1;
    },
    [](ClInstanceHandle, const char*, U32) { return 1; },
    // the picture is drawn once: the benchmark times the copy, not a library
    [](ClInstanceHandle, const ClRenderChartParams*, ClBitmap* b, CL_ABORT_FN, void*) -> ClError {
      static bool drawn = false;
      for (int i = 0; !drawn && i < b->iWidth * b->iHeight; i++) b->pData[i] = (U8)((i / 7) ^ (i / 5000));
      drawn = true;
      return clError_None;
    },
    [](double s) { return s; },
    [](const char*, char*, int) { return 0; },
    [] { return 1; },
};
std::string s_path = "/mnt/mmc0/lake";
const U_CHART_CATALOGUE s_catalogue = {
    []() -> BOOLEAN { return TRUE; },
    [] { return 1u; },
    [](U32) { return s_path.c_str(); },
    [](U32) { return "QZA"; },
    [](U32) { return (S32)4; },
};

void Setup()
{
  static bool done = [] {
    lsvc_test::InitServiceLayer();
    char tmpl[] = "/tmp/bench-chart-XXXXXX";
    const std::string root = mkdtemp(tmpl);
    HP_SetRootWithTree(root.c_str());
    HP_MakeDirsUnder(root, HP_Path("/mnt/mmc0/lake/tvalemap"));
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    T_CHART_vInitPool();
    return true;
  }();
  (void)done;
}

// 20 pictures at scales 8 to 27, the wanted one the oldest, each covering its centre.
void FillPool()
{
  T_CHART_vInvalidateChartImages();
  for (int i = 0; i < CHART_IMAGE_COUNT; i++) {
    CHART_IMAGE* p = T_CHART_pGetUnusedChartImage();
    p->nChartScale = 27 - i;
    p->bChartView = TRUE;
    p->bRenderComplete = TRUE;
    memset(p->PathID, 0, sizeof p->PathID);
    strcpy(p->PathID, "QZA");
    p->DepthoraTransparency = 255;
    p->MapContext = MAPCONTEXT2{};
    p->MapContext.sMapView.sRightTopInMM = POINT{CHART_IMAGE_WIDTH, CHART_IMAGE_HEIGHT};
    p->MapContext.sVideoSize = VIDEOSIZE2{CHART_IMAGE_WIDTH, CHART_IMAGE_HEIGHT};
    p->ptCenterRel = POINT{512, 384};
    p->RotContext = GP_ROTCONTEXT{0.0, 0, 1024};
  }
}

void PoolLookup(benchmark::State& state)
{
  Setup();
  FillPool();
  POINT centre = {500, 400}, rel = {};
  BOOLEAN covered = FALSE;
  S32 scale = 8;
  for (auto _ : state) {
    // every lookup walks the whole used list to its oldest end, then the hit becomes newest:
    // alternate two scales so that each search walks past the other
    CHART_IMAGE* p = T_CHART_pGetChartImage(&centre, 0, scale, &rel, &covered, TRUE, FALSE, "QZA", 255, 0, FALSE);
    benchmark::DoNotOptimize(p);
    scale = scale == 8 ? 9 : 8;
  }
}
BENCHMARK(PoolLookup);

void LakeMapCopy1024x768(benchmark::State& state)
{
  Setup();
  U_CHART_GENERIC_vSetEnginesForTest(nullptr, &s_library, &s_catalogue);
  U_CHART_GENERIC_vChartCardOpen(0, CHART_IMAGE_WIDTH, CHART_IMAGE_HEIGHT);
  s_palette.nColorCount = 256;
  for (int i = 0; i < 256; i++) s_palette.colors[i] = ClColor{(U8)i, (U8)(255 - i), (U8)(i * 7)};
  NAV_VIEW_INFO nvi = {};
  nvi.pBitmap = T_CHART_pImage(0)->pBitmap;
  nvi.nPixelsPerMMM = 1 << 20;
  H_DATABASE_bUpdateEverythingS32(FCC("CLMO"), -1, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_STALE);
  for (auto _ : state) benchmark::DoNotOptimize(U_CHART_GENERIC_vRenderChart_Tarnvale(&nvi, FALSE));
}
BENCHMARK(LakeMapCopy1024x768)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
