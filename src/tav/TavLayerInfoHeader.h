// The headers of a chart file's layer info, layer z-order table and embedded files, each read by
// the size its first field gives (a UInt16 counting the whole header) from a chart file, a block
// buffer or a decrypting stream.
#pragma once

#include <QSharedPointer>

#include "DecryptorInterface.h"
#include "TavPointers.h"
#include "TavTypes.h"

namespace TavLib {

enum TavLayerType : byte { TavLayerType_Unknown = 0, TavLayerType_Vector = 1, TavLayerType_Raster = 2, TavLayerType_ENC = 3 };

enum TavLayerInfoFlags : UInt32 { TavLayerInfoFlags_None = 0 };

// The constructors throw TavException values (callers catch TavException, as for every record).
#define TAV_LEADING_SIZE_READERS(Name)          \
  explicit Name(const TavQFilePtr& file);       \
  explicit Name(const TavQBufferPtr& buffer);   \
  explicit Name(const DecryptorPtr& stream);    \
  bool Read(const TavQFilePtr& file);           \
  bool Read(const TavQBufferPtr& buffer);       \
  bool Read(const DecryptorPtr& stream);        \
  static Name Zero() { return Name(); }         \
  void Decode(const byte* image);

struct TavLayerInfoHeader {
  static constexpr int StoredSize = 60;

  UInt16 HeaderSize = 0;
  byte LayerType = 0;
  byte Revision = 0;
  UInt32 Flags = 0;
  Guid UUID = {};
  UInt32 LayerIdIndex = 0;
  UInt32 LayerVersionIndex = 0;
  UInt32 NameIndex = 0;
  UInt32 DescriptionIndex = 0;
  float ZOrder = 0.0f;
  Int32 TileCoverageSize = 0;
  UInt32 LayerZOrders = 0;
  byte ZoomRangeMin = 0;
  byte ZoomRangeMax = 0;
  UInt16 reserved = 0;
  UInt32 DefaultZOrderNameIndex = 0;

  TavLayerInfoHeader() = default;
  // "Error reading layer info header".
  TAV_LEADING_SIZE_READERS(TavLayerInfoHeader)
};

struct TavLayerZOrderHeaderStruct {
  static constexpr int StoredSize = 8;

  UInt16 TavLayerZOrderHeaderSize = 0;
  UInt16 TavLayerZOrderEntrySize = 0;
  UInt16 Count = 0;
  UInt16 Reserved = 0;

  TavLayerZOrderHeaderStruct() = default;
  // "Error reading layer info header", the layer info header's message.
  TAV_LEADING_SIZE_READERS(TavLayerZOrderHeaderStruct)
};

struct TavEmbeddedFilesHeaderStruct {
  static constexpr int StoredSize = 24;

  UInt16 HeaderSize = 0;
  UInt16 Language = 0;
  Int32 ColorPaletteId = 0;
  Int32 Count = 0;
  UInt32 IndexStart = 0;
  UInt32 FileNameDictionaryStart = 0;
  UInt32 ContentDictionaryStart = 0;

  TavEmbeddedFilesHeaderStruct() = default;
  // "Error reading embedded files header".
  TAV_LEADING_SIZE_READERS(TavEmbeddedFilesHeaderStruct)
};

#undef TAV_LEADING_SIZE_READERS

}  // namespace TavLib
