// The test-chart writer's raster charts: pictures of known cell colours and the charts that
// hold them as raster tile blocks under a quad tree.
#include "gen_tavchart_raster.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace GenTavChart {

namespace {

const uint16_t RASTER_PNG = 0x100;
const uint16_t RASTER_JPEG = 0x101;
const uint8_t OPAQUE = 0x40;
const uint8_t ENCRYPTED_CTS = 8 | 16;
const uint16_t RASTER_LAYER = 1;

// The tile a grid tree's key names, unpacked from GridTileOffset.
RasterTile TileOfGridOffset(int64_t offset)
{
  return {int((offset >> 2) & 0xFFFFF), int((offset >> 22) & 0xFFFFF), int(offset >> 42), 0};
}

bool northWest(int x, int y, int level) { return 8 * x < 3 << level && 8 * y < 3 << level; }

}  // namespace

uint32_t RasterCellColor(uint32_t tileSeed, int column, int row)
{
  const uint32_t red = 32 + 64 * uint32_t(column & 3);
  const uint32_t green = 32 + 64 * uint32_t(row & 3);
  const uint32_t blue = 24 + (tileSeed * 37u) % 208u;
  return 0xFF000000u | red << 16 | green << 8 | blue;
}

uint32_t RasterTileSeed(uint32_t chartSeed, int x, int y, int level)
{
  return chartSeed * 101u + uint32_t(level) * 31u + uint32_t(y) * 7u + uint32_t(x) * 3u;
}

Bytes RasterPicture(int size, uint32_t tileSeed, const char* format, int noiseBits)
{
  QImage image(size, size, QImage::Format_RGB32);
  uint32_t noise = tileSeed * 2654435761u + 1u;
  const uint32_t mask = noiseBits > 0 ? (1u << noiseBits) - 1u : 0u;  // the blue channel's low bits
  for (int y = 0; y < size; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < size; ++x) {
      noise = noise * 1664525u + 1013904223u;
      line[x] = RasterCellColor(tileSeed, 4 * x / size, 4 * y / size) ^ ((noise >> 8) & mask);
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (QByteArray(format) == "JPG") writer.setQuality(90);  // a PNG's quality is its compression level: left at Qt's own
  if (!writer.write(image)) return Bytes();
  return bytes.toStdString();
}

Chart RasterChart(const RasterOptions& o)
{
  Layer layer;
  layer.nameIndex = 1;
  layer.type = 2;
  layer.zOrder = o.zOrder;
  TiledOptions tiled;
  tiled.layers = {layer};
  tiled.layerTexts = {"ID_RASTER", "Raster"};
  tiled.basemap = o.basemap;
  tiled.engineeringRev = o.engineeringRev;
  Chart chart = TiledChart(tiled);
  std::vector<QuadNode> nodes = QuadTreeGrid(o.depth, {RASTER_LAYER}, o.covers);
  const size_t first = chart.blocks.size();
  for (const QuadNode& node : nodes) {
    const RasterTile t = TileOfGridOffset(node.keys.front().second);
    Block b;
    b.id = o.jpeg ? RASTER_JPEG : RASTER_PNG;
    b.flags = uint8_t((o.opaque ? OPAQUE : 0) | (o.encrypted ? ENCRYPTED_CTS : 0));
    b.payload = RasterPicture(int(chart.tileSize), RasterTileSeed(o.seed, t.x, t.y, t.level), o.jpeg ? "JPG" : "PNG",
                              o.noiseBits);
    chart.blocks.push_back(b);
  }
  chart.blocks[1].payload = QuadTreePayload(nodes);
  // key offsets do not change the tree's size: one layout gives every tile block's offset
  Bytes image;
  std::string error;
  if (!Build(chart, image, error)) return chart;
  for (size_t i = 0; i < nodes.size(); ++i) nodes[i].keys.front().second = chart.blocks[first + i].offset;
  chart.blocks[1].payload = QuadTreePayload(nodes);
  return chart;
}

std::vector<RasterTile> RasterTiles(const RasterOptions& o)
{
  std::vector<RasterTile> tiles;
  TiledOptions tiled;
  tiled.layers = {Layer()};
  const size_t first = TiledChart(tiled).blocks.size();
  for (const QuadNode& node : QuadTreeGrid(o.depth, {RASTER_LAYER}, o.covers)) {
    RasterTile t = TileOfGridOffset(node.keys.front().second);
    t.block = first + tiles.size();
    tiles.push_back(t);
  }
  return tiles;
}

std::vector<std::pair<std::string, RasterOptions>> RasterChartSetOptions(bool encrypted, int noiseBits)
{
  RasterOptions basemap;
  basemap.basemap = true;
  basemap.depth = 2;
  basemap.seed = 1;
  basemap.encrypted = encrypted;
  basemap.noiseBits = noiseBits;
  basemap.engineeringRev = "rev B";
  RasterOptions chart = basemap;
  chart.basemap = false;
  chart.depth = 3;
  chart.covers = northWest;
  chart.seed = 2;
  chart.engineeringRev = "rev C";
  return {{"raster_basemap.tav", basemap}, {"raster_chart.tav", chart}};
}

std::vector<std::pair<std::string, Chart>> RasterChartSet(bool encrypted, int noiseBits)
{
  std::vector<std::pair<std::string, Chart>> charts;
  for (const auto& [name, options] : RasterChartSetOptions(encrypted, noiseBits)) charts.emplace_back(name, RasterChart(options));
  return charts;
}

}  // namespace GenTavChart
