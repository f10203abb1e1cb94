// One 16-byte entry of a file's layer z-order table: name and description (layer-dictionary
// indexes), the z-order and its identifier.
#pragma once

#include <QByteArray>

#include "TavPointers.h"
#include "TavTypes.h"

namespace TavLib {

class TavLayerZOrderEntry {
 public:
  static constexpr int StoredSize = 16;

  TavLayerZOrderEntry() = default;
  // Reads `size` stored bytes at the buffer's position: the first 16 into the entry, the rest
  // skipped; TavException "Size mismatch in TavLayerZOrderEntry" when fewer come.
  TavLayerZOrderEntry(TavQBufferPtr buffer, int size);
  // Reads the 16 bytes at *offset (fewer when the array ends first, the rest zero) and adds the
  // number read to *offset.
  TavLayerZOrderEntry(const QByteArray& buffer, int* offset);

  UInt32 nameIndex() const { return m_nameIndex; }
  UInt32 descriptionIndex() const { return m_descriptionIndex; }
  float zOrder() const { return m_zOrder; }
  Int32 zOrderId() const { return m_zOrderId; }

  void Decode(const byte* image);

 private:
  UInt32 m_nameIndex = 0;
  UInt32 m_descriptionIndex = 0;
  float m_zOrder = 0.0f;
  Int32 m_zOrderId = 0;
};

}  // namespace TavLib
