// Collecting accepted contour labels.
#include "DepthContourCallback.h"

namespace TavLib {

void DepthContourCallback::ContourLabelCallback(int level, double x, double y, double angle)
{
  if (!m_positions || level < 0 || size_t(level) >= m_positions->size()) return;
  (*m_positions)[size_t(level)]->push_back(TavRenderPosition{TavTilePointF{x, y}, float(angle)});
}

}  // namespace TavLib
