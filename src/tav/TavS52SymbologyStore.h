// The process-wide store of S-52 instruction objects: every instruction is parsed once, on its
// first request, and the same object is handed to every feature that uses it. It is keyed by
// the presentation's instruction dictionary and the record's instruction index, so that the two
// chart files of one chart set never share an object made from the other's text. Emptied when
// a chart set is opened or a frame is cleared; its objects drop their pictures when the symbol
// or text scale changes. Each thread keeps a mirror of the entries it asked, so that a repeated
// request takes neither the lock nor the shared table; Clear makes every mirror stale.
#pragma once

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSharedPointer>

#include <atomic>

#include "TavDictionaryInterface.h"
#include "TavRenderAssets.h"
#include "TavS52Symbology.h"
#include "TavS52SymbologyStruct.h"

namespace TavLib {

class TavS52SymbologyStore {
 public:
  static const QSharedPointer<TavS52SymbologyStore>& instance();

  // The stored object, else the factory's (null for an unknown command, also remembered). A
  // constructor's exception passes through and nothing is stored. The reference is the calling
  // thread's own and holds the object until that thread's next Get: a caller that keeps the
  // object longer copies it.
  const TavS52SymbologyPtr& Get(const TavS52SymbologyStruct& instruction, const TavRenderAssetsPtr& renderAssets);
  // Lookup only: TavException "Instruction not part of the store" for an entry never stored.
  TavS52SymbologyPtr Get(const TavS52SymbologyStruct& instruction, const TavRenderAssetsPtr& renderAssets) const;
  void Clear();
  // Every stored object drops its cached pens, brushes and pictures.
  void ClearPrerenderedAssets();
  int Count() const;

  // True the first time a failure of this key is reported since the last Clear: the feature
  // passes log a malformed instruction or a failing procedure once, not per feature and tile.
  bool FirstFailure(const QString& key);
  // The key of an instruction: its dictionary and index.
  static QString FailureKey(const TavS52SymbologyStruct& instruction, const TavRenderAssetsPtr& renderAssets);

 private:
  TavS52SymbologyStore() = default;
  struct Key {
    quintptr dictionary;
    UInt32 index;
    bool operator==(const Key& other) const { return dictionary == other.dictionary && index == other.index; }
  };
  friend size_t qHash(const Key& key, size_t seed) { return qHashMulti(seed, key.dictionary, key.index); }
  // The presentation's instruction dictionary, null without one.
  static const TavDictionaryPtr& DictionaryOf(const TavRenderAssetsPtr& renderAssets);
  // The shared table's entry, made and stored on its first request.
  TavS52SymbologyPtr GetShared(const Key& key, const TavDictionaryPtr& dictionary,
                               const TavS52SymbologyStruct& instruction, const TavRenderAssetsPtr& renderAssets);

  mutable QMutex m_mutex;
  QHash<Key, TavS52SymbologyPtr> m_store;
  // The dictionaries of the stored keys, held so that no other dictionary takes an address
  // the store still knows.
  QList<TavDictionaryPtr> m_dictionaries;
  QSet<QString> m_failures;
  // Raised by every Clear: a thread's mirror of another generation is dropped before it answers.
  std::atomic<quint64> m_generation{0};
};

}  // namespace TavLib
