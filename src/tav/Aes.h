// The AES-256 cipher engine over OpenSSL's EVP interface, decrypting in CBC or ECB mode with
// OpenSSL's padding off. A CBC engine keeps the last ciphertext block between calls as the
// chaining value of the next; callers set it themselves (resetChain) before a run. An engine
// serves one thread at a time.
#pragma once

#include <QByteArray>
#include <QSharedPointer>

#include "TavTypes.h"

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace TavLib {

class Aes;
using AesPtr = QSharedPointer<Aes>;

class Aes {
 public:
  // ANDed with a position, the start of the 16-byte block that holds it (sign bit cleared).
  static constexpr Int64 BlockAlignMask = 0x7FFFFFFFFFFFFFF0;
  static constexpr int BlockSize = 16;
  static constexpr int ChunkSize = 32768;  // the most bytes handed to OpenSSL in one call

  // Engines ready to decrypt. A null IV is 16 zero bytes; ECB ignores the IV. Throws
  // TavCryptoException "Unable to create new context." or "Unable to initialize AES engine."
  // (also for a key other than 32 bytes or, in CBC, an IV other than 16).
  static AesPtr createAesCbc(QByteArray key, QByteArray iv);
  static AesPtr createAesEcb(QByteArray key, QByteArray iv);

  ~Aes();
  Aes(const Aes&) = delete;
  Aes& operator=(const Aes&) = delete;

  // Decrypts cipherTextSize bytes (a multiple of 16) in calls of at most maxChunkSize bytes;
  // returns the bytes written. Throws TavCryptoException "Unable to update AES engine.".
  int decryptUpdate(const byte* cipherText, int cipherTextOffset, int cipherTextSize, byte* clearText,
                    int clearTextOffset, int maxChunkSize = ChunkSize);
  // Makes the 16-byte value the chaining value of the next block.
  void resetChain(const byte* value);
  // CBC with ciphertext stealing (CS2), the tail on an ECB engine: x is the last full
  // ciphertext block, y the d (1..15) bytes of the partial block after it, h the 16 bytes that
  // chain into x. Writes the 16 + d cleartext bytes of x and y to out (32 bytes of room).
  void decryptCtsTail(const byte* x, const byte* y, int d, const byte* h, byte* out);
  // Releases the cipher context; the engine is unusable afterwards.
  void cleanup();

 private:
  Aes() = default;
  static AesPtr create(bool cbc, QByteArray key, QByteArray iv);

  EVP_CIPHER_CTX* m_ctx = nullptr;
};

}  // namespace TavLib
