// Dictionary lookups with their bounds and caches.
#include "TavDictionaryReader.h"

#include <QMutexLocker>
#include <QtDebug>

#include <algorithm>

#include "DecryptorInterface.h"
#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavLogging.h"

namespace TavLib {

namespace {

Int64 DeviceEnd(QIODevice* device)
{
  if (auto* stream = dynamic_cast<DecryptorInterface*>(device)) return stream->length();
  return device->size();
}

}  // namespace

TavDictionaryReader::TavDictionaryReader(QSharedPointer<QIODevice> device, Int64 offset, Int64 payloadSize)
    : m_devicePtr(std::move(device))
{
  if (m_devicePtr.isNull() || !m_devicePtr->isOpen()) throw TavException("File access error");
  m_stringCache.setMaxCost(CacheCapacity);
  m_bytesCache.setMaxCost(CacheCapacity);
  if (offset >= 0) m_devicePtr->seek(offset);
  const Int64 start = m_devicePtr->pos();
  try {
    m_header = DictionaryHeaderStruct(m_devicePtr.data(), DictionaryHeaderStruct::StoredSize);
  } catch (const TavCryptoException&) {  // a decrypting stream shorter than the header
    throw TavException("Error reading Dictionary.");
  }
  m_indexOffset = m_devicePtr->pos();
  // A block may claim more payload than its file holds: an entry is never read past the device's
  // end, so a damaged size cannot ask for gigabytes.
  m_end = DeviceEnd(m_devicePtr.data());
  if (payloadSize >= 0) m_end = std::min(m_end, start + payloadSize);
  const Int64 table = 4 * (Int64(m_header.Count) + 1);
  if (m_header.Count < 0 || m_indexOffset + table > m_end) {
    qCWarning(TavLib::tavLog) << "tav: dictionary of" << m_header.Count << "entries: its offset table passes its payload's end";
    throw TavException("Error reading Dictionary.");
  }
  m_textOffset = m_indexOffset + table;
}

TavDictionaryReader::~TavDictionaryReader()
{
  m_stringCache.clear();
  m_bytesCache.clear();
}

// The entry's device position and length, checked against the payload; false with a log line.
bool TavDictionaryReader::entryRange(Int32 index, Int64& start, Int64& length)
{
  if (m_devicePtr.isNull()) throw TavException("DictionaryReader error. Device is null.");
  if (index >= m_header.Count) {
    qCWarning(TavLib::tavLog) << "tav: dictionary index" << index << "is not below the count" << m_header.Count;
    return false;
  }
  byte pair[8];
  if (!m_devicePtr->seek(m_indexOffset + 4 * Int64(index)) ||
      m_devicePtr->read(reinterpret_cast<char*>(pair), 8) != 8)
    return false;
  const Int64 from = TavLittleEndian::I32(pair), to = TavLittleEndian::I32(pair + 4);
  if (from < 0 || to < from || m_textOffset + to > m_end) {
    qCWarning(TavLib::tavLog) << "tav: dictionary entry" << index << "runs from" << from << "to" << to << "outside its payload";
    return false;
  }
  start = m_textOffset + from;
  length = to - from;
  return true;
}

QString TavDictionaryReader::Lookup(Int32 index)
{
  if (index < 0) return QString();
  QMutexLocker lock(&m_dictionaryMutex);
  if (const QString* cached = m_stringCache.object(index)) return *cached;
  Int64 start = 0, length = 0;
  if (!entryRange(index, start, length)) return QString();
  // An empty entry may end the payload, where a decrypting stream has no position to seek to.
  const QByteArray bytes = length > 0 && m_devicePtr->seek(start) ? m_devicePtr->read(length) : QByteArray();
  const qsizetype nul = bytes.indexOf('\0');
  const QString text = QString::fromUtf8(bytes.constData(), nul < 0 ? bytes.size() : nul);
  m_stringCache.insert(index, new QString(text), text.size());  // too costly to hold: dropped at once
  return text;
}

QByteArray TavDictionaryReader::GetBytes(Int32 index)
{
  if (index < 0) return QByteArray();
  QMutexLocker lock(&m_dictionaryMutex);
  if (const QByteArray* cached = m_bytesCache.object(index)) return *cached;
  Int64 start = 0, length = 0;
  if (!entryRange(index, start, length)) return QByteArray();
  QByteArray bytes(length, '\0');  // what a short read leaves stays zero
  if (length > 0 && m_devicePtr->seek(start)) m_devicePtr->read(bytes.data(), length);
  m_bytesCache.insert(index, new QByteArray(bytes), bytes.size());
  return bytes;
}

}  // namespace TavLib
