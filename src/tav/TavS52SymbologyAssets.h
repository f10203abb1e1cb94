// The process-wide assets of the ENC symbology: the pens, brushes, fonts and symbol images it
// caches across chart files. Holds nothing yet; clearing it counts, so that the presentation's
// cache clearing reaches it.
#pragma once

#include <QSharedPointer>

namespace TavLib {

class TavS52SymbologyAssets {
 public:
  // Made on first use; the same object for the life of the process.
  static QSharedPointer<TavS52SymbologyAssets> instance();

  // Drops every cached pen, brush, font and symbol image.
  void clear() { ++m_clears; }
  // How often clear has run.
  int clearCount() const { return m_clears; }

 private:
  int m_clears = 0;
};

using TavS52SymbologyAssetsPtr = QSharedPointer<TavS52SymbologyAssets>;

}  // namespace TavLib
