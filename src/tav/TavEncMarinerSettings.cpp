// Reading the ENC mariner settings.
#include "TavEncMarinerSettings.h"

#include "TavException.h"

namespace TavLib {

TavEncMarinerSettings::TavEncMarinerSettings() = default;

TavEncMarinerSettings::TavEncMarinerSettings(const EncMarinerSettingsStruct& record) { take(record); }

TavEncMarinerSettings::TavEncMarinerSettings(const TavBlockPtr& block)
{
  if (block.isNull() || block->blockId() != TavBlockId_EncMarinerSettings)
    throw TavException("Block is not ENC mariner settings");
  take(EncMarinerSettingsStruct(block->Buffer()));  // a DataSize below 2 is refused too
  m_record = block->data().left(EncMarinerSettingsStruct::StoredSize);
}

void TavEncMarinerSettings::take(const EncMarinerSettingsStruct& r)
{
  m_dataSize = r.DataSize;
  m_reserved = r.reserved;
  m_flags = TavMarinerSettingsFlags(r.Flags);
  m_safetyDepth = r.SAFETY_DEPTH;
  m_shallowContour = r.SHALLOW_CONTOUR;
  m_safetyContour = r.SAFETY_CONTOUR;
  m_deepContour = r.DEEP_CONTOUR;
  m_distanceTags = r.DISTANCE_TAGS;
  m_timeTags = r.TIME_TAGS;
  m_lightsNominalRange = r.LightsNominalRange;
}

}  // namespace TavLib
