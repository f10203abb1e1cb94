// The content key of a chart: an AES-256 key and its 16-byte IV, with whole-payload decryption
// in padded CBC and in CBC with ciphertext stealing (CS2). Each call starts from the key's IV.
// One key decrypts on one thread at a time (its engines keep their chain between calls); the
// key bytes are never written to any log.
#pragma once

#include <QByteArray>
#include <QSharedPointer>

#include "Aes.h"

namespace TavLib {

class TavContentKey {
 public:
  // A null IV is 16 zero bytes. Throws the engine's TavCryptoException (a key other than 32
  // bytes or an IV other than 16: "Unable to initialize AES engine.").
  TavContentKey(const QByteArray& key, const QByteArray& iv);

  QByteArray Key() const { return m_key; }
  QByteArray IV() const { return m_iv; }

  // Both decrypt in the array they are given: a ciphertext moved in is decrypted in place, one
  // shared with the caller is copied first.
  // CBC with padding removal; TavException "Invalid ciphertext" for a size not a multiple of 16.
  QByteArray DecryptCbc(QByteArray ciphertext);
  // CBC-CS2, as long as its input; TavCryptoException "Encrypted data is too small." for 1 to 15.
  QByteArray DecryptCts(QByteArray ciphertext);
  // Padding bytes at the end of a cleartext, 0 when the padding does not check out.
  static int CountPadBytes(const QByteArray& cleartext);

 private:
  QByteArray m_key;
  QByteArray m_iv;
  AesPtr m_aesCBC;
  AesPtr m_aesECB;
};

using TavContentKeyPtr = QSharedPointer<TavContentKey>;

}  // namespace TavLib
