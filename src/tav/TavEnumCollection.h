// The enumerations of a chart's ENC attributes, from its ENC attribute enumerations block: the
// enumeration header at position i belongs to the attribute with S-57 code i, and positions
// without codes are not kept. Does not change after construction.
#pragma once

#include <QMap>
#include <QSharedPointer>

#include "TavBlock.h"
#include "TavEnum.h"
#include "TavEnumCollectionHeaderStruct.h"

namespace TavLib {

class TavEnumCollection {
 public:
  // The block id is not checked. The header records' exceptions pass through ("Error reading
  // TavEnumCollectionHeader", "Error reading TavEnumHeaderStruct"); an enumeration whose codes
  // reach past the payload ends the collection there, with a log line.
  TavEnumCollection(const TavBlockPtr& block, TavDictionaryPtr dictionary);

  bool EnumExists(int code) const { return m_enumsDict.contains(code); }
  TavEnum GetEnum(int code) const { return m_enumsDict.value(code); }
  int Count() const { return int(m_enumsDict.size()); }

 private:
  bool readEnum(const QSharedPointer<QIODevice>& buffer, const TavEnumCollectionHeaderStruct& header, Int32 i);

  QMap<int, TavEnum> m_enumsDict;
  TavDictionaryPtr m_dictionary;
  TavEnumCollectionHeaderStruct collectionHeaderStruct;
};

using TavEnumCollectionPtr = QSharedPointer<TavEnumCollection>;

}  // namespace TavLib
