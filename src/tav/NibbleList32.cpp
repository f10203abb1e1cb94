// The nibble list of a 32-bit attribute word.
#include "NibbleList32.h"

namespace TavLib {

NibbleList32::NibbleList32(QDataStream& stream) : m_data(Int32(ReadWord(stream, 4))) {}

byte NibbleList32::at(int index) const { return Entry(UInt64(m_data), index, 4, Entries); }

}  // namespace TavLib
