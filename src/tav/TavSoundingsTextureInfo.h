// Where one character lies in a character atlas, and how far to advance after it.
#pragma once

#include "TavTypes.h"

namespace TavLib {

struct TavSoundingsTextureInfo {
  TavSoundingsTextureInfo() = default;
  TavSoundingsTextureInfo(Int32 originX, Int32 originY, Int32 width, Int32 height, Int32 characterWidth)
      : OriginX(originX), OriginY(originY), Width(width), Height(height), CharacterWidth(characterWidth)
  {
  }
  bool operator==(const TavSoundingsTextureInfo& o) const
  {
    return OriginX == o.OriginX && OriginY == o.OriginY && Width == o.Width && Height == o.Height &&
           CharacterWidth == o.CharacterWidth;
  }

  Int32 OriginX = 0;
  Int32 OriginY = 0;
  Int32 Width = 0;
  Int32 Height = 0;
  Int32 CharacterWidth = 0;
};

using TavTextureInfo = TavSoundingsTextureInfo;

}  // namespace TavLib
