// Reading a feature class's record, its names on first use, and decoding one feature's values.
#include "TavFeatureDefinition.h"

#include <QBuffer>
#include <QDebug>
#include <QMutexLocker>

#include <algorithm>
#include <memory>
#include <new>

#include "TavAttributeFactory.h"
#include "TavEncAttributeAcronym.h"
#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavLogging.h"

namespace TavLib {

namespace {

constexpr UInt32 EncDepthSourcesNameIndex = 65006;  // ENC data's depth-sources attribute

void ReportUnreadable(qint64 start, const TavException& e)
{
  qCDebug(TavLib::tavLog) << "Feature definition at" << start << "unreadable:" << e.what();
}

// Default-constructed records at `at`, which moves past them.
template <class T>
std::span<T> Carve(std::byte*& at, size_t count)
{
  static_assert(alignof(T) <= 4 && sizeof(T) % 4 == 0);
  T* first = std::launder(std::uninitialized_default_construct_n(reinterpret_cast<T*>(at), count) - count);
  at += count * sizeof(T);
  return {first, count};
}

}  // namespace

// The buffer's bytes are decoded in place; the buffer then stands where the record's reads
// would have left it, after an error too.
TavFeatureDefinition::TavFeatureDefinition(TavQBufferPtr buffer, TavDictionaryPtr dictionary)
    : m_dictionary(std::move(dictionary))
{
  if (buffer.isNull() || !buffer->isOpen()) {
    const TavException e("Error reading Feature Definition Header.");
    ReportUnreadable(buffer.isNull() ? -1 : buffer->pos(), e);
    throw e;
  }
  const QByteArray& data = buffer->data();
  qint64 at = buffer->pos();
  try {
    read(reinterpret_cast<const byte*>(data.constData()), data.size(), at);
  } catch (const TavException&) {
    buffer->seek(at);
    throw;
  }
  buffer->seek(at);
}

TavFeatureDefinition::TavFeatureDefinition(const byte* bytes, qint64 size, qint64& at, TavDictionaryPtr dictionary)
    : m_dictionary(std::move(dictionary))
{
  read(bytes, size, at);
}

void TavFeatureDefinition::read(const byte* bytes, qint64 size, qint64& at)
{
  const qint64 start = at;
  try {
    if (!m_definition.Read(bytes, size, at)) throw TavException("Error reading Feature Definition Header.");
    readRecords(bytes, size, at);
  } catch (const TavException& e) {
    ReportUnreadable(start, e);
    throw;
  }
}

qint64 TavFeatureDefinition::RecordEnd(const byte* bytes, qint64 size, qint64 at)
{
  // A whole header within the bytes (every record of a sound block): its two fields read in
  // place, as the header's decode would give them, the rest left unread (a block of thousands).
  if (size - at >= 2) {
    const qint64 headerSize = TavLittleEndian::U16(bytes + at);
    if (headerSize >= TavFeatureDefinitionHeaderStruct::StoredSize && size - at >= headerSize) {
      const UInt16 attributesSize = TavFeatureDefinitionHeaderStruct::StoredAttributesSize(bytes + at);
      if (attributesSize % TavAttributeStruct::StoredSize != 0) return -1;
      const qint64 end = at + headerSize + attributesSize +
                         qint64(TavFeatureDefinitionHeaderStruct::StoredS52SymbologyCount(bytes + at)) *
                             TavS52SymbologyStruct::StoredSize;
      return end <= size ? end : -1;
    }
  }
  TavFeatureDefinitionHeaderStruct header;
  if (!header.Read(bytes, size, at)) return -1;
  if (header.AttributesSize % TavAttributeStruct::StoredSize != 0) return -1;
  const qint64 end = at + header.AttributesSize + qint64(header.S52SymbologyCount) * TavS52SymbologyStruct::StoredSize;
  return end <= size ? end : -1;
}

// The attribute and S-52 records follow one another: they are decoded from the bytes in place,
// a short record failing as the first record it cuts would (the bytes then used up either way).
void TavFeatureDefinition::readRecords(const byte* bytes, qint64 size, qint64& at)
{
  if (m_definition.AttributesSize % TavAttributeStruct::StoredSize != 0) throw TavException("Invalid feature definition");
  const int attributes = m_definition.AttributesSize / TavAttributeStruct::StoredSize;
  const int instructions = m_definition.S52SymbologyCount;
  const qint64 attributeBytes = qint64(attributes) * TavAttributeStruct::StoredSize;
  const qint64 wanted = attributeBytes + qint64(instructions) * TavS52SymbologyStruct::StoredSize;
  const byte* records = bytes + at;
  const qint64 got = std::clamp<qint64>(size - at, 0, wanted);
  at += got;
  if (got < attributeBytes) throw TavException("Error reading Attribute.");
  if (got < wanted) throw TavException("Error reading S-52 symbology instruction");
  allocateRecords(size_t(attributes), size_t(instructions));
  for (int i = 0; i < attributes; ++i) {
    m_attributes[size_t(i)].Decode(records + qint64(i) * TavAttributeStruct::StoredSize);
    m_attributesSize = UInt16(m_attributesSize + m_attributes[size_t(i)].ValueSize);
  }
  for (int i = 0; i < instructions; ++i)
    m_s52Instructions[size_t(i)].Decode(records + attributeBytes + qint64(i) * TavS52SymbologyStruct::StoredSize);
  takeLayout();
}

void TavFeatureDefinition::allocateRecords(size_t attributes, size_t instructions)
{
  const size_t bytes = attributes * (sizeof(TavAttributeStruct) + sizeof(UInt32)) +
                       instructions * sizeof(TavS52SymbologyStruct);
  if (bytes == 0) return;
  std::byte* at = m_inlineRecords;
  if (bytes > InlineRecordBytes) {
    m_records.reset(new std::byte[bytes]);
    at = m_records.get();
  }
  m_attributes = Carve<TavAttributeStruct>(at, attributes);
  m_valueOffsets = Carve<UInt32>(at, attributes);
  m_s52Instructions = Carve<TavS52SymbologyStruct>(at, instructions);
}

void TavFeatureDefinition::takeLayout()
{
  static_assert(65535 / TavAttributeStruct::StoredSize <= 32767);  // the most attribute records
  for (size_t i = 0; i < m_attributes.size(); ++i) {
    const UInt16 flags = m_attributes[i].Flags;
    m_valueOffsets[i] = m_valueBytes;
    const int size = TavAttributeValue::Size(flags);
    if (size == 0 && m_unrecognizedAttribute < 0) m_unrecognizedAttribute = int(i);
    if (m_unrecognizedAttribute < 0) m_valueBytes += UInt32(size);
    if (flags == TavAttributeFlag_Depth) m_layoutDepthAttribute = Int32(i);
    if ((flags & TavAttributeFlag_EncAttribute) != 0 && m_encFrom[m_attributes[i].NameIndex & 63u] < 0)
      m_encFrom[m_attributes[i].NameIndex & 63u] = Int16(i);
  }
  takeFeatureAttributes();
}

void TavFeatureDefinition::takeFeatureAttributes()
{
  FeatureAttributes& f = m_featureAttributes;
  const bool encDepthArea = encObjl() == TavEncObjl_DEPARE;
  const auto first = [](Int32& at, Int32 i) {
    if (at < 0) at = i;
  };
  for (Int32 i = 0; i < Int32(m_attributes.size()); ++i) {
    const TavAttributeStruct& record = m_attributes[size_t(i)];
    switch (record.Flags) {
      case TavAttributeFlag_TextLabel: f.textLabel = i; break;
      case TavAttributeFlag_TavDepth: f.tavDepth = i; break;
      case TavAttributeFlag_TavShallowDepth: f.tavShallowDepth = i; break;
      case TavAttributeFlag_TavDeepDepth: f.tavDeepDepth = i; break;
      case TavAttributeFlag_CompilationScale: f.compilationScale = i; break;
      case TavAttributeFlag_DepthSources: f.depthSources = i; break;
      case TavAttributeFlag_Point:
      case TavAttributeFlag_Line:
      case TavAttributeFlag_Area: m_definitionAttributes.push_back({i, record.Flags, false}); break;
      default:
        if ((record.Flags & TavAttributeFlag_EncAttribute) == 0) break;
        // An ENC depth area carries its area definition as its (last) ENC attribute's value.
        if (encDepthArea) {
          std::erase_if(m_definitionAttributes,
                        [](const DefinitionAttribute& a) { return a.flags == TavAttributeFlag_Area; });
          m_definitionAttributes.push_back({i, TavAttributeFlag_Area, true});
        }
        if (record.NameIndex == EncDepthSourcesNameIndex) f.depthSources = i;
        switch (TavEncAttributeAcronym(record.NameIndex & 0xFFFF)) {
          case TavEncAttributeAcronym_VALDCO: first(f.valdco, i); break;
          case TavEncAttributeAcronym_DRVAL1: first(f.drval1, i); break;
          case TavEncAttributeAcronym_DRVAL2: first(f.drval2, i); break;
          default: break;
        }
        break;
    }
  }
}

void TavFeatureDefinition::checkValues(qint64 available)
{
  // As the attribute-by-attribute decode: the values before an unrecognised type are read first.
  if (m_valueBytes > 0 && available < qint64(m_valueBytes)) throw TavException("Attribute values are cut short");
  if (m_unrecognizedAttribute >= 0) throw TavException("Unrecognized attribute value type");
  m_depthAttributeIndex.store(m_layoutDepthAttribute, std::memory_order_release);
}

bool TavFeatureDefinition::readValues(QDataStream& attributeStream, byte* values)
{
  if (m_attributes.empty()) return false;
  qint64 read = attributeStream.readRawData(reinterpret_cast<char*>(values), int(m_valueBytes));
  if (attributeStream.status() != QDataStream::Ok) read = -1;
  checkValues(read);
  return true;
}

bool TavFeatureDefinition::readValues(const byte* attributeData, qint64 size, byte* values)
{
  if (m_attributes.empty()) return false;
  checkValues(size);
  std::copy_n(attributeData, m_valueBytes, values);
  return true;
}

TavFeatureDefinition::~TavFeatureDefinition() = default;

QString TavFeatureDefinition::lookUp(QString& cached, Int32 index)
{
  QMutexLocker lock(&m_nameMutex);
  if (cached.isEmpty() && !m_dictionary.isNull()) cached = m_dictionary->Lookup(index);
  if (!m_name.isEmpty() && !m_featureName.isEmpty()) m_dictionary.reset();
  return cached;
}

QString TavFeatureDefinition::name() { return lookUp(m_name, Int32(m_definition.NameIndex)); }

QString TavFeatureDefinition::featureName() { return lookUp(m_featureName, m_definition.FeatureNameIndex); }

TavS52SymbologyStruct TavFeatureDefinition::S52SymbologyStruct(unsigned i) const
{
  if (i >= m_s52Instructions.size()) throw TavException("Index is out of bounds.");
  return m_s52Instructions[i];
}

std::vector<TavAttributePtr> TavFeatureDefinition::decodeAttributes(QDataStream& attributeStream,
                                                                    TavDictionaryPtr dictionary,
                                                                    TavDictionaryPtr encDictionary)
{
  std::vector<TavAttributePtr> decoded;
  if (m_attributes.empty()) return decoded;
  decoded.reserve(m_attributes.size());
  Int32 depthIndex = -1;
  for (const TavAttributeStruct& record : m_attributes) {
    TavAttributePtr attribute = TavAttributeFactory::Create(record, attributeStream, dictionary, encDictionary);
    // The factory fills a value the stream cannot give with zeros; a feature is not built on those.
    if (attributeStream.status() != QDataStream::Ok) throw TavException("Attribute values are cut short");
    if (attribute->flags() == TavAttributeFlag_Depth) depthIndex = Int32(decoded.size());
    decoded.push_back(std::move(attribute));
  }
  m_depthAttributeIndex.store(depthIndex, std::memory_order_release);
  return decoded;
}

std::vector<TavAttributePtr> TavFeatureDefinition::decodeAttributes(const QByteArray& attributeData,
                                                                    TavDictionaryPtr dictionary,
                                                                    TavDictionaryPtr encDictionary)
{
  if (m_attributes.empty()) return {};
  QDataStream stream(attributeData);
  return decodeAttributes(stream, std::move(dictionary), std::move(encDictionary));
}

}  // namespace TavLib
