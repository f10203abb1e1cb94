// A line definition of the chart's own drawing: foreground and background lines, patterns,
// native level and names.
#pragma once

#include <QIODevice>
#include <QSharedPointer>

#include "TavTypes.h"

namespace TavLib {

enum TavLineDefintionFlags : UInt16 {
  TavLineDefinitionFlags_None = 0,
  TavLineDefinitionFlags_BackgroundPattern = 1,
  TavLineDefinitionFlags_All = 0xFFFF,
};

struct TavLineDefinitionStruct {
  static constexpr int StoredSize = 40;

  Int32 TextIndex = -1;
  Int32 ColorIndex = -1;
  Int32 Thickness = 0;
  Int32 BackgroundColorIndex = -1;
  Int32 BackgroundThickness = 0;
  UInt16 LinePatternIndex = 0xFFFF;
  UInt16 Flags = 0;
  UInt16 BackgroundPatternIndex = 0xFFFF;
  byte NativeLevel = 0;
  byte Reserved = 0;
  Int32 DisplayNameIndex = -1;
  UInt32 VectorPatternNameIndex = 0xFFFFFFFF;
  UInt32 NameIndex = 0xFFFFFFFF;

  TavLineDefinitionStruct() = default;
  // The sized read with the block's DefinitionSize; TavException "Error reading Line Definition.".
  TavLineDefinitionStruct(const QSharedPointer<QIODevice>& device, Int32 size);
  bool Read(const QSharedPointer<QIODevice>& device, Int32 size);

  bool HasText() const { return TextIndex >= 0; }
  bool HasForeground() const { return Thickness > 0 && ColorIndex >= 0; }
  bool HasBackground() const { return BackgroundThickness > 0 && BackgroundColorIndex >= 0; }
  bool HasLinePattern() const { return LinePatternIndex != 0xFFFF; }
  bool HasDisplayName() const { return DisplayNameIndex >= 0; }
  bool HasNativeLevel() const { return NativeLevel != 0; }
  bool HasVectorPatternIndex() const { return VectorPatternNameIndex != 0xFFFFFFFF; }
  bool HasName() const { return NameIndex != 0xFFFFFFFF; }

  void Encode(byte* image) const;
  void Decode(const byte* image);
};

}  // namespace TavLib
