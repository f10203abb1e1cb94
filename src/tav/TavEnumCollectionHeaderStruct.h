// The headers of the enumeration and contour-interval blocks: each collection header learns its
// size from its own first field; the records after it take their size from the collection.
#pragma once

#include <QIODevice>
#include <QSharedPointer>

#include "TavDepth.h"
#include "TavTypes.h"

namespace TavLib {

#define TAV_PEEKED_RECORD(Name)                              \
  Name() = default;                                          \
  explicit Name(const QSharedPointer<QIODevice>& device);    \
  bool Read(const QSharedPointer<QIODevice>& device);        \
  void Encode(byte* image) const;                            \
  void Decode(const byte* image);

#define TAV_SIZED_RECORD(Name)                                      \
  Name() = default;                                                 \
  Name(const QSharedPointer<QIODevice>& device, Int32 size);        \
  bool Read(const QSharedPointer<QIODevice>& device, Int32 size);   \
  void Encode(byte* image) const;                                   \
  void Decode(const byte* image);

// TavException "Error reading TavEnumCollectionHeader".
struct TavEnumCollectionHeaderStruct {
  static constexpr int StoredSize = 12;
  Int32 TavEnumCollectionHeaderSize = 0;
  Int32 TavEnumHeaderSize = 0;
  Int32 Count = 0;
  TAV_PEEKED_RECORD(TavEnumCollectionHeaderStruct)
};

// TavException "Error reading TavEnumHeaderStruct".
struct TavEnumHeaderStruct {
  static constexpr int StoredSize = 16;
  UInt32 NameDictionaryIndex = 0xFFFFFFFF;
  UInt32 DescriptionDictionaryIndex = 0xFFFFFFFF;
  Int32 Count = 0;
  Int32 Offset = -1;
  TAV_SIZED_RECORD(TavEnumHeaderStruct)
};

// TavException "Error reading TavContourIntervalSetCollectionHeaderStruct".
struct TavContourIntervalSetCollectionHeaderStruct {
  static constexpr int StoredSize = 16;
  Int32 TavContourIntervalSetCollectionHeaderSize = 0;
  Int32 TavContourIntervalSetHeaderSize = 0;
  Int32 TavIntervalSize = 0;
  Int32 Count = 0;
  TAV_PEEKED_RECORD(TavContourIntervalSetCollectionHeaderStruct)
};

// TavException "Error reading TavContourIntervalSetHeaderStruct".
struct TavContourIntervalSetHeaderStruct {
  static constexpr int StoredSize = 20;
  byte Units = TavDepthUnits_Meters;
  Int32 MinLevel = -1;
  Int32 MaxLevel = -1;
  TavDepth ShallowDepth;
  Int32 Count = 0;
  TAV_SIZED_RECORD(TavContourIntervalSetHeaderStruct)
};

// TavException "Error reading TavContourIntervalStruct".
struct TavContourIntervalStruct {
  static constexpr int StoredSize = 12;
  TavDepth MinDepth;
  TavDepth MaxDepth;
  TavDepth Interval;
  TAV_SIZED_RECORD(TavContourIntervalStruct)
};

#undef TAV_PEEKED_RECORD
#undef TAV_SIZED_RECORD

}  // namespace TavLib
