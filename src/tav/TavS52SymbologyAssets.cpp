// The one ENC symbology assets object of the process.
#include "TavS52SymbologyAssets.h"

#include <QPen>

#include "TavPresentation.h"

namespace TavLib {

QSharedPointer<TavS52SymbologyAssets> TavS52SymbologyAssets::instance()
{
  static const QSharedPointer<TavS52SymbologyAssets> assets(new TavS52SymbologyAssets);
  return assets;
}

void TavS52SymbologyAssets::clear()
{
  ++m_clears;
  m_defaultContourPen.reset();
}

QPenPtr TavS52SymbologyAssets::DefaultContourPen(const TavRenderAssetsPtr& renderAssets)
{
  if (!m_defaultContourPen.isNull()) return m_defaultContourPen;
  const TavPresentationPtr presentation = renderAssets.isNull() ? TavPresentationPtr() : renderAssets->presentation();
  const TavThemeType theme = presentation.isNull() ? TavThemeType_Unknown : presentation->themeType();
  QColor colour;
  if (theme == TavThemeType_Unknown || theme == TavThemeType_Day)
    colour = QColor(0, 45, 100);
  else if (theme == TavThemeType_Night)
    colour = QColor(225, 225, 225);
  else
    return {};
  m_defaultContourPen = QPenPtr::create(colour, 0.0);
  return m_defaultContourPen;
}

}  // namespace TavLib
