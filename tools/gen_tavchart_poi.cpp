// The test-chart writer's vector charts for queries and follow-the-contour.
#include "gen_tavchart_poi.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <tuple>

#include "gen_tavchart_present.h"

namespace GenTavChart {

namespace {

Block Of(uint16_t id, const Bytes& payload)
{
  Block b;
  b.id = id;
  b.payload = payload;
  return b;
}

constexpr uint8_t Encoding32 = 6;  // 32-bit stored values of 2^-24 tile units
constexpr uint16_t TileBlockId = 0x204;
constexpr uint16_t EncFlag = 0x8000;

// The main dictionary: TiledChart's texts, then the scene's.
const std::vector<Bytes> SceneTexts = {
    "rev A", "Tiled chart", "Part one", "", "", "TL-100",
    "Buoy", "Colour", "red", "Quay", "Moorings", "Rocks", "Shore", "Station", "Marker", "Sounding", "Beacon",
    "Wreck label", "%2 Harbour", "Note", "first", "n", "second", "Kept", "hidden note", "Pop text", "", "Credit text",
    "Display name", "Quay side", "Quay label", "East", "West", "Basemap buoy", "Point", "Name", "Depth", "Index",
    "depth", "Number"};
uint32_t T(const char* text)
{
  for (size_t i = 0; i < SceneTexts.size(); ++i)
    if (SceneTexts[i] == text) return uint32_t(i);
  return 0xFFFFFFFF;
}

Attribute Text(const char* name, uint16_t flags, const char* value, uint8_t processing = 0)
{
  return {T(name), flags, processing, LE(T(value), 4)};
}
Attribute EncText(uint32_t acronym, const char* value) { return {acronym, uint16_t(EncFlag | 1), 0, LE(T(value), 4)}; }

FeatureDefinition Point(const char* name, std::vector<Attribute> attributes, int32_t type = 0, uint8_t queryFlags = 1)
{
  FeatureDefinition d;
  d.nameIndex = T(name);
  d.featureType = type;
  d.pointDefinitionIndex = -1;
  d.queryFlags = queryFlags;
  d.zOrder = 3.0f;
  d.attributes = std::move(attributes);
  return d;
}

std::vector<FeatureDefinition> PoiDefinitions()
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<FeatureDefinition> d(PoiFeatureCount);
  d[PoiBuoy] = Point("Point", {Text("Name", 0x0D01, "Buoy"), {T("Depth"), 0x0602, 0, LE(125000, 4)},
                               {T("Index"), 0x1302, 0, LE(7, 4)}, Text("Colour", 0x0001, "red")});
  d[PoiBuoy].pointDefinitionIndex = 0;
  d[PoiQuay] = Point("Quay", {});
  d[PoiMoorings] = Point("Moorings", {});
  d[PoiRocks] = Point("Rocks", {});
  d[PoiShore] = Point("Shore", {});
  d[PoiShore].lineDefinitionIndex = -1;
  d[PoiShore].areaDefinitionIndex = -1;
  d[PoiStation] = Point("Station", {}, 7, 3);
  d[PoiMarker] = Point("Marker", {}, 0, 3);
  d[PoiSounding] = Point("Sounding", {}, 1, 3);
  d[PoiFeatureName] = Point("Marker", {});
  d[PoiFeatureName].featureNameIndex = int32_t(T("Beacon"));
  d[PoiDefinitionName] = Point("Marker", {});
  d[PoiLabel] = Point("Point", {Text("Name", 0x0C01, "Wreck label")});
  d[PoiObjectName] = Point("Point", {EncText(116, "%2 Harbour"), Text("Note", 0x0001, "n")});
  d[PoiTextual] = Point("Point", {EncText(158, "first"), Text("Note", 0x0001, "n"), EncText(158, "second")});
  d[PoiExcluded] = Point("Point", {Text("Name", 0x0D01, "Kept", 2), Text("Note", 0x0001, "hidden note", 2)});
  d[PoiPopUp] = Point("Point", {Text("Note", 0x0001, "Pop text", 1)});
  d[PoiEmpty] = Point("Point", {Text("Note", 0x0001, ""), {T("Number"), 0x0004, 0, Single(nan)}});
  d[PoiDepths] = Point("Point", {{T("Depth"), 0x0602, 0, LE(20000, 4)}, {T("Depth"), 0x0604, 0, Single(4.25f)}});
  d[PoiDepths].dataCreditIndex = T("Credit text");
  d[PoiDisplayName] = Point("Point", {});
  d[PoiDisplayName].pointDefinitionIndex = 1;
  d[PoiDescription] = Point("Point", {Text("Name", 0x0B01, "Quay side"), Text("Name", 0x0C01, "Quay label")});
  d[PoiEast] = Point("East", {});
  d[PoiWest] = Point("West", {});
  return d;
}

// Feature table (definition i for feature i), values, definitions, presentation, ENC
// dictionaries; the chart's main dictionary holds SceneTexts.
void AddFeatures(Chart& chart, const std::vector<FeatureDefinition>& definitions)
{
  Dictionary enc;
  enc.entries.assign(175, "");
  enc.entries[116] = "OBJNAM";
  enc.entries[158] = "TXTDSC";
  enc.entries[174] = "VALDCO";
  Dictionary descriptions;
  descriptions.entries.assign(175, "");
  descriptions.entries[116] = "Object name";
  descriptions.entries[158] = "Textual description";
  Bytes table, values;
  for (size_t i = 0; i < definitions.size(); ++i) {
    table += LE(i, 4) + LE(values.size(), 4);
    values += FeatureValues(definitions[i].attributes);
  }
  chart.blocks.push_back(Of(791, DictionaryPayload(enc)));
  chart.blocks.push_back(Of(790, DictionaryPayload(descriptions)));
  chart.blocks.push_back(Of(771, PointDefinitionsPayload({{-1, 0, 0, -1, -1}, {-1, -1, 0, int32_t(T("Display name")), -1}}, 20)));
  chart.blocks.push_back(Of(513, table));
  chart.blocks.push_back(Of(514, values.empty() ? Bytes(4, '\0') : values));
  chart.blocks.push_back(Of(515, FeatureDefinitionsPayload(definitions)));
}

struct Builder {
  VectorTile t;
  explicit Builder() { t.encoding = Encoding32; }
  int32_t vertex(double x, double y)
  {
    t.vertices.emplace_back(VertexValue(Encoding32, 0, x), VertexValue(Encoding32, 0, y));
    return int32_t(t.vertices.size() - 1);
  }
  void point(int32_t feature, std::vector<std::pair<double, double>> points)
  {
    const int32_t first = vertex(points[0].first, points[0].second);
    for (size_t i = 1; i < points.size(); ++i) vertex(points[i].first, points[i].second);
    t.objects.push_back({feature, first, uint16_t(points.size()), 0, 1});
  }
  // A line of one chain per point list, each chain with the flags given.
  void line(int32_t feature, const std::vector<std::vector<std::pair<double, double>>>& chains, uint8_t flags = 0)
  {
    const int32_t firstChain = int32_t(t.chains.size());
    for (const auto& c : chains) {
      const int32_t first = vertex(c[0].first, c[0].second);
      for (size_t i = 1; i < c.size(); ++i) vertex(c[i].first, c[i].second);
      t.chains.push_back({0, flags, int32_t(c.size()), first, 0, 0});
    }
    t.objects.push_back({feature, firstChain, uint16_t(chains.size()), 0, 2});
  }
  void area(int32_t feature, const std::vector<std::pair<double, double>>& ring)
  {
    const int32_t first = vertex(ring[0].first, ring[0].second);
    for (size_t i = 1; i < ring.size(); ++i) vertex(ring[i].first, ring[i].second);
    t.chains.push_back({0, 0, int32_t(ring.size()), first, 0, 0});
    t.rings.push_back({1, int32_t(t.chains.size() - 1)});
    t.objects.push_back({feature, int32_t(t.rings.size() - 1), 1, 0, 3});
  }
};

}  // namespace

Chart VectorTileChart(const std::vector<TileBlock>& tiles, bool basemap, const std::vector<Bytes>& texts,
                      uint16_t layerId)
{
  Layer layer;
  layer.nameIndex = 1;
  TiledOptions options;
  options.layers = {layer};
  options.layerTexts = {"ID_POINTS", "Points"};
  options.basemap = basemap;
  Chart chart = TiledChart(options);
  if (!texts.empty()) {
    Dictionary main;
    main.language = 0;
    main.entries = texts;
    chart.blocks[0] = Of(3, DictionaryPayload(main));
  }
  // tile key (level, x, y) -> block index; ancestors without a tile of their own -> the empty tile
  std::map<std::tuple<int, int, int>, size_t> blockOf;
  const size_t empty = chart.blocks.size();
  chart.blocks.push_back(Of(TileBlockId, VectorTilePayload(VectorTile{})));
  for (const TileBlock& tile : tiles) {
    blockOf[{tile.level, tile.x, tile.y}] = chart.blocks.size();
    chart.blocks.push_back(Of(TileBlockId, VectorTilePayload(tile.tile)));
    for (int level = tile.level - 1; level >= 0; --level) {
      const int shift = tile.level - level;
      blockOf.emplace(std::make_tuple(level, tile.x >> shift, tile.y >> shift), empty);
    }
  }
  blockOf.emplace(std::make_tuple(0, 0, 0), empty);
  std::vector<QuadNode> nodes;
  std::vector<size_t> nodeBlock;
  std::function<int(int, int, int)> add = [&](int x, int y, int level) {
    const int index = int(nodes.size());
    nodes.emplace_back();
    nodeBlock.push_back(blockOf.at({level, x, y}));
    nodes.back().keys.emplace_back(layerId, 0);
    for (int q = 0; q < 4; ++q) {
      const int cx = 2 * x + (q & 1), cy = 2 * y + (q >> 1);
      if (blockOf.count({level + 1, cx, cy}) == 0) continue;
      const int child = add(cx, cy, level + 1);
      nodes[size_t(index)].children[size_t(q)] = child;
    }
    return index;
  };
  add(0, 0, 0);
  // key offsets do not change the tree's size: one layout gives every tile block's offset
  chart.blocks[1].payload = QuadTreePayload(nodes);
  Bytes image;
  std::string error;
  if (!Build(chart, image, error)) return chart;
  for (size_t i = 0; i < nodes.size(); ++i) nodes[i].keys.front().second = chart.blocks[nodeBlock[i]].offset;
  chart.blocks[1].payload = QuadTreePayload(nodes);
  return chart;
}

std::pair<double, double> PoiPosition(PoiFeature feature)
{
  switch (feature) {
    case PoiBuoy:
      return SceneTileUnits(BuoyLatitude, BuoyLongitude);
    case PoiQuay:
      return {40, 40};
    case PoiMoorings:
      return {46, 40};
    case PoiRocks:
      return {200, 40};
    case PoiShore:
      return {120, 200};
    case PoiStation:
      return {60, 120};
    case PoiMarker:
      return {64, 120};
    case PoiSounding:
      return {160, 120};
    case PoiEast:
      return {2, 128};
    case PoiWest:
      return {254, 128};
    default:
      return {10.0 + 12.0 * (feature - PoiFeatureName), 240};
  }
}

namespace {

VectorTile PoiSceneTile()
{
  Builder scene;
  for (int f = 0; f < PoiFeatureCount; ++f) {
    const auto feature = PoiFeature(f);
    const auto [x, y] = PoiPosition(feature);
    if (feature == PoiRocks) {
      scene.point(f, {{200, 40}, {220, 40}, {210, 60}});
    } else if (feature == PoiShore) {
      scene.line(f, {{{100, 180}, {140, 220}}});
      scene.area(f, {{100, 190}, {140, 190}, {140, 210}, {100, 210}, {100, 190}});
    } else if (feature != PoiEast && feature != PoiWest) {
      scene.point(f, {{x, y}});
    }
  }
  return scene.t;
}

}  // namespace

Chart PoiChart(uint16_t layer)
{
  Builder east, west;
  east.point(PoiEast, {PoiPosition(PoiEast)});
  west.point(PoiWest, {PoiPosition(PoiWest)});
  int tx = 0, ty = 0;
  SceneTile(tx, ty);
  // the buoy again in a deep tile under it, where a search refines its position
  const auto [bx, by] = PoiPosition(PoiBuoy);
  const double scale = std::ldexp(1.0, BuoyTileLevel - SceneLevel);
  const double rx = (tx + bx / 256.0) * scale, ry = (ty + by / 256.0) * scale;
  Builder deep;
  deep.point(PoiBuoy, {{(rx - std::floor(rx)) * 256.0, (ry - std::floor(ry)) * 256.0}});
  Chart chart = VectorTileChart({{tx, ty, SceneLevel, PoiSceneTile()},
                                 {int(std::floor(rx)), int(std::floor(ry)), BuoyTileLevel, deep.t},
                                 {0, 7, 4, east.t},
                                 {15, 7, 4, west.t}},
                                false, SceneTexts, layer);
  AddFeatures(chart, PoiDefinitions());
  return chart;
}

Chart PoiBasemap()
{
  Builder scene;
  scene.point(0, {PoiPosition(PoiBuoy)});
  int tx = 0, ty = 0;
  SceneTile(tx, ty);
  Chart chart = VectorTileChart({{tx, ty, SceneLevel, scene.t}}, true, SceneTexts);
  AddFeatures(chart, {Point("Basemap buoy", {})});
  return chart;
}

std::vector<double> LakeTiledDepths() { return {8.0, 10.0, 12.0}; }

namespace {

// The lake's four tiles in the quadrant order of LakeTiledChart.
std::vector<TileBlock> LakeTiles(bool enc, bool reversed, bool split, const std::vector<double>& depths)
{
  // tiles by quadrant of the circle: angles 0..90 south-east, 90..180 south-west, then
  // north-west and north-east (y grows southward)
  const int tileX[4] = {LakeTileX + 1, LakeTileX, LakeTileX, LakeTileX + 1};
  const int tileY[4] = {LakeTileY + 1, LakeTileY + 1, LakeTileY, LakeTileY};
  Builder tiles[4];
  const auto inTile = [&](int q, double dx, double dy) {
    return std::pair{dx + (tileX[q] == LakeTileX ? 256.0 : 0.0), dy + (tileY[q] == LakeTileY ? 256.0 : 0.0)};
  };
  for (double depth : depths) {
    const int32_t feature = int32_t(std::lround(depth / 2.0)) - 1 + (enc ? LakeContourCount : 0);
    const double r = LakeContourRadius(depth);
    for (int q = 0; q < 4; ++q) {
      std::vector<std::pair<double, double>> chain;
      for (int i = q * LakeSamples / 4; i <= (q + 1) * LakeSamples / 4; ++i) {
        const double a = 2.0 * M_PI * i / LakeSamples;
        // the axis points lie exactly on the tile edges
        const double c = i % (LakeSamples / 4) == 0 && (i / (LakeSamples / 4)) % 2 == 1 ? 0.0 : std::cos(a);
        const double s = i % (LakeSamples / 4) == 0 && (i / (LakeSamples / 4)) % 2 == 0 ? 0.0 : std::sin(a);
        chain.push_back(inTile(q, r * c, r * s));
      }
      std::vector<std::vector<std::pair<double, double>>> chains = {chain};
      if (split) {
        const size_t mid = chain.size() / 2;
        chains = {{chain.begin(), chain.begin() + long(mid) + 1}, {chain.begin() + long(mid), chain.end()}};
      }
      if (reversed)
        for (auto& c : chains) std::reverse(c.begin(), c.end());
      tiles[q].line(feature, chains, reversed ? 2 : 0);
    }
  }
  // the older depth contour type, 10 m, just inside the 10 m circle in the south-east tile
  const double inner = LakeContourRadius(10.0) - 0.5;
  tiles[0].line(2 * LakeContourCount, {{{inner * 0.6, inner * 0.8}, {inner * 0.8, inner * 0.6}}});
  tiles[2].line(2 * LakeContourCount + 1, {{{10, 10}, {20, 10}}});
  std::vector<TileBlock> blocks;
  for (int q = 0; q < 4; ++q) blocks.push_back({tileX[q], tileY[q], LakeTileLevel, tiles[q].t});
  return blocks;
}

// The tiles of LakeTiles over the lake chart's features, contour intervals and dictionaries.
Chart LakeOverTiles(std::vector<TileBlock> tiles)
{
  Chart chart = VectorTileChart(std::move(tiles));
  // the lake chart's features, contour intervals and dictionaries, then the two extra contours
  Chart lake = LakeChart();
  FeatureDefinition older;
  older.nameIndex = 3;
  older.featureType = 3;
  older.lineDefinitionIndex = -1;
  older.attributes = {{3, 0x0602, 0, LE(0, 4)}};
  FeatureDefinition depthless = older;
  depthless.featureType = 5;
  depthless.attributes.clear();
  for (Block& b : lake.blocks) {
    if (b.id == 3) continue;  // the tiled chart's own dictionary stays; its texts suffice
    if (b.id == 513) b.payload += LE(2, 4) + LE(2 * LakeContourCount * 4, 4) + LE(3, 4) + LE(0, 4);
    if (b.id == 514) b.payload += LE(uint32_t(10 * 10000), 4);
    if (b.id == 515) b.payload += FeatureDefinitionsPayload({older, depthless});
    chart.blocks.push_back(b);
  }
  return chart;
}

}  // namespace

Chart LakeTiledChart(bool enc, bool reversed, bool split)
{
  return LakeOverTiles(LakeTiles(enc, reversed, split, LakeTiledDepths()));
}

std::vector<double> LakeContourDepths()
{
  std::vector<double> depths;
  for (int i = 1; i <= LakeContourCount; ++i) depths.push_back(2.0 * i);
  return depths;
}

Chart LakeContourChart(bool enc) { return LakeOverTiles(LakeTiles(enc, false, false, LakeContourDepths())); }

std::pair<double, double> StationPosition(int feature)
{
  if (feature < StationFirstPoint) return {60.0 + 2.0 * feature, 120};
  return {80.0 + 2.0 * (feature - StationFirstPoint), 120};
}

Chart StationChart()
{
  Builder scene;
  std::vector<FeatureDefinition> definitions;
  const int32_t types[] = {7, 8, 9, 7}, indexes[] = {0, 1, 2, 5};
  for (int f = 0; f < StationFirstPoint + StationPoints; ++f) {
    scene.point(f, {StationPosition(f)});
    if (f < StationFirstPoint)
      definitions.push_back(Point("Station", {{T("Index"), 0x1302, 0, LE(indexes[f], 4)}}, types[f], 3));
    else
      definitions.push_back(Point("Point", {}));
  }
  int tx = 0, ty = 0;
  SceneTile(tx, ty);
  Chart chart = VectorTileChart({{tx, ty, SceneLevel, scene.t}}, false, SceneTexts, FlatLayer);
  AddFeatures(chart, definitions);
  Bytes stations;
  for (int i = 0; i < 3; ++i) stations += TideStationRecord(64, 0, BuoyLatitude + 0.01 * i);
  chart.blocks.push_back(Of(2305, stations));
  return chart;
}

Chart FtcChart()
{
  Builder tile;
  std::vector<std::pair<double, double>> ring, straight, bent;
  for (int i = 0; i <= FtcRingSamples; ++i) {
    const double a = 2.0 * M_PI * (i % FtcRingSamples) / FtcRingSamples;
    ring.emplace_back(FtcRingCentreX + FtcRingRadius * std::cos(a), FtcRingCentreY + FtcRingRadius * std::sin(a));
  }
  for (int x = 20; x <= 120; x += 2) straight.emplace_back(x, 150);
  for (int y = 150; y <= 230; y += 2) bent.emplace_back(150, y);
  for (int x = 152; x <= 230; x += 2) bent.emplace_back(x, 230);
  tile.line(FtcRing, {ring});
  tile.line(FtcStraight, {straight});
  tile.line(FtcBent, {bent});
  Chart chart = VectorTileChart({{LakeTileX, LakeTileY, LakeTileLevel, tile.t}}, false, {}, FlatLayer);
  // the lake chart's contour definition (type 5, depth in 1/10000 m) for all three; no contour
  // intervals, so that a 20-foot contour is drawn
  for (Block& b : LakeChart().blocks) {
    if (b.id == 3 || b.id == 781) continue;
    if (b.id == 513) b.payload = LE(0, 4) + LE(0, 4) + LE(0, 4) + LE(0, 4) + LE(0, 4) + LE(0, 4);
    if (b.id == 514) b.payload = LE(uint32_t(FtcDepth), 4);
    chart.blocks.push_back(b);
  }
  return chart;
}

Bytes PoiScenePayload() { return VectorTilePayload(PoiSceneTile()); }

Bytes LakeTileSePayload() { return VectorTilePayload(LakeTiles(false, false, false, LakeTiledDepths()).front().tile); }

bool WriteQueryTileSeeds(const std::string& directory)
{
  for (const auto& [name, bytes] : {std::pair{"query_scene", Bytes(1, '\0') + PoiScenePayload()},
                                    std::pair{"query_lake", Bytes(1, '\1') + LakeTileSePayload()}}) {
    FILE* f = fopen((directory + "/" + name).c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (fclose(f) != 0 || !ok) return false;
  }
  return true;
}

}  // namespace GenTavChart
