// The 8-byte header that opens a block of point, line or area definitions: its own stored size
// and the stored size of each definition after it. The three headers differ only in name and
// in the message of their reading constructor.
#pragma once

#include <QIODevice>
#include <QSharedPointer>

#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavRecord.h"

namespace TavLib {

struct TavDefinitionBlockHeaderBase {
  static constexpr int StoredSize = 8;

  Int32 HeaderSize = 0;
  Int32 DefinitionSize = 0;

  bool Read(const QSharedPointer<QIODevice>& device, Int64 size) { return ReadStruct(*this, size, device); }
  void Encode(byte* image) const
  {
    TavLittleEndian::Put(image, UInt32(HeaderSize), 4);
    TavLittleEndian::Put(image + 4, UInt32(DefinitionSize), 4);
  }
  void Decode(const byte* image)
  {
    HeaderSize = TavLittleEndian::I32(image);
    DefinitionSize = TavLittleEndian::I32(image + 4);
  }

 protected:
  void ReadOrThrow(const QSharedPointer<QIODevice>& device, Int64 size, const char* message)
  {
    if (!Read(device, size)) throw TavException(message);
  }
};

struct TavPointDefinitionBlockHeaderStruct : TavDefinitionBlockHeaderBase {
  TavPointDefinitionBlockHeaderStruct() = default;
  TavPointDefinitionBlockHeaderStruct(const QSharedPointer<QIODevice>& device, Int64 size)
  {
    ReadOrThrow(device, size, "Error reading Point Definition Block Header.");
  }
};

struct TavLineDefinitionBlockHeaderStruct : TavDefinitionBlockHeaderBase {
  TavLineDefinitionBlockHeaderStruct() = default;
  TavLineDefinitionBlockHeaderStruct(const QSharedPointer<QIODevice>& device, Int64 size)
  {
    ReadOrThrow(device, size, "Error reading Line Defintion Block Header.");
  }
};

struct TavAreaDefinitionBlockHeaderStruct : TavDefinitionBlockHeaderBase {
  TavAreaDefinitionBlockHeaderStruct() = default;
  TavAreaDefinitionBlockHeaderStruct(const QSharedPointer<QIODevice>& device, Int64 size)
  {
    ReadOrThrow(device, size, "Error reading Area Definition Block Header.");
  }
};

}  // namespace TavLib
