// Reading features from a chart file's feature blocks, and keeping the recent ones.
#include "TavFeatureDefinitionTable.h"

#include <QBuffer>
#include <QDataStream>
#include <QDebug>
#include <QHash>
#include <QFile>
#include <QMutexLocker>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

#include "TavBlockHeaderStruct.h"
#include "TavEncFeatureDefinition.h"
#include "TavException.h"
#include "TavFeature.h"
#include "TavLogging.h"
#include "TavViewOptions.h"
#include "VectorTileHeaderStruct.h"

namespace TavLib {

namespace {

// Appends the definitions of a block's records. A chart repeats one record for many features
// (every feature of a class drawn alike): a record whose bytes match one before in the block
// shares that one's definition instead of being decoded into a new one. Records mostly repeat
// what came before them in order (a class's features one after another, or a run of classes
// over and over): the record after the one the last record matched is tried first, then the
// one just before, and only then the record's hash. The first two are tried on the bytes alone,
// before the record's end is read from its header: bytes equal to a whole earlier record end
// where it ended, its header's fields being theirs. The first is tried for a whole run first:
// the records after the one the last record matched, up to the last record, compared with what
// follows at once (a block of thousands of records repeats a few dozen over and over); each of
// the run's records then matches the one it would have matched alone. A run that differs
// somewhere is not tried again until the records it spanned are read one at a time, so that a
// record is compared about twice at most. A damaged record's exception passes on.
template <typename Definition>
void DecodeDefinitions(const QByteArray& data, const TavDictionaryPtr& dictionary, TavFeatureDefinitionList& into)
{
  constexpr size_t None = size_t(-1);
  const byte* bytes = reinterpret_cast<const byte*>(data.constData());
  const qint64 size = data.size();
  const size_t base = into.records.size();
  std::vector<QByteArrayView> seen;    // the block's records so far (empty: unreadable)
  QHash<QByteArrayView, int> decoded;  // a record's bytes: the first of the block's records with them
  const size_t estimate = size_t(size) / 64;  // a record is about a hundred bytes
  seen.reserve(estimate);
  into.records.reserve(base + estimate);
  const auto made = [&](qint64& at) {
    into.distinct.append(QSharedPointer<Definition>::create(bytes, size, at, dictionary));
    into.records.push_back(int(into.distinct.size()) - 1);
  };
  // Whether the bytes at `at` begin with the whole of an earlier readable record.
  const auto repeats = [&](size_t earlier, qint64 at) {
    const QByteArrayView e = seen[earlier];
    return !e.isEmpty() && e.size() <= size - at && std::memcmp(e.data(), bytes + at, size_t(e.size())) == 0;
  };
  size_t follow = None;    // the earlier record the last one matched
  size_t contiguous = 0;   // the first record after the last unreadable one
  qint64 singlyUntil = 0;  // no run is tried before this
  for (qint64 at = 0; at < size;) {
    const size_t here = seen.size();
    if (follow != None && follow + 1 >= contiguous && follow + 2 < here && at >= singlyUntil) {
      const char* first = seen[follow + 1].data();
      const qint64 run = seen[here - 1].data() + seen[here - 1].size() - first;
      if (run <= size - at && std::memcmp(first, bytes + at, size_t(run)) == 0) {
        // the run's records again, as many bytes on, and the definitions they share
        const size_t count = here - follow - 1;
        const qint64 shift = data.constData() + at - first;
        seen.resize(here + count);
        for (size_t i = 0; i < count; ++i) {
          const QByteArrayView earlier = seen[follow + 1 + i];
          seen[here + i] = QByteArrayView(earlier.data() + shift, earlier.size());
        }
        const size_t records = into.records.size();
        into.records.resize(records + count);
        std::copy_n(into.records.begin() + qsizetype(base + follow + 1), count, into.records.begin() + qsizetype(records));
        at += run;
        follow = here - 1;
        continue;
      }
      singlyUntil = at + run;
    }
    size_t match = None;
    if (follow != None && repeats(follow + 1, at))
      match = follow + 1;
    else if (here > 0 && repeats(here - 1, at))
      match = here - 1;
    if (match == None) {
      const qint64 end = TavFeatureDefinition::RecordEnd(bytes, size, at);
      if (end <= at) {  // unreadable: the decode says why
        seen.emplace_back();
        made(at);
        follow = None;
        contiguous = here + 1;
        continue;
      }
      const QByteArrayView record(data.constData() + at, end - at);
      if (const auto found = decoded.constFind(record); found != decoded.constEnd()) {
        match = size_t(*found);
      } else {
        seen.push_back(record);
        made(at);
        decoded.insert(record, int(here));
        follow = None;
        continue;
      }
    }
    const QByteArrayView record(data.constData() + at, seen[match].size());
    seen.push_back(record);
    into.records.push_back(into.records[base + match]);
    follow = match;
    at += record.size();
  }
}

// The warnings of a feature not read, out of the way of the reading of every feature.
[[gnu::cold, gnu::noinline]] void WarnOutside(int index, int count)
{
  qCWarning(TavLib::tavLog) << "tav: feature index" << index << "outside the feature table of" << count;
}

[[gnu::cold, gnu::noinline]] void WarnValuesPast(int index)
{
  qCWarning(TavLib::tavLog) << "tav: the values of feature" << index << "reach past the feature values block";
}

}  // namespace

void TavFeatureCache::insert(int index, const TavFeaturePtr& feature)
{
  if (m_capacity <= 0) return;
  if (m_places.empty()) {
    size_t places = 16;
    while (places < 2 * size_t(m_capacity)) places *= 2;
    m_places.assign(places, Place());
    m_mask = places - 1;
  }
  int slot;
  if (int(m_slots.size()) - 1 < m_capacity) {
    slot = int(m_slots.size());
    m_slots.emplace_back();
  } else {
    slot = m_slots[0].newer;  // the oldest
    unlink(slot);
    unplace(m_slots[size_t(slot)].index);
  }
  Slot& s = m_slots[size_t(slot)];
  s.index = index;
  s.feature = feature;
  place(index, slot);
  linkNewest(slot);
  // The next insert of a full cache lets go of the oldest feature, made thousands of features
  // ago and long out of the processor's caches: its count (beside the feature, where the pool
  // made both) is asked for now, not waited on then.
  if (int(m_slots.size()) - 1 >= m_capacity)
    if (const TavFeature* oldest = m_slots[size_t(m_slots[0].newer)].feature.get()) {
      __builtin_prefetch(oldest);
      PrefetchSharedCount(oldest);
    }
}

void TavFeatureCache::place(int index, int slot)
{
  size_t at = home(index);
  while (m_places[at].index >= 0) at = (at + 1) & m_mask;
  m_places[at] = Place{index, slot};
}

// Backward-shift deletion: each later place of the probe run that may move into the gap does,
// so that a lookup still stops at the first empty place.
void TavFeatureCache::unplace(int index)
{
  const int found = placeOf(index);
  if (found < 0) return;
  size_t gap = size_t(found);
  for (size_t at = (gap + 1) & m_mask; m_places[at].index >= 0; at = (at + 1) & m_mask) {
    const size_t wants = home(m_places[at].index);
    // the entry may fill the gap when its home is not cyclically within (gap, at]
    if (((at - wants) & m_mask) >= ((at - gap) & m_mask)) {
      m_places[gap] = m_places[at];
      gap = at;
    }
  }
  m_places[gap] = Place();
}

void TavFeatureCache::clear()
{
  m_slots.assign(1, Slot());
  std::fill(m_places.begin(), m_places.end(), Place());
}

TavFeatureDefinitionTable::TavFeatureDefinitionTable(TavDictionaryPtr dictionary, TavQFilePtr featureTableFile,
                                                     TavQFilePtr featureValuesFile, Int64 blockHeaderSize,
                                                     TavDictionaryPtr encDictionary)
    : TavFeatureDefinitionTable(std::move(dictionary), std::move(featureTableFile), std::move(featureValuesFile), {},
                                {}, blockHeaderSize, std::move(encDictionary))
{
}

TavFeatureDefinitionTable::TavFeatureDefinitionTable(TavDictionaryPtr dictionary, TavQFilePtr featureTableFile,
                                                     TavQFilePtr featureValuesFile, DecryptorPtr featureTableDecryptor,
                                                     DecryptorPtr featureValuesDecryptor, Int64,
                                                     TavDictionaryPtr encDictionary)
    : m_dictionary(std::move(dictionary)),
      m_featureTableFilePtr(std::move(featureTableFile)),
      m_featureTableDecryptor(std::move(featureTableDecryptor)),
      m_featureValuesFilePtr(std::move(featureValuesFile)),
      m_featureValuesDecryptor(std::move(featureValuesDecryptor)),
      m_featureCache(CacheSize),
      m_encDictionary(std::move(encDictionary))
{
  const TavBlockHeaderStruct table(m_featureTableFilePtr);
  const TavBlockHeaderStruct values(m_featureValuesFilePtr);
  m_featureTablePos = m_featureTableDecryptor.isNull() ? m_featureTableFilePtr->pos() : m_featureTableDecryptor->pos();
  m_featureValuesPos =
      m_featureValuesDecryptor.isNull() ? m_featureValuesFilePtr->pos() : m_featureValuesDecryptor->pos();
  if (table.Compressed() || values.Compressed()) {
    qCWarning(TavLib::tavLog) << "tav: compressed feature table or values block refused";
    throw TavException("Compressed feature tables and attribute values are not supported");
  }
  if (table.DataSize() % 8 != 0) {
    qCWarning(TavLib::tavLog) << "tav: feature table block of" << table.DataSize() << "bytes refused";
    throw TavException("Invalid feature table block");
  }
  m_count = table.DataSize() / 8;
  m_featureValuesSize = values.DataSize();
}

TavFeatureDefinitionTable::~TavFeatureDefinitionTable()
{
  if (!m_featureTableFilePtr.isNull()) m_featureTableFilePtr->close();
  if (!m_featureValuesFilePtr.isNull()) m_featureValuesFilePtr->close();
  m_featureCache.clear();
}

bool TavFeatureDefinitionTable::ProcessBlock(QSharedPointer<TavLib::TavBlock> block, Int64,
                                             QSharedPointer<TavLib::TavFileSource>)
{
  return decodeFeatureDefinitions(block);
}

bool TavFeatureDefinitionTable::decodeFeatureDefinitions(const TavBlockPtr& block)
{
  if (block.isNull() || block->blockId() != TavBlockId_FeatureDefinitions) return true;
  m_sources.reset();
  try {
    DecodeDefinitions<TavFeatureDefinition>(block->data(), m_dictionary, m_featureDefinitions);
  } catch (const TavException& e) {
    qCWarning(TavLib::tavLog) << "tav: feature definitions block damaged after" << m_featureDefinitions.size()
               << "definitions:" << e.what();
    throw;
  }
  return true;
}

bool TavFeatureDefinitionTable::decodeEncFeatureDefinitions(const TavBlockPtr& block)
{
  if (block.isNull() || block->blockId() != TavBlockId_EncFeatureDefinitions) return true;
  m_sources.reset();
  try {
    DecodeDefinitions<TavEncFeatureDefinition>(block->data(), m_encDictionary, m_featureDefinitions);
  } catch (const TavException& e) {
    qCWarning(TavLib::tavLog) << "tav: ENC feature definitions block damaged after" << m_featureDefinitions.size()
               << "definitions:" << e.what();
    throw;
  }
  return true;
}

TavFeaturePtr TavFeatureDefinitionTable::getFeature(int index, bool onlyCached)
{
  QMutexLocker lock(&m_mutex);
  if (TavFeaturePtr cached = m_featureCache.find(index)) return cached;
  if (onlyCached) return {};
  return _getFeature(index, nullptr);
}

void TavFeatureDefinitionTable::getFeatures(const VectorObjectStruct* objects, size_t objectCount,
                                            std::vector<TavFeaturePtr>& features)
{
  QMutexLocker lock(&m_mutex);
  features.reserve(features.size() + objectCount);
  for (size_t i = 0; i < objectCount; ++i) {
    TavFeaturePtr cached = m_featureCache.find(objects[i].FeatureId);
    features.push_back(cached ? std::move(cached) : _getFeature(objects[i].FeatureId, nullptr));
  }
}

void TavFeatureDefinitionTable::loadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                                                 std::vector<VectorObjectStruct>& filteredObjects,
                                                 const TavViewOptions* viewOptions,
                                                 std::vector<TavFeaturePtr>* features)
{
  QMutexLocker lock(&m_mutex);
  for (int i = 0; i < objectCount; ++i) {
    const VectorObjectStruct& object = objects[i];
    TavFeaturePtr cached = m_featureCache.find(object.FeatureId);
    keep(object, cached ? std::move(cached) : _getFeature(object.FeatureId, viewOptions), filteredObjects, features);
  }
}

void TavFeatureDefinitionTable::keep(const VectorObjectStruct& object, TavFeaturePtr feature,
                                     std::vector<VectorObjectStruct>& filteredObjects,
                                     std::vector<TavFeaturePtr>* features)
{
  if (!feature) return;
  filteredObjects.push_back(object);
  if (features != nullptr) features->push_back(std::move(feature));
}

void TavFeatureDefinitionTable::loadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                                                 std::vector<VectorObjectStruct>& filteredObjects,
                                                 const TavFeatureStruct* featureTable,
                                                 const QByteArray& attributeBuffer, const TavViewOptions* viewOptions,
                                                 std::vector<TavFeaturePtr>* features)
{
  QMutexLocker lock(&m_mutex);
  QDataStream stream(attributeBuffer);
  stream.setByteOrder(QDataStream::LittleEndian);
  for (int i = 0; i < objectCount; ++i) {
    const VectorObjectStruct& object = objects[i];
    TavFeaturePtr cached = m_featureCache.find(object.FeatureId);
    keep(object, cached ? std::move(cached) : _getFeature(object.FeatureId, featureTable[i], stream, viewOptions),
         filteredObjects, features);
  }
}

// A file already at the position is not moved: every move of a file costs a system call,
// while the records and values of a tile's features mostly follow one another.
bool TavFeatureDefinitionTable::moveTo(QIODevice* device, Int64 position, bool viaDecryptor)
{
  if (!viaDecryptor && device->pos() == position) return true;
  return device->seek(position);
}

// A tile's objects mostly name features that follow one another: the records are read a
// window at a time. Bytes a read does not give stay 0xFF, as they would for a record alone.
// Inline, as the definition's lookup below: every feature a load reads takes both, nearly always
// from the window, and a call of each cost more than its work.
inline TavFeatureStruct TavFeatureDefinitionTable::readRecord(int index)
{
  if (index < m_windowFirst || index >= m_windowFirst + m_windowCount) [[unlikely]]
    readWindow(index);
  TavFeatureStruct record;
  record.Decode(m_window + qint64(index - m_windowFirst) * TavFeatureStruct::StoredSize);
  return record;
}

void TavFeatureDefinitionTable::readWindow(int first)
{
  static_assert(sizeof m_window == WindowRecords * TavFeatureStruct::StoredSize);
  QIODevice* device = m_featureTableDecryptor.isNull() ? static_cast<QIODevice*>(m_featureTableFilePtr.data())
                                                       : m_featureTableDecryptor.data();
  if (device == nullptr) throw TavException("Both feature table file/decryptor streams are null!");
  std::fill(std::begin(m_window), std::end(m_window), byte(0xFF));
  m_windowFirst = first;
  m_windowCount = std::min(WindowRecords, m_count - first);
  const Int64 offset = m_featureTablePos + Int64(TavFeatureStruct::StoredSize) * first;
  if (moveTo(device, offset, !m_featureTableDecryptor.isNull()))
    device->read(reinterpret_cast<char*>(m_window), qint64(m_windowCount) * TavFeatureStruct::StoredSize);
}

inline int TavFeatureDefinitionTable::recordDefinition(int index, const TavFeatureStruct& record,
                                                       Int64 indexOffset) const
{
  const UInt32 position = record.VectorSourceIndex();
  if (position < UInt32(m_featureDefinitions.size())) [[likely]]
    return m_featureDefinitions.records[position];
  unknownDefinition(index, position, indexOffset);
}

void TavFeatureDefinitionTable::unknownDefinition(int index, UInt32 position, Int64 indexOffset) const
{
  if (indexOffset >= 0) {
    qCDebug(TavLib::tavLog) << "indexOffset:" << indexOffset << "m_featureTableDecryptor.isNull():"
             << (m_featureTableDecryptor.isNull() ? "true" : "false") << "m_featureTableFilePtr.isNull()"
             << (m_featureTableFilePtr.isNull() ? "true" : "false");
    qCDebug(TavLib::tavLog) << "Index:" << index << "VectorSourceIndex:" << position
             << "m_featureDefinitions.size():" << m_featureDefinitions.size();
  }
  throw TavException("VectorSourceIndex out of range!");
}

// Inline, as the window's reading: every feature of a load reads its values here, nearly always
// from the window; the other reads and the window's filling are out of line.
inline const byte* TavFeatureDefinitionTable::readValues(const TavFeatureDefinitionPtr& definition,
                                                         UInt32 attributeOffset, byte* values, qint64& read)
{
  read = 0;
  if (m_featureValuesDecryptor.isNull() && !m_featureValuesFilePtr.isNull()) [[likely]] {
    if (!definition->hasAttributes()) return values;
    if (definition->attributesSize() <= ValuesWindowBytes) [[likely]] {
      const byte* windowed = readWindowedValues(Int64(attributeOffset), definition->attributesSize(), read);
      return windowed != nullptr ? windowed : values;
    }
  }
  return readUnwindowedValues(definition, attributeOffset, values, read);
}

const byte* TavFeatureDefinitionTable::readUnwindowedValues(const TavFeatureDefinitionPtr& definition,
                                                            UInt32 attributeOffset, byte* values, qint64& read)
{
  const bool viaDecryptor = !m_featureValuesDecryptor.isNull();
  if (!viaDecryptor && m_featureValuesFilePtr.isNull())
    throw TavException("Both feature values file/decryptor streams are null!");
  if (!definition->hasAttributes()) return values;
  QIODevice* device = viaDecryptor ? static_cast<QIODevice*>(m_featureValuesDecryptor.data())
                                   : m_featureValuesFilePtr.data();
  const Int64 at = viaDecryptor ? Int64(attributeOffset) : m_featureValuesPos + Int64(attributeOffset);
  if (!moveTo(device, at, viaDecryptor)) return values;
  read = std::max<qint64>(device->read(reinterpret_cast<char*>(values), definition->attributesSize()), 0);
  return values;
}

// The plain file's values at offset (within the values block, where readableDefinition put
// the whole read) in the window, read anew from offset when they are not all in it: the same
// bytes and count as a read of the file there, which a short file cuts as it cuts the window.
// Null (none read) when the file gives none. The feature made from them copies them from the
// window, not from a copy of its own.
inline const byte* TavFeatureDefinitionTable::readWindowedValues(Int64 offset, qint64 size, qint64& read)
{
  const bool inWindow = m_valuesWindowAt >= 0 && offset >= m_valuesWindowAt &&
                        offset + size <= m_valuesWindowAt + m_valuesWindowCount;
  if (!inWindow && !fillValuesWindow(offset, size)) [[unlikely]]
    return nullptr;
  read = std::min(size, m_valuesWindowAt + m_valuesWindowCount - offset);
  return m_valuesWindow + (offset - m_valuesWindowAt);
}

bool TavFeatureDefinitionTable::fillValuesWindow(Int64 offset, qint64 size)
{
  m_valuesWindowAt = -1;
  QIODevice* device = m_featureValuesFilePtr.data();
  if (!moveTo(device, m_featureValuesPos + offset, false)) return false;
  const qint64 wanted = std::clamp<qint64>(m_featureValuesSize - offset, size, ValuesWindowBytes);
  const qint64 got = device->read(reinterpret_cast<char*>(m_valuesWindow), wanted);
  if (got <= 0) return false;
  m_valuesWindowAt = offset;
  m_valuesWindowCount = got;
  return true;
}

// The definition of the feature at index and its record, when the feature is read: null for a
// feature the view options leave out and (with a log line) for an index outside the table or a
// record whose values reach past the values block. Inline in its two callers (a selection's
// and a load's every feature): its call cost a third of its work.
inline int TavFeatureDefinitionTable::readableDefinition(int index, const TavViewOptions* viewOptions,
                                                         TavFeatureStruct& record)
{
  if (index < 0 || index >= m_count) [[unlikely]] {
    WarnOutside(index, m_count);
    return -1;
  }
  record = readRecord(index);
  const int distinct =
      recordDefinition(index, record, m_featureTablePos + Int64(TavFeatureStruct::StoredSize) * index);
  const TavFeatureDefinitionPtr& definition = m_featureDefinitions.distinct.at(distinct);
  if (viewOptions != nullptr && viewOptions->filterFeature(definition.data())) return -1;
  if (definition->hasAttributes() &&
      Int64(record.AttributeOffset()) + definition->attributesSize() > m_featureValuesSize) [[unlikely]] {
    WarnValuesPast(index);
    return -1;
  }
  return distinct;
}

void TavFeatureDefinitionTable::selectObjects(const VectorObjectStruct* objects, int objectCount,
                                              std::vector<VectorObjectStruct>& filteredObjects,
                                              const TavViewOptions* viewOptions)
{
  QMutexLocker lock(&m_mutex);
  TavFeatureStruct record;
  for (int i = 0; i < objectCount; ++i) {
    const int index = objects[i].FeatureId;
    if (m_featureCache.find(index) || readableDefinition(index, viewOptions, record) >= 0)
      filteredObjects.push_back(objects[i]);
  }
}

TavFeaturePtr TavFeatureDefinitionTable::_getFeature(int index, const TavViewOptions* viewOptions)
{
  TavFeatureStruct record;
  const int distinct = readableDefinition(index, viewOptions, record);
  if (distinct < 0) return {};
  const TavFeatureDefinitionPtr& definition = m_featureDefinitions.distinct.at(distinct);
  QVarLengthArray<byte, 512> values(definition->attributesSize());
  qint64 read = 0;
  const byte* at = readValues(definition, record.AttributeOffset(), values.data(), read);
  return cache(index, TavFeature::Create(sources(), distinct, at, read, m_featurePool));
}

TavFeaturePtr TavFeatureDefinitionTable::_getFeature(int index, const TavFeatureStruct& featureStruct,
                                                     QDataStream& attributeStream, const TavViewOptions* viewOptions)
{
  const int distinct = recordDefinition(index, featureStruct, -1);
  const TavFeatureDefinitionPtr& definition = m_featureDefinitions.distinct.at(distinct);
  if (viewOptions != nullptr && viewOptions->filterFeature(definition.data())) return {};
  QIODevice* device = attributeStream.device();
  if (definition->hasAttributes() &&
      Int64(featureStruct.AttributeOffset()) + definition->attributesSize() > device->size()) {
    qCWarning(TavLib::tavLog) << "tav: the values of feature" << index << "reach past the tile's attribute values";
    return {};
  }
  device->seek(featureStruct.AttributeOffset());
  return cache(index, TavFeature::Create(sources(), distinct, attributeStream, m_featurePool));
}

void TavFeatureDefinitionTable::makeSources()
{
  m_sources = std::make_shared<const TavFeatureSources>(
      TavFeatureSources{m_dictionary, m_encDictionary, m_featureDefinitions.distinct, {}});
}

}  // namespace TavLib
