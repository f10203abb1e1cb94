// The process-wide assets of the ENC symbology: the pens, brushes, fonts and symbol images it
// caches across chart files, built on first use for the theme then in force and kept until
// clear(). So far the pen of ENC depth contour lines; clearing also counts, so that a test sees
// the presentation's cache clearing reach it.
#pragma once

#include <QSharedPointer>

#include "TavQtPointers.h"
#include "TavRenderAssets.h"

namespace TavLib {

class TavS52SymbologyAssets {
 public:
  // Made on first use; the same object for the life of the process.
  static QSharedPointer<TavS52SymbologyAssets> instance();

  // Drops every cached pen, brush, font and symbol image.
  void clear();
  // How often clear has run.
  int clearCount() const { return m_clears; }

  // Day or no theme: (0, 45, 100); night: (225, 225, 225); hairlines. Other themes: null, and
  // nothing is kept.
  QPenPtr DefaultContourPen(const TavRenderAssetsPtr& renderAssets);

 private:
  int m_clears = 0;
  QPenPtr m_defaultContourPen;
};

using TavS52SymbologyAssetsPtr = QSharedPointer<TavS52SymbologyAssets>;

}  // namespace TavLib
