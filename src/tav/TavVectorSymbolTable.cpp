// Reading vector symbol table blocks.
#include "TavVectorSymbolTable.h"

#include <QBuffer>

#include <QDebug>

#include "TavException.h"
#include "TavLogging.h"

namespace TavLib {

TavVectorSymbolTable::TavVectorSymbolTable(const TavBlockPtr& block, const TavDictionaryPtr& dictionary)
{
  if (block.isNull() || block->blockId() != TavBlockId_VectorSymbolTable)
    throw TavException("Not a vector symbol table block");
  const TavQBufferPtr buffer = block->Buffer();
  m_header = TavVectorSymbolTableHeaderStruct(buffer);
  if (m_header.RecordSize == 0 || m_header.HeaderSize < 4) throw TavException("Error in TavVectorSymbol");
  while (!buffer->atEnd()) {
    const TavVectorSymbolRecordStruct record(buffer, m_header.RecordSize);
    m_nameIndexToSvgIndexTable[record.NameIndex] = record.SvgIndex;
    if (!dictionary.isNull()) m_nameToSvgIndexTable[dictionary->Lookup(Int32(record.NameIndex))] = record.SvgIndex;
  }
}

UInt32 TavVectorSymbolTable::GetSvgIndex(UInt32 nameIndex) const
{
  const auto found = m_nameIndexToSvgIndexTable.find(nameIndex);
  if (found != m_nameIndexToSvgIndexTable.end()) return found->second;
  qCDebug(TavLib::tavLog) << "GetSvgIndex" << "Couldn't find nameIndex" << QString::number(nameIndex);
  return 0;
}

UInt32 TavVectorSymbolTable::GetSvgIndex(const QString& name) const
{
  const auto found = m_nameToSvgIndexTable.constFind(name);
  if (found != m_nameToSvgIndexTable.constEnd()) return *found;
  qCDebug(TavLib::tavLog) << "GetSvgIndex" << "Type:" << int(m_header.VectorSymbolType) << "Couldn't find name:" << name;
  return 0;
}

}  // namespace TavLib
