// The digit texture of depth soundings: the eleven characters "0123456789-" drawn once for one
// text definition, scale and pair of pens, full size in a top row and at the subscript ratio
// in a row below it (the fractional digits), in one picture whose sides are powers of two,
// with every character's cell in each row. Complete when constructed.
#pragma once

#include <QSharedPointer>
#include <QString>

#include <functional>

#include "TavQtPointers.h"
#include "TavSoundingsTextureInfo.h"
#include "TavTypes.h"

namespace TavLib {

class TavPresentation;

class TavSoundingTexture {
 public:
  static constexpr const char* Characters = "0123456789-";
  // The cell of one character in a drawn row.
  using CellLookup = std::function<TavSoundingsTextureInfo(const QString&)>;

  TavSoundingTexture(TavPresentation& presentation, Int32 textIndex, float scaleFactor, QPenPtr foregroundPen,
                     QPenPtr outlinePen);

  // Draws both rows through the presentation's character atlases; the pens are copied.
  void init(TavPresentation& presentation, Int32 textIndex, float scaleFactor, QPenPtr foregroundPen,
            QPenPtr outlinePen);
  // Puts the digit row at the top and the subscript row one pixel below it; the subscript
  // cells move down by the digit row's height plus one.
  void compose(const QImage& digits, const CellLookup& digitCells, const QImage& subscripts,
               const CellLookup& subscriptCells);

  // Width: the power of two not below the wider row; height: the power of two strictly
  // above both rows together (1 for nothing).
  static QSize TextureSize(const QSize& digits, const QSize& subscripts);

  TavQImagePtr GetImage() const { return m_image; }
  bool HasTextureInfo(const QString& character, bool subscript) const;
  // All zero for a character outside the set.
  TavSoundingsTextureInfo GetTextureInfo(const QString& character, bool subscript) const;

 private:
  // The character's place in Characters; -1 for any other text.
  static int slot(const QString& character);

  static constexpr int Count = 11;  // the characters of Characters
  TavQImagePtr m_image;
  // each character's cell by its place in Characters, asked for every digit of every sounding
  bool m_composed = false;
  TavSoundingsTextureInfo m_digitCells[Count];
  TavSoundingsTextureInfo m_subscriptCells[Count];
};

using TavSoundingTexturePtr = QSharedPointer<TavSoundingTexture>;

}  // namespace TavLib
