// The process-wide store of S-52 instruction objects, made on first use and kept to the end of
// the process: every instruction is made once, on its first request, and the same object is
// handed to every feature that uses it. Stand-in of the symbology subsystem's store: a
// conditional-symbology record gives a CS object, any other record a plain instruction object.
#pragma once

#include <QHash>
#include <QMutex>
#include <QSharedPointer>

#include "TavRenderAssets.h"
#include "TavS52Symbology.h"
#include "TavS52SymbologyStruct.h"

namespace TavLib {

class TavS52SymbologyStore {
 public:
  static QSharedPointer<TavS52SymbologyStore> instance();

  // The object of the instruction, keyed by its InstructionIndex. Safe from any thread.
  TavS52SymbologyPtr Get(const TavS52SymbologyStruct& instruction, TavRenderAssetsPtr renderAssets);
  // Releases every held instruction object; later requests build them anew.
  void Clear();
  // Drops the pictures pre-rendered at the old symbol or text scale: the instruction objects
  // hold them, so they are released.
  void ClearPrerenderedAssets() { Clear(); }
  int Count();

 private:
  TavS52SymbologyStore() = default;

  QMutex m_mutex;
  QHash<UInt32, TavS52SymbologyPtr> m_instructions;  // by instruction index
};

}  // namespace TavLib
