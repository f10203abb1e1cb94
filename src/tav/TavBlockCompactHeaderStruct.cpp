// Reading the compact block header.
#include "TavBlockCompactHeaderStruct.h"

#include <QBuffer>
#include <QFile>

#include "TavLittleEndian.h"

namespace TavLib {

bool TavBlockCompactHeaderStruct::Read(const QSharedPointer<QFile>& file) { return Read(file.data()); }

bool TavBlockCompactHeaderStruct::Read(const QSharedPointer<QBuffer>& buffer) { return Read(buffer.data()); }

bool TavBlockCompactHeaderStruct::Read(QIODevice* device)
{
  if (device == nullptr || !device->isOpen()) return false;
  byte bytes[StoredSize];
  if (device->read(reinterpret_cast<char*>(bytes), StoredSize) != StoredSize) return false;
  Decode(bytes);
  return true;
}

void TavBlockCompactHeaderStruct::Decode(const byte* b)
{
  BlockId = TavLittleEndian::U16(b);
  Flags = b[2];
  Revision = b[3];
  DataSize = TavLittleEndian::I32(b + 4);
}

}  // namespace TavLib
