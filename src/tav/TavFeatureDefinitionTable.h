// The table of a chart file's features: the feature-table block (one 8-byte record a feature,
// naming its definition and where its values start), the feature-values block and the feature
// definitions of the chain. A feature index becomes a TavFeature read from the two blocks, or
// from a tile's own records and values, and built features stay in a cache of the 8192 most
// recently used. Shared by every thread that loads, draws or queries the chart.
#pragma once

#include <QHash>
#include <QList>
#include <QMutex>

#include <vector>

#include "DecryptorInterface.h"
#include "TavArena.h"
#include "TavBlock.h"
#include "TavDictionaryInterface.h"
#include "TavFeature.h"
#include "TavFeatureDefinition.h"
#include "TavFeatureTableInterface.h"
#include "TavPointers.h"

class QDataStream;

namespace TavLib {

// The most recently used features by index, up to a capacity: a slot a feature, the slots in
// one block and linked in a ring from the newest to the oldest through slot 0, which holds
// none, so that keeping a feature allocates nothing once the block has grown (a cold frame
// keeps thousands) and a hit costs a lookup and two relinks.
class TavFeatureCache {
 public:
  explicit TavFeatureCache(int capacity) : m_capacity(capacity), m_slots(1) {}
  // The feature at index, made the newest; null when it is not kept.
  TavFeaturePtr find(int index)
  {
    const int place = placeOf(index);
    if (place < 0) return {};
    const int slot = m_places[size_t(place)].slot;
    if (m_slots[0].older != slot) {
      unlink(slot);
      linkNewest(slot);
    }
    return m_slots[size_t(slot)].feature;
  }
  bool contains(int index) const { return placeOf(index) >= 0; }
  // Keeps a feature not kept yet as the newest, letting go of the oldest when full.
  void insert(int index, const TavFeaturePtr& feature);
  void clear();

 private:
  struct Slot {
    int index = -1;
    int newer = 0, older = 0;  // slot 0's older is the newest, its newer the oldest
    TavFeaturePtr feature;
  };
  void unlink(int slot)
  {
    const Slot& s = m_slots[size_t(slot)];
    m_slots[size_t(s.newer)].older = s.older;
    m_slots[size_t(s.older)].newer = s.newer;
  }
  void linkNewest(int slot)
  {
    Slot& s = m_slots[size_t(slot)];
    s.older = m_slots[0].older;
    s.newer = 0;
    m_slots[size_t(s.older)].newer = slot;
    m_slots[0].older = slot;
  }

  // The index from feature index to slot: open addressing with linear probing over twice the
  // capacity's places (a power of two), which a hashed container's nodes and rehashing cost
  // several times over at every feature of a cold frame.
  struct Place {
    int index = -1;  // -1: empty
    int slot = 0;
  };
  size_t home(int index) const { return (quint32(index) * 0x9E3779B1u) & m_mask; }
  int placeOf(int index) const
  {
    if (m_places.empty()) return -1;
    for (size_t at = home(index);; at = (at + 1) & m_mask) {
      if (m_places[at].index == index) return int(at);
      if (m_places[at].index < 0) return -1;
    }
  }
  void place(int index, int slot);
  void unplace(int index);

  int m_capacity;
  std::vector<Slot> m_slots;
  std::vector<Place> m_places;
  size_t m_mask = 0;
};

// A definitions block's definitions in record order: each distinct record decoded once, and
// for every record the distinct definition it names (a chart repeats one record for thousands
// of features), so that a record costs an index, not a shared count of its own. The distinct
// list is shared with the features' sources and another table: it is read through at(), which
// never copies it.
struct TavFeatureDefinitionList {
  QList<TavFeatureDefinitionPtr> distinct;
  std::vector<int> records;  // the index into `distinct` of each record

  int size() const { return int(records.size()); }
  const TavFeatureDefinitionPtr& at(int record) const { return distinct[records[size_t(record)]]; }
};

class TavFeatureDefinitionTable : public TavFeatureTableInterface {
 public:
  static constexpr int CacheSize = 8192;

  // The files are handles of their own at the headers of the two blocks; the streams decrypt
  // their payloads (null for plain blocks) and stand at the payloads' start. Throws TavException
  // "Compressed feature tables and attribute values are not supported" when either block is
  // compressed, "Invalid feature table block" when the table's size is not a multiple of 8, and
  // the block header's error when a header cannot be read.
  TavFeatureDefinitionTable(TavDictionaryPtr dictionary, TavQFilePtr featureTableFile, TavQFilePtr featureValuesFile,
                            Int64 blockHeaderSize, TavDictionaryPtr encDictionary);
  TavFeatureDefinitionTable(TavDictionaryPtr dictionary, TavQFilePtr featureTableFile, TavQFilePtr featureValuesFile,
                            DecryptorPtr featureTableDecryptor, DecryptorPtr featureValuesDecryptor,
                            Int64 blockHeaderSize, TavDictionaryPtr encDictionary);
  ~TavFeatureDefinitionTable() override;
  TavFeatureDefinitionTable(const TavFeatureDefinitionTable&) = delete;
  TavFeatureDefinitionTable& operator=(const TavFeatureDefinitionTable&) = delete;

  bool CheckBlockId(TavBlockId id) override { return id == TavBlockId_FeatureDefinitions; }
  // Appends the definitions of a definitions block; other blocks are passed over. A damaged
  // record's exception passes on, the definitions before it kept.
  bool ProcessBlock(QSharedPointer<TavLib::TavBlock> block, Int64 offset,
                    QSharedPointer<TavLib::TavFileSource> source) override;

  // Null when onlyCached and the feature is not cached, and (with a log line) for an index
  // outside the table or a record whose values reach past the values block. TavException
  // "VectorSourceIndex out of range!" for a record naming no definition.
  TavFeaturePtr getFeature(int index, bool onlyCached) override;
  void getFeatures(const VectorObjectStruct* objects, size_t objectCount, std::vector<TavFeaturePtr>& features) override;
  // Caches the objects' features and appends the objects whose features the view options keep
  // (features already cached are kept unasked).
  void loadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                        std::vector<VectorObjectStruct>& filteredObjects, const TavViewOptions* viewOptions,
                        std::vector<TavFeaturePtr>* features = nullptr) override;
  // The same for a tile with records and values of its own, the i-th record the i-th object's.
  void loadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                        std::vector<VectorObjectStruct>& filteredObjects, const TavFeatureStruct* featureTable,
                        const QByteArray& attributeBuffer, const TavViewOptions* viewOptions,
                        std::vector<TavFeaturePtr>* features = nullptr) override;
  void selectObjects(const VectorObjectStruct* objects, int objectCount,
                     std::vector<VectorObjectStruct>& filteredObjects, const TavViewOptions* viewOptions) override;
  int count() override { return m_count; }

  int definitionCount() const { return m_featureDefinitions.size(); }
  TavFeatureDefinitionPtr definitionAt(int position) const
  {
    return position >= 0 && position < definitionCount() ? m_featureDefinitions.at(position)
                                                         : TavFeatureDefinitionPtr();
  }
  const TavFeatureDefinitionList& definitions() const { return m_featureDefinitions; }
  // The definitions another table over the same definitions block decoded, in place of a decode.
  void adoptDefinitions(const TavFeatureDefinitionList& definitions)
  {
    m_featureDefinitions = definitions;
    m_sources.reset();
  }

 protected:
  bool decodeFeatureDefinitions(const TavBlockPtr& block);
  bool decodeEncFeatureDefinitions(const TavBlockPtr& block);

 private:
  TavFeaturePtr _getFeature(int index, const TavViewOptions* viewOptions);
  // The distinct definition of the feature at index, or -1 when it is not read.
  int readableDefinition(int index, const TavViewOptions* viewOptions, TavFeatureStruct& record);
  void keep(const VectorObjectStruct& object, TavFeaturePtr feature, std::vector<VectorObjectStruct>& filteredObjects,
            std::vector<TavFeaturePtr>* features);
  TavFeaturePtr _getFeature(int index, const TavFeatureStruct& featureStruct, QDataStream& attributeStream,
                            const TavViewOptions* viewOptions);
  static bool moveTo(QIODevice* device, Int64 position, bool viaDecryptor);
  TavFeatureStruct readRecord(int index);
  void readWindow(int first);
  // The definition's values: in the values window when they are there, else read into `values`
  // (attributesSize bytes); `read` the count. Valid until the next read.
  const byte* readValues(const TavFeatureDefinitionPtr& definition, UInt32 attributeOffset, byte* values,
                         qint64& read);
  const byte* readUnwindowedValues(const TavFeatureDefinitionPtr& definition, UInt32 attributeOffset, byte* values,
                                   qint64& read);
  const byte* readWindowedValues(Int64 offset, qint64 size, qint64& read);
  // The window read anew from offset, at least `size` bytes where the block has them; false when
  // none are read.
  bool fillValuesWindow(Int64 offset, qint64 size);
  // The table's own definition of the record: its index in the distinct definitions.
  int recordDefinition(int index, const TavFeatureStruct& record, Int64 indexOffset) const;
  // Logs a record naming no definition (read at indexOffset, -1: a tile's own) and throws.
  [[noreturn, gnu::cold]] void unknownDefinition(int index, UInt32 position, Int64 indexOffset) const;
  // The feature, kept in the cache too.
  TavFeaturePtr cache(int index, TavFeaturePtr feature)
  {
    m_featureCache.insert(index, feature);
    return feature;
  }
  // What the features made now share; made anew after the definitions change.
  const TavFeatureSourcesPtr& sources()
  {
    if (!m_sources) makeSources();
    return m_sources;
  }
  void makeSources();

  TavDictionaryPtr m_dictionary;
  TavFeatureDefinitionList m_featureDefinitions;
  int m_count = 0;
  TavQFilePtr m_featureTableFilePtr;
  DecryptorPtr m_featureTableDecryptor;
  TavQFilePtr m_featureValuesFilePtr;
  DecryptorPtr m_featureValuesDecryptor;
  Int64 m_featureTablePos = 0;
  Int64 m_featureValuesPos = 0;
  Int64 m_featureValuesSize = 0;
  TavFeatureCache m_featureCache;
  // Where the table's features are made (under m_mutex, the pool's one maker at a time): a piece
  // each, reused after the cache and the tiles let go of a feature; a feature kept past the
  // table keeps the pool.
  TavArenaPtr m_featurePool = TavArena::Pooled();
  TavFeatureSourcesPtr m_sources;
  static constexpr int WindowRecords = 64;
  byte m_window[WindowRecords * 8];  // records m_windowFirst onwards, as read
  int m_windowFirst = 0;
  int m_windowCount = 0;
  // The values block read a window at a time, as the records: a tile's features' values mostly
  // follow one another, and a read of the file for each was most of a feature's reading.
  static constexpr qint64 ValuesWindowBytes = 4096;
  byte m_valuesWindow[ValuesWindowBytes];  // the plain file's values from m_valuesWindowAt on
  Int64 m_valuesWindowAt = -1;             // an offset in the block; -1: none read
  qint64 m_valuesWindowCount = 0;
  TavDictionaryPtr m_encDictionary;
  QMutex m_mutex;
};

}  // namespace TavLib
