// Reading and checking the chart file source header.
#include "TavFileSourceHeaderStruct.h"

#include <QFile>

#include <algorithm>

#include "TavException.h"
#include "TavLittleEndian.h"

namespace TavLib {

TavFileSourceHeaderStruct::TavFileSourceHeaderStruct(const QSharedPointer<QFile>& file)
{
  if (!Read(file)) throw TavException("Unable to read TavFileSourceHeaderStruct");
}

bool TavFileSourceHeaderStruct::Read(const QSharedPointer<QFile>& file) { return Read(file.data()); }

bool TavFileSourceHeaderStruct::Read(QIODevice* device)
{
  if (device == nullptr || !device->isOpen()) return false;
  byte bytes[StoredSize];
  if (device->read(reinterpret_cast<char*>(bytes), StoredSize) != StoredSize) return false;
  Decode(bytes);
  return true;
}

void TavFileSourceHeaderStruct::Decode(const byte* b)
{
  using SourceLE = TavLittleEndian;
  FormatId = SourceLE::I64(b);
  HeaderSize = SourceLE::I64(b + 8);
  BlockHeaderSize = SourceLE::I64(b + 16);
  FileSegmentSize = SourceLE::I64(b + 24);
  FileSegmentCount = SourceLE::I64(b + 32);
  std::copy(b + 40, b + 56, Uuid.begin());
  Version = SourceLE::I64(b + 56);
  MinimumVersion = SourceLE::I64(b + 64);
}

const char* TavFileSourceHeaderStruct::FailedCheck() const
{
  if (FormatId != FormatIdValue) return "format identifier";
  if (MinimumVersion > ReaderVersion) return "minimum version above 12";
  if (Version < OldestVersion) return "version below 5";
  if (FileSegmentSize <= 0) return "segment size 0 or less";
  return nullptr;
}

}  // namespace TavLib
