// Chart information of the in-house engine through the chart front end: the information search
// at a generated chart's tide station with the pixel density's radius, and its results read
// back through the front end's calls.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>

#include "TavSarnovaInterface.h"
#include "TavTileId.h"
#include "WebMercator.h"
#include "chart_fixture.h"
#include "gen_tavchart.h"
#include "gen_tavchart_poi.h"
#include "gen_tavchart_vtiles.h"
#include "u_chart_generic_brenmar.h"

using namespace chart_test;
namespace G = GenTavChart;

namespace {

class ChartInfoTest : public ChartTest {
 protected:
  void SetUp() override
  {
    ChartTest::SetUp();
    vInitQt(0);
    vInitTavChart();
    G::Chart chart = G::StationChart();
    std::string error;
    ASSERT_TRUE(G::Write(chart, m_dir.filePath("stations.tav").toStdString(), "", error)) << error;
    vAddMapFilePath(qPrintable(m_dir.path() + "/"), nullptr);
    vUpdateTavChartSource();
  }
  void TearDown() override
  {
    vCloseTavChart();
    ChartTest::TearDown();
  }
  // A station's position in degrees.
  static void At(int feature, double& lat, double& lon)
  {
    int tx = 0, ty = 0;
    G::SceneTile(tx, ty);
    const auto [x, y] = G::StationPosition(feature);
    const QPointF root = TavLib::TavTileId(tx, ty, G::SceneLevel).ToRoot(QPointF(x, y));
    TavLib::WebMercator::RootToLatLon(root.x(), root.y(), lat, lon);
  }
  // The pixel density whose 25-pixel search radius is about `meters` at the position.
  static S32 DensityFor(double lat, double lon, double meters)
  {
    SetS32("ICPM", 4096);
    double radius = 0, perPixel = 0;
    EXPECT_TRUE(U_CHART_GENERIC_bSearchRange(lat, lon, &radius, &perPixel));
    return (S32)(4096 * radius / meters);
  }
  QTemporaryDir m_dir;
};

TEST_F(ChartInfoTest, ASearchAtATideStationIsReadBackThroughTheFrontEnd)
{
  double lat = 0, lon = 0;
  At(G::StationTide, lat, lon);
  // the stations lie about 54 m apart: a 20 m radius finds the tide station alone
  SetS32("ICPM", DensityFor(lat, lon, 20));
  ASSERT_TRUE(U_CHART_GENERIC_bBrenmarInfo(lat, lon));
  ASSERT_EQ(U_CHART_GENERIC_u32GetTotalBrenmarItem(), 1u);
  BOOLEAN tide = FALSE;
  EXPECT_TRUE(U_CHART_GENERIC_bBrenmarInfoFindTideStation(&tide));
  EXPECT_TRUE(tide);
  U32 attributes = 0;
  double foundLat = 0, foundLon = 0;
  U_CHART_GENERIC_pGetBrenmarInfo(0, &attributes, &foundLat, &foundLon);
  EXPECT_NEAR(foundLat, lat, 1e-4);
  EXPECT_NEAR(foundLon, lon, 1e-4);
  U32 length = 0;
  const char* name = U_CHART_GENERIC_pcBrenmarInfoFeatureType(0, &length);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(strlen(name), length);
  BRENMARINFO now = {}, highLow[BRENMAR_TIDE_MAX_LINES] = {};
  S32 lines = 0;
  // the station's record holds no predictions: the Now line without a height, no highs and lows
  U_CHART_GENERIC_bBrenmarInfoTide(0, &now, highLow, &lines);
  EXPECT_EQ(lines, 0);
  EXPECT_EQ((size_t)now.s32InfoLength, strlen(now.cTemp)) << "the Now line";
  EXPECT_TRUE(strncmp(now.cTemp, "Now: ", 5) == 0) << now.cTemp;
  // past the results: empty texts, no icon
  EXPECT_EQ(U_CHART_GENERIC_pGetBrenmarInfo(1, nullptr, nullptr, nullptr), nullptr);
  EXPECT_STREQ(U_CHART_GENERIC_pcBrenmarInfoName(1, &length), "");
  // a wider radius reaches the current station beside it, which the search then chooses
  SetS32("ICPM", DensityFor(lat, lon, 70));
  ASSERT_TRUE(U_CHART_GENERIC_bBrenmarInfo(lat, lon));
  EXPECT_EQ(U_CHART_GENERIC_u32GetTotalBrenmarItem(), 2u);
  EXPECT_TRUE(U_CHART_GENERIC_bBrenmarInfoFindTideStation(&tide));
  EXPECT_FALSE(tide);
}

}  // namespace
