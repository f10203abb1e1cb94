// Depth areas, depth values and isolated dangers: DEPARE02, DEPVAL02 and UDWHAZ04.
#include <memory>
#include <optional>

#include "TavFeature.h"
#include "TavS52SymbologyAC.h"
#include "TavS52SymbologyAssets.h"
#include "TavS52SymbologyAttributes.h"
#include "TavS52SymbologyCS.h"
#include "TavS52SymbologyLS.h"
#include "TavViewOptions.h"

namespace TavLib {

void TavS52SymbologyCS::processDepare02(Int32 featureId, const TavRenderAssetsPtr& renderAssets,
                                        const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                                        const TavBaseVectorTilePtr& vectorTile, float encScaleFactor)
{
  // A feature passes by its object class or by its feature type, so an ENC_DEPARE feature of
  // another class is still handled as a depth area.
  const TavEncObjl objl = feature->EncObjl();
  if (objl != TavEncObjl_DEPARE && objl != TavEncObjl_DRGARE && feature->featureType() != TavFeatureTypes_ENC_DEPARE)
    return;
  const TavViewOptionsPtr& view = S52View(renderAssets);
  std::optional<TavS52SymbologyAC> area;  // on the stack: only its brush is kept
  if (objl == TavEncObjl_DRGARE) {
    TavS52SymbologyLS line(renderAssets, LineStyle_Dashed, 1, QStringLiteral("CHGRF"));
    m_pen = PenOf(line, renderAssets);
    m_brush = patternBrush(renderAssets, QStringLiteral("DRGARE01"), double(encScaleFactor));
  } else {
    // Without both limits or without view options no depth brush is made, but the restriction
    // symbol below is still looked for.
    if (feature->hasEncAttribute(TavEncAttributeAcronym_DRVAL1) &&
        feature->hasEncAttribute(TavEncAttributeAcronym_DRVAL2) && !view.isNull()) {
      const TavDepth d1 = feature->encTavDepth(TavEncAttributeAcronym_DRVAL1),
                     d2 = feature->encTavDepth(TavEncAttributeAcronym_DRVAL2);
      if (d1 < 0) {
        // The flag depends on the charted depth alone, the fill on the depth with the offset. With
        // DRVAL1 at -1 m, an offset of 0.5 m gives -0.5 m and the LANDA fill, while 1.5 m gives
        // 0.5 m and no fill, though the flag stays set.
        m_dryingArea = true;
        if (d1 + view->offset() < 0)
          area.emplace(renderAssets, QStringLiteral("LANDA"), 0);
      } else if (d2 - view->shallowWaterDepth() <= 0) {
        // Reached only when DRVAL1 is not negative and DRVAL2 is at most the shallow water depth,
        // both as charted.
        m_brush = TavS52SymbologyAssets::instance()->WaterLevelOffsetAreaBrush(renderAssets);
      }
    }
  }
  if (area) m_brush = area->GetBrush(double(encScaleFactor), renderAssets, feature, !m_dryingArea);
  const QString symbol = processRescsp02(featureId, renderAssets, feature, geometry, vectorTile);
  if (!symbol.isEmpty()) m_image = renderSymbolSvg(symbol, renderAssets, S52SymbolScale(renderAssets));
}

void TavS52SymbologyCS::processDepval02(Int32, const TavFeaturePtr& feature, TavDepth& seabedDepth,
                                        TavDepth& leastDepth)
{
  // Both results are cleared first, so that every early return leaves an invalid depth instead of
  // the caller's old value.
  seabedDepth = TavDepth();
  leastDepth = TavDepth();
  if (feature->EncObjl() == TavEncObjl_UNSARE) return;
  leastDepth = feature->encTavDepth(TavEncAttributeAcronym_tdrva1);
  const std::optional<int> expsou = feature->encInt(TavEncAttributeAcronym_EXPSOU);
  // Without EXPSOU a valid least depth is still handed back, with the seabed depth left invalid.
  if (!expsou || !leastDepth.IsValid()) return;
  seabedDepth = leastDepth;
  const int exposition = *expsou;
  const std::optional<int> watlev = feature->encInt(TavEncAttributeAcronym_WATLEV);
  const bool keep = watlev && *watlev == WatlevValue_AlwaysUnderWater &&
                    (exposition == ExpsouValue_WithinRangeDepthArea || exposition == ExpsouValue_DeeperRangeDepthArea);
  // Only the least depth is withdrawn. The seabed depth stays, and processWrecks04 uses it to
  // estimate the depth over a non-dangerous wreck.
  if (!keep) leastDepth = TavDepth();
}

QString TavS52SymbologyCS::processUdwhaz04(Int32, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                                           const TavGeometryPtr&, const TavBaseVectorTilePtr&, TavDepth depthValue)
{
  const TavViewOptionsPtr& view = S52View(renderAssets);
  // depthValue must already include the water-level offset, as both callers in the hazard
  // procedures add it before asking.
  if (view.isNull() || !(depthValue <= view->safetyDepth())) return {};
  if (!view->symbolHighlightEnabled()) return {};
  const std::optional<int> watlev = feature->encInt(TavEncAttributeAcronym_WATLEV);
  if (!watlev) return {};
  const int level = *watlev;
  // An empty name means no isolated danger. A feature without WATLEV, or one that these two values
  // place above the water, never gets the symbol, however shallow its depth.
  if (level == WatlevValue_WaterSubmergedHigh || level == WatlevValue_AlwaysDry) return {};
  return QStringLiteral("ISODGR01");
}

}  // namespace TavLib
