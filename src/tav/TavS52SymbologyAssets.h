// The process-wide pens of the S-52 drawing, built on first use for the theme then in force and
// kept until clear(). So far the pen of ENC depth contour lines.
#pragma once

#include <QSharedPointer>

#include "TavQtPointers.h"
#include "TavRenderAssets.h"

namespace TavLib {

class TavS52SymbologyAssets {
 public:
  static QSharedPointer<TavS52SymbologyAssets> instance();
  void clear();
  // Day or no theme: (0, 45, 100); night: (225, 225, 225); hairlines. Other themes: null, and
  // nothing is kept.
  QPenPtr DefaultContourPen(const TavRenderAssetsPtr& renderAssets);

 private:
  TavS52SymbologyAssets() = default;
  QPenPtr m_defaultContourPen;
};

}  // namespace TavLib
