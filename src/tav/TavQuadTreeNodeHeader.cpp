// Reading quad tree nodes, tile keys and tile pointers.
#include "TavQuadTreeNodeHeader.h"

#include <QFile>

#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavRecord.h"

namespace TavLib {

using LE = TavLittleEndian;

TavQuadTreeNodeHeader::TavQuadTreeNodeHeader(const TavQFilePtr& file, Int64 size)
{
  if (!ReadStruct(*this, size, file.data())) throw TavException("Error reading quad tree node header");
}

bool TavQuadTreeNodeHeader::Read(const QSharedPointer<QIODevice>& device, Int64 size)
{
  return ReadStruct(*this, size, device);
}

void TavQuadTreeNodeHeader::Encode(byte* b) const
{
  for (int i = 0; i < 4; ++i) LE::Put(b + 4 * i, UInt32(children[i]), 4);
  LE::Put(b + 16, layerCount, 2);
  LE::Put(b + 18, reserved, 2);
}

void TavQuadTreeNodeHeader::Decode(const byte* b)
{
  for (int i = 0; i < 4; ++i) children[i] = LE::I32(b + 4 * i);
  layerCount = LE::U16(b + 16);
  reserved = LE::U16(b + 18);
}

TavQuadTreeTileKey::TavQuadTreeTileKey(const QSharedPointer<QIODevice>& device)
{
  if (!Read(device)) throw TavException("Error reading tile key");
}

bool TavQuadTreeTileKey::Read(const QSharedPointer<QIODevice>& device)
{
  return ReadFixed(*this, device.data());
}

void TavQuadTreeTileKey::Decode(const byte* b)
{
  key = LE::U64(b);
}

TilePointerStruct::TilePointerStruct(const QSharedPointer<QIODevice>& device)
{
  if (!Read(device)) throw TavException("Error decoding tile pointer");
}

bool TilePointerStruct::Read(const QSharedPointer<QIODevice>& device)
{
  return ReadFixed(*this, device.data());
}

void TilePointerStruct::Decode(const byte* b)
{
  LayerId = LE::I32(b);
  Flags = LE::U32(b + 4);
  Offset = LE::I64(b + 8);
}

}  // namespace TavLib
