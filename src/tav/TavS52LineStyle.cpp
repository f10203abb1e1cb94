// Line-style keywords.
#include "TavS52LineStyle.h"

namespace TavLib {

LineStyle TavS52LineStyle::Get(const QString& style)
{
  if (style == QLatin1String("SOLD")) return LineStyle_Solid;
  if (style == QLatin1String("DOTT")) return LineStyle_Dotted;
  if (style == QLatin1String("DASH")) return LineStyle_Dashed;
  return LineStyle_None;
}

}  // namespace TavLib
