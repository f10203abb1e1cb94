// The tile index of one TavBlockId_TileIndex block: the offsets of its four child index blocks
// (top left, top right, bottom left, bottom right) and its tile pointers by layer id.
#pragma once

#include <QMap>

#include "TavBlock.h"
#include "TavQuadTreeNodeHeader.h"

namespace TavLib {

class TavTileIndex {
 public:
  // A payload shorter than the four child offsets gives no children; tile pointers follow the
  // children to the payload's end, a partial last one being dropped.
  explicit TavTileIndex(const TavBlockPtr& block);

  Int64 Child(int quadrant) const { return m_index.children[quadrant & 3]; }
  bool ContainsLayer(Int32 layerId) const { return m_tilePointers.contains(layerId); }
  TilePointerStruct TilePointer(Int32 layerId) const { return m_tilePointers.value(layerId); }

 private:
  TavTileIndexStruct m_index;
  QMap<Int32, TilePointerStruct> m_tilePointers;
};

using TavTileIndexPtr = QSharedPointer<TavTileIndex>;

}  // namespace TavLib
