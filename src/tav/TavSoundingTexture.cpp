// Drawing and laying out the sounding digit texture.
#include "TavSoundingTexture.h"

#include <QPainter>

#include "TavDynamicTextureMap.h"
#include "TavPaintedImage.h"
#include "TavPresentation.h"

namespace TavLib {

namespace {

// The smallest power of two strictly above value; 1 for nothing.
int next2powerAbove(int value) { return value <= 0 ? 1 : TavDynamicTextureMap::next2power(value + 1); }

QPenPtr copyOf(const QPenPtr& pen) { return pen.isNull() ? QPenPtr() : QPenPtr::create(*pen); }

}  // namespace

TavSoundingTexture::TavSoundingTexture(TavPresentation& presentation, Int32 textIndex, float scaleFactor,
                                       QPenPtr foregroundPen, QPenPtr outlinePen)
{
  init(presentation, textIndex, scaleFactor, std::move(foregroundPen), std::move(outlinePen));
}

void TavSoundingTexture::init(TavPresentation& presentation, Int32 textIndex, float scaleFactor, QPenPtr foregroundPen,
                              QPenPtr outlinePen)
{
  const QString characters(Characters);
  const TavDynamicTextureMapPtr digits =
      presentation.GetTextureMappedCharacters(characters, textIndex, scaleFactor, copyOf(foregroundPen), copyOf(outlinePen));
  const TavDynamicTextureMapPtr subscripts = presentation.GetTextureMappedCharacters(
      characters, textIndex, double(scaleFactor * TavPresentation::DepthSoundingSubscriptRatio), copyOf(foregroundPen),
      copyOf(outlinePen));
  compose(*digits->GetImage(), [&](const QString& c) { return digits->GetTextureInfo(c); }, *subscripts->GetImage(),
          [&](const QString& c) { return subscripts->GetTextureInfo(c); });
}

QSize TavSoundingTexture::TextureSize(const QSize& digits, const QSize& subscripts)
{
  return QSize(TavDynamicTextureMap::next2power(std::max(digits.width(), subscripts.width())),
               next2powerAbove(digits.height() + subscripts.height()));
}

void TavSoundingTexture::compose(const QImage& digits, const CellLookup& digitCells, const QImage& subscripts,
                                 const CellLookup& subscriptCells)
{
  const QSize size = TextureSize(digits.size(), subscripts.size());
  TavPaintedImage composed(size.width(), size.height(), QImage::Format_ARGB32);
  composed.canvas().fill(Qt::transparent);
  const int subscriptTop = digits.height() + 1;
  {
    QPainter painter(&composed.canvas());
    painter.drawImage(0, 0, digits);
    painter.drawImage(0, subscriptTop, subscripts);
  }
  m_image = TavQImagePtr::create(composed.Keep());
  for (int i = 0; i < Count; ++i) {
    const QString character(QChar::fromLatin1(Characters[i]));
    m_digitCells[i] = digitCells(character);
    TavSoundingsTextureInfo cell = subscriptCells(character);
    cell.OriginY += subscriptTop;
    m_subscriptCells[i] = cell;
  }
  m_composed = true;
}

int TavSoundingTexture::slot(const QString& character)
{
  if (character.size() != 1) return -1;
  const char16_t c = character.front().unicode();
  if (c >= u'0' && c <= u'9') return int(c - u'0');
  return c == u'-' ? 10 : -1;
}

bool TavSoundingTexture::HasTextureInfo(const QString& character, bool) const
{
  return m_composed && slot(character) >= 0;
}

TavSoundingsTextureInfo TavSoundingTexture::GetTextureInfo(const QString& character, bool subscript) const
{
  const int i = slot(character);
  if (!m_composed || i < 0) return TavSoundingsTextureInfo();
  return subscript ? m_subscriptCells[i] : m_digitCells[i];
}

}  // namespace TavLib
