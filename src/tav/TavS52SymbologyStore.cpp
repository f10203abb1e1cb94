// The process-wide S-52 symbology store.
#include "TavS52SymbologyStore.h"

#include <QMutexLocker>

namespace TavLib {

QSharedPointer<TavS52SymbologyStore> TavS52SymbologyStore::instance()
{
  static const QSharedPointer<TavS52SymbologyStore> store(new TavS52SymbologyStore);
  return store;
}

void TavS52SymbologyStore::Clear()
{
  QMutexLocker lock(&m_mutex);
  m_instructions.clear();
}

int TavS52SymbologyStore::Count()
{
  QMutexLocker lock(&m_mutex);
  return int(m_instructions.size());
}

}  // namespace TavLib
