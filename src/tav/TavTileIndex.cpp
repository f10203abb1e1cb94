// Reading a tile-index block's payload in place, field by field.
#include "TavTileIndex.h"

#include <QDebug>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavLogging.h"

namespace TavLib {

TavTileIndex::TavTileIndex(const TavBlockPtr& block) { init(block); }

void TavTileIndex::init(const TavBlockPtr& block)
{
  if (block.isNull()) return;
  const QByteArray data = block->data();
  const byte* bytes = reinterpret_cast<const byte*>(data.constData());
  qsizetype at = 0;
  if (block->blockId() == TavBlockId_TileIndex) {
    // a short payload fills the leading offsets' bytes, as a short record read does
    byte children[ChildrenSize] = {};
    at = std::min<qsizetype>(data.size(), ChildrenSize);
    std::memcpy(children, bytes, size_t(at));
    for (int q = 0; q < 4; ++q) m_children[q] = TavLittleEndian::I64(children + 8 * q);
  }
  for (; at < data.size(); at += TilePointerStruct::StoredSize) {
    if (data.size() - at < TilePointerStruct::StoredSize) {
      qCDebug(TavLib::tavLog) << "tav: tile index ends in" << data.size() - at << "bytes of a tile pointer";
      throw TavException("Error decoding tile pointer");
    }
    TilePointerStruct pointer;
    pointer.Decode(bytes + at);
    add(pointer);
  }
}

bool TavTileIndex::HasSomeChildren() const
{
  for (Int64 child : m_children)
    if (child > 0) return true;
  return false;
}

bool TavTileIndex::HasAllChildren() const
{
  for (Int64 child : m_children)
    if (child <= 0) return false;
  return true;
}

Int64 TavTileIndex::GetOffset(Int32 layerId) const
{
  const auto found = m_tiles.constFind(layerId);
  if (found == m_tiles.constEnd()) throw std::out_of_range("TavTileIndex::GetOffset: no tile of this layer");
  return found->Offset;
}

}  // namespace TavLib
