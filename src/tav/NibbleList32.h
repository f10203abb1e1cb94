// The nibble list of a 32-bit attribute word: 8 entries of 4 bits.
#pragma once

#include "AttributeList.h"

namespace TavLib {

class NibbleList32 : public AttributeList {
 public:
  static constexpr int Entries = 8;

  // Reads the 4-byte word from the stream.
  explicit NibbleList32(QDataStream& stream);

  byte at(int index) const override;
  bool contains(byte value) const override { return containsIn(value, Entries); }

 private:
  Int32 m_data;
};

}  // namespace TavLib
