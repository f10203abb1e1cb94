// Obstructions, rocks and wrecks: OBSTRN06 and WRECKS04.
#include <optional>

#include "TavBaseVectorTile.h"
#include "TavException.h"
#include "TavFeature.h"
#include "TavFeatureCategories.h"
#include "TavFile.h"
#include "TavGeometryInterface.h"
#include "TavS52SymbologyAC.h"
#include "TavS52SymbologyAssets.h"
#include "TavS52SymbologyAttributes.h"
#include "TavS52SymbologyCS.h"
#include "TavS52SymbologyLS.h"

namespace TavLib {

namespace {

TavDepth M(double metres) { return TavDepth::FromMeters(metres); }

// The display test of a hazard point: its categories shown and its depth inside the depth
// filters of its class, or forced as a hazard at or within the safety depth.
bool Displayed(const TavFeaturePtr& feature, const TavViewOptionsPtr& view, const TavBaseVectorTilePtr& tile,
               TavDepth depth)
{
  // A feature without categories cannot be switched off by category. One with categories needs the
  // tile's file to translate the view's choice into a mask: if the tile or file is gone, the mask
  // is 0 and the category test fails.
  bool show = feature->categories() == 0;
  if (!show) {
    const QSharedPointer<TavFile> file = tile.isNull() ? QSharedPointer<TavFile>() : tile->file().toStrongRef();
    const UInt32 mask =
        file.isNull() ? 0
                      : file->GetFeatureCategories()->maskByCategories(
                            TavQuilbaFeatureCategories(view->getDisplayCategories()));
    show = (feature->categories() & mask) != 0;
  }
  const QList<TavDepthRange> ranges = view->getEncDepthFilters(UInt16(feature->EncObjl()));
  // An invalid depth, or a class without filters, passes. Otherwise one matching range is enough.
  bool inRange = !depth.IsValid() || ranges.isEmpty();
  for (const TavDepthRange& r : ranges) inRange = inRange || r.contains(depth);
  if (show && inRange) return true;
  // This overrides both tests above: a hazard at or within the safety depth is shown even if its
  // category is off or its depth is filtered out, provided forced hazards are on.
  return depth <= view->safetyDepth() && view->forcedHazards();
}

// withDepth asks for sounding digits beside the symbol, which also makes the caller use the text
// scale instead of the symbol scale. An empty symbol means nothing is drawn.
struct Choice {
  QString symbol;
  bool withDepth = false;
};

Choice ObstructionSymbol(bool obstruction, bool soundingDepth, TavDepth depth, const TavViewOptionsPtr& view,
                         int catobs, int watlev)
{
  if (!soundingDepth) {
    if (!obstruction)
      return {watlev == WatlevValue_AlwaysUnderWater ? QStringLiteral("UWTROC03") : QStringLiteral("UWTROC04"), false};
    // A foul area is settled before WATLEV is looked at. For the rest, a WATLEV outside 1 to 5,
    // including the -1 passed for a missing one, gives no symbol.
    if (catobs == CatobsValue_FoulArea) return {QStringLiteral("OBSTRN01"), false};
    switch (watlev) {
      case 1:
      case 2: return {QStringLiteral("OBSTRN11"), false};
      case 3: return {QStringLiteral("OBSTRN01"), false};
      case 4:
      case 5: return {QStringLiteral("OBSTRN03"), false};
      default: return {};
    }
  }
  // Beyond the safety depth the kind of hazard no longer matters. Nearer, with a safety depth of
  // 10 m and a depth of 4.5 m, an obstruction that is no foul area gets DANGER01 for WATLEV 3 and
  // DANGER03 for WATLEV 4, both with digits.
  if (!(depth <= view->safetyDepth())) return {QStringLiteral("DANGER02"), true};
  if (!obstruction)
    return watlev == WatlevValue_CoversUncovers || watlev == WatlevValue_Awash
               ? Choice{QStringLiteral("UWTROC04"), false}
               : Choice{QStringLiteral("DANGER01"), true};
  if (catobs == CatobsValue_FoulArea) return {QStringLiteral("DANGER02"), true};
  switch (watlev) {
    case 1:
    case 2: return {QStringLiteral("OBSTRN11"), false};
    case 4:
    case 5: return {QStringLiteral("DANGER03"), true};
    default: return {QStringLiteral("DANGER01"), true};
  }
}

}  // namespace

void TavS52SymbologyCS::processObstrn06(Int32 featureId, const TavRenderAssetsPtr& renderAssets,
                                        const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                                        const TavBaseVectorTilePtr& vectorTile, bool obstrn06)
{
  const TavViewOptionsPtr& view = S52View(renderAssets);
  if (view.isNull() || !geometry) return;
  const bool valsou = feature->hasEncAttribute(TavEncAttributeAcronym_VALSOU);
  const int catobs = feature->encInt(TavEncAttributeAcronym_CATOBS).value_or(0);
  const std::optional<int> watlev = feature->encInt(TavEncAttributeAcronym_WATLEV);
  const TavDepth sounding = feature->encTavDepth(TavEncAttributeAcronym_VALSOU);
  TavDepth depth;
  // The presence of VALSOU decides, not its validity: a VALSOU that gives no valid depth leaves
  // depth invalid and skips the estimates below.
  if (valsou) {
    depth = sounding;
  } else {
    TavDepth seabed, least;
    processDepval02(featureId, feature, seabed, least);
    // The estimates stand in for a missing sounding, the least depth first, then foul area, then
    // WATLEV. They only steer the danger and display tests, as the symbol choice asks for a valid
    // sounding. A WATLEV outside 1 to 5 leaves the depth invalid.
    if (least.IsValid()) depth = least;
    else if (catobs == CatobsValue_FoulArea) depth = M(0.1);
    else if (!watlev) depth = M(-15.0);
    else
      switch (*watlev) {
        case 5: depth = M(0); break;
        case 3: depth = M(0.01); break;
        case 1:
        case 2:
        case 4: depth = M(-15.0); break;
        default: break;
      }
  }
  // Kept before the offset is added, because addHazard adds it to the digits itself. Passing depth
  // there would count the offset twice.
  const TavDepth chartDepth = depth;
  if (depth.IsValid()) depth += view->offset();
  const QString isolatedDanger = processUdwhaz04(featureId, renderAssets, feature, geometry, vectorTile, depth);
  // addHazard places whatever m_image holds, so the symbol must be rendered first. A point can
  // come here twice: both pictures go to the tile, and m_image ends as the second.
  const auto picture = [&](const QString& name, float scale, TavDepth shown) {
    m_image = renderSymbolSvg(name, renderAssets, scale);
    addHazard(featureId, shown, feature, renderAssets, geometry, vectorTile, TavPointFlags_ORIENTATION_SCREEN_UP);
  };
  if (geometry->isPoint()) {
    // The danger comes before the display test, so it appears even when the obstruction itself is
    // filtered out.
    if (!isolatedDanger.isEmpty()) picture(isolatedDanger, view->symbolScaleFactor(), TavDepth());
    if (!Displayed(feature, view, vectorTile, depth)) return;
    const Choice c = ObstructionSymbol(obstrn06, sounding.IsValid() && depth.IsValid(), depth, view, catobs,
                                       watlev.value_or(-1));
    if (!c.symbol.isEmpty())
      picture(c.symbol, c.withDepth ? view->textScaleFactor() : view->symbolScaleFactor(),
              c.withDepth ? chartDepth : TavDepth());
  } else if (geometry->isLine()) {
    // The charted sounding counts here, without the offset: 20 m is still dotted, 20.1 m is
    // dashed, and a missing sounding is dotted.
    const bool deep = sounding.IsValid() && !(sounding <= M(20.0));
    TavS52SymbologyLS line(renderAssets, deep ? LineStyle_Dashed : LineStyle_Dotted, 2, QStringLiteral("CHBLK"));
    m_pen = PenOf(line, renderAssets);
    if (!isolatedDanger.isEmpty()) picture(QStringLiteral("ISODGR01"), view->symbolScaleFactor(), TavDepth());
  } else if (geometry->isArea()) {
    TavS52SymbologyLS line(renderAssets, LineStyle_Dotted, 2, QStringLiteral("CHBLK"));
    // The danger test uses the depth with the offset, the last test the charted sounding. With a
    // safety depth of 10 m, a sounding of 12 m and an offset of -3 m, the area can be foul through
    // the danger at 9 m although 12 m alone would not make it so.
    const bool foul = !isolatedDanger.isEmpty() || !sounding.IsValid() || sounding <= view->safetyDepth();
    if (!isolatedDanger.isEmpty()) picture(isolatedDanger, view->symbolScaleFactor(), TavDepth());
    m_pen = PenOf(line, renderAssets);
    if (foul) m_brush = patternBrush(renderAssets, QStringLiteral("FOULAR01"), view->symbolScaleFactor());
  }
}

void TavS52SymbologyCS::processWrecks04(Int32 featureId, const TavRenderAssetsPtr& renderAssets,
                                        const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                                        const TavBaseVectorTilePtr& vectorTile)
{
  const TavViewOptionsPtr& view = S52View(renderAssets);
  const TavDepth sounding = feature->encTavDepth(TavEncAttributeAcronym_VALSOU);
  // A missing CATWRK or WATLEV becomes 0, which matches none of the numbered cases below.
  const int catwrk = feature->encInt(TavEncAttributeAcronym_CATWRK).value_or(0);
  const int watlev = feature->encInt(TavEncAttributeAcronym_WATLEV).value_or(0);
  TavDepth depth = sounding;
  if (!depth.IsValid()) {
    TavDepth seabed, least;
    processDepval02(featureId, feature, seabed, least);
    if (least.IsValid()) {
      depth = least;
    } else if (catwrk == CatWrkValue_NonDangerousWreck) {
      depth = M(20.1);
      // The estimate is the seabed depth less 66 m, but never under 20.1 m: a seabed at 100 m
      // gives 34 m, one at 80 m would give 14 m and so keeps 20.1 m.
      if (seabed.IsValid() && seabed - M(66.0) >= M(20.1)) depth = seabed - M(66.0);
    } else {
      const int level = watlev;
      depth = level == WatlevValue_AlwaysUnderWater || level == WatlevValue_Awash ? M(0) : M(-15.0);
    }
  }
  const TavDepth chartDepth = depth;
  if (!view.isNull() && depth.IsValid()) depth += view->offset();
  const QString danger = processUdwhaz04(featureId, renderAssets, feature, geometry, vectorTile, depth);
  // Lines and missing geometry are refused before any picture, pen or brush is set, so the
  // exception leaves this object's results as they were.
  if (!geometry || (!geometry->isPoint() && !geometry->isArea()))
    throw TavException("This geometry type is not supported for WRECKS04");
  const float symbolScale = S52SymbolScale(renderAssets);
  const auto picture = [&](const QString& name, TavDepth shown) {
    m_image = renderSymbolSvg(name, renderAssets, symbolScale);
    addHazard(featureId, shown, feature, renderAssets, geometry, vectorTile, TavPointFlags_ORIENTATION_SCREEN_UP);
  };
  if (geometry->isPoint()) {
    if (!danger.isEmpty()) picture(danger, TavDepth());
    if (sounding.IsValid()) {
      // The 20 m limit is fixed and is compared with the charted sounding, not with the mariner's
      // safety depth. The digits get the depth without the offset, for addHazard to add.
      picture(sounding <= M(20.0) ? QStringLiteral("DANGER01") : QStringLiteral("DANGER02"), chartDepth);
      return;
    }
    const int kind = catwrk, level = watlev;
    QString symbol = QStringLiteral("WRECKS05");
    // WATLEV 3 with CATWRK 1 or 2 must be settled first. With other kinds WATLEV 3 gives WRECKS01
    // only for CATWRK 5, and a wreck with neither attribute keeps WRECKS05.
    if (level == 3 && kind == 1) symbol = QStringLiteral("WRECKS04");
    else if (level == 3 && kind == 2) symbol = QStringLiteral("WRECKS05");
    else if (kind == 5 || level == 1 || level == 2 || level == 4 || level == 5) symbol = QStringLiteral("WRECKS01");
    picture(symbol, TavDepth());
    return;
  }
  TavS52SymbologyLS line(renderAssets, LineStyle_Dotted, 2, QStringLiteral("CHBLK"));
  std::optional<TavS52SymbologyAC> colour;  // on the stack: only its brush is kept
  bool foul = false;
  QString symbol;
  if (sounding.IsValid()) {
    symbol = danger;
    // Without view options there is no safety depth to compare with, so the area is not foul. A
    // sounding beyond the safety depth gives no fill either, only the dotted outline.
    foul = !view.isNull() && sounding <= view->safetyDepth();
  } else {
    const int level = watlev;
    // Without a sounding WATLEV chooses the fill: 1 or 2 a plain colour, 4 the drying area brush,
    // and anything else, including a missing WATLEV, the foul pattern.
    if (level == 1 || level == 2)
      colour.emplace(renderAssets, QStringLiteral("CHBRN"), 0);
    else if (level == 4) m_brush = TavS52SymbologyAssets::instance()->DryingAreaBrush(renderAssets);
    else foul = true;
  }
  m_pen = PenOf(line, renderAssets);
  if (colour) m_brush = colour->GetBrush(symbolScale, renderAssets, feature, true);
  // foul and colour are set on separate paths, so this never replaces the colour brush made above.
  if (foul) m_brush = patternBrush(renderAssets, QStringLiteral("FOULAR01"), symbolScale);
  if (!symbol.isEmpty()) picture(symbol, TavDepth());
}

}  // namespace TavLib
