// One icon of a texture map: its rectangle in the texture image and its anchor offset.
#pragma once

#include <QIODevice>
#include <QSharedPointer>

#include "TavTypes.h"

namespace TavLib {

struct TextureInfoStruct {
  static constexpr int StoredSize = 24;

  Int32 OriginX = 0;
  Int32 OriginY = 0;
  Int32 Width = 0;
  Int32 Height = 0;
  float DeltaX = 0.0f;
  float DeltaY = 0.0f;

  TextureInfoStruct() = default;
  // 24 bytes; TavException "Error reading Texture Info.".
  explicit TextureInfoStruct(const QSharedPointer<QIODevice>& device);
  bool Read(const QSharedPointer<QIODevice>& device);

  void Decode(const byte* image);
};

}  // namespace TavLib
