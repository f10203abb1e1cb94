// The header of a theme's icon table: the theme's name and how many icons follow.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QSharedPointer>

#include "TavTypes.h"

namespace TavLib {

struct TextureMapHeaderStruct {
  static constexpr int StoredSize = 8;

  UInt32 ThemeNameIndex = 0xFFFFFFFF;
  Int32 IconCount = 0;

  TextureMapHeaderStruct() = default;
  // TavException "Error reading Texture Map Header." when the read fails.
  TextureMapHeaderStruct(const QSharedPointer<QIODevice>& device, Int64 size);
  // From bytes in memory holding the record at their start; the same exception when they are
  // fewer than size or than the record.
  TextureMapHeaderStruct(const QByteArray& bytes, Int64 size);
  bool Read(const QSharedPointer<QIODevice>& device, Int64 size);

  void Encode(byte* image) const;
  void Decode(const byte* image);
};

}  // namespace TavLib
