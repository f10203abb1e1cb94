// Tide and current station figures: which figure a level draws, the colours of a rising,
// falling or standing tide, the turn of a current and of its number, stations the file does not
// have, and the figures' reviewed picture.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "TavRenderAssets.h"
#include "TavRenderItem.h"
#include "TavRenderItemSources.h"
#include "TavViewOptions.h"
#include "tav_chart_fixture.h"
#include "tav_golden.h"
#include "tav_present_fixture.h"
#include "tav_recording_painter.h"

using namespace TavLib;

namespace {

// Milliseconds since the Unix epoch, taken by these tests as a known time.
// TheLevelChoosesTheFigure steps back from it by 366 days and one minute to reach a time that
// counts as unknown.
constexpr Int64 Y2001 = 978307200000LL;

TavHeight Mm(double mm)
{
  TavHeight h;
  h.setMillimeters(mm);
  return h;
}

// A tide between low 0 and high 1000 mm at 500 mm, changing 100 mm over timeMs: at 8640000 ms
// exactly one range a day.
TavTideFigureValues Tide(double deltaMm, Int64 timeMs)
{
  // The values go in the order level, change, time of the change, high, low. Tide(-150, 8640000)
  // is a fall of 150 mm in a tenth of a day, so 1500 mm a day, or 1.5 times the range of 1000 mm.
  return {Mm(500), Mm(deltaMm), TavDateTime(timeMs), Mm(1000), Mm(0)};
}

// The origin moves to the middle of the image, so pixel (x, y) shows the figure's point (x - 20, y
// - 20). The image starts transparent, so a pixel the figure does not touch is neither black nor
// white, and the tests can tell it from a drawn one.
QImage SmallTide(const TavTideFigureValues& values)
{
  QImage image(40, 40, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.translate(20, 20);
  TavRenderItem::RenderTideFigure(painter, values, 1.0f, true, TavDepthUnits_Meters, {});
  return image;
}

// Puts a counting stub in place of the tide prediction, so a test can tell from asked whether a
// figure needed the station's values at all. The item has no file here; the stub answers without
// one.
class StationTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    TavTest::EnsurePinnedFontsGui();
    TavRenderItemSources::reset();
    // The sources are one shared instance and this function captures the fixture, so TearDown must
    // reset them before the fixture is destroyed. Otherwise a later test would call into a dead
    // object.
    TavRenderItemSources::instance().tideValues = [this](const TavFilePtr&, int, TavDateTime) {
      ++asked;
      return std::optional<TavTideFigureValues>(Tide(100, 3600000));
    };
    options.reset(new TavViewOptions());
    options->setGpsTime(Y2001);
    assets.reset(new TavRenderAssets());
    // The assets share this options object and do not get a copy, so a time or text scale that a
    // test sets through options later also holds for the assets.
    assets->m_viewOptions = options;
  }
  void TearDown() override { TavRenderItemSources::reset(); }

  int asked = 0;
  TavViewOptionsPtr options;
  TavRenderAssetsPtr assets;
  TavRenderItem tide{1, 0, TavFeatureTypes_TideStation};
};

}  // namespace

TEST_F(StationTest, TheLevelChoosesTheFigure)
{
  tide.SetTideStationId(0);
  const struct {
    int level;
    float textScale;
    QSize size;
  } cases[] = {{12, 1, {30, 30}}, {13, 1, {18, 42}}, {15, 1, {18, 42}}, {16, 1, {32, 52}}, {16, 1.5f, {48, 78}}};
  for (const auto& c : cases) {
    options->setTextScaleFactor(c.textScale);
    EXPECT_EQ(TavRenderItem::RenderTideCurrentStation(assets, tide, options, 0, c.level)->size(), c.size) << c.level;
  }
  // Five cases ran and four asked. The count is not reset afterwards, so the check after the next
  // drawing also expects 4, although level 18 would otherwise ask for values.
  EXPECT_EQ(asked, 4) << "the diamond asks the station nothing";
  options->setGpsTime(Y2001 - 366LL * 86400000 - 60000);  // 1999-12-31 23:59
  TavRenderItem::RenderTideCurrentStation(assets, tide, options, 0, 18);
  EXPECT_EQ(asked, 4) << "no time known: the diamond";
}

TEST_F(StationTest, TideColoursAndLevels)
{
  const struct {
    TavTideFigureValues values;
    QRgb water;
    bool upArrow;
  } cases[] = {
      {Tide(100, 8640000), qRgb(255, 255, 0), false},  // exactly one range a day: standing
      {Tide(101, 8640000), qRgb(0, 0, 255), true},     // 1.01: rising
      {Tide(-150, 8640000), qRgb(255, 0, 0), false},
  };
  for (const auto& c : cases) {
    const QImage image = SmallTide(c.values);
    // The level is half the range, so the water's top lies near the figure's middle. The sampled
    // pixels are 5 units below and above it, and x = 22 stays inside the box and clear of its
    // frame.
    EXPECT_EQ(image.pixel(22, 25), c.water | 0xff000000) << "water in the lower half";
    EXPECT_EQ(image.pixel(22, 15), qRgb(255, 255, 255)) << "dry above the level";
    // A rising tide's black arrow stands above the box and covers this pixel. For a falling or
    // standing tide nothing is drawn there, so the pixel stays transparent.
    EXPECT_EQ(image.pixel(20, 5) == qRgb(0, 0, 0), c.upArrow);
  }
  // With high equal to low there is no range to divide by. The figure then shows a tenth of the
  // box: on the small box's 15.4 usable units the water begins about 5.9 below the middle, so
  // pixel row 26 is water and row 23 is not.
  const QImage flat = SmallTide({Mm(500), Mm(0), TavDateTime(3600000), Mm(500), Mm(500)});  // high equal to low
  EXPECT_EQ(flat.pixel(22, 26), qRgb(255, 255, 0)) << "filled to 0.1";
  EXPECT_EQ(flat.pixel(22, 23), qRgb(255, 255, 255));
}

TEST_F(StationTest, ACurrentTurnsWithTheChartAndItsNumberReadsLeftToRight)
{
  TavCurrentFigureValues values{true, false, 2.0f, 4.0f, 350};
  TavTest::RecordingDevice device;
  // Stays 0 if the figure never calls the function that draws the number, and the check against
  // 68.54 then fails.
  double numberTurn = 0;
  {
    // The painter lives in its own block so that painting on the recording device has ended before
    // its paths are read.
    QPainter painter(&device);
    TavRenderItem::RenderCurrentFigure(painter, values, 1.0f, 0.2f, false, TavSpeedUnits_Knots,
                                       [&](QPainter& p, TavDepth, bool) { numberTurn = TavTest::TurnDegrees(p.worldTransform()); });
  }
  ASSERT_FALSE(device.engine.paths.empty());
  // The chart's rotation is in radians and is taken off the set: 0.2 is 11.46 degrees, and 350 -
  // 11.46 = 338.54. Adding 360 before fmod makes a turn reported as -21.46 compare equal to
  // 338.54.
  EXPECT_NEAR(std::fmod(TavTest::TurnDegrees(device.engine.paths[0].transform) + 360, 360), 338.54, 0.01);
  // The number is a quarter turn on from the arrow: 338.54 + 90 - 360 = 68.54. A quarter turn the
  // other way would give 248.54, and the number would stand upside down.
  EXPECT_NEAR(numberTurn, 68.54, 0.01);
}

TEST_F(StationTest, AStationTheFileDoesNotHaveDrawsNothing)
{
  // Removes the stub from SetUp, which would answer for any station number and hide the case under
  // test.
  TavRenderItemSources::reset();  // the stations' own predictions
  TavRenderItem item(1, 0, TavFeatureTypes_TideStation);
  item.SetFile(TavFile::Create());
  item.SetTideStationId(3);
  TavTest::RecordingDevice device;
  QPainter painter(&device);
  // An invalid depth is how RenderTide reports that there was nothing to draw; RenderCurrent
  // reports the same with -1.
  EXPECT_TRUE(item.RenderTide(painter, assets, 1, false, TavDepthUnits_Meters, TavDateTime(Y2001)).IsInvalid());
  TavRenderItem current(1, 0, TavFeatureTypes_CurrentStation);
  current.SetTideStationId(0);  // its file is gone
  EXPECT_EQ(current.RenderCurrent(painter, assets, 1, 0, false, TavSpeedUnits_Knots, TavDateTime(Y2001)), -1.0f);
  painter.end();
  EXPECT_TRUE(device.engine.paths.empty() && device.engine.images.empty());
}

namespace {

// The shapes as plain Qt calls draw them: the box's backing, water, frame and arrow; the current's
// white edge, white body, water and black edge.
QPainterPath Polygon(std::initializer_list<QPointF> points, QPointF shift)
{
  QPainterPath path;
  // The list must hold at least one point, as its first is read without a check. The shift moves
  // coordinates counted from a figure's corner so that the figure's centre is the origin.
  path.moveTo(*points.begin());
  for (auto p = points.begin() + 1; p != points.end(); ++p) path.lineTo(*p);
  path.closeSubpath();
  path.translate(shift);
  return path;
}

// The lowest level fraction of the box, up to half a unit above its bottom; all of it from 1 up.
QRectF LevelOf(const QRectF& box, double level)
{
  if (level >= 1) return box;
  // For the small tide box, 15.9 high from -7.95, h is 15.4. A level of 0.5 gives a rectangle from
  // -0.25 to 7.45, so the lowest half unit stays without water until the level reaches 1.
  const double h = box.height() - 0.5;
  return QRectF(box.x(), box.y() + h - level * h, box.width(), level * h);
}

void PlainTide(QPainter& painter, QColor color, float level, bool small, bool falling, bool rising)
{
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QRectF box = small ? QRectF(-6, -7.95, 12, 15.9) : QRectF(-12.85, -12.85, 25.7, 25.7);
  const QPen round(QBrush(Qt::white), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(round);
  painter.setBrush(Qt::white);
  painter.drawRect(box.adjusted(-0.5, -0.5, 0.5, 0.5));
  // Save and restore keep the water's clip away from the frame and arrow, which would otherwise be
  // cut off at the water level.
  painter.save();
  painter.setClipRect(LevelOf(box, level), Qt::IntersectClip);
  painter.fillRect(box, color);
  painter.restore();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.drawRect(box);
  if (!falling && !rising) {
    if (small) painter.fillRect(QRectF(-3, -1.2, 6, 2.4), Qt::black);
    return;
  }
  // The shifts are half of the 18 x 42 and 32 x 52 figure sizes. The small falling arrow thus has
  // its tip at (0, 18.8) below the box, and the rising one at (0, -18.8) above it.
  const QPainterPath arrow = small ? (falling ? Polygon({{9, 39.8}, {2.5, 31.5}, {15.5, 31.5}}, {-9, -21})
                                              : Polygon({{9, 2.2}, {15.5, 10.5}, {2.5, 10.5}}, {-9, -21}))
                                   : (falling ? Polygon({{16, 49.4}, {2.7, 41}, {29.4, 41}}, {-16, -26})
                                              : Polygon({{16, 2.6}, {29.4, 10.9}, {2.7, 10.9}}, {-16, -26}));
  // The white stroke comes first, and the black fill then covers its inner half, leaving a white
  // rim one unit wide. In the other order the stroke would eat into the arrow.
  painter.strokePath(arrow, round);
  painter.fillPath(arrow, Qt::black);
}

void PlainCurrent(QPainter& painter, float scale, QColor color, float level, float rotation)
{
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.scale(scale, scale);
  painter.rotate(rotation);
  const QPainterPath path = Polygon({{25, 4.4}, {43.5, 22.9}, {37.5, 28.9}, {32, 23.4}, {32, 46.2}, {18, 46.2},
                                     {18, 23.4}, {12.5, 28.9}, {6.6, 22.9}},
                                    {-25, -25});
  painter.strokePath(path, QPen(QBrush(Qt::white), 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.fillPath(path, Qt::white);
  painter.save();
  // The clip is set after the rotation, so the level is measured along the arrow from its tail and
  // not down the screen, whichever way the current sets.
  painter.setClipRect(LevelOf(path.boundingRect(), level), Qt::IntersectClip);
  painter.fillPath(path, color);
  painter.restore();
  painter.strokePath(path, QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

// Makes the same noise at each call because the seed is fixed. Both images of a pair start from
// equal pixels, and the uneven ground shows differences in edge blending that a flat colour might
// hide. The unsigned product wraps, which is well defined.
QImage Speckled()
{
  QImage image(96, 96, QImage::Format_RGB16);
  quint32 seed = 12345;
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<quint16*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) row[x] = quint16((seed = seed * 1103515245u + 12345u) >> 16);
  }
  return image;
}

}  // namespace

// The shapes are drawn with outlines made once where Qt would make the same outline at each
// stroke: at every scale (a pen a pixel thin or less Qt draws another way), turn and place
// the pixels stay those of the plain calls.
TEST(StationShapes, ThePixelsOfThePlainQtCallsAtAnyScaleTurnAndPlace)
{
  const struct {
    float scale;
    float rotation;
    QPointF at;
  } cases[] = {{1.0f, 0, {48, 48}},        {1.0f, 17.5f, {48.3, 47.6}}, {0.8f, 200, {48.5, 48.5}},
               {1.5f, 200, {48, 48}},      {1.5f, 338.54f, {47.2, 48.9}}, {1.01f, 90, {48.25, 48.75}},
               {2.3f, 45, {48.1, 47.9}},   {0.5f, 300, {48.6, 48.2}}, {1.45f, 0, {48.4, 48.1}},
               {1.5f, 0, {48.5, 47.5}},    {0.7f, 140, {48.2, 48.7}}};
  int i = 0;
  for (const auto& c : cases) {
    const bool small = i % 2 == 1;
    const QColor color = i % 3 == 0 ? QColor(0, 0, 255) : i % 3 == 1 ? QColor(255, 0, 0) : QColor(255, 255, 0);
    // The level grows from 0.1 and passes 1 at the eighth case (0.1 + 0.13 * 7 = 1.01), so the
    // last four cases draw a full box. Size alternates with i % 2 while i % 3 picks rising,
    // falling or standing, so each pairing occurs.
    const float level = 0.1f + 0.13f * float(i);
    QImage ours = Speckled(), plain = Speckled();
    {
      QPainter painter(&ours);
      painter.translate(c.at);
      painter.rotate(c.rotation);
      painter.scale(c.scale, c.scale);
      TavLib::renderTide(painter, color, level, small, i % 3 == 1, i % 3 == 0);
    }
    {
      QPainter painter(&plain);
      painter.translate(c.at);
      painter.rotate(c.rotation);
      painter.scale(c.scale, c.scale);
      PlainTide(painter, color, level, small, i % 3 == 1, i % 3 == 0);
    }
    EXPECT_TRUE(ours == plain) << "tide at scale " << c.scale << ", turned " << c.rotation;
    ours = Speckled();
    plain = Speckled();
    {
      QPainter painter(&ours);
      // renderCurrent takes its scale and turn as arguments, so the painter is only moved here.
      // The tide figure takes neither, and its painter is turned and scaled beforehand.
      painter.translate(c.at);
      TavLib::renderCurrent(painter, c.scale, color, level, c.rotation, false);
    }
    {
      QPainter painter(&plain);
      painter.translate(c.at);
      PlainCurrent(painter, c.scale, color, level, c.rotation);
    }
    EXPECT_TRUE(ours == plain) << "current at scale " << c.scale << ", turned " << c.rotation;
    ++i;
  }
}

namespace {

// One figure of each kind as the frame draws a station's render item over its RGB16 tile image,
// the digits from the chart's sounding texture.
class StationFigureGolden : public TavTest::ChartFixture {
 protected:
  struct Figure {
    TavFeatureTypes type;
    int level;
    double mapRotation;
    TavTideFigureValues tide;
    TavCurrentFigureValues current;
  };

  void SetUp() override
  {
    TavTest::EnsurePinnedFontsGui();
    TavRenderItemSources::reset();
    GenTavChart::Chart chart = GenTavChart::PresentationChart();
    // The file must be opened before the assets are made, since they take its presentation, and
    // with it the sounding texture for the digits.
    file = TavFile::Create(TavFileSourceFile::Create(Write(chart, "stations.tav")));
    options->setGpsTime(1718409600000LL);  // 2024-06-15
    options->setTextScaleFactor(1.5f);
    assets.reset(
        new TavRenderAssets(file->GetPresentation(), TavSettingsPtr::create(), QImage(1, 1, QImage::Format_RGB32)));
    assets->SetViewOptions(options);
  }
  void TearDown() override { TavRenderItemSources::reset(); }

  QImage Draw(const Figure& f) const
  {
    // Both sources are replaced on each call, so no figure can pick up the values of the one
    // before. The functions refer to f and outlive this call, until the next Draw or TearDown
    // replaces them.
    TavRenderItemSources& sources = TavRenderItemSources::instance();
    sources.tideValues = [&](const TavFilePtr&, int, TavDateTime) {
      return std::optional<TavTideFigureValues>(f.tide);
    };
    sources.currentValues = [&](const TavFilePtr&, int, TavDateTime) {
      return std::optional<TavCurrentFigureValues>(f.current);
    };
    TavRenderItem item(1, 0, f.type);
    item.SetFile(file);
    item.SetTideStationId(0);
    // The position is in tile units, and the transform passed to Render scales by 128, which puts
    // the figure at the middle of the image.
    item.AddRenderPosition({{0.5, 0.5}, 0.0f});
    QImage image(128, 128, QImage::Format_RGB16);
    image.fill(0x8410);
    QPainter painter(&image);
    item.Render(painter, QTransform::fromScale(128, 128), file->GetPresentation(), assets, f.level, f.mapRotation,
                TavOverlapCheckCallbackPtr());
    return image;
  }

  TavFilePtr file;
  TavViewOptionsPtr options = TavViewOptionsPtr::create();
  TavRenderAssetsPtr assets;
};

}  // namespace

TEST_F(StationFigureGolden, TheFiguresMatchTheirReviewedPicture)
{
  const TavCurrentFigureValues none;
  const TavTideFigureValues noTide;
  const Figure figures[] = {
      // rising at 2.4 m of 0.3 to 3.1, falling at 12.6 m (no tenths), standing low
      {TavFeatureTypes_TideStation, 16, 0, {Mm(2400), Mm(300), TavDateTime(3600000), Mm(3100), Mm(300)}, none},
      {TavFeatureTypes_TideStation, 16, 0, {Mm(12600), Mm(-900), TavDateTime(3600000), Mm(14000), Mm(1000)}, none},
      {TavFeatureTypes_TideStation, 17, 0, {Mm(400), Mm(0), TavDateTime(3600000), Mm(3100), Mm(300)}, none},
      {TavFeatureTypes_TideStation, 14, 0, {Mm(2400), Mm(300), TavDateTime(3600000), Mm(3100), Mm(300)}, none},
      // building 2.6 of 3.4 set 200; easing set 45 under a turned chart; weak; 12.5 knots set 300
      {TavFeatureTypes_CurrentStation, 16, 0, noTide, {true, false, 2.6f, 3.4f, 200}},
      {TavFeatureTypes_CurrentStation, 16, 0.3, noTide, {true, true, 1.2f, 3.4f, 45}},
      {TavFeatureTypes_CurrentStation, 16, 0, noTide, {true, false, 0.1f, 3.4f, 120}},
      {TavFeatureTypes_CurrentStation, 18, 0, noTide, {true, false, 12.5f, 14.0f, 300}},
      {TavFeatureTypes_CurrentStation, 14, 0, noTide, {true, false, 2.6f, 3.4f, 200}},
      {TavFeatureTypes_CurrentStation, 16, 0, noTide, {false, false, -1.0f, -1.0f, 65535}},
  };
  // Ten figures of 128 x 128 fill the five columns and two rows completely. The page is never
  // cleared, so another number of figures needs another page size, or uninitialised pixels reach
  // the comparison.
  QImage page(128 * 5, 128 * 2, QImage::Format_RGB16);
  int i = 0;
  for (const Figure& f : figures) {
    const QImage figure = Draw(f);
    QPainter painter(&page);
    painter.drawImage(128 * (i % 5), 128 * (i / 5), figure);
    ++i;
  }
  TavTest::ExpectGolden(page, "station_figures");
}
