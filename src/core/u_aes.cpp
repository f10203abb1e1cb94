#include "u_aes.h"

#include <openssl/evp.h>
#include <string.h>

namespace {

// One ECB context a thread and direction, kept keyed: re-keyed only when another key comes.
struct Context {
  EVP_CIPHER_CTX* ctx = nullptr;
  U8 key[32] = {};
  int rounds = 0;
  ~Context()
  {
    if (ctx) EVP_CIPHER_CTX_free(ctx);
  }
};
thread_local Context s_encryptContext;
thread_local Context s_decryptContext;

const EVP_CIPHER* s_cipher(int nRounds)
{
  switch (nRounds) {
    case 10: return EVP_aes_128_ecb();
    case 12: return EVP_aes_192_ecb();
    case 14: return EVP_aes_256_ecb();
    default: return nullptr;
  }
}

int s_setup(U32* pu32RoundKeys, const U8* pu8Key, int nKeyBits)
{
  if (pu32RoundKeys == nullptr || pu8Key == nullptr) return 0;
  const int rounds = nKeyBits == 128 ? 10 : nKeyBits == 192 ? 12 : nKeyBits == 256 ? 14 : 0;
  memset(pu32RoundKeys, 0, 60 * sizeof(U32));
  if (rounds) memcpy(pu32RoundKeys, pu8Key, (size_t)nKeyBits / 8);
  return rounds;
}

void s_block(Context& c, bool encrypt, const U32* pu32RoundKeys, int nRounds, const U8 au8In[16], U8 au8Out[16])
{
  U8 in[16];
  memcpy(in, au8In, 16);
  memset(au8Out, 0, 16);
  const EVP_CIPHER* cipher = s_cipher(nRounds);
  if (cipher == nullptr || pu32RoundKeys == nullptr) return;
  const size_t keyBytes = (size_t)EVP_CIPHER_get_key_length(cipher);
  if (c.ctx == nullptr) c.ctx = EVP_CIPHER_CTX_new();
  if (c.ctx == nullptr) return;
  if (c.rounds != nRounds || memcmp(c.key, pu32RoundKeys, keyBytes) != 0) {
    c.rounds = 0;
    if (EVP_CipherInit_ex(c.ctx, cipher, nullptr, (const unsigned char*)pu32RoundKeys, nullptr, encrypt ? 1 : 0) != 1)
      return;
    EVP_CIPHER_CTX_set_padding(c.ctx, 0);
    memcpy(c.key, pu32RoundKeys, keyBytes);
    c.rounds = nRounds;
  }
  int n = 0;
  if (EVP_CipherUpdate(c.ctx, au8Out, &n, in, 16) != 1 || n != 16) memset(au8Out, 0, 16);
}

}  // namespace

int U_AES_nSetupEncrypt(U32* pu32RoundKeys, const U8* pu8Key, int nKeyBits)
{
  return s_setup(pu32RoundKeys, pu8Key, nKeyBits);
}

int U_AES_nSetupDecrypt(U32* pu32RoundKeys, const U8* pu8Key, int nKeyBits)
{
  return s_setup(pu32RoundKeys, pu8Key, nKeyBits);
}

void U_AES_vEncrypt(const U32* pu32RoundKeys, int nRounds, const U8 au8In[16], U8 au8Out[16])
{
  s_block(s_encryptContext, true, pu32RoundKeys, nRounds, au8In, au8Out);
}

void U_AES_vDecrypt(const U32* pu32RoundKeys, int nRounds, const U8 au8In[16], U8 au8Out[16])
{
  s_block(s_decryptContext, false, pu32RoundKeys, nRounds, au8In, au8Out);
}
