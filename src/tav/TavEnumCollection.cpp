// Reading the enumeration headers and code tables of an ENC attribute enumerations block.
#include "TavEnumCollection.h"

#include <QBuffer>
#include <QtDebug>

#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavLogging.h"

namespace TavLib {

TavEnumCollection::TavEnumCollection(const TavBlockPtr& block, TavDictionaryPtr dictionary)
    : m_dictionary(std::move(dictionary))
{
  const TavQBufferPtr buffer = block.isNull() ? TavBlock().Buffer() : block->Buffer();
  const QSharedPointer<QIODevice> device = buffer;
  const TavEnumCollectionHeaderStruct header(device);
  // A header size of 0 or less reads every position as the same empty header.
  if (header.Count > 0 && header.TavEnumHeaderSize <= 0) {
    qCWarning(TavLib::tavLog) << "tav: enumeration headers of" << header.TavEnumHeaderSize << "bytes: no enumeration read";
    return;
  }
  for (Int32 i = 0; i < header.Count; ++i)
    if (!readEnum(device, header, i)) return;
}

// False when the enumeration's codes lie outside the payload: the collection ends there.
bool TavEnumCollection::readEnum(const QSharedPointer<QIODevice>& buffer, const TavEnumCollectionHeaderStruct& header,
                                 Int32 i)
{
  const Int64 at = Int64(header.TavEnumCollectionHeaderSize) + Int64(header.TavEnumHeaderSize) * i;
  if (at < 0 || at > buffer->size() || !buffer->seek(at)) throw TavException("Error reading TavEnumHeaderStruct");
  const TavEnumHeaderStruct h(buffer, header.TavEnumHeaderSize);
  if (h.Count == 0) return true;
  TavEnum e(h.NameDictionaryIndex, h.DescriptionDictionaryIndex, m_dictionary);
  if (h.Count > 0) {
    const Int64 end = Int64(h.Offset) + 4 * Int64(h.Count);
    if (h.Offset < 0 || end > buffer->size()) {
      qCWarning(TavLib::tavLog) << "tav: enumeration" << i << "of" << h.Count << "codes at" << h.Offset << "passes its block's"
                 << buffer->size() << "bytes: the collection ends there";
      return false;
    }
    const QByteArray bytes = static_cast<QBuffer*>(buffer.data())->data().mid(h.Offset, 4 * h.Count);
    QVector<unsigned int> indices(h.Count);
    for (Int32 k = 0; k < h.Count; ++k) indices[k] = TavLittleEndian::U32(TavLittleEndian::Bytes(bytes.constData()) + 4 * k);
    e.setDictionaryIndices(indices);
  }
  m_enumsDict.insert(i, e);
  return true;
}

}  // namespace TavLib
