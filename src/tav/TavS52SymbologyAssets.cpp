// The one ENC symbology assets object of the process.
#include "TavS52SymbologyAssets.h"

namespace TavLib {

QSharedPointer<TavS52SymbologyAssets> TavS52SymbologyAssets::instance()
{
  static const QSharedPointer<TavS52SymbologyAssets> assets(new TavS52SymbologyAssets);
  return assets;
}

}  // namespace TavLib
