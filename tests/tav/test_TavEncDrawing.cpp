// Geometries drawn with an S-52 instruction's assets: a point's picture, lines in the
// instruction's pen (a scaled copy) or its line picture with the dashed fallback between
// pictures, areas with their brush, overlay brush and pattern cells that run on across tiles;
// and a reviewed golden page of the S-52 instructions drawn on the engine's geometries:
// solid, dashed, dotted and complex lines, colour and pattern fills (a pattern area over two
// tiles), the drying overlay and a point picture (800 × 480 RGB16, no text, matched exactly).
#include <QDir>

#include <gtest/gtest.h>

#include "TavAreaGeometry.h"
#include "TavException.h"
#include "TavLineGeometry.h"
#include "TavPointGeometry.h"
#include "TavS52SymbologyAC.h"
#include "TavS52SymbologyAP.h"
#include "TavS52SymbologyAssets.h"
#include "TavS52SymbologyDepare02.h"
#include "TavS52SymbologyLC.h"
#include "TavS52SymbologyLS.h"
#include "tav_geometry_fixture.h"
#include "tav_golden.h"
#include "tav_s52_fixture.h"
#include "source_path.h"

using namespace TavLib;
using TavTest::Canvas;
using TavTest::ExpectThrow;
using TavTest::S52Scene;

namespace {

// A plain opaque or translucent block, so a test can find where a picture was placed from single
// pixels.
TavQImagePtr Picture(int w, int h, QRgb colour)
{
  const TavQImagePtr image = TavQImagePtr::create(w, h, QImage::Format_ARGB32);
  image->fill(colour);
  return image;
}

// The feature is made from the scene, and members are initialised in the order they are declared,
// so scene has to stay first.
class EncDrawingTest : public ::testing::Test {
 protected:
  S52Scene scene;
  TavFeaturePtr feature = scene.Feature(TavEncObjl_RESARE, {}, TavFeatureTypes_ENC_AREA);
};

// The picture's top left corner lies on the point: 4 × 3 pixels at (10, 20) cover x 10 to 13 and y
// 20 to 22, so (14, 20) and (9, 20) keep the paper colour. The first call has neither pen nor
// picture and must still report success.
TEST_F(EncDrawingTest, PointsDrawTheirPictureAtTheFirstPoint)
{
  Canvas canvas(1.0);
  TavPointGeometry point(TavGeometryType_Point, {QPointF(10, 20), QPointF(100, 100)});
  EXPECT_TRUE(point.Render(canvas.painter, 1.0, TavEncRenderAssets(scene.assets, QPenPtr()), feature, {}, {}));
  EXPECT_TRUE(point.Render(canvas.painter, 1.0, TavEncRenderAssets(scene.assets, TavQImagePtr(), Picture(4, 3, TavTest::Red)),
                           feature, {}, {}));
  // The painter is ended before pixels are read, so that all drawing has reached the image.
  canvas.painter.end();
  EXPECT_EQ(canvas.image.pixel(10, 20), TavTest::Red);
  EXPECT_EQ(canvas.image.pixel(13, 22), TavTest::Red);
  EXPECT_EQ(canvas.image.pixel(14, 20), TavTest::Paper);
  EXPECT_EQ(canvas.image.pixel(9, 20), TavTest::Paper);
}

// The line scale multiplies the pen width: 2 × 3 = 6 pixels around y = 10, which covers y = 12 but
// not y = 15. The scaling has to work on a copy, because the pen is shared and would otherwise
// grow with each draw.
TEST_F(EncDrawingTest, LinesInTheInstructionsPenOrPicture)
{
  Canvas canvas(1.0);
  const QPenPtr pen = QPenPtr::create(QColor(TavTest::Blue), 2.0);
  TavLineGeometry line(TavGeometryType_Line, {TavTest::Chain({{10, 10}, {200, 10}})});
  line.Render(canvas.painter, 3.0, TavEncRenderAssets(scene.assets, pen), feature, {}, {});
  EXPECT_EQ(pen->widthF(), 2.0) << "the shared pen keeps its width";
  // A picture along a long segment, the dashed fallback on a short one.
  TavLineGeometry pictured(TavGeometryType_Line, {TavTest::Chain({{10, 50}, {200, 50}, {204, 50}})});
  // With both pictures null the call only has to return; the next one draws the same line with a
  // picture. Its second segment is 4 units long, too short for a picture 10 pixels wide, so the
  // dashes take over there.
  pictured.Render(canvas.painter, 1.0, TavEncRenderAssets(scene.assets, TavQImagePtr(), TavQImagePtr()), feature, {},
                  {});
  pictured.Render(canvas.painter, 1.0, TavEncRenderAssets(scene.assets, Picture(10, 4, TavTest::Green), TavQImagePtr()),
                  feature, {}, {});
  // One point gives no segment to lay pictures along, and this is reported as an exception instead
  // of drawing nothing.
  TavLineGeometry single(TavGeometryType_Line, {TavTest::Chain({{10, 90}})});
  ExpectThrow<TavException>(
      [&] {
        single.Render(canvas.painter, 1.0, TavEncRenderAssets(scene.assets, Picture(10, 4, TavTest::Green), TavQImagePtr()),
                      feature, {}, {});
      },
      "Insufficient points");
  canvas.painter.end();
  EXPECT_EQ(canvas.image.pixel(100, 12), TavTest::Blue) << "6 pixels wide";
  EXPECT_EQ(canvas.image.pixel(100, 15), TavTest::Paper);
  EXPECT_EQ(canvas.image.pixel(100, 50), TavTest::Green);
  EXPECT_TRUE(canvas.has(201, 50, qRgb(189, 62, 175))) << "the dashed fallback between pictures";
}

// The overlay is red in the first of every four columns and transparent in the rest. With a tile
// offset of 0, x = 32 falls on a red column and x = 30 shows the yellow brush beneath.
TEST_F(EncDrawingTest, AreasFillWithTheBrushThenTheOverlay)
{
  Canvas canvas(1.0);
  TavAreaGeometry area(TavGeometryType_Area, {TavTest::Square(10, 10, 60, 60)});
  TavEncRenderAssets assets(scene.assets, QPenPtr::create(QColor(TavTest::Blue), 1.0), QBrushPtr::create(QColor(TavTest::Yellow)));
  QImage stripes(4, 4, QImage::Format_ARGB32);
  // A QImage made from a size holds undefined pixels, so the transparent columns need the fill.
  stripes.fill(Qt::transparent);
  for (int y = 0; y < 4; ++y) stripes.setPixel(0, y, TavTest::Red);
  assets.setOverlayBrush(QBrushPtr::create(stripes));
  EXPECT_TRUE(area.Render(canvas.painter, 1.0, assets, feature, TavTileRenderAssetsPtr::create(0, 0, 1.0), {}));
  canvas.painter.end();
  EXPECT_EQ(canvas.image.pixel(30, 30), TavTest::Yellow);
  EXPECT_EQ(canvas.image.pixel(32, 30), TavTest::Red) << "the overlay on top";
  EXPECT_TRUE(canvas.has(10, 30, TavTest::Blue)) << "the outline";
}

// Two tiles side by side, each drawn into its own picture with its tile offset, their pattern
// running on across the seam as one picture drawn whole.
QImage TwoTiles(const TavS52SymbologyAP& pattern, const S52Scene& scene, const TavFeaturePtr& feature, int tileSide)
{
  QImage both(2 * tileSide, tileSide, QImage::Format_RGB32);
  both.fill(TavTest::Paper);
  QPainter page(&both);
  for (int t = 0; t < 2; ++t) {
    QImage tile(tileSide, tileSide, QImage::Format_RGB32);
    tile.fill(TavTest::Paper);
    QPainter painter(&tile);
    // Tile geometry is in units of 256 per side, whatever the tile's size in pixels. The scale
    // must be set before RenderBrush is called, because the brush is made for the painter's
    // current scale.
    painter.scale(tileSide / 256.0, tileSide / 256.0);
    // Both squares reach 10 units past the shared edge, so that the area's own border does not
    // fall on the seam.
    TavAreaGeometry area(TavGeometryType_Area, {TavTest::Square(t == 0 ? 128 : -10, 32, t == 0 ? 266 : 128, 224)});
    TavEncRenderAssets assets(scene.assets, pattern.RenderBrush(painter));
    assets.setViewBox(pattern.m_viewBox);
    // The tile's place in the whole picture is given in pixels; it shifts the pattern so that the
    // second tile continues where the first one stopped.
    area.Render(painter, 1.0, assets, feature, TavTileRenderAssetsPtr::create(t * tileSide, 0, 1.0), {});
    painter.end();
    page.drawImage(t * tileSide, 0, tile);
  }
  return both;
}

// With tiles of 150 pixels, the area spans x 75 to 225 and y 18.75 to 131.25 in the joined
// picture. The compared window, x 100 to 199 and y 40 to 119, therefore lies wholly inside it and
// crosses the seam at x = 150.
TEST_F(EncDrawingTest, PatternCellsRunOnAcrossTiles)
{
  scene.Picture(3, "CHECK", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"7\" height=\"5\" viewBox=\"0 0 7 5\">"
                            "<rect width=\"3\" height=\"2\" fill=\"#ff0000\"/></svg>");
  TavS52SymbologyAP pattern("AP(CHECK)", scene.assets);
  pattern.PreRender(1, scene.assets, feature, {}, S52Scene::Tile(), 1.0);
  const QImage tiles = TwoTiles(pattern, scene, feature, 150);
  // Every pixel inside the area is the cell's pixel at its place in the whole picture.
  const QImage cell = pattern.m_brush->textureImage();
  int checked = 0;
  for (int y = 40; y < 120; ++y)
    for (int x = 100; x < 200; ++x) {
      // The cell is indexed by the position in the joined picture, not in the tile. A pattern that
      // restarted at the second tile would differ here unless the tile side were a multiple of the
      // cell width.
      const bool red = qRed(cell.pixel(x % cell.width(), y % cell.height())) > 128;
      EXPECT_EQ(qRed(tiles.pixel(x, y)) > 128, red) << x << "," << y;
      ++checked;
      // Stops at the first wrong pixel, as a shifted pattern would otherwise report thousands of
      // them.
      if (HasFailure()) return;
    }
  // 80 rows of 100 pixels, which shows that the loops ran over the full window.
  EXPECT_EQ(checked, 8000);
}

// The brush undoes the painter's scale, so one cell pixel stays one device pixel: a scale of 2
// gives a brush transform of 0.5. Calls at the same scale return the same brush object, and a new
// scale makes another.
TEST_F(EncDrawingTest, AreasOfOneScaleShareThePatternsRenderBrush)
{
  scene.Picture(3, "CHECK", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"7\" height=\"5\" viewBox=\"0 0 7 5\">"
                            "<rect width=\"3\" height=\"2\" fill=\"#ff0000\"/></svg>");
  TavS52SymbologyAP pattern("AP(CHECK)", scene.assets);
  pattern.PreRender(1, scene.assets, feature, {}, S52Scene::Tile(), 1.0);
  QImage page(64, 64, QImage::Format_RGB32);
  QPainter painter(&page);
  painter.scale(2.0, 2.0);
  const QBrushPtr first = pattern.RenderBrush(painter);
  EXPECT_EQ(pattern.RenderBrush(painter), first);
  EXPECT_EQ(first->transform(), QTransform::fromScale(0.5, 0.5));
  // Scales accumulate in the painter: 2 × 2 = 4, hence the 0.25 below.
  painter.scale(2.0, 2.0);
  const QBrushPtr finer = pattern.RenderBrush(painter);
  EXPECT_NE(finer, first);
  EXPECT_EQ(finer->transform(), QTransform::fromScale(0.25, 0.25));
  // The scale is unchanged here, so only the cleared assets can cause a new brush. The test still
  // holds finer, which keeps its address from being reused and makes the pointer comparison
  // reliable.
  pattern.ClearPrerenderedAssets();
  pattern.PreRender(1, scene.assets, feature, {}, S52Scene::Tile(), 1.0);
  EXPECT_NE(pattern.RenderBrush(painter), finer) << "made anew from the new pattern brush";
}

QImage Page()
{
  S52Scene scene;
  scene.Picture(3, "DIAMONDS", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">"
                               "<polygon points=\"5,1 9,5 5,9 1,5\" fill=\"#3060c0\"/></svg>");
  scene.Picture(2, "FENCE", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"8\" viewBox=\"0 0 16 8\">"
                            "<rect x=\"0\" y=\"3\" width=\"10\" height=\"2\" fill=\"#c040c0\"/>"
                            "<rect x=\"12\" y=\"0\" width=\"2\" height=\"8\" fill=\"#c040c0\"/></svg>");
  // Fixes the symbol size, so the page does not depend on the view's default.
  scene.view->setSymbolScaleFactor(1.0);
  QImage page(800, 480, QImage::Format_RGB16);
  page.fill(QColor(0xE8, 0xEC, 0xF0));
  const TavFeaturePtr feature = scene.Feature(TavEncObjl_RESARE, {}, TavFeatureTypes_ENC_AREA);
  {
    // lines and fills on one 256-unit tile of 480 pixels
    QPainter painter(&page);
    painter.scale(480.0 / 256.0, 480.0 / 256.0);
    // PreRender prepares what Render draws with, so it comes first each time. The geometries live
    // on the stack, and the empty deleter keeps the shared pointer from deleting them.
    const auto draw = [&](TavS52Symbology& s, TavGeometryInterface& g) {
      s.PreRender(1, scene.assets, feature, TavGeometryPtr(), S52Scene::Tile(), 1.0);
      s.Render(painter, Canvas::Scale, scene.assets, feature, TavGeometryPtr(&g, [](TavGeometryInterface*) {}), {}, {});
    };
    TavS52SymbologyAC land("AC(LANDA)", scene.assets);
    TavAreaGeometry shore(TavGeometryType_Area, {TavTest::Square(8, 8, 120, 100)});
    draw(land, shore);
    TavS52SymbologyLS coast("LS(SOLD,2,CSTLN)", scene.assets);
    // Follows the lower and right edges of the land square, and is drawn after it so that the line
    // lies over the fill.
    TavLineGeometry coastline(TavGeometryType_Line, {TavTest::Chain({{8, 100}, {120, 100}, {120, 8}})});
    draw(coast, coastline);
    // The four line styles start at y = 130, 150, 170 and 190, each with a bend 10 units lower at
    // x = 100.
    int y = 130;
    for (const char* text : {"LS(SOLD,1,CHBLK)", "LS(DASH,2,CHGRD)", "LS(DOTT,2,CHBLK)", "LS(DASH,1,CHBRN)"}) {
      TavS52SymbologyLS ls(text, scene.assets);
      TavLineGeometry line(TavGeometryType_Line, {TavTest::Chain({{8, double(y)}, {100, double(y) + 10}, {240, double(y)}})});
      draw(ls, line);
      y += 20;
    }
    TavS52SymbologyLC fence("LC(FENCE)", scene.assets);
    // The middle segment is 4 units long against a picture 16 wide, which brings the fallback
    // between pictures onto the page as well.
    TavLineGeometry fenced(TavGeometryType_Line, {TavTest::Chain({{8, 220}, {120, 240}, {124, 240}, {240, 215}})});
    draw(fence, fenced);
    TavS52SymbologyAC deep("AC(DEPVS)", scene.assets);
    TavAreaGeometry water(TavGeometryType_Area, {TavTest::Square(140, 8, 248, 100)});
    draw(deep, water);
    // a drying area: LANDA under the drying overlay
    scene.view->setOffsetMeters(0);
    // The depth range from -0.5 to 1.0 runs across zero, which makes this depth area a drying one.
    // It is drawn directly and not through draw, as it needs its own feature.
    TavS52SymbologyDepare02 drying;
    const TavFeaturePtr dries = scene.Feature(TavEncObjl_DEPARE,
                                              {S52Scene::Real(TavEncAttributeAcronym_DRVAL1, -0.5f),
                                               S52Scene::Real(TavEncAttributeAcronym_DRVAL2, 1.0f)},
                                              TavFeatureTypes_ENC_AREA);
    TavAreaGeometry flats(TavGeometryType_Area, {TavTest::Square(150, 30, 240, 90)});
    const TavGeometryPtr flatsPtr(&flats, [](TavGeometryInterface*) {});
    drying.PreRender(1, scene.assets, dries, flatsPtr, S52Scene::Tile(), 1.0);
    drying.Render(painter, Canvas::Scale, scene.assets, dries, flatsPtr, {}, {});
    // a point picture
    TavPointGeometry point(TavGeometryType_Point, {QPointF(60, 50)});
    point.Render(painter, 1.0, TavEncRenderAssets(scene.assets, TavQImagePtr(), Picture(8, 8, 0xFFD04040)), feature, {},
                 {});
  }
  // a pattern area over two tiles, each 160 pixels, right of the first tile
  TavS52SymbologyAP pattern("AP(DIAMONDS)", scene.assets);
  // TwoTiles asks the pattern for its render brush, so the pattern has to be prepared before that
  // call.
  pattern.PreRender(1, scene.assets, feature, {}, S52Scene::Tile(), 1.0);
  // The earlier painter ended with its block; a QImage accepts only one active painter at a time.
  // This one is unscaled, so the two tiles fill 320 × 160 pixels from x = 480 to the page's right
  // edge.
  QPainter painter(&page);
  painter.drawImage(480, 160, TwoTiles(pattern, scene, feature, 160));
  return page;
}

TEST(TavEncDrawingGolden, InstructionsOnTheEnginesGeometries)
{
  TavTest::EnsurePinnedFontsGui();
  // The asset store is one shared instance, so whatever earlier tests left in it is dropped before
  // the page is drawn.
  TavS52SymbologyAssets::instance()->clear();
  const QImage page = Page();
  const QString golden = QString::fromStdString(source_path::Source(ORNAX_TAV_GOLDEN_DIR)) + "/s52_instructions.png";
  // With the variable set to 1 the page becomes the new reference, and the comparison below then
  // runs against the file just written.
  if (qEnvironmentVariableIntValue("ORNAX_UPDATE_GOLDEN") == 1) {
    QDir().mkpath(QString::fromStdString(source_path::Source(ORNAX_TAV_GOLDEN_DIR)));
    ASSERT_TRUE(page.save(golden, "PNG"));
  }
  // A PNG does not load as RGB16, and QImage equality also depends on the format, so the reference
  // is converted first. A missing file stays a null image through the conversion and is caught by
  // the next line.
  const QImage reference = QImage(golden).convertToFormat(QImage::Format_RGB16);
  ASSERT_FALSE(reference.isNull()) << qPrintable(golden);
  // On a mismatch the drawn page and a difference picture are left in the working directory before
  // the test is marked as failed.
  if (page != reference) {
    page.save("s52_instructions.actual.png", "PNG");
    TavTest::Difference(page, reference).save("s52_instructions.diff.png", "PNG");
    ADD_FAILURE() << "the page differs from " << qPrintable(golden) << "; see s52_instructions.actual.png in "
                  << qPrintable(QDir::currentPath());
  }
}

}  // namespace
