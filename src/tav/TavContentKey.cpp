// Whole-payload decryption with a chart's content key.
#include "TavContentKey.h"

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

QByteArray TavContentKey::DecryptCbc(const QByteArray& ciphertext)
{
  const int n = int(ciphertext.size());
  if (n % Aes::BlockSize != 0) throw TavException("Invalid ciphertext");
  if (n == 0) return QByteArray();
  QByteArray clear(n, Qt::Uninitialized);
  m_aesCBC->resetChain(Bytes(m_iv));
  m_aesCBC->decryptUpdate(Bytes(ciphertext), 0, n, Bytes(clear), 0);
  clear.chop(CountPadBytes(clear));
  return clear;
}

QByteArray TavContentKey::DecryptCts(const QByteArray& ciphertext)
{
  const int n = int(ciphertext.size());
  if (n == 0) return QByteArray();
  const int d = n % Aes::BlockSize;
  QByteArray clear(n, Qt::Uninitialized);
  m_aesCBC->resetChain(Bytes(m_iv));
  if (d == 0) {
    m_aesCBC->decryptUpdate(Bytes(ciphertext), 0, n, Bytes(clear), 0);
    return clear;
  }
  const int m = (n & ~15) - Aes::BlockSize;
  if (m < 0) throw TavCryptoException("Encrypted data is too small.");
  m_aesCBC->decryptUpdate(Bytes(ciphertext), 0, m, Bytes(clear), 0);
  byte tail[2 * Aes::BlockSize];
  const byte* chain = m >= Aes::BlockSize ? Bytes(ciphertext) + m - Aes::BlockSize : Bytes(m_iv);
  m_aesECB->decryptCtsTail(Bytes(ciphertext) + m, Bytes(ciphertext) + m + Aes::BlockSize, d, chain, tail);
  std::copy(tail, tail + Aes::BlockSize + d, Bytes(clear) + m);
  return clear;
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
