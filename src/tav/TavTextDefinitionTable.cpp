// Reading text-definitions blocks and building text fonts and pens.
#include "TavTextDefinitionTable.h"

#include <QBuffer>

#include <QImage>
#include <QPen>

#include "TavException.h"
#include "TavLittleEndian.h"

namespace TavLib {

namespace {

const char* const TEXT_HEADER_ERROR = "Error reading Text Definition Block Header.";

// isBold counts only for a definition whose FontStyle is 0, and pointSize only for one without an
// explicit size.
struct SarnovaFont {
  QString family;
  int pointSize;
  bool isBold;
};

const std::vector<SarnovaFont>& Fonts()
{
  // Built once, on first use. Definitions store positions in this list, so its order is fixed and
  // its length must stay equal to FontCount: 2 entries, then 14 sizes twice, make 30. Each size
  // has its regular face at an even position and its bold one after it, so 6 is size 23 regular
  // and 7 is size 23 bold.
  static const std::vector<SarnovaFont> fonts = [] {
    std::vector<SarnovaFont> f{{QString(), 0, false}, {"Myriad Pro", 12, true}};
    for (int size : {19, 22, 23, 26, 28, 35, 43, 51, 60, 81, 96, 103, 136, 181}) {
      f.push_back({"Myriad Pro", size, false});
      f.push_back({"Myriad Pro", size, true});
    }
    return f;
  }();
  return fonts;
}

QPenPtr TextPen(const QColor& color)
{
  // A width of 0 makes a cosmetic pen, one pixel wide whatever the painter's scale.
  QPenPtr pen(new QPen(QBrush(color, Qt::SolidPattern), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  return pen;
}

QFont::Weight WeightOf(byte style)
{
  static const QFont::Weight weights[] = {QFont::Light, QFont::Normal, QFont::DemiBold, QFont::Bold, QFont::Black};
  // The mask leaves 0 to 7 but there are only five weights, hence the test before indexing. Style
  // 0x93 gives code 3, Bold; its other bits are handled in GetFont.
  const int code = style & TavTextStyle_WeightMask;
  if (code > 4) throw TavException(QString("Bad font style: %1").arg(int(style)));
  return weights[code];
}

}  // namespace

TavTextDefinitionTable::TavTextDefinitionTable(const TavBlockPtr& block)
{
  if (block.isNull() || block->blockId() != TavBlockId_TextDefinitions)
    throw TavException("Not a text definitions table block");
  const TavQBufferPtr buffer = block->Buffer();
  m_header = TavTextDefinitionBlockHeaderStruct(buffer);
  // Must precede the division below, which a TextDefinitionSize of 0 would break.
  if (m_header.HeaderSize < 4 || m_header.TextDefinitionSize <= 0) throw TavException(TEXT_HEADER_ERROR);
  // An estimate for reserving memory: a 96-byte buffer with a 12-byte header and 28-byte records
  // gives 84 / 28 = 3.
  m_definitionsCount = Int32((buffer->size() - Int64(m_header.HeaderSize)) / m_header.TextDefinitionSize);
  if (m_definitionsCount > 0) m_definitions.reserve(size_t(m_definitionsCount));
  while (!buffer->atEnd()) m_definitions.emplace_back(buffer, m_header.TextDefinitionSize);
  // The number actually read replaces the estimate, so GetFont's bound agrees with Count().
  m_definitionsCount = Int32(m_definitions.size());
}

QFontPtr TavTextDefinitionTable::GetFont(Int32 index, int displayPixelsPerMeter) const
{
  if (index < 0 || index >= m_definitionsCount) return QFontPtr();
  const TavTextDefinitionStruct& d = m_definitions[size_t(index)];
  // An unknown index falls back to entry 0, whose empty family and size 0 leave the choice to Qt's
  // defaults unless the definition has its own size.
  const bool known = d.SarnovaFont >= 0 && d.SarnovaFont < FontCount;
  const SarnovaFont& entry = Fonts()[known ? size_t(d.SarnovaFont) : 0];
  int pointSize = entry.pointSize;
  if (d.DovraFontSize >= 1) {
    // Scales the size by pixels per point and cuts the fraction: 3780 pixels per metre is about
    // 1.333 a point, so size 10 gives 13. Without a display resolution, the default image's takes
    // its place.
    pointSize = displayPixelsPerMeter > 0 ? int(displayPixelsPerMeter * PointsPerMeter * d.DovraFontSize)
                                          : int(d.DovraFontSize * getDotsPerInch());
  }
  QFontPtr font(new QFont(entry.family, pointSize, -1, false));
  // FontSpacing is in tenths of a pixel, so -15 draws letters 1.5 pixels closer; 0 keeps the
  // font's own spacing.
  const double spacing = d.FontSpacing * 0.1;
  if (spacing != 0.0) font->setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  // Style 0 takes the entry's boldness. With the 0x80 bit the style alone decides, so 0x80 by
  // itself is Light even for a bold entry. Other nonzero styles change nothing.
  if (d.FontStyle == 0) {
    if (entry.isBold) font->setWeight(QFont::Bold);
  } else if ((d.FontStyle & TavTextStyle_Dovra) != 0) {
    font->setWeight(WeightOf(d.FontStyle));
    if ((d.FontStyle & TavTextStyle_Italic) != 0) font->setItalic(true);
    if ((d.FontStyle & TavTextStyle_Underline) != 0) font->setUnderline(true);
    if ((d.FontStyle & TavTextStyle_Overline) != 0) font->setOverline(true);
  }
  return font;
}

QPenPtr TavTextDefinitionTable::GetPen(Int32 index, const TavColorTablePtr& colors) const
{
  if (index < 0 || index >= Count()) return QPenPtr();
  const int c = m_definitions[size_t(index)].ColorIndex;
  return TextPen(TavTableColor(colors, c));
}

QPenPtr TavTextDefinitionTable::GetOutlinePen(Int32 index, const TavColorTablePtr& colors) const
{
  // The index is tested first because the thickness is read from that very definition.
  if (index < 0 || index >= Count() || m_definitions[size_t(index)].OutlineThickness == 0) return QPenPtr();
  const int c = m_definitions[size_t(index)].OutlineColorIndex;
  return TextPen(TavTableColor(colors, c));
}

TavTextDefinitionStruct TavTextDefinitionTable::TextDefinition(Int32 index) const
{
  if (index < 0 || index >= Count()) throw TavException("Index is out of bounds.");
  return m_definitions[size_t(index)];
}

Int32 TavTextDefinitionTable::GetNameIndex(const TavBlockPtr& block)
{
  const QByteArray data = block.isNull() ? QByteArray() : block->data();
  // The field ends at byte 8. A stored 0xFFFFFFFF also comes back as -1, so callers cannot tell it
  // from a short or null block.
  if (data.size() < 8) return -1;
  return TavLittleEndian::I32(reinterpret_cast<const byte*>(data.constData()) + 4);
}

double TavTextDefinitionTable::getDotsPerInch()
{
  // Kept for its default resolution only; being static, it is created once and shared by later
  // calls.
  static const QImage image(1, 1, QImage::Format_RGB32);
  return image.dotsPerMeterX() * PointsPerMeter;
}

}  // namespace TavLib
