// Vendor chart access over chart files of the vendor chart writer, read from memory through
// plain read callbacks: vector decoding of one line of 100,000 moves at scalings 0, 2 and -2
// (goal: at least 30 million points a second; counter "points"), the feature walk of a layer
// of 20,000 point features (goal: under 20 ms a walk), a text lookup through a full index of
// 5,000 blocks (goal: under 2 us), the fifth attribute of a feature by code (under 1 us) and
// the first batch of the nearest points among 100,000 (under 30 ms) and loading 100 found
// features into the object-info list (under 1 ms, nothing allocated) and a light's phrase in
// each language (under 50 us); a 1,024 x 768 frame of a map of 20,000 features (land and depth
// areas, depth contours and coastlines) drawn layer by layer through the presentation engine
// (under 60 ms; counter "allocs", the allocations of a frame, 0); the point layers of a map of
// 2,000 navaids in groups (a lateral buoy and its light) and 2,000 other points (landmarks and
// rocks) drawn with their symbols (under 15 ms; "allocs" 0).
#include <benchmark/benchmark.h>
#include <string.h>

#include <memory>
#include <vector>

#include "bench_alloc_count.h"
#include "gen_vendorchart.h"
#include "gp2chart.h"
#include "gp_plt.h"
#include "pl_window.h"
#include "xp_nlstr.h"
#include "xp_store.h"

namespace {

using namespace vendorchart;

const SINT CHART = 2;
Bytes s_file;

SINT s_byte(CHARTCONTEXT2* c) { return s_file[c->Address++]; }
SINT s_word(CHARTCONTEXT2* c)
{
  const SINT v = s_file[c->Address] | s_file[c->Address + 1] << 8;
  c->Address += 2;
  return v;
}
UINT32 s_long(CHARTCONTEXT2* c)
{
  const uint8_t* p = &s_file[c->Address];
  c->Address += 4;
  return (UINT32)p[0] | (UINT32)p[1] << 8 | (UINT32)p[2] << 16 | (UINT32)p[3] << 24;
}
const CH2_READCALLBACKS s_readers = {s_byte, s_word, s_long};

// A file of one layer; its layer chain's address.
uint32_t s_layerFile(File& f, uint32_t firstFeature, uint8_t code)
{
  const uint32_t chain = f.Here();
  f.Record(18, LayerBody(code, firstFeature), 1, LayerFlags(0));
  f.Record(0, B32(0xFFFFFFFF));
  return chain;
}

void s_mapOver(MAPCONTEXT2* m, uint32_t chain, SINT iScaling)
{
  *m = MAPCONTEXT2{};
  ch2_ClearMapHeader(m);
  m->sMapHeader.iChartDeviceId = CHART;
  m->sMapHeader.ulAddrOfTheFirstMapLayerRec = chain;
  m->sMapHeader.slRightInMercatorMeters = m->sMapHeader.slTopInMercatorMeters = 100000;
  m->sMapHeader.slResolutionX = m->sMapHeader.slResolutionY = 100000;
  m->sMapView.sRightTopInMM = POINT{100000, 100000};
  m->sVideoSize = VIDEOMEMORYSIZE2{1024, 768};
  m->sChartView.iScaling = iScaling;
  m->sChartView.iZoomLevel = 4;
}

void BM_VectorDecoding(benchmark::State& state)
{
  // nibble moves with a one-byte and a two-byte code among them, wandering about the start
  std::vector<std::pair<int, int>> moves;
  for (int i = 0; i < 100000; i++)
    moves.push_back(i % 16 == 5 ? std::pair{100, -3} : i % 16 == 13 ? std::pair{-100, 3} : i % 2 ? std::pair{3, -2} : std::pair{-3, 2});
  File f;
  f.Signature();
  const uint32_t data = f.Body(f.Record(20, Segment(1000, 1000, Moves(moves)), 4));
  const uint32_t line = f.Here();
  f.Record(32, AreaOrLineBody({0, 0, 4000, 4000}, 29, 0x0F, Attrs({}), Pointers({data})));
  f.Record(0, B32(0xFFFFFFFF));
  const uint32_t chain = s_layerFile(f, line, 61);
  s_file = f.bytes;
  ch2_SetReadCallbacks(&s_readers);
  static MAPCONTEXT2 m;
  static LAYERCONTEXT2 l;
  static FEATURECONTEXT2 feature;
  static VECTORCONTEXT2 v;
  static MAPDATA2 d;
  s_mapOver(&m, chain, (SINT)state.range(0));
  int64_t points = 0;
  for (auto _ : state) {
    l = LAYERCONTEXT2{};
    ch2_GetLayer(&m, &l, TRUE);
    ch2_GetFeature(&m, &l, &feature, 0);
    while (l.usCurrentState != LAYERSTATE_ENDOF_RECORD2) {
      ch2_GetVector(&m, &l, &feature, &v, &d);
      points += d.iCount / 2;
    }
    benchmark::DoNotOptimize(d.iBuf[0]);
  }
  state.counters["points"] = benchmark::Counter((double)points, benchmark::Counter::kIsRate);
  ch2_SetReadCallbacks(nullptr);
}
BENCHMARK(BM_VectorDecoding)->Arg(0)->Arg(2)->Arg(-2)->Unit(benchmark::kMillisecond);

void BM_FeatureWalk(benchmark::State& state)
{
  File f;
  f.Signature();
  const uint32_t first = f.Here();
  for (int i = 0; i < 20000; i++) f.Record(40, PointBody(71, 0x0F, Attrs({}), 1000 + i % 5000, 2000 + i / 5000));
  f.Record(0, B32(0xFFFFFFFF));
  const uint32_t chain = s_layerFile(f, first, 88);
  s_file = f.bytes;
  ch2_SetReadCallbacks(&s_readers);
  static MAPCONTEXT2 m;
  static LAYERCONTEXT2 l;
  static FEATURECONTEXT2 feature;
  s_mapOver(&m, chain, 0);
  int64_t features = 0;
  for (auto _ : state) {
    l = LAYERCONTEXT2{};
    ch2_GetLayer(&m, &l, TRUE);
    while (ch2_GetFeature(&m, &l, &feature, CH2_FILTER_VIEW | CH2_FILTER_ZOOM) == CH2_SUCCESS) features++;
  }
  state.counters["features"] = benchmark::Counter((double)features, benchmark::Counter::kIsRate);
  ch2_SetReadCallbacks(nullptr);
}
BENCHMARK(BM_FeatureWalk)->Unit(benchmark::kMillisecond);

// The first batch of the ten nearest among 100,000 point features.
void BM_PointBatch(benchmark::State& state)
{
  File f;
  f.Signature();
  const uint32_t first = f.Here();
  for (int i = 0; i < 100000; i++) f.Record(40, PointBody(71, 0x0F, Attrs({}), 1000 + (i % 400) * 200, 2000 + (i / 400) * 300));
  f.Record(0, B32(0xFFFFFFFF));
  const uint32_t chain = s_layerFile(f, first, 88);
  s_file = f.bytes;
  ch2_SetReadCallbacks(&s_readers);
  static MAPCONTEXT2 m;
  static FEATURECONTEXT2 feature;
  static SEARCHCONTEXT2 search;
  s_mapOver(&m, chain, 0);
  for (auto _ : state) {
    search = SEARCHCONTEXT2{};
    search.sCriteria.lLongitudeCoordinates = 40000;
    search.sCriteria.lLatitudeCoordinates = 37000;
    ch2_FindPoint(&m, 0, &feature, &search, TRUE, FALSE, TRUE);
    benchmark::DoNotOptimize(search.fDistanceTable[9]);
  }
  ch2_SetReadCallbacks(nullptr);
}
BENCHMARK(BM_PointBatch)->Unit(benchmark::kMillisecond);

// 100 found features into the object-info list: 50 buoys each with its light (uniqid, two
// colours, character, period).
void BM_ObjectInfoLoad(benchmark::State& state)
{
  File f;
  f.Signature();
  const uint32_t at = f.Here();
  const Bytes buoy = Cat({B32(7), Counted({3})});
  const Bytes light = Cat({B32(8), Counted({1, 3}), B8(2), B16(250)});
  f.bytes.insert(f.bytes.end(), buoy.begin(), buoy.end());
  f.bytes.insert(f.bytes.end(), light.begin(), light.end());
  s_file = f.bytes;
  ch2_SetReadCallbacks(&s_readers);
  static FEATURECONTEXT2 features[2];
  features[0] = FEATURECONTEXT2{};
  features[0].sFeatureRecordInfo.ucS57Type = 14;  // BOYLAT: uniqid, COLOUR at positions 0 and 3
  features[0].sFeatureRecordInfo.bGroupFlag = TRUE;
  features[0].sAttributesPresentMask.ulAttributeBitMask1 = 0x90000000u;
  features[0].ulAddressOfStartOfAttributes = at;
  features[0].usLengthOfAttributeData = (UINT16)buoy.size();
  features[1] = FEATURECONTEXT2{};
  features[1].sFeatureRecordInfo.ucS57Type = 71;  // LIGHTS: uniqid, COLOUR, LITCHR, SIGPER at 0, 2, 8, 17
  features[1].sAttributesPresentMask.ulAttributeBitMask1 = 0xA0804000u;
  features[1].ulAddressOfStartOfAttributes = at + (uint32_t)buoy.size();
  features[1].usLengthOfAttributeData = (UINT16)light.size();
  static MAPCONTEXT2 m;
  m.sRecordContext.sChartContext.ChartId = CHART;
  static XP_OBJSLIST_CONTEXT list;
  for (auto _ : state) {
    xp_reset_objectinfo_list(&list);
    for (int i = 0; i < 100; i++) {
      list.sFeatureCtx = features[i & 1];
      xp_load_object_info(&m, &list, 1);
    }
    benchmark::DoNotOptimize(list.sObjsInfo.iMaxLines);
  }
  if (list.sObjsInfo.iMaxLines != 50 || list.sObjsInfo.sObjDescr[49].iMaxLines != 8) state.SkipWithError("not loaded");
  ch2_SetReadCallbacks(nullptr);
}
BENCHMARK(BM_ObjectInfoLoad)->Unit(benchmark::kMicrosecond);

// A light's description through the engine (rule 03: LITCHR, two colours, period, range, and
// the full stop), by language 0 to 4.
void BM_LightDescription(benchmark::State& state)
{
  static XP_OBJ_DESCR d;
  d = XP_OBJ_DESCR{};
  XP_OBJECT_VALUE v{};
  xp_store_attributes(&d, XP_KIND_CLASS, 71, &v);
  v.ucAttributeType = CH2_ATTR_ENUM;
  v.unAttributeValue.ucEnum = 2;
  xp_store_attributes(&d, XP_KIND_VALUE, 101, &v);
  v = XP_OBJECT_VALUE{};
  v.ucAttributeType = CH2_ATTR_LIST;
  v.unAttributeValue.sList.iNoInList = 2;
  v.unAttributeValue.sList.ucAttributeListValue[0] = 1;
  v.unAttributeValue.sList.ucAttributeListValue[1] = 3;
  xp_store_attributes(&d, XP_KIND_VALUE, 72, &v);
  v = XP_OBJECT_VALUE{};
  v.ucAttributeType = CH2_ATTR_REAL;
  v.unAttributeValue.fFloat = 5;
  xp_store_attributes(&d, XP_KIND_VALUE, 128, &v);
  v.unAttributeValue.fFloat = 10;
  xp_store_attributes(&d, XP_KIND_VALUE, 142, &v);
  xp_Init((SINT)state.range(0), nullptr, nullptr, nullptr, PL_METERS);
  static char out[XP_TEXT];
  SINT flag = 1;
  for (auto _ : state) {
    out[0] = 0;
    xp_GetNaturalLanguageString(&d, out, &flag);
    benchmark::DoNotOptimize(out[0]);
  }
  if (strlen(out) < 20) state.SkipWithError("not described");
  xp_Init(0, nullptr, nullptr, nullptr, PL_METERS);
}
BENCHMARK(BM_LightDescription)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The descriptions of a full object-info list of 100 objects, by language 0 to 4: 50 groups (a
// lateral buoy with its light and topmark) and 50 depth areas with their depth range.
void BM_ListDescriptions(benchmark::State& state)
{
  static XP_OBJSLIST_CONTEXT list;
  xp_reset_objectinfo_list(&list);
  const auto put = [](XP_OBJ_DESCR* d, UINT16 code, UCHAR kind, UCHAR type, FLOAT f, std::initializer_list<UCHAR> values) {
    XP_OBJECT_VALUE v{};
    v.ucAttributeType = type;
    if (type == CH2_ATTR_REAL) v.unAttributeValue.fFloat = f;
    if (type == CH2_ATTR_ENUM) v.unAttributeValue.ucEnum = (UCHAR)f;
    for (UCHAR x : values) v.unAttributeValue.sList.ucAttributeListValue[v.unAttributeValue.sList.iNoInList++] = x;
    xp_store_attributes(d, kind, code, &v);
  };
  for (int i = 0; i < XP_MAX_OBJECTS; i++) {
    XP_OBJ_DESCR* d = &list.sObjsInfo.sObjDescr[i];
    *d = XP_OBJ_DESCR{};
    if (i % 2 == 0) {
      put(d, 14, XP_KIND_CLASS, 0, 0, {});
      put(d, 72, XP_KIND_VALUE, CH2_ATTR_LIST, 0, {3, 1});
      put(d, 2, XP_KIND_VALUE, CH2_ATTR_ENUM, 2, {});
      put(d, 71, XP_KIND_CLASS, 0, 0, {});
      put(d, 101, XP_KIND_VALUE, CH2_ATTR_ENUM, 2, {});
      put(d, 72, XP_KIND_VALUE, CH2_ATTR_LIST, 0, {1});
      put(d, 128, XP_KIND_VALUE, CH2_ATTR_REAL, 5, {});
      put(d, 143, XP_KIND_CLASS, 0, 0, {});
      put(d, 72, XP_KIND_VALUE, CH2_ATTR_LIST, 0, {1});
      put(d, 135, XP_KIND_VALUE, CH2_ATTR_ENUM, 3, {});
      d->sMasterRelationInfo = XP_MASTER_RELATION_INFO{1, 2, 1, 0, 1};
    } else {
      put(d, 41, XP_KIND_CLASS, 0, 0, {});
      put(d, 82, XP_KIND_VALUE | 2 << 4, CH2_ATTR_REAL, 5, {});
      put(d, 83, XP_KIND_VALUE | 2 << 4, CH2_ATTR_REAL, 10.5, {});
    }
  }
  list.sObjsInfo.iMaxLines = XP_MAX_OBJECTS;
  xp_Init((SINT)state.range(0), nullptr, nullptr, nullptr, PL_FEET);
  static char out[XP_TEXT];
  size_t total = 0;
  for (auto _ : state) {
    total = 0;
    for (int i = 0; i < list.sObjsInfo.iMaxLines; i++) {
      SINT flag = 1;
      out[0] = 0;
      xp_GetNaturalLanguageString(&list.sObjsInfo.sObjDescr[i], out, &flag);
      total += strlen(out);
    }
    benchmark::DoNotOptimize(total);
  }
  if (total < 100 * 10) state.SkipWithError("not described");
  xp_Init(0, nullptr, nullptr, nullptr, PL_METERS);
}
BENCHMARK(BM_ListDescriptions)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A text through the index of 5,000 blocks (the full index of the generator's twin).
void BM_TextLookupThroughTheIndex(benchmark::State& state)
{
  s_file = BrokenCard("blocks5001");
  ch2_SetReadCallbacks(&s_readers);
  static RESOURCECONTEXT2 r;
  r = RESOURCECONTEXT2{};
  r.iChartDeviceId = CHART;
  SINT n = 0;
  ch2_LoadLanguageDirectory(CHART, &r, &n);
  ch2_LoadTextResourceTable(&r);
  UCHAR text[64];
  UINT16 id = 1000;
  for (auto _ : state) {
    UINT16 len = sizeof text;
    benchmark::DoNotOptimize(ch2_GetResourceText(id, &r, text, &len));
    id = (UINT16)(id >= 10990 ? 1000 : id + 2);
  }
  ch2_SetReadCallbacks(nullptr);
}
BENCHMARK(BM_TextLookupThroughTheIndex);

// The fifth attribute of a light (HEIGHT at position 6, after uniqid, two lists and a text).
void BM_FifthAttributeByCode(benchmark::State& state)
{
  s_file = Cat({B32(7), Counted({1}), Counted({1, 3}), CountedText("20991231"), B16(120)});
  ch2_SetReadCallbacks(&s_readers);
  static FEATURECONTEXT2 f;
  f = FEATURECONTEXT2{};
  f.sFeatureRecordInfo.ucS57Type = 71;
  f.sAttributesPresentMask.ulAttributeBitMask1 = 0xF2000000u;  // positions 0, 1, 2, 3 and 6
  f.usLengthOfAttributeData = (UINT16)s_file.size();
  static ATTRIBUTEINFO2 a;
  for (auto _ : state) benchmark::DoNotOptimize(ch2_GetSpecificAttribute(&CHART, &f, &a, 90));
  ch2_SetReadCallbacks(nullptr);
}
BENCHMARK(BM_FifthAttributeByCode);

}  // namespace


namespace {

// A frame of the vendor chart view: 5,000 land squares, 5,000 depth areas across the safety
// contour, 5,000 depth contours and 5,000 coastlines spread over the drawing.
void BM_VendorFrame(benchmark::State& state)
{
  File f;
  f.Signature();
  // every feature its own vectors, written first
  const auto at = [](int i, uint8_t code) {
    return std::pair<uint16_t, uint16_t>{(uint16_t)(i % 100 * 10 + 2), (uint16_t)(i / 100 * 15 + (code & 7))};
  };
  const auto vectors = [&](uint8_t code, bool area) {
    std::vector<uint32_t> data;
    for (int i = 0; i < 5000; i++) {
      const auto [x, y] = at(i, code);
      const Bytes moves = area ? Moves({{12, 0}, {0, 12}, {-12, 0}, {0, -12}}) : Moves({{4, 1}, {4, -1}, {4, 2}, {4, -2}, {4, 1}, {4, -1}});
      data.push_back(f.Body(f.Record(20, Segment(x, y, moves), 4)));
    }
    return data;
  };
  const std::vector<uint32_t> landData = vectors(62, true), depthData = vectors(38, true), contourData = vectors(37, false),
                              coastData = vectors(61, false);
  const auto layer = [&](uint8_t code, uint8_t cls, int type, const std::vector<uint32_t>& data, uint32_t mask, const Bytes& attrs,
                         int32_t lower, int32_t upper) {
    const uint32_t first = f.Here();
    for (int i = 0; i < 5000; i++) {
      const auto [x, y] = at(i, code);
      f.Record(type, AreaOrLineBody({x, y, (uint16_t)(x + 12), (uint16_t)(y + 12)}, cls, 0x0F, attrs, Pointers({data[(size_t)i]})));
    }
    f.Record(0, B32(0xFFFFFFFF));
    return std::tuple{code, first, mask, cls, lower, upper};
  };
  const auto land = layer(62, 74, 24, landData, 0, Attrs({}), 0, 0);
  const auto depth = layer(38, 41, 24, depthData, 0, Attrs({}), 20, 50);
  const auto contours = layer(37, 42, 32, contourData, 1u << 30, Attrs(B32(100)), 0, 0);
  const auto coast = layer(61, 29, 32, coastData, 0, Attrs({}), 0, 0);
  const uint32_t chain = f.Here();
  for (const auto& [code, first, mask, cls, lower, upper] : {land, depth, contours, coast})
    f.Record(18, LayerBody(code, first, lower, upper, {{cls, mask, 0}}), 1, LayerFlags(0));
  f.Record(0, B32(0xFFFFFFFF));
  s_file = f.bytes;
  ch2_SetReadCallbacks(&s_readers);
  static MAPCONTEXT2 m;
  s_mapOver(&m, chain, 0);
  ch2_SetAllLayersOn(&m);
  // the picture, its polygon fill and mask
  std::vector<UINT32> pixels(1024 * 768 / 2);
  std::vector<UINT32> mask(32 * 768);
  auto fill = std::make_unique<GL_POLYFILL>();
  static UINT16 palette[256];
  for (int i = 0; i < 256; i++) palette[i] = (UINT16)(0x0101 * i);
  gr_SetColorPalette(palette);
  static GR_CONTEXT gc;
  gr_InitGC(&gc, PIXELDIM{1024, 768}, (VSCREENPTR)pixels.data());
  gr_PolyFillInit(fill.get(), PIXELDIM{1024, 768}, (VSCREENPTR)mask.data());
  static GP_ROTCONTEXT rot;
  static POINT centre = {512, 384};
  static PLTK_WINDOWINFO w;
  pltr_InitWL(&w, &gc, &rot, &centre, &centre);
  for (BOOL& g : w.pltGroupOn) g = TRUE;
  PLT_CONSTDBASE db{};
  db.DepthUnit = PL_METERS;
  db.ucDepthContour = 255;
  db.ucSafetyContour = 3;
  db.pRotateInfo = &rot;
  db.pPolyFillDescr = fill.get();
  db.OldEyesOn = PL_TOGGLE_OFF;
  db.DispMode = PL_DISPMODE_DAY;
  db.ChartDetail = PL_USER;
  const long before = g_news.load();
  int64_t frames = 0;
  for (auto _ : state) {
    PL_DRAW_FLAGS flags{};
    ERRORCODE e = pltr_DrawLayer(&w, &m, nullptr, &db, TRUE, &flags);
    while (e == CH2_SUCCESS) e = pltr_DrawLayer(&w, &m, nullptr, &db, FALSE, &flags);
    if (e != CH2_WARN_END_OF_LAYERS) state.SkipWithError("the frame failed");
    frames++;
  }
  state.counters["allocs"] = frames ? (double)(g_news.load() - before) / (double)frames : 0;
  long drawn = 0;
  for (UINT32 p : pixels) drawn += p != 0;
  state.counters["drawn"] = (double)drawn / (double)pixels.size();  // the share of the picture drawn
  ch2_SetReadCallbacks(nullptr);
}
BENCHMARK(BM_VendorFrame)->Unit(benchmark::kMillisecond);

// The point layers: 1,000 groups of a red lateral buoy (COLOUR at list position 3) and its red
// light (COLOUR at 2), then 1,000 landmarks and 1,000 rocks (WATLEV at 11), over the drawing.
void BM_PointLayers(benchmark::State& state)
{
  File f;
  f.Signature();
  const auto x = [](int i) { return (uint32_t)(20 + i % 50 * 19); };  // metres: a pixel each
  const auto y = [](int i) { return (uint32_t)(20 + i / 50 * 37); };
  const uint32_t navaids = f.Here();
  for (int i = 0; i < 1000; i++) {
    f.Record(40, PointBody(14, 0x0F, Attrs(Counted({3})), (int32_t)x(i), (int32_t)y(i)), 1, VALID | GROUP_FLAG);
    f.Record(40, PointBody(71, 0x0F, Attrs(Counted({3})), (int32_t)x(i), (int32_t)y(i)));
  }
  f.Record(0, B32(0xFFFFFFFF));
  const uint32_t landmarks = f.Here();
  for (int i = 0; i < 1000; i++) f.Record(40, PointBody(76, 0x0F, Attrs({}), (int32_t)x(i) + 7, (int32_t)y(i) + 12));
  f.Record(0, B32(0xFFFFFFFF));
  const uint32_t rocks = f.Here();
  for (int i = 0; i < 1000; i++) f.Record(40, PointBody(154, 0x0F, Attrs(B8(3)), (int32_t)x(i) + 12, (int32_t)y(i) + 24));
  f.Record(0, B32(0xFFFFFFFF));
  const uint32_t chain = f.Here();
  const std::vector<MaskEntry> masks = {{14, 1u << 28, 0}, {71, 1u << 29, 0}, {76, 0, 0}, {154, 1u << 20, 0}};
  f.Record(18, LayerBody(88, navaids, 0, 0, masks), 1, LayerFlags(0));
  f.Record(18, LayerBody(64, landmarks, 0, 0, masks), 1, LayerFlags(0));
  f.Record(18, LayerBody(124, rocks, 0, 0, masks), 1, LayerFlags(0));
  f.Record(0, B32(0xFFFFFFFF));
  s_file = f.bytes;
  ch2_SetReadCallbacks(&s_readers);
  plt_InstallPatternsAndBitmaps();
  static MAPCONTEXT2 m;
  s_mapOver(&m, chain, 0);
  m.sMapHeader.iMapId = 0;  // a selected map: the view range reads
  m.sMapView.fRange = 1;
  ch2_SetAllLayersOn(&m);
  std::vector<UINT32> pixels(1024 * 768 / 2);
  static UINT16 palette[256];
  for (int i = 0; i < 256; i++) palette[i] = (UINT16)(0x0101 * i);
  gr_SetColorPalette(palette);
  static GR_CONTEXT gc;
  gr_InitGC(&gc, PIXELDIM{1024, 768}, (VSCREENPTR)pixels.data());
  static GP_ROTCONTEXT rot;
  gr_ResetRotationContext(&rot);
  static POINT centre = {512, 384};
  static PLTK_WINDOWINFO w;
  pltr_InitWL(&w, &gc, &rot, &centre, &centre);
  for (BOOL& g : w.pltGroupOn) g = TRUE;
  PLT_CONSTDBASE db{};
  db.DepthUnit = PL_METERS;
  db.pRotateInfo = &rot;
  db.LightSectorsOn = PL_TOGGLE_ON;
  db.OldEyesOn = PL_TOGGLE_OFF;
  db.PresentationType = PL_TOGGLE_US;
  db.DispMode = PL_DISPMODE_DAY;
  db.ChartDetail = PL_DETAILED;
  const long before = g_news.load();
  int64_t frames = 0;
  for (auto _ : state) {
    PL_DRAW_FLAGS flags{};
    ERRORCODE e = pltr_DrawLayer(&w, &m, nullptr, &db, TRUE, &flags);
    while (e == CH2_SUCCESS) e = pltr_DrawLayer(&w, &m, nullptr, &db, FALSE, &flags);
    if (e != CH2_WARN_END_OF_LAYERS) state.SkipWithError("the layers failed");
    frames++;
  }
  state.counters["allocs"] = frames ? (double)(g_news.load() - before) / (double)frames : 0;
  long drawn = 0;
  for (UINT32 p : pixels) drawn += p != 0;
  if (drawn == 0) state.SkipWithError("nothing drawn");
  ch2_SetReadCallbacks(nullptr);
}
BENCHMARK(BM_PointLayers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
