// Vector decoding of line features at several scalings, over chart files of the writer.
#include <gtest/gtest.h>

#include "ch2_reader.h"

namespace ch2_vector_test {

using namespace ch2_test;
using namespace vendorchart;

const SINT CHART = 7;

struct Line {
  MAPCONTEXT2 m{};
  LAYERCONTEXT2 l{};
  FEATURECONTEXT2 f{};
  VECTORCONTEXT2 v{};
  MAPDATA2 d{};
};

// A chart of one line feature whose pointers are given (as offsets into the segments, with
// flag bits) over the segments; the walk set to deliver it at the scaling and origin.
void MakeLine(Line& x, const std::vector<Bytes>& segments, const std::vector<uint32_t>& pointerFlags, SINT scaling,
           UINT32 origin = 0)
{
  File f;
  f.Signature();
  Bytes body;
  std::vector<uint32_t> at;
  for (const Bytes& s : segments) {
    at.push_back((uint32_t)body.size());
    body.insert(body.end(), s.begin(), s.end());
  }
  const uint32_t data = f.Body(f.Record(20, body, 4));
  std::vector<uint32_t> pointers;
  for (size_t i = 0; i < pointerFlags.size(); i++) pointers.push_back((data + at[i]) | pointerFlags[i]);
  const uint32_t features = f.Here();
  f.Record(32, AreaOrLineBody({0, 0, 10, 10}, 29, 0x0F, Attrs({}), Pointers(pointers)));
  f.Record(0, B32(0xFFFFFFFF));
  const uint32_t chain = f.Here();
  f.Record(18, LayerBody(61, features));
  f.Record(0, B32(0xFFFFFFFF));
  Use({{CHART, f.bytes}});
  ch2_ClearMapHeader(&x.m);
  x.m.sMapHeader.iChartDeviceId = CHART;
  x.m.sMapHeader.ulAddrOfTheFirstMapLayerRec = chain;
  x.m.sChartView.iScaling = scaling;
  x.m.sChartView.ulViewOrigX = x.m.sChartView.ulViewOrigY = origin;
  ASSERT_EQ(CH2_SUCCESS, ch2_GetLayer(&x.m, &x.l, TRUE));
  ASSERT_EQ(CH2_SUCCESS, ch2_GetFeature(&x.m, &x.l, &x.f, 0));
}

std::vector<std::pair<int, int>> Points(const MAPDATA2& d)
{
  std::vector<std::pair<int, int>> p;
  for (SINT i = 0; i + 1 < d.iCount; i += 2) p.push_back({d.iBuf[i], d.iBuf[i + 1]});
  return p;
}

using P = std::vector<std::pair<int, int>>;

TEST(ChartVectors, OneMoveAtScalingZeroAndOne)
{
  Line a;
  MakeLine(a, {Segment(100, 200, {0x11})}, {0}, 0);
  EXPECT_EQ(CH2_SUCCESS, ch2_GetVector(&a.m, &a.l, &a.f, &a.v, &a.d));
  EXPECT_EQ((P{{100, 200}, {101, 201}}), Points(a.d));
  EXPECT_EQ(LAYERSTATE_ENDOF_RECORD2, a.l.usCurrentState);
  // a further call after the end gives an empty buffer
  EXPECT_EQ(CH2_SUCCESS, ch2_GetVector(&a.m, &a.l, &a.f, &a.v, &a.d));
  EXPECT_EQ(0, a.d.iCount);
  Line b;
  MakeLine(b, {Segment(100, 200, {0x11})}, {0}, 1);
  EXPECT_EQ(CH2_SUCCESS, ch2_GetVector(&b.m, &b.l, &b.f, &b.v, &b.d));
  EXPECT_EQ((P{{50, 100}}), Points(b.d));
  // two moves of one carry a pixel at scaling 1
  Line c;
  MakeLine(c, {Segment(100, 200, {0x11, 0x11})}, {0}, 1);
  EXPECT_EQ(CH2_SUCCESS, ch2_GetVector(&c.m, &c.l, &c.f, &c.v, &c.d));
  EXPECT_EQ((P{{50, 100}, {51, 101}}), Points(c.d));
}

TEST(ChartVectors, EveryKindOfCode)
{
  struct Case {
    Bytes codes;
    int dx, dy;
  };
  const Case cases[] = {{{0x9F}, -7, -1}, {{0x89, 0x80, 0x7F}, -128, 127}, {{0x85, 0xFE}, -2, 5},
                        {{0x38, 0x10}, 3, 16}, {{0x08, 0xF0}, 0, -16}, {{0x80, 0x05}, 5, 0}, {{0x1F}, 1, -1}, {{0xF1}, -1, 1}};
  for (const Case& k : cases) {
    Line a;
    MakeLine(a, {Segment(1000, 1000, k.codes)}, {0}, 0);
    EXPECT_EQ(CH2_SUCCESS, ch2_GetVector(&a.m, &a.l, &a.f, &a.v, &a.d));
    ASSERT_EQ(2, (int)Points(a.d).size()) << (int)k.codes[0];
    EXPECT_EQ((std::pair<int, int>{1000 + k.dx, 1000 + k.dy}), Points(a.d)[1]) << (int)k.codes[0];
  }
  // an absolute point in map units, less the view's origin
  Line b;
  MakeLine(b, {Segment(1000, 1000, {0x88, 0x10, 0x27, 0x20, 0x4E})}, {0}, 0, 500);
  EXPECT_EQ(CH2_SUCCESS, ch2_GetVector(&b.m, &b.l, &b.f, &b.v, &b.d));
  EXPECT_EQ((P{{500, 500}, {9500, 19500}}), Points(b.d));
}

TEST(ChartVectors, Overzoom)
{
  Line a;
  MakeLine(a, {Segment(10, 10, {0x11})}, {0}, -2, 8);
  EXPECT_EQ(CH2_SUCCESS, ch2_GetVector(&a.m, &a.l, &a.f, &a.v, &a.d));
  EXPECT_EQ((P{{8, 8}, {12, 12}}), Points(a.d));
}

TEST(ChartVectors, AFullBufferGoesOnWithItsLastPoint)
{
  Line a;
  MakeLine(a, {Segment(0, 0, Bytes(69, 0x10))}, {0}, 0);  // 70 points
  EXPECT_EQ(CH2_WARN_BUFFER_FULL, ch2_GetVector(&a.m, &a.l, &a.f, &a.v, &a.d));
  ASSERT_EQ(128, a.d.iCount);
  EXPECT_EQ((std::pair<int, int>{63, 0}), Points(a.d)[63]);
  EXPECT_EQ(CH2_SUCCESS, ch2_GetVector(&a.m, &a.l, &a.f, &a.v, &a.d));
  EXPECT_EQ((P{{63, 0}, {64, 0}, {65, 0}, {66, 0}, {67, 0}, {68, 0}, {69, 0}}), Points(a.d));
  EXPECT_EQ(LAYERSTATE_ENDOF_RECORD2, a.l.usCurrentState);
}

TEST(ChartVectors, SegmentsAndOutlines)
{
  // the second pointer clear of bit 31: a further segment of the same outline
  Line a;
  MakeLine(a, {Segment(1, 1, {0x10}), Segment(5, 5, {0x01})}, {0, 0x40000000u}, 0);
  EXPECT_EQ(CH2_WARN_NEXT_SEGMENT, ch2_GetVector(&a.m, &a.l, &a.f, &a.v, &a.d));
  EXPECT_FALSE(a.v.bIsHiddenLine);
  EXPECT_EQ((P{{1, 1}, {2, 1}}), Points(a.d));
  EXPECT_EQ(CH2_SUCCESS, ch2_GetVector(&a.m, &a.l, &a.f, &a.v, &a.d));
  EXPECT_TRUE(a.v.bIsHiddenLine);
  EXPECT_EQ((P{{5, 5}, {5, 6}}), Points(a.d));
  EXPECT_EQ(LAYERSTATE_ENDOF_RECORD2, a.l.usCurrentState);
  // bit 31 set: the first outline is complete, a further one follows
  Line b;
  MakeLine(b, {Segment(1, 1, {0x10}), Segment(5, 5, {0x01})}, {0, 0x80000000u}, 0);
  EXPECT_EQ(CH2_SUCCESS, ch2_GetVector(&b.m, &b.l, &b.f, &b.v, &b.d));
  EXPECT_EQ(LAYERSTATE_BUFFER_RETURNED2, b.l.usCurrentState);
  EXPECT_EQ(CH2_SUCCESS, ch2_GetVector(&b.m, &b.l, &b.f, &b.v, &b.d));
  EXPECT_EQ((P{{5, 5}, {5, 6}}), Points(b.d));
  EXPECT_EQ(LAYERSTATE_ENDOF_RECORD2, b.l.usCurrentState);
}

TEST(ChartVectors, AFeatureWithoutSegmentsGivesOneEmptyBuffer)
{
  Line a;
  MakeLine(a, {}, {}, 0);
  EXPECT_EQ(CH2_SUCCESS, ch2_GetVector(&a.m, &a.l, &a.f, &a.v, &a.d));
  EXPECT_EQ(0, a.d.iCount);
  EXPECT_EQ(LAYERSTATE_ENDOF_RECORD2, a.l.usCurrentState);
}

TEST(ChartVectors, ASegmentWithoutItsEndCodeRunsToTheFilesEnd)
{
  Line a;
  MakeLine(a, {Segment(0, 0, {0x11})}, {0}, 0);
  // the feature's one pointer moved to a segment at the file's end, with no end code
  Bytes& b = g_files.files[CHART];
  const uint32_t at = (uint32_t)b.size();
  for (uint8_t c : {0, 0, 0, 0, 0x11, 0x11}) b.push_back(c);
  for (int i = 0; i < 4; i++) b[a.f.ulVectorOrRelationDataAddress + 1 + (uint32_t)i] = (uint8_t)(at >> (8 * i));
  EXPECT_TRUE(Jumps([&] { ch2_GetVector(&a.m, &a.l, &a.f, &a.v, &a.d); }));
}

}  // namespace ch2_vector_test
