// Reading stored block headers from devices and data streams.
#include "TavBlockHeaderStruct.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>

#include <algorithm>

#include "TavException.h"
#include "TavLittleEndian.h"

namespace TavLib {

using LE = TavLittleEndian;

TavBlockHeaderStruct::TavBlockHeaderStruct(const QSharedPointer<QFile>& file)
{
  if (!Read(file)) throw TavException("Error reading block header");
}

TavBlockHeaderStruct::TavBlockHeaderStruct(QDataStream& stream, Int64 /*offset*/)
{
  byte b[MaxStoredSize];
  if (stream.readRawData(reinterpret_cast<char*>(b), 8) != 8) return;
  CompactBlockHeader.Decode(b);
  if (!CompactHeader() && stream.readRawData(reinterpret_cast<char*>(b), 8) == 8) NextBlockOffset = LE::I64(b);
  if (IncludesUuid() && stream.readRawData(reinterpret_cast<char*>(b), 16) == 16) Uuid = UuidFromBytes(b);
}

bool TavBlockHeaderStruct::Read(const QSharedPointer<QFile>& file) { return Read(file.data()); }

bool TavBlockHeaderStruct::Read(const QSharedPointer<QBuffer>& buffer) { return Read(buffer.data()); }

bool TavBlockHeaderStruct::Read(QIODevice* device)
{
  if (!CompactBlockHeader.Read(device)) return false;
  byte b[16];
  if (CompactHeader()) NextBlockOffset = 0;  // a compact header always ends its chain
  if (!CompactHeader() && device->read(reinterpret_cast<char*>(b), 8) == 8) NextBlockOffset = LE::I64(b);
  if (IncludesUuid() && device->read(reinterpret_cast<char*>(b), 16) == 16) Uuid = UuidFromBytes(b);
  return true;
}

void TavBlockHeaderStruct::DecodeAfterCompact(const byte* b, int available)
{
  if (CompactHeader()) NextBlockOffset = 0;
  else if (available >= 8) NextBlockOffset = LE::I64(b);
  const int uuidAt = CompactHeader() ? 0 : 8;
  if (IncludesUuid() && available >= uuidAt + 16) Uuid = UuidFromBytes(b + uuidAt);
}

bool TavBlockHeaderStruct::Decode(const byte* b, Int64 available)
{
  if (available < TavBlockCompactHeaderStruct::StoredSize) return false;
  CompactBlockHeader.Decode(b);
  const Int64 rest = available - TavBlockCompactHeaderStruct::StoredSize;
  DecodeAfterCompact(b + TavBlockCompactHeaderStruct::StoredSize, int(std::min<Int64>(rest, MaxStoredSize)));
  return true;
}

QUuid TavBlockHeaderStruct::UuidFromBytes(const byte* b)
{
  return QUuid(LE::U32(b), LE::U16(b + 4), LE::U16(b + 6), b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
}

}  // namespace TavLib
