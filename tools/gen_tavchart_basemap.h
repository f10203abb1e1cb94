// The unit's base map as the factory puts it in the internal chart store: a vector chart of the
// simulator's waters (a lake about the simulator's starting point with depth areas, depth
// contours, spot soundings and an island, in land all round), in tiles from the whole region
// down to the lake's detail, with the base map's part number. Positions are degrees of WGS84 on
// the web Mercator sphere.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gen_tavchart.h"

namespace GenTavChart {

// The base map's part number, and the name the unit's discovery takes for a base map.
constexpr uint32_t BaseMapPartNumber = 590843;
constexpr const char* BaseMapFileName = "unified-basemap-r1.tav";

// Where the simulator starts: the lake lies about it.
constexpr double BaseMapStartLatitude = 34.325;
constexpr double BaseMapStartLongitude = -83.0 - 23.0 / 24.0;

// Tile levels: the region's tiles from BaseMapTopLevel, the lake's down to BaseMapDeepLevel.
constexpr int BaseMapTopLevel = 2;
constexpr int BaseMapDeepLevel = 16;

// Feature ids of the base map's feature table.
enum BaseMapFeature : int32_t {
  BaseMapLand = 0,
  BaseMapDepthBand,                       // four bands: 0-2, 2-5, 5-10 and 10-30 m
  BaseMapIsland = BaseMapDepthBand + 4,
  BaseMapShore,
  BaseMapContour,                         // three contours: 2, 5 and 10 m
  BaseMapSoundings = BaseMapContour + 3,
  BaseMapTideStation,                     // the lake's tide station (in the tiles of BaseMapStationLevel on)
  BaseMapFeatureCount
};
// The bands' depths in metres: band i from BaseMapBandDepths[i] to BaseMapBandDepths[i + 1].
constexpr double BaseMapBandDepths[5] = {0, 2, 5, 10, 30};

// The depth of the generated lake at a position, in metres; negative on land.
double BaseMapDepth(double latitude, double longitude);

// The lake's tide station: named BaseMapStationName, BaseMapStationEast and BaseMapStationNorth
// Mercator metres from the simulator's start, drawn and found from tiles of BaseMapStationLevel
// on (not at the start view's scale). Its predictions are a pure 12-hour tide (one constituent
// of 30 degrees an hour, high water at 00:00 and 12:00 UTC) between BaseMapTideMean -
// BaseMapTideAmplitude and BaseMapTideMean + BaseMapTideAmplitude metres, so that every day's
// curve is the same: heights every 6 minutes and the high and low waters, from BaseMapTideFrom
// for BaseMapTideDays days.
constexpr const char* BaseMapStationName = "Lanier Cove";
constexpr double BaseMapStationEast = 700, BaseMapStationNorth = 400;
constexpr int BaseMapStationLevel = 14;
constexpr double BaseMapTideMean = 1.0, BaseMapTideAmplitude = 0.8;
constexpr int64_t BaseMapTideFrom = 1546300800000;  // 2019-01-01 00:00 UTC, in ms (the simulator's clock starts in 2019)
constexpr int BaseMapTideDays = 7305;
// The station's position in degrees (latitude, longitude), on the web Mercator sphere.
inline std::pair<double, double> BaseMapStationPosition()
{
  const double r = 6378137.0, rad = M_PI / 180;
  const double x = r * BaseMapStartLongitude * rad + BaseMapStationEast;
  const double y = r * std::log(std::tan(M_PI / 4 + BaseMapStartLatitude * rad / 2)) + BaseMapStationNorth;
  return {(2 * std::atan(std::exp(y / r)) - M_PI / 2) / rad, x / r / rad};
}

Chart BaseMapChart();

}  // namespace GenTavChart
