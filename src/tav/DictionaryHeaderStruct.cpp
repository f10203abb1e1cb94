// Reading dictionary headers.
#include "DictionaryHeaderStruct.h"

#include <QFile>

#include <algorithm>

#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavRecord.h"

namespace TavLib {

using LE = TavLittleEndian;

DictionaryHeaderStruct::DictionaryHeaderStruct(const QSharedPointer<QFile>& file)
{
  if (!Read(file)) throw TavException("Error reading dictionary header");
}

DictionaryHeaderStruct::DictionaryHeaderStruct(QIODevice* device, Int64 size)
{
  if (!ReadStruct(*this, size, device)) throw TavException("Error reading Dictionary.");
}

bool DictionaryHeaderStruct::Read(const QSharedPointer<QFile>& file)
{
  if (file.isNull() || !file->isOpen()) return false;
  byte image[StoredSize];
  if (file->read(reinterpret_cast<char*>(image), StoredSize) != StoredSize) return false;
  Decode(image);
  return true;
}

void DictionaryHeaderStruct::Encode(byte* image) const
{
  std::copy(Uuid.begin(), Uuid.end(), image);
  LE::Put(image + 16, UInt32(Count), 4);
  LE::Put(image + 20, Flags, 2);
  LE::Put(image + 22, Language, 2);
  LE::Put(image + 24, Reserved, 8);
}

void DictionaryHeaderStruct::Decode(const byte* image)
{
  std::copy(image, image + 16, Uuid.begin());
  Count = LE::I32(image + 16);
  Flags = LE::U16(image + 20);
  Language = LE::U16(image + 22);
  Reserved = (unsigned long long)LE::I64(image + 24);
}

DictionaryIndexStruct::DictionaryIndexStruct(const QSharedPointer<QIODevice>& device)
{
  if (!Read(device)) throw TavException("Error reading dictionary index");
}

bool DictionaryIndexStruct::Read(const QSharedPointer<QIODevice>& device)
{
  return ReadFixed(*this, device.data());
}

void DictionaryIndexStruct::Decode(const byte* b)
{
  startOffset = TavLittleEndian::U32(b);
  endOffset = TavLittleEndian::U32(b + 4);
}

}  // namespace TavLib
