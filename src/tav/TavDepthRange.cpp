// Equality of depth-shading lists, by depth and by brush.
#include "TavDepthRange.h"

#include <QBrush>

namespace TavLib {

static bool s_sameBrush(const QBrushPtr& a, const QBrushPtr& b)
{
  if (!a || !b) return a.isNull() == b.isNull();
  return *a == *b;
}

bool TavDepthRangeShadings::operator==(const TavDepthRangeShadings& other) const
{
  if (m_shadings.size() != other.m_shadings.size()) return false;
  for (size_t i = 0; i < m_shadings.size(); ++i) {
    const TavDepthRangeShading& a = m_shadings[i];
    const TavDepthRangeShading& b = other.m_shadings[i];
    if (a.m_range.m_deep != b.m_range.m_deep || a.m_range.m_shallow != b.m_range.m_shallow) return false;
    if (!s_sameBrush(a.m_brush, b.m_brush)) return false;
  }
  return true;
}

}  // namespace TavLib
