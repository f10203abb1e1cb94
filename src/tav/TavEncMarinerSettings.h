// The ENC mariner settings of a chart file, from its mariner-settings block (0x318): the
// record versioned by its DataSize, its values widened to double precision.
#pragma once

#include <QSharedPointer>

#include "TavBlock.h"
#include "TavS52SymbologyStruct.h"

namespace TavLib {

class TavEncMarinerSettings {
 public:
  // The defaults: size 36, no flags, safety depth 30, shallow contour 2, safety and deep
  // contours 30, no tags, lights' nominal range 9.
  TavEncMarinerSettings();
  explicit TavEncMarinerSettings(const EncMarinerSettingsStruct& record);
  // TavException "Block is not ENC mariner settings" for a null block or another id; "Error
  // reading ENC Mariner setting" for a record cut short or a DataSize below 2.
  explicit TavEncMarinerSettings(const TavBlockPtr& block);

  double SafetyDepth() const { return m_safetyDepth; }
  double ShallowContour() const { return m_shallowContour; }
  double SafetyContour() const { return m_safetyContour; }
  double DeepContour() const { return m_deepContour; }
  double TimeTags() const { return m_timeTags; }
  double DistanceTags() const { return m_distanceTags; }
  double LightsNominalRange() const { return m_lightsNominalRange; }
  UInt16 DataSize() const { return m_dataSize; }
  TavMarinerSettingsFlags Flags() const { return m_flags; }
  // The block's bytes of the record, at most 36.
  QByteArray Record() const { return m_record; }

  // The mariner's display switches, one bit each from bit 0 in this order.
  bool ShowIsolatedDangerSymbol() const { return bit(0); }
  bool TwoShades() const { return bit(1); }
  bool ShallowPattern() const { return bit(2); }
  bool SymbolizedAreaBoundaries() const { return bit(3); }
  bool ShowLowAccuracySymbols() const { return bit(4); }
  bool ShowLightDescriptions() const { return bit(5); }
  bool ShowFullSectorLines() const { return bit(6); }

 private:
  bool bit(int n) const { return (UInt32(m_flags) >> n & 1u) != 0; }
  void take(const EncMarinerSettingsStruct& record);

  UInt16 m_dataSize = 36;
  UInt16 m_reserved = 0;
  TavMarinerSettingsFlags m_flags = TavMarinerSettingsFlags_None;
  double m_safetyDepth = 30.0;
  double m_shallowContour = 2.0;
  double m_safetyContour = 30.0;
  double m_deepContour = 30.0;
  double m_distanceTags = 0.0;
  double m_timeTags = 0.0;
  double m_lightsNominalRange = 9.0;
  QByteArray m_record;
};

using TavEncMarinerSettingsPtr = QSharedPointer<TavEncMarinerSettings>;

}  // namespace TavLib
