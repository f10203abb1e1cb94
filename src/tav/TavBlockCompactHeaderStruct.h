// The 8 bytes that begin every block: id, flags, revision and the stored payload size.
#pragma once

#include <QSharedPointer>

#include "TavTypes.h"

class QBuffer;
class QFile;
class QIODevice;

namespace TavLib {

struct TavBlockCompactHeaderStruct {
  static constexpr int StoredSize = 8;

  UInt16 BlockId = 0;
  byte Flags = 0;
  byte Revision = 0;
  Int32 DataSize = 0;  // payload bytes after the header, as stored (compressed, encrypted)

  // Reads 8 bytes at the device's position; false when the device is null, closed or ends first.
  bool Read(const QSharedPointer<QFile>& file);
  bool Read(const QSharedPointer<QBuffer>& buffer);
  bool Read(QIODevice* device);
  void Decode(const byte* bytes);
};

}  // namespace TavLib
