// A character atlas drawn at run time: every character of a string drawn once, in one row,
// into a picture whose sides are powers of two, with each character's rectangle, so that
// sounding labels copy rectangles instead of drawing text. Complete when constructed.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QSharedPointer>
#include <QString>

#include "TavQtPointers.h"
#include "TavSoundingsTextureInfo.h"

namespace TavLib {

using QFontPtr = QSharedPointer<QFont>;

class TavDynamicTextureMap {
 public:
  // The blank atlas: 2 x 2 pixels, every character at (0, 0, 1, 1, 0).
  explicit TavDynamicTextureMap(const QString& characters);
  // Drawn with the font (fontMetrics belong to it) and the text pen, outlined with outlinePen
  // unless it is null; the blank atlas when drawing fails.
  TavDynamicTextureMap(const QString& characters, QFontPtr font, QFontMetrics& fontMetrics, QPenPtr foregroundPen,
                       QPenPtr outlinePen);

  TavQImagePtr GetImage() const { return m_image; }
  bool HasTextureInfo(const QString& character) const { return m_charMap.contains(character); }
  // An all-zero entry for a string without one.
  TavTextureInfo GetTextureInfo(const QString& character) const { return m_charMap.value(character); }

  // The smallest power of two not below value; 1 up to 1.
  static int next2power(int value);
  static int charactersPerRow(const QString& characters);

  // Atlas pictures start with this pixel value (alpha 0), not 0.
  static constexpr unsigned BlankPixel = 19;

 private:
  void init(const QString& characters, QFontPtr font, QFontMetrics& fontMetrics, QPenPtr foregroundPen,
            QPenPtr outlinePen);
  void createBlankMap(const QString& characters);

  TavQImagePtr m_image;
  QHash<QString, TavSoundingsTextureInfo> m_charMap;
};

using TavDynamicTextureMapPtr = QSharedPointer<TavDynamicTextureMap>;

}  // namespace TavLib
