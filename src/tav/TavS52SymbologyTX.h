// The S-52 TX instruction, TX(STRING,HJUST,VJUST,SPACE,'CHARS',XOFFS,YOFFS,COLOUR,DISPLAY): the
// value of one feature attribute, or a literal text, placed as one text render item per feature
// and tile. Its parameters, font and pens are settled once; the text per feature.
#pragma once

#include <QFont>
#include <QHash>
#include <QMutex>
#include <QString>

#include "TavEncAttributeAcronym.h"
#include "TavS52Symbology.h"
#include "TavS52SymbologyStruct.h"

namespace TavLib {

class RenderTextInfo;

// The S-52 CHARS parameter; only the size takes part in drawing.
struct TextCharacterSpecification {
  byte m_style = 0;
  byte m_weight = 5;
  byte m_width = 1;
  byte m_size = 10;
};

enum FontWeight : byte { FontWeight_Light = 4, FontWeight_Medium = 5, FontWeight_Bold = 6 };

class TavS52SymbologyTX : public TavS52Symbology {
 public:
  TavS52SymbologyTX() = default;
  // TavException "Invalid TX instruction" followed by the text unless there are exactly 9
  // parameters; "Invalid colour index." for a negative colour index.
  TavS52SymbologyTX(const QString& instruction, const TavRenderAssetsPtr& renderAssets);
  // With the attribute code already known; the count message without the text.
  TavS52SymbologyTX(const QString& instruction, const TavRenderAssetsPtr& renderAssets, TavEncAttributeAcronym acronym);

  TavS52SymbologyType Type() const override { return TavS52SymbologyCommand_TX; }
  void Render(QPainter&, double, const TavRenderAssetsPtr&, const TavFeaturePtr&, const TavGeometryPtr&,
              const TavTileRenderAssetsPtr&, const TavContextPtr&) const override
  {
  }
  void PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                 const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile,
                 double encScaleFactor) override;
  void ClearPrerenderedAssets() override {}

  // The text shown for the feature with the format (empty: the attribute's own text); empty
  // when there is none to show.
  QString GetText(const QString& format, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature);
  // A literal text placed as it is (the light descriptions): never parsed as parameters.
  void SetLiteralText(const QString& text);

  // The S-57 seabed names of NATSUR codes; empty for any other code.
  static QString toNatureOfSeabedAbbreviated(int code);

  QString m_instruction;
  QString m_text;
  byte m_horizontalJustification = 0;
  byte m_verticalJustification = 0;
  byte m_characterSpacing = 0;
  TextCharacterSpecification m_characterSpecification;
  sbyte m_xoffset = 0;
  sbyte m_yoffset = 0;
  Int16 m_colourIndex = -1;
  sbyte m_textGrouping = -1;
  TavEncAttributeAcronym m_acronym = TavEncAttributeAcronym_UNKNOWN;
  QFontPtr m_font;
  QPenPtr m_foregroundPen;
  QPenPtr m_outlinePen;

 protected:
  // Parameters from index i on: justifications, spacing, CHARS, offsets, colour, group; then the
  // font and pens.
  void init(const QStringList& parameters, const TavRenderAssetsPtr& renderAssets, int i);
  void CreateRenderItem(Int32 featureId, const QString& format, const TavRenderAssetsPtr& renderAssets,
                        const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                        const TavBaseVectorTilePtr& vectorTile);

 private:
  // The text placement for the text, shared with the features before that showed the same text
  // with the same parameters (a chart repeats its depths and names); made anew, and kept,
  // when none is kept or the font, a pen or a parameter changed.
  // The reference is the thread's kept one, good until its next call.
  const QSharedPointer<RenderTextInfo>& placement(const QString& text, int horizontal, int vertical);
  // The same from the instruction's table, under its lock; `same` tells a kept placement fit.
  template <typename Same>
  QSharedPointer<RenderTextInfo> sharedPlacement(const QString& text, int horizontal, int vertical, const Same& same);

  bool m_literal = false;
  QMutex m_placementsMutex;  // an instruction of the store is shared by the threads that pre-render
  QHash<QString, QSharedPointer<RenderTextInfo>> m_placements;
};

}  // namespace TavLib
