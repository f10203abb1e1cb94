// Feature definition records and feature values of test charts.
#include "gen_tavchart.h"

#include <cstring>

namespace GenTavChart {

namespace {

uint32_t Bits(float value)
{
  uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  return bits;
}

Bytes Header(const FeatureDefinition& d)
{
  const size_t attributes = d.storedAttributesSize ? *d.storedAttributesSize : 8 * d.attributes.size();
  const size_t s52 = d.storedS52Count ? *d.storedS52Count : d.s52.size();
  Bytes h = LE(d.headerSize, 2) + LE(attributes, 2) + LE(d.nameIndex, 4) + LE(d.attributionIndex, 4) +
            LE(Bits(d.priority), 4) + LE(uint32_t(d.featureType), 4) + LE(uint32_t(d.pointDefinitionIndex), 4) +
            LE(uint32_t(d.lineDefinitionIndex), 4) + LE(uint32_t(d.areaDefinitionIndex), 4) +
            LE(uint8_t(d.minLevel), 1) + LE(uint8_t(d.maxLevel), 1) + LE(d.queryFlags, 1) + LE(s52, 1) +
            LE(d.categories, 4) + LE(uint32_t(d.featureNameIndex), 4) + LE(Bits(d.zOrder), 4) +
            LE(uint32_t(d.hazardPointDefinitionIndex), 4) + LE(uint32_t(d.hazardLineDefinitionIndex), 4) +
            LE(uint32_t(d.hazardAreaDefinitionIndex), 4) + LE(d.renderFlags, 1) + LE(d.definitionFlags, 1) +
            LE(d.sourceId, 2) + LE(d.findNearestCategories, 4) + LE(d.dataCreditIndex, 4);
  h += Bytes(8, '\x5a');  // what a newer header would carry past 72 bytes
  h.resize(d.headerSize, '\0');
  return h;
}

}  // namespace

Bytes FeatureDefinitionRecord(const FeatureDefinition& d)
{
  Bytes b = Header(d);
  for (const Attribute& a : d.attributes) b += AttributeDefinition(a);
  for (const S52Instruction& i : d.s52) b += LE(i.command, 1) + Bytes(3, '\0') + LE(i.instructionIndex, 4);
  return b;
}

Bytes FeatureValues(const std::vector<Attribute>& attributes)
{
  Bytes b;
  for (const Attribute& a : attributes) b += a.value;
  return b;
}

std::vector<FeatureDefinition> SampleFeatureDefinitions(bool enc)
{
  const std::vector<Attribute> all = SampleAttributes();
  std::vector<FeatureDefinition> list;
  for (uint16_t size : {36, 48, 72, 80}) {
    FeatureDefinition d;
    d.headerSize = size;
    d.nameIndex = 13;
    d.featureType = enc ? 16 : 2;  // an ENC depth area, a depth area
    d.sourceId = enc ? 42 : 0;
    d.featureNameIndex = 0;
    d.categories = 0x5;
    d.zOrder = 1.5f;
    d.attributes = all;
    if (enc) d.s52 = {{8, 3}, {1, 4}};
    list.push_back(d);
  }
  return list;
}

Bytes FeatureDefinitionsPayload(const std::vector<FeatureDefinition>& definitions)
{
  Bytes b;
  for (const FeatureDefinition& d : definitions) b += FeatureDefinitionRecord(d);
  return b;
}

}  // namespace GenTavChart
