// Reading the layer z-order table. Sizes are checked in 64 bits before anything is reserved.
#include "TavLayerZOrders.h"

#include <QBuffer>

#include "TavException.h"
#include "TavLayerInfoHeader.h"

namespace TavLib {

// Checks a z-order block against the sizes its header states, then reads the entries one after
// another. An empty payload or an unreadable header leaves the table empty, with the dictionary
// still kept.
TavLayerZOrders::TavLayerZOrders(TavBlockPtr block, TavDictionaryPtr dictionary) : m_dictionary(dictionary)
{
  if (block.isNull() || block->blockId() != TavBlockId_LayerZOrders) throw TavException("Not a layer z-orders block!");
  const TavQBufferPtr buffer = block->Buffer();
  if (buffer->size() <= 0) return;
  buffer->seek(0);
  TavLayerZOrderHeaderStruct header;
  if (!header.Read(buffer)) return;
  const Int64 count = Int64(header.Count);
  // A header of 8 and three entries of 16 need 56 bytes.
  const Int64 needed = Int64(header.TavLayerZOrderHeaderSize) + count * Int64(header.TavLayerZOrderEntrySize);
  if (count < 0 || Int64(buffer->size()) < needed) throw TavException("Buffer size is invalid!");
  // Entries start where the header says it ends, which may lie beyond the fields decoded.
  buffer->seek(header.TavLayerZOrderHeaderSize);
  m_entries.reserve(size_t(count));
  for (Int64 i = 0; i < count; ++i) m_entries.emplace_back(buffer, int(header.TavLayerZOrderEntrySize));
}

}  // namespace TavLib
