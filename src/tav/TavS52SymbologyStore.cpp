// The process-wide S-52 symbology store.
#include "TavS52SymbologyStore.h"

#include <QMutexLocker>

#include "TavS52SymbologyCS.h"

namespace TavLib {

QSharedPointer<TavS52SymbologyStore> TavS52SymbologyStore::instance()
{
  static const QSharedPointer<TavS52SymbologyStore> store(new TavS52SymbologyStore);
  return store;
}

TavS52SymbologyPtr TavS52SymbologyStore::Get(const TavS52SymbologyStruct& instruction, TavRenderAssetsPtr)
{
  QMutexLocker lock(&m_mutex);
  const auto found = m_instructions.constFind(instruction.InstructionIndex);
  if (found != m_instructions.constEnd()) return found.value();
  const TavS52SymbologyPtr made = instruction.Command == TavS52SymbologyCommand_CS
                                      ? TavS52SymbologyPtr(new TavS52SymbologyCS)
                                      : TavS52SymbologyPtr(new TavS52Symbology);
  m_instructions.insert(instruction.InstructionIndex, made);
  return made;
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
