// Axis-aligned overlap check: a scan over the rectangles placed so far.
#include "RectangleOverlapChecker.h"

namespace TavLib {

bool RectangleOverlapChecker::Check(const QString& text, QRectF occupies)
{
  if (m_onePerFrame && m_frameStrings.contains(text)) return false;
  if (m_onePerTile && m_tileStrings.contains(text)) return false;
  return !m_occupied.Meets(occupies);
}

void RectangleOverlapChecker::Add(const QString& text, QRectF occupies)
{
  m_occupied.Add(occupies);
  if (m_onePerFrame) m_frameStrings.insert(text);
  if (m_onePerTile) m_tileStrings.insert(text);
}

}  // namespace TavLib
