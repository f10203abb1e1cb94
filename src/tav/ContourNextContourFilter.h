// The contour filter that finds the followed contour again: contour lines of exactly the
// followed depth, outside the excluded tiles.
#pragma once

#include "ContourLineFilter.h"
#include "TavDepth.h"

namespace TavLib {

class ContourNextContourFilter : public ContourLineFilter {
 public:
  ContourNextContourFilter(int featureId, int tileLevel, TavDepth depth, TavRenderAssetsPtr renderAssets,
                           QVector<TavTileId> excludeTiles)
      : ContourLineFilter(TavDepthRange(depth, depth), tileLevel, std::move(renderAssets), std::move(excludeTiles)),
        m_featureId(featureId), m_depth(depth)
  {
  }

  int featureId() const { return m_featureId; }
  TavDepth depth() const { return m_depth; }

 private:
  int m_featureId;
  TavDepth m_depth;
};

}  // namespace TavLib
