// An area geometry: its rings, held as given, in tile units. Until the area definitions'
// drawing is built, an area is filled odd-even in a plain grey in one pass.
#pragma once

#include <vector>

#include "TavGeometryInterface.h"
#include "TavRing.h"

namespace TavLib {

class TavAreaGeometry : public TavGeometryInterface {
 public:
  TavAreaGeometry(TavGeometryType type, std::vector<TavRing> rings) : m_type(type), m_rings(std::move(rings)) {}

  TavGeometryType Type() const override { return m_type; }
  bool Render(QPainter& painter, double scaleFactor, TavRenderAssetsPtr renderAssets, TavFeaturePtr feature,
              TavTileRenderAssetsPtr tileRenderAssets, TavContextPtr context, int pass) override;

  const std::vector<TavRing>& rings() const { return m_rings; }

  TavGeometryType m_type;
  std::vector<TavRing> m_rings;
};

}  // namespace TavLib
