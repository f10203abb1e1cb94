// The card generator's sample chart read end to end (directory, headers, port directory, every
// layer, feature and vector of a map), and each broken twin ending its read in bounded work.
#include <gtest/gtest.h>

#include "ch2_reader.h"

namespace ch2_card_test {

using namespace ch2_test;
using namespace vendorchart;

const SINT CHART = 3;

struct Loaded {
  CHARTCONFIG2 config{CHART, TRUE, 2, ADDRESSBLOCK2{0, 1023}};
  MAPHEADER2 headers[8]{};
  MAPDIRECTORY2 dir{0, 8, headers};
  ERRORCODE result = 0;
  bool jumped = false;
};

// The directory of the file, its address block the file's first 1,024 bytes.
void Load(Loaded& x, const Bytes& file)
{
  Use({{CHART, file}});
  g_files.blockChart = CHART;
  g_files.blockStart = 0;
  g_files.blockEnd = 1023;
  ch2_ClearMapDirectory(&x.dir);
  x.jumped = Jumps([&] { x.result = ch2_LoadMapDirectory(&x.config, &x.dir, nullptr); });
}

struct Layer {
  int code;
  int features;
  int points;  // decoded points of its areas and lines
};

// Every layer of a map in a view of the whole map at scaling 0, with all features and vectors.
std::vector<Layer> Walk(const MAPHEADER2& h)
{
  MAPCONTEXT2 m{};
  ch2_SetMapHeader(&m, &h);
  m.sMapView.sLeftBottomInMM = POINT{h.slLeftInMercatorMeters, h.slBottomInMercatorMeters};
  m.sMapView.sRightTopInMM = POINT{h.slRightInMercatorMeters, h.slTopInMercatorMeters};
  m.sVideoSize = VIDEOMEMORYSIZE2{1024, 768};
  m.sChartView.iZoomLevel = 4;
  LAYERCONTEXT2 l{};
  FEATURECONTEXT2 f{};
  VECTORCONTEXT2 v{};
  MAPDATA2 d{};
  std::vector<Layer> out;
  for (BOOL first = TRUE; ch2_GetLayer(&m, &l, first) == CH2_SUCCESS && out.size() < 50; first = FALSE) {
    Layer y{l.sLayerInformation.ucLayerCode, 0, 0};
    while (ch2_GetFeature(&m, &l, &f, 0) == CH2_SUCCESS && y.features < 100) {
      y.features++;
      const UINT16 t = f.usRecordTypeOfFeature & 0xFF;
      if (t < CH2_REC_AREA || t > CH2_REC_LINES_2) continue;
      for (int n = 0; n < 100 && l.usCurrentState != LAYERSTATE_ENDOF_RECORD2; n++) {
        ch2_GetVector(&m, &l, &f, &v, &d);
        y.points += d.iCount / 2;
      }
    }
    out.push_back(y);
  }
  return out;
}

TEST(ChartCard, TheSampleReadsWhole)
{
  Loaded x;
  Load(x, SampleCard());
  ASSERT_FALSE(x.jumped);
  ASSERT_EQ(CH2_SUCCESS, x.result);
  SINT count = 0;
  EXPECT_EQ(CH2_SUCCESS, ch2_GetMapDirectoryCount(&x.config, &count));
  EXPECT_EQ(3, count);
  ASSERT_EQ(3, x.dir.iNumOfMaps);
  for (SINT i = 0; i < 3; i++) {
    EXPECT_EQ(i, x.headers[i].iMapId);
    EXPECT_GT(x.headers[i].iMaxScale, 0) << i;
  }
  // the second map crosses the date line: its west edge lies east of its east edge
  EXPECT_GT(x.headers[1].slLeftInMercatorMeters, x.headers[1].slRightInMercatorMeters);
  // the port-services directory holds two block addresses inside the file
  BLUEPAGESCONTEXT2 p{};
  UINT32 a = 0;
  ASSERT_EQ(CH2_SUCCESS, ch2_LoadBluePagesDirectory(CHART, &p));
  const size_t size = SampleCard().size();
  EXPECT_EQ(CH2_SUCCESS, ch2_GetBluePagesAddress(&p, &a, TRUE));
  EXPECT_LT(a, size);
  const UINT32 first = a;
  EXPECT_EQ(CH2_SUCCESS, ch2_GetBluePagesAddress(&p, &a, FALSE));
  EXPECT_LT(a, size);
  EXPECT_NE(first, a);
  EXPECT_EQ(CH2_WARN_NO_MORE_PORT_BLOCKS, ch2_GetBluePagesAddress(&p, &a, FALSE));
  // the far-west group is passed over; the deleted area is never delivered
  const std::vector<Layer> layers = Walk(x.headers[0]);
  const std::vector<std::pair<int, int>> want = {{38, 1}, {38, 1}, {62, 5}, {61, 5}, {88, 7}, {140, 5}};
  ASSERT_EQ(want.size(), layers.size());
  for (size_t i = 0; i < want.size(); i++) {
    EXPECT_EQ(want[i].first, layers[i].code) << i;
    EXPECT_EQ(want[i].second, layers[i].features) << i;
  }
  for (size_t i : {0, 1, 2, 3}) EXPECT_GT(layers[i].points, 0) << i;
}

TEST(ChartCard, EachBrokenTwinEndsItsReadInBoundedWork)
{
  struct Row {
    const char* name;
    bool jumps;
    ERRORCODE result;
    SINT maps;
    bool zeroDivisor;  // the first map's zoom cannot be worked out
  };
  const Row rows[] = {
      {"nosig", false, CH2_WARN_CHART_ABSENT, 0, false},
      {"selflink", false, CH2_ERR_NO_MAP_DIRECTORY, 0, false},
      {"loop", false, CH2_ERR_NO_MAP_DIRECTORY, 0, false},
      {"backskip", false, CH2_SUCCESS, 3, false},
      {"pastend", true, 0, 1, false},
      {"noend", true, 0, 0, false},
      {"flat", false, CH2_SUCCESS, 3, true},
      {"resy0", false, CH2_SUCCESS, 3, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Loaded x;
    Load(x, BrokenCard(r.name));
    EXPECT_EQ(r.jumps, x.jumped);
    if (!r.jumps) {
      EXPECT_EQ(r.result, x.result);
    }
    EXPECT_EQ(r.maps, x.dir.iNumOfMaps);
    EXPECT_LT(g_files.reads.size(), 10000000u);
    if (x.dir.iNumOfMaps > 0) {
      MAPCONTEXT2 m{};
      ch2_SetMapHeader(&m, &x.headers[0]);
      EXPECT_EQ(r.zeroDivisor, ch2_CalcMapZoom(&m, x.headers[0].iMaxScale, 1024, 768) == CH2_ERR_ZERO_DIVISOR);
      // the layer walk ends as well (the back skip of its first group ends it)
      g_files.reads.clear();
      if (!r.zeroDivisor) {
        EXPECT_FALSE(Jumps([&] { Walk(x.headers[0]); }));
      }
      EXPECT_LT(g_files.reads.size(), 1000000u);
    }
  }
}

}  // namespace ch2_card_test
