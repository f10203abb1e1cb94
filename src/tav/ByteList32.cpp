// The byte list of a 32-bit attribute word.
#include "ByteList32.h"

namespace TavLib {

ByteList32::ByteList32(QDataStream& stream) : m_data(Int32(ReadWord(stream, 4))) {}

byte ByteList32::at(int index) const { return Entry(UInt64(m_data), index, 8, Entries); }

}  // namespace TavLib
