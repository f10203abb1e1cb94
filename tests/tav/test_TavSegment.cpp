// Segment keys, names and offsets, and a chart spread over 300 segment files read back whole.
#include "TavSegment.h"

#include "TavException.h"
#include "tav_chart_fixture.h"

using namespace TavLib;
using namespace TavTest;

TEST(TavSegment, KeysRunThroughT00ToTffThenTx0ToTxff)
{
  const std::pair<int, const char*> keys[] = {{0, "t00"},   {1, "t01"},   {26, "t1a"},   {171, "tab"},  {255, "tff"},
                                              {256, "tx0"}, {266, "txa"}, {271, "txf"}, {272, "tx10"}, {511, "txff"}};
  for (auto [n, key] : keys) {
    EXPECT_EQ(TavSegment::Key(n), key);
    EXPECT_EQ(QString::fromStdString(GenTavChart::SegmentKey(n)), key);
  }
  EXPECT_EQ(TavSegment::FileName("/media/charts/lake.tav", 0), "/media/charts/lake.tav");
  EXPECT_EQ(TavSegment::FileName("/media/charts/lake.tav", 26), "/media/charts/lake.t1a");
  EXPECT_EQ(TavSegment::FileName("/media/charts/lake", 256), "/media/charts/lake.tx0");
  EXPECT_EQ(TavSegment::FileName("/media/charts.v2/lake", 1), "/media/charts.v2/lake.t01");  // the folder keeps its dot
}

TEST(TavSegment, OffsetsMapToTheirSegmentAndThe512thIsRefused)
{
  const Int64 size = 16ll << 20;
  const TavSegment s(size + 16, size);
  EXPECT_EQ(s.Index(), 1);
  EXPECT_EQ(s.Position(), 16);
  EXPECT_EQ(s.Key(), "t01");
  EXPECT_EQ(TavSegment(266 * size, size).Key(), "txa");
  EXPECT_EQ(TavSegment(272 * size, size).Key(), "tx10");
  EXPECT_EQ(TavSegment(512 * size - 1, size).Key(), "txff");
  for (Int64 bad : {512 * size, 512 * size + 5, Int64(-1)}) {
    try {
      TavSegment(bad, size);
      ADD_FAILURE() << bad;
    } catch (const TavException& e) {
      EXPECT_STREQ(e.what(), "Invalid offset");
    }
  }
}

class SegmentedChart : public ChartFixture {};

TEST_F(SegmentedChart, ThreeHundredSegmentsOf4KiBReadBackWhole)
{
  GenTavChart::Chart chart;
  chart.segmentSize = 4096;
  unsigned seed = 7;
  for (int i = 0; i < 300; ++i) {  // one block a segment: two would not fit
    GenTavChart::Block b;
    b.id = 1025;
    b.flags = byte(i % 3 == 0 ? 0 : i % 3 == 1 ? 25 : 8);
    for (int k = 0; k < 3000; ++k) b.payload += char((seed = seed * 1103515245u + 12345u) >> 16);  // incompressible
    chart.blocks.push_back(b);
  }
  const QString path = Write(chart);
  ASSERT_EQ(chart.segmentCount, 300);
  EXPECT_TRUE(QFile::exists(m_dir.filePath("chart.tx2b")));  // segment 299
  const TavContentKeyPtr key = KeyOf(chart);
  Int64 offset = chart.chainHeads[4];
  size_t i = 0;
  for (; offset > 0; ++i) {
    const TavBlock block(OpenAt(path, offset, chart.segmentSize), key);
    ASSERT_LT(i, chart.blocks.size());
    EXPECT_EQ(block.data(), Q(chart.blocks[i].payload)) << i;
    offset = block.NextBlockOffset();
  }
  EXPECT_EQ(i, chart.blocks.size());
}
