// The chart engine's settings of a chart directory: built-in defaults, overridden by the INI
// file "tav.ini" beside the charts (or one named after the chart file), group [TavLib].
// Colours are hexadecimal RRGGBB or AARRGGBB (a top byte of 0 is opaque); a value that is not
// hexadecimal, or 0, keeps the current colour.
#pragma once

#include <QColor>
#include <QImage>
#include <QPen>
#include <QSharedPointer>
#include <QString>

#include "TavDepth.h"
#include "TavQtPointers.h"

#include <vector>

class QSettings;

namespace TavLib {

class TavSettings {
 public:
  TavSettings();
  explicit TavSettings(const QString& path) : TavSettings() { load(path); }

  // For a directory its "tav.ini"; for a chart file the INI file of its base name beside it,
  // else the directory's "tav.ini". Keys absent, or no file at all, leave the values as they
  // are; a chosen path sets m_tavIniFound. Raises nothing.
  void load(const QString& path);

  bool m_tavIniFound = false;

  std::vector<int> disabledLayers() const { return m_disabledLayers; }
  int displayPixelsPerMeter() const { return m_displayPixelsPerMeter; }
  // Also the sample image's dots per metre, both ways; the same value changes nothing.
  void setDisplayPixelsPerMeter(int ppm);
  const QImage& sampleImage() const { return m_sampleImage; }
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
  bool displayPivotPoint() const { return m_displayPivotPoint; }
  bool uniqueStringPerTile() const { return m_uniqueStringPerTile; }
  bool uniqueStringPerFrame() const { return m_uniqueStringPerFrame; }
  QString defaultChart() const { return m_defaultChart; }
  bool isLineOffsetUsed() const { return m_defaultLineOffset != -1; }
  // A bare file name inside the directory of the settings file; empty: no render times.
  QString renderTimesFilename() const { return m_renderTimesFilename; }
  bool outputRenderTimes() const { return !m_renderTimesFilename.isEmpty(); }
  // Where render times go: the name inside the directory the settings came from, or empty.
  QString renderTimesPath() const;
  int encMinLevelAdjustment() const { return m_encMinLevelAdjustment; }
  bool useMinimumZOrder() const { return m_useMinimumZOrder; }
  float minimumZOrder() const { return m_minimumZOrder; }
  bool renderUnprocessedEncCS() const { return m_renderUnprocessedEncCs; }
  bool renderTKvector() const { return m_renderTKvector; }
  bool renderNautical() const { return m_renderNautical; }
  bool renderHdBoundary() const { return m_renderHdBoundary; }
  QColor getBackgroundColor() const { return m_backgroundColor; }  // invalid: none
  int defaultDepthAreaMinimum() const { return m_depthAreaMinimum; }  // feet
  int defaultDepthAreaMaximum() const { return m_depthAreaMaximum; }  // feet
  QColor defaultDepthAreaMinimumColor() const { return m_defaultDepthAreaMinimumColor; }
  QColor defaultDepthAreaMaximumColor() const { return m_defaultDepthAreaMaximumColor; }
  int maxContourDepthFeet() const { return m_maxContourDepthFeet; }
  TavDepth maxContourDepth() const { return TavDepth(m_maxContourDepthFeet * TavDepth::UnitsPerFoot); }
  // Null until a settings file was read.
  QPenPtr getHazardTextOutlinePen() const { return m_hazardOutlinePen; }
  QPenPtr getHazardTextPen() const { return m_hazardPen; }
  static QColor getColor(const QString& text, const QColor& current);
  // The tile boundary pen: the configured colour and scale times the configured width when
  // boundaries are drawn, else a default pen. The tile size is not used.
  QPen getBoundaryPen(int tileSize, double scale) const;

  bool m_renderTKvector = true;
  int m_maxContourDepthFeet = 36000;

 private:
  void readBoundaryPen(const QSettings& ini);
  void readColours(const QSettings& ini);
  void readRenderTimesFilename(const QSettings& ini);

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
  bool m_displayPivotPoint = false;
  bool m_uniqueStringPerTile = false;
  bool m_uniqueStringPerFrame = false;
  QString m_defaultChart;
  QString m_renderTimesFilename;
  QString m_iniDirectory;
  int m_encMinLevelAdjustment = 0;
  QImage m_sampleImage;
  float m_minimumZOrder = -100;
  bool m_useMinimumZOrder = false;
  bool m_renderUnprocessedEncCs = false;
  int m_depthAreaMinimum = 0;
  int m_depthAreaMaximum = 10000;
  QColor m_defaultDepthAreaMinimumColor = QColor(0xFF, 0xCC, 0x99);
  QColor m_defaultDepthAreaMaximumColor = QColor(0xFF, 0x80, 0x00);
  QPenPtr m_hazardOutlinePen;
  QPenPtr m_hazardPen;
  bool m_renderNautical = true;
  bool m_renderHdBoundary = false;
  QColor m_backgroundColor;
};

using TavSettingsPtr = QSharedPointer<TavSettings>;

}  // namespace TavLib
