// The test-chart writer's vector tiles and the scene chart.
#include "gen_tavchart_vtiles.h"

#include <cmath>
#include <cstring>
#include <sstream>
#include <tuple>

namespace GenTavChart {

namespace {

Block Of(uint16_t id, const Bytes& payload)
{
  Block b;
  b.id = id;
  b.payload = payload;
  return b;
}

int Width(uint8_t encoding)
{
  switch (encoding) {
    case 0:
    case 4:
      return 8;
    case 1:
    case 5:
      return 16;
    case 3:
    case 7:
      return 32;  // unsupported: stored as 32-bit values all the same
    default:
      return 32;
  }
}

bool Delta(uint8_t encoding) { return encoding >= 4; }

Bytes Value(uint32_t v, int width) { return LE(v, width / 8); }

Bytes Vertices(const VectorTile& t)
{
  const int w = Width(t.encoding);
  const uint64_t modulo = uint64_t(1) << w;
  Bytes b;
  uint32_t px = 0, py = 0;
  for (const auto& [x, y] : t.vertices) {
    uint32_t sx = x, sy = y;
    if (Delta(t.encoding)) {
      sx = uint32_t((uint64_t(x) + modulo - px) % modulo);
      sy = uint32_t((uint64_t(y) + modulo - py) % modulo);
      px = x;
      py = y;
    }
    b += Value(sx, w) + Value(sy, w);
  }
  return b;
}

uint32_t Fill(uint32_t v, int b, int w) { return v | (v >> (w - b)); }

uint32_t Bits(float f)
{
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

std::string Hex(float f)
{
  char text[9];
  snprintf(text, sizeof text, "%08x", Bits(f));
  return text;
}

constexpr double Pi = 3.14159265358979323846;

double RootX(double longitude) { return (longitude + 180.0) / 360.0; }
double RootY(double latitude)
{
  return 0.5 - std::log(std::tan(Pi / 4.0 + latitude * Pi / 360.0)) / (2.0 * Pi);
}

}  // namespace

Bytes VectorTilePayload(const VectorTile& t)
{
  Bytes objects, rings, chains, soundings, features;
  for (const VectorObject& o : t.objects)
    objects += LE(uint32_t(o.featureId), 4) + LE(uint32_t(o.geometryIndex), 4) + LE(o.count, 2) +
               char(o.renderHints) + char(o.geometryType);
  for (const VectorRing& r : t.rings) rings += LE(uint32_t(r.count), 4) + LE(uint32_t(r.chainIndex), 4);
  for (const VectorChain& c : t.chains) {
    const Bytes head = c.type == 0 ? LE(uint32_t(c.count), 4) : Single(c.first);
    const Bytes tail = c.type == 0 ? LE(uint32_t(c.vertexIndex), 4) : c.type == 1 ? Single(c.second) : LE(0, 4);
    chains += head + char(c.type) + char(c.flags) + LE(0, 2) + tail;
  }
  for (const VectorSounding& s : t.soundings)
    soundings += Value(s.x, Width(t.encoding)) + Value(s.y, Width(t.encoding)) + LE(uint32_t(s.depth), 4);
  for (const auto& [source, offset] : t.features) features += LE(source, 4) + LE(offset, 4);
  const Bytes vertices = Vertices(t);
  const int32_t objectAt = 40;
  const int32_t ringAt = objectAt + int32_t(objects.size());
  const int32_t chainAt = ringAt + int32_t(rings.size());
  const int32_t vertexAt = chainAt + int32_t(chains.size());
  const int32_t hintAt = vertexAt + int32_t(vertices.size());
  const int32_t soundingAt = hintAt;
  const int32_t featureAt = soundingAt + int32_t(soundings.size());
  const int32_t valueAt = featureAt + int32_t(features.size());
  const int32_t endAt = valueAt + int32_t(t.attributeValues.size());
  Bytes header = Bytes(1, char(t.headerSize)) + char(t.encoding) + char(t.insignificantBits) + char(0);
  for (int32_t offset : {objectAt, ringAt, chainAt, vertexAt, hintAt, soundingAt, featureAt, valueAt, endAt})
    header += LE(uint32_t(offset), 4);
  return header + objects + rings + chains + vertices + soundings + features + t.attributeValues;
}

uint32_t VertexValue(uint8_t encoding, uint8_t insignificantBits, double tileUnits)
{
  const int w = Width(encoding);
  const double max = encoding == 6 ? 4294967296.0 : std::ldexp(1.0, w) - 1.0;
  double v = std::round(tileUnits / 256.0 * max);
  v = std::min(v, std::ldexp(1.0, w) - 1.0);
  uint32_t value = uint32_t(v);
  if (w > 8 && insignificantBits >= 1 && insignificantBits <= w - 1) value &= ~uint32_t((uint64_t(1) << insignificantBits) - 1);
  return value;
}

std::pair<float, float> DecodedVertex(uint8_t encoding, uint8_t b, uint32_t x, uint32_t y)
{
  const int w = Width(encoding);
  if (w > 8 && b >= 1 && b <= w - 1) {
    const uint32_t mask = uint32_t((uint64_t(1) << b) - 1);
    if ((x & mask) == 0 && (y & mask) == 0) {
      x = Fill(x, b, w);
      y = Fill(y, b, w);
    }
  }
  switch (encoding) {
    case 0:
    case 4: {
      const float s = float(256.0 / 255.0);
      return {float(x) * s, float(y) * s};
    }
    case 1:
      return {float(double(x) * 256.0 / 65535.0), float(double(y) * 256.0 / 65535.0)};
    case 5: {
      const float s = float(256.0 / 65535.0);
      return {float(x) * s, float(y) * s};
    }
    case 2:
      return {float(double(x) * (1.0 / 4294967295.0)) * 256.0f, float(double(y) * (1.0 / 4294967295.0)) * 256.0f};
    default:
      return {float(x) * float(std::ldexp(1.0, -24)), float(y) * float(std::ldexp(1.0, -24))};
  }
}

void SceneTile(int& x, int& y)
{
  const double n = std::ldexp(1.0, SceneLevel);
  x = int(std::floor(RootX(BuoyLongitude) * n));
  y = int(std::floor(RootY(BuoyLatitude) * n));
}

std::pair<double, double> SceneTileUnits(double latitude, double longitude)
{
  int x, y;
  SceneTile(x, y);
  const double n = std::ldexp(1.0, SceneLevel);
  return {(RootX(longitude) * n - x) * 256.0, (RootY(latitude) * n - y) * 256.0};
}

VectorTile SceneTile(uint8_t encoding, uint8_t bits)
{
  VectorTile t;
  t.encoding = encoding;
  t.insignificantBits = bits;
  const auto vertex = [&](double ux, double uy) {
    t.vertices.emplace_back(VertexValue(encoding, bits, ux), VertexValue(encoding, bits, uy));
    return int32_t(t.vertices.size() - 1);
  };
  // Depth area: one ring of one closed chain.
  const int32_t area = vertex(20, 150);
  for (auto [ux, uy] : {std::pair{200.0, 150.0}, {200.0, 240.0}, {20.0, 240.0}, {20.0, 150.0}}) vertex(ux, uy);
  t.chains.push_back({0, 0, 5, area, 0, 0});
  t.rings.push_back({1, 0});
  // Coastline: padding and offset modifiers, then the chain.
  const int32_t coast = vertex(0, 40);
  for (auto [ux, uy] : {std::pair{64.0, 60.0}, {128.0, 52.5}, {192.0, 80.25}, {255.0, 70.0}}) vertex(ux, uy);
  t.chains.push_back({1, 0, 0, 0, 0.25f, 0.125f});
  t.chains.push_back({2, 0, 0, 0, 100.0f, 0});
  t.chains.push_back({0, 2, 5, coast, 0, 0});
  const auto [bx, by] = SceneTileUnits(BuoyLatitude, BuoyLongitude);
  const int32_t buoy = vertex(bx, by);
  const auto [lx, ly] = SceneTileUnits(LightLatitude, LightLongitude);
  const int32_t light = vertex(lx, ly);
  const int width = Width(encoding);
  struct Spot {
    double x, y;
    int32_t depth;
  };
  for (const Spot& s : {Spot{60.0, 200.0, 35000}, Spot{150.0, 180.0, 52000}, Spot{100.0, 220.0, 18000}}) {
    const double max = width == 8 ? 255.0 : width == 16 ? 65535.0 : 4294967295.0;
    t.soundings.push_back({uint32_t(std::round(s.x / 256.0 * max)), uint32_t(std::round(s.y / 256.0 * max)), s.depth});
  }
  t.objects = {{1, 0, 1, 0, 3}, {2, 0, 3, 0, 4}, {0, 1, 1, 0, 2}, {3, buoy, 1, 0, 1}, {4, light, 1, 0, 1}};
  return t;
}

std::vector<std::pair<uint8_t, uint8_t>> SceneEncodings()
{
  return {{0, 0}, {4, 0}, {1, 0}, {1, 4}, {1, 16}, {5, 0}, {5, 4}, {5, 16},
          {2, 0}, {2, 4}, {2, 16}, {6, 0}, {6, 4}, {6, 16}, {3, 0}, {7, 0}};
}

Chart SceneChart()
{
  FeatureDefinition area, sounding, coast, buoy, light;
  area.featureType = 2;
  area.zOrder = 1.0f;
  area.areaDefinitionIndex = 0;
  sounding.featureType = 1;
  sounding.zOrder = 2.0f;
  coast.featureType = 0;
  coast.zOrder = 2.0f;
  coast.lineDefinitionIndex = 0;
  buoy.featureType = 0;
  buoy.zOrder = 3.0f;
  buoy.queryFlags = 1;
  light.featureType = 0;
  light.zOrder = 3.0f;
  light.queryFlags = 1;
  std::vector<std::pair<uint32_t, uint32_t>> records;
  for (uint32_t i = 0; i < 5; ++i) records.emplace_back(i, 0);
  Bytes table;
  for (const auto& [source, offset] : records) table += LE(source, 4) + LE(offset, 4);
  Chart chart;
  chart.blocks = {Of(3, DictionaryPayload(SourceDictionary(0))), Of(513, table), Of(514, Bytes(4, '\0')),
                  Of(515, FeatureDefinitionsPayload({coast, area, sounding, buoy, light}))};
  for (const auto& [encoding, bits] : SceneEncodings())
    chart.blocks.push_back(Of(0x204, VectorTilePayload(SceneTile(encoding, bits))));
  return chart;
}

std::string SceneManifest(const Chart& chart)
{
  int tx, ty;
  SceneTile(tx, ty);
  std::ostringstream out;
  out.precision(17);
  out << "{\"tile\": {\"x\": " << tx << ", \"y\": " << ty << ", \"level\": " << SceneLevel << "},\n";
  // each known point also as its tile units in single precision, as the engine holds a vertex
  for (const auto& [name, latitude, longitude] : {std::tuple{"buoy", BuoyLatitude, BuoyLongitude},
                                                  std::tuple{"light", LightLatitude, LightLongitude}}) {
    const auto [ux, uy] = SceneTileUnits(latitude, longitude);
    out << " \"" << name << "\": {\"latitude\": " << latitude << ", \"longitude\": " << longitude << ", \"x\": \""
        << Hex(float(ux)) << "\", \"y\": \"" << Hex(float(uy)) << "\"},\n";
  }
  out << " \"tiles\": [";
  bool firstTile = true;
  size_t index = 0;
  for (const auto& [encoding, bits] : SceneEncodings()) {
    while (index < chart.blocks.size() && chart.blocks[index].id != 0x204) ++index;
    const VectorTile t = SceneTile(encoding, bits);
    out << (firstTile ? "\n" : ",\n") << "  {\"block\": " << index << ", \"offset\": " << chart.blocks[index].offset
        << ", \"encoding\": " << int(encoding) << ", \"bits\": " << int(bits) << ", \"vertices\": [";
    for (size_t i = 0; i < t.vertices.size(); ++i) {
      const auto [x, y] = DecodedVertex(encoding, bits, t.vertices[i].first, t.vertices[i].second);
      out << (i ? ", " : "") << "[\"" << Hex(x) << "\", \"" << Hex(y) << "\"]";
    }
    out << "]}";
    firstTile = false;
    ++index;
  }
  out << "\n ]}\n";
  return out.str();
}

}  // namespace GenTavChart
