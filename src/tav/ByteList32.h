// The byte list of a 32-bit attribute word: 4 entries of 8 bits.
#pragma once

#include "AttributeList.h"

namespace TavLib {

class ByteList32 : public AttributeList {
 public:
  static constexpr int Entries = 4;

  // Reads the 4-byte word from the stream.
  explicit ByteList32(QDataStream& stream);

  byte at(int index) const override;
  bool contains(byte value) const override { return containsIn(value, Entries); }

 private:
  Int32 m_data;
};

}  // namespace TavLib
