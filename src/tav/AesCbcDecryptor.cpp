// The plain-CBC decrypting stream.
#include "AesCbcDecryptor.h"

#include <QFile>

#include <cstring>

#include "InitializationVector.h"
#include "TavException.h"
#include "TavPage.h"

namespace TavLib {

namespace {

const QByteArray& ZeroBlock()
{
  static const QByteArray zero = InitializationVector::create128bitZero();
  return zero;
}

}  // namespace

AesCbcDecryptor::AesCbcDecryptor(const TavQFilePtr& file, Int64 offset, const TavContentKeyPtr& key,
                                 Int64 cipherTextSize)
    : m_ciphertextStart(offset), m_ciphertextSize(cipherTextSize)
{
  if (key.isNull()) throw TavCryptoException("Missing encryption key.");
  m_aesCBC = Aes::createAesCbc(key->Key(), key->IV());
  m_device.reset(new TavPage(file));
  init();
}

void AesCbcDecryptor::init()
{
  openUnbuffered();
  if (m_ciphertextSize < 0 || m_ciphertextSize % Aes::BlockSize != 0) throw TavCryptoException("Invalid ciphertext size.");
  if (m_ciphertextSize == 0) return;
  const Int64 tail = std::min<Int64>(m_ciphertextSize, 2 * Aes::BlockSize);
  if (m_ciphertextStart < 0 || !m_device->seek(m_ciphertextStart + m_ciphertextSize - tail) ||
      m_device->read(tail).size() != tail)
    throw TavCryptoException("Error reading ciphertext");
  m_cleartextLength = m_ciphertextSize;
}

bool AesCbcDecryptor::seek(qint64 offset)
{
  if (offset < 0 || offset >= m_ciphertextSize) throw TavCryptoException("Tried to read past end of stream.");
  m_position = offset;
  syncPosition(offset);
  return true;
}

int AesCbcDecryptor::Read(char* buffer, int offset, int count)
{
  const Int64 p = m_position;
  if (count < 0 || p + count > m_cleartextLength) throw TavException("Read past end of data.");
  Int64 start = 0;
  if (p < Aes::BlockSize)
    m_aesCBC->resetChain(reinterpret_cast<const byte*>(ZeroBlock().constData()));
  else
    start = (p & Aes::BlockAlignMask) - Aes::BlockSize;
  const Int64 end = (p + count + 15) & Aes::BlockAlignMask;
  const int n = int(end - start);
  m_scratch.resize(n);
  if (!m_device->seek(m_ciphertextStart + start) || m_device->read(m_scratch.data(), n) != n)
    throw TavCryptoException("Short read");
  byte* bytes = reinterpret_cast<byte*>(m_scratch.data());
  m_aesCBC->decryptUpdate(bytes, 0, n, bytes, 0);
  std::memcpy(buffer + offset, bytes + (p - start), size_t(count));
  m_position = p + count;
  return count;
}

}  // namespace TavLib
