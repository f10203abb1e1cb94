// Reading the vector-options block: the 8-byte header, then the record at its stated size.
#include "TavVectorOptions.h"

#include <QBuffer>

#include "TavException.h"

namespace TavLib {

TavVectorOptions::TavVectorOptions(const TavBlockPtr& block)
{
  if (block.isNull() || block->blockId() != TavBlockId_VectorOptions) throw TavException("Not a vector options block");
  const QSharedPointer<QIODevice> buffer(block->Buffer());
  const VectorOptionsBlockHeaderStruct header(buffer, VectorOptionsBlockHeaderStruct::StoredSize);
  m_vectorOptions = TavVectorOptionsStruct(buffer, header.VectorOptionsSize);
}

QString TavVectorOptions::QueryThemeName(const TavDictionaryPtr& dictionary) const
{
  return dictionary.isNull() ? QString() : dictionary->Lookup(Int32(m_vectorOptions.QueryThemeName));
}

}  // namespace TavLib
