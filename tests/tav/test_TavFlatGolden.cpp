// Chart windows of the frame scene through the flat interface, against reviewed pictures: by
// day, by night, with the first depth-shading palette and with two depth highlights; and the
// first frame after zooming in one level, which shows the cached tiles of the level above.
#include <QDir>
#include <QSet>

#include "gen_tavchart_frame.h"
#include "tav_flat_fixture.h"
#include "tav_golden.h"
#include "tav_present_fixture.h"

using namespace TavLib;
using TavSarnova::State;

namespace {

class FlatGoldenTest : public TavTest::FlatFixture {
 protected:
  void SetUp() override
  {
    TavTest::EnsurePinnedFontsGui();
    FlatFixture::SetUp();
    vInitQt(0);
    vInitTavChart();
    int i = 0;
    testing::internal::CaptureStdout();
    for (auto& [name, chart] : GenTavChart::FrameSceneSet()) {
      const QString dir = QString("set%1").arg(i++);
      QDir().mkpath(Path(qPrintable(dir)));
      Write(chart, qPrintable(dir + "/" + QString::fromStdString(name)));
      vAddMapFilePath(qPrintable(Path(qPrintable(dir))), nullptr);
    }
    vUpdateTavChartSource();
    testing::internal::GetCapturedStdout();
    View(GenTavChart::FrameBaseLevel, GenTavChart::FrameBaseX + 2.0, GenTavChart::FrameBaseY + 1.5);
  }
  // The window over a point of the frame scene, tile units at the level.
  static void View(int level, double x, double y)
  {
    const double world = std::ldexp(1.0, level);
    WebMercator::RootToLatLon(x / world, y / world, m_lat, m_lon);
    SetViewSize(Width, Height);
    SetViewPosition(m_lat, m_lon);
    SetViewRotation(0);
    SetViewScale(WebMercator::TileMMPerPixel(level, 256) * WebMercator::MetersPerMercatorMeter(m_lat));
  }
  // The chart task's first frames of a still view, until the detailed picture is stored.
  QImage Settled()
  {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), 0);
    EXPECT_TRUE(State().m_renderStateMap.at(0).bPreviousRenderFull);
    return Bitmap();
  }
};

}  // namespace

TEST_F(FlatGoldenTest, DayNightShadingAndHighlights)
{
  const QImage day = Settled();
  TavTest::ExpectGolden(day, "flat_day");

  vSetNightMode(TRUE);
  const QImage night = Settled();
  EXPECT_NE(night, day);
  TavTest::ExpectGolden(night, "flat_night");
  vSetNightMode(FALSE);

  vSetDepthShading(TRUE);
  vSetDepthShadingColor(BRENMAR_DEPTH_SHADING_DQ1);
  vSetDepthShadingMinRange(0);
  vSetDepthShadingMaxRange(30);
  const QImage shaded = Settled();
  EXPECT_NE(shaded, day);
  TavTest::ExpectGolden(shaded, "flat_shading");
  vSetDepthShading(FALSE);

  vSetDepthHighlight(TRUE);
  vSetDepthHighlight1(TRUE);
  vSetDepthHighlight1Color(0xFFFF00);
  vSetDepthHighlight1MinRange(2);
  vSetDepthHighlight1MaxRange(5);
  vSetDepthHighlight2(TRUE);
  vSetDepthHighlight2Color(0xFF00FF);
  vSetDepthHighlight2MinRange(10);
  vSetDepthHighlight2MaxRange(30);
  vSetDepthHighlight3(FALSE);
  vSetDepthHighlight4(FALSE);
  const QImage highlighted = Settled();
  EXPECT_NE(highlighted, day);
  TavTest::ExpectGolden(highlighted, "flat_highlights");
}

TEST_F(FlatGoldenTest, ZoomingInShowsTheCachedLevelAboveAtOnce)
{
  const QImage coarse = Settled();
  const int rendered = TavSarnova::LastFrameReport(0).tilesRendered;
  // One level in about the same centre: the first, fast frame has every tile of the new level
  // uncached and draws the cached ancestors instead, stretched.
  TavTest::g_step = 0;
  View(GenTavChart::FrameBaseLevel + 1, 2 * (GenTavChart::FrameBaseX + 2.0), 2 * (GenTavChart::FrameBaseY + 1.5));
  ASSERT_EQ(Frame(0, true), 0);
  EXPECT_EQ(TavSarnova::LastFrameReport(0).tilesRendered, rendered) << "nothing drawn anew: ancestors shown";
  EXPECT_EQ(GetRenderingPercentage(0), 90);
  const QImage stretched = Bitmap();
  QSet<QRgb> colours;
  for (int y = 0; y < Height; y += 4)
    for (int x = 0; x < Width; x += 4) colours.insert(stretched.pixel(x, y));
  EXPECT_GT(colours.size(), 3) << "the chart, not an empty page";
  EXPECT_NE(stretched, coarse);
  // Later frames draw the new level.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(Frame(), 0);
  EXPECT_GT(TavSarnova::LastFrameReport(0).tilesRendered, rendered);
}
