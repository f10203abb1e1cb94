// Geographic position to root coordinates through the Web Mercator projection.
#include "TavLocation.h"

#include "WebMercator.h"

namespace TavLib {

QPointF TavLocation_tag::ToRoot() const
{
  // held in float as the board's single-precision qreal holds them
  float x = static_cast<float>(0.5 + WebMercator::LonToX(lon, true) / WebMercator::ec);
  float y = static_cast<float>(0.5 - WebMercator::LatToY(lat) / WebMercator::ec);
  return QPointF(x, y);
}

}  // namespace TavLib
