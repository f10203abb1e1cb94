// The S-52 conditional procedure LIGHTS05 for light points: a flare, a strip or flood light
// symbol, or a sector picture painted on the spot, placed as an image render item; a
// directional light's orientation text and, when the view asks, the light's description.
#pragma once

#include <QColor>

#include "TavS52SymbologyCS.h"

namespace TavLib {

class TavS52SymbologyLights05 : public TavS52SymbologyCS {
 public:
  TavS52SymbologyLights05() = default;

  void Render(QPainter&, double, const TavRenderAssetsPtr&, const TavFeaturePtr&, const TavGeometryPtr&,
              const TavTileRenderAssetsPtr&, const TavContextPtr&) const override
  {
  }
  void PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                 const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile,
                 double encScaleFactor) override;

  // The light description of the feature, at most 29 characters.
  QString getLightSectorText(const TavFeaturePtr& feature) const;
  // The same with the light's COLOUR codes as the procedure read them (read now if not yet).
  QString getLightSectorText(const TavFeature& feature, LightColourCodes& colourCodes) const;
  // A square picture of side 2 × max(radius, legs): the arc from sectr1 to sectr2 (bearings from
  // seaward, clockwise from north) and two dashed legs; a full sector is a coloured band between
  // black edges, otherwise a black dashed arc. Pictures are kept by limits, sizes, colour and
  // style and painted once, up to SectorCacheBytes of them (the least recently asked go first).
  static TavQImagePtr drawLightSector(int sectr1, int sectr2, int radius, int leglineLength, QColor arcColor,
                                      bool fullSector);
  // How many sector pictures have been painted (the cache's misses).
  static int paintedSectors();
  static constexpr qsizetype SectorCacheBytes = 16 << 20;
};

}  // namespace TavLib
