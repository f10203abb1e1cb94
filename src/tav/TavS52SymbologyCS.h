// The S-52 conditional symbology instruction CS(procedure): a procedure that chooses a
// feature's look from its attributes and the mariner's settings. What the procedure made for a
// feature (a pen for lines and outlines, a brush for fills, a picture, a few flags) is drawn two
// ways: pictures go to the vector tile as image render items at pre-render time (addImage,
// addHazard), pens and brushes to the feature's geometry at render time.
//
// The feature pre-render makes one object of a procedure subclass per feature and pre-render
// for the classes it knows; any other CS instruction comes from the symbology store, shared by
// every feature with the same text: that object runs its procedure for each feature and keeps
// each feature's results for its render.
#pragma once

#include <QBrush>
#include <QHash>
#include <QString>
#include <QTransform>
#include <QVarLengthArray>

#include "TavAttributeBase.h"
#include "TavDepth.h"
#include "TavPointDefinitionStruct.h"
#include "TavRenderPosition.h"
#include "TavS52Symbology.h"
#include "TavS52SymbologyStruct.h"

namespace TavLib {

class TavRenderItem;
class TavS52SymbologyLS;
using TavS52EncAssetId = byte;

// A drawing thread's one kept brush made from another at a transform: made again (make(), then
// the transform set) only when the source or the transform changes. The source is held, so no
// other brush can stand at its address.
struct TavTransformedBrush {
  QBrushPtr from;
  QTransform transform;
  QBrushPtr made;

  template <typename Make>
  QBrushPtr get(const QBrushPtr& source, const QTransform& to, const Make& make)
  {
    if (made.isNull() || from != source || transform != to) {
      QBrushPtr brush = make();
      brush->setTransform(to);
      *this = TavTransformedBrush{source, to, std::move(brush)};
    }
    return made;
  }
};

class TavS52SymbologyCS : public TavS52Symbology {
 public:
  TavS52SymbologyCS() = default;
  // TavException "Invalid CS instruction" unless the text holds exactly one parameter.
  TavS52SymbologyCS(const QString& instruction, const TavRenderAssetsPtr& renderAssets);

  TavS52SymbologyType Type() const override { return TavS52SymbologyCommand_CS; }
  void Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
              const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
              const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context) const override;
  void PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                 const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile,
                 double encScaleFactor) override;
  // Drops the picture (and every feature's kept results) so that the procedure runs again.
  void ClearPrerenderedAssets() override;

  // Procedures.
  void processDepare02(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                       const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile, float encScaleFactor);
  void processDepval02(Int32 featureId, const TavFeaturePtr& feature, TavDepth& seabedDepth, TavDepth& leastDepth);
  QString processUdwhaz04(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                          const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile, TavDepth depthValue);
  void processSndfrm03(Int32, const TavRenderAssetsPtr&, const TavFeaturePtr&, const TavGeometryPtr&,
                       const TavBaseVectorTilePtr&) {}
  void processObstrn06(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                       const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile, bool obstrn06);
  void processWrecks04(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                       const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile);
  // A light's COLOUR codes as its attribute's toBytes gives them, read from the feature at the
  // first ask and kept for the procedure and the light's description.
  struct LightColourCodes {
    bool read = false;
    QVarLengthArray<byte, 16> codes;
    const QVarLengthArray<byte, 16>& of(const TavFeature& feature);
  };
  void processLights05(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                       const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile,
                       TavPointFlags& orientationFlag, LightColourCodes& colourCodes);
  QString getLightSymbol(const TavAttributePtr& colour) const;
  bool hasNoSectorLights(const TavFeaturePtr& feature) const;
  void processResare04(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                       const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile);
  QString processRescsp02(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                          const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile);
  void processSlcons03(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                       const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile);
  void processQualin01(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                       const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile);
  void processTopmar01(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                       const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile);

  // Shared steps.
  // m_image as image render items: area pictures only on tiles whose column plus row is odd;
  // conditional orientation turns them by m_rotation.
  void addImage(Int32 featureId, const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                const TavBaseVectorTilePtr& vectorTile, TavPointFlags orientationFlag);
  // The item's places: the geometry's list (its share taken over), or the geometry's turned list
  // under conditional orientation.
  void placeAt(TavRenderItem& item, const TavGeometryInterface& geometry, TavRenderPositionVectorPtr&& own,
               TavPointFlags orientationFlag) const;
  // m_image as hazard render items of render order 0, with depth plus the water-level offset in
  // sounding digits when the depth is valid.
  void addHazard(Int32 featureId, TavDepth depth, const TavFeaturePtr& feature, const TavRenderAssetsPtr& renderAssets,
                 const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile, TavPointFlags orientationFlag);
  void addText(Int32 featureId, const QString& text, const TavFeaturePtr& feature,
               const TavRenderAssetsPtr& renderAssets, const TavGeometryPtr& geometry,
               const TavBaseVectorTilePtr& vectorTile);
  // Null for an empty or unknown name.
  TavQImagePtr renderSymbolSvg(const QString& svgName, const TavRenderAssetsPtr& renderAssets, double scaleFactor);
  TavQImagePtr renderSymbolSvg(TavS52EncAssetId assetId, const TavRenderAssetsPtr& renderAssets, double encScaleFactor);
  // TavException "renderPatternSvginvalid pattern name:<name>" for an unknown name.
  TavQImagePtr renderPatternSvg(const QString& svgName, const TavRenderAssetsPtr& renderAssets, double encScaleFactor);

  QString m_name;
  TavQImagePtr m_image;
  TavQImagePtr m_lineImage;
  QPenPtr m_pen;
  QBrushPtr m_brush;
  bool m_processed = false;
  double m_rotation = 0.0;
  bool m_lightsector = false;
  bool m_dryingArea = false;
  bool m_renderLightSectorText = false;
  QString m_instruction;

 protected:
  // The pen a line instruction of the procedures stands for: its own, else its colour's ENC pen
  // in its style.
  static QPenPtr PenOf(TavS52SymbologyLS& line, const TavRenderAssetsPtr& renderAssets);
  // Draws the geometry with pen, brush and picture at the view's symbol scale × 256 × scale,
  // the brush's texture at its own pixel size.
  // The brush of an area pattern at scaleFactor × the view's symbol scale (as the pattern
  // instruction makes it) and the picture of a complex line at the view's symbol scale, each
  // rendered once per presentation, name and scale until the symbology assets are cleared.
  // TavException "Invalid pattern." or "Invalid line pattern name<name>" for a name the
  // presentation lacks.
  static QBrushPtr patternBrush(const TavRenderAssetsPtr& renderAssets, const QString& pattern, double scaleFactor);
  // The brush to fill with at the painter's scale m11 (a brush of 1 / m11). A pattern brush may be
  // shared (the kept pattern brushes, the symbology assets' brushes): it is never changed, a
  // scaled copy is filled with. Any other brush is its holder's own and takes the transform.
  static QBrushPtr ScaledBrush(const QBrushPtr& brush, qreal m11);
  static TavQImagePtr linePicture(const TavRenderAssetsPtr& renderAssets, const QString& line);
  static void RenderFill(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                         const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                         const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context,
                         const QPenPtr& pen, const QBrushPtr& brush, const TavQImagePtr& lineImage,
                         const TavQImagePtr& areaImage);

 private:
  struct Results {
    TavQImagePtr image;
    QPenPtr pen;
    QBrushPtr brush;
  };
  void runProcedure(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                    const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile, double encScaleFactor);
  // The results of each feature a shared object pre-rendered, for its render.
  QHash<const TavFeature*, Results> m_results;
};

using TavS52SymbologyCSPtr = QSharedPointer<TavS52SymbologyCS>;

}  // namespace TavLib
