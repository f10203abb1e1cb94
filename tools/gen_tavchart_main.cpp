// ornax-gen-tavchart: writes a test chart (segment files and a JSON manifest) for the chart
// engine, optionally malformed.
// Usage: ornax-gen-tavchart --out PATH [--manifest PATH] [--segment-size N] [--key HEX64]
//          [--iv HEX32] [--version N] [--minimum-version N] [--filler COUNT:SIZE]
//          [--truncate N] [--wrong-format-id] [--chain-cycle] [--data-size BLOCK:VALUE]
//          [--file-segment-size N] [--header-size N] [--write-payload BLOCK:PATH]
//          [--source | --tile-index] [--tav-ini]
//        ornax-gen-tavchart --chart-set DIR
//        ornax-gen-tavchart --raster-set DIR
//        ornax-gen-tavchart --vector-tiles DIR
//        ornax-gen-tavchart --query-tiles DIR
//        ornax-gen-tavchart --enc-chart DIR (the ENC chart with S-52 instructions, enc.tav)
//        ornax-gen-tavchart --feature-charts DIR
//        ornax-gen-tavchart --base-map DIR (the unit's base map of the simulator's waters)
// --write-payload writes a block's clear payload to PATH and its stored form to PATH.stored.
// --source writes the file source's chart (dictionaries, metadata texts, presentation records,
// enumerations, feature blocks, tides) instead of the sample; --tile-index a tiled chart whose
// tiles are indexed by tile-index blocks (a grid 3 levels deep, two layers, with a coverage
// map on its layer record); --tav-ini writes a "tav.ini" beside the chart. They come first, before the options that change the chart. --chart-set
// writes a directory of tiled charts: a basemap, two overlapping charts and a damaged one;
// --raster-set a raster basemap and a raster chart in its north-west corner.
// --vector-tiles writes the scene chart (scene.tav), its vector tiles' manifest (scene.json)
// and each tile's payload (tile_<encoding>_<bits>); --query-tiles the points-of-interest scene's
// tile and the tiled lake's south-east tile, each after a kind byte (query_scene, query_lake).
// --feature-charts writes the feature catalogue charts: features.tav (feature tables, values,
// definitions and both category blocks, plain) and features-encrypted.tav (tables and values
// encrypted as streams read them, with the writer's test key), lake.tav (the round lake's lake
// and ENC depth contours with its contour intervals), lake-contours.tav and
// lake-enc-contours.tav (the lake's every contour in the four vector tiles at its centre).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <QByteArray>
#include <string>

#include "gen_tavchart.h"
#include "gen_tavchart_basemap.h"
#include "gen_tavchart_enc.h"
#include "gen_tavchart_raster.h"
#include "gen_tavchart_poi.h"
#include "gen_tavchart_vtiles.h"
#include "tool_args.h"

namespace {

using namespace GenTavChart;

bool Hex(const char* text, size_t bytes, Bytes& out)
{
  const QByteArray raw = QByteArray::fromHex(QByteArray(text));
  if (size_t(raw.size()) != bytes || std::string(text).size() != 2 * bytes) return false;
  out = raw.toStdString();
  return true;
}

bool Pair(const char* text, long long& a, long long& b) { return sscanf(text, "%lld:%lld", &a, &b) == 2; }

void AddFiller(Chart& chart, long long count, long long size)
{
  for (long long i = 0; i < count; ++i) {
    Block b;
    b.id = 1025;
    b.flags = i % 2 ? 25 : 0;
    for (long long k = 0; k < size; ++k) b.payload += char('a' + (i + k * 7) % 26);
    chart.blocks.push_back(b);
  }
}

struct PayloadOut {
  int block = -1;
  std::string path;
};

bool WritePayloads(const Chart& chart, const PayloadOut& p)
{
  if (p.block < 0) return true;
  if (size_t(p.block) >= chart.blocks.size()) return false;
  const Block& b = chart.blocks[p.block];
  for (auto [path, bytes] : {std::pair{p.path, &b.payload}, {p.path + ".stored", &b.stored}}) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f || fwrite(bytes->data(), 1, bytes->size(), f) != bytes->size()) return false;
    fclose(f);
  }
  return true;
}

PayloadOut s_payload;

bool Option(Chart& chart, const std::string& name, const char* value, std::string& out, std::string& manifest)
{
  long long a = 0, b = 0;
  Mutations& m = chart.mutations;
  if (name == "--out") out = value;
  else if (name == "--manifest") manifest = value;
  else if (name == "--segment-size") chart.segmentSize = atoll(value);
  else if (name == "--key") return Hex(value, 32, chart.key);
  else if (name == "--iv") return Hex(value, 16, chart.iv);
  else if (name == "--version") chart.version = atoll(value);
  else if (name == "--minimum-version") chart.minimumVersion = atoll(value);
  else if (name == "--filler" && Pair(value, a, b)) AddFiller(chart, a, b);
  else if (name == "--truncate") m.truncateAt = atoll(value);
  else if (name == "--data-size" && Pair(value, a, b)) m.dataSize = std::make_pair(int(a), int32_t(b));
  else if (name == "--file-segment-size") m.storedSegmentSize = atoll(value);
  else if (name == "--header-size") m.storedHeaderSize = atoll(value);
  else if (name == "--write-payload") {
    const char* colon = strchr(value, ':');
    if (!colon) return false;
    s_payload = {atoi(value), colon + 1};
  }
  else return false;
  return true;
}

const char USAGE[] =
    "usage: ornax-gen-tavchart [--source] --out PATH [--manifest PATH] [--segment-size N] [--key HEX64]\n"
    "         [--iv HEX32] [--version N] [--minimum-version N] [--filler COUNT:SIZE]\n"
    "         [--truncate N] [--wrong-format-id] [--chain-cycle] [--data-size BLOCK:VALUE]\n"
    "         [--file-segment-size N] [--header-size N] [--write-payload BLOCK:PATH] [--tav-ini]\n"
    "       ornax-gen-tavchart --tile-index --out PATH [options as above]\n"
    "       ornax-gen-tavchart --chart-set DIR\n"
    "       ornax-gen-tavchart --raster-set DIR\n"
    "       ornax-gen-tavchart --vector-tiles DIR\n"
    "       ornax-gen-tavchart --query-tiles DIR\n"
    "       ornax-gen-tavchart --enc-chart DIR\n"
    "       ornax-gen-tavchart --feature-charts DIR\n"
    "       ornax-gen-tavchart --base-map DIR\n";

Chart TileIndexSample()
{
  Layer layer;
  layer.nameIndex = 1;
  layer.coverage = TileMapBytes(8, 8, 3, std::string("\x09\x00\x02\x00", 4));
  layer.coverageSize = int32_t(layer.coverage.size());
  TiledOptions options;
  options.layers = {layer};
  options.layerTexts = {"ID_DEPTHS", "Depths"};
  return TileIndexChart(TileIndexGrid(3, {0, 1}), options);
}

int WriteChartSet(const std::string& directory, std::vector<std::pair<std::string, Chart>> charts)
{
  std::string error;
  for (auto& [name, chart] : charts) {
    if (!Write(chart, directory + "/" + name, "", error)) {
      fprintf(stderr, "ornax-gen-tavchart: %s\n", error.c_str());
      return 1;
    }
  }
  printf("ornax-gen-tavchart: chart set written to %s\n", directory.c_str());
  return 0;
}

// The scene chart, its manifest and each vector tile's payload.
int WriteVectorTiles(const std::string& directory)
{
  Chart chart = SceneChart();
  std::string error;
  if (!Write(chart, directory + "/scene.tav", "", error)) {
    fprintf(stderr, "ornax-gen-tavchart: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::pair<std::string, Bytes>> files = {{"scene.json", SceneManifest(chart)}};
  for (const auto& [encoding, bits] : SceneEncodings())
    files.emplace_back("tile_" + std::to_string(encoding) + "_" + std::to_string(bits),
                       VectorTilePayload(SceneTile(encoding, bits)));
  for (const auto& [name, bytes] : files) {
    FILE* f = fopen((directory + "/" + name).c_str(), "wb");
    if (!f || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) return 1;
    fclose(f);
  }
  printf("ornax-gen-tavchart: vector tiles written to %s\n", directory.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv)
{
  if (tool_args::Help(argc, argv, USAGE)) return 0;
  // a directory or file is never named like an option
  if (argc == 3 && tool_args::IsOption(argv[2])) return tool_args::Unknown("ornax-gen-tavchart", argv[2], USAGE);
  if (argc == 3 && strcmp(argv[1], "--chart-set") == 0) return WriteChartSet(argv[2], ChartSet());
  // the raster basemap and the chart in its north-west corner
  if (argc == 3 && strcmp(argv[1], "--raster-set") == 0) return WriteChartSet(argv[2], RasterChartSet());
  if (argc == 3 && strcmp(argv[1], "--vector-tiles") == 0) return WriteVectorTiles(argv[2]);
  if (argc == 3 && strcmp(argv[1], "--feature-charts") == 0)
    return WriteChartSet(argv[2], {{"features.tav", FeatureChart(false)},
                                   {"features-encrypted.tav", FeatureChart(true)},
                                   {"lake.tav", LakeChart()},
                                   {"lake-contours.tav", LakeContourChart(false)},
                                   {"lake-enc-contours.tav", LakeContourChart(true)}});
  if (argc == 3 && strcmp(argv[1], "--query-tiles") == 0) return GenTavChart::WriteQueryTileSeeds(argv[2]) ? 0 : 1;
  // the base map of the simulator's waters, under the name the unit takes for a base map
  if (argc == 3 && strcmp(argv[1], "--base-map") == 0)
    return WriteChartSet(argv[2], {{GenTavChart::BaseMapFileName, GenTavChart::BaseMapChart()}});
  // the ENC chart with S-52 instructions, as "enc.tav"
  if (argc == 3 && strcmp(argv[1], "--enc-chart") == 0) return WriteChartSet(argv[2], {{"enc.tav", GenTavChart::EncChart()}});
  const bool source = argc > 1 && std::string(argv[1]) == "--source";
  const bool tileIndex = argc > 1 && std::string(argv[1]) == "--tile-index";
  Chart chart = source ? SourceChart() : tileIndex ? TileIndexSample() : SampleChart();
  std::string out, manifest, error;
  bool tavIni = false;
  for (int i = source || tileIndex ? 2 : 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--wrong-format-id") chart.mutations.wrongFormatId = true;
    else if (name == "--tav-ini") tavIni = true;
    else if (name == "--chain-cycle") chart.mutations.chainCycle = true;
    else if (i + 1 >= argc || !Option(chart, name, argv[++i], out, manifest)) {
      fprintf(stderr, "ornax-gen-tavchart: bad option %s\n%s", name.c_str(), USAGE);
      return 2;
    }
  }
  if (out.empty()) {
    fputs(USAGE, stderr);
    return 2;
  }
  if (manifest.empty()) manifest = out + ".json";
  if (!Write(chart, out, manifest, error)) {
    fprintf(stderr, "ornax-gen-tavchart: %s\n", error.c_str());
    return 1;
  }
  const size_t slash = out.rfind('/');
  if (tavIni && !WriteTavIni(slash == std::string::npos ? "." : out.substr(0, slash), error)) {
    fprintf(stderr, "ornax-gen-tavchart: %s\n", error.c_str());
    return 1;
  }
  if (!WritePayloads(chart, s_payload)) {
    fprintf(stderr, "ornax-gen-tavchart: cannot write the payload of block %d\n", s_payload.block);
    return 1;
  }
  printf("ornax-gen-tavchart: chart %s written, manifest %s\n", out.c_str(), manifest.c_str());
  return 0;
}
