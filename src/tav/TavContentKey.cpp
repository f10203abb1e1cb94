// Whole-payload decryption with a chart's content key.
#include "TavContentKey.h"

#include <algorithm>

#include "InitializationVector.h"
#include "TavException.h"

namespace TavLib {

namespace {

const byte* Bytes(const QByteArray& a) { return reinterpret_cast<const byte*>(a.constData()); }
byte* Bytes(QByteArray& a) { return reinterpret_cast<byte*>(a.data()); }

}  // namespace

TavContentKey::TavContentKey(const QByteArray& key, const QByteArray& iv)
    : m_key(key), m_iv(iv.isNull() ? InitializationVector::create128bitZero() : iv)
{
  m_aesCBC = Aes::createAesCbc(m_key, m_iv);
  m_aesECB = Aes::createAesEcb(m_key, m_iv);
}

QByteArray TavContentKey::DecryptCbc(QByteArray data)
{
  const int n = int(data.size());
  if (n % Aes::BlockSize != 0) throw TavException("Invalid ciphertext");
  if (n == 0) return QByteArray();
  m_aesCBC->resetChain(Bytes(std::as_const(m_iv)));
  m_aesCBC->decryptUpdate(Bytes(data), 0, n, Bytes(data), 0);
  data.chop(CountPadBytes(data));
  return data;
}

QByteArray TavContentKey::DecryptCts(QByteArray data)
{
  const int n = int(data.size());
  if (n == 0) return QByteArray();
  const int d = n % Aes::BlockSize;
  m_aesCBC->resetChain(Bytes(std::as_const(m_iv)));
  byte* bytes = Bytes(data);
  if (d == 0) {
    m_aesCBC->decryptUpdate(bytes, 0, n, bytes, 0);
    return data;
  }
  const int m = (n & ~15) - Aes::BlockSize;
  if (m < 0) throw TavCryptoException("Encrypted data is too small.");
  // the tail chains from the last ciphertext block before it, which decrypting in place overwrites
  byte chain[Aes::BlockSize];
  std::copy_n(m >= Aes::BlockSize ? bytes + m - Aes::BlockSize : Bytes(std::as_const(m_iv)), Aes::BlockSize, chain);
  m_aesCBC->decryptUpdate(bytes, 0, m, bytes, 0);
  byte tail[2 * Aes::BlockSize];
  m_aesECB->decryptCtsTail(bytes + m, bytes + m + Aes::BlockSize, d, chain, tail);
  std::copy(tail, tail + Aes::BlockSize + d, bytes + m);
  return data;
}

int TavContentKey::CountPadBytes(const QByteArray& cleartext)
{
  const qsizetype length = cleartext.size();
  if (length == 0) return 0;
  const int p = byte(cleartext[length - 1]);
  if (p > length) return 0;
  if (p <= 1) return p;
  for (int i = 2; i <= p; ++i)
    if (byte(cleartext[length - i]) != p) return 0;
  return p;
}

}  // namespace TavLib
