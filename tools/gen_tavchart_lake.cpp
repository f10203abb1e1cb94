// The test-chart writer's feature catalogue charts: category blocks, contour-intervals blocks,
// a chart of feature tables (plain or encrypted) and the round lake with its depth contours.
#include "gen_tavchart.h"

#include <cmath>

namespace GenTavChart {

namespace {

Block Of(uint16_t id, const Bytes& payload, uint8_t flags = 0, ReadPath path = ReadPath::Whole)
{
  Block b;
  b.id = id;
  b.flags = flags;
  b.payload = payload;
  b.path = path;
  return b;
}

Bytes Sized(Bytes record, int32_t size)
{
  record.resize(size_t(size < 0 ? 0 : size), '\0');
  return record;
}

Bytes Table(const std::vector<std::pair<uint32_t, uint32_t>>& records)
{
  Bytes b;
  for (const auto& [source, offset] : records) b += LE(source, 4) + LE(offset, 4);
  return b;
}

constexpr uint8_t ENCRYPTED = 8;
constexpr int32_t UNITS_PER_METER = 10000;

}  // namespace

Bytes CategoriesPayload(const std::vector<uint32_t>& nameIndexes)
{
  Bytes b;
  for (uint32_t index : nameIndexes) b += LE(index, 4);
  return b;
}

Bytes ContourIntervalsPayload(const std::vector<ContourIntervalSet>& sets, int32_t headerSize, int32_t setHeaderSize,
                              int32_t intervalSize)
{
  Bytes b = Sized(LE(uint32_t(headerSize), 4) + LE(uint32_t(setHeaderSize), 4) + LE(uint32_t(intervalSize), 4) +
                      LE(sets.size(), 4),
                  headerSize);
  for (const ContourIntervalSet& s : sets) {
    b += Sized(LE(s.units, 1) + Bytes(3, '\0') + LE(uint32_t(s.minLevel), 4) + LE(uint32_t(s.maxLevel), 4) +
                   LE(uint32_t(s.shallowDepth), 4) + LE(s.bands.size(), 4),
               setHeaderSize);
    for (const ContourBand& band : s.bands)
      b += Sized(LE(uint32_t(band.minDepth), 4) + LE(uint32_t(band.maxDepth), 4) + LE(uint32_t(band.interval), 4),
                 intervalSize);
  }
  return b;
}

Chart FeatureChart(bool encrypted, int count)
{
  Dictionary texts = SourceDictionary(0);
  const uint32_t first = uint32_t(texts.entries.size());
  for (const char* name : {"Ports", "Rocks", "Wrecks", "Navaids"}) texts.entries.push_back(name);
  const std::vector<FeatureDefinition> definitions = SampleFeatureDefinitions(false);
  const Bytes values = FeatureValues(definitions[0].attributes);
  Bytes allValues;
  for (int i = 0; i < 4; ++i) allValues += values;
  std::vector<std::pair<uint32_t, uint32_t>> records;
  for (int i = 0; i < count; ++i) records.emplace_back(uint32_t(i % 4), uint32_t((i % 4) * values.size()));
  const uint8_t flags = encrypted ? ENCRYPTED : 0;
  const ReadPath path = encrypted ? ReadPath::Stream : ReadPath::Whole;
  Chart chart;
  chart.blocks = {
      Of(3, DictionaryPayload(texts)),
      Of(513, Table(records), flags, path),
      Of(514, allValues, flags, path),
      Of(515, FeatureDefinitionsPayload(definitions)),
      Of(517, CategoriesPayload({first, first + 1, first + 2})),
      Of(518, CategoriesPayload({first + 3, first + 2})),
  };
  return chart;
}

double LakeDepth(double r) { return 30.0 * (1.0 - r * r / (LakeRadius * LakeRadius)); }

double LakeContourRadius(double depthMeters) { return LakeRadius * std::sqrt(1.0 - depthMeters / 30.0); }

std::vector<std::pair<double, double>> LakeContourPoints(double depthMeters, int points)
{
  const double r = LakeContourRadius(depthMeters);
  std::vector<std::pair<double, double>> list;
  for (int i = 0; i <= points; ++i) {
    const double a = 2.0 * M_PI * (i % points) / points;
    list.emplace_back(128.0 + r * std::cos(a), 128.0 + r * std::sin(a));
  }
  return list;
}

Chart LakeChart()
{
  Dictionary enc;
  enc.entries.assign(175, "");
  enc.entries[174] = "VALDCO";
  FeatureDefinition lake;
  lake.nameIndex = 3;  // "depth"
  lake.featureType = 5;
  lake.lineDefinitionIndex = 1;
  lake.attributes = {{3, 0x0602, 0, LE(0, 4)}};  // the contour's depth, 1/10000 m
  FeatureDefinition depcnt;
  depcnt.nameIndex = 3;
  depcnt.featureType = 17;
  depcnt.sourceId = 43;
  depcnt.attributes = {{174, 0x8000 | 0x0004, 0, Single(0.0f)}};  // VALDCO in metres
  depcnt.s52 = {{3, 1}};                                           // LS
  Bytes values;
  std::vector<std::pair<uint32_t, uint32_t>> records;
  for (int kind = 0; kind < 2; ++kind)
    for (int i = 1; i <= LakeContourCount; ++i) {
      records.emplace_back(uint32_t(kind), uint32_t(values.size()));
      values += kind == 0 ? LE(uint32_t(2 * i * UNITS_PER_METER), 4) : Single(float(2 * i));
    }
  ContourIntervalSet set;
  set.minLevel = 0;
  set.maxLevel = 30;
  set.shallowDepth = 2 * UNITS_PER_METER;
  set.bands = {{2 * UNITS_PER_METER, 30 * UNITS_PER_METER, 2 * UNITS_PER_METER}};
  Chart chart;
  chart.blocks = {
      Of(3, DictionaryPayload(SourceDictionary(0))),
      Of(791, DictionaryPayload(enc)),
      Of(781, ContourIntervalsPayload({set})),
      Of(513, Table(records)),
      Of(514, values),
      Of(515, FeatureDefinitionsPayload({lake, depcnt})),
  };
  return chart;
}

}  // namespace GenTavChart
