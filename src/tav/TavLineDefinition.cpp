// Reading line-definitions blocks and building line pens.
#include "TavLineDefinition.h"

#include <QBuffer>

#include <QPen>

#include "TavDefinitionBlockHeaderBase.h"
#include "TavException.h"

namespace TavLib {

namespace {

// Reads a block of line definitions into a list and makes Qt pens from its entries. Create runs
// once, at construction, and GetPen and GetBackgroundPen then look an entry up through at, build a
// solid pen with MakePen and add a line pattern where one applies. Both return a null pointer when
// the entry lacks that part, so callers must check before drawing.
const char* const LINE_HEADER_ERROR = "Error reading Line Defintion Block Header.";

QPenPtr MakePen(const TavColorTablePtr& colors, int colorIndex, Int32 thickness, float scaleFactor)
{
  QPenPtr pen(new QPen(TavTableColor(colors, colorIndex)));
  // Width 0 is Qt's cosmetic pen, one pixel wide at any zoom, so thickness 1 ignores the scale.
  // Thickness 3 at scale 0.01 gives 3 * 256 * 0.01 = 7.68.
  pen->setWidthF(thickness == 1 ? 0.0 : qreal(float(thickness) * 256.0f * scaleFactor));
  pen->setStyle(Qt::SolidLine);
  pen->setJoinStyle(Qt::RoundJoin);
  return pen;
}

}  // namespace

TavLineDefinition::TavLineDefinition(const TavBlockPtr& block) : m_lineDefinitions(Create(block)) {}

std::vector<TavLineDefinitionStruct> TavLineDefinition::Create(const TavBlockPtr& block)
{
  if (block.isNull() || block->blockId() != TavBlockId_LineDefinitions)
    throw TavException("Not a line definition block");
  const TavQBufferPtr buffer = block->Buffer();
  const TavLineDefinitionBlockHeaderStruct header(buffer, TavLineDefinitionBlockHeaderStruct::StoredSize);
  if (header.DefinitionSize <= 0) throw TavException(LINE_HEADER_ERROR);  // would never advance
  std::vector<TavLineDefinitionStruct> definitions;
  // This is only an estimate to save reallocations; the loop reads until the buffer ends. A
  // 200-byte buffer with a 20-byte header and 12-byte definitions reserves 15, and a header larger
  // than the buffer reserves nothing.
  const Int64 reserve = (buffer->size() - Int64(header.HeaderSize)) / header.DefinitionSize;
  if (reserve > 0 && reserve <= buffer->size()) definitions.reserve(size_t(reserve));
  while (!buffer->atEnd()) definitions.emplace_back(buffer, header.DefinitionSize);
  return definitions;
}

TavLineDefinitionStruct TavLineDefinition::at(int index) const
{
  // The check comes before the conversion to size_t, where a negative index would become a huge
  // one.
  if (index < 0 || index >= Count()) throw TavException("Index is out of bounds.");
  return m_lineDefinitions[size_t(index)];
}

QPenPtr TavLineDefinition::GetPen(int index, const TavColorTablePtr& colors, float scaleFactor) const
{
  const TavLineDefinitionStruct d = at(index);
  if (!d.HasForeground()) return QPenPtr();
  QPenPtr pen = MakePen(colors, d.ColorIndex, d.Thickness, scaleFactor);
  // Without pattern definitions the pen simply stays solid.
  if (!m_linePatternDefinitions.isNull() && d.HasLinePattern())
    m_linePatternDefinitions->SetPatternToPen(d.LinePatternIndex, pen);
  return pen;
}

QPenPtr TavLineDefinition::GetBackgroundPen(int index, const TavColorTablePtr& colors, float scaleFactor) const
{
  const TavLineDefinitionStruct d = at(index);
  if (!d.HasBackground()) return QPenPtr();
  QPenPtr pen = MakePen(colors, d.BackgroundColorIndex, d.BackgroundThickness, scaleFactor);
  // The background pattern needs both its flag and an index other than 0xFFFF; otherwise the pen
  // stays solid.
  if (!m_linePatternDefinitions.isNull() && (d.Flags & TavLineDefinitionFlags_BackgroundPattern) != 0 &&
      d.BackgroundPatternIndex != 0xFFFF)
    m_linePatternDefinitions->SetPatternToPen(d.BackgroundPatternIndex, pen);
  return pen;
}

}  // namespace TavLib
