// Golden page of line and area drawing, 800 × 480 RGB16: depth areas shaded by the view's
// bands with seam pens where neighbours share a colour, an area with a hole, cased lines,
// dashed lines whose chains start their dashes at their own offsets, and a line-image chain.
// No text and no antialiasing, so the page must match exactly. A mismatch writes the page and
// its difference beside the test's working directory; ORNAX_UPDATE_GOLDEN=1 rewrites the
// reference (only after a person has looked at it).
#include <QDir>

#include "TavDashLinePatternDefinition.h"
#include "tav_geometry_fixture.h"
#include "tav_golden.h"
#include "source_path.h"

using namespace TavLib;
using namespace TavTest;

namespace {

// Whole-page drawing: tile units 1.875 pixels wide, so the tile's 256 units fill the height.
void DrawPage(QImage& page)
{
  DrawingScene scene;
  // The fixture's line definitions and a dashed one (3).
  scene.presentation->m_lineDefinitions = TavLineDefinitionPtr::create(Blk(
      772, GenTavChart::LineDefinitionsPayload(
               {{.colorIndex = 2, .thickness = 1, .backgroundColorIndex = 1, .backgroundThickness = 3},
                {.colorIndex = 2, .thickness = 1},
                {.backgroundColorIndex = 1, .backgroundThickness = 3},
                {.colorIndex = 2, .thickness = 2, .linePatternIndex = 0}},
               40)));
  scene.presentation->m_lineDefinitions->AddLinePattern(TavLinePatternInterfacePtr(
      new TavDashLinePatternDefinition(Blk(777, GenTavChart::LinePatternsPayload({{.lengths = {4, 2}}})))));
  scene.Rebind();
  TavViewOptions& view = *scene.view;
  view.addDepthAreaMeters(0, 2, QColor(0x40, 0x80, 0xE0));
  view.addDepthAreaMeters(2, 5, QColor(0x80, 0xB0, 0xF0));
  view.addDepthAreaMeters(5, 20, QColor(0xC0, 0xE0, 0xFF));
  view.addDepthAreaMeters(20, 1000, QColor(0xF0, 0xF8, 0xFF));

  QPainter painter(&page);
  painter.scale(1.875, 1.875);
  const auto draw = [&](TavGeometryInterface& g, const FeatureSpec& f) {
    const TavFeaturePtr feature = MakeFeature(f);
    for (int pass = 0; pass < 2; ++pass)
      if (g.Render(painter, Canvas::Scale, scene.assets, feature, {}, {}, pass)) break;
  };
  // Depth areas from the shore outward; 8-10 m and 40-60 m share their band's colour with both
  // neighbouring ranges and get seams, the others do not.
  const struct {
    double x0, x1, shallow, deep;
  } bands[] = {{4, 30, 0, 1}, {30, 60, 1, 3}, {60, 90, 3, 6}, {90, 120, 6, 8}, {120, 150, 8, 10}, {150, 180, 40, 60}};
  for (const auto& b : bands) {
    TavAreaGeometry area(TavGeometryType_Area, {Square(b.x0, 8, b.x1, 120)});
    draw(area, {.area = 0, .shallow = Meters(b.shallow), .deep = Meters(b.deep)});
  }
  TavAreaGeometry holed(TavGeometryType_Area, {Square(190, 8, 250, 120), Square(205, 30, 235, 90, false)});
  draw(holed, {.line = 0, .area = 1});
  TavAreaGeometry beyond(TavGeometryType_Area, {Square(300, 8, 1e6, 120)});  // far past the tile
  draw(beyond, {.line = 2, .area = 0});

  // Cased lines, a dashed one of three chains with their own dash offsets, and a line image.
  TavLineGeometry cased(TavGeometryType_Line, {Chain({{8, 140}, {120, 150}, {200, 140}, {250, 170}})});
  draw(cased, {.line = 0});
  TavLineGeometry dashed(TavGeometryType_Line, {TavChain(0, {QPointF(8, 180), QPointF(400, 180)}, 0, 0, 0.0f),
                                                TavChain(0, {QPointF(8, 195), QPointF(400, 195)}, 0, 0, 1.5f),
                                                TavChain(0, {QPointF(8, 210), QPointF(400, 210)}, 0, 0, -2.0f)});
  draw(dashed, {.line = 3});
  TavQImagePtr image = TavQImagePtr::create(12, 6, QImage::Format_RGB32);
  image->fill(QColor(0x20, 0x90, 0x40));
  for (int y = 0; y < 6; ++y) image->setPixel(y, y, qRgb(0xE0, 0x20, 0x20));
  TavChain(0, {QPointF(20, 235), QPointF(150, 250), QPointF(156, 250), QPointF(400, 230)}, 30.0f, 10.0f, 0.0f)
      .drawLines(painter, image, QPenPtr::create(QColor(189, 62, 175), 1.0), 1.0);
}

}  // namespace

TEST(TavGeometryGolden, LinesAndAreasPage)
{
  QImage page(800, 480, QImage::Format_RGB16);
  page.fill(QColor(Paper));
  DrawPage(page);
  const QString golden = QString::fromStdString(source_path::Source(ORNAX_TAV_GOLDEN_DIR)) + "/lines_and_areas.png";
  if (qEnvironmentVariableIntValue("ORNAX_UPDATE_GOLDEN") == 1) {
    QDir().mkpath(QString::fromStdString(source_path::Source(ORNAX_TAV_GOLDEN_DIR)));
    ASSERT_TRUE(page.save(golden, "PNG"));
  }
  const QImage reference = QImage(golden).convertToFormat(QImage::Format_RGB16);
  ASSERT_FALSE(reference.isNull()) << qPrintable(golden);
  if (page != reference) {
    page.save("lines_and_areas.actual.png", "PNG");
    TavTest::Difference(page, reference).save("lines_and_areas.diff.png", "PNG");
    ADD_FAILURE() << "the page differs from " << qPrintable(golden) << "; see lines_and_areas.actual.png and "
                  << "lines_and_areas.diff.png in " << qPrintable(QDir::currentPath());
  }
}
