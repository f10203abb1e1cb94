// The test-chart writer's raster charts: tile blocks holding PNG or JPEG pictures (written with
// Qt's image writers) whose 4 x 4 cells have known colours, under a quad tree of one raster
// layer, and a basemap with a chart deeper in its north-west corner.
#pragma once

#include "gen_tavchart.h"

namespace GenTavChart {

// The colour (0xFFRRGGBB) of cell (column, row), 0 .. 3 each, of the picture of a tile.
uint32_t RasterCellColor(uint32_t tileSeed, int column, int row);
// The seed of the picture of tile (x, y, level) in a chart of chartSeed.
uint32_t RasterTileSeed(uint32_t chartSeed, int x, int y, int level);
// A size x size picture of 4 x 4 flat cells, encoded as "PNG" or "JPG" (quality 90);
// noiseBits > 0 adds that many low bits of pseudo-random noise to every pixel's blue, so the
// file is about the size of a real chart picture. Empty when the writer fails.
Bytes RasterPicture(int size, uint32_t tileSeed, const char* format, int noiseBits = 0);

struct RasterOptions {
  int depth = 2;
  TileCover covers = nullptr;
  bool basemap = false;
  bool jpeg = false;
  bool encrypted = false;  // tile blocks encrypted with ciphertext stealing
  bool opaque = true;      // the tile blocks' opaque flag
  float zOrder = 5.0f;     // the raster layer's
  uint32_t seed = 1;
  int noiseBits = 0;
  std::string engineeringRev = "rev R";
};
// A chart whose tree has a node, with a key of layer 1 (a raster layer), for the root and
// every tile down to depth that covers accepts, each key pointing at its tile's picture block.
Chart RasterChart(const RasterOptions& options);
// The tile (x, y, level) whose picture a raster block of RasterChart (options) holds.
struct RasterTile {
  int x = 0;
  int y = 0;
  int level = 0;
  size_t block = 0;  // index into chart.blocks
};
std::vector<RasterTile> RasterTiles(const RasterOptions& options);

// The basemap (depth 2, seed 1) and a chart (depth 3, seed 2) over the tiles whose root
// coordinates lie below 0.375 on both axes: "raster_basemap.tav", "raster_chart.tav".
std::vector<std::pair<std::string, RasterOptions>> RasterChartSetOptions(bool encrypted = false, int noiseBits = 0);
std::vector<std::pair<std::string, Chart>> RasterChartSet(bool encrypted = false, int noiseBits = 0);

}  // namespace GenTavChart
