// Decoding colour-table blocks.
#include "TavColorTable.h"

#include "TavException.h"
#include "TavLittleEndian.h"

namespace TavLib {

TavColorTable::TavColorTable(const TavBlockPtr& block)
{
  if (block.isNull() || block->blockId() != TavBlockId_ColorTable) throw TavException("Not a color table block");
  const QByteArray data = block->data();
  const byte* b = TavLittleEndian::Bytes(data.constData());
  m_nameIndex = GetNameIndex(block);
  const qsizetype n = data.size() >= 4 ? data.size() / 4 - 1 : 0;
  m_colors.resize(size_t(n));
  for (qsizetype i = 0; i < n; ++i) {
    const byte* e = b + 4 + 4 * i;
    m_colors[size_t(i)] = QColor(e[2], e[1], e[0], e[3]);
  }
}

QColor TavColorTable::Color(int index) const
{
  return index >= 0 && index < Count() ? m_colors[size_t(index)] : QColor();
}

Int32 TavColorTable::GetNameIndex(const TavBlockPtr& block)
{
  const QByteArray data = block.isNull() ? QByteArray() : block->data();
  return data.size() >= 4 ? TavLittleEndian::I32(TavLittleEndian::Bytes(data.constData())) : -1;
}

}  // namespace TavLib
