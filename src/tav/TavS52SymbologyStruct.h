// The ENC presentation records: S-52 instructions of a feature definition, SVG symbol tables
// and their symbols, and the mariner's display parameters. Each is read from a chart file, a
// block buffer or a decrypting stream.
#pragma once

#include <QSharedPointer>

#include "DecryptorInterface.h"
#include "TavPointers.h"
#include "TavTypes.h"

namespace TavLib {

enum TavS52SymbologyCommand : byte {
  TavS52SymbologyCommand_Uknown = 0,
  TavS52SymbologyCommand_AC = 1,
  TavS52SymbologyCommand_AP = 2,
  TavS52SymbologyCommand_LS = 3,
  TavS52SymbologyCommand_LC = 4,
  TavS52SymbologyCommand_SY = 5,
  TavS52SymbologyCommand_TE = 6,
  TavS52SymbologyCommand_TX = 7,
  TavS52SymbologyCommand_CS = 8
};

enum EncSvgSymbolFlags : UInt32 {
  EncSvgSymbolFlags_None = 0,
  EncSvgSymbolFlags_Vector = 1,
  EncSvgSymbolFlags_Raster = 2,
  EncSvgSymbolFlags_Staggered = 4,
  EncSvgSymbolFlags_ConstantSpacing = 8,
  EncSvgSymbolFlags_HasSvg = 16
};

enum TavMarinerSettingsFlags : UInt32 { TavMarinerSettingsFlags_None = 0 };

#define TAV_THREE_FLAVOURS(Name)                \
  explicit Name(const TavQFilePtr& file);       \
  explicit Name(const TavQBufferPtr& buffer);   \
  explicit Name(const DecryptorPtr& stream);    \
  bool Read(const TavQFilePtr& file);           \
  bool Read(const TavQBufferPtr& buffer);       \
  bool Read(const DecryptorPtr& stream);        \
  void Encode(byte* image) const;               \
  void Decode(const byte* image);

// The fixed read of 8 bytes; TavException "Error reading S-52 symbology instruction".
struct TavS52SymbologyStruct {
  static constexpr int StoredSize = 8;

  byte Command = TavS52SymbologyCommand_Uknown;
  byte Reserved1 = 0;
  UInt16 Reserved2 = 0;
  UInt32 InstructionIndex = 0;

  TavS52SymbologyStruct() = default;
  TAV_THREE_FLAVOURS(TavS52SymbologyStruct)
};

// Read by the size its first field gives; TavException "Error reading ENC SVG symbol table",
// from a decrypting stream "Error decrypting ENC SVG symbol table".
struct EncSvgSymbolTableStruct {
  static constexpr int StoredSize = 8;

  Int32 HeaderSize = 8;
  byte EncColorPalette = 255;
  byte reserved1 = 0;
  UInt16 reserved2 = 0;

  EncSvgSymbolTableStruct() = default;
  TAV_THREE_FLAVOURS(EncSvgSymbolTableStruct)
};

// The fixed read of 32 bytes; TavException "Error reading ENC SVG symbol information", from a
// decrypting stream "Error decrypting ENC SVG symbol information".
struct EncSvgSymbolStruct {
  static constexpr int StoredSize = 32;

  UInt32 NameIndex = 0xFFFFFFFF;
  UInt32 SvgIndex = 0xFFFFFFFF;
  UInt32 Flags = 0;
  float ScaleFactor = 1.0f;
  Int16 PivotX = 0;
  Int16 PivotY = 0;
  Int16 BoundingBoxX = 0;
  Int16 BoundingBoxY = 0;
  Int16 BoundingBoxWidth = 0;
  Int16 BoundingBoxHeight = 0;
  Int16 MinimumSpacingDistance = 0;
  Int16 MaximumSpacingDistance = 0;

  bool isVector() const { return (Flags & EncSvgSymbolFlags_Vector) != 0; }
  bool isRaster() const { return (Flags & EncSvgSymbolFlags_Raster) != 0; }
  bool isStaggered() const { return (Flags & EncSvgSymbolFlags_Staggered) != 0; }
  bool isConstantSpacing() const { return (Flags & EncSvgSymbolFlags_ConstantSpacing) != 0; }
  bool hasSvg() const { return (Flags & EncSvgSymbolFlags_HasSvg) != 0; }

  EncSvgSymbolStruct() = default;
  TAV_THREE_FLAVOURS(EncSvgSymbolStruct)
};

// Read by its leading DataSize without skipping a longer record's rest; the reading
// constructors start from all zero. TavException "Error reading ENC Mariner setting".
struct EncMarinerSettingsStruct {
  static constexpr int StoredSize = 36;

  UInt16 DataSize = 36;
  UInt16 reserved = 0;
  UInt32 Flags = 2;
  float SAFETY_DEPTH = 30.0f;
  float SHALLOW_CONTOUR = 2.0f;
  float SAFETY_CONTOUR = 30.0f;
  float DEEP_CONTOUR = 30.0f;
  float DISTANCE_TAGS = 0.0f;
  float TIME_TAGS = 0.0f;
  float LightsNominalRange = 9.0f;

  EncMarinerSettingsStruct() = default;
  TAV_THREE_FLAVOURS(EncMarinerSettingsStruct)
  // Reads only the 2-byte DataSize at the current position.
  bool ReadDataSize(const TavQFilePtr& file);
  bool ReadDataSize(const TavQBufferPtr& buffer);
  bool ReadDataSize(const DecryptorPtr& stream);
  static EncMarinerSettingsStruct Zero();
};

#undef TAV_THREE_FLAVOURS

}  // namespace TavLib
