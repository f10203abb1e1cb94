// Line layers of the chart presentation: the styles of a feature by layer, class and
// attributes, and a layer drawn into a window.
#include <gtest/gtest.h>

#include "ch2_reader.h"
#include "gl_fixture.h"
#include "pl_line.h"

namespace ch2_lines_test {

using namespace ch2_test;
using namespace vendorchart;

const SINT CHART = 12;
enum : UCHAR { COALNE = 29, DEPCNT = 42, LNDARE = 74, RIVERS = 122, ROAEDG = 208 };

struct Style {
  WL_COLOR colour;
  int type, size;
  bool operator==(const Style&) const = default;
};
std::vector<Style> Styles(const LINE_LAYER_DATA& d)
{
  std::vector<Style> out;
  // Entries past NumOfLines are not read. Order is kept and counts in the comparison of two
  // vectors.
  for (int i = 0; i < d.NumOfLines; i++) out.push_back({d.LineData[i].LineColor, d.LineData[i].LineType, d.LineData[i].PixelSize});
  return out;
}

TEST(ChartLines, StylesOfAFeature)
{
  struct Case {
    const char* what;
    UCHAR cls, code;
    std::vector<int> positions;
    Bytes data;
    UCHAR contour;
    PL_DISPLAYMODE mode;
    std::vector<Style> styles;
  };
  // Contour depths are stored in tenths and rounded to whole units before the comparison: 124
  // becomes 12 and passes a limit of 12, 126 becomes 13 and does not. A limit of 255 lets even 500
  // m through. For the river, a 5 that stands behind another status is not enough.
  const Case cases[] = {
      {"a contour of 12.4 m, 12 m the deepest", DEPCNT, 37, {1}, B32(124), 12, PL_DISPMODE_DAY, {{8, 0, 1}}},
      {"a contour of 12.6 m, 12 m the deepest", DEPCNT, 37, {1}, B32(126), 12, PL_DISPMODE_DAY, {}},
      {"every contour", DEPCNT, 37, {1}, B32(5000), 255, PL_DISPMODE_DAY, {{8, 0, 1}}},
      {"every contour, at night", DEPCNT, 37, {1}, B32(5000), 255, PL_DISPMODE_NIGHT, {{15, 0, 1}}},
      {"a contour without VALDCO", DEPCNT, 37, {}, {}, 255, PL_DISPMODE_DAY, {}},
      {"an intermittent river", RIVERS, 173, {2}, Counted({5}), 255, PL_DISPMODE_DAY, {{12, 4, 1}}},
      {"a river of another status", RIVERS, 173, {2}, Counted({1, 5}), 255, PL_DISPMODE_DAY, {}},
      {"a river without STATUS", RIVERS, 173, {}, {}, 255, PL_DISPMODE_DAY, {}},
      {"the coastline", COALNE, 61, {}, {}, 255, PL_DISPMODE_DAY, {{0, 0, 1}}},
      {"the coastline at night", COALNE, 61, {}, {}, 255, PL_DISPMODE_NIGHT, {{15, 0, 1}}},
      {"a road line at night", LNDARE, 121, {}, {}, 255, PL_DISPMODE_NIGHT, {{0, 0, 1}}},
      {"a road edge without catroa", ROAEDG, 121, {}, {}, 255, PL_DISPMODE_DAY, {{0, 0, 1}}},
      {"a line of the spot soundings", LNDARE, 141, {}, {}, 255, PL_DISPMODE_DAY, {}},
      {"a railway", LNDARE, 109, {}, {}, 255, PL_DISPMODE_DAY, {{0, 254, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The chart file consists of the attribute bytes alone. f is zeroed below, so its attribute
    // address is 0 and reading starts at the first byte.
    Use({{CHART, c.data}});
    MAPCONTEXT2 m{};
    m.sRecordContext.sChartContext.ChartId = CHART;
    FEATURECONTEXT2 f{};
    f.sFeatureRecordInfo.ucS57Type = c.cls;
    // Position 0 is the top bit of the mask, so VALDCO at position 1 sets bit 30 and STATUS at
    // position 2 sets bit 29.
    for (int p : c.positions) f.sAttributesPresentMask.ulAttributeBitMask1 |= 1u << (31 - p);
    f.usLengthOfAttributeData = (UINT16)c.data.size();
    const PL_LINE_INFO info = {c.code, AP_NONE, c.contour, PL_METERS, c.mode};
    // d is not initialised, so the cases without styles pass only if the call itself sets
    // NumOfLines to 0.
    LINE_LAYER_DATA d;
    EXPECT_EQ(CH2_SUCCESS, pl_ProcessLineData(&m, &f, &info, &d));
    EXPECT_EQ(c.styles, Styles(d));
  }
  // 4 m in feet (13) against a contour stored in feet
  Use({{CHART, B32(125)}});
  MAPCONTEXT2 m{};
  m.sRecordContext.sChartContext.ChartId = CHART;
  FEATURECONTEXT2 f{};
  f.sFeatureRecordInfo.ucS57Type = DEPCNT;
  f.sAttributesPresentMask.ulAttributeBitMask1 = 1u << 30;
  f.usLengthOfAttributeData = 4;
  // Unit 3 makes the limit of 4 m count as 13.1 ft, rounded to 13. Compared with a bare 4, the
  // stored 12.5 would be too deep and no line would come out.
  f.ucUnitOfMeasure = 3;
  const PL_LINE_INFO info = {37, AP_NONE, 4, PL_METERS, PL_DISPMODE_DAY};
  LINE_LAYER_DATA d;
  EXPECT_EQ(CH2_SUCCESS, pl_ProcessLineData(&m, &f, &info, &d));
  EXPECT_EQ(1, d.NumOfLines);  // 12.5 ft rounds to 13
}

TEST(ChartLines, RoadEdgesByCategoryAndZoom)
{
  struct Case {
    SINT catroa, zoom;
    std::vector<Style> styles;
  };
  // Where a row has two styles, the wider line comes first. Category 1 drops from two lines to one
  // between zoom 9 and zoom 10.
  const Case cases[] = {{1, 9, {{4, 0, 4}, {15, 0, 2}}}, {1, 10, {{4, 0, 2}}},     {2, 0, {{9, 0, 3}, {11, 0, 2}}},
                        {4, 0, {{0, 0, 2}, {9, 0, 1}}},  {5, 0, {{0, 0, 2}, {15, 0, 1}}}, {7, 0, {{0, 0, 1}}},
                        {-1, 12, {{0, 0, 2}}}};
  for (const Case& c : cases) {
    LINE_LAYER_DATA d;
    pl_RoadEdgeStyles(c.catroa, c.zoom, &d);
    EXPECT_EQ(c.styles, Styles(d)) << c.catroa << " at " << c.zoom;
  }
}

// A map of one line layer of the code holding the features.
struct Chart {
  File f;
  MAPCONTEXT2 m{};
  LAYERCONTEXT2 l{};
  Chart(UCHAR code, UCHAR cls, uint32_t mask, const std::vector<std::pair<Bytes, Bytes>>& features)
  {
    f.Signature();
    std::vector<uint32_t> data;
    // The file is built from the inside out: segments, then line records holding the segments'
    // addresses, then the layer with the address of the first line record. A pointer refers to a
    // record's body, so Body() converts what Record() returns.
    for (const auto& feature : features) data.push_back(f.Body(f.Record(20, feature.second, 4)));
    const uint32_t first = f.Here();
    for (size_t i = 0; i < features.size(); i++)
      f.Record(32, AreaOrLineBody({0, 0, 100, 100}, cls, 0x0F, Attrs(features[i].first), Pointers({data[i]})));
    f.Record(0, B32(0xFFFFFFFF));
    const uint32_t chain = f.Here();
    f.Record(18, LayerBody(code, first, 0, 0, {{cls, mask, 0}}));
    f.Record(0, B32(0xFFFFFFFF));
    Use({{CHART, f.bytes}});
    ch2_ClearMapHeader(&m);
    m.sMapHeader.iChartDeviceId = CHART;
    m.sMapHeader.ulAddrOfTheFirstMapLayerRec = chain;
    m.sMapHeader.slRightInMercatorMeters = m.sMapHeader.slTopInMercatorMeters = 100000;
    m.sMapHeader.slResolutionX = m.sMapHeader.slResolutionY = 100000;
    m.sMapView.sRightTopInMM = POINT{100000, 100000};
    m.sVideoSize = VIDEOMEMORYSIZE2{1024, 768};
    m.sChartView.iZoomLevel = 4;
    // l is left standing on the layer with no feature read yet, which is the state in which the
    // tests hand it to pltr_DrawLineLayer.
    EXPECT_EQ(CH2_SUCCESS, ch2_GetLayer(&m, &l, TRUE));
  }
};

int g_checkpoints = 0;
// The increment comes first, so the result is TRUE from the first call on, and the counter tells
// how often the drawing asked.
BOOL Stop() { return ++g_checkpoints > 0; }

TEST(ChartLines, ALayerDrawnIntoTheWindow)
{
  // two contours along rows 10 and 20: 5 m and 30 m, 10 m the deepest drawn
  Chart c(37, DEPCNT, 1u << 30, {{B32(50), Segment(10, 10, Moves({{20, 0}}))}, {B32(300), Segment(10, 20, Moves({{20, 0}}))}});
  gl_test::Canvas canvas(40, 40);
  GP_ROTCONTEXT rot{};
  POINT rel{0, 0}, pix{0, 0};
  PLTK_WINDOWINFO w;
  pltr_InitWL(&w, &canvas.gc, &rot, &rel, &pix);
  // This test draws with PL_USER and turns the group switches on for it; the checkpoint test uses
  // PL_DETAILED and leaves them alone.
  for (BOOL& g : w.pltGroupOn) g = TRUE;
  PLT_CONSTDBASE db{};
  db.DepthUnit = PL_METERS;
  db.ucDepthContour = 10;
  db.pRotateInfo = &rot;
  db.ChartDetail = PL_USER;
  db.DispMode = PL_DISPMODE_DAY;
  ASSERT_EQ(CH2_SUCCESS, pltr_DrawLineLayer(&w, &db, &c.m, &c.l));
  // The segment runs from x 10 to 30, so x 20 lies well inside it. 5 m is within the limit of 10
  // and shows in colour 8; 30 m is not, and row 20 stays background.
  EXPECT_EQ(0x0808, canvas.AtXY(20, 10));
  EXPECT_EQ(gl_test::BACKGROUND, canvas.AtXY(20, 20));
  EXPECT_TRUE(canvas.GuardsIntact());
  EXPECT_EQ(STD_PEN, canvas.gc.DrTool);  // the pen reset after the styles
}

TEST(ChartLines, TheCheckpointStopsTheLayerAfter64Chunks)
{
  std::vector<std::pair<Bytes, Bytes>> features(64, {B32(50), Segment(10, 10, Moves({{20, 0}}))});
  Chart c(37, DEPCNT, 1u << 30, features);
  gl_test::Canvas canvas(40, 40);
  GP_ROTCONTEXT rot{};
  POINT rel{0, 0}, pix{0, 0};
  PLTK_WINDOWINFO w;
  pltr_InitWL(&w, &canvas.gc, &rot, &rel, &pix);
  w.pCheckpointFunction = Stop;
  PLT_CONSTDBASE db{};
  db.DepthUnit = PL_METERS;
  // With 255 no contour is held back by its depth, so all 64 features count towards the
  // checkpoint.
  db.ucDepthContour = 255;
  db.pRotateInfo = &rot;
  db.ChartDetail = PL_DETAILED;
  g_checkpoints = 0;
  EXPECT_EQ(PL_ERR_STOPPED, pltr_DrawLineLayer(&w, &db, &c.m, &c.l));
  EXPECT_EQ(1, g_checkpoints);
  // one feature fewer ends the layer before the checkpoint is asked
  features.pop_back();
  // Building d installs its file under the same chart number, so c must not be drawn after this
  // point.
  Chart d(37, DEPCNT, 1u << 30, features);
  g_checkpoints = 0;
  EXPECT_EQ(CH2_SUCCESS, pltr_DrawLineLayer(&w, &db, &d.m, &d.l));
  EXPECT_EQ(0, g_checkpoints);
}

TEST(ChartLines, LayersNeverDrawnAreNotRead)
{
  for (UCHAR code : {141, 77, 53}) {
    // No chart file is installed, and the window and the settings are zeroed, so the call has to
    // decide by the layer code alone, before it reads a feature.
    Use({});
    MAPCONTEXT2 m{};
    LAYERCONTEXT2 l{};
    l.sLayerInformation.ucLayerCode = code;
    PLTK_WINDOWINFO w{};
    PLT_CONSTDBASE db{};
    EXPECT_FALSE(Jumps([&] { EXPECT_EQ(CH2_SUCCESS, pltr_DrawLineLayer(&w, &db, &m, &l)); })) << (int)code;
    EXPECT_TRUE(g_files.reads.empty());
  }
}

}  // namespace ch2_lines_test
