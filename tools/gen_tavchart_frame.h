// Charts for the chart frame: the frame scene (a basemap and a chart over it, vector tiles of
// three levels with land, depth areas, coastlines, contours and soundings, and basemap tiles on both
// sides of the date line), and the dense scene (a 20 x 20 grid of tiles as full as a busy
// chart's: about 133 lines and 3,333 vertices a tile).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "gen_tavchart_poi.h"

namespace GenTavChart {

// Levels of the frame scene: the basemap's tiles at FrameBaseLevel, the chart's at that level
// and the two below it.
constexpr int FrameBaseLevel = 10;
// The basemap's block of 4 x 3 tiles from (FrameBaseX, FrameBaseY) at FrameBaseLevel, and its
// date-line tiles (0, FrameBaseY) and (1023, FrameBaseY) with the row below them.
constexpr int FrameBaseX = 300;
constexpr int FrameBaseY = 380;
// The chart: its level-10 tile (FrameChartX, FrameChartY), three of that tile's four children
// (the south-east one missing) and two children of the north-west child.
constexpr int FrameChartX = FrameBaseX + 1;
constexpr int FrameChartY = FrameBaseY + 1;
// Feature ids of both charts: land area, water area, coastline, contour, soundings, and the
// depth areas of four bands, 0 to 2, 2 to 5, 5 to 10 and 10 to 30 m (a tile's rows of 64 units,
// north to south).
enum FrameFeature : int32_t {
  FrameLand = 0,
  FrameWater,
  FrameCoast,
  FrameContour,
  FrameSoundings,
  FrameDepthBand,
  FrameFeatureCount = FrameDepthBand + 4
};
// The bands' depths in 1/10000 m: band i from FrameBandDepths[i] to FrameBandDepths[i + 1].
constexpr int32_t FrameBandDepths[5] = {0, 20000, 50000, 100000, 300000};

struct FrameTile {
  int x = 0, y = 0, level = 0;
};
std::vector<FrameTile> FrameBasemapTiles();
std::vector<FrameTile> FrameChartTiles();
// A tile's objects, shaped by its id and by which chart it belongs to (seed 1 basemap, 2 chart).
VectorTile FrameSceneTile(const FrameTile& tile, int seed, int lines = 1, int verticesPerLine = 24);
// "basemap.tav" and "chart.tav", in load order.
std::vector<std::pair<std::string, Chart>> FrameSceneSet();

// The dense scene: DenseColumns x DenseRows tiles at DenseLevel from (DenseX, DenseY).
constexpr int DenseLevel = 12;
constexpr int DenseX = 1200;
constexpr int DenseY = 1500;
constexpr int DenseColumns = 20;
constexpr int DenseRows = 20;
Chart DenseScene();

}  // namespace GenTavChart
