// A sounding geometry: the spot soundings of one object, each a position in tile units and a
// depth. Its depth numbers are drawn by render items, so drawing it draws nothing.
#pragma once

#include <vector>

#include "TavGeometryInterface.h"
#include "TavSounding.h"

namespace TavLib {

class TavSoundingGeometry : public TavGeometryInterface {
 public:
  TavSoundingGeometry(TavGeometryType type, std::vector<TavSounding> soundings)
      : m_type(type), m_soundings(std::move(soundings))
  {
  }

  TavGeometryType Type() const override { return TavGeometryType(m_type & TavGeometryType_Type); }
  bool isPoint() const override { return false; }
  bool isLine() const override { return false; }
  bool isArea() const override { return false; }
  // Draws nothing and answers false: the render items draw the soundings.
  using TavGeometryInterface::Render;
  bool Render(QPainter&, double, const TavRenderAssetsPtr&, const TavFeaturePtr&, const TavTileRenderAssetsPtr&,
              const TavContextPtr&, int) override
  {
    return false;
  }
  // One position per sounding, as a fraction of the tile, angle 0.
  TavRenderPositionVectorPtr GetRenderPositions() const override
  {
    if (!m_ownPositionsMade) {
      for (const TavSounding& s : m_soundings)
        m_ownPositions.push_back({TavTilePointF{s.m_position.x() * 0.00390625, s.m_position.y() * 0.00390625}, 0.0f});
      m_ownPositionsMade = true;
    }
    return SharedPositions();
  }

  const std::vector<TavSounding>& soundings() const { return m_soundings; }
  const std::vector<TavSounding>& GetSoundings() const { return m_soundings; }

  TavGeometryType m_type;
  std::vector<TavSounding> m_soundings;
};

}  // namespace TavLib
