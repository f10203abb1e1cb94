// Vector tiles for the test-chart writer: a tile payload (header, object, ring, chain and
// vertex tables, soundings, feature records and attribute values) in any vertex encoding, and
// the scene chart: a coastline, a depth area with soundings, a buoy and a light, written as
// one vector tile per encoding and insignificant-bit count, with a manifest of every vertex
// as the engine must decode it (a 32-bit float) and of the buoy's and light's positions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gen_tavchart.h"

namespace GenTavChart {

struct VectorObject {
  int32_t featureId = 0;
  int32_t geometryIndex = 0;
  uint16_t count = 0;
  uint8_t renderHints = 0;
  uint8_t geometryType = 0;
};
struct VectorRing {
  int32_t count = 0;
  int32_t chainIndex = 0;
};
// type 0: a chain of `count` vertices from `vertexIndex`; 1: padding (first = start extension,
// second = end extension); 2: offset (first); other types are stored as they are.
struct VectorChain {
  uint8_t type = 0;
  uint8_t flags = 0;
  int32_t count = 0;
  int32_t vertexIndex = 0;
  float first = 0.0f;
  float second = 0.0f;
};
struct VectorSounding {
  uint32_t x = 0;  // stored values of the encoding's width
  uint32_t y = 0;
  int32_t depth = 0;  // 1/10000 m
};
struct VectorTile {
  uint8_t headerSize = 40;
  uint8_t encoding = 0;
  uint8_t insignificantBits = 0;
  std::vector<VectorObject> objects;
  std::vector<VectorRing> rings;
  std::vector<VectorChain> chains;
  // Stored coordinate values, absolute; the delta encodings store their differences.
  std::vector<std::pair<uint32_t, uint32_t>> vertices;
  std::vector<VectorSounding> soundings;
  std::vector<std::pair<uint32_t, uint32_t>> features;  // one per object, or none
  Bytes attributeValues;
};
Bytes VectorTilePayload(const VectorTile& tile);

// The stored value of a tile coordinate (0 .. 256) in an encoding, its low bits cleared.
uint32_t VertexValue(uint8_t encoding, uint8_t insignificantBits, double tileUnits);
// A stored vertex as the engine decodes it: the insignificant-bit fill, then the encoding's
// arithmetic, in single precision.
std::pair<float, float> DecodedVertex(uint8_t encoding, uint8_t insignificantBits, uint32_t x, uint32_t y);

// The scene's tile and its known points.
constexpr int SceneLevel = 12;
constexpr double BuoyLatitude = 45.5;
constexpr double BuoyLongitude = -122.25;
constexpr double LightLatitude = 45.49;
constexpr double LightLongitude = -122.24;
// Column and row of the scene tile, and a position's tile units in it.
void SceneTile(int& x, int& y);
std::pair<double, double> SceneTileUnits(double latitude, double longitude);

// The scene's objects in one encoding; feature ids 0 .. 4 of SceneChart's feature table.
VectorTile SceneTile(uint8_t encoding, uint8_t insignificantBits);
// The supported encodings with their insignificant-bit counts (0, 4, 16 for 16- and 32-bit
// encodings), then the unsupported 3 and 7.
std::vector<std::pair<uint8_t, uint8_t>> SceneEncodings();
// The scene's features (depth area z 1, soundings and coastline z 2, buoy and light z 3) and a
// vector tile block (0x204) per scene encoding, in SceneEncodings' order.
Chart SceneChart();
// JSON: per tile block its index in the chart, encoding, bits and every object's decoded
// vertices as 8 hex digits of the float's bits; the tile; the buoy's and light's positions,
// in degrees and as their tile units' 32-bit floats (x, y), which the 32-bit encodings
// without insignificant bits decode exactly.
std::string SceneManifest(const Chart& chart);

}  // namespace GenTavChart
