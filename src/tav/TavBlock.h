// One block of a chart file in memory: its header and its payload, decrypted and then
// decompressed as the flags say when it is read. Copies share the payload bytes; a block is
// not changed after it is built, so threads may read it through buffers of their own.
#pragma once

#include <QByteArray>
#include <QSharedPointer>
#include <QUuid>

#include "TavBlockHeaderStruct.h"
#include "TavContentKey.h"
#include "TavPointers.h"

namespace TavLib {

class TavBlock {
 public:
  // Payloads that declare more than this, or more than InflateRatio times their stored size,
  // are refused before anything is allocated (zlib cannot expand further than about 1032:1).
  static constexpr Int64 MaxInflatedSize = 64ll << 20;
  static constexpr Int64 InflateRatio = 1032;

  TavBlock() = default;
  TavBlock(const TavBlockHeaderStruct& header, const QByteArray& data);
  // The block of a header and its payload as stored, decrypted and decompressed as the header's
  // flags say; source and at name it in log lines.
  TavBlock(const TavBlockHeaderStruct& header, QByteArray stored, const TavContentKeyPtr& key, const QString& source,
           Int64 at);
  // Reads the block at the file's position; TavException "Error reading block" when it
  // cannot be read whole.
  TavBlock(const TavQFilePtr& file, const TavContentKeyPtr& key);
  // Parses the block at offset in bytes; payload bytes past their end read as zeros.
  TavBlock(const QByteArray& bytes, Int64 offset, const TavContentKeyPtr& key);
  TavBlock(TavBlockId id, TavBlockFlags flags, Int64 nextBlockOffset);
  TavBlock(const QByteArray& data, TavBlockId id, TavBlockFlags flags, Int64 nextBlockOffset);

  // Reads header and payload at the file's position; false when either is incomplete (or
  // DataSize is negative). Decryption failures are thrown.
  bool Read(const TavQFilePtr& file, const TavContentKeyPtr& key);

  // A new read-only buffer over the payload, at 0, sharing the block's bytes: the block must
  // outlive it.
  TavQBufferPtr Buffer() const;

  bool Compressed() const { return m_header.Compressed(); }
  bool Encrypted() const { return m_header.Encrypted(); }
  bool CipherTextStealing() const { return m_header.CipherTextStealing(); }
  bool IncludesUuid() const { return m_header.IncludesUuid(); }
  bool Opaque() const { return m_header.Opaque(); }
  bool IncludesFooter() const { return m_header.IncludesFooter(); }
  TavBlockId blockId() const { return m_header.BlockId(); }
  Int64 NextBlockOffset() const { return m_header.NextBlockOffset; }
  TavBlockHeaderStruct header() const { return m_header; }
  QUuid getUuid() const { return m_header.Uuid; }
  QByteArray data() const { return m_data; }

  // qUncompress of a stored payload (32-bit big-endian length, then zlib), refusing sizes
  // beyond the limits above with an empty result; source and at name it in the log line.
  static QByteArray Inflate(const QByteArray& stored, const QString& source, Int64 at);

 private:
  void Decode(const TavContentKeyPtr& key, const QString& source, Int64 at);

  QByteArray m_data;
  TavBlockHeaderStruct m_header;
};

using TavBlockPtr = QSharedPointer<TavBlock>;

}  // namespace TavLib
