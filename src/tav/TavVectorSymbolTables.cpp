// The vector symbol tables by symbol type.
#include "TavVectorSymbolTables.h"

#include <stdexcept>

#include "TavException.h"

namespace TavLib {

void TavVectorSymbolTables::Add(const TavVectorSymbolTablePtr& table)
{
  if (m_tables.size() < 1) m_tables.resize(3);
  const int type = table.isNull() ? 0 : int(table->VectorSymbolType());
  if (type < 1 || type > 3) throw TavException("Unknown vector symbol type!");
  m_tables[size_t(type - 1)] = table;
}

void TavVectorSymbolTables::Add(const TavBlockPtr& block, const TavDictionaryPtr& dictionary)
{
  Add(TavVectorSymbolTablePtr(new TavVectorSymbolTable(block, dictionary)));
}

UInt32 TavVectorSymbolTables::GetSvgIndex(TavVectorSymbolType type, const QString& name) const
{
  if (int(type) < 1 || int(type) > 3) throw std::out_of_range("vector symbol type");
  const TavVectorSymbolTablePtr& t = m_tables.at(size_t(type - 1));
  if (t.isNull()) throw TavException("There are no vector symbols present!");
  return t->GetSvgIndex(name);
}

TavVectorSymbolTablePtr TavVectorSymbolTables::table(TavVectorSymbolType type) const
{
  if (int(type) < 1 || int(type) > 3) return {};
  return m_tables[size_t(type - 1)];
}

TavVectorSymbolTablePtr TavVectorSymbolTables::first() const
{
  for (const TavVectorSymbolTablePtr& t : m_tables)
    if (!t.isNull()) return t;
  return {};
}

}  // namespace TavLib
