// The header of a block of text definitions: its own size, its theme's name and the stored
// size of each definition. Read from a chart file, a decrypting stream, any device, a block
// buffer (by the size its first field gives) or bytes in memory.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QSharedPointer>

#include "DecryptorInterface.h"
#include "TavPointers.h"
#include "TavTypes.h"

namespace TavLib {

struct TavTextDefinitionBlockHeaderStruct {
  static constexpr int StoredSize = 12;

  Int32 HeaderSize = 0;
  UInt32 ThemeNameIndex = 0xFFFFFFFF;
  Int32 TextDefinitionSize = 0;

  TavTextDefinitionBlockHeaderStruct() = default;
  // Each throws TavException "Error reading Text Definition Block Header.", but from a
  // decrypting stream "Error decrypting Text Definition Block Header.".
  TavTextDefinitionBlockHeaderStruct(const TavQFilePtr& file, Int64 size);
  TavTextDefinitionBlockHeaderStruct(const DecryptorPtr& stream, Int64 size);
  explicit TavTextDefinitionBlockHeaderStruct(const TavQBufferPtr& buffer);
  TavTextDefinitionBlockHeaderStruct(const QByteArray& bytes, Int64 size);

  bool Read(const QSharedPointer<QIODevice>& device, Int64 size);
  void Encode(byte* image) const;
  void Decode(const byte* image);
};

// One text definition: font, colours, outline, box, layout, offsets, levels and style.
struct TavTextDefinitionStruct {
  static constexpr int StoredSize = 28;

  Int32 SarnovaFont = 0;
  Int16 ColorIndex = 0;
  Int16 BackgroundColorIndex = 0;
  Int16 BackgroundOutlineColorIndex = 0;
  Int16 OutlineColorIndex = 0;
  byte OutlineThickness = 0;
  byte Background = 0;
  byte BackgroundPadding = 0;
  byte BackgroundOutlineThickness = 0;
  byte BackgroundTransparency = 0;
  byte TextType = 0;
  byte TextJustification = 0;
  byte UpperCase = 0;
  sbyte HorizontalOffset = 0;
  sbyte VerticalOffset = 0;
  sbyte MinLevel = 0;
  sbyte MaxLevel = 0;
  Int16 DovraFontSize = 0;
  sbyte FontSpacing = 0;
  byte FontStyle = 0;

  TavTextDefinitionStruct() = default;
  // The sized read with the block's TextDefinitionSize; TavException "Error reading Text Definition.".
  TavTextDefinitionStruct(const QSharedPointer<QIODevice>& device, Int32 size);
  bool Read(const QSharedPointer<QIODevice>& device, Int32 size);
  void Encode(byte* image) const;
  void Decode(const byte* image);
};

}  // namespace TavLib
