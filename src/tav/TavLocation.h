// A geographic position in degrees and its place in root coordinates.
#pragma once

#include <QPointF>

namespace TavLib {

struct TavLocation_tag {
  double lat;
  double lon;

  // Root coordinates in qreal: x east from the date line, y south from the north edge.
  QPointF ToRoot() const;
};
using TavLocation = TavLocation_tag;

}  // namespace TavLib
