// A chart's dictionary: numbered texts and raw entries that records refer to by index. A
// negative index (or one of 0x80000000 and up, given unsigned) names no entry.
#pragma once

#include <QByteArray>
#include <QSharedPointer>
#include <QString>

#include "DictionaryHeaderStruct.h"
#include "TavTypes.h"

namespace TavLib {

class TavDictionaryInterface {
 public:
  virtual QString Lookup(Int32 index) = 0;
  virtual Int32 Count() = 0;
  virtual DictionaryLanguage Language() = 0;
  virtual QString GetText(Int32 index) = 0;
  virtual QString GetText(UInt32 index) = 0;
  virtual QByteArray GetBytes(Int32 index) = 0;
  virtual QByteArray GetBytes(UInt32 index) = 0;
  virtual ~TavDictionaryInterface() = default;
};

using TavDictionaryPtr = QSharedPointer<TavDictionaryInterface>;

}  // namespace TavLib
