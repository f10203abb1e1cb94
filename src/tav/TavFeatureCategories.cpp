// Reading a category block and mapping the fixed categories onto it.
#include "TavFeatureCategories.h"

#include <QDebug>

#include <bit>

#include "TavBlock.h"
#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavLogging.h"

namespace TavLib {

namespace {

struct FixedCategory {
  UInt32 bit;
  const char* name;
};

const FixedCategory FIXED[] = {
    {TavQuilbaFeatureCategories_Ports, "Ports"},
    {TavQuilbaFeatureCategories_POI, "POIs"},
    {TavQuilbaFeatureCategories_NaturalFeaturesWater, "Natural Features (Water)"},
    {TavQuilbaFeatureCategories_NauticalObjects, "Nautical Objects"},
    {TavQuilbaFeatureCategories_FishingObjects, "Fishing Objects"},
    {TavQuilbaFeatureCategories_ShorelineObjects, "Shoreline Objects"},
    {TavQuilbaFeatureCategories_Wrecks, "Wrecks"},
    {TavQuilbaFeatureCategories_OilGasProductionAreas, "Oil/Gas Production Areas"},
    {TavQuilbaFeatureCategories_Roads, "Roads"},
    {TavQuilbaFeatureCategories_CautionRoutingData, "Caution and Routing Data"},
    {TavQuilbaFeatureCategories_Navaids, "Navaids"},
    {TavQuilbaFeatureCategories_Anchorage, "Anchorage"},
    {TavQuilbaFeatureCategories_Obstructions, "Obstructions"},
    {TavQuilbaFeatureCategories_NatureOfSeabed, "Nature of Seabed"},
    {TavQuilbaFeatureCategories_NaturalFeaturesLand, "Natural Features (Land)"},
    {TavQuilbaFeatureCategories_Rocks, "Rocks"},
};

}  // namespace

TavFeatureCategories::TavFeatureCategories(TavBlockId blockType, TavDictionaryPtr dictionary)
    : m_dictionary(std::move(dictionary)), m_blockType(blockType)
{
}

bool TavFeatureCategories::ProcessBlock(QSharedPointer<TavLib::TavBlock> block, Int64,
                                        QSharedPointer<TavLib::TavFileSource>)
{
  if (block.isNull() || block->blockId() != m_blockType) {
    qCWarning(TavLib::tavLog) << "tav: category block of another type given for" << int(m_blockType);
    throw TavException("Incorrect category block");
  }
  if (m_read) {
    qCWarning(TavLib::tavLog) << "tav: a second category block" << int(m_blockType) << "is ignored";
    return true;
  }
  const QByteArray data = block->data();
  if (data.size() % 4 != 0) qCWarning(TavLib::tavLog) << "tav: category block" << int(m_blockType) << "ends in a partial value";
  UInt32 bit = 1;
  for (qsizetype at = 0; at + 4 <= data.size(); at += 4) {
    const UInt32 index = TavLittleEndian::U32(TavLittleEndian::Bytes(data.constData() + at));
    const QString name = m_dictionary.isNull() ? QString() : m_dictionary->Lookup(Int32(index));
    m_categoryNames.append(name);
    m_nameToMask.insert(name, bit);
    for (const FixedCategory& fixed : FIXED)
      if (name == QLatin1String(fixed.name)) m_fixedMasks[std::countr_zero(fixed.bit)] = bit;
    bit <<= 1;
  }
  m_read = true;
  m_dictionary.reset();
  return true;
}

UInt32 TavFeatureCategories::maskByCategories(TavQuilbaFeatureCategories categories) const
{
  UInt32 result = 0;
  for (int k = 0; k < FixedCount; ++k)
    if ((UInt32(categories) & (UInt32(1) << k)) != 0) result |= m_fixedMasks[k];
  return result;
}

}  // namespace TavLib
