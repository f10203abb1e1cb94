// Reading tide stations and keeping the decoded ones.
#include "TavTideStationReader.h"

#include "TavFileSource.h"

#include <QBuffer>
#include <QDebug>
#include <algorithm>

#include "TavBlock.h"
#include "TavException.h"
#include "TavLogging.h"

namespace TavLib {

TavTideStationReader::TavTideStationReader() : m_stationCache(MaxCacheCost) {}

TavTideStationReaderPtr TavTideStationReader::Create()
{
  TavTideStationReaderPtr reader(new TavTideStationReader);
  reader->m_self = reader;
  return reader;
}

TavDictionaryPtr TavFileSourceDictionary(const QSharedPointer<TavFileSource>& source, Int64 offset, TavBlockId id,
                                         DictionaryLanguage language)
{
  if (!source) return {};
  try {
    return source->GetDictionary(offset, id, language);
  } catch (const TavException& e) {
    // A station block without its dictionaries still lists its stations, without texts or series.
    qCWarning(TavLib::tavLog) << "tav: tide dictionary" << id << "not read:" << e.what();
    return {};
  }
}

bool TavTideStationReader::CheckBlockId(TavBlockId id)
{
  return id == TavBlockId_TideStations;
}

bool TavTideStationReader::ProcessBlock(QSharedPointer<TavLib::TavBlock> block, Int64 offset,
                                        QSharedPointer<TavLib::TavFileSource> source)
{
  const DictionaryLanguage language = DictionaryLanguage(0);
  TavDictionaryPtr strings = TavFileSourceDictionary(source, offset, TavBlockId_TideAndCurrentsDictionary, language);
  TavDictionaryPtr predictions = TavFileSourceDictionary(source, offset, TavBlockId_TidePredictions, language);
  ReadStationBlock(block, strings, predictions);
  return true;
}

void TavTideStationReader::ReadStationBlock(const QSharedPointer<TavLib::TavBlock>& block,
                                            TavDictionaryPtr stringDictionary, TavDictionaryPtr binaryDictionary)
{
  m_stringDictionary = stringDictionary;
  m_binaryDictionary = binaryDictionary;
  m_stationStructs.clear();
  m_count = 0;
  if (block.isNull()) throw TavTideCurrentException("Error reading tide station struct.");
  const TavQBufferPtr buffer = block->Buffer();
  const TavTideStationStruct first(buffer, TavTideStationStruct::StoredSize);
  const Int32 stride = first.StructSize;
  if (stride <= 0) return;  // no stride to lay the records out by
  const Int32 count = Int32(buffer->size() / stride);
  m_stationStructs.resize(size_t(count));
  for (Int32 i = 0; i < count; ++i) {
    buffer->seek(qint64(i) * stride);
    m_stationStructs[size_t(i)] = TavTideStationStruct(buffer, stride);
  }
  m_count = count;
}

void TavTideStationReader::checkIndex(int index) const
{
  if (index < 0 || index >= m_count) throw TavTideCurrentException("Station index out of range.");
}

TavTideStationPtr TavTideStationReader::keep(int index, TavTideStation* station)
{
  const TavTideStationPtr kept(station);
  // A station dearer than the whole cache is handed out but not kept.
  m_stationCache.insert(index, new TavTideStationPtr(kept), stationMemorySize(kept));
  return kept;
}

TavTideStationPtr TavTideStationReader::ReadTideStation(int index)
{
  checkIndex(index);
  if (const TavTideStationPtr* cached = m_stationCache.object(index)) return *cached;
  return keep(index, new TavTideStation(m_stationStructs[size_t(index)], m_stringDictionary, m_binaryDictionary));
}

bool TavTideStationReader::covers(const TavTideStationPtr& station, __int128 from, __int128 to)
{
  TavTidePredictor* series = station->TideIntervalPredictor().data();
  if (!series) series = station->TideCurrentPredictor().data();
  if (!series) series = station->TideExtremesPredictor().data();
  if (!series) return false;
  const Int64 first = series->FirstPredictionDateTime().msecSinceEpoch();
  const Int64 last = series->LastPredictionDateTime().msecSinceEpoch();
  return first >= 0 && last >= 0 && first < from && to < last;
}

TavTideStationPtr TavTideStationReader::ReadTideStation(int index, TavDateTime dateTime, TavTimeSpan before,
                                                        TavTimeSpan after)
{
  checkIndex(index);
  const Int64 t = dateTime.msecSinceEpoch();
  if (const TavTideStationPtr* cached = m_stationCache.object(index)) {
    if (covers(*cached, __int128(t) - before.milliseconds(), __int128(t) + after.milliseconds())) return *cached;
  }
  const TavTimeSpan wideBefore(std::max(before.milliseconds(), MinimumWindowMs));
  const TavTimeSpan wideAfter(std::max(after.milliseconds(), MinimumWindowMs));
  return keep(index, new TavTideStation(m_stationStructs[size_t(index)], m_stringDictionary, m_binaryDictionary,
                                        dateTime, wideBefore, wideAfter));
}

}  // namespace TavLib
