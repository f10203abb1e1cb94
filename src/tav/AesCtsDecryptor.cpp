// The ciphertext-stealing decrypting stream.
#include "AesCtsDecryptor.h"

#include <QFile>

#include <cstring>

#include "InitializationVector.h"
#include "TavException.h"
#include "TavPage.h"

namespace TavLib {

namespace {

const byte* CtsZeroBlock()
{
  static const QByteArray zero = InitializationVector::create128bitZero();
  return reinterpret_cast<const byte*>(zero.constData());
}

const byte* CtsBytes(const QByteArray& a) { return reinterpret_cast<const byte*>(a.constData()); }

}  // namespace

AesCtsDecryptor::AesCtsDecryptor(const TavQFilePtr& file, Int64 offset, const TavContentKeyPtr& key,
                                 Int64 cipherTextSize)
    : m_ciphertextStart(offset), m_ciphertextSize(cipherTextSize), m_lastBlockSize(int(cipherTextSize % 16))
{
  if (key.isNull()) throw TavCryptoException("Missing encryption key.");
  m_aesCBC = Aes::createAesCbc(key->Key(), key->IV());
  m_device.reset(new TavPage(file));
  init(key);
}

QByteArray AesCtsDecryptor::readCiphertext(Int64 at, Int64 count)
{
  if (m_ciphertextStart < 0 || !m_device->seek(m_ciphertextStart + at)) return QByteArray();
  return m_device->read(count);
}

void AesCtsDecryptor::init(const TavContentKeyPtr& key)
{
  AesPtr ecb = Aes::createAesEcb(key->Key(), key->IV());
  openUnbuffered();
  if (m_ciphertextSize < 0) throw TavCryptoException("Invalid ciphertext size.");
  if (m_lastBlockSize == 0) {
    m_ctsStart = m_ciphertextSize;
    return;
  }
  if (m_ciphertextSize < Aes::BlockSize) throw TavCryptoException("Encrypted data is too small.");
  const int d = m_lastBlockSize;
  m_ctsStart = (m_ciphertextSize & Aes::BlockAlignMask) - Aes::BlockSize;
  const Int64 from = m_ctsStart == 0 ? 0 : m_ctsStart - Aes::BlockSize;
  const QByteArray tail = readCiphertext(from, m_ciphertextSize - from);
  // Checked, so that a file cut short fails here rather than giving wrong cleartext later.
  if (tail.size() != m_ciphertextSize - from) throw TavCryptoException("Error reading ciphertext");
  const byte* x = CtsBytes(tail) + (m_ctsStart - from);
  m_ctsCleartext = QByteArray(2 * Aes::BlockSize, '\0');
  ecb->decryptCtsTail(x, x + Aes::BlockSize, d, m_ctsStart == 0 ? CtsZeroBlock() : CtsBytes(tail),
                      reinterpret_cast<byte*>(m_ctsCleartext.data()));
}

bool AesCtsDecryptor::seek(qint64 offset)
{
  if (offset < 0 || offset >= m_ciphertextSize) throw TavCryptoException("Tried to read past end of stream.");
  m_position = offset;
  syncPosition(offset);
  return true;
}

// Decrypts ciphertext bytes start .. end - 1 of the CBC part into the scratch array.
void AesCtsDecryptor::decryptCbcPart(Int64 start, Int64 end, const char* shortMessage)
{
  const Int64 n = end - start;
  m_scratch = readCiphertext(start, n);
  if (m_scratch.size() != n) throw TavCryptoException("Error reading data");
  byte* bytes = reinterpret_cast<byte*>(m_scratch.data());
  if (m_aesCBC->decryptUpdate(bytes, 0, int(n), bytes, 0) != n) throw TavCryptoException(shortMessage);
}

int AesCtsDecryptor::Read(char* buffer, int offset, int count)
{
  const Int64 p = m_position;
  if (count < 0 || p + count > m_ciphertextSize) throw TavCryptoException("Read past end of data");
  char* out = buffer + offset;
  Int64 start = 0;
  if (p < Aes::BlockSize) {
    m_aesCBC->resetChain(CtsZeroBlock());
    if (p == 0 && count % Aes::BlockSize == 0 && count <= m_ctsStart) {
      // Whole blocks from the start decrypt straight into the caller's buffer.
      if (!m_device->seek(m_ciphertextStart) || m_device->read(out, count) != count)
        throw TavCryptoException("Error reading data");
      m_aesCBC->decryptUpdate(reinterpret_cast<byte*>(out), 0, count, reinterpret_cast<byte*>(out), 0);
      m_position = count;
      return count;
    }
  } else {
    start = (p & Aes::BlockAlignMask) - Aes::BlockSize;
  }
  if (p >= m_ctsStart) {
    std::memcpy(out, m_ctsCleartext.constData() + (p - m_ctsStart), size_t(count));
  } else if (p + count <= m_ctsStart) {
    decryptCbcPart(start, (p + count + 15) & Aes::BlockAlignMask, "Error decrypting block.");
    std::memcpy(out, m_scratch.constData() + (p - start), size_t(count));
  } else {
    decryptCbcPart(start, m_ctsStart, "Error decrypting block");
    const Int64 head = m_ctsStart - p;
    std::memcpy(out, m_scratch.constData() + (p - start), size_t(head));
    std::memcpy(out + head, m_ctsCleartext.constData(), size_t(p + count - m_ctsStart));
  }
  m_position = p + count;
  return count;
}

}  // namespace TavLib
