// The category names of one category block of a chart file (display or find-nearest): the
// i-th name is bit i of the masks feature definitions carry. Stand-in of the feature
// subsystem's class: it reads the names; the mapping of the unit's fixed categories to the
// chart's bits comes with that subsystem (maskByCategories gives 0 until then).
#pragma once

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

  bool CheckBlockId(TavBlockId id) override { return id == m_blockType; }
  // Reads the names (4-byte dictionary indexes to the payload's end) and goes on.
  bool ProcessBlock(QSharedPointer<TavLib::TavBlock> block, Int64 offset,
                    QSharedPointer<TavLib::TavFileSource> source) override;

  Int32 Count() const { return Int32(m_categoryNames.size()); }
  QString at(int index) const { return m_categoryNames.value(index); }
  UInt32 mask(const QString& name) const { return m_nameToMask.value(name, 0); }
  UInt32 maskByCategories(TavQuilbaFeatureCategories) const { return 0; }

 private:
  QStringList m_categoryNames;
  QMap<QString, UInt32> m_nameToMask;
  TavDictionaryPtr m_dictionary;
  TavBlockId m_blockType;
};

}  // namespace TavLib
