// The tide and current stations of a chart file: the records of its station block, and
// stations built from them on demand with their series, kept in a cache bounded by the
// stations' estimated memory. One thread at a time uses a reader and its stations.
#pragma once

#include <QCache>
#include <QSharedPointer>
#include <QWeakPointer>
#include <vector>

#include "DictionaryHeaderStruct.h"
#include "TavBlockProcessorInterface.h"
#include "TavDateTime.h"
#include "TavDictionaryInterface.h"
#include "TavTideStation.h"
#include "TavTimeSpan.h"

namespace TavLib {

class TavTideStationReader;
using TavTideStationReaderPtr = QSharedPointer<TavTideStationReader>;

// The dictionary of block id in language from the chain at offset of the file source (its
// GetDictionary); none, with a log line, when the chain has none or it cannot be read.
TavDictionaryPtr TavFileSourceDictionary(const QSharedPointer<TavFileSource>& source, Int64 offset, TavBlockId id,
                                         DictionaryLanguage language);

class TavTideStationReader : public TavBlockProcessorInterface {
 public:
  static constexpr int MaxCacheCost = 5242880;
  static constexpr Int64 MinimumWindowMs = 2419200000;  // 28 days

  static TavTideStationReaderPtr Create();

  bool CheckBlockId(TavBlockId id) override;
  // Takes the station texts and series dictionaries of the chain from the source, then reads
  // the block (ReadStationBlock); true.
  bool ProcessBlock(QSharedPointer<TavLib::TavBlock> block, Int64 offset,
                    QSharedPointer<TavLib::TavFileSource> source) override;
  // Records laid end to end at the stride of the first record's StructSize (a stride of 0 or
  // less: no stations); throws TavTideCurrentException "Error reading tide station struct."
  // for a block under one whole record.
  void ReadStationBlock(const QSharedPointer<TavLib::TavBlock>& block, TavDictionaryPtr stringDictionary,
                        TavDictionaryPtr binaryDictionary);

  Int32 Count() const { return m_count; }
  // Both throw TavTideCurrentException "Station index out of range.". The first returns the
  // cached station whatever its window, the second one whose series cover dateTime - before
  // to dateTime + after, else builds one covering at least 28 days either side.
  TavTideStationPtr ReadTideStation(int index);
  TavTideStationPtr ReadTideStation(int index, TavDateTime dateTime, TavTimeSpan before, TavTimeSpan after);

 private:
  TavTideStationReader();
  void checkIndex(int index) const;
  TavTideStationPtr keep(int index, TavTideStation* station);
  static bool covers(const TavTideStationPtr& station, __int128 from, __int128 to);

  QWeakPointer<TavTideStationReader> m_self;
  Int32 m_count = 0;
  TavDictionaryPtr m_stringDictionary;
  TavDictionaryPtr m_binaryDictionary;
  std::vector<TavTideStationStruct> m_stationStructs;
  QCache<int, TavTideStationPtr> m_stationCache;
};

}  // namespace TavLib
