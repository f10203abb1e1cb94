// Everything the user chooses about how a chart is drawn, apart from the view geometry: shown
// feature kinds, units, water-level offset, safety and shallow-water depths, depth shading and
// highlights, depth filters, hazards, text and symbol scale, contour lines and the time of the
// tide symbols; and which of the frame's work a change of them calls for.
#pragma once

#include "TavDateTime.h"
#include "TavDepth.h"
#include "TavDepthRange.h"
#include "TavFeatureDefinitionInterface.h"
#include "TavQtPointers.h"
#include "TavSpeed.h"
#include "TavTypes.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSharedPointer>

#include <vector>

namespace TavLib {

class TavViewOptions {
 public:
  using Shadings = std::vector<TavDepthRangeShading>;

  TavViewOptions();
  // A copy shares its source's brushes; brushes are never changed in place, so the copy stays
  // a snapshot.
  TavViewOptions(const TavViewOptions& other) = default;
  TavViewOptions& operator=(const TavViewOptions& other) = default;
  ~TavViewOptions() = default;

  // Empties areas and highlights, hides spot soundings and makes the offset invalid.
  void clear();

  void enableSpotSoundings() { m_spotSoundingVisible = true; }
  void disableSpotSoundings() { m_spotSoundingVisible = false; }
  bool GetSpotSounding() const { return m_spotSoundingVisible; }
  void SetSpotSounding(bool on) { m_spotSoundingVisible = on; }
  void enableContourLines() { m_contourLinesVisible = true; }
  void disableContourLines() { m_contourLinesVisible = false; }
  bool GetContourLinesVisibility() const { return m_contourLinesVisible; }
  void SetContourLinesVisibility(bool on) { m_contourLinesVisible = on; }
  void enableDepthShading() { m_useDepthAreas = true; }
  void disableDepthShading() { m_useDepthAreas = false; }
  bool depthShading() const { return m_useDepthAreas; }
  void enableDepthHighlights() { m_useDepthHighlights = true; }
  void disableDepthHighlights() { m_useDepthHighlights = false; }
  bool depthHighlights() const { return m_useDepthHighlights; }
  void enableShallowWaterHighlight() { m_shallowWaterHighlight = true; }
  void disableShallowWaterHighlight() { m_shallowWaterHighlight = false; }
  bool shallowWaterHighlight() const { return m_shallowWaterHighlight; }
  void enableSymbolHighlight() { m_symbolHighlight = true; }
  void disableSymbolHighlight() { m_symbolHighlight = false; }
  bool symbolHighlightEnabled() const { return m_symbolHighlight; }
  void enableLightSectorText() { m_lightSectorText = true; }
  void disableLightSectorText() { m_lightSectorText = false; }
  bool lightSectorTextEnabled() const { return m_lightSectorText; }
  void enableNatureOfSeabed() { m_natureOfSeabed = true; }
  void disableNatureOfSeabed() { m_natureOfSeabed = false; }
  bool natureOfSeabedEnabled() const { return m_natureOfSeabed; }
  void enableTideStations() { m_tideStationsVisible = true; }
  void disableTideStations() { m_tideStationsVisible = false; }
  bool tideStationsVisible() const { return m_tideStationsVisible; }
  void enableDetailedTideStations() { m_detailedTideStations = true; }
  void disableDetailedTideStations() { m_detailedTideStations = false; }
  bool detailedTideStations() const { return m_detailedTideStations; }
  void enableSatelliteDerivedData() { m_satelliteDerivedData = true; }
  void disableSatelliteDerivedData() { m_satelliteDerivedData = false; }
  bool useSatelliteDerivedData() const { return m_satelliteDerivedData; }
  void enableFishingBoundaries() { m_fishingBoundary = true; }
  void disableFishingBoundaries() { m_fishingBoundary = false; }
  bool useFishingBoundaries() const { return m_fishingBoundary; }
  void enableContourLinesColorByDepth() { m_contourLinesColorByDepth = true; }
  void disableContourLinesColorByDepth() { m_contourLinesColorByDepth = false; }
  bool contourLinesColorByDepth() const { return m_contourLinesColorByDepth; }
  void enableForcedHazards() { m_forceHazards = true; }
  void disableFrocedHazards() { m_forceHazards = false; }
  bool forcedHazards() const { return m_forceHazards; }
  void enableLightSectors() { m_lightSectors = true; }
  void disableLightSectors() { m_lightSectors = false; }
  bool lightSectorsVisible() const { return m_lightSectors; }
  void enableNavaidLabels() { m_navaidLabels = true; }
  void disableNavaidLabels() { m_navaidLabels = false; }
  bool navaidLabelsVisible() const { return m_navaidLabels; }
  void enablePointsOfInterest() { m_pointsOfInterest = true; }
  void disablePointsOfInterest() { m_pointsOfInterest = false; }
  bool pointsOfInterestVisible() const { return m_pointsOfInterest; }
  void enablePointsOfInterestLabels() { m_pointsOfInterestLabels = true; }
  void disablePointsOfInterestLabels() { m_pointsOfInterestLabels = false; }
  bool pointsOfInterestLabelsVisible() const { return m_pointsOfInterestLabels; }

  void setDepthUnitsFeet() { m_depthUnits = TavDepthUnits_Feet; }
  void setDepthUnitsMeters() { m_depthUnits = TavDepthUnits_Meters; }
  void setDepthUnitsFathoms() { m_depthUnits = TavDepthUnits_Fathoms; }
  TavDepthUnits depthUnits() const { return m_depthUnits; }
  void setSpeedUnits(TavSpeedUnits units) { m_speedUnits = units; }
  void setSpeedUnitsMPH() { m_speedUnits = TavSpeedUnits_MilesPerHour; }
  void setSpeedUnitsKPH() { m_speedUnits = TavSpeedUnits_KilometersPerHour; }
  void setSpeedUnitsKnots() { m_speedUnits = TavSpeedUnits_Knots; }
  TavSpeedUnits speedUnits() const { return m_speedUnits; }

  void setOffset(double raw) { m_offset = TavDepth(raw); }
  void setOffsetFeet(double feet) { m_offset.setFeet(feet); }
  void setOffsetMeters(double meters) { m_offset.setMeters(meters); }
  TavDepth offset() const { return m_offset; }
  double offsetFeet() const { return m_offset.Feet(); }
  double offsetMeters() const { return m_offset.Meters(); }
  void setSafetyDepth(double meters) { m_safetyDepth.setMeters(meters); }
  TavDepth safetyDepth() const { return m_safetyDepth; }
  void setShallowWaterDepth(double meters) { m_shallowWaterDepth.setMeters(meters); }
  TavDepth shallowWaterDepth() const { return m_shallowWaterDepth; }
  // rgb: red, green and blue in the low three bytes; the colour is opaque.
  void setShallowWaterColor(int rgb);
  QBrushPtr shallowWaterBrush() const { return m_shallowWaterBrush; }
  void setLandaBrush(QBrushPtr brush) { m_landaBrush = brush; }
  QBrushPtr landaBrush() const { return m_landaBrush; }

  void SetContourIntervalInMeters(double meters);
  void SetContourIntervalInFeet(double feet);
  double GetContourIntervalInMeters() const { return m_contourInterval.Meters(); }
  TavDepth ContourInterval() const { return m_contourInterval; }
  bool contourIntervalChanged() const { return m_contourInterval != m_previousContourInterval; }
  void resetPreviousContourInterval() { m_previousContourInterval = m_contourInterval; }
  void setContourLinesColor(int rgb);
  QColor contourLinesColor() const { return m_contourLinesColor; }

  void setTextScaleFactor(float factor) { m_textScaleFactor = factor; }
  float textScaleFactor() const { return m_textScaleFactor; }
  // Marks the scale as changed when the new value differs from the old.
  void setSymbolScaleFactor(float factor);
  float symbolScaleFactor() const { return m_symbolScaleFactor; }
  bool scaleFactorChanged() const { return m_scaleFactorChanged; }
  void resetScaleFactorChanged() { m_scaleFactorChanged = false; }
  void setGpsTime(Int64 msecSinceEpoch) { m_gpsDateTime = TavDateTime(msecSinceEpoch); }
  TavDateTime gpsDateTime() const { return m_gpsDateTime; }

  void setDisplayCategories(UInt32 categories) { m_displayCategories = categories; }
  void addDisplayCategories(UInt32 categories) { m_displayCategories |= categories; }
  void removeDisplayCategories(UInt32 categories) { m_displayCategories &= ~categories; }
  UInt32 getDisplayCategories() const { return m_displayCategories; }
  void addDepthSource(TavDepthSource source) { m_depthSources |= source; }
  void removeDepthSource(TavDepthSource source) { m_depthSources &= ~static_cast<Int32>(source); }
  void setDepthSources(Int32 sources) { m_depthSources = sources; }
  Int32 getDepthSources() const { return m_depthSources; }
  bool encDepthSourcesVisible() const { return (m_depthSources & TavDepthSource_ENC) != 0; }
  bool hdDepthSourcesVisible() const { return (m_depthSources & TavDepthSource_HD) != 0; }
  void addHazardType(int featureType) { m_hazardTypes.insert(featureType); }
  void removeHazardType(int featureType) { m_hazardTypes.remove(featureType); }
  QSet<int> getHazardTypes() const { return m_hazardTypes; }
  void clearHazardTypes() { m_hazardTypes.clear(); }
  void addHazardCategory(UInt32 category) { m_hazardCategories |= category; }
  void removeHazardCategory(UInt32 category) { m_hazardCategories &= ~category; }
  UInt32 getHazardCategories() const { return m_hazardCategories; }
  void clearHazardCategories() { m_hazardCategories = 0; }
  void addDepthFilter(int featureType, TavDepthRange range) { m_depthFilters[featureType].append(range); }
  void addEncDepthFilter(UInt16 objectClass, TavDepthRange range) { m_encDepthFilters[objectClass].append(range); }
  QList<TavDepthRange> getDepthFilters(int featureType) const { return m_depthFilters.value(featureType); }
  QList<TavDepthRange> getEncDepthFilters(UInt16 objectClass) const { return m_encDepthFilters.value(objectClass); }
  // Leaves the key present with an empty list.
  void clearDepthFilters(int featureType) { m_depthFilters[featureType].clear(); }
  void clearEncDepthFilters(UInt16 objectClass) { m_encDepthFilters[objectClass].clear(); }

  void clearDepthAreas() { m_depthAreas.m_shadings.clear(); }
  void clearDepthHighlights() { m_depthHighlights.m_shadings.clear(); }
  Shadings::const_iterator depthAreasBegin() const { return m_depthAreas.m_shadings.begin(); }
  Shadings::const_iterator depthAreasEnd() const { return m_depthAreas.m_shadings.end(); }
  Shadings::const_iterator depthHighlightsBegin() const { return m_depthHighlights.m_shadings.begin(); }
  Shadings::const_iterator depthHighlightsEnd() const { return m_depthHighlights.m_shadings.end(); }

  // Depth bands: raw depth units, feet or metres; the one-depth metre forms reach to the
  // deepest depth. The set forms throw TavException "Out of range" for an index outside the list.
  void addDepthArea(double shallow, double deep, QColor color);
  void addDepthArea(double shallow, double deep, unsigned char r, unsigned char g, unsigned char b, unsigned char a);
  void addDepthArea(TavDepthRange range, QColor color);
  void addDepthAreaFeet(double shallow, double deep, QColor color);
  void addDepthAreaFeet(double shallow, double deep, unsigned char r, unsigned char g, unsigned char b, unsigned char a);
  void addDepthAreaMeters(double shallow, double deep, QColor color);
  void addDepthAreaMeters(double shallow, double deep, unsigned char r, unsigned char g, unsigned char b, unsigned char a);
  void addDepthAreaMeters(double shallow, unsigned char r, unsigned char g, unsigned char b, unsigned char a);
  void addDepthHighlight(double shallow, double deep, QColor color);
  void addDepthHighlight(double shallow, double deep, unsigned char r, unsigned char g, unsigned char b, unsigned char a);
  void addDepthHighlight(TavDepthRange range, QColor color);
  void addDepthHighlightFeet(double shallow, double deep, QColor color);
  void addDepthHighlightFeet(double shallow, double deep, unsigned char r, unsigned char g, unsigned char b,
                             unsigned char a);
  void addDepthHighlightMeters(double shallow, double deep, QColor color);
  void addDepthHighlightMeters(double shallow, double deep, unsigned char r, unsigned char g, unsigned char b,
                               unsigned char a);
  void addDepthHighlightMeters(double shallow, unsigned char r, unsigned char g, unsigned char b, unsigned char a);
  void setDepthArea(int index, TavDepthRange range, QColor color);
  void setDepthAreaFeet(int index, double shallow, double deep, QColor color);
  void setDepthAreaFeet(int index, double shallow, double deep, unsigned char r, unsigned char g, unsigned char b,
                        unsigned char a);
  void setDepthAreaMeters(int index, double shallow, double deep, QColor color);
  void setDepthAreaMeters(int index, double shallow, double deep, unsigned char r, unsigned char g, unsigned char b,
                          unsigned char a);
  void setDepthHighlight(int index, TavDepthRange range, QColor color);
  void setDepthHighlightFeet(int index, double shallow, double deep, QColor color);
  void setDepthHighlightFeet(int index, double shallow, double deep, unsigned char r, unsigned char g,
                             unsigned char b, unsigned char a);
  void setDepthHighlightMeters(int index, double shallow, double deep, QColor color);
  void setDepthHighlightMeters(int index, double shallow, double deep, unsigned char r, unsigned char g,
                               unsigned char b, unsigned char a);

  // The fill of an area from shallow to deep: shallow water, land, highlights, shading bands,
  // in that order; checkAll treats the three switches as on. Null when no rule applies.
  QBrushPtr getBrush(TavDepth shallow, TavDepth deep, bool checkAll) const;
  // True when features of the definition are not loaded at all.
  bool filterFeature(const TavFeatureDefinitionInterface* definition) const;

  // Whether another options object differs in a field that calls for reloading the chart,
  // redrawing its tiles, or rebuilding its render items.
  bool NeedsChartReload(const TavViewOptions& other) const;
  bool NeedsChartUpdate(const TavViewOptions& other) const;
  bool NeedsRenderItemsUpdate(const TavViewOptions& other) const;

 private:
  friend struct TavViewOptionsFields;

  bool m_spotSoundingVisible = true;
  bool m_contourLinesVisible = true;
  TavDepth m_contourInterval = TavDepth(TavDepth::UnitsPerFoot);
  TavDepth m_previousContourInterval;
  bool m_tideStationsVisible = true;
  bool m_detailedTideStations = true;
  bool m_useDepthAreas = false;
  TavDepthRangeShadings m_depthAreas;
  bool m_useDepthHighlights = false;
  TavDepthRangeShadings m_depthHighlights;
  QHash<int, QList<TavDepthRange>> m_depthFilters;
  QHash<UInt16, QList<TavDepthRange>> m_encDepthFilters;
  QSet<int> m_hazardTypes;
  UInt32 m_hazardCategories = 0;
  UInt32 m_displayCategories = 0xFFFFFFFFu;
  TavDepth m_offset = TavDepth(0);
  TavDepthUnits m_depthUnits = TavDepthUnits_Meters;
  TavSpeedUnits m_speedUnits = TavSpeedUnits_MilesPerHour;
  bool m_shallowWaterHighlight = false;
  TavDepth m_shallowWaterDepth = TavDepth(0);
  QBrushPtr m_shallowWaterBrush;
  QBrushPtr m_landaBrush;
  TavDepth m_safetyDepth = TavDepth(0);
  bool m_symbolHighlight = false;
  bool m_lightSectorText = true;
  bool m_lightSectors = true;
  bool m_navaidLabels = true;
  float m_textScaleFactor = 1.0f;
  float m_symbolScaleFactor = 1.0f;
  bool m_scaleFactorChanged = false;
  TavDateTime m_gpsDateTime;
  bool m_natureOfSeabed = false;
  bool m_pointsOfInterest = true;
  bool m_pointsOfInterestLabels = true;
  bool m_satelliteDerivedData = true;
  bool m_fishingBoundary = false;
  QColor m_contourLinesColor = QColor(0, 45, 100, 255);
  bool m_contourLinesColorByDepth = false;
  Int32 m_depthSources = TavDepthSource_None;
  bool m_forceHazards = false;
};

using TavViewOptionsPtr = QSharedPointer<TavViewOptions>;

}  // namespace TavLib
