// Reading and indexing the packed list words of attributes.
#include "AttributeList.h"

#include "TavException.h"
#include "TavLittleEndian.h"

namespace TavLib {

UInt64 AttributeList::ReadWord(QDataStream& stream, int count)
{
  byte bytes[8] = {};
  if (stream.readRawData(reinterpret_cast<char*>(bytes), count) != count) return 0;
  return count == 8 ? TavLittleEndian::U64(bytes) : TavLittleEndian::U32(bytes);
}

byte AttributeList::Entry(UInt64 word, int index, int bits, int entries)
{
  if (index < 0 || index >= entries) throw TavException("Index out of range");
  return byte((word >> (bits * index)) & ((1u << bits) - 1));
}

bool AttributeList::containsIn(byte value, int entries) const
{
  for (int i = 0; i < entries; ++i)
    if (at(i) == value) return true;
  return false;
}

}  // namespace TavLib
