// The nibble list of a 64-bit attribute word.
#include "NibbleList64.h"

namespace TavLib {

NibbleList64::NibbleList64(QDataStream& stream) : m_data(Int64(ReadWord(stream, 8))) {}

byte NibbleList64::at(int index) const { return Entry(UInt64(m_data), index, 4, Entries); }

}  // namespace TavLib
