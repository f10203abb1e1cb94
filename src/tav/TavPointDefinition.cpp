// Reading point-definitions blocks.
#include "TavPointDefinition.h"

#include <QBuffer>

#include "TavDefinitionBlockHeaderBase.h"
#include "TavException.h"

namespace TavLib {

// Turns a point-definitions block into an in-memory table of fixed-stride records that callers
// then look up by index. The constructor delegates to Create, which checks the block id and the
// header before it reads a record, so a refused block throws and leaves no half-filled table
// behind.
TavPointDefinition::TavPointDefinition(const TavBlockPtr& block) : TavPointDefinition(Create(block)) {}

TavPointDefinition TavPointDefinition::Create(const TavBlockPtr& block)
{
  if (block.isNull() || block->blockId() != TavBlockId_PointDefinitions)
    throw TavException("Not a point definition block");
  const TavQBufferPtr buffer = block->Buffer();
  const TavPointDefinitionBlockHeaderStruct header(buffer, TavPointDefinitionBlockHeaderStruct::StoredSize);
  if (header.DefinitionSize <= 0) throw TavException("Error reading Point Definition Block Header.");
  // The division drops a trailing partial record: 50 bytes after the header with a DefinitionSize
  // of 20 give 2 definitions.
  const Int64 n = (buffer->size() - TavPointDefinitionBlockHeaderStruct::StoredSize) / header.DefinitionSize;
  TavPointDefinition table;
  table.m_pointDefinitions.resize(size_t(n));
  for (Int64 i = 0; i < n; ++i) {
    // Seeking from the buffer's start keeps the stride at DefinitionSize, however many bytes the
    // record's own read consumed.
    buffer->seek(8 + i * header.DefinitionSize);
    table.m_pointDefinitions[size_t(i)] = TavPointDefinitionStruct(buffer, header.DefinitionSize);
  }
  return table;
}

TavPointDefinitionStruct TavPointDefinition::at(Int32 index) const
{
  if (!inRange(index)) throw TavException("Index is out of bounds.");
  return m_pointDefinitions[size_t(index)];
}

}  // namespace TavLib
