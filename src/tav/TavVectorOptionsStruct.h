// The vector options of a chart's drawing (background, soundings, query theme, default text)
// and the header of their block.
#pragma once

#include <QIODevice>
#include <QSharedPointer>

#include "TavTypes.h"

namespace TavLib {

struct VectorOptionsBlockHeaderStruct {
  static constexpr int StoredSize = 8;

  Int32 HeaderSize = 0;
  Int32 VectorOptionsSize = 0;

  VectorOptionsBlockHeaderStruct() = default;
  // TavException "Error reading Vector Options Block Header.".
  VectorOptionsBlockHeaderStruct(const QSharedPointer<QIODevice>& device, Int64 size);
  bool Read(const QSharedPointer<QIODevice>& device, Int64 size);
  void Encode(byte* image) const;
  void Decode(const byte* image);
};

struct TavVectorOptionsStruct {
  static constexpr int StoredSize = 20;

  Int32 BackgroundColorIndex = -1;
  Int32 SoundingRadius = 0;
  UInt32 QueryThemeName = 0xFFFFFFFF;
  Int32 SoundingTextIndex = -1;
  Int32 DefaultTextIndex = -1;

  TavVectorOptionsStruct() = default;
  // The sized read with the block's VectorOptionsSize; TavException "Error reading Vector Options.".
  TavVectorOptionsStruct(const QSharedPointer<QIODevice>& device, Int32 size);
  bool Read(const QSharedPointer<QIODevice>& device, Int32 size);
  void Encode(byte* image) const;
  void Decode(const byte* image);
};

}  // namespace TavLib
