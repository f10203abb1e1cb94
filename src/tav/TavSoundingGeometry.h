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

  TavGeometryType Type() const override { return m_type; }
  bool Render(QPainter&, double, TavRenderAssetsPtr, TavFeaturePtr, TavTileRenderAssetsPtr, TavContextPtr,
              int) override
  {
    return true;
  }

  const std::vector<TavSounding>& soundings() const { return m_soundings; }

  TavGeometryType m_type;
  std::vector<TavSounding> m_soundings;
};

}  // namespace TavLib
