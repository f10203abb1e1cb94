// Choosing and reading the engine settings file of a chart directory.
#include "TavSettings.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "TavLogging.h"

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

}  // namespace

TavSettings::TavSettings() : m_sampleImage(1, 1, QImage::Format_RGB32) {}

QColor TavSettings::getColor(const QString& text, const QColor& current)
{
  bool ok = false;
  const unsigned int v = text.toUInt(&ok, 16);
  if (!ok || v == 0) return current;
  QColor c = QColor::fromRgb(QRgb(v & 0xFFFFFF));
  c.setAlpha((v >> 24) == 0 ? 255 : int(v >> 24));
  return c;
}

void TavSettings::load(const QString& path)
{
  const QString ini = IniPath(path);
  if (ini.isEmpty()) return;
  m_tavIniFound = true;
  m_iniDirectory = QFileInfo(ini).absolutePath();
  QSettings s(ini, QSettings::IniFormat);
  s.beginGroup("TavLib");
  m_displayTileId = s.value("display_tile_id", m_displayTileId).toBool();
  m_displayRenderTime = s.value("display_render_time", m_displayRenderTime).toBool();
  m_displayPivotPoint = s.value("display_pivot_point", m_displayPivotPoint).toBool();
  m_antiAlias = s.value("anti_alias", m_antiAlias).toBool();
  m_defaultChart = s.value("default_chart", "test.tav").toString();
  m_defaultTheme = s.value("default_theme", m_defaultTheme).toString();
  m_uniqueStringPerTile = s.value("unique_string_per_tile", m_uniqueStringPerTile).toBool();
  m_uniqueStringPerFrame = s.value("unique_string_per_frame", m_uniqueStringPerFrame).toBool();
  m_defaultLineOffset = s.value("default_line_offset", m_defaultLineOffset).toInt();
  readBoundaryPen(s);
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
  readRenderTimesFilename(s);
  m_encMinLevelAdjustment = s.value("enc_minlevel_adjustment", m_encMinLevelAdjustment).toInt();
  m_minimumZOrder = s.value("minimum_z_order_rendering", m_minimumZOrder).toFloat();
  if (m_minimumZOrder != -100.0f) m_useMinimumZOrder = true;
  if (s.contains("disabled_layers"))
    for (const QString& layer : s.value("disabled_layers").toStringList()) m_disabledLayers.push_back(layer.toInt());
  m_rasterTransparency = s.value("use_raster_transparency", m_rasterTransparency).toBool();
  m_renderEnc = s.value("render_enc", m_renderEnc).toBool();
  m_renderUnprocessedEncCs = s.value("render_unprocessed_enc_cs", m_renderUnprocessedEncCs).toBool();
  m_renderTKvector = s.value("render_tkvector", m_renderTKvector).toBool();
  m_depthAreaMinimum = s.value("depth_area_minimum_feet", m_depthAreaMinimum).toInt();
  m_depthAreaMaximum = s.value("depth_area_maximum_feet", m_depthAreaMaximum).toInt();
  readColours(s);
  m_renderNautical = s.value("render_nautical", m_renderNautical).toBool();
  m_renderFishing = s.value("render_fishing", m_renderFishing).toBool();
  m_renderHdBoundary = s.value("render_hdboundaries", m_renderHdBoundary).toBool();
  m_backgroundColor = getColor(s.value("background_color").toString(), m_backgroundColor);
  m_maxContourDepthFeet = s.value("max_contour_depth", m_maxContourDepthFeet).toInt();
  s.endGroup();
}

void TavSettings::readColours(const QSettings& s)
{
  m_defaultDepthAreaMinimumColor =
      getColor(s.value("depth_area_minimum_color").toString(), m_defaultDepthAreaMinimumColor);
  m_defaultDepthAreaMaximumColor =
      getColor(s.value("depth_area_maximum_color").toString(), m_defaultDepthAreaMaximumColor);
  auto pen = [](const QColor& color) {
    QPenPtr p(new QPen(QBrush(color), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    return p;
  };
  m_hazardOutlinePen = pen(getColor(s.value("hazard_text_outline_color").toString(), QColor(0xFF, 0x40, 0x00)));
  m_hazardPen = pen(getColor(s.value("hazard_text_color").toString(), QColor(Qt::black)));
}

// The name comes from a card: only a bare name, kept inside the settings file's directory.
void TavSettings::readRenderTimesFilename(const QSettings& s)
{
  const QString name = s.value("render_times_filename", m_renderTimesFilename).toString();
  if (name.contains('/') || name.contains('\\') || name.contains("..")) {
    qCWarning(TavLib::tavLog, "tav: render_times_filename \"%s\" is not a bare file name; ignored", qPrintable(name));
    return;
  }
  m_renderTimesFilename = name;
}

QString TavSettings::renderTimesPath() const
{
  if (m_renderTimesFilename.isEmpty() || m_iniDirectory.isEmpty()) return QString();
  return QDir(m_iniDirectory).filePath(m_renderTimesFilename);
}

void TavSettings::setDisplayPixelsPerMeter(int ppm)
{
  if (ppm == m_displayPixelsPerMeter) return;
  m_displayPixelsPerMeter = ppm;
  m_sampleImage.setDotsPerMeterX(ppm);
  m_sampleImage.setDotsPerMeterY(ppm);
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
  m_boundaryPenColor = getColor(color, m_boundaryPenColor);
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
