// The nibble list of a 64-bit attribute word: 16 entries of 4 bits.
#pragma once

#include "AttributeList.h"

namespace TavLib {

class NibbleList64 : public AttributeList {
 public:
  static constexpr int Entries = 16;

  // Reads the 8-byte word from the stream.
  explicit NibbleList64(QDataStream& stream);

  byte at(int index) const override;
  bool contains(byte value) const override { return containsIn(value, Entries); }

 private:
  Int64 m_data;
};

}  // namespace TavLib
