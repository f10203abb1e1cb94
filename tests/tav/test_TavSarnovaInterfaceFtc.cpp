// Follow-the-contour through the flat interface over generated 20-foot contours: the search
// radius's limits, the walks' heading filter, a ring's halves, the follow options, the offset
// in ground metres, the depth in feet and the getters' ends.
#include "TavSarnovaInterfaceFtc.h"

#include <cmath>

#include "gen_tavchart_poi.h"
#include "tav_flat_fixture.h"

using namespace TavLib;
using TavSarnova::State;
namespace G = GenTavChart;

namespace {

class FlatFtcTest : public TavTest::FlatFixture {
 protected:
  void SetUp() override
  {
    FlatFixture::SetUp();
    vInitQt(0);
    vInitTavChart();
    G::Chart chart = G::FtcChart();
    Write(chart, "contours.tav");
    vAddMapFilePath(qPrintable(Path("")), nullptr);
    vUpdateTavChartSource();
    const TavLocation centre = At(128, 128);
    SetViewPosition(centre.lat, centre.lon);
    SetViewScale(WebMercator::TileMMPerPixel(G::LakeTileLevel, 256) * WebMercator::MetersPerMercatorMeter(centre.lat));
    vSetTavViews();
  }
  void TearDown() override
  {
    vClearFtc();
    FlatFixture::TearDown();
  }
  static TavMMPointF MM(double ux, double uy)
  {
    const QPointF root = TavTileId(G::LakeTileX, G::LakeTileY, G::LakeTileLevel).ToRoot(QPointF(ux, uy));
    TavMMPointF p{0, 0};
    WebMercator::RootToMM(root.x(), root.y(), p.x, p.y);
    return p;
  }
  static TavLocation At(double ux, double uy)
  {
    const QPointF root = TavTileId(G::LakeTileX, G::LakeTileY, G::LakeTileLevel).ToRoot(QPointF(ux, uy));
    TavLocation l{0, 0};
    WebMercator::RootToLatLon(root.x(), root.y(), l.lat, l.lon);
    return l;
  }
  // Mercator metres of a tile unit, and of the straight contour's y.
  static double Unit() { return WebMercator::TileMMPerPixel(G::LakeTileLevel, 256); }
  static BOOLEAN Init(double ux, double uy, double pixels = 5)
  {
    const TavLocation l = At(ux, uy);
    return bInitFtc(l.lat, l.lon, pixels);
  }
  static Brenmar::TavChartFtc& Ftc() { return *State().m_pTavChartFtc; }
  // Ground metres of a point off the straight contour, positive south of it; a point handed out
  // holds its latitude in single precision, within 0.3 m.
  static double OffStraight(TavMMPointF p)
  {
    return (MM(0, 150).y - p.y) * WebMercator::MetersPerMercatorMeter(WebMercator::YToLat(p.y));
  }
  static double OffStraight(BRENMARLATLONG p) { return OffStraight(TavMMPointF{0, WebMercator::LatToY(p.lat)}); }
};

TEST_F(FlatFtcTest, TheSearchRadiusIsKeptWithin4And100Metres)
{
  struct Case {
    double metresOff, pixels;
    BOOLEAN found;
  } cases[] = {
      {2.5, 0.001, TRUE}, {6.0, 0.001, FALSE},  // a tiny radius searches 4 m
      {94, 1e6, TRUE},    {107, 1e6, FALSE},    // a huge one 100 m
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Init(70, 150 - c.metresOff / Unit(), c.pixels), c.found) << c.metresOff << " m, " << c.pixels << " px";
    EXPECT_EQ(State().m_pTavChartFtc.isNull(), c.found == FALSE) << "a failed start leaves no state";
  }
  EXPECT_EQ(s32GetLeftContourPointCount(), 0u);
  EXPECT_EQ(dGetFtcDepth(), 0.0);
}

TEST_F(FlatFtcTest, AStraightContourKeepsEverySixthPoint)
{
  vSetDepthUnit(Tav_Meter);
  testing::internal::CaptureStdout();
  ASSERT_TRUE(Init(70, 150));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NEAR(dGetFtcDepth(), 20.0, 1e-9) << "feet, whatever the display unit";
  for (const Brenmar::TavChartContour* walk : {&Ftc().rOriginalContourLeft(), &Ftc().rOriginalContourRight()}) {
    ASSERT_GE(walk->size(), 4u);
    const double step = 2 * Unit();
    EXPECT_NEAR(std::fabs((*walk)[1].originalPoint.x - (*walk)[0].originalPoint.x), step, 1e-3) << "the first kept";
    for (size_t i = 2; i < walk->size(); ++i)
      EXPECT_NEAR(std::fabs((*walk)[i].originalPoint.x - (*walk)[i - 1].originalPoint.x), 6 * step, 1e-3)
          << "five dropped, the sixth kept: " << i;
  }
  EXPECT_FALSE(Ftc().bIsRing());
  EXPECT_NE(out.find("filter point "), std::string::npos);
  EXPECT_NE(out.find("can't find points"), std::string::npos) << "both walks reach the contour's ends";
  EXPECT_NE(out.find("find brenmar contour "), std::string::npos);
  EXPECT_EQ(s32GetLeftContourPointCount(), unsigned(Ftc().rOriginalContourLeft().size())) << "offset 0: the walks";
  const unsigned count = s32GetRightContourPointCount();
  const BRENMARLATLONG end = vGetRightContourPoint(count);
  EXPECT_EQ(end.lat, 0.0f);
  EXPECT_EQ(end.lon, 0.0f);
  vSetDepthUnit(Tav_Feet);
}

TEST_F(FlatFtcTest, AnOffsetIsGroundMetresOnOneSideForBothHighlights)
{
  ASSERT_TRUE(Init(70, 150));
  vUpdateHighlightContour(10.0);
  ASSERT_GT(s32GetLeftContourPointCount(), 2u);
  ASSERT_GT(s32GetRightContourPointCount(), 2u);
  const double left = OffStraight(Ftc().rGetHighlightContourLeft()[1].offsetPoint);
  const double right = OffStraight(Ftc().rGetHighlightContourRight()[1].offsetPoint);
  EXPECT_NEAR(std::fabs(left), 10.0, 0.01) << "10 m on the ground, not 10 Mercator metres";
  EXPECT_NEAR(left, right, 0.01) << "both on the same side";
  EXPECT_NEAR(OffStraight(vGetRightContourPoint(1)), right, 0.3) << "the copy the getters read";
}

TEST_F(FlatFtcTest, ARingGivesEachHighlightHalfOfIt)
{
  ASSERT_TRUE(Init(G::FtcRingCentreX, G::FtcRingCentreY + G::FtcRingRadius));
  EXPECT_TRUE(Ftc().bIsLoop()) << "the backward walk came round";
  ASSERT_TRUE(Ftc().bIsRing());
  const double step = Brenmar::TavChartFtc::dCalCulatedOffsetInMetertance(
      At(G::FtcRingCentreX + G::FtcRingRadius, G::FtcRingCentreY).lat,
      At(G::FtcRingCentreX + G::FtcRingRadius, G::FtcRingCentreY).lon,
      At(G::FtcRingCentreX + G::FtcRingRadius * std::cos(2 * M_PI / G::FtcRingSamples),
         G::FtcRingCentreY + G::FtcRingRadius * std::sin(2 * M_PI / G::FtcRingSamples))
          .lat,
      At(G::FtcRingCentreX + G::FtcRingRadius * std::cos(2 * M_PI / G::FtcRingSamples),
         G::FtcRingCentreY + G::FtcRingRadius * std::sin(2 * M_PI / G::FtcRingSamples))
          .lon);
  EXPECT_NEAR(Ftc().dRingLength(), G::FtcRingSamples * step, 1.5 * step);
  // where the ring's chain closes on itself the follower gives the shared vertex twice: kept once
  for (const Brenmar::TavChartContour* walk : {&Ftc().rOriginalContourLeft(), &Ftc().rOriginalContourRight()})
    for (size_t i = 1; i < walk->size(); ++i)
      EXPECT_GT(Brenmar::TavChartFtc::dGetDistanceBetweenPoints((*walk)[i - 1].originalPoint, (*walk)[i].originalPoint),
                1.0)
          << i;
  for (unsigned count : {s32GetLeftContourPointCount(), s32GetRightContourPointCount()}) {
    EXPECT_GE(count, unsigned(G::FtcRingSamples / 2));
    EXPECT_LE(count, unsigned(G::FtcRingSamples / 2 + 2)) << "half the ring and the point past the half";
  }
  // both halves end near the point opposite the start
  const TavLocation opposite = At(G::FtcRingCentreX, G::FtcRingCentreY - G::FtcRingRadius);
  for (BRENMARLATLONG p : {vGetLeftContourPoint(s32GetLeftContourPointCount() - 1),
                           vGetRightContourPoint(s32GetRightContourPointCount() - 1)})
    EXPECT_LT(Brenmar::TavChartFtc::dCalCulatedOffsetInMetertance(p.lat, p.lon, opposite.lat, opposite.lon), 2.5 * step);
}

TEST_F(FlatFtcTest, FollowOptionsWalkReshiftAndReverse)
{
  ASSERT_TRUE(Init(70, 150));
  testing::internal::CaptureStdout();
  vGetFTCContour(1, 0, 0, 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("update brenmar contour navigation\n", 0), 0u) << out;
  const unsigned count = s32GetFTCContourPointCount();
  ASSERT_GT(count, 10u);
  EXPECT_LE(count, 60u);
  const int travelled = Ftc().s32TravelledPoints();
  const TavMMPointF current = State().m_pTavChartFtc->rPickedContour().back().originalPoint;
  const double forward = Ftc().rPickedContour()[1].originalPoint.x - Ftc().rPickedContour()[0].originalPoint.x;
  EXPECT_NEAR(OffStraight(vGetFTCContourPoint(3)), 0.0, 0.3);
  EXPECT_EQ(vGetFTCContourPoint(count).lat, 0.0f) << "an index equal to the count";

  vGetFTCContour(5, 0, 0, 15.0);  // the same walk shifted anew, the follower not read
  EXPECT_EQ(Ftc().s32TravelledPoints(), travelled);
  EXPECT_EQ(Ftc().rPickedContour().back().originalPoint.x, current.x);
  ASSERT_GT(s32GetFTCContourPointCount(), 3u);
  EXPECT_NEAR(std::fabs(OffStraight(vGetFTCContourPoint(3))), 15.0, 0.3);

  const TavLocation back = At(90, 150);
  vGetFTCContour(4, back.lat, back.lon, 0);  // reversed, from the contour point nearest (90, 150)
  EXPECT_EQ(Ftc().s32Direction(), -1);
  const Brenmar::TavChartContour& picked = Ftc().rPickedContour();
  ASSERT_GT(picked.size(), 2u);
  EXPECT_NEAR(picked.front().originalPoint.x, MM(90, 150).x, 1.0);
  EXPECT_LT((picked[1].originalPoint.x - picked[0].originalPoint.x) * forward, 0) << "the other way";
}

TEST_F(FlatFtcTest, ExtendKeepsThePathBeyondTheNearestPoint)
{
  ASSERT_TRUE(Init(150, 160));  // on the bent contour's first leg
  vGetFTCContour(1, 0, 0, 0);
  const Brenmar::TavChartContour before = Ftc().rPickedContour();
  ASSERT_GT(before.size(), 6u);
  const TavMMPointF kept = before[before.size() - 3].originalPoint;
  const TavLocation near{WebMercator::YToLat(before[before.size() - 4].originalPoint.y),
                         WebMercator::XToLon(before[before.size() - 4].originalPoint.x)};
  vGetFTCContour(6, near.lat, near.lon, 0);
  const Brenmar::TavChartContour& after = Ftc().rPickedContour();
  ASSERT_GE(after.size(), 3u);
  EXPECT_EQ(after.front().originalPoint.x, kept.x) << "the three points beyond the nearest come first";
  EXPECT_EQ(after.front().originalPoint.y, kept.y);
}

TEST_F(FlatFtcTest, WithoutAPickedContourNothingChanges)
{
  vGetFTCContour(1, 0, 0, 10);
  vUpdateHighlightContour(10);
  EXPECT_EQ(s32GetFTCContourPointCount(), 0u);
  EXPECT_EQ(vGetFTCContourPoint(0).lon, 0.0f);
  ASSERT_TRUE(Init(70, 150));
  vClearFtc();
  EXPECT_TRUE(State().m_pTavChartFtc.isNull());
  EXPECT_EQ(s32GetLeftContourPointCount() + s32GetRightContourPointCount() + s32GetFTCContourPointCount(), 0u);
  vCloseTavChart();
  EXPECT_FALSE(Init(70, 150)) << "no view";
  State().m_pTavFileWithBackground.reset();
  vInitTavChart();
  EXPECT_FALSE(Init(70, 150)) << "no chart set";
}

}  // namespace
