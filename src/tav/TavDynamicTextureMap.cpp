// Character atlases: the single-row layout, drawing with and without an outline, and the blank
// atlas that stands in when drawing fails.
#include "TavDynamicTextureMap.h"

#include <QPainter>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "TavPaintedImage.h"

namespace TavLib {

namespace {

// The layout of one atlas row; an outline takes a pixel on each side of every character.
struct Layout {
  int startX;
  int baseline;
  int between;
  int extraHeight;
  int originXAdjust;
  int widthAdjust;
  int characterWidthAdjust;
  int fontHeight;
};

Layout layoutFor(const QFontMetrics& metrics, const QPen* outline)
{
  const int ascent = metrics.ascent();
  if (outline == nullptr) return {0, ascent, 2, 0, 0, 0, 0, ascent};
  return {1, ascent + 1, std::max(4, 2 * (outline->width() + 1)), 2, -1, 3, 2, ascent + 2};
}

int characterWidth(const QFontMetrics& metrics, QChar c)
{
  const QRect r = metrics.boundingRect(QString(c));
  return r.right() - r.left() + 1;
}

TavQImagePtr blankPicture(int width, int height)
{
  TavQImagePtr image(new QImage(width, height, QImage::Format_ARGB32_Premultiplied));
  image->fill(TavDynamicTextureMap::BlankPixel);
  return image;
}

// The eight places around (x, b) where the outline is drawn, in drawing order.
const int OUTLINE_OFFSETS[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

}  // namespace

TavDynamicTextureMap::TavDynamicTextureMap(const QString& characters) { createBlankMap(characters); }

TavDynamicTextureMap::TavDynamicTextureMap(const QString& characters, QFontPtr font, QFontMetrics& fontMetrics,
                                           QPenPtr foregroundPen, QPenPtr outlinePen)
{
  try {
    init(characters, font, fontMetrics, foregroundPen, outlinePen);
  } catch (...) {
    m_charMap.clear();
    createBlankMap(characters);
  }
}

void TavDynamicTextureMap::init(const QString& characters, QFontPtr font, QFontMetrics& fontMetrics,
                                QPenPtr foregroundPen, QPenPtr outlinePen)
{
  if (font.isNull() || foregroundPen.isNull()) throw std::invalid_argument("an atlas needs a font and a pen");
  const Layout layout = layoutFor(fontMetrics, outlinePen.data());
  // each character measured once: a measure lays the character out anew
  std::vector<int> widths;
  widths.reserve(size_t(characters.size()));
  int sum = 0;
  for (QChar c : characters) sum += widths.emplace_back(characterWidth(fontMetrics, c));
  sum += layout.between * std::max<int>(0, int(characters.size()) - 1);
  // kept as its pixels alone once painted
  TavPaintedImage atlas(next2power(sum), next2power(fontMetrics.height() + layout.extraHeight),
                        QImage::Format_ARGB32_Premultiplied);
  atlas.canvas().fill(BlankPixel);
  QPainter painter(&atlas.canvas());
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setFont(*font);
  int x = layout.startX;
  for (qsizetype i = 0; i < characters.size(); ++i) {
    const QString text(characters[i]);
    const int w = widths[size_t(i)];
    if (!outlinePen.isNull()) {
      painter.setPen(*outlinePen);
      for (const auto& o : OUTLINE_OFFSETS) painter.drawText(QPoint(x + o[0], layout.baseline + o[1]), text);
    }
    painter.setPen(*foregroundPen);
    painter.drawText(QPoint(x, layout.baseline), text);
    m_charMap.insert(text, TavSoundingsTextureInfo(x + layout.originXAdjust, 1, w + layout.widthAdjust,
                                                   layout.fontHeight, w + layout.characterWidthAdjust));
    x += w + layout.between;
  }
  painter.end();
  m_image = TavQImagePtr::create(atlas.Keep());
}

void TavDynamicTextureMap::createBlankMap(const QString& characters)
{
  m_image = blankPicture(2, 2);
  for (QChar c : characters) m_charMap.insert(QString(c), TavSoundingsTextureInfo(0, 0, 1, 1, 0));
}

int TavDynamicTextureMap::next2power(int value)
{
  int power = 1;
  while (power < value && power < (1 << 30)) power <<= 1;
  return power;
}

int TavDynamicTextureMap::charactersPerRow(const QString& characters)
{
  const int n = int(characters.size());
  if (n <= 1) return n;
  for (int i = 2; i <= n - 1; ++i)
    if (n < (i * i) / 2) return i;
  return n;
}

}  // namespace TavLib
