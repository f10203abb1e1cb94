// Reading a contour-intervals block.
#include "TavContourIntervalSetCollection.h"

#include <QBuffer>

#include "TavException.h"

namespace TavLib {

TavContourIntervalSetCollection::TavContourIntervalSetCollection(const TavBlockPtr& block)
{
  if (block.isNull() || block->blockId() != TavBlockId_ContourIntervals)
    throw TavException("Not a contour interval block!");
  const QSharedPointer<QIODevice> buffer = block->Buffer();
  const TavContourIntervalSetCollectionHeaderStruct header(buffer);
  // Every set holds at least its header (one byte when the stored header size is 0 or less).
  const Int64 room = (buffer->size() - buffer->pos()) / std::max(header.TavContourIntervalSetHeaderSize, 1);
  if (header.Count > room) throw TavException("Error reading TavContourIntervalSetHeaderStruct");
  for (Int32 i = 0; i < header.Count; ++i)
    m_intervalSets.append(
        TavContourIntervalSet(buffer, header.TavContourIntervalSetHeaderSize, header.TavIntervalSize));
}

}  // namespace TavLib
