// A chart file's contour-intervals block: its interval sets, per band of zoom levels, in
// block order.
#pragma once

#include <QList>
#include <QSharedPointer>

#include "TavBlock.h"
#include "TavContourIntervalSet.h"
#include "TavEnumCollectionHeaderStruct.h"

namespace TavLib {

class TavContourIntervalSetCollection {
 public:
  // TavException "Not a contour interval block!" for another block, the record readers'
  // errors for a damaged one.
  explicit TavContourIntervalSetCollection(const TavBlockPtr& block);

  int count() const { return int(m_intervalSets.size()); }
  QList<TavContourIntervalSet>::const_iterator intervalSetBegin() const { return m_intervalSets.cbegin(); }
  QList<TavContourIntervalSet>::const_iterator intervalSetEnd() const { return m_intervalSets.cend(); }

 private:
  QList<TavContourIntervalSet> m_intervalSets;
};

using TavContourIntervalSetCollectionPtr = QSharedPointer<TavContourIntervalSetCollection>;

}  // namespace TavLib
