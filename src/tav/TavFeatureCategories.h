// The category names of one category block of a chart file (display or find-nearest): the
// i-th name is bit i of the masks feature definitions carry (names past the 32nd get mask 0).
// The unit's sixteen fixed categories map to the bit of the chart's category of the same name,
// so that a set of them becomes the chart's mask. Filled once, then only read.
#pragma once

#include <QHash>
#include <QMap>
#include <QStringList>

#include "TavBlockProcessorInterface.h"
#include "TavDictionaryInterface.h"

namespace TavLib {

enum TavQuilbaFeatureCategories : UInt32 {
  TavQuilbaFeatureCategories_None = 0,
  TavQuilbaFeatureCategories_Ports = 1,
  TavQuilbaFeatureCategories_POI = 2,
  TavQuilbaFeatureCategories_NaturalFeaturesWater = 4,
  TavQuilbaFeatureCategories_NauticalObjects = 8,
  TavQuilbaFeatureCategories_FishingObjects = 16,
  TavQuilbaFeatureCategories_ShorelineObjects = 32,
  TavQuilbaFeatureCategories_Wrecks = 64,
  TavQuilbaFeatureCategories_OilGasProductionAreas = 128,
  TavQuilbaFeatureCategories_Roads = 256,
  TavQuilbaFeatureCategories_CautionRoutingData = 512,
  TavQuilbaFeatureCategories_Navaids = 1024,
  TavQuilbaFeatureCategories_Anchorage = 2048,
  TavQuilbaFeatureCategories_Obstructions = 4096,
  TavQuilbaFeatureCategories_NatureOfSeabed = 8192,
  TavQuilbaFeatureCategories_NaturalFeaturesLand = 16384,
  TavQuilbaFeatureCategories_Rocks = 32768,
};

class TavFeatureCategories : public TavBlockProcessorInterface {
 public:
  TavFeatureCategories(TavBlockId blockType, TavDictionaryPtr dictionary);
  ~TavFeatureCategories() override = default;

  bool CheckBlockId(TavBlockId id) override { return id == m_blockType; }
  // Reads the names (4-byte dictionary indexes to the payload's end; a partial value at the end
  // is ignored). TavException "Incorrect category block" for a block of another type; a second
  // block of the type is ignored with a log line.
  bool ProcessBlock(QSharedPointer<TavLib::TavBlock> block, Int64 offset,
                    QSharedPointer<TavLib::TavFileSource> source) override;

  Int32 Count() const { return Int32(m_categoryNames.size()); }
  QString at(int index) const { return m_categoryNames.value(index); }
  // 1 << index for 0 to 31, else 0.
  static UInt32 mask(int index) { return index >= 0 && index < 32 ? UInt32(1) << index : 0u; }
  UInt32 mask(const QString& name) const { return m_nameToMask.value(name, 0); }
  // The OR of the chart masks of the fixed categories set (bits 16 to 31 ignored).
  UInt32 maskByCategories(TavQuilbaFeatureCategories categories) const;

 private:
  QStringList m_categoryNames;
  QMap<QString, UInt32> m_nameToMask;
  // The chart mask of each fixed category, by its bit (0 to 15): asked for every object drawn.
  static constexpr int FixedCount = 16;
  UInt32 m_fixedMasks[FixedCount] = {};
  TavDictionaryPtr m_dictionary;
  TavBlockId m_blockType;
  bool m_read = false;
};

}  // namespace TavLib
