// Chart task: the lookup of the picture that best serves a pane over a pool of 20 pictures
// (goal: under 50 us), the lake-map render's copy of a 1024 x 768 8-bit picture into a 16-bit
// window (goal: under 5 ms) with a library that only hands back its picture, the blend of two
// 1024 x 768 pictures (goal: under 5 ms), a chart view frame served from the saved window (goal:
// under 1 ms) and one call of the quick coastline pass over a scripted library's 2,000 coast
// lines (goal: within its 100 ms budget, one core). The chart-select catalogue of two cards with
// 500 layers in all is rebuilt in under 200 ms. Below: the vendor chart files' benches, and the
// base map's pictures through the in-house engine.
#include <benchmark/benchmark.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench_drawn.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "lsvc_fixture.h"
#include "t_chart.h"
#include "t_chart_int.h"
#include "t_chart_render.h"
#include "t_chart_vendor.h"
#include "t_chart_view.h"
#include "u_chart_generic.h"
#include "u_chart_generic_catalogue.h"
#include "u_convert.h"
#include "t_chart_load.h"
#include "t_chart_readb.h"
#include "u_chart_cache.h"
#include "g_truetype.h"
#include "t_chart_highway.h"
#include "t_chart_perspective.h"
#include "t_html.h"
#include "gen_tavchart_basemap.h"
#include "gp_navig.h"
#include "t_chart_pool.h"
#include "u_chart_generic_brenmar.h"
#include "u_chart_generic_int.h"

namespace {

// Counter `pixels` of a drawing benchmark: what one more drawing writes over the cleared page.
template <typename Draw>
long PixelsDrawn(BITMAP* b, Draw draw, U16 clear = 0)
{
  return BenchPixelsDrawn16(b->pBuffer, (size_t)b->__u32PixelWidthOfBuffer * b->pixels_high_full_screen, draw, clear);
}

int s_instance = 0;
ClPalette s_palette = {};

const U_CHART_TARNVALE_LIBRARY s_library = {
    [](const char*) -> ClInstanceHandle { return &s_instance; },
    [](ClInstanceHandle) {},
    [](void*, unsigned) { return 1; },
    [](void** pp) {
      if (pp) *pp = nullptr;
      return 1;
    },
    [](ClInstanceHandle, ClPalette** pp) {
      *pp = &s_palette;
      return 1;
    },
    [](ClInstanceHandle, const char*) { return 15; },
    // the picture is drawn once: the benchmark times the copy, not a library
    [](ClInstanceHandle, ClRenderChartParams*, ClBitmap* b, CL_ABORT_CALLBACK, int) -> ClError {
      static bool drawn = false;
      for (int i = 0; !drawn && i < b->iWidth * b->iHeight; i++) b->pData[i] = (U8)((i / 7) ^ (i / 5000));
      drawn = true;
      return clError_Success;
    },
    [](double s) { return s; },
    [](const char*, char*, int) { return 0; },
    [] { return 1; },
    [](int) {},
    [](int) {},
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
    U_CHART_CACHE_vLetTestThreadReadForTest(TRUE);  // the passes take the reading task's jump buffer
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
    p->MapContext.sVideoSize = VIDEOMEMORYSIZE2{CHART_IMAGE_WIDTH, CHART_IMAGE_HEIGHT};
    MAPHEADER2& h = p->MapContext.sMapHeader;  // one metre a pixel over the picture
    h.slRightInMercatorMeters = h.slResolutionX = CHART_IMAGE_WIDTH;
    h.slTopInMercatorMeters = h.slResolutionY = CHART_IMAGE_HEIGHT;
    p->ptCenterRel = POINT{512, 384};
    gr_ResetRotationContext(&p->RotContext);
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
  T_CHART_vFreeAll();  // each run's card open takes its lake-map heap afresh
  U_CHART_GENERIC_vSetEnginesForTest(nullptr, &s_library, &s_catalogue);
  U_CHART_GENERIC_vChartCardOpen(0, CHART_IMAGE_WIDTH, CHART_IMAGE_HEIGHT);
  s_palette.nColorCount = 256;
  for (int i = 0; i < 256; i++) s_palette.colors[i] = ClColor{(U8)i, (U8)(255 - i), (U8)(i * 7)};
  NAV_VIEW_INFO nvi = {};
  nvi.pBitmap = T_CHART_pImage(0)->pBitmap;
  nvi.nPixelsPerMMM = 1 << 20;
  H_DATABASE_bUpdateEverythingS32(FCC("CLMO"), -1, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_STALE);
  for (auto _ : state) benchmark::DoNotOptimize(U_CHART_GENERIC_vRenderChart_Tarnvale(&nvi, FALSE));
  state.counters["pixels"] = (double)PixelsDrawn(nvi.pBitmap, [&] { U_CHART_GENERIC_vRenderChart_Tarnvale(&nvi, FALSE); });
}
BENCHMARK(LakeMapCopy1024x768)->Unit(benchmark::kMillisecond);

void Blend1024x768(benchmark::State& state)
{
  Setup();
  CHART_IMAGE* a = T_CHART_pImage(0);
  CHART_IMAGE* b = T_CHART_pImage(1);
  CHART_IMAGE* out = T_CHART_pImage(2);
  U16* pa = (U16*)a->pBitmap->pBuffer;
  U16* pb = (U16*)b->pBitmap->pBuffer;
  for (int i = 0; i < CHART_IMAGE_WIDTH * CHART_IMAGE_HEIGHT; i++) pa[i] = (U16)(i * 31), pb[i] = (U16)(i % 97 ? i * 7 : 0xF81F);
  for (auto _ : state) T_CHART_vBlend(a->pBitmap, b->pBitmap, out->pBitmap, 128);
  state.counters["pixels"] = (double)PixelsDrawn(out->pBitmap, [&] { T_CHART_vBlend(a->pBitmap, b->pBitmap, out->pBitmap, 128); });
}
BENCHMARK(Blend1024x768)->Unit(benchmark::kMillisecond);

void SetS32(const char* k, S32 v)
{
  H_DATABASE_bUpdateEverythingS32(FOURCC(k[0], k[1], k[2], k[3]), v, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_STALE);
}

void SavedWindowFrame(benchmark::State& state)
{
  Setup();
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);
  g_CHART.bChartsAvailable = true;
  SetS32("SCOR", 0);
  SetS32("SNCS", 16);
  SetS32("IPFI", 1);
  SetS32("ILAT", 0);
  SetS32("ILON", 0);
  H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  static std::vector<U32> buf(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP page;
  G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &page, buf.data());
  WINDOW_SPECIFICATION ws = {};
  ws.currentLayer = CHART_VIEW_PRIORITY;
  ws.activeWindow = ws.drawWindowType = SPLIT_FULL_WINDOW;
  ws.drawWindow = WINDOW_LOCATION{0, SCREEN_HEIGHT - 1, SCREEN_WIDTH - 1, 0};
  T_CHART_vDrawChartView(&page, &ws);  // composes once; every timed frame reuses it
  for (auto _ : state) T_CHART_vDrawChartView(&page, &ws);
  state.counters["pixels"] = (double)PixelsDrawn(&page, [&] { T_CHART_vDrawChartView(&page, &ws); });
}
BENCHMARK(SavedWindowFrame)->Unit(benchmark::kMicrosecond);

// A vendor of no charts whose one pass serves the features of the two calls given; the layer
// switch and the navigation-aid calls are the linked vendor's (no navigation aid is drawn).
T_CHART_VENDOR FeatureVendor(decltype(T_CHART_VENDOR::u32Features) pfnCount, decltype(T_CHART_VENDOR::bFeature) pfnFeature)
{
  const T_CHART_VENDOR* linked = T_CHART_pLinkedVendor();
  T_CHART_VENDOR v = {};
  v.u32NumCharts = []() -> U32 { return 0; };
  v.pChart = [](U32) -> const T_CHART_LOADED* { return nullptr; };
  v.pltr_InitWL = [](T_CHART_WINDOWINFO*, GR_CONTEXT*, const MAPCONTEXT2*) {};
  v.pltr_DrawLayer = [](T_CHART_WINDOWINFO*, BOOLEAN* pb) -> S32 {
    *pb = FALSE;
    return VENDOR_DONE;
  };
  v.ch2_SetLayer = linked->ch2_SetLayer;
  v.u32Attribute = linked->u32Attribute;
  v.pl_ClearNavaidGroupData = linked->pl_ClearNavaidGroupData;
  v.pl_ClearLightGroupData = linked->pl_ClearLightGroupData;
  v.pl_DrawNavaids = linked->pl_DrawNavaids;
  v.pl_ProcessLightBitmaps = linked->pl_ProcessLightBitmaps;
  v.pl_ProcessNavaidBitmaps = linked->pl_ProcessNavaidBitmaps;
  v.u32Features = pfnCount;
  v.bFeature = pfnFeature;
  return v;
}

const T_CHART_VENDOR s_coast = FeatureVendor(
    [](const MAPCONTEXT2*, S32 layer) -> U32 { return layer == 60 ? 2000 : 0; },
    [](const MAPCONTEXT2*, S32, U32 i, T_CHART_FEATURE* f) -> BOOLEAN {
      f->eType = VENDOR_FEATURE_LINE;
      f->u32Points = 16;
      for (U32 k = 0; k < 16; k++) f->aPoints[k] = POINT{(S32)((i * 37 + k * 64) % 1024), (S32)((i * 11 + k * 29) % 768)};
      return TRUE;
    });

void QuickPassCall(benchmark::State& state)
{
  Setup();
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);
  T_CHART_vSetVendorForTest(&s_coast);
  NAV_VIEW_INFO v = {};
  BITMAP* b = T_CHART_pImage(0)->pBitmap;
  v.pBitmap = b;
  gr_InitGC(&v.GrContext, PIXELDIM{b->pixels_wide, b->pixels_high}, (VSCREENPTR)b->pBuffer);
  gr_ResetRotationContext(&v.RotContext);
  gr_SetRotationAngle(&v.RotContext, 30.0);
  v.CenterOffset = POINT{400, 240};
  v.ptCenterRel = POINT{512, 384};
  MAPCONTEXT2 ctx = {};
  for (auto _ : state) benchmark::DoNotOptimize(T_CHART_eRenderFastMap(&ctx, &v, FALSE));
  T_CHART_vSetVendorForTest(nullptr);
}
BENCHMARK(QuickPassCall)->Unit(benchmark::kMillisecond);

}  // namespace

// ---- the chart-select catalogue: two cards of 250 layers each, in 50 lakes

namespace {

void s_le32(std::string* b, unsigned v)
{
  for (int i = 0; i < 4; i++) b->push_back((char)(v >> (8 * i)));
}

void s_write(const std::string& boardPath, const std::string& bytes)
{
  const std::string real = HP_Path(boardPath.c_str());
  HP_MakeDirsUnder(HP_Path("/"), real.substr(0, real.rfind('/')));
  FILE* f = fopen(real.c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// One layer directory in the card format: setup.bin, the metadata and the info text.
void s_layer(const std::string& dir, int lake, int layer)
{
  std::string setup;
  s_le32(&setup, 15), s_le32(&setup, 3);
  setup += std::string("TVXXcardname\0\0\0\0", 16);
  const std::string t = dir + "/tvalemap/";
  s_write(t + "setup.bin", setup);
  const std::string name = "Lake " + std::to_string(lake) + ",County,ST";
  const std::string texts[9] = {"", "h", name, "Layer", "T" + std::to_string(layer), "", "V25", dir, "G" + std::to_string(lake)};
  std::string m(16, '\0');
  for (unsigned f = 1; f <= 8; f++) s_le32(&m, f << 16 | (unsigned)texts[f].size()), m += texts[f];
  for (unsigned f = 9; f <= 19; f++) s_le32(&m, f << 16);
  for (int i = 0; i < 9; i++) s_le32(&m, i), s_le32(&m, (unsigned)layer), i == 5 || i == 6 ? s_le32(&m, 0) : (void)0;
  s_write(t + "TVmdata.bin", m);
  s_write(t + "TVminfo.txt", name + "\r\n2\r\nT" + std::to_string(layer) + "\r\n");
}

void CatalogueTwoCards500Layers(benchmark::State& state)
{
  Setup();
  static bool made = false;
  for (int slot = 0; !made && slot < 2; slot++)
    for (int lake = 0; lake < 50; lake++)
      for (int layer = 0; layer < 5; layer++)
        s_layer("/mnt/mmc" + std::to_string(slot) + "/lake" + std::to_string(lake) + "/l" + std::to_string(slot * 5 + layer),
                lake, slot * 5 + layer);
  made = true;
  for (auto _ : state) {
    BOOLEAN a, b, c, d;
    U_CHART_GENERIC_vSetupPlotvault(TRUE, TRUE, &a, &b, &c, &d);
    if (U_CHART_GENERIC_u32NumOfRecords() != 500) state.SkipWithError("catalogue incomplete");
  }
}
BENCHMARK(CatalogueTwoCards500Layers)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// ---- vendor chart files: ch2_ReadByte on cache hits (goal: 20 million a second) and the
// loading of 472 small chart files from a card (goal: under 2 s).

const T_CHART_VENDOR_FILES s_files = {
    .ch2_GetMapDirectoryCount = [](const CHARTCONFIG2* pConfig, SINT* pCount) -> ERRORCODE {
      CHARTCONTEXT2 c = {pConfig->iChartId, 0, 0};
      *pCount = (SINT)ch2_ReadLong(&c);
      return CH2_SUCCESS;
    },
    .ch2_ClearMapDirectory = [](MAPDIRECTORY2* d) -> ERRORCODE {
      d->iNumOfMaps = 0;
      return CH2_SUCCESS;
    },
    .ch2_LoadMapDirectory = [](const CHARTCONFIG2* pConfig, MAPDIRECTORY2* d, SINT*) -> ERRORCODE {
      CHARTCONTEXT2 c = {pConfig->iChartId, 4, 0};
      for (SINT i = 0; i < d->iMaxMaps; i++) {
        MAPHEADER2& h = d->sMapHeader[d->iNumOfMaps++];
        h = MAPHEADER2{};
        h.sEnvLim.iMaxOvz = (S32)ch2_ReadLong(&c);
        h.slLeftInMercatorMeters = h.slBottomInMercatorMeters = -100000;
        h.slRightInMercatorMeters = h.slTopInMercatorMeters = 100000;
        h.slResolutionX = h.slResolutionY = 800000;
      }
      return CH2_SUCCESS;
    },
    .ch2_LoadLanguageDirectory = [](SINT, RESOURCECONTEXT2*, SINT*) -> ERRORCODE { return CH2_SUCCESS; },
    .ch2_SetLanguage = [](const char*, RESOURCECONTEXT2*) -> ERRORCODE { return CH2_SUCCESS; },
    .ch2_LoadTextResourceTable = [](RESOURCECONTEXT2*) -> ERRORCODE { return CH2_SUCCESS; },
    .ch2_LoadBluePagesDirectory = [](SINT, BLUEPAGESCONTEXT2*) -> ERRORCODE { return CH2_WARN_NO_PORT_DIRECTORY; },
    .ch2_GetBluePagesAddress = [](BLUEPAGESCONTEXT2*, UINT32*, BOOL) -> ERRORCODE { return CH2_WARN_NO_PORT_DIRECTORY; },
};

void WriteCard(int nFiles, int nSlot = 0)
{
  const std::string dir = HP_Path(("/mnt/mmc" + std::to_string(nSlot) + "/VAVUDIZIZ/CHARTS").c_str());
  HP_MakeDirsUnder(HP_Root(), dir);
  const unsigned char bytes[8] = {1, 0, 0, 0, 2, 0, 0, 0};  // one map
  for (int i = 0; i < nFiles; i++) {
    FILE* f = fopen((dir + "/C" + std::to_string(i) + ".NV2").c_str(), "wb");
    fwrite(bytes, 1, sizeof bytes, f);
    fclose(f);
  }
}

void CacheReadByteHit(benchmark::State& state)
{
  Setup();
  U_CHART_CACHE_vInit();
  WriteCard(1);
  const U32 id = U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, "/mnt/mmc0/VAVUDIZIZ/CHARTS/C0.NV2", CHART_FILETYPE_NV2);
  CHARTCONTEXT2 c = {(SINT)id, 0, 5};
  for (auto _ : state) {
    c.Address = 0;
    for (int i = 0; i < 8; i++) benchmark::DoNotOptimize(ch2_ReadByte(&c));
  }
  state.SetItemsProcessed(state.iterations() * 8);
  U_CHART_CACHE_vInit();
}
BENCHMARK(CacheReadByteHit);

void Load472Charts(benchmark::State& state)
{
  Setup();
  U_CHART_CACHE_vInit();
  // a card holds at most 372 charts: the 472 of the list on two cards
  WriteCard(CHART_SLOT_FILES, 0);
  WriteCard(CHART_LIST_ENTRIES - CHART_SLOT_FILES, 1);
  U_CHART_CACHE_vLetTestThreadReadForTest(TRUE);
  T_CHART_vSetVendorFilesForTest(&s_files);
  H_DATABASE_bUpdateEverythingBoolean(FCC("CSD0"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingBoolean(FCC("CSD1"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  for (auto _ : state) {
    U_CHART_CACHE_vCloseAllChartFiles();
    T_CHART_vFreeAll();
    T_CHART_vLoadCharts(0);
  }
  state.counters["loaded"] = T_CHART_u32LoadedCharts();
  T_CHART_vSetVendorFilesForTest(nullptr);
  U_CHART_CACHE_vInit();
}
BENCHMARK(Load472Charts)->Unit(benchmark::kMillisecond);

}  // namespace

// ---- the highway view and the pilot book

namespace {

void HighwayFrame(benchmark::State& state)
{
  Setup();
  SetS32("IPFI", 1);
  SetS32("ILAT", 5000000);
  SetS32("ILON", -9000000);
  SetS32("SNBS", 14);
  static std::vector<U32> buf(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP page;
  G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &page, buf.data());
  WINDOW_SPECIFICATION ws = {};
  ws.currentLayer = BIRDS_EYE_VIEW_PRIORITY;
  ws.activeWindow = ws.drawWindowType = SPLIT_FULL_WINDOW;
  ws.drawWindow = WINDOW_LOCATION{0, SCREEN_HEIGHT - 1, SCREEN_WIDTH - 1, 0};
  float heading = 0;
  for (auto _ : state) {
    heading = heading >= 359 ? 0 : heading + 1;  // a new heading: every frame is composed
    H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), heading, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    T_CHART_vDrawHighwayView(&page, &ws);
  }
  state.counters["pixels"] = (double)PixelsDrawn(&page, [&] {
    H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), heading + 0.5f, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    T_CHART_vDrawHighwayView(&page, &ws);
  });
}
BENCHMARK(HighwayFrame)->Unit(benchmark::kMillisecond);

// The vendor chart in perspective, one frame: 1,000 land areas and 1,000 coast lines of 16
// points each scattered over 2 km around the boat (about a quarter of them ahead).
const T_CHART_VENDOR s_land = FeatureVendor(
    [](const MAPCONTEXT2*, S32 layer) -> U32 {
      return layer == PERSPECTIVE_LAYER_LAND || layer == PERSPECTIVE_LAYER_COAST ? 1000 : 0;
    },
    [](const MAPCONTEXT2*, S32 layer, U32 i, T_CHART_FEATURE* f) -> BOOLEAN {
      f->eType = layer == PERSPECTIVE_LAYER_LAND ? VENDOR_FEATURE_AREA : VENDOR_FEATURE_LINE;
      f->u32Points = 16;
      const double cx = (double)((i * 7919) % 8000), cy = (double)((i * 104729) % 8000);
      for (U32 k = 0; k < 16; k++)
        f->aPoints[k] = POINT{(S32)(cx + 160 * cos(k * M_PI / 8)), (S32)(cy + 160 * sin(k * M_PI / 8))};
      return TRUE;
    });

void PerspectiveLandAndCoast(benchmark::State& state)
{
  Setup();
  U_CHART_CACHE_vLetTestThreadReadForTest(TRUE);  // the renders take the reading task's jump buffer
  T_CHART_vSetVendorForTest(&s_land);
  static std::vector<U32> buf(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP page;
  G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &page, buf.data());
  NAV_VIEW_INFO v = {};
  v.pBitmap = &page;
  gr_InitGC(&v.GrContext, PIXELDIM{SCREEN_WIDTH, SCREEN_HEIGHT}, (VSCREENPTR)page.pBuffer);
  gr_ResetRotationContext(&v.RotContext);
  gr_SetRotationAngle(&v.RotContext, 30.0);
  v.nChartScale = 14, v.nEyeOffsetMM = 256, v.nPixelsPerMMM = 14 << 18;
  v.CenterOffset = POINT{400, 551};
  MAPCONTEXT2 m = {};  // 4 pixels a metre, the view's corner 1 km south-west of the boat
  m.sMapHeader.slLeftInMercatorMeters = m.sMapHeader.slBottomInMercatorMeters = -100000;
  m.sMapHeader.slRightInMercatorMeters = m.sMapHeader.slTopInMercatorMeters = 100000;
  m.sMapHeader.slResolutionX = m.sMapHeader.slResolutionY = 800000;
  m.sMapView.sLeftBottomInMM = POINT{-1000, -1000};
  for (auto _ : state) {
    G_BMP_vSet(&page, 0);
    T_CHART_eRenderPerspectiveLand(&m, &v);
    T_CHART_eRenderPerspectiveLandLineAndNavaids(&m, &v, TRUE, FALSE);
  }
  state.counters["pixels"] = (double)PixelsDrawn(&page, [&] {
    T_CHART_eRenderPerspectiveLand(&m, &v);
    T_CHART_eRenderPerspectiveLandLineAndNavaids(&m, &v, TRUE, FALSE);
  }, 0x5A5A);  // the bench installs no palette: its colours are all 0
  T_CHART_vSetVendorForTest(nullptr);
}
BENCHMARK(PerspectiveLandAndCoast)->Unit(benchmark::kMillisecond);

void PilotBookPage50K(benchmark::State& state)
{
  Setup();
  G_TRUETYPE_bInit();
  std::string html = "<html><body><h1>Harbour</h1>";
  for (int i = 0; html.size() < 50000; i++)
    html += "<p>Keep the <b>red</b> buoy " + std::to_string(i) + " to starboard and call the <a href=\"" +
            std::to_string(i) + ".pbp\">harbour master</a> on channel 12.</p>";
  html += "</body></html>";
  const std::string dir = HP_Path("/mnt/mmc0/vavudiziz/charts/pb");
  HP_MakeDirsUnder(HP_Root(), dir);
  FILE* f = fopen((dir + "/index.pbp").c_str(), "wb");
  fwrite(html.data(), 1, html.size(), f);
  fclose(f);
  T_HTML_vResetForTest();
  H_DATABASE_bUpdateEverythingBoolean(FCC("CSD0"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  T_HTML_vInit();
  GENERIC_MESSAGE* run = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(sizeof *run);
  *run = GENERIC_MESSAGE{};
  run->Cmd = CMD_ID_RUN_SYSTEM;
  T_HTML_vHandleMail(&run->msghdr);
  for (auto _ : state) {
    T_HTML_vLoadURL(0, "file:///mnt/mmc0/vavudiziz/charts/pb/index.pbp", HTML_DEVICE_MMC0, nullptr, FALSE);
    while (RTXCMSG* m = L_MBOX_Receive(M_HTML)) T_HTML_vHandleMail(m);
  }
  if (strstr(T_HTML_pBrowserForTest()->cURL, "index.pbp") == nullptr) state.SkipWithError("the page did not load");
}
BENCHMARK(PilotBookPage50K)->Unit(benchmark::kMillisecond);

// ---- the base map: the start view's first detailed picture (a new view over the opened chart),
// and the picture after a pan of a tenth of the 800-pixel pane (80 pixels east and back in turn),
// both at the start view's scale index 17 through the chart front end's render of the in-house
// engine, as the chart task calls it for a pane; goal: the pan under a third of the first.
// The chart task's view chooser and picture pool are not in these: the view chooser places views
// over a vendor world chart the unit does not have yet.

void BaseMapSetup()
{
  Setup();
  static bool done = [] {
    HP_MakeDirsUnder(HP_Root(), HP_Path("/usr/korvel/Brenmar"));
    GenTavChart::Chart chart = GenTavChart::BaseMapChart();
    std::string error;
    const std::string file = HP_Path("/usr/korvel/Brenmar") + "/" + GenTavChart::BaseMapFileName;
    if (!GenTavChart::Write(chart, file, "", error)) fprintf(stderr, "base map not written: %s\n", error.c_str());
    return U_CHART_GENERIC_bIsChartCardValid_BrenmarChartData(0) != FALSE;
  }();
  (void)done;
}

// The start view's pane record, its centre moved east by a number of pixels.
NAV_VIEW_INFO BaseMapView(int nEastPixels)
{
  const S32 scale = 17;
  NAV_VIEW_INFO nvi = {};
  nvi.pBitmap = T_CHART_pImage(0)->pBitmap;
  const POSITION start{GenTavChart::BaseMapStartLatitude, GenTavChart::BaseMapStartLongitude};
  nv_DegrToMeter(&start, &nvi.ptCenterMM);
  nvi.ptCenterMM.x += nEastPixels * (1 << (scale - 12));  // 2^(scale-12) metres a pixel
  nvi.ptOffsetCenterMM = nvi.ptCenterMM;
  nvi.nPixelsPerMMM = (S32)(1u << (32 - scale));
  return nvi;
}

// The colours of the picture, every eighth pixel of every eighth row: one when nothing is drawn.
size_t BaseMapColours(const NAV_VIEW_INFO& nvi)
{
  const BITMAP* b = nvi.pBitmap;
  std::vector<U16> seen;
  for (int y = 0; y < b->pixels_high; y += 8)
    for (int x = 0; x < b->pixels_wide; x += 8) {
      const U16 c = ((const U16*)b->pBuffer)[(size_t)y * b->__u32PixelWidthOfBuffer + x];
      if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
    }
  return seen.size();
}

// The passes of one detailed picture: the first a quick one, then on until it is complete.
S32 BaseMapPicture(NAV_VIEW_INFO* pNVI)
{
  S32 pct = 0;
  for (int i = 0; i < 16 && pct < 100; i++) U_CHART_GENERIC_vRenderChart(pNVI, FALSE, &pct);
  return pct;
}

void BaseMapFirstPicture(benchmark::State& state)
{
  BaseMapSetup();
  S32 pct = 100;
  double firstMs = -1;
  for (auto _ : state) {
    state.PauseTiming();
    U_CHART_GENERIC_pBrenmar()->vCloseTavChart();
    U_CHART_GENERIC_vChartCardOpenBrenmar(0, 1024, 768, FALSE);
    NAV_VIEW_INFO nvi = BaseMapView(0);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    pct = std::min(pct, BaseMapPicture(&nvi));
    if (firstMs < 0) firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["process_first_ms"] = firstMs;  // the first of the process: fonts, chart blocks read
  if (pct < 100) state.SkipWithError("the picture was not completed");
  else if (BaseMapColours(BaseMapView(0)) < 3) state.SkipWithError("the lake was not drawn");
}
BENCHMARK(BaseMapFirstPicture)->Unit(benchmark::kMillisecond);

void BaseMapPanTenth(benchmark::State& state)
{
  BaseMapSetup();
  U_CHART_GENERIC_pBrenmar()->vCloseTavChart();
  U_CHART_GENERIC_vChartCardOpenBrenmar(0, 1024, 768, FALSE);
  NAV_VIEW_INFO start = BaseMapView(0);
  S32 pct = BaseMapPicture(&start);
  int n = 0;
  for (auto _ : state) {
    NAV_VIEW_INFO nvi = BaseMapView(++n % 2 ? 80 : 0);
    pct = std::min(pct, BaseMapPicture(&nvi));
  }
  if (pct < 100) state.SkipWithError("the picture was not completed");
  else if (BaseMapColours(BaseMapView(0)) < 3) state.SkipWithError("the lake was not drawn");
}
BENCHMARK(BaseMapPanTenth)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
