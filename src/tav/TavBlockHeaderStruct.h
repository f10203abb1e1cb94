// A block header in memory: the compact header, the next block of the chain and the block's
// identifier. On disk only the parts the flags call for are present (8, 16, 24 or 32 bytes).
#pragma once

#include <QSharedPointer>
#include <QUuid>

#include "TavBlockCompactHeaderStruct.h"
#include "TavBlockFlags.h"
#include "TavBlockId.h"
#include "TavTypes.h"

class QDataStream;

namespace TavLib {

struct TavBlockHeaderStruct {
  static constexpr int MaxStoredSize = 32;

  TavBlockCompactHeaderStruct CompactBlockHeader;
  Int64 NextBlockOffset = 0;  // 0 or less ends the chain; always 0 for a compact header
  QUuid Uuid;

  TavBlockHeaderStruct() = default;
  // Throws TavException "Error reading block header" when the first 8 bytes cannot be read.
  explicit TavBlockHeaderStruct(const QSharedPointer<QFile>& file);
  // Reads the header form the flags call for from the stream and leaves it at the payload.
  TavBlockHeaderStruct(QDataStream& stream, Int64 offset);

  // Reads one stored header at the device's position and leaves the device at the payload;
  // false when the device is null or closed or its first 8 bytes cannot be read. A header cut
  // short after those keeps the values the record held.
  bool Read(const QSharedPointer<QFile>& file);
  bool Read(const QSharedPointer<QBuffer>& buffer);
  bool Read(QIODevice* device);
  // Decodes the fields after the compact header (already read) from the available bytes.
  void DecodeAfterCompact(const byte* bytes, int available);
  // Decodes a stored header from the available bytes as Read does from a device; false when
  // fewer than the compact header's 8 are available.
  bool Decode(const byte* bytes, Int64 available);

  TavBlockId BlockId() const { return TavBlockId(CompactBlockHeader.BlockId); }
  byte Flags() const { return CompactBlockHeader.Flags; }
  byte Revision() const { return CompactBlockHeader.Revision; }
  Int32 DataSize() const { return CompactBlockHeader.DataSize; }
  bool Compressed() const { return Has(TavBlockFlags_Compressed); }
  bool CompactHeader() const { return Has(TavBlockFlags_CompactHeader); }
  bool Encrypted() const { return Has(TavBlockFlags_Encrypted); }
  bool CipherTextStealing() const { return Has(TavBlockFlags_CipherTextStealing); }
  bool IncludesUuid() const { return Has(TavBlockFlags_IncludesUuid); }
  bool Opaque() const { return Has(TavBlockFlags_Opaque); }
  bool IncludesFooter() const { return Has(TavBlockFlags_Footer); }
  // The stored header's size: 8, plus 8 unless compact, plus 16 with a Uuid.
  int HeaderSize() const { return 8 + (CompactHeader() ? 0 : 8) + (IncludesUuid() ? 16 : 0); }

  // A block's identifier from its 16 stored bytes, in the little-endian field order it is kept in.
  static QUuid UuidFromBytes(const byte* bytes);

 private:
  bool Has(byte flag) const { return (CompactBlockHeader.Flags & flag) != 0; }
};

}  // namespace TavLib
