// The test-chart writer's record payloads: attribute values, enumerations, colour tables, area
// definitions, feature blocks, and the chart a file source reads with its "tav.ini".
#include "gen_tavchart.h"
#include "gen_tavchart_tides.h"

#include <cstring>

#include <QFile>

namespace GenTavChart {

namespace {

const uint32_t NO_TEXT = 0xFFFFFFFF;

Block Plain(uint16_t id, const Bytes& payload, uint8_t flags = 0, ReadPath path = ReadPath::Whole)
{
  Block b;
  b.id = id;
  b.flags = flags;
  b.payload = payload;
  b.path = path;
  return b;
}

Bytes Values(const std::vector<Attribute>& attributes)
{
  Bytes b;
  for (const Attribute& a : attributes) b += a.value;
  return b;
}

Bytes Definitions(const std::vector<Attribute>& attributes)
{
  Bytes b;
  for (const Attribute& a : attributes) b += AttributeDefinition(a);
  return b;
}

std::vector<Attribute> EncAttributes()
{
  return {
      {75, 0x8000 | 0x1502, 0, LE(0x00000301, 4)},  // COLOUR: byte list 1, 3, 0, 0
      {113, 0x8000 | 0x0001, 1, LE(4, 4)},          // NATSUR: "1,3"
      {56, 0x8000 | 0x0001, 0, LE(4, 4)},           // CATREA: "1,3"
      {87, 0x8000 | 0x0004, 2, Single(2.5f)},       // DRVAL1 in metres
      {131, 0x8000 | 0x0002, 0, LE(7, 4)},          // RESTRN as an integer
  };
}

}  // namespace

Bytes LE(uint64_t value, int bytes)
{
  Bytes b(size_t(bytes), '\0');
  for (int i = 0; i < bytes; ++i) b[size_t(i)] = char(value >> (8 * i));
  return b;
}

Bytes Single(float value)
{
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return LE(bits, 4);
}

Bytes Double(double value)
{
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  return LE(bits, 8);
}

Bytes AttributeDefinition(const Attribute& a)
{
  return LE(a.nameIndex, 4) + LE(a.flags, 2) + LE(a.value.size(), 1) + LE(a.processingFlags, 1);
}

std::vector<Attribute> SampleAttributes()
{
  std::vector<Attribute> list = {
      {13, 0x0D01, 1, LE(0, 4)},                        // Name: "Harbour master"
      {3, 0x0002, 0, LE(uint32_t(-42), 4)},             // integer
      {3, 0x0003, 0, LE(uint64_t(1) << 40, 8)},         // 64-bit integer
      {3, 0x0004, 0, Single(2.5f)},                     // single
      {3, 0x0005, 2, Double(-0.125)},                   // double
      {3, 0x0602, 0, LE(25000, 4)},                     // depth in 1/10000 m
      {3, 0x0604, 0, Single(2.5f)},                     // depth in metres
      {3, 0x0702, 0, LE(0x80000000u, 4)},               // height, invalid
      {3, 0x1502, 0, Bytes("\x01\x02\x03\x04", 4)},     // byte list 32
      {3, 0x1503, 0, Bytes("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
      {3, 0x1602, 0, Bytes("\x01\x02\x03\x04", 4)},     // nibble list 32
      {3, 0x1603, 0, Bytes("\x21\x43\x65\x87\xa9\xcb\xed\x0f", 8)},
  };
  for (const Attribute& a : EncAttributes()) list.push_back(a);
  return list;
}

Bytes EnumerationsPayload(const std::vector<std::pair<int, Enumeration>>& byCode, int positions)
{
  const size_t tables = 12 + 16 * size_t(positions);
  Bytes headers(tables, '\0'), codes;
  headers.replace(0, 12, LE(12, 4) + LE(16, 4) + LE(uint32_t(positions), 4));
  for (const auto& [code, e] : byCode) {
    if (code < 0 || code >= positions) continue;
    const int32_t count = e.count.value_or(int32_t(e.textIndexes.size()));
    const int32_t offset = e.offset.value_or(int32_t(tables + codes.size()));
    headers.replace(12 + 16 * size_t(code), 16,
                    LE(e.nameIndex, 4) + LE(e.descriptionIndex, 4) + LE(uint32_t(count), 4) + LE(uint32_t(offset), 4));
    for (uint32_t t : e.textIndexes) codes += LE(t, 4);
  }
  return headers + codes;
}

Bytes ColorTablePayload(int32_t nameIndex, const std::vector<uint32_t>& argb)
{
  Bytes b = LE(uint32_t(nameIndex), 4);
  for (uint32_t c : argb) b += LE(c, 4);  // little-endian 0xAARRGGBB: blue, green, red, alpha
  return b;
}

Bytes AreaDefinitionsPayload(const std::vector<AreaDefinition>& definitions, int32_t definitionSize)
{
  Bytes b = LE(8, 4) + LE(uint32_t(definitionSize), 4);
  for (const AreaDefinition& d : definitions) {
    Bytes one = LE(uint32_t(d.textIndex), 4) + LE(uint32_t(d.colorIndex), 4) + LE(uint32_t(d.displayNameIndex), 4);
    one.resize(size_t(std::max(definitionSize, 0)), '\0');
    b += one;
  }
  return b;
}

Bytes FeatureTablePayload(const std::vector<std::pair<uint32_t, uint32_t>>& features)
{
  Bytes b;
  for (const auto& [source, offset] : features) b += LE(source, 4) + LE(offset, 4);
  return b;
}

Bytes FeatureDefinitionPayload(uint32_t nameIndex, int32_t featureType, const std::vector<Attribute>& attributes)
{
  Bytes h(72, '\0');
  const Bytes records = Definitions(attributes);
  h.replace(0, 2, LE(72, 2));
  h.replace(2, 2, LE(records.size(), 2));
  h.replace(4, 4, LE(nameIndex, 4));
  h.replace(16, 4, LE(uint32_t(featureType), 4));
  h.replace(32, 2, "\xff\xff");  // every level
  h.replace(40, 4, LE(NO_TEXT, 4));
  for (size_t at : {48, 52, 56, 68}) h.replace(at, 4, LE(NO_TEXT, 4));
  return h + records;
}

Dictionary SourceDictionary(uint16_t language)
{
  Dictionary d;
  d.language = language;
  const Bytes suffix = language == 0 ? "" : " (en)";
  d.entries = {"Harbour master", "Lake Veltra" + suffix, "Veltra North" + suffix, "depth", "1,3",
               "PN-1234-5", "B-7.3", "rev C", "sand", "mud", "rock", "Nature of surface", "day", "name",
               "Nature of surface, sea bed", "night"};
  return d;
}

// A moon-phase table: three phases a week apart.
Bytes MoonPhases()
{
  EventHeader h;
  h.encoding = 5;
  h.start = 1700000000000;
  h.deltaFactor = 60000;
  return EventSeries(h, EventSteps({10080, 10080, 10080}));
}

Chart SourceChart()
{
  Chart chart;
  chart.metadata.buildNumberIndex = 6;
  chart.metadata.engineeringRevIndex = 7;
  chart.metadata.creationTime = 1700000000000;
  chart.metadata.modificationTime = 1700000600000;
  Dictionary enc;
  enc.entries.assign(132, "");
  enc.entries[56] = "CATREA";
  enc.entries[75] = "COLOUR";
  enc.entries[87] = "DRVAL1";
  enc.entries[113] = "NATSUR";
  enc.entries[131] = "RESTRN";
  Enumeration natsur{11, 14, {NO_TEXT, 8, NO_TEXT, 10}, {}, {}};
  const std::vector<Attribute> all = SampleAttributes();
  const std::vector<Attribute> own(all.begin(), all.end() - int(EncAttributes().size()));
  const std::vector<Attribute> encAttributes = EncAttributes();
  const Bytes ownValues = Values(own), encValues = Values(encAttributes);
  chart.blocks = {
      Plain(3, DictionaryPayload(SourceDictionary(0))),
      Plain(3, DictionaryPayload(SourceDictionary(1))),
      Plain(768, ColorTablePayload(12, {0xFF102030, 0x80405060, 0x00FFFFFF})),
      Plain(768, ColorTablePayload(15, {0xFF000000}), 25),
      Plain(773, AreaDefinitionsPayload({{3, 0, -1}, {-1, 2, 13}}, 12)),
      Plain(791, DictionaryPayload(enc)),
      Plain(792, Bytes("\x08\x00\x00\x00\x0a\x00\x00\x00", 8)),  // DataSize 8: reserved, Flags 10
      Plain(800, EnumerationsPayload({{113, natsur}}, 114)),
      Plain(513, FeatureTablePayload({{0, 0}, {1, uint32_t(ownValues.size())}})),
      Plain(514, ownValues + ownValues),
      Plain(515, FeatureDefinitionPayload(13, 0, own)),
      Plain(529, FeatureTablePayload({{0, 0}}), 8, ReadPath::Stream),
      Plain(530, encValues),
      Plain(528, FeatureDefinitionPayload(14, 13, encAttributes)),
      Plain(2305, TideStationRecord(64, 0, 47.25)),
      Plain(2307, MoonPhases()),
      Plain(2816, "chart metadata"),
  };
  return chart;
}

Bytes TavIni()
{
  return "[TavLib]\n"
         "display_tile_id=true\n"
         "anti_alias=1\n"
         "default_theme=day\n"
         "disabled_layers=3,7\n"
         "use_raster_transparency=true\n"
         "boundary_pen_thickness=2\n"
         "boundary_pen_color=FF0000\n";
}

bool WriteTavIni(const std::string& directory, std::string& error)
{
  QFile f(QString::fromStdString(directory + "/tav.ini"));
  const Bytes text = TavIni();
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.data(), qint64(text.size())) != qint64(text.size())) {
    error = "cannot write " + f.fileName().toStdString();
    return false;
  }
  return true;
}

}  // namespace GenTavChart
