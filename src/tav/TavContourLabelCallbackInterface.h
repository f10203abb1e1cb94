// Told of every contour label the grid nest accepts: its level, tile position and angle.
#pragma once

#include <QSharedPointer>

namespace TavLib {

class TavContourLabelCallbackInterface {
 public:
  virtual void ContourLabelCallback(int level, double x, double y, double angle) = 0;
  virtual ~TavContourLabelCallbackInterface() = default;
};

using TavContourLabelCallbackPtr = QSharedPointer<TavContourLabelCallbackInterface>;

}  // namespace TavLib
