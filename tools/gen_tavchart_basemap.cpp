// The test-chart writer's base map of the simulator's waters (see the header).
#include "gen_tavchart_basemap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "gen_tavchart_poi.h"
#include "gen_tavchart_present.h"
#include "gen_tavchart_tides.h"

namespace GenTavChart {

namespace {

constexpr double EarthRadius = 6378137.0;
constexpr double WorldMetres = 2 * M_PI * EarthRadius;
constexpr uint8_t Encoding16 = 1;  // 16-bit absolute coordinates
constexpr uint16_t TileBlockId = 0x204;

// The lake, in Mercator metres about the middle of the simulator's square (it drives 1 km north,
// then west, south and east again): its shore lies R0 x (1 + waves) from the middle.
constexpr double LakeOffsetX = -500, LakeOffsetY = 500;
constexpr double ShoreMean = 4500;
constexpr int RingSamples = 1024;
// Depth grows from the shore (0 m) inwards, 24 m at the middle; the deepest band ends at 30 m.
constexpr double DepthAtMiddle = 24;
// The island: on the ray at IslandAngle, IslandAt of the way to the shore, IslandSize of that
// shore distance across.
constexpr double IslandAngle = 5.6, IslandAt = 0.62, IslandSize = 0.2;
constexpr double SoundingSpacing = 700;  // metres between spot soundings

struct Metres {
  double x = 0, y = 0;
};
using Ring = std::vector<Metres>;

Metres Mercator(double latitude, double longitude)
{
  const double lat = latitude * M_PI / 180;
  return {EarthRadius * longitude * M_PI / 180, EarthRadius * std::log(std::tan(M_PI / 4 + lat / 2))};
}

Metres StationMetres()
{
  const auto [latitude, longitude] = BaseMapStationPosition();
  return Mercator(latitude, longitude);
}

Metres LakeMiddle()
{
  const Metres s = Mercator(BaseMapStartLatitude, BaseMapStartLongitude);
  return {s.x + LakeOffsetX, s.y + LakeOffsetY};
}

// The shore's distance from the middle at an angle: a lobed shore with bays and points.
double ShoreRadius(double angle)
{
  return ShoreMean *
         (1 + 0.22 * std::sin(3 * angle + 0.4) + 0.12 * std::sin(5 * angle + 1.3) + 0.06 * std::sin(9 * angle + 2.0));
}

// 0 at the middle, 1 on the shore, above 1 on land.
double ShoreFraction(const Metres& p)
{
  const Metres m = LakeMiddle();
  const double dx = p.x - m.x, dy = p.y - m.y;
  return std::hypot(dx, dy) / ShoreRadius(std::atan2(dy, dx));
}

double DepthAtFraction(double f) { return DepthAtMiddle * (1 - f); }
double FractionAtDepth(double depth) { return 1 - depth / DepthAtMiddle; }

// The ring where the lake is `depth` deep, closed (the last point is the first).
Ring DepthRing(double depth)
{
  const Metres m = LakeMiddle();
  const double f = FractionAtDepth(depth);
  Ring ring;
  for (int i = 0; i <= RingSamples; ++i) {
    const double a = 2 * M_PI * (i % RingSamples) / RingSamples;
    const double r = ShoreRadius(a) * f;
    ring.push_back({m.x + r * std::cos(a), m.y + r * std::sin(a)});
  }
  return ring;
}

Metres IslandMiddle()
{
  const Metres m = LakeMiddle();
  const double r = ShoreRadius(IslandAngle) * IslandAt;
  return {m.x + r * std::cos(IslandAngle), m.y + r * std::sin(IslandAngle)};
}

double IslandRadius(double angle)
{
  return ShoreRadius(IslandAngle) * IslandSize * 0.5 * (1 + 0.25 * std::sin(2 * angle + 0.7) + 0.1 * std::sin(5 * angle));
}

bool OnIsland(const Metres& p)
{
  const Metres c = IslandMiddle();
  const double dx = p.x - c.x, dy = p.y - c.y;
  return std::hypot(dx, dy) <= IslandRadius(std::atan2(dy, dx));
}

Ring IslandRing()
{
  const Metres c = IslandMiddle();
  Ring ring;
  for (int i = 0; i <= 96; ++i) {
    const double a = 2 * M_PI * (i % 96) / 96;
    const double r = IslandRadius(a);
    ring.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return ring;
}

// ---- tiles

struct Tile {
  int x = 0, y = 0, level = 0;
  // A position's tile units: 0 .. 256 across the tile, y from its northern edge.
  std::pair<double, double> Units(const Metres& p) const
  {
    const double n = std::ldexp(1.0, level);
    return {((p.x + WorldMetres / 2) / WorldMetres * n - x) * 256, ((WorldMetres / 2 - p.y) / WorldMetres * n - y) * 256};
  }
};

using Points = std::vector<std::pair<double, double>>;

// Sutherland-Hodgman against one edge of the tile's square.
Points ClipEdge(const Points& in, const std::function<double(const std::pair<double, double>&)>& inside)
{
  Points out;
  for (size_t i = 0; i < in.size(); ++i) {
    const auto& a = in[i];
    const auto& b = in[(i + 1) % in.size()];
    const double da = inside(a), db = inside(b);
    if (da >= 0) out.push_back(a);
    if ((da >= 0) != (db >= 0)) {
      const double t = da / (da - db);
      out.emplace_back(a.first + t * (b.first - a.first), a.second + t * (b.second - a.second));
    }
  }
  return out;
}

// A closed ring cut to the tile's square; empty when nothing of it lies in the tile.
Points ClipArea(Points ring)
{
  if (!ring.empty()) ring.pop_back();  // open for the clipper
  ring = ClipEdge(ring, [](const std::pair<double, double>& p) { return p.first; });
  ring = ClipEdge(ring, [](const std::pair<double, double>& p) { return 256 - p.first; });
  ring = ClipEdge(ring, [](const std::pair<double, double>& p) { return p.second; });
  ring = ClipEdge(ring, [](const std::pair<double, double>& p) { return 256 - p.second; });
  if (ring.size() < 3) return {};
  ring.push_back(ring.front());
  return ring;
}

// The pieces of a line inside the tile's square (Liang-Barsky for each segment).
std::vector<Points> ClipLine(const Points& line)
{
  std::vector<Points> pieces;
  Points piece;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const double x0 = line[i].first, y0 = line[i].second;
    const double dx = line[i + 1].first - x0, dy = line[i + 1].second - y0;
    double t0 = 0, t1 = 1;
    bool visible = true;
    for (const auto& [p, q] : {std::pair{-dx, x0}, {dx, 256 - x0}, {-dy, y0}, {dy, 256 - y0}}) {
      if (p == 0) {
        if (q < 0) visible = false;
        continue;
      }
      const double t = q / p;
      if (p < 0) t0 = std::max(t0, t);
      else t1 = std::min(t1, t);
    }
    if (!visible || t0 > t1) {
      if (piece.size() >= 2) pieces.push_back(piece);
      piece.clear();
      continue;
    }
    const std::pair<double, double> a{x0 + t0 * dx, y0 + t0 * dy}, b{x0 + t1 * dx, y0 + t1 * dy};
    if (piece.empty() || t0 > 0) {
      if (piece.size() >= 2) pieces.push_back(piece);
      piece = {a};
    }
    piece.push_back(b);
    if (t1 < 1) {
      pieces.push_back(piece);
      piece.clear();
    }
  }
  if (piece.size() >= 2) pieces.push_back(piece);
  return pieces;
}

struct TileBuilder {
  VectorTile t;
  TileBuilder() { t.encoding = Encoding16; }
  int32_t Chain(const Points& points)
  {
    const int32_t first = int32_t(t.vertices.size());
    for (const auto& [x, y] : points)
      t.vertices.emplace_back(VertexValue(Encoding16, 0, std::clamp(x, 0.0, 256.0)), VertexValue(Encoding16, 0, std::clamp(y, 0.0, 256.0)));
    t.chains.push_back({0, 0, int32_t(points.size()), first, 0, 0});
    return int32_t(t.chains.size() - 1);
  }
  void Area(int32_t feature, const Points& ring)
  {
    if (ring.empty()) return;
    t.rings.push_back({1, Chain(ring)});
    t.objects.push_back({feature, int32_t(t.rings.size() - 1), 1, 0, 3});
  }
  void Line(int32_t feature, const std::vector<Points>& pieces)
  {
    if (pieces.empty()) return;
    const int32_t first = Chain(pieces[0]);
    for (size_t i = 1; i < pieces.size(); ++i) Chain(pieces[i]);
    t.objects.push_back({feature, first, uint16_t(pieces.size()), 0, 2});
  }
};

Points InTile(const Tile& tile, const Ring& ring)
{
  Points points;
  for (const Metres& m : ring) points.push_back(tile.Units(m));
  return points;
}

bool Touches(const Points& points)
{
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const auto& [x, y] : points) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  return x1 >= 0 && y1 >= 0 && x0 <= 256 && y0 <= 256;
}

// The spot soundings of the lake: a grid of points over the water, each with its depth.
std::vector<std::pair<Metres, double>> Soundings()
{
  std::vector<std::pair<Metres, double>> out;
  const Metres m = LakeMiddle();
  const double reach = ShoreMean * 1.5;
  for (double y = m.y - reach; y <= m.y + reach; y += SoundingSpacing)
    for (double x = m.x - reach; x <= m.x + reach; x += SoundingSpacing) {
      // every other row shifted by half a step, so that the soundings do not form columns
      const Metres p{x + (std::fmod(std::fabs(y - m.y), 2 * SoundingSpacing) < SoundingSpacing ? 0 : SoundingSpacing / 2), y};
      const double f = ShoreFraction(p);
      if (f < 0.95 && !OnIsland(p)) out.push_back({p, DepthAtFraction(f)});
    }
  return out;
}

VectorTile BaseMapTile(const Tile& tile, const std::vector<Ring>& bands, const Ring& island,
                       const std::vector<std::pair<Metres, double>>& soundings)
{
  TileBuilder b;
  b.Area(BaseMapLand, {{0, 0}, {256, 0}, {256, 256}, {0, 256}, {0, 0}});
  for (int band = 0; band < 4; ++band) {
    const Points ring = InTile(tile, bands[size_t(band)]);
    if (Touches(ring)) b.Area(BaseMapDepthBand + band, ClipArea(ring));
  }
  const Points islandRing = InTile(tile, island);
  if (Touches(islandRing)) {
    b.Area(BaseMapIsland, ClipArea(islandRing));
    b.Line(BaseMapShore, ClipLine(islandRing));
  }
  const Points shore = InTile(tile, bands[0]);
  if (Touches(shore)) b.Line(BaseMapShore, ClipLine(shore));
  // contours and soundings only where a tile spans a few kilometres or less
  if (tile.level >= 12) {
    for (int c = 0; c < 3; ++c) {
      const Points contour = InTile(tile, bands[size_t(c + 1)]);
      if (Touches(contour)) b.Line(BaseMapContour + c, ClipLine(contour));
    }
  }
  if (tile.level >= 14) {
    uint16_t count = 0;
    for (const auto& [p, depth] : soundings) {
      const auto [x, y] = tile.Units(p);
      if (x < 4 || y < 4 || x > 252 || y > 252) continue;
      b.t.soundings.push_back({VertexValue(Encoding16, 0, x), VertexValue(Encoding16, 0, y), int32_t(std::lround(depth * 10) * 1000)});
      ++count;
    }
    if (count) b.t.objects.push_back({BaseMapSoundings, 0, count, 0, 4});
  }
  if (tile.level >= BaseMapStationLevel) {
    const auto [x, y] = tile.Units(StationMetres());
    if (x >= 0 && y >= 0 && x < 256 && y < 256) {
      b.t.vertices.emplace_back(VertexValue(Encoding16, 0, x), VertexValue(Encoding16, 0, y));
      b.t.objects.push_back({BaseMapTideStation, int32_t(b.t.vertices.size() - 1), 1, 0, 1});
    }
  }
  return b.t;
}

// The tiles of a level over a box of Mercator metres.
std::vector<Tile> TilesOver(int level, const Metres& low, const Metres& high)
{
  const double n = std::ldexp(1.0, level);
  const auto column = [&](double x) { return std::clamp(int((x + WorldMetres / 2) / WorldMetres * n), 0, int(n) - 1); };
  const auto row = [&](double y) { return std::clamp(int((WorldMetres / 2 - y) / WorldMetres * n), 0, int(n) - 1); };
  std::vector<Tile> tiles;
  for (int y = row(high.y); y <= row(low.y); ++y)
    for (int x = column(low.x); x <= column(high.x); ++x) tiles.push_back({x, y, level});
  return tiles;
}

// The main dictionary: the tiled chart's texts (build text first), the themes (named so that the
// flat interface's theme texts begin with them), then the feature names.
const std::vector<Bytes> BaseMapTexts = {"1.000", "Unified basemap", "Simulator waters", "", "", "590843-1",
                                         "Small-Icons_Small-Text_Day", "Small-Icons_Small-Text_Night", "Land",
                                         "Depth area", "Island", "Shoreline", "Depth contour", "Sounding", "Depth",
                                         "Tide station", "Name", BaseMapStationName, "Index"};
constexpr uint32_t DayText = 6, NightText = 7, LandText = 8, DepthAreaText = 9, IslandText = 10, ShoreText = 11,
                   ContourText = 12, SoundingText = 13, DepthText = 14, StationText = 15, NameText = 16,
                   StationNameText = 17, IndexText = 18;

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

Bytes Depth(double metres) { return LE(uint32_t(std::lround(metres * 10000)), 4); }

Block Of(uint16_t id, const Bytes& payload)
{
  Block b;
  b.id = id;
  b.payload = payload;
  return b;
}

// Features and a presentation by day and by night: land, water darker where shallow, shore and
// contour lines, the background and the soundings' text.
void AddFeaturesAndPresentation(Chart& chart)
{
  std::vector<FeatureDefinition> d = {Definition(LandText, 0, 1.0f, -1, 0)};
  for (int band = 0; band < 4; ++band) {
    FeatureDefinition area = Definition(DepthAreaText, 2, 1.1f + 0.1f * float(band), -1, 1 + band);
    area.attributes = {{DepthText, 0x0F02, 0, Depth(BaseMapBandDepths[band])},
                       {DepthText, 0x1002, 0, Depth(BaseMapBandDepths[band + 1])}};
    d.push_back(area);
  }
  d.push_back(Definition(IslandText, 0, 2.7f, -1, 0));  // over the contours that run under it
  d.push_back(Definition(ShoreText, 0, 3.0f, 0, -1));
  for (int c = 0; c < 3; ++c) {
    FeatureDefinition contour = Definition(ContourText, 3, 2.5f, 1, -1);
    contour.attributes = {{DepthText, 0x0602, 0, Depth(BaseMapBandDepths[c + 1])}};
    d.push_back(contour);
  }
  d.push_back(Definition(SoundingText, 1, 4.0f, -1, -1));
  FeatureDefinition station = Definition(StationText, 7, 5.0f, -1, -1);
  station.queryFlags = 3;
  station.attributes = {{NameText, 0x0D01, 0, LE(StationNameText, 4)}, {IndexText, 0x1302, 0, LE(0, 4)}};
  d.push_back(station);
  Bytes table, values;
  for (size_t i = 0; i < d.size(); ++i) {
    table += LE(i, 4) + LE(values.size(), 4);
    values += FeatureValues(d[i].attributes);
  }
  chart.blocks.push_back(Of(513, table));
  chart.blocks.push_back(Of(514, values));
  chart.blocks.push_back(Of(515, FeatureDefinitionsPayload(d)));
  // black, text, land, water 0-2, 2-5, 5-10, 10-30 m, shore, background, contour, outline
  chart.blocks.push_back(Of(768, ColorTablePayload(DayText, {0xFF000000, 0xFF202050, 0xFFDCD2A8, 0xFF8CC4E8, 0xFFA8D4F0,
                                                             0xFFC4E2F6, 0xFFE2F1FA, 0xFF6E5030, 0xFFE8ECE8, 0xFF3060C0,
                                                             0xFFFFFFFF})));
  chart.blocks.push_back(Of(768, ColorTablePayload(NightText, {0xFF000000, 0xFFC0C0C0, 0xFF403828, 0xFF0C2C48, 0xFF0A2440,
                                                               0xFF081C34, 0xFF061428, 0xFF806040, 0xFF101418, 0xFF405080,
                                                               0xFF000000})));
  chart.blocks.push_back(Of(772, LineDefinitionsPayload({{.colorIndex = 7, .thickness = 2}, {.colorIndex = 9, .thickness = 1}}, 40)));
  chart.blocks.push_back(Of(773, AreaDefinitionsPayload({{.colorIndex = 2}, {.colorIndex = 3}, {.colorIndex = 4},
                                                         {.colorIndex = 5}, {.colorIndex = 6}},
                                                        12)));
  chart.blocks.push_back(Of(774, VectorOptionsPayload(8, 0)));
  for (const uint32_t theme : {DayText, NightText})
    chart.blocks.push_back(Of(776, TextDefinitionsPayload(theme, {{.sarnovaFont = 1, .colorIndex = 1, .outlineColorIndex = 10,
                                                                   .outlineThickness = 1, .textJustification = 1,
                                                                   .dovraFontSize = 10}},
                                                          28)));
}

// The station's block, its texts (id, name) and its series (heights, high and low waters).
void AddTideStation(Chart& chart)
{
  Harmonics tide;
  tide.constituents = {{"S2", 30.0, BaseMapTideAmplitude, 0.0}};
  tide.meanMeters = BaseMapTideMean;
  tide.epochMs = BaseMapTideFrom;
  TideHeader heights;
  heights.start = BaseMapTideFrom;
  heights.flags = Compressed;
  const int64_t end = BaseMapTideFrom + int64_t(BaseMapTideDays) * 86400000;
  TideHeader extremes = heights;
  extremes.intervalFactor = 60000;
  Dictionary texts, series;
  texts.entries = {"ORX-0001", BaseMapStationName};
  series.entries = {IntervalSeriesOf(tide, heights, int((end - BaseMapTideFrom) / heights.interval)),
                    ExtremesSeriesOf(tide, extremes, end)};
  const auto [latitude, longitude] = BaseMapStationPosition();
  StationRecord r;
  r.id = 0;
  r.name = 1;
  r.latitude = latitude;
  r.longitude = longitude;
  r.interval = 0;
  r.extremes = 1;
  // the engine looks for the station's dictionaries from the station block on
  chart.blocks.push_back(Of(2305, StationRecordBytes(r)));
  chart.blocks.push_back(Of(2304, DictionaryPayload(texts)));
  chart.blocks.push_back(Of(2306, DictionaryPayload(series)));
}

}  // namespace

double BaseMapDepth(double latitude, double longitude)
{
  const Metres p = Mercator(latitude, longitude);
  const double f = ShoreFraction(p);
  return f >= 1 || OnIsland(p) ? -1 : DepthAtFraction(f);
}

Chart BaseMapChart()
{
  std::vector<Ring> bands;
  for (int band = 0; band < 4; ++band) bands.push_back(DepthRing(BaseMapBandDepths[band]));
  const Ring island = IslandRing();
  const auto soundings = Soundings();
  const Metres m = LakeMiddle();
  std::vector<TileBlock> blocks;
  for (int level = BaseMapTopLevel; level <= BaseMapDeepLevel; ++level) {
    // the region about the lake at the coarser levels, the lake and its shores at the finer
    const double reach = level <= 11 ? 60000 : ShoreMean * 1.6;
    for (const Tile& t : TilesOver(level, {m.x - reach, m.y - reach}, {m.x + reach, m.y + reach}))
      blocks.push_back({t.x, t.y, t.level, BaseMapTile(t, bands, island, soundings)});
  }
  // in the layer the engine searches, so that chart information finds the objects
  Chart chart = VectorTileChart(blocks, true, BaseMapTexts, FlatLayer);
  chart.metadata.partNumberMajor = BaseMapPartNumber;
  chart.metadata.partNumberMinor = 1;
  chart.metadata.buildNumber = 1000;
  chart.metadata.chartNameIndex = 1;
  chart.metadata.partNameIndex = 2;
  AddFeaturesAndPresentation(chart);
  AddTideStation(chart);
  return chart;
}

}  // namespace GenTavChart
