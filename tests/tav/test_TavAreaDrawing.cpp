// Area drawing: fills, depth shading with seam pens, outlines per pass, the presentation form,
// ring polygons, depth colours, points far outside the tile, and a run of fills through a keeper.
#include <cmath>
#include <functional>

#include "TavPainterStateSaver.h"
#include "tav_geometry_fixture.h"

using namespace TavLib;
using namespace TavTest;

namespace {

// A square from 16 to 48 tile units; its fill is read at its middle, its outline just outside
// its right edge (where a casing or a seam pen of one tile unit reaches).
TavAreaGeometry Box() { return TavAreaGeometry(TavGeometryType_Area, {Square(16, 16, 48, 48)}); }

// What one Render call should answer and leave behind: true means the area is finished, false that
// it needs pass 1. The edge colour is sampled just outside the square for pass 0 and around its
// border for pass 1.
struct AreaPass {
  bool result;
  QRgb inside, edge;
};

// Both limits are in metres whatever depth unit the view shows.
void Band(TavViewOptions& v, double shallow, double deep, QRgb colour) { v.addDepthAreaMeters(shallow, deep, QColor(colour)); }

}  // namespace

// Each row gives a feature, an optional change to the view and the expected outcome. Fields a row
// does not name keep the defaults of FeatureSpec, so a row shows just what matters to it.
TEST(TavAreaDrawing, PassesOfEveryAreaKind)
{
  const struct {
    const char* name;
    FeatureSpec feature;
    // nullptr makes an empty function, which leaves the view's defaults in place.
    std::function<void(TavViewOptions&)> view;
    AreaPass pass0, pass1;  // pass 1 is drawn only after a pass 0 that answered false
  } cases[] = {
      {"fill only", {.area = 0}, nullptr, {true, Yellow, Paper}, {}},
      {"fill with a cased outline", {.line = 0, .area = 0}, nullptr, {false, Yellow, Red}, {true, Paper, Blue}},
      {"fill with a casing only", {.line = 2, .area = 1}, nullptr, {true, Green, Red}, {}},
      {"outline only", {.line = 1}, nullptr, {false, Paper, Paper}, {true, Paper, Blue}},
      {"depth area in its band", {.area = 0, .shallow = Meters(2), .deep = Meters(5)},
       [](TavViewOptions& v) { Band(v, 0, 10, Blue); }, {true, Blue, Paper}, {}},
      {"depth area sharing its neighbours' colour: seam", {.area = 0, .shallow = Meters(3), .deep = Meters(5)},
       [](TavViewOptions& v) { Band(v, 0, 10, Blue); }, {true, Blue, Blue}, {}},
      {"no seam at a shallow depth of 0", {.area = 0, .shallow = Meters(0), .deep = Meters(2)},
       [](TavViewOptions& v) { Band(v, -10, 10, Blue); }, {true, Blue, Paper}, {}},
      {"no band nor neighbours: background with seam", {.area = 0, .shallow = Meters(20), .deep = Meters(30)},
       [](TavViewOptions& v) { Band(v, 0, 10, Blue); }, {true, Grey, Grey}, {}},
      {"HD depth area under ENC depths only",
       {.line = 0, .area = 0, .shallow = Meters(2), .deep = Meters(5), .sources = TavDepthSource_HD},
       [](TavViewOptions& v) {
         // The band would match these depths, so Paper inside shows that the source setting
         // suppresses the fill. The outline goes too: the answer is true at once, although the
         // feature has a line.
         Band(v, 0, 10, Blue);
         v.setDepthSources(TavDepthSource_ENC);
       },
       {true, Paper, Paper}, {}},
      {"HD depth area with no depth source shown",
       {.area = 0, .shallow = Meters(2), .deep = Meters(5), .sources = TavDepthSource_HD},
       [](TavViewOptions& v) {
         Band(v, 0, 10, Blue);
         // With no source at all the area is not left out as in the case before: it gets the grey
         // background, and neither the band's blue nor a seam.
         v.setDepthSources(0);
       },
       {true, Grey, Paper}, {}},
      {"S-57 depth area without ENC depths, drying",
       {.type = TavFeatureTypes_ENC_DEPARE, .area = 0, .shallow = Meters(-1), .deep = Meters(2)},
       [](TavViewOptions& v) {
         // With ENC depths off, the sign of the shallow depth decides: -1 m dries and takes the
         // brush set here, while 1 m in the next case stays grey.
         v.setDepthSources(TavDepthSource_HD);
         v.setLandaBrush(QBrushPtr::create(QColor(Green)));
       },
       {true, Green, Paper}, {}},
      {"S-57 depth area without ENC depths, wet",
       {.type = TavFeatureTypes_ENC_DEPARE, .area = 0, .shallow = Meters(1), .deep = Meters(2)},
       [](TavViewOptions& v) {
         v.setDepthSources(TavDepthSource_HD);
         // The same brush is set although it should not be used, so grey proves that a wet area
         // passes it by.
         v.setLandaBrush(QBrushPtr::create(QColor(Green)));
       },
       {true, Grey, Paper}, {}},
      {"depth area in feet shades as whole feet", {.area = 0, .shallow = Feet(5.9), .deep = Feet(11.2)},
       [](TavViewOptions& v) {
         v.setDepthUnitsFeet();
         // The band is looked up by the shallow depth. 5.9 lies above 5.5, and rounding would give
         // 6, so blue appears only if the depth is cut to 5 feet.
         v.addDepthAreaFeet(5, 5.5, QColor(Blue));
       },
       {true, Blue, Paper}, {}},
      {"the same in metres misses the band", {.area = 0, .shallow = Feet(5.9), .deep = Feet(11.2)},
       [](TavViewOptions& v) {
         // In metres the depth is not cut to whole feet, so 5.9 stays above the band's 5.5 and the
         // area falls back to the background with its seam.
         v.setDepthUnitsMeters();
         v.addDepthAreaFeet(5, 5.5, QColor(Blue));
       },
       {true, Grey, Grey}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case keeps one case's bands and sources out of the next.
    DrawingScene scene;
    // Calling an empty function would throw, hence the check; the view has to be set before the
    // first Render.
    if (c.view) c.view(*scene.view);
    const TavFeaturePtr feature = MakeFeature(c.feature);
    TavAreaGeometry area = Box();
    Canvas first;
    EXPECT_EQ(area.Render(first.painter, Canvas::Scale, scene.assets, feature, {}, {}, 0), c.pass0.result);
    EXPECT_EQ(first.at(32, 32), c.pass0.inside);
    // 0.3 units beyond the square the fill no longer reaches, so any colour here comes from a
    // casing or a seam pen.
    EXPECT_EQ(first.at(48.3, 32), c.pass0.edge);
    // After true there is no second pass, and the row's pass 1 holds only default values that must
    // not be compared.
    if (c.pass0.result) continue;
    // A fresh canvas shows what pass 1 draws by itself: the middle stays Paper, so the fill is not
    // repeated.
    Canvas second;
    EXPECT_EQ(area.Render(second.painter, Canvas::Scale, scene.assets, feature, {}, {}, 1), c.pass1.result);
    EXPECT_EQ(second.at(32, 32), c.pass1.inside);
    EXPECT_EQ(second.near(48, 32), c.pass1.edge);
  }
}

TEST(TavAreaDrawing, RingsMakeOneOddEvenPath)
{
  const TavRing ring({Chain({{0, 0}, {10, 0}}), Chain({{10, 0}, {10, 10}, {0, 10}}, TavChainFlags_Masked),
                      Chain({{0, 10}, {0, 0}})});
  // Neighbouring chains share their end point, which is kept once: 2 + 3 + 2 points less the 2
  // shared ones leave 5.
  EXPECT_EQ(ring.toQPolygonF(), QPolygonF({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})) << "masked chains included";

  // One list filled from ring after ring: a ring of one chain hands out that chain's points,
  // which the next ring's joining must leave as they were.
  const QVector<QPointF> own{{1, 1}, {2, 2}, {3, 1}};
  const TavRing single({TavChain(0, own)});
  // Empty chains at the front and between the others add nothing and must not upset the joining: 2
  // + 2 points less the shared (6, 5) leave 3.
  const TavRing withEmpty({TavChain(), Chain({{5, 5}, {6, 5}}), TavChain(), Chain({{6, 5}, {5, 6}})});
  const TavRing empty({TavChain(), TavChain()});
  const struct {
    const TavRing& ring;
    QPolygonF points;
  } rings[] = {{single, own},
               {ring, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
               {single, own},
               {withEmpty, {{5, 5}, {6, 5}, {5, 6}}},
               {single, own},
               {empty, {}},
               {withEmpty, {{5, 5}, {6, 5}, {5, 6}}}};
  // Never cleared between rings, so each call has to replace the content; the empty ring must
  // leave no points of the one before.
  QPolygonF reused;
  for (const auto& r : rings) {
    r.ring.toQPolygonF(reused);
    EXPECT_EQ(reused, r.points);
  }
  // Checked at the source too: the chain itself is unchanged after all the reuse.
  EXPECT_EQ(single.m_chains.front().m_points, own);

  DrawingScene scene;
  // Under the odd-even rule (32, 32) lies within two rings and so outside, while (12, 12) lies
  // within the outer one only.
  TavAreaGeometry holed(TavGeometryType_Area, {Square(8, 8, 56, 56), Square(24, 24, 40, 40, false)});
  Canvas canvas;
  EXPECT_TRUE(holed.Render(canvas.painter, Canvas::Scale, scene.assets, MakeFeature({.area = 0}), {}, {}, 0));
  EXPECT_EQ(canvas.at(12, 12), Yellow);
  EXPECT_EQ(canvas.at(32, 32), Paper) << "the inner ring cuts a hole whatever its direction";
  EXPECT_EQ(canvas.painter.brush().style(), Qt::NoBrush) << "the painter is left as it was";

  // The masked chain fills but is not stroked.
  TavAreaGeometry partly(TavGeometryType_Area, {TavRing({Chain({{16, 16}, {48, 16}}),
                                                         Chain({{48, 16}, {48, 48}}, TavChainFlags_Masked),
                                                         Chain({{48, 48}, {16, 48}, {16, 16}})})});
  Canvas outline;
  EXPECT_TRUE(partly.Render(outline.painter, Canvas::Scale, scene.assets, MakeFeature({.line = 2}), {}, {}, 0));
  // The right side is the masked chain and stays bare; the top side belongs to a chain that is
  // stroked.
  EXPECT_EQ(outline.near(48, 32), Paper);
  EXPECT_EQ(outline.near(32, 16), Red);
}

TEST(TavAreaDrawing, PresentationFormDrawsFillAndOutlineAtOnce)
{
  DrawingScene scene;
  TavAreaGeometry area = Box();
  Canvas canvas;
  EXPECT_TRUE(area.Render(canvas.painter, Canvas::Scale, scene.presentation, MakeFeature({.line = 0, .area = 1}), {}, 0));
  EXPECT_EQ(canvas.at(32, 32), Green);
  EXPECT_TRUE(canvas.has(48, 32, Blue)) << "foreground over the casing";
  // 0.6 units out is past the foreground's half width but still on the wider casing.
  EXPECT_EQ(canvas.at(48.6, 32), Red);
  // Without a presentation or a feature the answer is still true, so a caller is not asked for
  // another pass.
  EXPECT_TRUE(area.Render(canvas.painter, Canvas::Scale, TavPresentationPtr(), MakeFeature({.area = 1}), {}, 0));
  EXPECT_TRUE(area.Render(canvas.painter, Canvas::Scale, scene.assets, TavFeaturePtr(), {}, {}, 0));
}

TEST(TavAreaDrawing, DepthToColour)
{
  // The settings' defaults: (255, 204, 153) at 0 ft to (255, 128, 0) at 10000 ft.
  DrawingScene scene;
  // Depths outside the range take the nearer end's colour, and an unset depth that of 0 ft. 5000
  // ft is halfway: green (204 + 128) / 2 = 166, blue 153 / 2 = 76.5, rounded to 77.
  const struct {
    TavDepth depth;
    QColor colour;
  } cases[] = {{Feet(0), QColor(255, 204, 153)},   {Feet(-3), QColor(255, 204, 153)},
               {Feet(10000), QColor(255, 128, 0)}, {Feet(40000), QColor(255, 128, 0)},
               {Feet(5000), QColor(255, 166, 77)},  {TavDepth(), QColor(255, 204, 153)}};
  for (const auto& c : cases)
    EXPECT_EQ(TavAreaGeometry::depthToColor(c.depth, scene.assets), c.colour) << c.depth.value();
  // Without assets the default colours apply, so the result is the same as with the scene's
  // settings.
  EXPECT_EQ(TavAreaGeometry::depthToColor(Feet(5000), TavRenderAssetsPtr()), QColor(255, 166, 77));
}

TEST(TavAreaDrawing, PointsFarOutsideTheTileAreDroppedOrLimited)
{
  const double nan = std::nan("");
  DrawingScene scene;
  // The NaN point is dropped and the two at 1e30 are pulled in to a limit, which leaves a band
  // from x = 16 past the right edge, between y = 16 and 48.
  TavAreaGeometry area(TavGeometryType_Area,
                       {TavRing({Chain({{16, 16}, {nan, 3}, {1e30, 16}, {1e30, 48}, {16, 48}, {16, 16}})})});
  Canvas canvas;
  EXPECT_TRUE(area.Render(canvas.painter, Canvas::Scale, scene.assets, MakeFeature({.area = 0}), {}, {}, 0));
  EXPECT_EQ(canvas.at(60, 32), Yellow);
  EXPECT_EQ(canvas.at(12, 32), Paper);
}

// A run of fills through the tile's keeper gives the pixels of the same fills each in a saver of
// its own: a fill without an origin of its own takes the painter's origin of before the run,
// not the one a fill before it moved to; at its end the painter's pen, brush and origin are back.
TEST(TavAreaDrawing, KeptFillsDrawAsSavedOnes)
{
  // The shift of (3, 1) used below is not a whole 5 by 3 tile, so a pattern drawn from the wrong
  // origin gives different pixels.
  QImage texture(5, 3, QImage::Format_RGB32);
  texture.fill(Blue);
  texture.setPixel(0, 0, Red);
  texture.setPixel(2, 1, Green);
  const QBrush pattern(texture), plain{QColor(Yellow)};
  const QPointF moved(3, 1);
  const struct {
    const QBrush* brush;
    const QPointF* origin;
    // The second fill would show an origin left by the first; the last one shows whether the
    // pattern and origin are right again after a plain brush.
    QRect rect;
  } fills[] = {{&pattern, &moved, QRect(0, 0, 40, 40)},
               {&pattern, nullptr, QRect(40, 0, 40, 40)},
               {&plain, nullptr, QRect(0, 40, 20, 20)},
               {&pattern, nullptr, QRect(40, 40, 40, 40)}};
  const QPen pen(QColor(Green), 3);
  // Without the transform the rectangles fall on whole pixels. The pen and brush are not the
  // painter's defaults, so putting them back can be told from merely resetting them.
  const auto start = [&](Canvas& canvas) {
    canvas.painter.resetTransform();
    canvas.painter.setPen(pen);
    canvas.painter.setBrush(plain);
  };
  Canvas saved(1.0), kept(1.0);
  start(saved);
  start(kept);
  for (const auto& f : fills) {
    // Destroyed at the end of each turn, so every fill starts from the painter's own pen, brush
    // and origin.
    TavPainterFillSaver saver(saved.painter);
    saved.painter.setBrush(*f.brush);
    saved.painter.setPen(Qt::NoPen);
    if (f.origin != nullptr) saved.painter.setBrushOrigin(*f.origin);
    saved.painter.drawRect(f.rect);
  }
  {
    // The inner scope ends the keeper before the last checks, which look at what its destructor
    // leaves.
    TavPainterPenKeeper keeper(kept.painter);
    for (const auto& f : fills) {
      // No pen is set here as in the loop above; the images can only match if fill itself turns
      // off the wide green pen.
      keeper.fill(*f.brush, f.origin);
      kept.painter.drawRect(f.rect);
    }
    // A pen is taken after the fills, so restore has to undo both kinds of change.
    keeper.use(QPen(QColor(Red), 1));
    keeper.restore();
    EXPECT_EQ(kept.painter.pen(), pen);
    EXPECT_EQ(kept.painter.brush(), plain);
    EXPECT_EQ(kept.painter.brushOrigin(), QPoint(0, 0));
    // Used again after restore, and the origin moved once more, so that the destructor has
    // something to put back. Nothing is drawn, so the image comparison is not affected.
    keeper.fill(pattern, &moved);
  }
  EXPECT_EQ(kept.painter.brushOrigin(), QPoint(0, 0)) << "put back at the keeper's end too";
  EXPECT_EQ(kept.image, saved.image);
}
