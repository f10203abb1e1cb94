// The header of a vector tile's payload and the records of its tables: objects, rings, chains,
// vertices and features. The header's offsets count from the start of the payload.
#pragma once

#include <QIODevice>
#include <QSharedPointer>

#include "TavLittleEndian.h"
#include "TavTypes.h"

namespace TavLib {

enum TavVertexEncoding : byte {
  TavVertexEncoding_U8 = 0,
  TavVertexEncoding_U16 = 1,
  TavVertexEncoding_U32 = 2,
  TavVertexEncoding_Root63 = 3,
  TavVertexEncoding_Delta8 = 4,
  TavVertexEncoding_Delta16 = 5,
  TavVertexEncoding_Delta32 = 6
};

struct VectorTileHeaderStruct {
  byte m_headerSize = 0;
  byte m_vertexEncoding = 0;
  byte m_insignificantBits = 0;
  byte m_reserved = 0;
  Int32 m_objectTableOffset = 0;
  Int32 m_ringTableOffset = 0;
  Int32 m_chainTableOffset = 0;
  Int32 m_vertexTableOffset = 0;
  Int32 m_textHintTableOffset = 0;
  Int32 m_soundingTablesOffset = 0;
  Int32 m_featureTableOffset = 0;
  Int32 m_attributeValueTableOffset = 0;
  Int32 m_endOfTablesOffset = 0;

  static constexpr int StoredSize = 40;

  // The peeked-size read by the 1-byte m_headerSize; absent table offsets then take the one
  // before them (features from soundings, attribute values from features, the end from those).
  bool Read(const QSharedPointer<QIODevice>& device);

  byte headerSize() const { return m_headerSize; }
  byte vertexEncoding() const { return m_vertexEncoding; }
  byte insignificantBits() const { return m_insignificantBits; }
  byte reserved() const { return m_reserved; }
  Int32 objectTableOffset() const { return m_objectTableOffset; }
  Int32 ringTableOffset() const { return m_ringTableOffset; }
  Int32 chainTableOffset() const { return m_chainTableOffset; }
  Int32 vertexTableOffset() const { return m_vertexTableOffset; }
  Int32 textHintTableOffset() const { return m_textHintTableOffset; }
  Int32 soundingTablesOffset() const { return m_soundingTablesOffset; }
  Int32 featureTableOffset() const { return m_featureTableOffset; }
  Int32 attributeValueTableOffset() const { return m_attributeValueTableOffset; }
  Int32 endOfTablesOffset() const { return m_endOfTablesOffset; }

  void Encode(byte* image) const;
  void Decode(const byte* image);
};

enum TavGeometryType : byte {
  TavGeometryType_None = 0,
  TavGeometryType_Point = 1,
  TavGeometryType_Line = 2,
  TavGeometryType_Area = 3,
  TavGeometryType_Sounding = 4,
  TavGeometryType_Type = 15,
  TavGeometryType_Point63 = 17,
  TavGeometryType_Line63 = 18,
  TavGeometryType_Area63 = 19,
  TavGeometryType_Sounding63 = 20,
  TavGeometryType_FullTile = 32,
  TavGeometryType_Virtual = 128,
  TavGeometryType_VirtualPoint = 129,
  TavGeometryType_VirtualLine = 130,
  TavGeometryType_VirtualArea = 131,
  TavGeometryType_VirtualSounding = 132,
  TavGeometryType_VirtualPoint63 = 145,
  TavGeometryType_VirtualLine63 = 146,
  TavGeometryType_VirtualArea63 = 147,
  TavGeometryType_VirtualSounding63 = 148
};

constexpr byte VectorObjectStruct_MinLevelMask = 0x1F;
constexpr byte VectorObjectStruct_NoRenderOverridesMask = 0x20;
constexpr byte VectorObjectStruct_HideLabelMask = 0x40;

struct VectorObjectStruct {
  static constexpr int StoredSize = 12;

  Int32 FeatureId = -1;
  Int32 GeometryIndex = -1;
  UInt16 Count = 0;
  byte RenderHints = 0;
  byte GeometryType = 0;

  VectorObjectStruct() = default;
  // TavException "Error reading Vector Object.".
  explicit VectorObjectStruct(const QSharedPointer<QIODevice>& device);
  bool Read(const QSharedPointer<QIODevice>& device);

  int MinLevel() const { return RenderHints & VectorObjectStruct_MinLevelMask; }
  bool HasRenderOverrides() const { return (RenderHints & VectorObjectStruct_NoRenderOverridesMask) == 0; }
  bool HideLabel() const { return (RenderHints & VectorObjectStruct_HideLabelMask) != 0; }

  // Inline: a tile's load decodes every object's record, and the call cost more than the work.
  void Decode(const byte* b)
  {
    FeatureId = TavLittleEndian::I32(b);
    GeometryIndex = TavLittleEndian::I32(b + 4);
    Count = TavLittleEndian::U16(b + 8);
    RenderHints = b[10];
    GeometryType = b[11];
  }
};

// Records the tile decoder takes from the payload bytes in place.
struct RingStruct {
  Int32 Count = 0;
  Int32 ChainIndex = 0;
};

enum TavChainType : byte { TavChainType_Pointer = 0, TavChainType_Padding = 1, TavChainType_Offset = 2 };
enum TavChainFlags : byte { TavChainFlags_Masked = 1, TavChainFlags_Reversed = 2 };

struct ChainPointerStruct {
  Int32 Count = 0;
  byte Type = TavChainType_Pointer;
  byte Flags = 0;
  UInt16 Reserved = 0;
  Int32 VertexIndex = 0;
};

struct ChainPaddingStruct {
  float StartExtension = 0.0f;
  byte Type = TavChainType_Padding;
  byte Flags = 0;
  UInt16 Reserved = 0;
  float EndExtension = 0.0f;
};

struct ChainOffsetStruct {
  float Offset = 0.0f;
  byte Type = TavChainType_Offset;
  byte Flags = 0;
  UInt16 Reserved = 0;
  UInt32 Reserved1 = 0;
};

// One 12-byte chain entry, its layout told by the Type byte at offset 4.
struct ChainStruct {
  static constexpr int StoredSize = 12;
  byte bytes[StoredSize] = {};

  byte Type() const { return bytes[4]; }
  byte Flags() const { return bytes[5]; }
  ChainPointerStruct Pointer() const;
  ChainPaddingStruct Padding() const;
  ChainOffsetStruct Offset() const;
};

constexpr float TileVertexRange = 256.0f;
constexpr float HalfTileVertexRange = 128.0f;

struct Vertex8 {
  byte X = 0;
  byte Y = 0;
};
struct Vertex16 {
  UInt16 X = 0;
  UInt16 Y = 0;
};
struct Vertex32 {
  UInt32 X = 0;
  UInt32 Y = 0;
};

struct TavFeatureStruct {
  static constexpr int StoredSize = 8;

  UInt32 m_vectorSourceIndex = 0xFFFFFFFF;
  UInt32 m_attributeOffset = 0xFFFFFFFF;

  TavFeatureStruct() = default;
  // TavException "Error reading Attribute.", the attribute record's message.
  explicit TavFeatureStruct(const QSharedPointer<QIODevice>& device);
  bool Read(const QSharedPointer<QIODevice>& device);

  UInt32 VectorSourceIndex() const { return m_vectorSourceIndex & 0xFFFFFF; }
  byte VectorLayer() const { return byte(m_vectorSourceIndex >> 24); }
  UInt32 AttributeOffset() const { return m_attributeOffset; }

  // Inline: a table's every feature reads its record through it, and the two fields then stay
  // in registers (a call's two stores, read back as one load, stalled each record).
  void Decode(const byte* image)
  {
    m_vectorSourceIndex = TavLittleEndian::U32(image);
    m_attributeOffset = TavLittleEndian::U32(image + 4);
  }
};

}  // namespace TavLib
