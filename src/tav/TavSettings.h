// The chart engine's settings of a chart directory: built-in defaults, overridden by the INI
// file "tav.ini" beside the charts (or one named after the chart file). This holds the settings
// the file layer, the tiles, the features and the contours read; the symbology subsystem
// completes the set.
#pragma once

#include <QColor>
#include <QPen>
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
  int defaultLineOffset() const { return m_defaultLineOffset; }  // -1: none
  int contourGridSize() const { return m_contourGridSize; }
  double contourGridDeadspace() const { return m_contourGridDeadspace; }
  int contourChainsPerFeature() const { return m_contourChainsPerFeature; }
  int contourLabelsPerChain() const { return m_contourLabelsPerChain; }
  int contourDistanceBetween() const { return m_contourDistanceBetween; }
  int contourOverzoomLevels() const { return m_contourOverzoomLevels; }
  bool renderENC() const { return m_renderEnc; }
  bool renderFishing() const { return m_renderFishing; }
  // The tile boundary pen: the configured colour and scale times the configured width when
  // boundaries are drawn, else a default pen. The tile size is not used.
  QPen getBoundaryPen(int tileSize, double scale) const;

  bool m_renderTKvector = true;
  int m_maxContourDepthFeet = 36000;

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
  int m_defaultLineOffset = -1;
  int m_contourGridSize = 4;
  double m_contourGridDeadspace = 0.3;
  int m_contourChainsPerFeature = 100;
  int m_contourLabelsPerChain = 6;
  int m_contourDistanceBetween = 60;
  int m_contourOverzoomLevels = 3;
  bool m_renderEnc = true;
  bool m_renderFishing = true;
};

using TavSettingsPtr = QSharedPointer<TavSettings>;

}  // namespace TavLib
