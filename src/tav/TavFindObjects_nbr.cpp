// Least form of a render item's list icon until render items draw themselves: an item with an
// icon or a symbol gives one shared 1 x 1 picture, any other none.
#include "TavFindObjects.h"

#include <QImage>

#define LEAST_FORM __attribute__((weak))

namespace TavLib {

LEAST_FORM TavQImagePtr TavRenderItemIcon(const TavRenderItem& item, TavRenderAssetsPtr, double, int)
{
  static const TavQImagePtr picture(new QImage(1, 1, QImage::Format_ARGB32));
  const bool icon = (item.HasIcon() && item.GetIconIndex() >= 0) || item.HasSvgSymbol() || item.HasVectorSymbolName();
  return icon ? picture : TavQImagePtr();
}

}  // namespace TavLib
