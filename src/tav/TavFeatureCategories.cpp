// Reading the category names of a category block.
#include "TavFeatureCategories.h"

#include "TavBlock.h"
#include "TavLittleEndian.h"

namespace TavLib {

TavFeatureCategories::TavFeatureCategories(TavBlockId blockType, TavDictionaryPtr dictionary)
    : m_dictionary(std::move(dictionary)), m_blockType(blockType)
{
}

bool TavFeatureCategories::ProcessBlock(QSharedPointer<TavLib::TavBlock> block, Int64,
                                        QSharedPointer<TavLib::TavFileSource>)
{
  if (block.isNull() || m_dictionary.isNull()) return true;
  const QByteArray data = block->data();
  for (qsizetype at = 0; at + 4 <= data.size(); at += 4) {
    const QString name = m_dictionary->Lookup(TavLittleEndian::I32(TavLittleEndian::Bytes(data.constData() + at)));
    const int bit = int(m_categoryNames.size());
    m_categoryNames.append(name);
    m_nameToMask.insert(name, bit < 32 ? 1u << bit : 0u);
  }
  return true;
}

}  // namespace TavLib
