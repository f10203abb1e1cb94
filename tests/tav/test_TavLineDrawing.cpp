// Line drawing: which pen each pass strokes for every line kind, contour colours, dash phases
// per chain, line images along chains, and points far outside the tile.
#include <cmath>
#include <functional>

#include "TavException.h"
#include "TavGeometryPaths.h"
#include "tav_geometry_fixture.h"

using namespace TavLib;
using namespace TavTest;

namespace {

// A horizontal line across the tile at y 32; its colour is read at its middle.
TavLineGeometry Across() { return TavLineGeometry(TavGeometryType_Line, {Chain({{4, 32}, {60, 32}})}); }

struct Pass {
  bool result;
  QRgb colour;  // at the line's middle; Paper: nothing drawn
};

}  // namespace

TEST(TavLineDrawing, PassesOfEveryLineKind)
{
  const QRgb encContour = qRgb(0, 45, 100);
  const struct {
    const char* name;
    FeatureSpec feature;
    std::function<void(TavViewOptions&)> view;
    Pass pass0, pass1;  // pass 1 is drawn only after a pass 0 that answered false
  } cases[] = {
      {"cased line", {.line = 0}, nullptr, {false, Red}, {true, Blue}},
      {"foreground only", {.line = 1}, nullptr, {false, Paper}, {true, Blue}},
      {"casing only", {.line = 2}, nullptr, {false, Red}, {true, Paper}},
      {"no line definition", {.line = -1}, nullptr, {true, Paper}, {}},
      {"chart contour hidden", {.type = TavFeatureTypes_TarnvaleContour, .line = 0},
       [](TavViewOptions& v) { v.disableContourLines(); }, {true, Paper}, {}},
      {"chart contour in the contour colour", {.type = TavFeatureTypes_TarnvaleContour, .line = 0},
       [](TavViewOptions& v) { v.setContourLinesColor(0x00FF00); }, {false, Green}, {true, Green}},
      {"chart contour outside the depth filter", {.type = TavFeatureTypes_TarnvaleContour, .line = 1, .depth = Meters(20)},
       [](TavViewOptions& v) { v.addDepthFilter(TavFeatureTypes_TarnvaleContour, {Meters(5), Meters(10)}); },
       {true, Paper}, {}},
      {"chart contour coloured by its depth", {.type = TavFeatureTypes_TarnvaleContour, .line = 1, .depth = Meters(4)},
       [](TavViewOptions& v) {
         v.enableContourLinesColorByDepth();
         v.addDepthAreaMeters(3, 5, QColor(Blue));
         v.setContourLinesColor(0x00FF00);
       },
       {false, Paper}, {true, Blue}},
      {"depth contour keeps the contour colour", {.type = TavFeatureTypes_DepthContour, .line = 1, .depth = Meters(4)},
       [](TavViewOptions& v) {
         v.enableContourLinesColorByDepth();
         v.addDepthAreaMeters(3, 5, QColor(Blue));
         v.setContourLinesColor(0x00FF00);
       },
       {false, Paper}, {true, Green}},
      {"ENC contour pen in both passes", {.type = TavFeatureTypes_ENC_DEPCNT, .line = -1},
       [](TavViewOptions& v) { v.enableContourLinesColorByDepth(); }, {false, encContour}, {true, encContour}},
      {"S-57 depth contour white in both passes",
       {.type = TavFeatureTypes_ENC_LINE, .line = 0, .sourceId = TavEncObjl_DEPCNT},
       [](TavViewOptions& v) { v.enableContourLinesColorByDepth(); }, {false, White}, {true, White}},
      {"HD boundary without fishing boundaries",
       {.type = TavFeatureTypes_InternalBoundary, .line = 0, .sources = TavDepthSource_HD}, nullptr, {true, Paper}, {}},
      {"HD boundary with fishing boundaries",
       {.type = TavFeatureTypes_InternalBoundary, .line = 0, .sources = TavDepthSource_HD},
       [](TavViewOptions& v) { v.enableFishingBoundaries(); }, {false, Red}, {true, Blue}},
      {"HD boundary with fishing boundaries, ENC depths only",
       {.type = TavFeatureTypes_InternalBoundary, .line = 0, .sources = TavDepthSource_HD},
       [](TavViewOptions& v) {
         v.enableFishingBoundaries();
         v.setDepthSources(TavDepthSource_ENC);
       },
       {true, Paper}, {}},
      {"ENC boundary without fishing boundaries", {.type = TavFeatureTypes_InternalBoundary, .line = 1}, nullptr,
       {false, Paper}, {true, Blue}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingScene scene;
    if (c.view) c.view(*scene.view);
    const TavFeaturePtr feature = MakeFeature(c.feature);
    TavLineGeometry line = Across();
    Canvas first;
    EXPECT_EQ(line.Render(first.painter, Canvas::Scale, scene.assets, feature, {}, {}, 0), c.pass0.result);
    EXPECT_EQ(first.near(32, 32), c.pass0.colour);
    if (c.pass0.result) continue;
    Canvas second;
    EXPECT_EQ(line.Render(second.painter, Canvas::Scale, scene.assets, feature, {}, {}, 1), c.pass1.result);
    EXPECT_EQ(second.near(32, 32), c.pass1.colour);
  }
}

TEST(TavLineDrawing, NullInputsAndThePresentationForm)
{
  DrawingScene scene;
  TavLineGeometry line = Across();
  Canvas canvas;
  EXPECT_TRUE(line.Render(canvas.painter, Canvas::Scale, TavRenderAssetsPtr(), MakeFeature({.line = 0}), {}, {}, 0));
  EXPECT_TRUE(line.Render(canvas.painter, Canvas::Scale, scene.assets, TavFeaturePtr(), {}, {}, 0));
  EXPECT_TRUE(line.Render(canvas.painter, Canvas::Scale, scene.assets, MakeFeature({.line = 0}), {}, {}, 2));
  EXPECT_EQ(canvas.near(32, 32), Paper);

  const struct {
    int line, pass;
    Pass expected;
  } cases[] = {{0, 0, {false, Red}}, {0, 1, {true, Blue}}, {1, 0, {false, Paper}}, {2, 1, {true, Paper}}, {-1, 0, {true, Paper}}};
  for (const auto& c : cases) {
    Canvas drawn;
    EXPECT_EQ(line.Render(drawn.painter, Canvas::Scale, scene.presentation, MakeFeature({.line = c.line}), {}, c.pass),
              c.expected.result)
        << c.line << " " << c.pass;
    EXPECT_EQ(drawn.near(32, 32), c.expected.colour) << c.line << " " << c.pass;
  }
}

TEST(TavLineDrawing, EachChainStartsItsDashesAtItsOwnOffset)
{
  QPen pen(QColor(Blue), 1.0, Qt::CustomDashLine, Qt::FlatCap);
  pen.setDashPattern({4, 4});
  const TavChain late(0, {QPointF(0, 20), QPointF(64, 20)}, 0, 0, 4.0f);
  const TavChain early(0, {QPointF(0, 10), QPointF(64, 10)}, 0, 0, -1.0f);
  EXPECT_EQ(TavGeometryPaths::chainPen(pen, late).dashOffset(), 4.0);
  EXPECT_EQ(TavGeometryPaths::chainPen(pen, early).dashOffset(), 7.0) << "moved on by one period";
  EXPECT_EQ(TavGeometryPaths::chainPen(QPen(Qt::red), late).dashOffset(), 0.0) << "solid pens are copied as they are";

  Canvas canvas(1.0);
  const TavChain plain(0, {QPointF(0, 10), QPointF(64, 10)}, 0, 0, 0.0f);
  TavGeometryPaths::strokeChains(canvas.painter, {plain, late}, pen);
  EXPECT_EQ(pen.dashOffset(), 0.0) << "the pen handed in is not changed";
  EXPECT_EQ(canvas.near(2, 10), Blue);
  EXPECT_EQ(canvas.near(2, 20), Paper);
  EXPECT_EQ(canvas.near(6, 10), Paper);
  EXPECT_EQ(canvas.near(6, 20), Blue);
}

// Line images: 30 units long, a red first third and a blue rest.
class TavLineImage : public ::testing::Test {
 protected:
  TavLineImage() : image(TavQImagePtr::create(30, 4, QImage::Format_RGB32))
  {
    image->fill(Blue);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 10; ++x) image->setPixel(x, y, Red);
  }
  TavQImagePtr image;
};

TEST_F(TavLineImage, SegmentRepeatsTheImageAndCutsTheLast)
{
  Canvas canvas(1.0);
  const TavChain chain(0, {});
  float phase = 0.0f;
  chain.drawLines(canvas.painter, image, QLineF(0, 20, 100, 20), phase, 1.0);
  EXPECT_NEAR(phase, 1.0 / 3.0, 1e-5) << "three images and a third";
  for (int start : {0, 30, 60, 90}) EXPECT_EQ(canvas.at(start + 5, 20), Red) << start;
  for (int start : {0, 30, 60}) EXPECT_EQ(canvas.at(start + 20, 20), Blue) << start;
  EXPECT_EQ(canvas.at(102, 20), Paper) << "cut where the segment ends";
  EXPECT_EQ(canvas.at(50, 17), Paper) << "centred across the line, 4 high";
  EXPECT_EQ(canvas.at(50, 18), Blue);
}

TEST_F(TavLineImage, ChainsCutLongExtensionsAndDrawShortSegmentsWithThePen)
{
  const struct {
    float extension;
    int firstDrawn;  // x where the drawing starts, of a chain starting at 100
  } cases[] = {{70.0f, 90}, {50.0f, 50}, {0.0f, 100}};
  for (const auto& c : cases) {
    Canvas canvas(1.0);
    const TavChain chain(0, {QPointF(100, 20), QPointF(200, 20)}, c.extension, 0.0f, 0.0f);
    chain.drawLines(canvas.painter, image, QPenPtr::create(QColor(Green)), 1.0);
    EXPECT_EQ(canvas.at(c.firstDrawn - 2, 20), Paper) << c.extension;
    EXPECT_EQ(canvas.at(c.firstDrawn + 2, 20), Red) << c.extension;
  }

  Canvas canvas(1.0);
  const QColor dash(189, 62, 175);
  const TavChain shortOne(0, {QPointF(10, 40), QPointF(30, 40), QPointF(130, 40)});
  shortOne.drawLines(canvas.painter, image, QPenPtr::create(dash, 1.0), 1.0);
  EXPECT_EQ(canvas.near(20, 40), dash.rgb()) << "shorter than one image: a plain line";
  EXPECT_EQ(canvas.at(35, 40), Red) << "the long segment repeats the image";
  EXPECT_EQ(canvas.painter.pen().color(), QColor(Qt::black)) << "the painter is left as it was";

  ExpectThrow<TavException>([&] { TavChain(0, {QPointF(1, 1)}).drawLines(canvas.painter, image, {}, 1.0); },
                             "Insufficient points");
  TavChain(TavChainFlags_Masked, {QPointF(1, 1)}).drawLines(canvas.painter, image, {}, 1.0);  // nothing to draw
}

TEST(TavLineDrawing, PointsFarOutsideTheTileAreDroppedOrLimited)
{
  const double nan = std::nan("");
  const QVector<QPointF> safe =
      TavGeometryPaths::paintable(QVector<QPointF>{QPointF(nan, 1), QPointF(5, 6), QPointF(1e30, -1e30), QPointF(INFINITY, 0)});
  ASSERT_EQ(safe.size(), 2);
  EXPECT_EQ(safe[0], QPointF(5, 6));
  EXPECT_EQ(safe[1], QPointF(1280, -1024)) << "the tile and four tile widths around it";
  const QVector<QPointF> inside{QPointF(-1024, 1280), QPointF(0.5, -3)};
  EXPECT_EQ(TavGeometryPaths::paintable(inside), inside) << "points on the limits are kept as they are";

  DrawingScene scene;
  TavLineGeometry line(TavGeometryType_Line, {Chain({{nan, nan}, {4, 32}, {1e30, 32}})});
  Canvas canvas;
  EXPECT_TRUE(line.Render(canvas.painter, Canvas::Scale, scene.assets, MakeFeature({.line = 1}), {}, {}, 1));
  EXPECT_EQ(canvas.near(60, 32), Blue);
  EXPECT_EQ(canvas.near(2, 32), Paper);
}
