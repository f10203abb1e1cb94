// The chart engine's settings of a chart directory: built-in defaults, overridden by the INI
// file "tav.ini" beside the charts (or one named after the chart file). This holds the settings
// the file layer and the tiles read; the symbology subsystem completes the set.
#pragma once

#include <QColor>
#include <QSharedPointer>
#include <QString>

#include <vector>

class QSettings;

namespace TavLib {

class TavSettings {
 public:
  TavSettings() = default;
  explicit TavSettings(const QString& path) { load(path); }

  // For a directory its "tav.ini"; for a chart file the INI file of its base name beside it,
  // else the directory's "tav.ini". Keys absent, or no file at all, leave the values as they
  // are; a chosen path sets m_tavIniFound. Raises nothing.
  void load(const QString& path);

  bool m_tavIniFound = false;

  std::vector<int> disabledLayers() const { return m_disabledLayers; }
  int displayPixelsPerMeter() const { return m_displayPixelsPerMeter; }
  void setDisplayPixelsPerMeter(int ppm) { m_displayPixelsPerMeter = ppm; }
  bool hasDisplayPixelsPerMeter() const { return m_displayPixelsPerMeter > 0; }
  QString defaultTheme() const { return m_defaultTheme; }  // null: no theme selected
  bool displayTileId() const { return m_displayTileId; }
  bool displayRenderTime() const { return m_displayRenderTime; }
  bool antiAlias() const { return m_antiAlias; }
  bool drawBoundaryPen() const { return m_drawBoundaryPen; }
  float boundaryPenThickness() const { return m_boundaryPenThickness; }
  QColor boundaryPenColor() const { return m_boundaryPenColor; }
  bool rasterTransparency() const { return m_rasterTransparency; }

 private:
  void readBoundaryPen(const QSettings& ini);

  bool m_displayTileId = false;
  bool m_displayRenderTime = false;
  bool m_antiAlias = false;
  QString m_defaultTheme;
  bool m_drawBoundaryPen = false;
  float m_boundaryPenThickness = 0;
  QColor m_boundaryPenColor;
  int m_displayPixelsPerMeter = -1;
  std::vector<int> m_disabledLayers;
  bool m_rasterTransparency = false;
};

using TavSettingsPtr = QSharedPointer<TavSettings>;

}  // namespace TavLib
