// The test-chart writer's presentation blocks: colour tables per theme, texture maps holding a
// PNG written by Qt, point, line, area and text definitions, dash line patterns, vector
// options, colour names, vector symbol tables and ENC SVG symbol blocks; and a chart holding a
// whole presentation chain with two themes.
#pragma once

#include "gen_tavchart.h"

namespace GenTavChart {

// A w x h PNG of one colour (0xAARRGGBB); noise > 0 adds pseudo-random pixels so the file is
// about 4 x w x h bytes. Empty when the writer fails.
Bytes PresentationPng(int width, int height, uint32_t argb, bool noise = false);

struct TextureIcon {
  int32_t originX = 0, originY = 0, width = 0, height = 0;
  float deltaX = 0.0f, deltaY = 0.0f;
};
// ThemeNameIndex, IconCount (or storedCount), 24 bytes per icon, then the image.
Bytes TextureMapPayload(uint32_t themeNameIndex, const std::vector<TextureIcon>& icons, const Bytes& image,
                        std::optional<int32_t> storedCount = {});

struct PointDefinition {
  int32_t textIndex = -1, iconIndex = -1, flags = 0, displayNameIndex = -1, vectorSymbolNameIndex = -1;
};
Bytes PointDefinitionsPayload(const std::vector<PointDefinition>& definitions, int32_t definitionSize);

struct LineDefinition {
  int32_t textIndex = -1, colorIndex = -1, thickness = 0, backgroundColorIndex = -1, backgroundThickness = 0;
  uint16_t linePatternIndex = 0xFFFF, flags = 0, backgroundPatternIndex = 0xFFFF;
  uint8_t nativeLevel = 0;
  int32_t displayNameIndex = -1;
  uint32_t vectorPatternNameIndex = 0xFFFFFFFF, nameIndex = 0xFFFFFFFF;
};
// Header size 8, the definition size, then each definition cut or zero-padded to it.
Bytes LineDefinitionsPayload(const std::vector<LineDefinition>& definitions, int32_t definitionSize);

struct DashPattern {
  uint8_t headerSize = 8, type = 1, flags = 0;
  std::vector<float> lengths;
  std::optional<int32_t> patternSize = std::nullopt;  // stored instead of 4 per length
};
Bytes LinePatternsPayload(const std::vector<DashPattern>& patterns);

struct TextDefinition {
  int32_t sarnovaFont = 1;
  int16_t colorIndex = 0, backgroundColorIndex = 0, backgroundOutlineColorIndex = 0, outlineColorIndex = 0;
  uint8_t outlineThickness = 0, textJustification = 0;
  int8_t horizontalOffset = 0, verticalOffset = 0;
  int16_t dovraFontSize = 0;
  int8_t fontSpacing = 0;
  uint8_t fontStyle = 0;
};
// HeaderSize (12 unless given), ThemeNameIndex, TextDefinitionSize, then each definition cut
// or zero-padded to its size.
Bytes TextDefinitionsPayload(uint32_t themeNameIndex, const std::vector<TextDefinition>& definitions,
                             int32_t definitionSize, int32_t headerSize = 12);

Bytes VectorOptionsPayload(int32_t backgroundColorIndex, int32_t soundingTextIndex);

// HeaderSize 12, ThemeNameIndex, RecordSize, VectorSymbolType, then (NameIndex, SvgIndex)
// records cut or zero-padded to recordSize.
Bytes VectorSymbolTablePayload(uint32_t themeNameIndex, uint8_t type,
                               const std::vector<std::pair<uint32_t, uint32_t>>& records, uint8_t recordSize = 8);

// An 8-byte header (size 8, palette) and 32-byte records: name index, SVG index, flags 0,
// scale 1, then pivot, box and spacing (Int16 each).
struct EncSvgSymbol {
  uint32_t nameIndex = 0, svgIndex = 0;
  int16_t pivotX = 0, pivotY = 0, boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;
  float scaleFactor = 1.0f;
};
Bytes EncSvgPayload(uint8_t palette, const std::vector<EncSvgSymbol>& symbols);

// A 25 x 25 SVG document with a filled square from (5, 5) to (15, 15).
Bytes SquareSvg();

// The main dictionary of PresentationChart: theme, symbol, line and pattern names and an SVG
// document, at the indexes below.
enum PresentationText : uint32_t {
  DayName = 0,
  NightName = 1,
  BuoySymbol = 2,     // in the point vector symbol table, SVG index 40
  LightSymbol = 3,    // only in the ENC SVG symbols
  SquareDocument = 4,
  DashLine = 5,       // in the line vector symbol table, SVG index 41
  EncOnlyLine = 6,
  NightBuoy = 7,      // in the night point table only
};
// A chart whose presentation chain holds Day then Night colour tables (background colour 1),
// a Day texture map without uuid (textureImage as its picture, or a small PNG), a Night one
// with a uuid, point, line and area definitions with two dash patterns, vector options, Day
// and Night text definitions, colour names, point and line vector symbol tables of Day and a
// point table of Night, a theme alias table, the ENC SVG dictionary, two ENC SVG symbol blocks
// (the second with other symbols), lines and patterns, and mariner settings.
Chart PresentationChart(const Bytes& textureImage = Bytes());

}  // namespace GenTavChart
