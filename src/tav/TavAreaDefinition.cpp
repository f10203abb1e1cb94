// Decoding area-definitions blocks and building area brushes.
#include "TavAreaDefinition.h"

#include <QBrush>
#include <QBuffer>

#include "TavDefinitionBlockHeaderBase.h"
#include "TavException.h"

namespace TavLib {

namespace {

const char* const HEADER_ERROR = "Error reading Area Definition Block Header.";

}  // namespace

TavAreaDefinition::TavAreaDefinition(const TavBlockPtr& block) : m_areaDefinitions(Create(block)) {}

std::vector<TavAreaDefinitionStruct> TavAreaDefinition::Create(const TavBlockPtr& block)
{
  if (block.isNull() || block->blockId() != TavBlockId_AreaDefinitions)
    throw TavException("Not a area definition block");
  const QSharedPointer<QIODevice> buffer = block->Buffer();
  const Int64 size = buffer->size();
  if (size < TavAreaDefinitionBlockHeaderStruct::StoredSize) throw TavException(HEADER_ERROR);
  const TavAreaDefinitionBlockHeaderStruct header(buffer, TavAreaDefinitionBlockHeaderStruct::StoredSize);
  if (header.DefinitionSize <= 0) throw TavException(HEADER_ERROR);  // no division by zero
  const Int64 count = (size - 8) / header.DefinitionSize;
  std::vector<TavAreaDefinitionStruct> definitions{size_t(count)};
  for (Int64 i = 0; i < count; ++i) {
    buffer->seek(8 + i * header.DefinitionSize);
    definitions[size_t(i)] = TavAreaDefinitionStruct(buffer, header.DefinitionSize);
  }
  return definitions;
}

void TavAreaDefinition::checkIndex(int index) const
{
  if (index < 0 || index >= Count()) throw TavException("Index is out of range.");
}

TavAreaDefinitionStruct TavAreaDefinition::at(int index) const
{
  checkIndex(index);
  return m_areaDefinitions[size_t(index)];
}

bool TavAreaDefinition::HasText(int index) const { return index >= 0 && index < Count() && at(index).HasText(); }

bool TavAreaDefinition::HasDisplayName(int index) const
{
  return index >= 0 && index < Count() && at(index).HasDisplayName();
}

QBrushPtr TavAreaDefinition::GetBrush(int index, const TavColorTablePtr& colors) const
{
  checkIndex(index);
  if (colors.isNull()) return QBrushPtr();
  return QBrushPtr::create(TavTableColor(colors, at(index).ColorIndex), Qt::SolidPattern);
}

}  // namespace TavLib
