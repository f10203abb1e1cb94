// Reading a tile index block's payload in place.
#include "TavTileIndex.h"

#include "TavLittleEndian.h"

namespace TavLib {

TavTileIndex::TavTileIndex(const TavBlockPtr& block)
{
  if (block.isNull()) return;
  const QByteArray data = block->data();
  const byte* bytes = reinterpret_cast<const byte*>(data.constData());
  constexpr qsizetype childBytes = 32;
  if (data.size() < childBytes) return;
  for (int q = 0; q < 4; ++q) m_index.children[q] = TavLittleEndian::I64(bytes + 8 * q);
  for (qsizetype at = childBytes; at + TilePointerStruct::StoredSize <= data.size(); at += TilePointerStruct::StoredSize) {
    TilePointerStruct pointer;
    pointer.Decode(bytes + at);
    m_tilePointers.insert(pointer.LayerId, pointer);
  }
}

}  // namespace TavLib
