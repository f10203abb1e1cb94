// The ENC mariner settings of a chart file, from its mariner-settings block. Stand-in of the
// symbology subsystem's reader: it checks the block and keeps the record's bytes; the
// symbology subsystem decodes the values.
#pragma once

#include <QByteArray>
#include <QSharedPointer>

#include "TavBlock.h"

namespace TavLib {

class TavEncMarinerSettings {
 public:
  static constexpr int RecordSize = 36;

  // TavException "Block is not ENC mariner settings" for a null block or another id.
  explicit TavEncMarinerSettings(const TavBlockPtr& block);

  QByteArray Record() const { return m_record; }  // at most the first 36 bytes

 private:
  QByteArray m_record;
};

using TavEncMarinerSettingsPtr = QSharedPointer<TavEncMarinerSettings>;

}  // namespace TavLib
