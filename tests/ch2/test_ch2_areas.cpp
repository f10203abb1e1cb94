// Area layers of the chart presentation: the style of a feature by layer, class and
// attributes (depth against the safety contour, anchorages, seabed, night borders), and a
// layer filled and outlined into a window.
#include <gtest/gtest.h>

#include <memory>

#include "ch2_reader.h"
#include "gl_fixture.h"
#include "pl_area.h"

namespace ch2_areas_test {

using namespace ch2_test;
using namespace vendorchart;

// The chart id serves twice, as the key under which Use installs the bytes and as the id in the
// map context. If the two differed, ReadOne would find no file and jump out of the call.
const SINT CHART = 13;
enum : UCHAR { ACHARE = 1, DEPARE = 41, DRGARE = 46, LNDARE = 74, OBSTRN = 96, SBDARE = 126 };

struct Fill {
  WL_COLOR colour;
  int type, index;
  bool operator==(const Fill&) const = default;
};
struct Border {
  WL_COLOR colour;
  int type, size;
  bool operator==(const Border&) const = default;
};
// The defaulted comparison takes in the vectors' lengths and order, so an extra, missing or
// reordered border or fill fails a case just as a wrong colour does.
struct Style {
  SINT style;
  std::vector<Border> borders;
  std::vector<Fill> fills;
  bool operator==(const Style&) const = default;
};
Style Of(const AREA_LAYER_DATA& d)
{
  Style s{d.DrawStyle, {}, {}};
  // Only the first NumOfLines and NumOfAreas entries are copied, because StyleOf passes in a
  // structure it never initialised and what lies beyond the counts must not be compared.
  for (int i = 0; i < d.NumOfLines; i++) s.borders.push_back({d.BorderData[i].LineColor, d.BorderData[i].LineType, d.BorderData[i].PixelSize});
  for (int i = 0; i < d.NumOfAreas; i++) s.fills.push_back({d.AreaData[i].AreaColor, d.AreaData[i].AreaPttrnType, d.AreaData[i].AreaPttrnNdx});
  return s;
}

// Positions are attribute bits counted from the top of the first mask word, and data holds the
// values in the same order: the anchorage's {1, 8} goes with CATACH first and RESTRN second.
struct Feature {
  UCHAR cls;
  std::vector<int> positions;
  Bytes data;
};
Style StyleOf(const Feature& x, const PL_AREA_INFO& info)
{
  // The attribute bytes are the whole file, so the zeroed chart context already stands at the
  // first of them, address 0.
  Use({{CHART, x.data}});
  MAPCONTEXT2 m{};
  m.sRecordContext.sChartContext.ChartId = CHART;
  FEATURECONTEXT2 f{};
  f.sFeatureRecordInfo.ucS57Type = x.cls;
  // Position 0 is the highest bit, so {1, 8} sets bits 30 and 23, giving 0x40800000. A position
  // must stay within 0 to 31 or the shift is undefined.
  for (int p : x.positions) f.sAttributesPresentMask.ulAttributeBitMask1 |= 1u << (31 - p);
  f.usLengthOfAttributeData = (UINT16)x.data.size();
  AREA_LAYER_DATA d;
  EXPECT_EQ(CH2_SUCCESS, pl_ProcessAreaData(&m, &f, &info, &d));
  return Of(d);
}

TEST(ChartAreas, DepthAreasAgainstTheSafetyContour)
{
  struct Case {
    const char* what;
    SLONG lower, upper;
    UCHAR unit, safety;
    Style style;
  };
  // Limits in feet are given in tenths: 100 to 200 is 10 to 20 ft. A contour of 5 m is about 16.4
  // ft, which falls inside that range (colour 14), above 20 to 30 ft (no fill) and below 5 to 10
  // ft (colour 6). Straddling alone does not give colour 14, as 0 to 20 ft shows. The value
  // 0x7FFFFFFF stands for an unknown limit.
  const Case cases[] = {
      {"drying", -20, 0, 2, 5, {4, {}, {{2, 1, 99}}}},
      {"drying, no safety contour", -20, 0, 2, 0, {4, {}, {{2, 1, 99}}}},
      {"10 to 20 ft, 5 m safe", 100, 200, 3, 5, {4, {}, {{14, 1, 99}}}},
      {"20 to 30 ft, 5 m safe", 200, 300, 3, 5, {1, {}, {}}},
      {"0 to 20 ft, 5 m safe", 0, 200, 3, 5, {4, {}, {{6, 1, 99}}}},
      {"5 to 10 ft, 5 m safe", 50, 100, 3, 5, {4, {}, {{6, 1, 99}}}},
      {"unknown lower limit", 0x7FFFFFFF, 100, 2, 5, {4, {}, {{6, 1, 99}}}},
      {"10 ft and deeper", 100, 0x7FFFFFFF, 3, 5, {4, {}, {{6, 1, 99}}}},
      {"no safety contour", 100, 200, 3, 0, {1, {}, {}}},
  };
  for (const Case& c : cases) {
    const PL_AREA_INFO info = {38, c.lower, c.upper, c.unit, c.safety, PL_METERS, PL_DISPMODE_DAY, PL_TOGGLE_ON};
    EXPECT_EQ(c.style, StyleOf({DEPARE, {}, {}}, info)) << c.what;
  }
  // deep water turns black at night rather than unfilled; a dredged area gains a dashed border
  PL_AREA_INFO night = {38, 200, 300, 3, 5, PL_METERS, PL_DISPMODE_NIGHT, PL_TOGGLE_ON};
  EXPECT_EQ((Style{4, {}, {{0, 1, 99}}}), StyleOf({DEPARE, {}, {}}, night));
  PL_AREA_INFO day = {38, 100, 200, 3, 5, PL_METERS, PL_DISPMODE_DAY, PL_TOGGLE_ON};
  EXPECT_EQ((Style{2, {{0, 4, 1}}, {{14, 1, 99}}}), StyleOf({DRGARE, {}, {}}, day));
  day.ucChartUnit = 7;
  // No file is installed here, so the error for unit 7 has to come back without a chart byte being
  // read.
  Use({});
  MAPCONTEXT2 m{};
  FEATURECONTEXT2 f{};
  AREA_LAYER_DATA d;
  EXPECT_EQ(PL_ERR_UNIT_PAIR, pl_ProcessAreaData(&m, &f, &day, &d));
}

TEST(ChartAreas, StylesByClassAndAttributes)
{
  struct Case {
    const char* what;
    UCHAR code;
    Feature feature;
    PL_DISPLAYMODE mode;
    Style style;
  };
  // The 1 that matters comes after fifteen 2s, so a search that stops early in the list would miss
  // the expected fill.
  const Bytes sixteen = Counted({2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1});
  // The layer code counts as well as the class: LNDARE is filled under 62 and left empty under
  // 142.
  const Case cases[] = {
      {"an anchorage with RESTRN 1 and 3 and CATACH 1", 14, {ACHARE, {1, 8}, Cat({Counted({1}), Counted({1, 3})})}, PL_DISPMODE_DAY,
       {2, {{10, 4, 1}}, {{13, 5, 0}, {13, 5, 3}, {13, 5, 6}, {13, 5, 0}}}},
      {"RESTRN 1 as its 16th value", 14, {ACHARE, {8}, sixteen}, PL_DISPMODE_DAY, {2, {{10, 4, 1}}, {{13, 5, 0}}}},
      {"an obstruction", 94, {OBSTRN, {}, {}}, PL_DISPMODE_DAY, {3, {{0, 2, 1}}, {}}},
      {"an obstruction at night", 94, {OBSTRN, {}, {}}, PL_DISPMODE_NIGHT, {3, {{15, 2, 1}}, {}}},
      {"land", 62, {LNDARE, {}, {}}, PL_DISPMODE_DAY, {4, {}, {{3, 1, 99}}}},
      {"a spot sounding area", 142, {LNDARE, {}, {}}, PL_DISPMODE_DAY, {1, {}, {}}},
      {"seabed of rock, creek beds only", 86, {SBDARE, {3}, Counted({9})}, PL_DISPMODE_DAY, {1, {}, {}}},
      {"a creek bed", 86, {SBDARE, {3}, Counted({6})}, PL_DISPMODE_DAY, {4, {}, {{11, 1, 9}, {9, 1, 10}, {15, 1, 11}}}},
  };
  for (const Case& c : cases) {
    const PL_AREA_INFO info = {c.code, 0, 0, 0, 0, PL_METERS, c.mode, PL_TOGGLE_ON};
    EXPECT_EQ(c.style, StyleOf(c.feature, info)) << c.what;
  }
  EXPECT_EQ(PL_LAND_FILL_COLOUR, plt_GetAreaLayerColor(62));
}

// A map of one area layer: squares of the side given at (x, y), each of the class and attributes.
struct Square {
  UCHAR cls;
  Bytes attrs;
  uint16_t x, y, side;
};
// Builds a one-layer chart file in memory and loads its layer. The file is written from the inside
// out, outlines, then areas, then the layer, since each record carries the addresses of ones
// already written.
struct Chart {
  File f;
  MAPCONTEXT2 m{};
  LAYERCONTEXT2 l{};
  Chart(UCHAR code, uint32_t mask, const std::vector<Square>& squares)
  {
    f.Signature();
    std::vector<uint32_t> data;
    for (const Square& s : squares) {
      const int d = s.side;
      // The four moves return to the start, so a square at (5, 5) with side 10 covers 5 to 15 both
      // ways.
      data.push_back(f.Body(f.Record(20, Segment(s.x, s.y, Moves({{d, 0}, {0, d}, {-d, 0}, {0, -d}})), 4)));
    }
    // Taken before the area records are written, as the layer must point at the first of them.
    // With no squares it points straight at the closing record.
    const uint32_t first = f.Here();
    for (size_t i = 0; i < squares.size(); i++)
      f.Record(24, AreaOrLineBody({0, 0, 100, 100}, squares[i].cls, 0x0F, Attrs(squares[i].attrs), Pointers({data[i]})));
    f.Record(0, B32(0xFFFFFFFF));
    const uint32_t chain = f.Here();
    std::vector<MaskEntry> masks;
    for (const Square& s : squares) masks.push_back({s.cls, mask, 0});
    f.Record(18, LayerBody(code, first, 100, 200, masks), 1, LayerFlags(1));
    f.Record(0, B32(0xFFFFFFFF));
    // Use copies the bytes into the one global file set, so this must follow the last record.
    // Building another Chart replaces the file of the one before, which therefore has to be drawn
    // first.
    Use({{CHART, f.bytes}});
    ch2_ClearMapHeader(&m);
    m.sMapHeader.iChartDeviceId = CHART;
    m.sMapHeader.ulAddrOfTheFirstMapLayerRec = chain;
    // Extent, resolution and view are all 100000, which lets the tests look for a square at the
    // pixels that equal its chart coordinates.
    m.sMapHeader.slRightInMercatorMeters = m.sMapHeader.slTopInMercatorMeters = 100000;
    m.sMapHeader.slResolutionX = m.sMapHeader.slResolutionY = 100000;
    m.sMapView.sRightTopInMM = POINT{100000, 100000};
    m.sVideoSize = VIDEOMEMORYSIZE2{1024, 768};
    m.sChartView.iZoomLevel = 4;
    EXPECT_EQ(CH2_SUCCESS, ch2_GetLayer(&m, &l, TRUE));
  }
};

// The drawing context for a 40 by 40 canvas. Its db keeps the address of rot, so a Window must
// stay where it was built: a moved one would still point into the old object.
struct Window {
  gl_test::Canvas canvas{40, 40};
  std::unique_ptr<GL_POLYFILL> fill = std::make_unique<GL_POLYFILL>();
  // Two 32-bit words for each of 40 rows, 64 bits for 40 pixels. The size belongs with the
  // PIXELDIM passed to gr_PolyFillInit, so change both together.
  std::vector<UINT32> mask = std::vector<UINT32>(40 * 2);
  GP_ROTCONTEXT rot{};
  POINT rel{0, 0}, pix{0, 0};
  PLTK_WINDOWINFO w;
  PLT_CONSTDBASE db{};
  Window()
  {
    gr_PolyFillInit(fill.get(), PIXELDIM{40, 40}, (VSCREENPTR)mask.data());
    pltr_InitWL(&w, &canvas.gc, &rot, &rel, &pix);
    db.DepthUnit = PL_METERS;
    db.ucSafetyContour = 5;
    db.pRotateInfo = &rot;
    db.pPolyFillDescr = fill.get();
    db.ChartDetail = PL_DETAILED;
    db.DispMode = PL_DISPMODE_DAY;
  }
};

TEST(ChartAreas, ALayerFilledAndOutlined)
{
  // depth areas of 10 to 20 ft against 5 m: a depth area and a dredged one, filled colour 14
  Chart c(38, 0, {{DEPARE, {}, 5, 5, 10}, {DRGARE, {}, 25, 25, 10}});
  Window x;
  BOOL dredged = FALSE;
  ASSERT_EQ(CH2_SUCCESS, pltr_DrawAreaLayer(&x.w, &x.db, &c.m, &c.l, &dredged));
  EXPECT_TRUE(dredged);
  // A pixel holds the colour number in both bytes: colour 14 reads as 0x0E0E.
  EXPECT_EQ(0x0E0E, x.canvas.AtXY(10, 10));
  EXPECT_EQ(0x0E0E, x.canvas.AtXY(30, 30));
  EXPECT_EQ(0x0E0E, x.canvas.AtXY(25, 30));  // the dredged area's edge filled, not outlined in black
  // This point lies in the gap between the squares, which cover 5 to 15 and 25 to 35.
  EXPECT_EQ(gl_test::BACKGROUND, x.canvas.AtXY(20, 20));
  EXPECT_TRUE(x.canvas.GuardsIntact());
  // an obstruction area: outlined only
  Chart o(94, 0, {{OBSTRN, {}, 5, 5, 10}});
  Window y;
  y.db.DispMode = PL_DISPMODE_NIGHT;
  ASSERT_EQ(CH2_SUCCESS, pltr_DrawAreaLayer(&y.w, &y.db, &o.m, &o.l, &dredged));
  // The first drawing left dredged TRUE, so this also shows that the call clears it.
  EXPECT_FALSE(dredged);
  EXPECT_EQ(gl_test::BACKGROUND, y.canvas.AtXY(10, 10));
  bool border = false;
  // One coloured pixel anywhere along the edge is enough, so the check does not depend on how line
  // type 2 is patterned.
  for (SINT i = 5; i <= 15; i++) border |= y.canvas.AtXY(i, 5) == 0x0F0F;
  EXPECT_TRUE(border);
}

TEST(ChartAreas, AnAreaThatFillsTheEdgeTableIsLeftAndTheLayerGoesOn)
{
  // land of 1,200 chunks of a 60-edge zigzag (more edges than the table holds), then a square
  Chart c(62, 0, {});  // its map context, over the file below
  File f;
  f.Signature();
  std::vector<std::pair<int, int>> zigzag;
  // Each pair of moves cancels out and 60 is even, so a chunk ends where it began. The same
  // outline can then be pointed at 1,200 times, making 72,000 edges from one record.
  for (int i = 0; i < 60; i++) zigzag.push_back(i % 2 ? std::pair{-1, -2} : std::pair{1, 2});
  const uint32_t teeth = f.Body(f.Record(20, Segment(5, 5, Moves(zigzag)), 4));
  const uint32_t square = f.Body(f.Record(20, Segment(20, 20, Moves({{10, 0}, {0, 10}, {-10, 0}, {0, -10}})), 4));
  const uint32_t first = f.Here();
  f.Record(24, AreaOrLineBody({0, 0, 100, 100}, LNDARE, 0x0F, Attrs({}, 2), Pointers(std::vector<uint32_t>(1200, teeth), 2)), 2);
  f.Record(24, AreaOrLineBody({0, 0, 100, 100}, LNDARE, 0x0F, Attrs({}), Pointers({square})));
  f.Record(0, B32(0xFFFFFFFF));
  const uint32_t chain = f.Here();
  f.Record(18, LayerBody(62, first));
  f.Record(0, B32(0xFFFFFFFF));
  Use({{CHART, f.bytes}});
  c.m.sMapHeader.ulAddrOfTheFirstMapLayerRec = chain;
  // The constructor loaded the layer of its own empty chart, so it has to be fetched again once
  // the file and the chain address have changed.
  ASSERT_EQ(CH2_SUCCESS, ch2_GetLayer(&c.m, &c.l, TRUE));
  Window x;
  BOOL dredged = FALSE;
  EXPECT_EQ(CH2_SUCCESS, pltr_DrawAreaLayer(&x.w, &x.db, &c.m, &c.l, &dredged));
  EXPECT_EQ(0x0303, x.canvas.AtXY(25, 25));  // the square, land colour
  // The zigzag spans 5 to 6 across and 5 to 7 up, so a partly filled area would show here.
  EXPECT_EQ(gl_test::BACKGROUND, x.canvas.AtXY(6, 6));
  EXPECT_TRUE(x.canvas.GuardsIntact());
}

TEST(ChartAreas, LayersNeverDrawnAreNotRead)
{
  for (UCHAR code : {142, 78, 54}) {
    Use({});
    MAPCONTEXT2 m{};
    LAYERCONTEXT2 l{};
    l.sLayerInformation.ucLayerCode = code;
    PLTK_WINDOWINFO w{};
    PLT_CONSTDBASE db{};
    BOOL dredged = FALSE;
    // With no file installed a read would jump out and be caught here. ReadOne records a read
    // before it jumps, so the empty list below confirms that none was tried.
    EXPECT_FALSE(Jumps([&] { EXPECT_EQ(CH2_SUCCESS, pltr_DrawAreaLayer(&w, &db, &m, &l, &dredged)); })) << (int)code;
    EXPECT_TRUE(g_files.reads.empty());
  }
}

}  // namespace ch2_areas_test
