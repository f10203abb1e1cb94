// Vector charts for chart queries and follow-the-contour: charts of vector tiles under a quad
// tree (layer 1), the points-of-interest scene with the scene buoy as the known query item,
// objects on both sides of the date line, a basemap storing the scene tile's id as well, and
// the round lake's contours cut into the four tiles that meet at its centre.
#pragma once

#include <string>
#include <vector>

#include "gen_tavchart_vtiles.h"

namespace GenTavChart {

// The layer of the charts' vector tiles, and the layer the engine's flat interface searches.
constexpr uint16_t VectorLayer = 1;
constexpr uint16_t FlatLayer = 0;

struct TileBlock {
  int x = 0, y = 0, level = 0;
  VectorTile tile;
};
// A tiled chart (one vector layer) whose quad tree has a node for every tile given and every
// tile on the way to one; a node without a tile of its own points at an empty tile. Texts, when
// given, make the main dictionary. Blocks appended later leave the tile offsets as they are.
Chart VectorTileChart(const std::vector<TileBlock>& tiles, bool basemap = false,
                      const std::vector<Bytes>& texts = {}, uint16_t layer = VectorLayer);

// The points-of-interest scene, features by id (definition i for feature i). Positions are
// tile units of the scene tile (SceneTile) unless said otherwise.
enum PoiFeature : int32_t {
  PoiBuoy = 0,       // at the scene buoy: Name "Buoy", depth 12.5, object index 7, Colour red, icon
  PoiQuay,           // (40, 40), chart information
  PoiMoorings,       // (46, 40)
  PoiRocks,          // one object of three points (200, 40), (220, 40), (210, 60)
  PoiShore,          // a line and an area through (120, 200), same feature
  PoiStation,        // a tide station (type 7) at (60, 120)
  PoiMarker,         // a general point at (64, 120)
  PoiSounding,       // a depth sounding point at (160, 120): hidden when spot soundings are off
  PoiFeatureName,    // no name texts: the definition's feature name "Beacon"
  PoiDefinitionName, // no feature name index: the definition's name "Marker"
  PoiLabel,          // only a text label "Wreck label"
  PoiObjectName,     // ENC OBJNAM "%2 Harbour" and a listed "Note"
  PoiTextual,        // TXTDSC "first", Note "n", TXTDSC "second"
  PoiExcluded,       // Name "Kept" and Note "hidden note", both excluded from queries
  PoiPopUp,          // Note "Pop text" as pop-up
  PoiEmpty,          // Note "" and a NaN single: nothing listed
  PoiDepths,         // depth 2 m then depth 4.25 m as a number; data credit "Credit text"
  PoiDisplayName,    // point definition 1: display name "Display name", no icon
  PoiDescription,    // description "Quay side" and label "Quay label"
  PoiEast,           // tile (0, 7, 4) at (2, 128): just east of the date line
  PoiWest,           // tile (15, 7, 4) at (254, 128): just west of it
  PoiFeatureCount
};
// Tile-unit position of a feature's (first) point in its tile.
std::pair<double, double> PoiPosition(PoiFeature feature);
// The chart: the scene tile, the buoy again in the level-BuoyTileLevel tile under it (the
// search refines its position there), and the two date-line tiles, in the layer given.
constexpr int BuoyTileLevel = 20;
Chart PoiChart(uint16_t layer = VectorLayer);
// A basemap storing the scene tile's id with one object of its own ("Basemap buoy", feature 0)
// at the scene buoy.
Chart PoiBasemap();

// The lake of LakeChart cut into the four level-LakeTileLevel tiles meeting at its centre, the
// north-west one (LakeTileX, LakeTileY); each contour's circle of LakeSamples points split
// into one chain per tile, running the same way round. With enc the objects name the ENC
// depth contours (features 14..27), else the lake contours (0..13). Also a depth contour of
// the older type (3, feature 28) of 10 m just inside the 10 m circle, and a contour without
// depth (feature 29) far in the north-west tile's corner. With reversed every chain is stored
// back to front and flagged reversed; with split each tile's piece is two chains meeting at
// a shared vertex.
constexpr int LakeTileLevel = 14;
constexpr int LakeTileX = 2600;
constexpr int LakeTileY = 5900;
constexpr int LakeSamples = 256;
Chart LakeTiledChart(bool enc, bool reversed = false, bool split = false);
// The chart's contours of these depths.
std::vector<double> LakeTiledDepths();
// The same tiles holding the lake's every contour, 2 m apart from 2 to 28 m (LakeContourDepths):
// lake contours, or with enc the ENC depth contours.
Chart LakeContourChart(bool enc);
std::vector<double> LakeContourDepths();

// The flat interface's search scene (layer FlatLayer, the scene tile): features
// StationTide .. StationUnheld, stations of types 7, 8, 9 and 7 with object indexes 0, 1, 2 and
// 5 at (60, 120), (62, 120), (64, 120) and (66, 120), named "Station"; then StationPoints
// points "Point" from (80, 120), 2 units apart; and a tide station table of three stations.
enum StationFeature : int32_t { StationTide = 0, StationCurrent, StationBoth, StationUnheld, StationFirstPoint };
constexpr int StationPoints = 12;
std::pair<double, double> StationPosition(int feature);
Chart StationChart();

// Contours of 20 feet (6.096 m) for follow-the-contour in tile (LakeTileX, LakeTileY) of level
// LakeTileLevel, layer FlatLayer: FtcRing a closed circle of radius FtcRingRadius about
// FtcRingCentre (FtcRingSamples points round, 7.5 degrees a turn), FtcStraight a line from
// (20, 150) to (120, 150) and FtcBent one from (150, 150) to (150, 230) to (230, 230), both
// with a vertex every 2 units.
enum FtcFeature : int32_t { FtcRing = 0, FtcStraight, FtcBent };
constexpr double FtcRingCentreX = 200, FtcRingCentreY = 60, FtcRingRadius = 15;
constexpr int FtcRingSamples = 48;
constexpr int32_t FtcDepth = 60960;  // 1/10000 m
Chart FtcChart();

// The payloads of PoiChart's scene tile and of the lake's south-east tile (LakeTiledChart(false)).
Bytes PoiScenePayload();
Bytes LakeTileSePayload();
// Writes them into the directory as "query_scene" and "query_lake", each after a kind byte (0
// and 1), as seeds of the query fuzz target; false when a file cannot be written.
bool WriteQueryTileSeeds(const std::string& directory);

}  // namespace GenTavChart
