// The header of a vector symbol table and its symbol records: name and SVG text by dictionary
// index. The header is read with the size its first field gives.
#pragma once

#include <QIODevice>
#include <QSharedPointer>

#include "TavTypes.h"

namespace TavLib {

enum TavVectorSymbolType : byte {
  TavVectorSymbolType_Unknown = 0,
  TavVectorSymbolType_Point = 1,
  TavVectorSymbolType_Line = 2,
  TavVectorSymbolType_Area = 3,
};

struct TavVectorSymbolTableHeaderStruct {
  static constexpr int StoredSize = 12;

  Int32 HeaderSize = 0;
  UInt32 ThemeNameIndex = 0;
  byte RecordSize = 0;
  byte VectorSymbolType = 0;
  Int16 Reserved = 0;

  TavVectorSymbolTableHeaderStruct() = default;
  // TavException "Error reading TavVectorSymbolTableHeaderStruct".
  explicit TavVectorSymbolTableHeaderStruct(const QSharedPointer<QIODevice>& device);
  bool Read(const QSharedPointer<QIODevice>& device);
  void Encode(byte* image) const;
  void Decode(const byte* image);
};

struct TavVectorSymbolRecordStruct {
  static constexpr int StoredSize = 8;

  UInt32 NameIndex = 0xFFFFFFFF;
  UInt32 SvgIndex = 0xFFFFFFFF;

  TavVectorSymbolRecordStruct() = default;
  // The sized read with the header's RecordSize; TavException "Error reading vector symbol record".
  TavVectorSymbolRecordStruct(const QSharedPointer<QIODevice>& device, Int32 size);
  bool Read(const QSharedPointer<QIODevice>& device, Int32 size);
  void Encode(byte* image) const;
  void Decode(const byte* image);
};

}  // namespace TavLib
