// The test-chart writer's presentation payloads.
#include "gen_tavchart_present.h"

#include <cstring>

#include <QBuffer>
#include <QImage>

namespace GenTavChart {

namespace {

Block Presentation(uint16_t id, const Bytes& payload, uint8_t flags = 0)
{
  Block b;
  b.id = id;
  b.flags = flags;
  b.payload = payload;
  return b;
}

Bytes Sized(Bytes record, int32_t size)
{
  record.resize(size_t(std::max(size, 0)), '\0');
  return record;
}

Bytes Float(float value) { return Single(value); }

}  // namespace

Bytes PresentationPng(int width, int height, uint32_t argb, bool noise)
{
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(QColor::fromRgba(argb));
  uint32_t state = 0x2545F491u;
  if (noise) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        state = state * 1664525u + 1013904223u;
        image.setPixel(x, y, state | 0xFF000000u);
      }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return Bytes();
  return bytes.toStdString();
}

Bytes TextureMapPayload(uint32_t themeNameIndex, const std::vector<TextureIcon>& icons, const Bytes& image,
                        std::optional<int32_t> storedCount)
{
  Bytes b = LE(themeNameIndex, 4) + LE(uint32_t(storedCount.value_or(int32_t(icons.size()))), 4);
  for (const TextureIcon& i : icons)
    b += LE(uint32_t(i.originX), 4) + LE(uint32_t(i.originY), 4) + LE(uint32_t(i.width), 4) +
         LE(uint32_t(i.height), 4) + Float(i.deltaX) + Float(i.deltaY);
  return b + image;
}

Bytes PointDefinitionsPayload(const std::vector<PointDefinition>& definitions, int32_t definitionSize)
{
  Bytes b = LE(8, 4) + LE(uint32_t(definitionSize), 4);
  for (const PointDefinition& d : definitions)
    b += Sized(LE(uint32_t(d.textIndex), 4) + LE(uint32_t(d.iconIndex), 4) + LE(uint32_t(d.flags), 4) +
                   LE(uint32_t(d.displayNameIndex), 4) + LE(uint32_t(d.vectorSymbolNameIndex), 4),
               definitionSize);
  return b;
}

Bytes LineDefinitionsPayload(const std::vector<LineDefinition>& definitions, int32_t definitionSize)
{
  Bytes b = LE(8, 4) + LE(uint32_t(definitionSize), 4);
  for (const LineDefinition& d : definitions)
    b += Sized(LE(uint32_t(d.textIndex), 4) + LE(uint32_t(d.colorIndex), 4) + LE(uint32_t(d.thickness), 4) +
                   LE(uint32_t(d.backgroundColorIndex), 4) + LE(uint32_t(d.backgroundThickness), 4) +
                   LE(d.linePatternIndex, 2) + LE(d.flags, 2) + LE(d.backgroundPatternIndex, 2) +
                   Bytes(1, char(d.nativeLevel)) + Bytes(1, '\0') + LE(uint32_t(d.displayNameIndex), 4) +
                   LE(d.vectorPatternNameIndex, 4) + LE(d.nameIndex, 4),
               definitionSize);
  return b;
}

Bytes LinePatternsPayload(const std::vector<DashPattern>& patterns)
{
  Bytes b;
  for (const DashPattern& p : patterns) {
    Bytes lengths;
    for (float f : p.lengths) lengths += Float(f);
    const int32_t size = p.patternSize.value_or(int32_t(lengths.size()));
    Bytes header = Bytes(1, char(p.headerSize)) + Bytes(1, char(p.type)) + Bytes(1, char(p.flags)) + Bytes(1, '\0') +
                   LE(uint32_t(size), 4);
    b += Sized(header, p.headerSize) + lengths;
  }
  return b;
}

Bytes TextDefinitionsPayload(uint32_t themeNameIndex, const std::vector<TextDefinition>& definitions,
                             int32_t definitionSize, int32_t headerSize)
{
  Bytes b = Sized(LE(uint32_t(headerSize), 4) + LE(themeNameIndex, 4) + LE(uint32_t(definitionSize), 4), headerSize);
  for (const TextDefinition& d : definitions) {
    Bytes r = LE(uint32_t(d.sarnovaFont), 4) + LE(uint16_t(d.colorIndex), 2) + LE(uint16_t(d.backgroundColorIndex), 2) +
              LE(uint16_t(d.backgroundOutlineColorIndex), 2) + LE(uint16_t(d.outlineColorIndex), 2);
    r += Bytes(1, char(d.outlineThickness)) + Bytes(5, '\0') + Bytes(1, char(d.textJustification)) + Bytes(1, '\0');
    r += Bytes(1, char(d.horizontalOffset)) + Bytes(1, char(d.verticalOffset)) + Bytes(1, '\0') + Bytes(1, char(20));
    r += LE(uint16_t(d.dovraFontSize), 2) + Bytes(1, char(d.fontSpacing)) + Bytes(1, char(d.fontStyle));
    b += Sized(r, definitionSize);
  }
  return b;
}

Bytes VectorOptionsPayload(int32_t backgroundColorIndex, int32_t soundingTextIndex)
{
  return LE(8, 4) + LE(20, 4) + LE(uint32_t(backgroundColorIndex), 4) + LE(3, 4) + LE(0xFFFFFFFF, 4) +
         LE(uint32_t(soundingTextIndex), 4) + LE(0, 4);
}

Bytes VectorSymbolTablePayload(uint32_t themeNameIndex, uint8_t type,
                               const std::vector<std::pair<uint32_t, uint32_t>>& records, uint8_t recordSize)
{
  Bytes b = LE(12, 4) + LE(themeNameIndex, 4) + Bytes(1, char(recordSize)) + Bytes(1, char(type)) + LE(0, 2);
  for (const auto& [name, svg] : records) b += Sized(LE(name, 4) + LE(svg, 4), recordSize);
  return b;
}

Bytes EncSvgPayload(uint8_t palette, const std::vector<EncSvgSymbol>& symbols)
{
  Bytes b = LE(8, 4) + Bytes(1, char(palette)) + Bytes(3, '\0');
  for (const EncSvgSymbol& s : symbols) {
    b += LE(s.nameIndex, 4) + LE(s.svgIndex, 4) + LE(0, 4) + Float(s.scaleFactor);
    for (int16_t v : {s.pivotX, s.pivotY, s.boxX, s.boxY, s.boxWidth, s.boxHeight, int16_t(2), int16_t(9)})
      b += LE(uint16_t(v), 2);
  }
  return b;
}

Bytes SquareSvg()
{
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"25\" height=\"25\" viewBox=\"0 0 25 25\">"
         "<rect x=\"5\" y=\"5\" width=\"10\" height=\"10\" fill=\"#ff0000\" stroke=\"none\"/></svg>";
}

Chart PresentationChart(const Bytes& textureImage)
{
  Dictionary main;
  main.language = 0;
  main.entries = {"Day", "Night", "BOYLAT01", "LIGHTS11", SquareSvg(), "DASH01", "ENCLINE1", "BOYNIT01"};
  Dictionary svgNames;
  svgNames.entries = {"svg"};
  Dictionary colourNames;
  colourNames.entries = {"NODTA", "CHBLK", "CHRED", "CHGRN"};
  const Bytes picture = textureImage.empty() ? PresentationPng(16, 8, 0xFF3366CC) : textureImage;
  Chart chart;
  chart.blocks = {
      Presentation(3, DictionaryPayload(main)),
      Presentation(768, ColorTablePayload(DayName, {0xFF000000, 0xFF102030, 0xFFFF0000, 0xFF00FF00})),
      Presentation(768, ColorTablePayload(NightName, {0xFF000000, 0xFF000010, 0xFF400000, 0xFF004000})),
      Presentation(769, TextureMapPayload(DayName, {{0, 0, 8, 8, 1.5f, -2.0f}, {8, 0, 8, 8, 0, 0}}, picture)),
      Presentation(769, TextureMapPayload(NightName, {{0, 0, 8, 8, 0, 0}}, PresentationPng(8, 8, 0xFF000000)), 0x20),
      Presentation(771, PointDefinitionsPayload({{0, 1, 0x10, -1, BuoySymbol}, {-1, -1, 0x40, -1, -1}}, 20)),
      Presentation(772, LineDefinitionsPayload({{.colorIndex = 1, .thickness = 1},
                                                {.colorIndex = 2,
                                                 .thickness = 3,
                                                 .backgroundColorIndex = 1,
                                                 .backgroundThickness = 5,
                                                 .linePatternIndex = 0,
                                                 .flags = 1,
                                                 .backgroundPatternIndex = 1},
                                                {.colorIndex = 3, .thickness = 2, .linePatternIndex = 1}},
                                               40)),
      Presentation(777, LinePatternsPayload({{8, 1, 0, {4.0f, 2.0f}, {}}, {8, 1, 0, {3.0f, 1.0f, 2.0f}, {}}})),
      Presentation(773, AreaDefinitionsPayload({{-1, 2, -1}}, 12)),
      Presentation(774, VectorOptionsPayload(1, 0)),
      Presentation(776, TextDefinitionsPayload(DayName, {{1, 1, 0, 0, 2, 1, 1, 0, 0, 10, 0, 0x93}, {}}, 28)),
      Presentation(776, TextDefinitionsPayload(NightName, {{.sarnovaFont = 2}}, 28)),
      Presentation(778, DictionaryPayload(colourNames)),
      Presentation(779, VectorSymbolTablePayload(DayName, 1, {{BuoySymbol, 40}, {LightSymbol, 0}})),
      Presentation(779, VectorSymbolTablePayload(DayName, 2, {{DashLine, 41}})),
      Presentation(779, VectorSymbolTablePayload(NightName, 1, {{NightBuoy, 50}})),
      Presentation(780, Bytes()),
      Presentation(784, DictionaryPayload(svgNames)),
      Presentation(785, EncSvgPayload(1, {{LightSymbol, SquareDocument, 12, 12, 5, 5, 10, 10, 1.0f},
                                          {BuoySymbol, SquareDocument, 0, 0, 0, 0, 0, 0, 2.0f}})),
      Presentation(785, EncSvgPayload(1, {{.nameIndex = NightBuoy, .svgIndex = SquareDocument}})),
      Presentation(786, EncSvgPayload(1, {{.nameIndex = EncOnlyLine, .svgIndex = SquareDocument}})),
      Presentation(787, EncSvgPayload(1, {{.nameIndex = DashLine, .svgIndex = SquareDocument}})),
      Presentation(792, Bytes("\x08\x00\x00\x00\x0a\x00\x00\x00", 8)),  // DataSize 8: reserved, Flags 10
  };
  chart.blocks[4].uuid = {0xA1, 0xB2, 0xC3, 0xD4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // the Night texture map's
  return chart;
}

}  // namespace GenTavChart
