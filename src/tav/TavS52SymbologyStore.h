// The process-wide store of parsed S-52 instruction objects, made on first use and kept to the
// end of the process. Stand-in of the symbology subsystem's store: it holds no instructions
// yet; Clear empties it all the same.
#pragma once

#include <QHash>
#include <QMutex>
#include <QSharedPointer>
#include <QString>

#include <memory>

namespace TavLib {

class TavS52SymbologyStore {
 public:
  static QSharedPointer<TavS52SymbologyStore> instance();

  // Releases every held instruction object; later requests build them anew.
  void Clear();
  int Count();

 private:
  TavS52SymbologyStore() = default;

  QMutex m_mutex;
  QHash<QString, std::shared_ptr<const void>> m_instructions;  // by instruction text
};

}  // namespace TavLib
