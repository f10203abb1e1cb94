// Line and area drawing fixtures: a presentation of five colours, three line and two area
// definitions, its render assets and view options, features of any type and depths, and a
// 256 × 256 image whose painter maps tile units to four pixels each.
#pragma once

#include <QImage>
#include <QPainter>

#include "TavAreaDefinition.h"
#include "TavAreaGeometry.h"
#include "TavColorTable.h"
#include "TavLineDefinition.h"
#include "TavLineGeometry.h"
#include "TavPresentation.h"
#include "TavSettings.h"
#include "TavViewOptions.h"
#include "gen_tavchart_present.h"
#include "tav_feature_fixture.h"
#include "tav_present_fixture.h"

namespace TavTest {

constexpr QRgb Paper = 0xFF303030, White = 0xFFFFFFFF, Red = 0xFFFF0000, Blue = 0xFF0000FF, Green = 0xFF00FF00, Yellow = 0xFFFFFF00,
               Grey = 0xFF808080;

// Line definitions: 0 a red casing 3 wide under a blue hairline, 1 a blue hairline alone, 2 a red
// casing alone. Area definitions: 0 yellow, 1 green. The chart background is grey.
inline TavLib::TavPresentationPtr DrawingPresentation()
{
  using namespace GenTavChart;
  TavLib::TavPresentationPtr p = TavLib::TavPresentationPtr::create(TavLib::TavDictionaryPtr());
  p->m_colorTable = TavLib::TavColorTablePtr::create(Blk(768, ColorTablePayload(0, {0xFF000000, Red, Blue, Green, Yellow, Grey})));
  p->m_lineDefinitions = TavLib::TavLineDefinitionPtr::create(
      Blk(772, LineDefinitionsPayload({{.colorIndex = 2, .thickness = 1, .backgroundColorIndex = 1, .backgroundThickness = 3},
                                       {.colorIndex = 2, .thickness = 1},
                                       {.backgroundColorIndex = 1, .backgroundThickness = 3}},
                                      40)));
  p->m_areaDefinitionTable = QSharedPointer<TavLib::TavAreaDefinition>::create(
      Blk(773, AreaDefinitionsPayload({{.colorIndex = 4}, {.colorIndex = 3}}, 12)));
  p->m_chartBackgroundBrush = TavLib::QBrushPtr::create(QColor(Grey));
  return p;
}

struct DrawingScene {
  DrawingScene()
  {
    view->enableContourLines();
    view->setDepthSources(TavLib::TavDepthSource_ENC | TavLib::TavDepthSource_HD);
    view->setOffsetMeters(0.0);
    view->enableDepthShading();
    assets->m_viewOptions = view;
  }
  // New assets for a presentation whose tables changed: their slots are sized at construction.
  void Rebind()
  {
    assets = TavLib::TavRenderAssetsPtr::create(presentation, settings, QImage());
    assets->m_viewOptions = view;
  }
  TavLib::TavPresentationPtr presentation = DrawingPresentation();
  TavLib::TavViewOptionsPtr view = TavLib::TavViewOptionsPtr::create();
  TavLib::TavSettingsPtr settings = TavLib::TavSettingsPtr::create();
  TavLib::TavRenderAssetsPtr assets = TavLib::TavRenderAssetsPtr::create(presentation, settings, QImage());
};

// A dark 256 × 256 image whose painter draws tile units `scale` pixels wide; with
// Canvas::Scale a line definition's thickness is in tile units.
struct Canvas {
  explicit Canvas(double pixelsPerUnit = 4.0) : image(256, 256, QImage::Format_RGB32), scale(pixelsPerUnit)
  {
    image.fill(Paper);
    painter.begin(&image);
    painter.scale(scale, scale);
  }
  ~Canvas() { painter.end(); }
  QRgb at(double tileX, double tileY) const { return image.pixel(int(tileX * scale), int(tileY * scale)); }
  // The first colour other than the paper's within a pixel of the point, across and down.
  QRgb near(double tileX, double tileY) const
  {
    const int px = int(tileX * scale), py = int(tileY * scale);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (image.pixel(px + dx, py + dy) != Paper) return image.pixel(px + dx, py + dy);
    return Paper;
  }
  bool has(double tileX, double tileY, QRgb colour) const
  {
    const int px = int(tileX * scale), py = int(tileY * scale);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (image.pixel(px + dx, py + dy) == colour) return true;
    return false;
  }
  static constexpr double Scale = 1.0 / 256.0;
  QImage image;
  double scale;
  QPainter painter;
};

inline GenTavChart::Attribute DepthAttribute(TavLib::UInt16 flag, TavLib::TavDepth d)
{
  return {3, flag, 0, GenTavChart::LE(uint32_t(d.value()), 4)};
}
inline TavLib::TavDepth Meters(double m) { return TavLib::TavDepth::FromMeters(m); }
inline TavLib::TavDepth Feet(double ft)
{
  TavLib::TavDepth d;
  d.setFeet(ft);
  return d;
}

struct FeatureSpec {
  int32_t type = 0;
  int32_t line = -1;
  int32_t area = -1;
  TavLib::TavDepth shallow{}, deep{}, depth{};
  int32_t sources = 0;
  uint16_t sourceId = 0;
};

inline TavLib::TavFeaturePtr MakeFeature(const FeatureSpec& s)
{
  GenTavChart::FeatureDefinition d;
  d.featureType = s.type;
  d.lineDefinitionIndex = s.line;
  d.areaDefinitionIndex = s.area;
  d.sourceId = s.sourceId;
  if (s.shallow.IsValid()) d.attributes.push_back(DepthAttribute(TavLib::TavAttributeFlag_TavShallowDepth, s.shallow));
  if (s.deep.IsValid()) d.attributes.push_back(DepthAttribute(TavLib::TavAttributeFlag_TavDeepDepth, s.deep));
  if (s.depth.IsValid()) d.attributes.push_back(DepthAttribute(TavLib::TavAttributeFlag_TavDepth, s.depth));
  if (s.sources != 0)
    d.attributes.push_back({3, TavLib::TavAttributeFlag_DepthSources, 0, GenTavChart::LE(uint32_t(s.sources), 4)});
  return Feature(d);
}

inline TavLib::TavChain Chain(std::initializer_list<QPointF> points, TavLib::byte flags = 0)
{
  return TavLib::TavChain(flags, QVector<QPointF>(points));
}

// A closed square ring of one chain, of positive signed area unless `positive` is false.
inline TavLib::TavRing Square(double x0, double y0, double x1, double y1, bool positive = true)
{
  if (positive) return TavLib::TavRing({Chain({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}})});
  return TavLib::TavRing({Chain({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}})});
}

}  // namespace TavTest
