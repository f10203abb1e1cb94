// One vector symbol table of a chart's presentation: for one theme and one kind of symbol
// (point, line or area), the SVG symbol index of each symbol name and name index.
#pragma once

#include <QHash>
#include <QSharedPointer>
#include <QString>

#include <map>

#include "TavBlock.h"
#include "TavDictionaryInterface.h"
#include "TavVectorSymbolTableHeaderStruct.h"

namespace TavLib {

class TavVectorSymbolTable {
 public:
  // TavException "Not a vector symbol table block" for another block id, the header's and the
  // records' read messages, "Error in TavVectorSymbol" for a RecordSize of 0 (the records
  // would never advance) or a HeaderSize below 4 (negative ones included).
  TavVectorSymbolTable(const TavBlockPtr& block, const TavDictionaryPtr& dictionary);

  UInt32 ThemeNameIndex() const { return m_header.ThemeNameIndex; }
  TavVectorSymbolType VectorSymbolType() const { return TavVectorSymbolType(m_header.VectorSymbolType); }
  int Count() const { return int(m_nameIndexToSvgIndexTable.size()); }
  // 0, after a debug line, for a name or name index the table does not hold.
  UInt32 GetSvgIndex(UInt32 nameIndex) const;
  UInt32 GetSvgIndex(const QString& name) const;

 private:
  TavVectorSymbolTableHeaderStruct m_header;
  std::map<UInt32, UInt32> m_nameIndexToSvgIndexTable;
  QHash<QString, UInt32> m_nameToSvgIndexTable;
};

using TavVectorSymbolTablePtr = QSharedPointer<TavVectorSymbolTable>;

}  // namespace TavLib
