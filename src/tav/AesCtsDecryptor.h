// A decrypting stream over a payload in CBC with ciphertext stealing (CS2) from a zero IV.
// The tail (the last full block and the partial block after it) is decrypted once, here.
#pragma once

#include <QByteArray>

#include "Aes.h"
#include "DecryptorInterface.h"
#include "TavContentKey.h"
#include "TavPointers.h"

namespace TavLib {

class AesCtsDecryptor : public DecryptorInterface {
 public:
  // Throws TavCryptoException "Missing encryption key.", "Encrypted data is too small." (1 to 15
  // bytes) or "Error reading ciphertext" (the tail is not in the file).
  AesCtsDecryptor(const TavQFilePtr& file, Int64 offset, const TavContentKeyPtr& key, Int64 cipherTextSize);

  qint64 pos() const override { return m_position; }
  bool seek(qint64 offset) override;
  // TavCryptoException "Read past end of data" beyond the end, "Error reading data" when the
  // file ends first.
  int Read(char* buffer, int offset, int count) override;
  Int64 length() override { return m_ciphertextSize; }

 private:
  void init(const TavContentKeyPtr& key);
  QByteArray readCiphertext(Int64 at, Int64 count);
  void decryptCbcPart(Int64 start, Int64 end, const char* shortMessage);

  Int64 m_ciphertextStart;
  Int64 m_ciphertextSize;
  Int64 m_position = 0;
  int m_lastBlockSize;
  Int64 m_ctsStart = 0;
  AesPtr m_aesCBC;
  QByteArray m_ctsCleartext;
  QSharedPointer<QIODevice> m_device;
  QByteArray m_scratch;
};

}  // namespace TavLib
