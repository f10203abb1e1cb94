// The quad tree's node header and tile keys, by which a tile's block is found, and the tile
// pointer and tile index records.
#pragma once

#include <QIODevice>
#include <QSharedPointer>

#include "TavPointers.h"
#include "TavTileId.h"
#include "TavTypes.h"

namespace TavLib {

struct TavQuadTreeNodeHeader {
  static constexpr int StoredSize = 20;

  Int32 children[4] = {-1, -1, -1, -1};
  UInt16 layerCount = 0;
  UInt16 reserved = 0;

  TavQuadTreeNodeHeader() = default;
  // The sized read; TavException "Error reading quad tree node header".
  TavQuadTreeNodeHeader(const TavQFilePtr& file, Int64 size);
  bool Read(const QSharedPointer<QIODevice>& device, Int64 size);
  bool HasChild(int quadrant) const { return children[quadrant] >= 1; }

  void Encode(byte* image) const;
  void Decode(const byte* image);
};

struct TavQuadTreeTileKey {
  static constexpr int StoredSize = 8;

  UInt64 key = 0;

  TavQuadTreeTileKey() = default;
  // TavException "Error reading tile key".
  explicit TavQuadTreeTileKey(const QSharedPointer<QIODevice>& device);
  bool Read(const QSharedPointer<QIODevice>& device);
  UInt16 getLayerId() const { return UInt16(key >> 48); }
  Int64 getOffset() const { return Int64(key & 0xFFFFFFFFFFFFull); }

  void Decode(const byte* image);
};

// Tile flags; no reading code interprets them.
enum TileFlags : UInt32 { TileFlags_None = 0 };

struct TilePointerStruct {
  static constexpr int StoredSize = 16;

  Int32 LayerId = 0;
  UInt32 Flags = 0;
  Int64 Offset = 0;

  TilePointerStruct() = default;
  TilePointerStruct(Int32 layer, Int64 offset, UInt32 flags) : LayerId(layer), Flags(flags), Offset(offset) {}
  explicit TilePointerStruct(const TavQuadTreeTileKey& key) : LayerId(key.getLayerId()), Offset(key.getOffset()) {}
  TilePointerStruct(const TilePointerStruct&) = default;
  TilePointerStruct& operator=(const TilePointerStruct&) = default;
  // TavException "Error decoding tile pointer".
  explicit TilePointerStruct(const QSharedPointer<QIODevice>& device);
  bool Read(const QSharedPointer<QIODevice>& device);
  Int64 GetOffset() const { return Offset; }

  void Decode(const byte* image);
};

// Taken from the payload bytes in place by the code that uses it.
struct TavTileIndexStruct {
  Int64 children[4] = {0, 0, 0, 0};
};

}  // namespace TavLib
