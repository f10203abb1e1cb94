// The test-chart writer's charts for the chart frame: the frame scene and the dense scene.
#include "gen_tavchart_frame.h"

#include <cmath>
#include <cstdint>

#include "gen_tavchart_present.h"

namespace GenTavChart {

namespace {

constexpr uint8_t Encoding16 = 1;  // 16-bit absolute coordinates
constexpr uint16_t TileBlockId = 0x204;

Block Of(uint16_t id, const Bytes& payload)
{
  Block b;
  b.id = id;
  b.payload = payload;
  return b;
}

// The main dictionary: the tiled chart's texts, then the theme and the feature names.
// The themes are named so that the flat interface's theme texts (".._Day_USA", ".._Night_USA")
// begin with them.
const std::vector<Bytes> FrameTexts = {"rev A", "Frame scene", "Part one", "", "", "FS-100",
                                       "Small-Icons_Small-Text_Day", "Land", "Water", "Coast", "Contour", "Soundings",
                                       "Small-Icons_Small-Text_Night"};
constexpr uint32_t DayText = 6;
constexpr uint32_t NightText = 12;

// A small deterministic hash of a tile and a salt.
uint32_t Mix(const FrameTile& t, int seed, uint32_t salt)
{
  uint32_t h = uint32_t(t.x) * 73856093u ^ uint32_t(t.y) * 19349663u ^ uint32_t(t.level) * 83492791u ^
               uint32_t(seed) * 2654435761u ^ salt * 40503u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

struct TileBuilder {
  VectorTile t;
  TileBuilder() { t.encoding = Encoding16; }
  int32_t vertex(double x, double y)
  {
    x = std::fmin(std::fmax(x, 0.0), 256.0);
    y = std::fmin(std::fmax(y, 0.0), 256.0);
    t.vertices.emplace_back(VertexValue(Encoding16, 0, x), VertexValue(Encoding16, 0, y));
    return int32_t(t.vertices.size() - 1);
  }
  int32_t chain(const std::vector<std::pair<double, double>>& points)
  {
    const int32_t first = vertex(points[0].first, points[0].second);
    for (size_t i = 1; i < points.size(); ++i) vertex(points[i].first, points[i].second);
    t.chains.push_back({0, 0, int32_t(points.size()), first, 0, 0});
    return int32_t(t.chains.size() - 1);
  }
  void line(int32_t feature, const std::vector<std::pair<double, double>>& points)
  {
    t.objects.push_back({feature, chain(points), 1, 0, 2});
  }
  void area(int32_t feature, const std::vector<std::pair<double, double>>& ring)
  {
    t.rings.push_back({1, chain(ring)});
    t.objects.push_back({feature, int32_t(t.rings.size() - 1), 1, 0, 3});
  }
  void sounding(double x, double y, int32_t depth)
  {
    t.soundings.push_back({VertexValue(Encoding16, 0, x), VertexValue(Encoding16, 0, y), depth});
  }
};

std::vector<std::pair<double, double>> Blob(const FrameTile& tile, int seed)
{
  const double cx = 70 + Mix(tile, seed, 1) % 116, cy = 70 + Mix(tile, seed, 2) % 116;
  const double r = 28 + Mix(tile, seed, 3) % 30;
  std::vector<std::pair<double, double>> ring;
  for (int i = 0; i < 12; ++i) {
    const double a = i * M_PI / 6.0;
    const double k = 0.7 + 0.3 * double(Mix(tile, seed, 10 + uint32_t(i)) % 100) / 100.0;
    ring.emplace_back(cx + r * k * std::cos(a), cy + r * k * std::sin(a));
  }
  ring.push_back(ring.front());
  return ring;
}

FeatureDefinition Definition(uint32_t name, int32_t type, float z, int32_t line, int32_t area)
{
  FeatureDefinition d;
  d.nameIndex = name;
  d.featureType = type;
  d.zOrder = z;
  d.pointDefinitionIndex = -1;
  d.lineDefinitionIndex = line;
  d.areaDefinitionIndex = area;
  return d;
}

// Features, and a presentation of one theme: colours (the chart's warmer than the basemap's),
// the coastline and contour lines, land and water areas, the background and the sounding text.
void AddFrameFeaturesAndPresentation(Chart& chart, int seed)
{
  std::vector<FeatureDefinition> definitions = {
      Definition(7, 0, 2.0f, -1, 0), Definition(8, 0, 1.0f, -1, 1), Definition(9, 0, 3.0f, 0, -1),
      Definition(10, 0, 2.5f, 1, -1), Definition(11, 1, 4.0f, -1, -1)};
  for (int band = 0; band < 4; ++band) {
    FeatureDefinition d = Definition(8, 2, 1.0f, -1, 1);
    d.attributes = {{3, 0x0F02, 0, LE(uint32_t(FrameBandDepths[band]), 4)},
                    {3, 0x1002, 0, LE(uint32_t(FrameBandDepths[band + 1]), 4)}};
    definitions.push_back(d);
  }
  Bytes table, values;
  for (size_t i = 0; i < definitions.size(); ++i) {
    table += LE(i, 4) + LE(values.size(), 4);
    values += FeatureValues(definitions[i].attributes);
  }
  chart.blocks.push_back(Of(513, table));
  chart.blocks.push_back(Of(514, values));
  chart.blocks.push_back(Of(515, FeatureDefinitionsPayload(definitions)));
  const bool base = seed == 1;
  // black, text, land, water, coast, background, contour, outline; by day and by night
  chart.blocks.push_back(Of(768, ColorTablePayload(DayText, {0xFF000000, 0xFF202050, base ? 0xFFC8C0A0 : 0xFFF0D070,
                                                             base ? 0xFFB8D0E0 : 0xFFA0D8F0, 0xFF806040,
                                                             base ? 0xFFE8ECE8 : 0xFFFFFFFF, 0xFF3060C0, 0xFFFFFFFF})));
  chart.blocks.push_back(Of(768, ColorTablePayload(NightText, {0xFF000000, 0xFFC0C0C0, base ? 0xFF403830 : 0xFF504020,
                                                               base ? 0xFF102030 : 0xFF102840, 0xFF806040,
                                                               base ? 0xFF101418 : 0xFF000000, 0xFF405080, 0xFF000000})));
  chart.blocks.push_back(Of(772, LineDefinitionsPayload({{.colorIndex = 4, .thickness = 2}, {.colorIndex = 6, .thickness = 1}}, 40)));
  chart.blocks.push_back(Of(773, AreaDefinitionsPayload({{.colorIndex = 2}, {.colorIndex = 3}}, 12)));
  chart.blocks.push_back(Of(774, VectorOptionsPayload(5, 0)));
  for (const uint32_t theme : {DayText, NightText})
    chart.blocks.push_back(Of(776, TextDefinitionsPayload(theme, {{.sarnovaFont = 1, .colorIndex = 1, .outlineColorIndex = 7,
                                                                   .outlineThickness = 1, .textJustification = 1,
                                                                   .dovraFontSize = 10}},
                                                          28)));
}

Chart FrameChart(const std::vector<FrameTile>& tiles, int seed, bool basemap, int lines, int verticesPerLine)
{
  std::vector<TileBlock> blocks;
  for (const FrameTile& t : tiles) blocks.push_back({t.x, t.y, t.level, FrameSceneTile(t, seed, lines, verticesPerLine)});
  Chart chart = VectorTileChart(blocks, basemap, FrameTexts);
  AddFrameFeaturesAndPresentation(chart, seed);
  return chart;
}

}  // namespace

VectorTile FrameSceneTile(const FrameTile& tile, int seed, int lines, int verticesPerLine)
{
  TileBuilder b;
  for (int band = 0; band < 4; ++band) {
    const double top = 64.0 * band, bottom = top + 64.0;
    b.area(FrameDepthBand + band, {{0, top}, {256, top}, {256, bottom}, {0, bottom}, {0, top}});
  }
  const auto blob = Blob(tile, seed);
  b.area(FrameLand, blob);
  b.line(FrameCoast, blob);
  for (int l = 0; l < lines; ++l) {
    const double y0 = 256.0 * (l + 0.5) / lines;
    const double amplitude = 4 + Mix(tile, seed, 100 + uint32_t(l)) % 12;
    std::vector<std::pair<double, double>> points;
    for (int v = 0; v < verticesPerLine; ++v) {
      const double x = 256.0 * v / (verticesPerLine - 1);
      points.emplace_back(x, y0 + amplitude * std::sin(x / 256.0 * 2 * M_PI + l));
    }
    b.line(FrameContour, points);
  }
  const int soundings = 6;
  for (int s = 0; s < soundings; ++s)
    b.sounding(16 + Mix(tile, seed, 200 + uint32_t(s)) % 224, 16 + Mix(tile, seed, 300 + uint32_t(s)) % 224,
               int32_t(20000 + Mix(tile, seed, 400 + uint32_t(s)) % 380000));
  b.t.objects.push_back({FrameSoundings, 0, uint16_t(soundings), 0, 4});
  return b.t;
}

std::vector<FrameTile> FrameBasemapTiles()
{
  std::vector<FrameTile> tiles;
  for (int y = FrameBaseY; y < FrameBaseY + 3; ++y)
    for (int x = FrameBaseX; x < FrameBaseX + 4; ++x) tiles.push_back({x, y, FrameBaseLevel});
  const int last = (1 << FrameBaseLevel) - 1;
  for (int y = FrameBaseY; y < FrameBaseY + 2; ++y) {
    tiles.push_back({0, y, FrameBaseLevel});
    tiles.push_back({last, y, FrameBaseLevel});
  }
  return tiles;
}

std::vector<FrameTile> FrameChartTiles()
{
  const int x1 = 2 * FrameChartX, y1 = 2 * FrameChartY;
  return {{FrameChartX, FrameChartY, FrameBaseLevel},
          {x1, y1, FrameBaseLevel + 1},
          {x1 + 1, y1, FrameBaseLevel + 1},
          {x1, y1 + 1, FrameBaseLevel + 1},
          {2 * x1, 2 * y1, FrameBaseLevel + 2},
          {2 * x1 + 1, 2 * y1 + 1, FrameBaseLevel + 2}};
}

std::vector<std::pair<std::string, Chart>> FrameSceneSet()
{
  return {{"basemap.tav", FrameChart(FrameBasemapTiles(), 1, true, 1, 24)},
          {"chart.tav", FrameChart(FrameChartTiles(), 2, false, 1, 24)}};
}

Chart DenseScene()
{
  std::vector<FrameTile> tiles;
  for (int y = DenseY; y < DenseY + DenseRows; ++y)
    for (int x = DenseX; x < DenseX + DenseColumns; ++x) tiles.push_back({x, y, DenseLevel});
  return FrameChart(tiles, 2, false, 133, 25);
}

}  // namespace GenTavChart
