// An S-52 presentation instruction parsed into an object: what a feature's instruction record
// turns into. PreRender prepares it for one feature on one vector tile (builds and caches pens,
// brushes and pictures, adds symbol and text render items to the tile); Render draws it for the
// feature's geometry; ClearPrerenderedAssets drops what it cached so that the next pre-render
// builds it again (at a new symbol or text scale).
#pragma once

#include <QSharedPointer>
#include <QStringList>

#include <memory>

#include "TavRenderAssets.h"
#include "TavTypes.h"

class QPainter;

namespace TavLib {

class TavFeature;
class TavGeometryInterface;
class TavContext;
class TavBaseVectorTile;
using TavFeaturePtr = std::shared_ptr<TavFeature>;
using TavGeometryPtr = std::shared_ptr<TavGeometryInterface>;
using TavContextPtr = QSharedPointer<TavContext>;
using TavBaseVectorTilePtr = QSharedPointer<TavBaseVectorTile>;

// The instruction kind: the command value of the instruction record (AC 1 ... CS 8).
using TavS52SymbologyType = byte;

// The line style of an LS instruction.
enum LineStyle : byte { LineStyle_None = 0, LineStyle_Solid = 1, LineStyle_Dashed = 2, LineStyle_Dotted = 3 };

class TavS52Symbology {
 public:
  TavS52Symbology() = default;
  virtual ~TavS52Symbology() = default;
  TavS52Symbology(const TavS52Symbology&) = delete;
  TavS52Symbology& operator=(const TavS52Symbology&) = delete;

  virtual TavS52SymbologyType Type() const = 0;
  virtual void Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                      const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                      const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context) const = 0;
  virtual void PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                         const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile,
                         double encScaleFactor) = 0;
  virtual void ClearPrerenderedAssets() = 0;

  // The parameters of an instruction text: what lies between the first "(" and the last ")"
  // (to the end without a closing one), split at every ",", empty parts kept, nothing trimmed
  // and quotes not interpreted. Never empty: "SY()" gives one empty part.
  static QStringList parse(const QString& instruction);
};

using TavS52SymbologyPtr = QSharedPointer<TavS52Symbology>;

}  // namespace TavLib
