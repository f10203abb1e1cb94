// A decrypting stream over a payload in plain CBC from a zero IV; no padding is removed.
#pragma once

#include <QByteArray>

#include "Aes.h"
#include "DecryptorInterface.h"
#include "TavContentKey.h"
#include "TavPointers.h"

namespace TavLib {

class AesCbcDecryptor : public DecryptorInterface {
 public:
  // Throws TavCryptoException "Missing encryption key.", "Invalid ciphertext size." (not a
  // multiple of 16) or "Error reading ciphertext" (the last blocks are not in the file).
  AesCbcDecryptor(const TavQFilePtr& file, Int64 offset, const TavContentKeyPtr& key, Int64 cipherTextSize);

  qint64 pos() const override { return m_position; }
  bool seek(qint64 offset) override;
  // TavException "Read past end of data." beyond the end; TavCryptoException "Short read"
  // when the file ends first.
  int Read(char* buffer, int offset, int count) override;
  Int64 length() override { return m_cleartextLength; }

 private:
  void init();

  Int64 m_ciphertextStart;
  Int64 m_ciphertextSize;
  Int64 m_cleartextLength = 0;
  Int64 m_position = 0;
  AesPtr m_aesCBC;
  QSharedPointer<QIODevice> m_device;
  QByteArray m_scratch;  // ciphertext and cleartext of the blocks a read needs
};

}  // namespace TavLib
