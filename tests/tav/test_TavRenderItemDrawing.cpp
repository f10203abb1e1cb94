// How render items draw themselves: depth figures from digit cells, labels with de-collision,
// turned labels and icons, contour labels near tile edges, pictures, the shared font's size
// after every way out of a draw, and an ENC label's measure kept between frames.
#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <tuple>

#include "RectangleOverlapChecker.h"
#include "TavException.h"
#include "TavFile.h"
#include "TavRenderAssets.h"
#include "TavRenderItem.h"
#include "TavRenderItemSources.h"
#include "TavViewOptions.h"
#include "tav_present_fixture.h"
#include "tav_recording_painter.h"

using namespace TavLib;
using TavTest::RecordingDevice;

namespace {

// Digit cells laid out in a row: whole glyphs 7 wide and 10 high, small ones 5 wide and 6 high.
TavSoundingsTextureInfo Cell(const QString& c, bool fractional)
{
  // The column is the character's index in the string: "3" gives x = 21 for a whole glyph and x =
  // 15, y = 20 for a small one. The minus sign takes column 10.
  const int index = QString("0123456789-").indexOf(c);
  return fractional ? TavSoundingsTextureInfo(index * 5, 20, 5, 6, 5) : TavSoundingsTextureInfo(index * 7, 0, 7, 10, 7);
}

// Gives each test new assets and view options and a digit texture of known layout. Drawing usually
// goes to a recording device, whose lists of images and texts are examined in place of pixels.
class ItemDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    TavTest::EnsurePinnedFontsGui();
    assets.reset(new TavRenderAssets());
    options.reset(new TavViewOptions());
    // The assets point at the same options object, so a test that changes options later changes
    // what the next draw sees.
    assets->m_viewOptions = options;
    TavRenderItemSources::reset();
    // The lambda reads digits when it is called, so a test may fill the image after SetUp and
    // still have its pixels used.
    TavRenderItemSources::instance().soundingTexture = [this](const TavPresentationPtr&, const QUuid&) {
      return TavDigitTexture{Cell, digits, {}};
    };
  }
  // The installed lambda holds a pointer to this fixture, so it has to be removed before the
  // fixture is destroyed.
  void TearDown() override { TavRenderItemSources::reset(); }

  // The sources' x of the cells drawn, whole glyphs as their digit, small ones with a "_".
  static QString Drawn(const RecordingDevice& device)
  {
    QString s;
    for (const auto& image : device.engine.images) {
      // The source row tells the two glyph sizes apart: a cell at (15, 20) is small and reads 15 /
      // 5 = "_3", one at (14, 0) is whole and reads 14 / 7 = "2".
      const bool small = image.source.y() >= 20;
      s += (small ? "_" : "") + QString::number(int(image.source.x()) / (small ? 5 : 7));
    }
    return s;
  }
  void Draw(TavRenderItem& item, RecordingDevice& device, double mapRotation = 0, int level = 14,
            const TavOverlapCheckCallbackPtr& check = {})
  {
    QPainter painter(&device);
    // With a scale of 256 the position (0.5, 0.5) lands on pixel (128, 128). The painter is local,
    // so it ends before the caller reads the device, also when Render throws.
    item.Render(painter, QTransform::fromScale(256, 256), {}, assets, level, mapRotation, check);
  }
  // Builds a label without positions; the caller has to add one before anything is drawn. The font
  // is passed as a shared pointer, so items built with the same one see each other's changes to
  // it.
  static TavRenderItem EncText(const QString& text, const QFontPtr& font, unsigned char justification = 1)
  {
    return TavRenderItem(1, 0, 0, {}, RenderTextInfoPtr::create(text, justification, 1, 10, 0, 0, 0, font,
                                                                 QPenPtr::create(Qt::black), QPenPtr()),
                         0);
  }

  TavRenderAssetsPtr assets;
  TavViewOptionsPtr options;
  // Large enough for the whole layout: the last whole glyph ends at x = 10 * 7 + 7 = 77 and the
  // small row ends at y = 20 + 6 = 26.
  QImage digits{80, 30, QImage::Format_ARGB32};
};

}  // namespace

TEST_F(ItemDrawingTest, DepthFiguresCentreTheirCellsWithTenthsAsASubscript)
{
  RecordingDevice device;
  {
    QPainter painter(&device);
    // The figure is centred on the painter's origin, so the targets recorded are plain offsets: 14
    // wide and 10 high starts at (-7, -5).
    TavRenderItem::RenderDepthCells(painter, TavDepth::FromMeters(12), TavDepthUnits_Meters, Cell, digits, true);
  }
  ASSERT_EQ(device.engine.images.size(), 2u);
  EXPECT_EQ(device.engine.images[0].target.topLeft(), QPointF(-7, -5)) << "two cells 7 wide start at -7";
  EXPECT_EQ(device.engine.images[1].target.topLeft(), QPointF(0, -5));

  RecordingDevice tenths;
  {
    QPainter painter(&tenths);
    // 12.34 is drawn as the whole digits 1 and 2 followed by a small 3; the hundredths are
    // dropped.
    TavRenderItem::RenderDepthCells(painter, TavDepth::FromMeters(12.34), TavDepthUnits_Meters, Cell, digits, true);
  }
  EXPECT_EQ(Drawn(tenths), "12_3");
  // The total width of 19 is halved to 9 in whole pixels. The small cell then starts at -9 + 7 + 7
  // = 5, and its y is -6 / 2 + 3 = 0.
  EXPECT_EQ(tenths.engine.images[0].target.x(), -9) << "7 + 7 + 5 wide";
  EXPECT_EQ(tenths.engine.images[2].target.topLeft(), QPointF(5, 0)) << "three pixels lower than centred";
}

TEST_F(ItemDrawingTest, SoundingsDrawTenthsInMetresBelowThirtyOnly)
{
  // 12.04 has a tenth of 0, which is left out, and 32.5 is past the limit for tenths. In feet 3.05
  // m is about 10.01 and 1.25 m about 4.10, and the latter shows just "4", although its tenth is
  // 1.
  const struct {
    double metres;
    bool feet;
    const char* drawn;
  } cases[] = {
      {12.34, false, "12_3"}, {12.04, false, "12"}, {32.5, false, "32"}, {3.05, true, "10"}, {1.25, true, "4"},
  };
  for (const auto& c : cases) {
    // The options object lives through the whole loop, so the unit is set for both kinds of row;
    // otherwise a row in metres after one in feet would inherit feet.
    if (c.feet) options->setDepthUnitsFeet();
    else options->setDepthUnitsMeters();
    TavRenderItem item;
    item.SetDepth(TavDepth::FromMeters(c.metres));
    item.AddRenderPosition({{0.5, 0.5}, 0});
    RecordingDevice device;
    Draw(item, device);
    EXPECT_EQ(Drawn(device), c.drawn) << c.metres;
  }
}

TEST_F(ItemDrawingTest, ContourLabelsCloseToATileEdgeAreNotDrawn)
{
  // What counts is the distance to the nearest edge, as a share of the tile: 1 - 0.97 and 0.03 are
  // refused, 1 - 0.965 and 0.035 are drawn. The margin thus lies between 0.03 and 0.035.
  const struct {
    double x, y;
    bool drawn;
  } cases[] = {{0.97, 0.5, false}, {0.965, 0.5, true}, {0.5, 0.03, false}, {0.035, 0.5, true}};
  for (const auto& c : cases) {
    TavRenderItem item;
    item.SetContourLabel(true);
    item.SetDepth(TavDepth::FromMeters(10));
    item.AddRenderPosition({{c.x, c.y}, 0});
    RecordingDevice device;
    Draw(item, device);
    EXPECT_EQ(!device.engine.images.empty(), c.drawn) << c.x << "," << c.y;
  }
}

TEST_F(ItemDrawingTest, AngledLabelsAreNeverUpsideDown)
{
  const QFontPtr font(new QFont("DejaVu Sans", 10));
  // The drawn turn is minus the angle, less the map rotation. Angle -2 gives 2 radians, about 115
  // degrees, which would be upside down, so half a turn comes off and leaves about -65. Angle 2 is
  // the mirror case. For -0.5 on a map turned by 0.2 the result is 0.5 - 0.2 = 0.3, about 17
  // degrees, and needs no half turn.
  const struct {
    float angle;
    double mapRotation, degrees;
  } cases[] = {{-2.0f, 0, (2.0 - M_PI) * 180 / M_PI}, {2.0f, 0, (-2.0 + M_PI) * 180 / M_PI}, {-0.5f, 0.2, 0.3 * 180 / M_PI}};
  for (const auto& c : cases) {
    TavRenderItem item = EncText("Channel", font);
    item.AddRenderPosition({{0.5, 0.5}, c.angle});
    RecordingDevice device;
    Draw(item, device, c.mapRotation);
    // An assertion that ends the test, because texts[0] is read next and must exist.
    ASSERT_FALSE(device.engine.texts.empty());
    EXPECT_NEAR(TavTest::TurnDegrees(device.engine.texts[0].transform), c.degrees, 1e-3) << c.angle;
  }
}

TEST_F(ItemDrawingTest, IconsTurnWithTheChartWhenNorthUpAndHideWithARefusedLinkedLabel)
{
  const TavFilePtr file = TavFile::Create();
  // An 8 by 8 icon with offset -4 in both directions is centred on its position. The centre of its
  // target therefore maps to (128, 128) whatever the turn, as checked below.
  TavRenderItemSources::instance().icon = [](const TavFilePtr&, const QUuid&, Int32, TextureInfoStruct& placement) {
    placement.Width = 8;
    placement.Height = 8;
    placement.DeltaX = -4;
    placement.DeltaY = -4;
    return TavQImagePtr::create(8, 8, QImage::Format_ARGB32);
  };
  const auto icon = [&](Int32 flags) {
    TavRenderItem item;
    item.SetFile(file);
    item.SetIconIndex(3);
    item.SetPointFlags(flags);
    item.AddRenderPosition({{0.5, 0.5}, 0});
    return item;
  };
  // With the map turned by 0.5 radians a north-up icon turns along by about -28.6 degrees, while a
  // screen-up icon stays level.
  const struct {
    Int32 flags;
    double degrees;
  } turns[] = {{TavPointFlags_ORIENTATION_NORTH_UP, -0.5 * 180 / M_PI}, {TavPointFlags_ORIENTATION_SCREEN_UP, 0}};
  for (const auto& t : turns) {
    TavRenderItem item = icon(t.flags);
    RecordingDevice device;
    Draw(item, device, 0.5);
    ASSERT_EQ(device.engine.images.size(), 1u);
    EXPECT_NEAR(TavTest::TurnDegrees(device.engine.images[0].transform), t.degrees, 1e-3);
    EXPECT_EQ(device.engine.images[0].transform.map(device.engine.images[0].target.center()), QPointF(128, 128));
  }

  const QFontPtr font(new QFont("DejaVu Sans", 10));
  for (const bool link : {true, false}) {
    TavRenderItem item = EncText("Buoy", font);
    item.SetFile(file);
    item.SetIconIndex(3);
    item.SetLinkTextAndIcon(link);
    item.AddRenderPosition({{0.5, 0.5}, 0});
    const TavOverlapCheckCallbackPtr check(new RectangleOverlapChecker());
    // The occupied rectangle covers the whole 256 pixel tile, so the label has no free place and
    // is refused.
    check->Add("other", QRectF(0, 0, 800, 480));
    RecordingDevice device;
    Draw(item, device, 0, 14, check);
    EXPECT_TRUE(device.engine.texts.empty());
    // A linked icon goes with its refused label; an unlinked one is still drawn, although its
    // label is not.
    EXPECT_EQ(device.engine.images.size(), link ? 0u : 1u) << link;
  }
}

TEST_F(ItemDrawingTest, TheSharedFontKeepsItsSizeAfterEveryDraw)
{
  options->setTextScaleFactor(1.5f);
  const QFontPtr font(new QFont("DejaVu Sans", 10));
  TavRenderItem item = EncText("Pier", font);
  // Three positions in one draw show whether the scaling adds up on the shared font: each text
  // must be 10 * 1.5 = 15 points, not 15, then 22.5, then 33.75.
  for (double x : {0.2, 0.5, 0.8}) item.AddRenderPosition({{x, 0.5}, 0});
  RecordingDevice device;
  Draw(item, device);
  ASSERT_EQ(device.engine.texts.size(), 3u);
  for (const auto& text : device.engine.texts) EXPECT_EQ(text.pointSize, 15);
  EXPECT_EQ(font->pointSizeF(), 10);

  TavRenderItem bad = EncText("Pier", font);
  // 7 is no valid justification, so the placement throws in the middle of a draw, when the font
  // may already have its scaled size.
  bad.GetTextInfo()->m_textJustification = TavTextJustificationType(7);
  bad.AddRenderPosition({{0.5, 0.5}, 0});
  RecordingDevice failed;
  EXPECT_THROW(Draw(bad, failed), TavException);
  EXPECT_EQ(font->pointSizeF(), 10) << "restored when the placement throws";
}

// An ENC label keeps its measured rectangle and anchor from frame to frame only while the text
// scale, the font and the placement stay: each frame's are those of an item measured afresh.
TEST_F(ItemDrawingTest, AnEncLabelsKeptMeasureFollowsTheScaleTheFontAndThePlacement)
{
  const QFontPtr font(new QFont("DejaVu Sans", 10));
  // The offset is taken apart into its two coordinates so that a single tuple comparison covers
  // both the rectangle and the anchor.
  const auto place = [](const TavRenderItem& item) {
    const TavPixelPoint a = item.GetTextPixelOffset();
    return std::tuple(item.GetTextRectangle(), a.x, a.y);
  };
  // The reference: a new item, which can hold no earlier measure, drawn with the current scale and
  // the same shared font.
  const auto fresh = [&](TavTextJustificationType justification) {
    TavRenderItem item = EncText("Harbour", font, justification);
    item.AddRenderPosition({{0.5, 0.5}, 0});
    RecordingDevice device;
    Draw(item, device);
    return place(item);
  };
  TavRenderItem item = EncText("Harbour", font);
  item.AddRenderPosition({{0.5, 0.5}, 0});
  // Draws the one long-lived item again, which may reuse what it measured in an earlier frame.
  const auto drawn = [&] {
    RecordingDevice device;
    Draw(item, device);
    return place(item);
  };
  const auto small = fresh(TavTextJustificationType_Centered);
  // Repeated scales exercise the reuse of a measure, changed ones its renewal, and the return to
  // 1.0 shows that the measure for 1.5 is not carried over.
  for (const float scale : {1.0f, 1.0f, 1.5f, 1.5f, 1.0f}) {
    options->setTextScaleFactor(scale);
    EXPECT_EQ(drawn(), fresh(TavTextJustificationType_Centered)) << scale;
  }
  options->setTextScaleFactor(1.5f);
  // Guards the comparisons above: if the scale had no effect on the measure, they would hold even
  // for one that is never renewed.
  EXPECT_NE(drawn(), small) << "a larger scale measures larger";
  // The font object is altered while the item's pointer to it stays the same, so comparing
  // pointers would miss the change; the kept measure must depend on the font's properties.
  font->setWeight(QFont::Bold);
  EXPECT_EQ(drawn(), fresh(TavTextJustificationType_Centered)) << "the font changed in place";
  item.GetTextInfo()->m_textJustification = TavTextJustificationType_Right;
  item.GetTextInfo()->m_horizontalOffset = 3;
  // The reference is built inline because fresh() takes a justification but no horizontal offset.
  EXPECT_EQ(drawn(), [&] {
    TavRenderItem other = EncText("Harbour", font, TavTextJustificationType_Right);
    other.GetTextInfo()->m_horizontalOffset = 3;
    other.AddRenderPosition({{0.5, 0.5}, 0});
    RecordingDevice device;
    Draw(other, device);
    return place(other);
  }()) << "the placement changed in place";
}

// Pictures at the page's edges, straight and turned, leave the pixels of each drawn in full;
// those wholly off the page are left out without a trace.
TEST_F(ItemDrawingTest, PicturesAtAndBeyondThePageEdgesLeaveThePixelsOfEachDrawn)
{
  const TavQImagePtr image = TavQImagePtr::create(20, 12, QImage::Format_ARGB32);
  // The fill is partly transparent, so a picture drawn twice at one place would differ from one
  // drawn once.
  image->fill(QColor(200, 40, 40, 180));
  // The black diagonal makes the picture uneven, so that a small shift or a wrong turn changes
  // pixels inside it and not just along its border.
  for (int x = 0; x < 20; ++x) image->setPixelColor(x, x % 12, QColor(0, 0, 0));
  // in 64ths, as exact in the item's single-precision positions as here
  const QList<QPointF> at = {{-0.046875, 0.5}, {-0.3125, 0.5},      {1.046875, 0.5},     {1.40625, 0.203125},
                             {0.5, -0.0625},   {0.5, -0.609375},    {0.296875, 1.0625},  {0.59375, 1.90625},
                             {-0.0625, -0.09375}, {0.5, 0.5}};
  for (const float turn : {0.0f, 30.0f}) {
    TavRenderItem item(1, 0, 0, {}, RenderImageInfoPtr::create(20, 12, -10, -6, image, turn), 0);
    // x = -0.046875 is -9.375 pixels on a page 200 wide: the picture, 20 wide and offset by -10,
    // spans -19.375 to 0.625 and just touches the page. x = -0.3125 is -62.5 pixels, wholly
    // outside.
    for (const QPointF& p : at) item.AddRenderPosition({{p.x(), p.y()}, 0});
    QImage page(200, 100, QImage::Format_RGB16), each(200, 100, QImage::Format_RGB16);
    page.fill(QColor(10, 80, 160));
    each.fill(QColor(10, 80, 160));
    {
      QPainter painter(&page);
      // One call draws all the positions and may leave some out. The loop below draws each of them
      // without leaving any out, in the same order, since overlapping pictures blend.
      item.Render(painter, QTransform::fromScale(200, 100), {}, assets, 14, 0, {});
    }
    QPainter painter(&each);
    for (const QPointF& p : at) {
      painter.save();
      painter.translate(p.x() * 200, p.y() * 100);
      item.RenderImage(painter, QPointF(0, 0));
      painter.restore();
    }
    // Ends painting on the image before it is compared; the painter of the other page ended with
    // its block.
    painter.end();
    EXPECT_EQ(page, each) << "turned " << turn;
  }
}

TEST_F(ItemDrawingTest, PicturesScaleUnlessTurnedAndFailWithoutAnImage)
{
  const TavQImagePtr image = TavQImagePtr::create(10, 6, QImage::Format_ARGB32);
  // The image has 10 by 6 pixels but its info says 20 by 12, so a scaled drawing and one in
  // natural size give different targets.
  TavRenderItem flat(1, 0, 0, {}, RenderImageInfoPtr::create(20, 12, -10, -6, image), 0);
  TavRenderItem turned(1, 0, 0, {}, RenderImageInfoPtr::create(20, 12, -10, -6, image, 30.0f), 0);
  RecordingDevice device;
  {
    QPainter painter(&device);
    flat.RenderImage(painter, QPointF(100, 50));
    turned.RenderImage(painter, QPointF(100, 50));
  }
  ASSERT_EQ(device.engine.images.size(), 2u);
  // The offset is added to the point: (100 - 10, 50 - 6) = (90, 44), and the image is stretched to
  // 20 by 12.
  EXPECT_EQ(device.engine.images[0].target, QRectF(90, 44, 20, 12));
  EXPECT_EQ(device.engine.images[1].target, QRectF(-10, -6, 10, 6)) << "natural size, offset unused";
  EXPECT_NEAR(TavTest::TurnDegrees(device.engine.images[1].transform), 30, 1e-3);
  // The icon's pixel offset is the picture's offset with its sign reversed: -10 becomes 10.
  EXPECT_EQ(flat.GetIconPixelOffset().x, 10);

  // Two distinct failures: none has no image info at all, while empty has an info that holds no
  // image.
  const TavRenderItem none;
  const TavRenderItem empty(1, 0, 0, {}, RenderImageInfoPtr::create(), 0);
  QImage target(4, 4, QImage::Format_ARGB32);
  QPainter painter(&target);
  const auto message = [&](const TavRenderItem& item) {
    try {
      item.RenderImage(painter, QPointF());
    } catch (const TavException& e) {
      return std::string(e.what());
    }
    // An empty string stands for "nothing was thrown" and matches neither of the expected
    // messages.
    return std::string();
  };
  EXPECT_EQ(message(none), "Image info is not yet set...");
  EXPECT_EQ(message(empty), "There is no image present.");
  EXPECT_THROW(TavRenderItem::RenderText(painter, QPointF(), {0, 0}, "x", {}, {}, {}, {}), TavException);
}

// A frame passes over an item that its last drawing showed cannot reach the page from where it
// stands: swept across each edge of the page, every place the item calls off the page leaves
// every pixel as it was, the places nearest the page are called off, and what the reach
// depends on (the scale, the depth units, the depth) makes it unknown again. A label learns none.
TEST_F(ItemDrawingTest, AnItemPassedOverOffThePageWouldHaveDrawnNothingThere)
{
  const TavQImagePtr picture = TavQImagePtr::create(20, 12, QImage::Format_ARGB32);
  picture->fill(QColor(200, 40, 40, 180));
  // Pixels are compared here, so the digit image needs defined, visible contents; tests that
  // record rectangles do without.
  digits.fill(QColor(0, 0, 0));
  // The symbol's size follows the scale, 16 by 10 at 1.0 and 24 by 15 at 1.5, so a reach learned
  // at one scale would be too short at a larger one.
  TavRenderItemSources::instance().svgIcon = [](const TavPresentationPtr&, UInt32, float scale, bool, bool) {
    const TavQImagePtr icon = TavQImagePtr::create(int(16 * scale), int(10 * scale), QImage::Format_ARGB32);
    icon->fill(QColor(20, 200, 20));
    return icon;
  };
  TavRenderItem flat(1, 0, 0, {}, RenderImageInfoPtr::create(20, 12, -10, -6, picture), 0);
  TavRenderItem turned(1, 0, 0, {}, RenderImageInfoPtr::create(20, 12, -10, -6, picture, 30.0f), 0);
  TavRenderItem sounding;
  sounding.SetDepth(TavDepth::FromMeters(12.34));
  TavRenderItem symbol;
  symbol.SetSvgSymbolIndex(2);
  const struct {
    const char* name;
    TavRenderItem* item;
    float angle;
  } items[] = {{"picture", &flat, 0}, {"turned picture", &turned, 0}, {"sounding", &sounding, 0.7f},
               {"symbol", &symbol, 0.4f}};
  const QTransform toPage = QTransform::fromScale(200, 100);
  QImage blank(200, 100, QImage::Format_RGB16);
  blank.fill(QColor(10, 80, 160));
  for (const auto& c : items) {
    TavRenderItem& item = *c.item;
    item.AddRenderPosition({{0.5, 0.5}, c.angle});
    {
      QImage page = blank;
      QPainter painter(&page);
      item.Render(painter, toPage, {}, assets, 14, 0, {});
      painter.end();
      // The first draw, in the middle of the page, has to leave visible pixels. Otherwise an
      // unchanged page later on would prove nothing.
      ASSERT_NE(page, blank) << c.name;
    }
    // That same draw also teaches the item its reach in pixels, on which the calls to MissesDevice
    // below rely.
    ASSERT_GT(item.m_drawReach.pixels, 0.0f) << c.name;
    int passed = 0;
    // Both sweeps move by one pixel a step: x runs from -120 to 320 on a page 200 wide, and y,
    // which is step - 50, from -170 to 270 on a page 100 high.
    for (int step = -120; step <= 320; ++step) {
      const double t = step / 200.0;
      for (const QPointF at : {QPointF(t, 0.5), QPointF(0.5, t * 2 - 0.5)}) {
        item.SetRenderPositions(TavRenderPositionVector{{{at.x(), at.y()}, c.angle}});
        QImage page = blank;
        QPainter painter(&page);
        // Asked before Render, so that the answer rests on earlier draws; Render is then called
        // regardless, to see whether it would have painted anything.
        const bool passedOver =
            item.MissesDevice(TavRenderItem::PassPainter(painter), toPage, 1.0f, 1.0f, TavDepthUnits_Meters, nullptr);
        item.Render(painter, toPage, {}, assets, 14, 0, {});
        painter.end();
        if (!passedOver) continue;
        ++passed;
        EXPECT_EQ(page, blank) << c.name << " at " << at.x() * 200 << "," << at.y() * 100;
      }
    }
    // every place further than the reach and a pixel off one of the four edges: 120 and 120
    // places beyond the left and the right edge, 170 and 170 above and below
    const int nearest = int(std::ceil(item.m_drawReach.pixels)) + 1;
    // A lower bound on the places passed over, without which an item that calls none of them off
    // would succeed. With a reach of 12.3, nearest is 14 and at least 580 - 56 = 524 places are
    // required.
    EXPECT_GE(passed, 580 - 4 * nearest) << c.name;
    QImage page = blank;
    QPainter painter(&page);
    const TavRenderItem::PassPainter pass(painter);
    // x = -1.0 is 200 pixels left of the page, far beyond the reach, so a false answer here means
    // that the reach is unknown and not that the item is near.
    item.SetRenderPositions(TavRenderPositionVector{{{-1.0, 0.5}, c.angle}});
    EXPECT_TRUE(item.MissesDevice(pass, toPage, 1.0f, 1.0f, TavDepthUnits_Meters, nullptr)) << c.name;
    EXPECT_FALSE(item.MissesDevice(pass, toPage, 1.5f, 1.5f, TavDepthUnits_Meters, nullptr)) << c.name;
  }
  QImage page = blank;
  QPainter painter(&page);
  const TavRenderItem::PassPainter pass(painter);
  // The sounding still stands 200 pixels off the page from the loop above; the change of units
  // alone makes the answer false.
  EXPECT_FALSE(sounding.MissesDevice(pass, toPage, 1.0f, 1.0f, TavDepthUnits_Feet, nullptr));
  // 123.4 has one digit more than 12.34 and so draws wider; the reach learned for the old depth no
  // longer holds.
  sounding.SetDepth(TavDepth::FromMeters(123.4));
  EXPECT_FALSE(sounding.MissesDevice(pass, toPage, 1.0f, 1.0f, TavDepthUnits_Meters, nullptr));

  const QFontPtr font(new QFont("DejaVu Sans", 10));
  TavRenderItem label = EncText("ABC", font);
  label.AddRenderPosition({{-1.0, 0.5}, 0});
  label.Render(painter, toPage, {}, assets, 14, 0, {});
  // The label has been drawn once at this scale, yet it is not passed over, although it stands 200
  // pixels off the page.
  EXPECT_FALSE(label.MissesDevice(pass, toPage, 1.0f, 1.0f, TavDepthUnits_Meters, nullptr));
}
