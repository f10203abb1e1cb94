// The overlap check of labels and icons: whether a text may go at a rectangle without covering
// what was placed before, and the record of what was placed.
#pragma once

#include <QRectF>
#include <QSharedPointer>
#include <QString>

namespace TavLib {

class TavTextPlotInterface {
 public:
  virtual ~TavTextPlotInterface() = default;
  // Forgets the occupied rectangles.
  virtual void Clear() = 0;
  virtual bool Check(const QString& text, QRectF occupies) = 0;
  // Check, then Add when the check passed; the check's result.
  virtual bool CheckAndAdd(const QString& text, QRectF occupies)
  {
    if (!Check(text, occupies)) return false;
    Add(text, occupies);
    return true;
  }
  virtual void Add(const QString& text, QRectF occupies) = 0;
};

using TavOverlapCheckCallbackPtr = QSharedPointer<TavTextPlotInterface>;

}  // namespace TavLib
