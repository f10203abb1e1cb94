// The generated ENC chart drawn whole through the flat interface: its tile's ENC features
// (fills, lines, patterns, symbols and texts) reach the window, not only the tile's background.
#include <QDir>
#include <QSet>

#include "gen_tavchart_enc.h"
#include "tav_flat_fixture.h"
#include "tav_golden.h"

using namespace TavLib;

namespace {

class EncFlatTest : public TavTest::FlatFixture {
 protected:
  void SetUp() override
  {
    FlatFixture::SetUp();
    vInitQt(0);
    vInitTavChart();
    testing::internal::CaptureStdout();
    QDir().mkpath(Path("enc"));
    GenTavChart::Chart chart = GenTavChart::EncChart();
    Write(chart, "enc/enc.tav");
    vAddMapFilePath(qPrintable(Path("enc")), nullptr);
    vUpdateTavChartSource();
    testing::internal::GetCapturedStdout();
    vSetNavigationDataSource(TRUE);  // the ENC depth areas
    // the whole ENC tile, 256 units tall in 470 pixels, centred
    const double world = std::ldexp(1.0, GenTavChart::EncTileLevel);
    WebMercator::RootToLatLon((GenTavChart::EncTileX + 0.5) / world, (GenTavChart::EncTileY + 0.5) / world, m_lat,
                              m_lon);
    SetViewSize(Width, Height);
    SetViewPosition(m_lat, m_lon);
    SetViewRotation(0);
    SetViewScale(WebMercator::TileMMPerPixel(GenTavChart::EncTileLevel, 256) * 256.0 / 470.0 *
                 WebMercator::MetersPerMercatorMeter(m_lat));
  }
  // The chart task's first frames of a still view, the last one complete.
  QImage Settled()
  {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(GetRenderingPercentage(0), 100);
    return Bitmap();
  }
  static int Colours(const QImage& page)
  {
    QSet<QRgb> colours;
    for (int y = 0; y < page.height(); y += 2)
      for (int x = 0; x < page.width(); x += 2) colours.insert(page.pixel(x, y));
    return int(colours.size());
  }
};

}  // namespace

TEST_F(EncFlatTest, TheEncFeaturesReachTheWindow)
{
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Frame(), 0);
  EXPECT_EQ(GetRenderingPercentage(0), 100);
  // the tile's background and the page outside it alone are two colours
  EXPECT_GT(Colours(Bitmap()), 20) << "fills, lines, symbols and texts";
}

// Reviewed pictures: S-52 symbols upright and turned, solid, dashed, dotted and complex lines,
// colour and pattern fills, names and formatted texts, the conditional symbology of the depth
// areas, hazards, restricted area, shoreline, topmark and lights; by day and by night, with and
// without symbol highlight and a water-level offset.
TEST_F(EncFlatTest, DayNightHighlightAndWaterLevelOffset)
{
  vSetDisplayNatureOfSeabed(TRUE);
  vSetDisplayLightSectors(TRUE);
  vSetDisplayLightSectorText(TRUE);
  vSetSafeDepth(5.0);
  const QImage day = Settled();
  TavTest::ExpectGolden(day, "enc_day");

  vSetNightMode(TRUE);
  const QImage night = Settled();
  EXPECT_NE(night, day);
  TavTest::ExpectGolden(night, "enc_night");
  vSetNightMode(FALSE);

  vSetSymbolHighlight(TRUE);
  const QImage highlighted = Settled();
  EXPECT_NE(highlighted, day) << "the isolated dangers of the shallow hazards";
  TavTest::ExpectGolden(highlighted, "enc_highlight");
  vSetSymbolHighlight(FALSE);

  vSetWaterLevelOffset(1.0);
  const QImage offset = Settled();
  EXPECT_NE(offset, day) << "the drying area and the hazards' depths move";
  TavTest::ExpectGolden(offset, "enc_offset");

  vSetNightMode(TRUE);
  vSetSymbolHighlight(TRUE);
  const QImage all = Settled();
  EXPECT_NE(all, night);
  TavTest::ExpectGolden(all, "enc_night_highlight_offset");
}
