// Reading blocks from chart files and byte arrays: header, payload, decryption, decompression.
#include "TavBlock.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QtDebug>

#include "TavException.h"
#include "TavLogging.h"
#include "l_bytes.h"

namespace TavLib {

TavBlock::TavBlock(const TavBlockHeaderStruct& header, const QByteArray& data) : m_data(data), m_header(header) {}

TavBlock::TavBlock(const TavBlockHeaderStruct& header, QByteArray stored, const TavContentKeyPtr& key,
                   const QString& source, Int64 at)
    : m_data(std::move(stored)), m_header(header)
{
  Decode(key, source, at);
}

TavBlock::TavBlock(const TavQFilePtr& file, const TavContentKeyPtr& key)
{
  if (!Read(file, key)) throw TavException("Error reading block");
}

TavBlock::TavBlock(const QByteArray& bytes, Int64 offset, const TavContentKeyPtr& key)
{
  QDataStream stream(bytes);
  if (offset < 0 || offset > bytes.size()) throw TavException("Error reading block");
  stream.skipRawData(int(offset));
  m_header = TavBlockHeaderStruct(stream, offset);
  const Int32 size = m_header.DataSize();
  // A payload cut short by the end of the bytes reads as zeros, but none is larger than the
  // bytes themselves: a corrupt size must not reserve memory.
  if (size < 0 || size > bytes.size()) {
    qCWarning(TavLib::tavLog, "tav: block at byte %lld declares %d payload bytes in %lld", (long long)offset, size,
             (long long)bytes.size());
    throw TavException("Error reading block");
  }
  m_data = QByteArray(size, '\0');
  if (stream.readRawData(m_data.data(), size) < 0) throw TavException("Error reading block");
  Decode(key, QStringLiteral("bytes"), offset);
}

TavBlock::TavBlock(TavBlockId id, TavBlockFlags flags, Int64 nextBlockOffset)
{
  m_header.CompactBlockHeader.BlockId = id;
  m_header.CompactBlockHeader.Flags = flags;
  m_header.NextBlockOffset = nextBlockOffset;
}

TavBlock::TavBlock(const QByteArray& data, TavBlockId id, TavBlockFlags flags, Int64 nextBlockOffset)
    : TavBlock(id, flags, nextBlockOffset)
{
  m_data = data;
}

bool TavBlock::Read(const TavQFilePtr& file, const TavContentKeyPtr& key)
{
  if (file.isNull() || !m_header.CompactBlockHeader.Read(file)) return false;
  const Int64 at = file->pos() - TavBlockCompactHeaderStruct::StoredSize;
  const int rest = m_header.HeaderSize() - TavBlockCompactHeaderStruct::StoredSize;
  const Int64 size = m_header.DataSize();
  // Checked against the file before anything is allocated: a corrupt size must not reserve memory.
  const Int64 left = file->size() - file->pos();
  if (size < 0 || rest + size > left) {
    qCWarning(TavLib::tavLog) << "tav: block at" << at << "of" << file->fileName() << "declares" << size
               << "payload bytes, its file holds" << left - rest << "after the header";
    return false;
  }
  // The rest of the header and the payload in one read; dropping the header from the front
  // of the array moves no bytes.
  m_data = file->read(rest + size);
  if (m_data.size() != rest + size) return false;
  m_header.DecodeAfterCompact(reinterpret_cast<const byte*>(m_data.constData()), rest);
  m_data.remove(0, rest);
  Decode(key, file->fileName(), at);
  return true;
}

void TavBlock::Decode(const TavContentKeyPtr& key, const QString& source, Int64 at)
{
  if (m_header.Encrypted()) {
    if (key.isNull()) throw TavCryptoException("Missing encryption key.");
    m_data = m_header.CipherTextStealing() ? key->DecryptCts(std::move(m_data)) : key->DecryptCbc(std::move(m_data));
  }
  if (m_header.Compressed()) m_data = Inflate(m_data, source, at);
}

QByteArray TavBlock::Inflate(const QByteArray& stored, const QString& source, Int64 at)
{
  if (stored.size() >= 4) {
    const auto* b = reinterpret_cast<const byte*>(stored.constData());
    const Int64 declared = L_BYTES_u32GetBE(b);
    if (declared > MaxInflatedSize || declared > InflateRatio * stored.size()) {
      qCWarning(TavLib::tavLog) << "tav: compressed payload at" << at << "of" << source << "declares" << declared << "bytes from"
                 << stored.size() << ": refused";
      return QByteArray();
    }
  }
  return qUncompress(stored);
}

TavQBufferPtr TavBlock::Buffer() const
{
  TavQBufferPtr buffer(new QBuffer);
  buffer->setData(m_data);
  buffer->open(QIODevice::ReadOnly);
  return buffer;
}

}  // namespace TavLib
