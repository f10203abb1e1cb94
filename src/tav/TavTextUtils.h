// Text helpers shared by the frame, the render items and the S-52 text instructions: text
// rectangles and anchors under a text definition, alignment flags, stripping a delimited
// string, and text images with a one-pixel outline.
#pragma once

#include <QFont>
#include <QRect>
#include <QRectF>
#include <QString>

#include "TavPoints.h"
#include "TavQtPointers.h"
#include "TavTextDefinitionBlockHeaderStruct.h"
#include "TavTextDefinitionTable.h"

namespace TavLib {

class TavTextUtils {
 public:
  // The metrics' bounding rectangle of the text, bounded again within itself, grown by padding
  // on every side.
  static QRect GetTextRectangle(const QString& text, const QFontMetricsPtr& metrics, int padding);
  // Where the text is anchored under the definition's justification and offsets; TavException
  // "invalid text justification" for a justification other than 0, 1 and 2.
  static TavPixelPoint GetTextAnchor(const QString& text, const QFontMetricsPtr& metrics,
                                     const TavTextDefinitionStruct& definition);
  static TavPixelPoint GetTextAnchor(const QString& text, const QRect& textRect, const QFontMetricsPtr& metrics,
                                     const TavTextDefinitionStruct& definition);
  // One text by its characters' address and length: `held` keeps its block alive, so no other
  // text stands at that address (the quick test of a thread's slots that hold their texts).
  static bool SameHeldText(const QString& held, const QString& text)
  {
    return held.constData() == text.constData() && held.size() == text.size();
  }
  // Qt alignment flags of the file's horizontal and vertical justification codes.
  static int ToQtAlignment(byte horizontal, byte vertical);
  // The part of source between the first and the last delimiter.
  static QString StringStrip(const QString& source, const QString& delimiter);
  // The text drawn into a transparent image of the rectangle's size, first with the outline
  // pen at the eight one-pixel offsets when there is one.
  static TavQImagePtr getTextImage(const QString& text, const QFontPtr& font, const QPenPtr& foregroundPen,
                                   const QPenPtr& outlinePen, const QRectF& rect, int flags);
  // The text drawn into a transparent image fitted to it; 2 pixels wider and higher with an
  // outline pen.
  static TavQImagePtr getTextImage(const QString& text, const QFontPtr& font, const QFontMetricsPtr& metrics,
                                   const QPenPtr& foregroundPen, const QPenPtr& outlinePen);
};

}  // namespace TavLib
