// One named palette of a chart's presentation, from a colour-table block: the dictionary index
// of its name, then one colour per 4 bytes (blue, green, red, alpha). Immutable once built.
#pragma once

#include <QColor>
#include <QSharedPointer>

#include <vector>

#include "TavBlock.h"

namespace TavLib {

class TavColorTable {
 public:
  // TavException "Not a color table block" for another block id. A payload under 4 bytes
  // holds no name (index -1) and no colour.
  explicit TavColorTable(const TavBlockPtr& block);

  // The colour at index; an invalid colour outside the table.
  QColor Color(int index) const;
  int Count() const { return int(m_colors.size()); }
  Int32 NameIndex() const { return m_nameIndex; }
  // The name index of a colour-table block without building the table; -1 under 4 bytes.
  static Int32 GetNameIndex(const TavBlockPtr& block);

 private:
  Int32 m_nameIndex = -1;
  std::vector<QColor> m_colors;
};

using TavColorTablePtr = QSharedPointer<TavColorTable>;

// A colour of the table, transparent (nothing drawn) without a table or for an index the table
// does not hold: colour indexes read from a file are not trusted.
inline QColor TavTableColor(const TavColorTablePtr& colors, int index)
{
  if (colors.isNull() || index < 0 || index >= colors->Count()) return QColor(Qt::transparent);
  return colors->Color(index);
}

}  // namespace TavLib
