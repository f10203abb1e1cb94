// Reading texture map blocks: icon records and texture image.
#include "TavIconTable.h"

#include <QBuffer>

#include <QImage>

#include "TavException.h"
#include "TavLittleEndian.h"

namespace TavLib {

namespace {

const char* const ICON_HEADER_ERROR = "Error reading Texture Map Header.";

// The header of a texture map block, its icon records checked to lie inside the payload
// (their end computed in 64 bits, so a huge count cannot wrap).
TextureMapHeaderStruct CheckedHeader(const TavBlockPtr& block)
{
  if (block.isNull() || block->blockId() != TavBlockId_TextureMap) throw TavException("Not a texture map table block");
  const QByteArray data = block->data();
  const TextureMapHeaderStruct header(data, TextureMapHeaderStruct::StoredSize);
  if (header.IconCount < 0 ||
      Int64(TextureMapHeaderStruct::StoredSize) + Int64(TextureInfoStruct::StoredSize) * header.IconCount > data.size())
    throw TavException(ICON_HEADER_ERROR);
  return header;
}

Int64 ImageOffset(const TextureMapHeaderStruct& header)
{
  return TextureMapHeaderStruct::StoredSize + Int64(TextureInfoStruct::StoredSize) * header.IconCount;
}

}  // namespace

TavIconTable::TavIconTable(const TavBlockPtr& block) : m_header(CheckedHeader(block))
{
  const TavQBufferPtr buffer = block->Buffer();
  buffer->seek(TextureMapHeaderStruct::StoredSize);
  m_icons.reserve(size_t(m_header.IconCount));
  for (Int32 i = 0; i < m_header.IconCount; ++i) m_icons.emplace_back(buffer);
  if (block->IncludesUuid()) {
    m_uuid = block->getUuid();
  } else {
    m_uuid = QUuid::createUuid();
    m_uuidWasGenerated = true;
  }
}

TavQImagePtr TavIconTable::GetIconTextureMap(const TavBlockPtr& block)
{
  const TextureMapHeaderStruct header = CheckedHeader(block);
  // decoded in place: the picture is most of the block, a copy of it would cost a pass
  const QByteArray data = block->data();
  const qsizetype at = qsizetype(ImageOffset(header));
  TavQImagePtr image(new QImage());
  image->loadFromData(QByteArrayView(data).sliced(at));
  return image;
}

Int32 TavIconTable::GetNameIndex(const TavBlockPtr& block)
{
  const QByteArray data = block.isNull() ? QByteArray() : block->data();
  if (data.size() < 4) return -1;
  return TavLittleEndian::I32(reinterpret_cast<const byte*>(data.constData()));
}

TextureInfoStruct TavIconTable::Icon(Int32 index) const
{
  if (index < 0 || index >= IconCount()) throw TavException("Index is out of bounds.");
  return m_icons[size_t(index)];
}

}  // namespace TavLib
