// Initialisation vectors: the zero chaining value and XOR of a vector into a block.
#pragma once

#include <QByteArray>

#include "TavTypes.h"

namespace TavLib {

class InitializationVector {
 public:
  static QByteArray create128bitZero();
  // XORs iv into block in place; TavCryptoException "Invalid IV for block" when the lengths differ.
  static void Xor(QByteArray& block, const QByteArray& iv);
  static void Xor(byte* block, int blockSize, const byte* iv, int ivSize);
};

}  // namespace TavLib
