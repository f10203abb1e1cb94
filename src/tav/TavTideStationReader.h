// Stand-in of the tide subsystem's station reader: takes the stations of a chart file's tide
// station blocks from their records; it makes no predictions (the tide subsystem owns those
// and replaces this class).
#pragma once

#include <QSharedPointer>
#include <QVector>

#include "TavBlockProcessorInterface.h"
#include "TavDateTime.h"
#include "TavTideStation.h"
#include "TavTimeSpan.h"

namespace TavLib {

class TavTideStationReader : public TavBlockProcessorInterface {
 public:
  static QSharedPointer<TavTideStationReader> Create();

  bool CheckBlockId(TavBlockId id) override;
  // Takes every station record of the block (each sized by its StructSize) and goes on.
  bool ProcessBlock(QSharedPointer<TavLib::TavBlock> block, Int64 offset,
                    QSharedPointer<TavLib::TavFileSource> source) override;

  int Count() const { return int(m_stations.size()); }
  // Both throw TavTideCurrentException "Station index out of range.".
  QSharedPointer<TavTideStation> ReadTideStation(int index) const;
  QSharedPointer<TavTideStation> ReadTideStation(int index, TavDateTime dateTime, TavTimeSpan before,
                                                 TavTimeSpan after) const;

 private:
  QVector<TavTideStationStruct> m_stations;
};

}  // namespace TavLib
