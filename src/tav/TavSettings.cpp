// Choosing and reading the engine settings file of a chart directory.
#include "TavSettings.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace TavLib {

namespace {

// The INI file that belongs to path, or an empty text.
QString IniPath(const QString& path)
{
  const QFileInfo info(path);
  if (info.isDir()) return QDir(path).filePath("tav.ini");
  if (!info.isFile()) return QString();
  const QString own = info.dir().filePath(info.completeBaseName() + ".ini");
  if (QFileInfo(own).isFile()) return own;
  const QString shared = info.dir().filePath("tav.ini");
  return QFileInfo(shared).isFile() ? shared : QString();
}

// Hexadecimal RRGGBB or AARRGGBB (a top byte of 0 is opaque); 0 or no number keeps current.
QColor ColorOf(const QString& text, const QColor& current)
{
  bool ok = false;
  const unsigned int v = text.toUInt(&ok, 16);
  if (!ok || v == 0) return current;
  QColor c = QColor::fromRgb(QRgb(v & 0xFFFFFF));
  c.setAlpha((v >> 24) == 0 ? 255 : int(v >> 24));
  return c;
}

}  // namespace

void TavSettings::load(const QString& path)
{
  const QString ini = IniPath(path);
  if (ini.isEmpty()) return;
  m_tavIniFound = true;
  QSettings s(ini, QSettings::IniFormat);
  s.beginGroup("TavLib");
  m_displayTileId = s.value("display_tile_id", m_displayTileId).toBool();
  m_displayRenderTime = s.value("display_render_time", m_displayRenderTime).toBool();
  m_antiAlias = s.value("anti_alias", m_antiAlias).toBool();
  m_defaultTheme = s.value("default_theme", m_defaultTheme).toString();
  readBoundaryPen(s);
  if (s.contains("disabled_layers"))
    for (const QString& layer : s.value("disabled_layers").toStringList()) m_disabledLayers.push_back(layer.toInt());
  m_defaultLineOffset = s.value("default_line_offset", m_defaultLineOffset).toInt();
  m_contourGridSize = s.value("contour_grid_size", m_contourGridSize).toInt();
  m_contourGridDeadspace = s.value("contour_grid_deadspace", m_contourGridDeadspace).toDouble();
  m_contourChainsPerFeature = s.value("contour_chains_per_feature", m_contourChainsPerFeature).toInt();
  m_contourLabelsPerChain = s.value("contour_labels_per_chain", m_contourLabelsPerChain).toInt();
  m_contourDistanceBetween = s.value("contour_distance_between_labels", m_contourDistanceBetween).toInt();
  m_contourOverzoomLevels = s.value("contour_overzoom_levels", m_contourOverzoomLevels).toInt();
  // A label spacing or grid of 0 or less would place nothing sensible (or divide by 0), and
  // every overzoom level doubles the grid: such values fall back to the defaults, at most 8 levels.
  const TavSettings defaults;
  if (m_contourGridSize <= 0) m_contourGridSize = defaults.m_contourGridSize;
  if (m_contourDistanceBetween <= 0) m_contourDistanceBetween = defaults.m_contourDistanceBetween;
  m_contourOverzoomLevels = std::clamp(m_contourOverzoomLevels, 0, 8);
  m_rasterTransparency = s.value("use_raster_transparency", m_rasterTransparency).toBool();
  m_renderEnc = s.value("render_enc", m_renderEnc).toBool();
  m_renderTKvector = s.value("render_tkvector", m_renderTKvector).toBool();
  m_renderFishing = s.value("render_fishing", m_renderFishing).toBool();
  m_maxContourDepthFeet = s.value("max_contour_depth", m_maxContourDepthFeet).toInt();
  s.endGroup();
}

void TavSettings::readBoundaryPen(const QSettings& s)
{
  const float thickness = s.value("boundary_pen_thickness", 0).toFloat();
  const QString colour = s.value("boundary_pen_colour").toString();
  const QString color = s.value("boundary_pen_color", colour).toString();
  bool ok = false;
  if (color.toUInt(&ok, 16) == 0 || !ok || thickness <= 0) return;
  m_boundaryPenThickness = thickness;
  m_drawBoundaryPen = true;
  m_boundaryPenColor = ColorOf(color, m_boundaryPenColor);
}

QPen TavSettings::getBoundaryPen(int, double scale) const
{
  if (!m_drawBoundaryPen) {
    // Qt's default pen is one unit wide and scales with the painter: the default outline is a
    // hairline, as the engine has always drawn it.
    QPen hairline;
    hairline.setWidth(0);
    hairline.setCosmetic(true);
    return hairline;
  }
  QPen pen(m_boundaryPenColor);
  pen.setWidthF(scale * m_boundaryPenThickness);
  return pen;
}

}  // namespace TavLib
