// View options: depth bands, the depth brush, feature filtering and the change classes.
#include "TavViewOptions.h"

#include <QBrush>

#include "TavException.h"

#include <iterator>

namespace TavLib {

TavViewOptions::TavViewOptions() : m_shallowWaterBrush(new QBrush(Qt::red, Qt::SolidPattern)) {}

void TavViewOptions::clear()
{
  clearDepthAreas();
  clearDepthHighlights();
  m_spotSoundingVisible = false;
  m_offset = TavDepth();
}

static QColor s_opaque(int rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255); }

void TavViewOptions::setShallowWaterColor(int rgb)
{
  m_shallowWaterBrush = QBrushPtr(new QBrush(s_opaque(rgb), Qt::SolidPattern));
}

void TavViewOptions::setContourLinesColor(int rgb) { m_contourLinesColor = s_opaque(rgb); }

void TavViewOptions::SetContourIntervalInMeters(double meters)
{
  m_previousContourInterval = m_contourInterval;
  m_contourInterval.setMeters(meters);
}

void TavViewOptions::SetContourIntervalInFeet(double feet)
{
  m_previousContourInterval = m_contourInterval;
  m_contourInterval.setFeet(feet);
}

void TavViewOptions::setSymbolScaleFactor(float factor)
{
  m_scaleFactorChanged = factor != m_symbolScaleFactor;
  m_symbolScaleFactor = factor;
}

// ---- depth bands ----

static TavDepth s_feet(double feet)
{
  TavDepth d;
  d.setFeet(feet);
  return d;
}

static TavDepth s_meters(double meters) { return TavDepth::FromMeters(meters); }

static QColor s_rgba(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
  QColor color;
  color.setRgb(r, g, b, a);
  return color;
}

static TavDepthRangeShading s_band(TavDepthRange range, QColor color)
{
  return TavDepthRangeShading{range, QBrushPtr::create(color, Qt::SolidPattern)};
}

static void s_add(TavDepthRangeShadings& list, TavDepth shallow, TavDepth deep, QColor color)
{
  list.m_shadings.push_back(s_band(TavDepthRange(shallow, deep), color));
}

static void s_set(TavDepthRangeShadings& list, int index, TavDepth shallow, TavDepth deep, QColor color)
{
  if (index < 0 || index >= static_cast<int>(list.m_shadings.size())) throw TavException("Out of range");
  list.m_shadings[index] = s_band(TavDepthRange(shallow, deep), color);
}

void TavViewOptions::addDepthArea(double shallow, double deep, QColor color)
{
  s_add(m_depthAreas, TavDepth(shallow), TavDepth(deep), color);
}
void TavViewOptions::addDepthArea(double shallow, double deep, unsigned char r, unsigned char g, unsigned char b,
                                  unsigned char a)
{
  s_add(m_depthAreas, TavDepth(shallow), TavDepth(deep), s_rgba(r, g, b, a));
}
void TavViewOptions::addDepthArea(TavDepthRange range, QColor color)
{
  s_add(m_depthAreas, range.m_shallow, range.m_deep, color);
}
void TavViewOptions::addDepthAreaFeet(double shallow, double deep, QColor color)
{
  s_add(m_depthAreas, s_feet(shallow), s_feet(deep), color);
}
void TavViewOptions::addDepthAreaFeet(double shallow, double deep, unsigned char r, unsigned char g, unsigned char b,
                                      unsigned char a)
{
  s_add(m_depthAreas, s_feet(shallow), s_feet(deep), s_rgba(r, g, b, a));
}
void TavViewOptions::addDepthAreaMeters(double shallow, double deep, QColor color)
{
  s_add(m_depthAreas, s_meters(shallow), s_meters(deep), color);
}
void TavViewOptions::addDepthAreaMeters(double shallow, double deep, unsigned char r, unsigned char g,
                                        unsigned char b, unsigned char a)
{
  s_add(m_depthAreas, s_meters(shallow), s_meters(deep), s_rgba(r, g, b, a));
}
void TavViewOptions::addDepthAreaMeters(double shallow, unsigned char r, unsigned char g, unsigned char b,
                                        unsigned char a)
{
  s_add(m_depthAreas, s_meters(shallow), TavDepth(TavDepth::maxDepthValue), s_rgba(r, g, b, a));
}
void TavViewOptions::addDepthHighlight(double shallow, double deep, QColor color)
{
  s_add(m_depthHighlights, TavDepth(shallow), TavDepth(deep), color);
}
void TavViewOptions::addDepthHighlight(double shallow, double deep, unsigned char r, unsigned char g,
                                       unsigned char b, unsigned char a)
{
  s_add(m_depthHighlights, TavDepth(shallow), TavDepth(deep), s_rgba(r, g, b, a));
}
void TavViewOptions::addDepthHighlight(TavDepthRange range, QColor color)
{
  s_add(m_depthHighlights, range.m_shallow, range.m_deep, color);
}
void TavViewOptions::addDepthHighlightFeet(double shallow, double deep, QColor color)
{
  s_add(m_depthHighlights, s_feet(shallow), s_feet(deep), color);
}
void TavViewOptions::addDepthHighlightFeet(double shallow, double deep, unsigned char r, unsigned char g,
                                           unsigned char b, unsigned char a)
{
  s_add(m_depthHighlights, s_feet(shallow), s_feet(deep), s_rgba(r, g, b, a));
}
void TavViewOptions::addDepthHighlightMeters(double shallow, double deep, QColor color)
{
  s_add(m_depthHighlights, s_meters(shallow), s_meters(deep), color);
}
void TavViewOptions::addDepthHighlightMeters(double shallow, double deep, unsigned char r, unsigned char g,
                                             unsigned char b, unsigned char a)
{
  s_add(m_depthHighlights, s_meters(shallow), s_meters(deep), s_rgba(r, g, b, a));
}
void TavViewOptions::addDepthHighlightMeters(double shallow, unsigned char r, unsigned char g, unsigned char b,
                                             unsigned char a)
{
  s_add(m_depthHighlights, s_meters(shallow), TavDepth(TavDepth::maxDepthValue), s_rgba(r, g, b, a));
}
void TavViewOptions::setDepthArea(int index, TavDepthRange range, QColor color)
{
  s_set(m_depthAreas, index, range.m_shallow, range.m_deep, color);
}
void TavViewOptions::setDepthAreaFeet(int index, double shallow, double deep, QColor color)
{
  s_set(m_depthAreas, index, s_feet(shallow), s_feet(deep), color);
}
void TavViewOptions::setDepthAreaFeet(int index, double shallow, double deep, unsigned char r, unsigned char g,
                                      unsigned char b, unsigned char a)
{
  s_set(m_depthAreas, index, s_feet(shallow), s_feet(deep), s_rgba(r, g, b, a));
}
void TavViewOptions::setDepthAreaMeters(int index, double shallow, double deep, QColor color)
{
  s_set(m_depthAreas, index, s_meters(shallow), s_meters(deep), color);
}
void TavViewOptions::setDepthAreaMeters(int index, double shallow, double deep, unsigned char r, unsigned char g,
                                        unsigned char b, unsigned char a)
{
  s_set(m_depthAreas, index, s_meters(shallow), s_meters(deep), s_rgba(r, g, b, a));
}
void TavViewOptions::setDepthHighlight(int index, TavDepthRange range, QColor color)
{
  s_set(m_depthHighlights, index, range.m_shallow, range.m_deep, color);
}
void TavViewOptions::setDepthHighlightFeet(int index, double shallow, double deep, QColor color)
{
  s_set(m_depthHighlights, index, s_feet(shallow), s_feet(deep), color);
}
void TavViewOptions::setDepthHighlightFeet(int index, double shallow, double deep, unsigned char r,
                                           unsigned char g, unsigned char b, unsigned char a)
{
  s_set(m_depthHighlights, index, s_feet(shallow), s_feet(deep), s_rgba(r, g, b, a));
}
void TavViewOptions::setDepthHighlightMeters(int index, double shallow, double deep, QColor color)
{
  s_set(m_depthHighlights, index, s_meters(shallow), s_meters(deep), color);
}
void TavViewOptions::setDepthHighlightMeters(int index, double shallow, double deep, unsigned char r,
                                             unsigned char g, unsigned char b, unsigned char a)
{
  s_set(m_depthHighlights, index, s_meters(shallow), s_meters(deep), s_rgba(r, g, b, a));
}

// ---- depth brush and feature filter ----

// A highlight band (hs, hd) matches an area from shallow to deep when it holds both ends, or
// overlaps the area's shallow end, or its deep end, or lies inside the area.
static bool s_highlightMatches(const TavDepthRange& band, TavDepth shallow, TavDepth deep)
{
  const TavDepth& hs = band.m_shallow;
  const TavDepth& hd = band.m_deep;
  if (band.contains(shallow) && band.contains(deep)) return true;
  if (hs <= shallow && hd > shallow) return true;
  if (hd >= deep && hs < deep) return true;
  return shallow.value() <= hs.value() && hd <= deep;
}

QBrushPtr TavViewOptions::getBrush(TavDepth shallow, TavDepth deep, bool checkAll) const
{
  if (m_shallowWaterHighlight || checkAll) {
    if (shallow.value() < m_shallowWaterDepth.value() || m_shallowWaterDepth.value() >= deep.value())
      return m_shallowWaterBrush;
  }
  if (shallow.value() < 0 && m_landaBrush) return m_landaBrush;
  if (m_useDepthHighlights || checkAll) {
    for (const TavDepthRangeShading& band : m_depthHighlights.m_shadings)
      if (s_highlightMatches(band.m_range, shallow, deep)) return band.m_brush;
  }
  if (m_useDepthAreas || checkAll) {
    for (const TavDepthRangeShading& band : m_depthAreas.m_shadings)
      if (band.m_range.m_shallow <= shallow && shallow.value() < band.m_range.m_deep.value()) return band.m_brush;
  }
  return QBrushPtr();
}

bool TavViewOptions::filterFeature(const TavFeatureDefinitionInterface* definition) const
{
  if (!definition) return false;
  TavFeatureTypes type = definition->featureType();
  if (m_hazardTypes.contains(type)) return false;
  if ((definition->categories() & m_hazardCategories) != 0) return false;
  switch (type) {
    case TavFeatureTypes_DepthSounding:
    case TavFeatureTypes_ENC_SOUNDG: return !m_spotSoundingVisible;
    case TavFeatureTypes_TarnvaleContour:
    case TavFeatureTypes_TarnvaleDepthArea: return !hdDepthSourcesVisible();
    case TavFeatureTypes_TideStation:
    case TavFeatureTypes_CurrentStation: return !m_tideStationsVisible;
    case TavFeatureTypes_ENC_DEPARE:
    case TavFeatureTypes_ENC_DEPCNT: return !encDepthSourcesVisible();
    default: return false;
  }
}

// ---- change classes ----

struct TavViewOptionsFields {
  using Differs = bool (*)(const TavViewOptions&, const TavViewOptions&);
  struct Field {
    bool chart;  // reload and update
    bool items;  // render items
    Differs differs;
  };
  static const Field kFields[];
  static bool anyDiffers(const TavViewOptions& a, const TavViewOptions& b, bool TavViewOptionsFields::Field::*use);
};

#define TAV_FIELD(chart, items, expr) \
  TavViewOptionsFields::Field{chart, items, [](const TavViewOptions& a, const TavViewOptions& b) { return expr; }}
#define TAV_DIFF(member) !(a.member == b.member)

static bool s_brushColorDiffers(const QBrushPtr& a, const QBrushPtr& b)
{
  if (!a || !b) return a.isNull() != b.isNull();
  return a->color() != b->color();
}

// Field order decides nothing but the first difference met; the table follows the fields.
const TavViewOptionsFields::Field TavViewOptionsFields::kFields[] = {
    TAV_FIELD(true, true, TAV_DIFF(m_spotSoundingVisible)),
    TAV_FIELD(true, false, TAV_DIFF(m_contourLinesVisible)),
    TAV_FIELD(true, false, TAV_DIFF(m_contourInterval)),
    TAV_FIELD(true, true, TAV_DIFF(m_tideStationsVisible)),
    TAV_FIELD(true, true, TAV_DIFF(m_detailedTideStations)),
    TAV_FIELD(true, false, TAV_DIFF(m_useDepthAreas)),
    TAV_FIELD(true, false, TAV_DIFF(m_depthAreas)),
    TAV_FIELD(true, false, TAV_DIFF(m_useDepthHighlights)),
    TAV_FIELD(true, false, TAV_DIFF(m_depthHighlights)),
    TAV_FIELD(true, true, TAV_DIFF(m_depthFilters)),
    TAV_FIELD(true, true, TAV_DIFF(m_encDepthFilters)),
    TAV_FIELD(true, true, TAV_DIFF(m_hazardTypes)),
    TAV_FIELD(true, true, TAV_DIFF(m_hazardCategories)),
    TAV_FIELD(true, true, TAV_DIFF(m_displayCategories)),
    TAV_FIELD(true, true, TAV_DIFF(m_offset)),
    TAV_FIELD(true, true, TAV_DIFF(m_depthUnits)),
    TAV_FIELD(true, true, TAV_DIFF(m_speedUnits)),
    TAV_FIELD(true, false, TAV_DIFF(m_shallowWaterHighlight)),
    TAV_FIELD(true, false, TAV_DIFF(m_shallowWaterDepth)),
    TAV_FIELD(true, false, s_brushColorDiffers(a.m_shallowWaterBrush, b.m_shallowWaterBrush)),
    TAV_FIELD(true, true, TAV_DIFF(m_safetyDepth)),
    TAV_FIELD(true, true, TAV_DIFF(m_symbolHighlight)),
    TAV_FIELD(true, true, TAV_DIFF(m_lightSectorText)),
    TAV_FIELD(true, true, TAV_DIFF(m_lightSectors)),
    TAV_FIELD(true, true, TAV_DIFF(m_navaidLabels)),
    TAV_FIELD(true, true, TAV_DIFF(m_textScaleFactor)),
    TAV_FIELD(true, true, TAV_DIFF(m_symbolScaleFactor)),
    TAV_FIELD(false, true, TAV_DIFF(m_gpsDateTime)),
    TAV_FIELD(true, true, TAV_DIFF(m_natureOfSeabed)),
    TAV_FIELD(true, true, TAV_DIFF(m_pointsOfInterest)),
    TAV_FIELD(true, true, TAV_DIFF(m_pointsOfInterestLabels)),
    TAV_FIELD(true, true, TAV_DIFF(m_satelliteDerivedData)),
    TAV_FIELD(true, true, TAV_DIFF(m_fishingBoundary)),
    TAV_FIELD(true, false, TAV_DIFF(m_contourLinesColor)),
    TAV_FIELD(true, false, TAV_DIFF(m_contourLinesColorByDepth)),
    TAV_FIELD(true, true, TAV_DIFF(m_depthSources)),
    TAV_FIELD(true, true, TAV_DIFF(m_forceHazards)),
};

#undef TAV_DIFF
#undef TAV_FIELD

bool TavViewOptionsFields::anyDiffers(const TavViewOptions& a, const TavViewOptions& b,
                                      bool TavViewOptionsFields::Field::*use)
{
  for (const Field& field : kFields)
    if (field.*use && field.differs(a, b)) return true;
  return false;
}

bool TavViewOptions::NeedsChartReload(const TavViewOptions& other) const
{
  return TavViewOptionsFields::anyDiffers(*this, other, &TavViewOptionsFields::Field::chart);
}

bool TavViewOptions::NeedsChartUpdate(const TavViewOptions& other) const { return NeedsChartReload(other); }

bool TavViewOptions::NeedsRenderItemsUpdate(const TavViewOptions& other) const
{
  return TavViewOptionsFields::anyDiffers(*this, other, &TavViewOptionsFields::Field::items);
}

}  // namespace TavLib
