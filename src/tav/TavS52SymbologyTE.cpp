// TE: parsing and its render item.
#include "TavS52SymbologyTE.h"

#include "TavException.h"
#include "TavFeature.h"
#include "TavGeometryInterface.h"
#include "TavTextUtils.h"

namespace TavLib {

TavS52SymbologyTE::TavS52SymbologyTE(const QString& instruction, const TavRenderAssetsPtr& renderAssets)
{
  const QStringList parameters = parse(instruction);
  // Ten is the least that take can index: format, attribute and the eight that init reads from
  // position 2. Further parameters are ignored.
  if (parameters.size() < 10) throw TavException(QStringLiteral("Invalid TE instruction") + instruction);
  take(parameters, renderAssets);
}

TavS52SymbologyTE::TavS52SymbologyTE(const QString& instruction, const TavRenderAssetsPtr& renderAssets,
                                     TavEncAttributeAcronym acronym)
{
  const QStringList parameters = parse(instruction);
  if (parameters.size() < 10) throw TavException("Invalid TE instruction");
  // An acronym given here spares GetText the lookup by m_text; neither take nor init resets it.
  m_acronym = acronym;
  take(parameters, renderAssets);
}

void TavS52SymbologyTE::take(const QStringList& parameters, const TavRenderAssetsPtr& renderAssets)
{
  m_format = TavTextUtils::StringStrip(parameters[0], "'");
  // Three characters go, so "bn %s" becomes "%s". A bare "bn" leaves an empty format, for which
  // GetText returns the attribute's text as it stands.
  if (m_format.startsWith(QLatin1String("bn"))) m_format = m_format.mid(3);
  m_text = TavTextUtils::StringStrip(parameters[1], "'");
  init(parameters, renderAssets, 2);
}

void TavS52SymbologyTE::PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                                  const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile, double)
{
  if (vectorTile.isNull()) return;
  const bool positions = geometry != nullptr && geometry->GetRenderPositionCount(false) >= 1;
  // A bridge goes on without positions or even a geometry, because CreateRenderItem can place it
  // by its own attributes. Unlike TX, areas are not thinned by tile here.
  if (!positions && feature->EncObjl() != TavEncObjl_BRIDGE) return;
  CreateRenderItem(featureId, m_format, renderAssets, feature, geometry, vectorTile);
}

}  // namespace TavLib
