// Overlap check inside a tile's box.
#include "RotatedRectangleOverlapChecker.h"

namespace TavLib {

bool RotatedRectangleOverlapChecker::Check(const QString&, QRectF occupies)
{
  const QRectF& box = m_boundingBox;
  if (occupies.x() < box.x() || occupies.x() + occupies.width() > box.x() + box.width() ||
      occupies.y() < box.y() || occupies.y() + occupies.height() > box.y() + box.height())
    return false;
  return !m_occupied.Meets(occupies);
}

void RotatedRectangleOverlapChecker::Add(const QString& text, QRectF occupies)
{
  m_occupied.Add(occupies);
  m_tileStrings.insert(text);
  m_frameStrings.insert(text);
}

}  // namespace TavLib
