// AES single blocks against the example vectors of FIPS-197 Appendix C both ways, in place and
// apart, and against OpenSSL's own AES-ECB on random blocks and keys.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "u_aes.h"

namespace {

// The digits are lower case because the results are compared as text with the lower-case cipher
// strings; 0x0A becomes "0a", high half first.
std::string Hex(const U8* p, size_t n)
{
  static const char* d = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; i++) s += d[p[i] >> 4], s += d[p[i] & 15];
  return s;
}

void FromHex(const char* h, U8* out)
{
  // The text must hold an even number of digits, since the end is only looked for at even
  // positions; an odd count would step over the terminator. The caller provides half as many bytes
  // as there are digits, 16 for the 32-digit ciphers.
  for (size_t i = 0; h[2 * i]; i++) out[i] = (U8)std::stoi(std::string(h + 2 * i, 2), nullptr, 16);
}

}  // namespace

TEST(UAes, TheFipsExamplesEncipherAndDecipherInPlaceOrApart)
{
  const struct {
    int bits, rounds;
    const char* cipher;
  } cases[] = {{128, 10, "69c4e0d86a7b0430d8cdb78070b4c55a"},
               {192, 12, "dda97ca4864cdfe06eaf70a0ec0d7191"},
               {256, 14, "8ea2b7ca516745bfeafc49904b496089"}};
  U8 key[32];
  // The key bytes are 00, 01, 02 and so on, and the shorter example keys are the first 16 or 24
  // bytes of the 32-byte one, so one buffer serves all three lengths.
  for (int i = 0; i < 32; i++) key[i] = (U8)i;
  for (const auto& c : cases) {
    // Sixty words is the largest schedule: four words for each of 14 rounds plus four for the
    // initial key addition.
    U32 rk[60];
    ASSERT_EQ(c.rounds, U_AES_nSetupDecrypt(rk, key, c.bits)) << c.bits;
    U8 block[16], out[16];
    FromHex(c.cipher, block);
    U_AES_vDecrypt(rk, c.rounds, block, out);
    EXPECT_EQ("00112233445566778899aabbccddeeff", Hex(out, 16)) << c.bits;
    // Deciphering in place leaves the plain text in block, and the encipher calls below take it
    // from there as their input, so this call has to come before them.
    U_AES_vDecrypt(rk, c.rounds, block, block);
    EXPECT_EQ("00112233445566778899aabbccddeeff", Hex(block, 16)) << c.bits << " in place";

    U32 ek[60];
    ASSERT_EQ(c.rounds, U_AES_nSetupEncrypt(ek, key, c.bits)) << c.bits;
    U_AES_vEncrypt(ek, c.rounds, block, out);
    EXPECT_EQ(c.cipher, Hex(out, 16)) << c.bits;
    U_AES_vEncrypt(ek, c.rounds, block, block);
    EXPECT_EQ(c.cipher, Hex(block, 16)) << c.bits << " in place";
  }
}

TEST(UAes, AnotherKeyLengthGivesNoRoundsAndNoPlainText)
{
  U8 key[32] = {1};
  U32 rk[60];
  EXPECT_EQ(0, U_AES_nSetupDecrypt(rk, key, 160));
  EXPECT_EQ(0, U_AES_nSetupEncrypt(rk, key, 100));
  // A valid setup between two refused ones leaves a real schedule in rk, so the next zero shows
  // that a refusal does not depend on what an earlier call left there.
  EXPECT_EQ(12, U_AES_nSetupEncrypt(rk, key, 192));
  EXPECT_EQ(0, U_AES_nSetupEncrypt(rk, key, 100));
  U8 block[16], out[16];
  memset(block, 0x5A, 16);
  // The 0x77 fill makes the zeros meaningful: with no rounds the output must be overwritten with
  // zeros, not left alone and not given a copy of the 0x5A input.
  memset(out, 0x77, 16);
  U_AES_vDecrypt(rk, 0, block, out);
  for (U8 b : out) EXPECT_EQ(0, b);
  memset(out, 0x77, 16);
  U_AES_vEncrypt(rk, 0, block, out);
  for (U8 b : out) EXPECT_EQ(0, b);
}

// Keys change between blocks (the per-thread contexts must re-key), in both directions.
TEST(UAes, RandomBlocksMatchOpenSslsEcbUnderChangingKeys)
{
  const EVP_CIPHER* ciphers[] = {EVP_aes_128_ecb(), EVP_aes_192_ecb(), EVP_aes_256_ecb()};
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  for (int i = 0; i < 300; i++) {
    // The length cycles through 128, 192 and 256 bits, so neighbouring blocks differ in key size
    // as well as in key. All 32 key bytes are random, but a shorter length uses only the first
    // ones.
    const int which = i % 3, bits = 128 + 64 * which;
    U8 key[32], plain[16], ours[16], back[16], theirs[16];
    ASSERT_EQ(1, RAND_bytes(key, sizeof key));
    ASSERT_EQ(1, RAND_bytes(plain, sizeof plain));
    U32 ek[60], dk[60];
    const int rounds = U_AES_nSetupEncrypt(ek, key, bits);
    ASSERT_EQ(rounds, U_AES_nSetupDecrypt(dk, key, bits));
    U_AES_vEncrypt(ek, rounds, plain, ours);
    int n = 0;
    ASSERT_EQ(1, EVP_EncryptInit_ex(ctx, ciphers[which], nullptr, key, nullptr));
    // Without padding the 16-byte update yields the complete cipher text, so no final call is
    // needed and theirs can be a single block.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    ASSERT_EQ(1, EVP_EncryptUpdate(ctx, theirs, &n, plain, 16));
    EXPECT_EQ(Hex(theirs, 16), Hex(ours, 16)) << bits;
    U_AES_vDecrypt(dk, rounds, ours, back);
    EXPECT_EQ(Hex(plain, 16), Hex(back, 16)) << bits;
  }
  EVP_CIPHER_CTX_free(ctx);
}
