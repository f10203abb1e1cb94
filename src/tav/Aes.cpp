// AES-256 decryption through OpenSSL 3 EVP. OpenSSL's global tables are set up once for the
// process and left to OpenSSL's own clean-up at exit, so engines never pull them from under
// one another.
#include "Aes.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstring>
#include <mutex>

#include "InitializationVector.h"
#include "TavException.h"

namespace TavLib {

namespace {

// Each engine owns one cipher context, set up by create and freed by cleanup. In CBC mode the
// context carries the chain from one decryptUpdate to the next, so calls must follow stream order
// unless resetChain sets a new chaining value. Failures surface as TavCryptoException.
constexpr int KeyBytes = 32;

struct Ciphers {
  EVP_CIPHER* cbc = nullptr;
  EVP_CIPHER* ecb = nullptr;
};

// Fetched once: an implicit fetch on every initialisation would cost a provider look-up each.
const Ciphers& GlobalCiphers()
{
  static Ciphers ciphers;
  static std::once_flag once;
  // A failed fetch leaves a null pointer and is not retried; create turns it into an exception.
  std::call_once(once, [] {
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS | OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_LOAD_CONFIG,
                        nullptr);
    ciphers.cbc = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    ciphers.ecb = EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr);
  });
  return ciphers;
}

}  // namespace

AesPtr Aes::createAesCbc(QByteArray key, QByteArray iv) { return create(true, key, iv); }

AesPtr Aes::createAesEcb(QByteArray key, QByteArray iv) { return create(false, key, iv); }

AesPtr Aes::create(bool cbc, QByteArray key, QByteArray iv)
{
  const Ciphers& ciphers = GlobalCiphers();
  AesPtr aes(new Aes);
  aes->m_ctx = EVP_CIPHER_CTX_new();
  if (aes->m_ctx == nullptr) throw TavCryptoException("Unable to create new context.");
  if (iv.isNull()) iv = InitializationVector::create128bitZero();
  const EVP_CIPHER* cipher = cbc ? ciphers.cbc : ciphers.ecb;
  // ECB takes no vector, so its size matters only for CBC.
  const bool sizesFit = key.size() == KeyBytes && (!cbc || iv.size() == BlockSize);
  if (cipher == nullptr || !sizesFit ||
      EVP_DecryptInit_ex2(aes->m_ctx, cipher, reinterpret_cast<const unsigned char*>(key.constData()),
                          cbc ? reinterpret_cast<const unsigned char*>(iv.constData()) : nullptr, nullptr) <= 0) {
    aes->cleanup();
    throw TavCryptoException("Unable to initialize AES engine.");
  }
  // With padding on, OpenSSL would hold back the last block, while the callers here need each
  // block out at once.
  EVP_CIPHER_CTX_set_padding(aes->m_ctx, 0);
  return aes;
}

Aes::~Aes() { cleanup(); }

void Aes::cleanup()
{
  EVP_CIPHER_CTX_free(m_ctx);
  m_ctx = nullptr;
}

int Aes::decryptUpdate(const byte* cipherText, int cipherTextOffset, int cipherTextSize, byte* clearText,
                       int clearTextOffset, int maxChunkSize)
{
  const byte* in = cipherText + cipherTextOffset;
  byte* out = clearText + clearTextOffset;
  int total = 0;
  while (total < cipherTextSize) {
    // Input advances by the bytes written, so sizes and chunks must be whole blocks: a 40-byte
    // chunk yields 32, and its last 8 would be fed again.
    const int chunk = std::min(maxChunkSize, cipherTextSize - total);
    int written = 0;
    // After a failure the context is gone, so later calls throw here too.
    if (m_ctx == nullptr || EVP_DecryptUpdate(m_ctx, out + total, &written, in + total, chunk) <= 0 || written <= 0) {
      cleanup();
      throw TavCryptoException("Unable to update AES engine.");
    }
    total += written;
  }
  return total;
}

// CBC chains on the last ciphertext block, so decrypting value and discarding the result makes it
// the next block's chaining value without a new key setup.
void Aes::resetChain(const byte* value)
{
  byte discard[BlockSize];
  decryptUpdate(value, 0, BlockSize, discard, 0);
}

// Needs an ECB engine, since the chaining is done by hand with h. For d = 5, v takes 5 bytes of y
// and 11 of z, and out receives 16 + 5 bytes.
void Aes::decryptCtsTail(const byte* x, const byte* y, int d, const byte* h, byte* out)
{
  byte z[BlockSize], v[BlockSize];
  decryptUpdate(x, 0, BlockSize, z, 0);
  std::memcpy(v, y, d);
  std::memcpy(v + d, z + d, BlockSize - d);
  for (int i = 0; i < d; ++i) out[BlockSize + i] = z[i] ^ v[i];
  decryptUpdate(v, 0, BlockSize, out, 0);
  InitializationVector::Xor(out, BlockSize, h, BlockSize);
}

}  // namespace TavLib
