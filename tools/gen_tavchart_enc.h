// The ENC test chart: one vector tile of ENC features carrying S-52 instruction records (depth
// and dredged areas, land, coastline, buoys, lines, patterns, texts, obstructions, rocks and
// wrecks as points, lines and areas, restricted areas, shoreline, topmarks, all-round, sector
// and directional lights), over a presentation of S-52 colour tokens (DAY and NIGHT colour
// tables, the colour-name block), vector symbol tables of every symbol, line and pattern name
// used, and an SVG dictionary of plain distinct shapes drawn for this chart.
#pragma once

#include <string>
#include <vector>

#include "gen_tavchart.h"

namespace GenTavChart {

// The ENC tile: level EncTileLevel, column EncTileX, row EncTileY.
constexpr int EncTileLevel = 14;
constexpr int EncTileX = 8400;
constexpr int EncTileY = 5600;

// An S-52 colour token with its DAY and NIGHT sRGB colours (0xAARRGGBB).
struct S52Colour {
  const char* token;
  uint32_t day;
  uint32_t night;
};
const std::vector<S52Colour>& S52Colours();

// One feature of the chart: its object class, definition type, geometry (1 point, 2 line, 3
// area), tile-unit points, attributes and instruction texts (command, text).
struct EncFeature {
  uint16_t objl = 0;
  int32_t type = 0;
  uint8_t geometry = 1;
  std::vector<std::pair<double, double>> points;
  std::vector<Attribute> attributes;
  std::vector<std::pair<uint8_t, std::string>> instructions;
};
// The features of EncChart in feature-id order; text attribute values index the chart's main
// dictionary (EncTexts).
std::vector<EncFeature> EncFeatures();
// The chart's main dictionary.
std::vector<Bytes> EncTexts();
// The names the vector symbol tables give pictures: symbols, lines and patterns.
std::vector<std::string> EncSymbolNames();
std::vector<std::string> EncLineNames();
std::vector<std::string> EncPatternNames();

Chart EncChart();
// A grid of columns x rows ENC tiles from the ENC tile, each holding copies x copies copies of
// the chart's features shrunk into cells of its own: every copy a feature of its own.
Chart EncGridChart(int columns, int rows, int copies);

}  // namespace GenTavChart
