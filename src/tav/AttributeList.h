// A list packed into one attribute word: the entries a byte list or nibble list attribute holds,
// counted from the least significant bit of the little-endian word.
#pragma once

#include <QDataStream>

#include "TavTypes.h"

namespace TavLib {

class AttributeList {
 public:
  // TavException "Index out of range" outside the list.
  virtual byte at(int index) const = 0;
  virtual bool contains(byte value) const = 0;
  virtual ~AttributeList() = default;

 protected:
  // count raw bytes of the word, little-endian whatever the stream's byte order; a word cut
  // short by the stream's end reads 0.
  static UInt64 ReadWord(QDataStream& stream, int count);
  // Entry index of width bits, after the range check against entries.
  static byte Entry(UInt64 word, int index, int bits, int entries);
  bool containsIn(byte value, int entries) const;
};

}  // namespace TavLib
