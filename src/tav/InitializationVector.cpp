// Initialisation-vector helpers of the decryption code.
#include "InitializationVector.h"

#include "TavException.h"

namespace TavLib {

QByteArray InitializationVector::create128bitZero() { return QByteArray(16, '\0'); }

void InitializationVector::Xor(QByteArray& block, const QByteArray& iv)
{
  if (block.size() != iv.size()) throw TavCryptoException("Invalid IV for block");
  Xor(reinterpret_cast<byte*>(block.data()), int(block.size()), reinterpret_cast<const byte*>(iv.constData()),
      int(iv.size()));
}

void InitializationVector::Xor(byte* block, int blockSize, const byte* iv, int ivSize)
{
  if (blockSize != ivSize) throw TavCryptoException("Invalid IV for block");
  for (int i = 0; i < blockSize; ++i) block[i] ^= iv[i];
}

}  // namespace TavLib
