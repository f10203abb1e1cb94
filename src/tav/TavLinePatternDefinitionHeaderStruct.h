// A line pattern: its header (type, flags, the size of the dash lengths that follow) and one
// dash length.
#pragma once

#include <QIODevice>
#include <QSharedPointer>

#include "TavTypes.h"

namespace TavLib {

enum TavLinePatternType : byte { TavLinePatternType_Solid = 0, TavLinePatternType_Dash = 1 };
enum TavLinePatternFlags : byte { TavLinePatternFlags_None = 0 };

struct TavLinePatternDefinitionHeaderStruct {
  static constexpr int StoredSize = 8;

  byte HeaderSize = 0;
  byte Type = 0;
  byte Flags = 0;
  byte reserved = 0;
  Int32 PatternSize = 0;  // bytes of dash lengths that follow, 4 each

  TavLinePatternDefinitionHeaderStruct() = default;
  // TavException "Error reading Line Pattern Header.".
  TavLinePatternDefinitionHeaderStruct(const QSharedPointer<QIODevice>& device, Int64 size);
  bool Read(const QSharedPointer<QIODevice>& device, Int64 size);
  bool IsDashed() const { return Type == TavLinePatternType_Dash; }
  bool IsSolid() const { return Type == TavLinePatternType_Solid; }
  void Encode(byte* image) const;
  void Decode(const byte* image);
};

struct TavLinePatternDefinitionStruct {
  static constexpr int StoredSize = 4;

  float PatternLength = 0.0f;

  TavLinePatternDefinitionStruct() = default;
  // 4 bytes; TavException "Error reading Line Pattern Definition.".
  explicit TavLinePatternDefinitionStruct(const QSharedPointer<QIODevice>& device);
  bool Read(const QSharedPointer<QIODevice>& device);
  void Decode(const byte* image);
};

// One entry of a vector tile's text hint table.
struct TextHintStruct {
  static constexpr int StoredSize = 8;

  Int32 FeatureId = -1;
  Int32 VertexOffset = 0;

  TextHintStruct() = default;
  // 8 bytes; TavException "Error reading Text Hint.".
  explicit TextHintStruct(const QSharedPointer<QIODevice>& device);
  bool Read(const QSharedPointer<QIODevice>& device);
  void Decode(const byte* image);
};

}  // namespace TavLib
