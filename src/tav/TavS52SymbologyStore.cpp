// The process-wide S-52 symbology store.
#include "TavS52SymbologyStore.h"

#include <QMutexLocker>

#include <array>

#include "TavException.h"
#include "TavPresentation.h"
#include "TavS52SymbologyFactory.h"
#include "TavThreadOwn.h"

namespace TavLib {

const QSharedPointer<TavS52SymbologyStore>& TavS52SymbologyStore::instance()
{
  static const QSharedPointer<TavS52SymbologyStore> store(new TavS52SymbologyStore);
  return store;
}

const TavDictionaryPtr& TavS52SymbologyStore::DictionaryOf(const TavRenderAssetsPtr& renderAssets)
{
  static const TavDictionaryPtr none;
  if (renderAssets.isNull() || renderAssets->presentation().isNull()) return none;
  return renderAssets->presentation()->m_dictionary;
}

TavS52SymbologyPtr TavS52SymbologyStore::GetShared(const Key& key, const TavDictionaryPtr& dictionary,
                                                   const TavS52SymbologyStruct& instruction,
                                                   const TavRenderAssetsPtr& renderAssets)
{
  QMutexLocker lock(&m_mutex);
  const auto found = m_store.constFind(key);
  if (found != m_store.constEnd()) return found.value();
  const TavS52SymbologyPtr made = TavS52SymbologyFactory::Create(instruction, renderAssets);
  m_store.insert(key, made);
  if (!dictionary.isNull() && !m_dictionaries.contains(dictionary)) m_dictionaries.append(dictionary);
  return made;
}

const TavS52SymbologyPtr& TavS52SymbologyStore::Get(const TavS52SymbologyStruct& instruction,
                                                    const TavRenderAssetsPtr& renderAssets)
{
  // Every feature asks its instructions at each pre-render and render: a thread answers the
  // entries it asked before from its own mirror, a table of slots each holding the last entry
  // whose key falls on it (a chart's features use a few hundred instructions at most). The
  // mirror holds only entries of the shared table of its generation, whose dictionaries the
  // table holds, so no other dictionary can stand at a mirrored address until a Clear, which
  // makes the mirror stale. Answering by reference spares each request two atomic count
  // changes on an object every thread shares.
  constexpr size_t Slots = 512;
  struct Slot {
    Key key{0, 0};
    bool filled = false;
    TavS52SymbologyPtr object;
  };
  struct Mirror {
    const TavS52SymbologyStore* store = nullptr;
    quint64 generation = 0;
    std::array<Slot, Slots> entries;
    TavS52SymbologyPtr last;  // an answer the mirror may not keep
  };
  Mirror& mirror = TavThreadOwn<Mirror>();
  const quint64 generation = m_generation.load(std::memory_order_acquire);
  if (mirror.store != this || mirror.generation != generation) {
    mirror.entries.fill(Slot());
    mirror.last.reset();
    mirror.store = this;
    mirror.generation = generation;
  }
  const TavDictionaryPtr& dictionary = DictionaryOf(renderAssets);
  const Key key{quintptr(dictionary.data()), instruction.InstructionIndex};
  Slot& slot = mirror.entries[(key.index * 2654435761u ^ UInt32(key.dictionary >> 4)) % Slots];
  if (slot.filled && slot.key == key) return slot.object;
  TavS52SymbologyPtr object = GetShared(key, dictionary, instruction, renderAssets);
  // a mirror made stale meanwhile keeps nothing of the table before the Clear
  if (m_generation.load(std::memory_order_acquire) == generation) {
    slot = Slot{key, true, std::move(object)};
    return slot.object;
  }
  mirror.last = std::move(object);
  return mirror.last;
}

TavS52SymbologyPtr TavS52SymbologyStore::Get(const TavS52SymbologyStruct& instruction,
                                             const TavRenderAssetsPtr& renderAssets) const
{
  const Key key{quintptr(DictionaryOf(renderAssets).data()), instruction.InstructionIndex};
  QMutexLocker lock(&m_mutex);
  const auto found = m_store.constFind(key);
  if (found == m_store.constEnd()) throw TavException("Instruction not part of the store");
  return found.value();
}

void TavS52SymbologyStore::Clear()
{
  QMutexLocker lock(&m_mutex);
  m_generation.fetch_add(1, std::memory_order_acq_rel);
  m_store.clear();
  m_dictionaries.clear();
  m_failures.clear();
}

void TavS52SymbologyStore::ClearPrerenderedAssets()
{
  QList<TavS52SymbologyPtr> objects;
  {
    QMutexLocker lock(&m_mutex);
    objects = m_store.values();
  }
  for (const TavS52SymbologyPtr& object : objects)
    if (!object.isNull()) object->ClearPrerenderedAssets();
}

int TavS52SymbologyStore::Count() const
{
  QMutexLocker lock(&m_mutex);
  return int(m_store.size());
}

bool TavS52SymbologyStore::FirstFailure(const QString& key)
{
  QMutexLocker lock(&m_mutex);
  if (m_failures.contains(key)) return false;
  m_failures.insert(key);
  return true;
}

QString TavS52SymbologyStore::FailureKey(const TavS52SymbologyStruct& instruction, const TavRenderAssetsPtr& renderAssets)
{
  return QStringLiteral("%1:%2").arg(quintptr(DictionaryOf(renderAssets).data())).arg(instruction.InstructionIndex);
}

}  // namespace TavLib
