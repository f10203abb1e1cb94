// The 72-byte header every chart file begins with: format identifier, sizes of the headers and
// segments, the chart's identifier and its format versions.
#pragma once

#include <QSharedPointer>

#include "TavTypes.h"

class QFile;
class QIODevice;

namespace TavLib {

struct TavFileSourceHeaderStruct {
  static constexpr int StoredSize = 72;
  static constexpr Int64 FormatIdValue = 0x004272656E6D6172;  // "ramnerB\0" on disk
  static constexpr Int64 ReaderVersion = 12;  // files needing a newer reader are refused
  static constexpr Int64 OldestVersion = 5;

  Int64 FormatId = 0;
  Int64 HeaderSize = 0;
  Int64 BlockHeaderSize = 0;
  Int64 FileSegmentSize = 0;
  Int64 FileSegmentCount = 0;
  Guid Uuid{};
  Int64 Version = 0;
  Int64 MinimumVersion = 0;

  TavFileSourceHeaderStruct() = default;
  // Throws TavException "Unable to read TavFileSourceHeaderStruct" when 72 bytes cannot be read.
  explicit TavFileSourceHeaderStruct(const QSharedPointer<QFile>& file);

  // Reads 72 bytes at the file's position; false when the file is null, closed or too short.
  bool Read(const QSharedPointer<QFile>& file);
  bool Read(QIODevice* device);
  // Decodes the fields from at least 72 bytes.
  void Decode(const byte* bytes);

  // The check a chart file fails (format identifier, versions, segment size), or nullptr when
  // the file is accepted. A segment size of 0 or less would divide by zero in every offset map.
  const char* FailedCheck() const;
  bool IsAccepted() const { return FailedCheck() == nullptr; }
};

using TavFileSourceHeaderPtr = QSharedPointer<TavFileSourceHeaderStruct>;

}  // namespace TavLib
