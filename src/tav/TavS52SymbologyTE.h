// The S-52 TE instruction, TE('FORMAT','ATTRIBUTE',HJUST,VJUST,SPACE,'CHARS',XOFFS,YOFFS,COLOUR,
// DISPLAY): an attribute value shown through a format the engine interprets.
#pragma once

#include "TavS52SymbologyTX.h"

namespace TavLib {

class TavS52SymbologyTE : public TavS52SymbologyTX {
 public:
  TavS52SymbologyTE() = default;
  // TavException "Invalid TE instruction" followed by the text for fewer than 10 parameters.
  TavS52SymbologyTE(const QString& instruction, const TavRenderAssetsPtr& renderAssets);
  TavS52SymbologyTE(const QString& instruction, const TavRenderAssetsPtr& renderAssets, TavEncAttributeAcronym acronym);

  TavS52SymbologyType Type() const override { return TavS52SymbologyCommand_TE; }
  void PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                 const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile,
                 double encScaleFactor) override;

  // Without its quotes, a leading "bn" and the character after it dropped.
  QString m_format;

 private:
  void take(const QStringList& parameters, const TavRenderAssetsPtr& renderAssets);
};

}  // namespace TavLib
