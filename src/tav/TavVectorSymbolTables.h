// The vector symbol tables of the current theme: one slot each for point, line and area
// symbols.
#pragma once

#include <vector>

#include "TavVectorSymbolTable.h"

namespace TavLib {

class TavVectorSymbolTables {
 public:
  TavVectorSymbolTables() : m_tables(3) {}

  // Puts the table into the slot of its type, replacing the one there; TavException "Unknown
  // vector symbol type!" for a type outside 1 to 3.
  void Add(const TavVectorSymbolTablePtr& table);
  void Add(const TavBlockPtr& block, const TavDictionaryPtr& dictionary);

  // std::out_of_range for a type outside 1 to 3; TavException "There are no vector symbols
  // present!" when that slot is empty.
  UInt32 GetSvgIndex(TavVectorSymbolType type, const QString& name) const;
  // The table of the type, null for an empty slot or another type.
  TavVectorSymbolTablePtr table(TavVectorSymbolType type) const;
  // The first table in slot order, null when every slot is empty.
  TavVectorSymbolTablePtr first() const;

 private:
  std::vector<TavVectorSymbolTablePtr> m_tables;
};

using TavVectorSymbolTablesPtr = QSharedPointer<TavVectorSymbolTables>;

}  // namespace TavLib
