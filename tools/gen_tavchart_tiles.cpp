// The test-chart writer's tiled charts: quad trees over tile grids, layer blocks and z-order
// tables, and a directory's worth of charts (basemap, overlapping charts, a damaged one).
#include "gen_tavchart.h"

#include <cstring>
#include <functional>

namespace GenTavChart {

namespace {

const int NODE_HEADER = 20;
const int KEY = 8;

// The base-map identifier as a chart header stores it.
const std::array<uint8_t, 16> BASEMAP_ID = {0xC9, 0x28, 0x50, 0xE4, 0x9D, 0x7C, 0xBF, 0x43,
                                            0xBF, 0x32, 0x5A, 0xC4, 0x13, 0x74, 0xC1, 0x92};

Block Of(uint16_t id, const Bytes& payload, uint8_t flags = 0, ReadPath path = ReadPath::Whole)
{
  Block b;
  b.id = id;
  b.flags = flags;
  b.payload = payload;
  b.path = path;
  return b;
}

}  // namespace

Bytes QuadTreePayload(const std::vector<QuadNode>& nodes)
{
  std::vector<int64_t> position(nodes.size());
  int64_t at = 0;
  for (size_t i = 0; i < nodes.size(); ++i) {
    position[i] = at;
    at += NODE_HEADER + KEY * int64_t(nodes[i].keys.size());
  }
  Bytes b;
  for (const QuadNode& n : nodes) {
    for (int q = 0; q < 4; ++q) {
      const int32_t child = n.storedChildren[q].value_or(n.children[q] < 0 ? -1 : int32_t(position[size_t(n.children[q])]));
      b += LE(uint32_t(child), 4);
    }
    b += LE(n.keys.size(), 2) + LE(0, 2);
    for (const auto& [layer, offset] : n.keys) b += LE((uint64_t(layer) << 48) | (uint64_t(offset) & 0xFFFFFFFFFFFFull), 8);
  }
  return b;
}

int64_t GridTileOffset(int x, int y, int level, uint16_t layer)
{
  return (int64_t(level) << 42) | (int64_t(y) << 22) | (int64_t(x) << 2) | (layer & 3);
}

std::vector<QuadNode> QuadTreeGrid(int depth, const std::vector<uint16_t>& layers, TileCover covers)
{
  std::vector<QuadNode> nodes;
  std::function<int(int, int, int)> add = [&](int x, int y, int level) {
    const int index = int(nodes.size());
    nodes.emplace_back();
    for (uint16_t layer : layers) nodes[size_t(index)].keys.emplace_back(layer, GridTileOffset(x, y, level, layer));
    if (level >= depth) return index;
    for (int q = 0; q < 4; ++q) {
      const int cx = 2 * x + (q & 1), cy = 2 * y + (q >> 1);
      if (covers != nullptr && !covers(cx, cy, level + 1)) continue;
      const int child = add(cx, cy, level + 1);
      nodes[size_t(index)].children[size_t(q)] = child;
    }
    return index;
  };
  add(0, 0, 0);
  return nodes;
}

Bytes LayerInfoPayload(const std::vector<Layer>& layers)
{
  Bytes b;
  for (const Layer& l : layers) {
    Bytes h(60, '\0');
    h.replace(0, 2, LE(l.headerSize, 2));
    h[2] = char(l.type);
    h.replace(24, 4, LE(l.idIndex, 4));
    h.replace(28, 4, LE(l.versionIndex, 4));
    h.replace(32, 4, LE(l.nameIndex, 4));
    h.replace(36, 4, LE(l.descriptionIndex, 4));
    h.replace(40, 4, Single(l.zOrder));
    h.replace(44, 4, LE(uint32_t(l.coverageSize), 4));
    h.resize(l.headerSize, '\0');
    b += h;
    if (l.coverageSize > 0) b += l.coverage;
  }
  return b;
}

Bytes LayerZOrdersPayload(uint16_t headerSize, uint16_t entrySize, uint16_t count, const std::vector<ZOrderEntry>& entries)
{
  Bytes b = LE(headerSize, 2) + LE(entrySize, 2) + LE(count, 2) + LE(0, 2);
  b.resize(headerSize, '\0');
  for (const ZOrderEntry& e : entries) {
    Bytes entry = LE(e.nameIndex, 4) + LE(e.descriptionIndex, 4) + Single(e.zOrder) + LE(uint32_t(e.id), 4);
    entry.resize(entrySize, '\0');
    b += entry;
  }
  return b;
}

Chart TiledChart(const TiledOptions& o)
{
  Chart chart;
  Dictionary main;
  main.language = 0;
  main.entries = {o.engineeringRev, "Tiled chart", "Part one", "", "", "TL-100"};
  chart.metadata.engineeringRevIndex = 0;
  chart.metadata.softwareVersionMinor = o.softwareVersionMinor;
  if (o.basemap) {
    chart.uuid = BASEMAP_ID;
    chart.productFamily = 0;
  }
  std::vector<uint16_t> layerIds = {0};
  for (size_t i = 0; i < o.layers.size(); ++i) layerIds.push_back(uint16_t(i + 1));
  const Bytes tree = QuadTreePayload(QuadTreeGrid(o.depth, layerIds, o.covers));
  chart.blocks.push_back(Of(3, DictionaryPayload(main)));
  chart.blocks.push_back(o.encryptedTree ? Of(6, tree, 8 | 16, ReadPath::Stream) : Of(6, tree));
  if (!o.layers.empty()) {
    Dictionary layerTexts;
    layerTexts.entries = o.layerTexts;
    chart.blocks.push_back(Of(1028, DictionaryPayload(layerTexts)));
    chart.blocks.push_back(Of(1027, LayerInfoPayload(o.layers)));
    chart.blocks.push_back(Of(1030, LayerZOrdersPayload(8, 16, 1, {{0, 0, 4.5f, 1}})));
  }
  return chart;
}

Bytes TileIndexPayload(const std::array<int64_t, 4>& children, const std::vector<TilePointer>& pointers)
{
  Bytes b;
  for (int64_t child : children) b += LE(uint64_t(child), 8);
  for (const TilePointer& p : pointers) b += LE(uint32_t(p.layer), 4) + LE(p.flags, 4) + LE(uint64_t(p.offset), 8);
  return b;
}

std::vector<IndexNode> TileIndexGrid(int depth, const std::vector<int32_t>& layers, TileCover covers)
{
  std::vector<IndexNode> nodes;
  std::function<int(int, int, int)> add = [&](int x, int y, int level) {
    const int index = int(nodes.size());
    nodes.emplace_back();
    for (int32_t layer : layers)
      nodes[size_t(index)].pointers.push_back({layer, 0, GridTileOffset(x, y, level, uint16_t(layer))});
    if (level >= depth) return index;
    for (int q = 0; q < 4; ++q) {
      const int cx = 2 * x + (q & 1), cy = 2 * y + (q >> 1);
      if (covers != nullptr && !covers(cx, cy, level + 1)) continue;
      const int child = add(cx, cy, level + 1);
      nodes[size_t(index)].children[size_t(q)] = child;
    }
    return index;
  };
  add(0, 0, 0);
  return nodes;
}

Chart TileIndexChart(const std::vector<IndexNode>& nodes, const TiledOptions& options)
{
  Chart chart = TiledChart(options);
  const size_t first = 1;  // the quad tree's place
  std::vector<Block> index;
  for (size_t i = 0; i < nodes.size(); ++i) index.push_back(Of(4, TileIndexPayload({0, 0, 0, 0}, nodes[i].pointers)));
  chart.blocks.erase(chart.blocks.begin() + first);
  chart.blocks.insert(chart.blocks.begin() + first, index.begin(), index.end());
  // payload sizes do not depend on the offsets stored in them: one layout gives every offset
  Bytes image;
  std::string error;
  if (!Build(chart, image, error)) return chart;
  for (size_t i = 0; i < nodes.size(); ++i) {
    std::array<int64_t, 4> children{};
    for (int q = 0; q < 4; ++q) {
      const int c = nodes[i].children[size_t(q)];
      const int64_t offset = c >= 0 && size_t(c) < nodes.size() ? chart.blocks[first + size_t(c)].offset : 0;
      children[size_t(q)] = nodes[i].storedChildren[size_t(q)].value_or(offset);
    }
    chart.blocks[first + i].payload = TileIndexPayload(children, nodes[i].pointers);
  }
  return chart;
}

Bytes TileMapBytes(int32_t width, int32_t height, int32_t depth, const Bytes& nodes)
{
  return LE(uint32_t(width), 4) + LE(uint32_t(height), 4) + LE(uint32_t(depth), 4) + nodes;
}

namespace {
bool westHalf(int x, int, int level) { return level == 0 || x < (1 << (level - 1)); }
bool middle(int x, int, int level) { return level < 2 || (x >= (1 << (level - 2)) && x < 3 * (1 << (level - 2))); }
}  // namespace

std::vector<std::pair<std::string, Chart>> ChartSet()
{
  Layer layer;
  layer.nameIndex = 1;
  TiledOptions basemap;
  basemap.layers = {layer};
  basemap.layerTexts = {"ID_DEPTHS", "Depths"};
  basemap.basemap = true;
  basemap.depth = 2;
  TiledOptions west;
  west.depth = 4;
  west.covers = westHalf;
  west.engineeringRev = "rev W";
  west.layers = basemap.layers;
  west.layerTexts = basemap.layerTexts;
  TiledOptions centre;
  centre.depth = 4;
  centre.covers = middle;
  centre.engineeringRev = "rev C";
  centre.layers = basemap.layers;
  centre.layerTexts = basemap.layerTexts;
  Chart damaged = TiledChart(west);
  damaged.mutations.truncateAt = 300;  // the header whole, the dictionary cut
  return {{"basemap.tav", TiledChart(basemap)},
          {"west.tav", TiledChart(west)},
          {"centre.tav", TiledChart(centre)},
          {"damaged.tav", damaged}};
}

}  // namespace GenTavChart
