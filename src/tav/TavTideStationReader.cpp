// Taking tide stations from their blocks.
#include "TavTideStationReader.h"

#include <QBuffer>

#include "TavBlock.h"
#include "TavException.h"
#include "TavRecord.h"

namespace TavLib {

QSharedPointer<TavTideStationReader> TavTideStationReader::Create()
{
  return QSharedPointer<TavTideStationReader>(new TavTideStationReader);
}

bool TavTideStationReader::CheckBlockId(TavBlockId id)
{
  return id == TavBlockId_TideStations;
}

bool TavTideStationReader::ProcessBlock(QSharedPointer<TavLib::TavBlock> block, Int64, QSharedPointer<TavLib::TavFileSource>)
{
  if (block.isNull()) return true;
  const TavQBufferPtr buffer = block->Buffer();
  while (buffer->bytesAvailable() >= 4) {
    const qint64 at = buffer->pos();
    TavTideStationStruct station;
    // A record must move the position on: a size below its own field, or one running past the
    // block, ends the block's stations.
    if (!ReadPeekedSize<TavTideStationStruct, Int32>(station, buffer.data())) break;
    if (station.StructSize < 4 || at + station.StructSize > buffer->size()) break;
    m_stations.append(station);
  }
  return true;
}

QSharedPointer<TavTideStation> TavTideStationReader::ReadTideStation(int index) const
{
  if (index < 0 || index >= Count()) throw TavTideCurrentException("Station index out of range.");
  return QSharedPointer<TavTideStation>(new TavTideStation(m_stations[index]));
}

QSharedPointer<TavTideStation> TavTideStationReader::ReadTideStation(int index, TavDateTime, TavTimeSpan,
                                                                     TavTimeSpan) const
{
  return ReadTideStation(index);  // no predictions until the tide subsystem makes them
}

}  // namespace TavLib
