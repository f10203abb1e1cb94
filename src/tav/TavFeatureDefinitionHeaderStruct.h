// Feature definitions: the header common to vector sources and feature definitions, the
// feature definition header, and the attribute records that follow it.
#pragma once

#include <QIODevice>
#include <QSharedPointer>

#include "TavFeatureTypes.h"
#include "TavTypes.h"

namespace TavLib {

enum TavQueryFlags : byte {
  TavQueryFlags_None = 0,
  TavQueryFlags_ChartInfo = 1,
  TavQueryFlags_FindNearest = 2,
  TavQueryFlags_CursorSnap = 4,
  TavQueryFlags_All = 255
};

enum TavRenderFlags : byte { TavRenderFlags_None = 0, TavRenderFlags_DepthFilter = 1 };

enum TavFeatureDefinitionFlags : byte {
  TavFeatureDefinitionFlags_None = 0,
  TavFeatureDefinitionFlags_ENC_Group1_Land = 1,
  TavFeatureDefinitionFlags_ENC_Group1_Water = 2,
  TavFeatureDefinitionFlags_ENC_Group1_Structures = 4
};

enum TavAttributeProcessingFlag : byte {
  TavAttributeProcessingFlag_None = 0,
  TavAttributeProcessingFlag_Popup = 1,
  TavAttributeProcessingFlag_ExcludeFromQueries = 2
};

struct TavVectorSourceHeaderStruct {
  static constexpr int StoredSize = 16;

  UInt16 HeaderSize = 0;
  UInt16 AttributesSize = 0;
  UInt32 NameIndex = 0;
  UInt32 AttributionIndex = 0;
  float Priority = 0.0f;

  TavVectorSourceHeaderStruct() = default;
  // The sized read; TavException "Error reading Vector Source Header.".
  TavVectorSourceHeaderStruct(const QSharedPointer<QIODevice>& device, Int64 size);

  void Encode(byte* image) const;
  void Decode(const byte* image);
};

struct TavFeatureDefinitionHeaderStruct {
  static constexpr int StoredSize = 72;

  UInt16 HeaderSize = StoredSize;
  UInt16 AttributesSize = 0;
  UInt32 NameIndex = 0;
  UInt32 AttributionIndex = 0;
  float Priority = 0.0f;
  Int32 FeatureType = TavFeatureTypes_General;
  Int32 PointDefinitionIndex = 0;
  Int32 LineDefinitionIndex = 0;
  Int32 AreaDefinitionIndex = 0;
  sbyte MinLevel = -1;
  sbyte MaxLevel = -1;
  byte QueryFlags = 0;
  byte S52SymbologyCount = 0;
  UInt32 Categories = 0;
  Int32 FeatureNameIndex = -1;
  float ZOrder = 0.0f;
  // Not preset by the reader in the stored format; a header too short to hold them keeps these.
  Int32 HazardPointDefinitionIndex = -1;
  Int32 HazardLineDefinitionIndex = -1;
  Int32 HazardAreaDefinitionIndex = -1;
  byte RenderFlags = TavRenderFlags_None;
  byte FeatureDefinitionFlags = 0;
  UInt16 SourceId = 0;
  UInt32 FindNearestCategories = 0;
  UInt32 DataCreditIndex = 0xFFFFFFFF;

  TavFeatureDefinitionHeaderStruct() = default;
  // The peeked-size read by HeaderSize; TavException "Error reading Feature Definition Header.".
  explicit TavFeatureDefinitionHeaderStruct(const QSharedPointer<QIODevice>& device);
  bool Read(const QSharedPointer<QIODevice>& device);
  // The same read from `size` bytes in memory at `at`, moving `at` as the device's position.
  bool Read(const byte* bytes, qint64 size, qint64& at);

  void Encode(byte* image) const;
  void Decode(const byte* image);
  // The two fields a record's length needs, read in place from a stored header, as Decode
  // gives them (a definitions block of thousands of records is walked without decoding them).
  static UInt16 StoredAttributesSize(const byte* image);
  static byte StoredS52SymbologyCount(const byte* image) { return image[35]; }
};

struct TavAttributeStruct {
  static constexpr int StoredSize = 8;

  UInt32 NameIndex = 0;
  UInt16 Flags = 0;
  byte ValueSize = 0;
  byte ProcessingFlags = 0;

  TavAttributeStruct() = default;
  // TavException "Error reading Attribute.".
  explicit TavAttributeStruct(const QSharedPointer<QIODevice>& device);
  bool Read(const QSharedPointer<QIODevice>& device);
  void Decode(const byte* image);
};

}  // namespace TavLib
