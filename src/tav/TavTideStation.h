// A tide or current station as a chart file gives it: the station record and, once the tide
// subsystem predicts, its predictions for a window. Until then it holds the record alone.
#pragma once

#include <QSharedPointer>

#include "TavTideStationStruct.h"

namespace TavLib {

class TavTideStation {
 public:
  explicit TavTideStation(const TavTideStationStruct& record) : m_record(record) {}
  const TavTideStationStruct& Record() const { return m_record; }

 private:
  TavTideStationStruct m_record;
};

}  // namespace TavLib
