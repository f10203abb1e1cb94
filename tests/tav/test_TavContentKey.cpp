// Whole-payload decryption: ciphertext stealing against OpenSSL's own CBC-CTS (CS2), padded
// CBC against the NIST vectors, padding counts, and the refusals of bad sizes and keys.
#include "TavContentKey.h"

#include <random>

#include "InitializationVector.h"
#include "TavException.h"
#include "tav_chart_fixture.h"

using namespace TavLib;
using namespace TavTest;

namespace {

QByteArray Random(std::mt19937& rng, int n)
{
  QByteArray b(n, '\0');
  for (char& c : b) c = char(rng());
  return b;
}

}  // namespace

TEST(TavContentKey, CtsEqualsOpenSslCbcCtsCs2AtEveryLengthFrom16To1000)
{
  std::mt19937 rng(59);
  for (int n = 16; n <= 1000; ++n) {
    const QByteArray key = Random(rng, 32), iv = Random(rng, 16), clear = Random(rng, n);
    const QByteArray cipher = Q(GenTavChart::EncryptCts(S(clear), S(key), S(iv)));
    ASSERT_EQ(cipher.size(), n);
    TavContentKey k(key, iv);
    ASSERT_EQ(k.DecryptCts(cipher), clear) << n;
    ASSERT_EQ(cipher, Q(GenTavChart::EncryptCts(S(clear), S(key), S(iv)))) << "a shared ciphertext is left alone";
    QByteArray own(cipher.constData(), cipher.size());  // unshared: decrypted in place
    ASSERT_EQ(k.DecryptCts(std::move(own)), clear) << n;
    if (n % 97 == 0) { EXPECT_EQ(k.DecryptCts(cipher), clear) << "the chain starts again at the IV"; }
  }
}

TEST(TavContentKey, CtsRefusesOneTo15BytesAndPassesEmpty)
{
  TavContentKey k(QByteArray(32, 'k'), QByteArray());
  EXPECT_TRUE(k.DecryptCts(QByteArray()).isEmpty());
  EXPECT_TRUE(k.DecryptCbc(QByteArray()).isEmpty());
  for (int n = 1; n <= 15; ++n)
    ExpectThrow<TavCryptoException>([&] { k.DecryptCts(QByteArray(n, 'x')); }, "Encrypted data is too small.");
}

TEST(TavContentKey, CbcGivesTheNistCbcAes256PlaintextWhole)
{
  const QByteArray key = QByteArray::fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const QByteArray iv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
  const QByteArray cipher = QByteArray::fromHex(
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
  const QByteArray clear = QByteArray::fromHex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  TavContentKey k(key, iv);
  EXPECT_EQ(k.DecryptCbc(cipher).toHex(), clear.toHex());  // the last byte 0x10 is no valid padding
  EXPECT_EQ(k.DecryptCts(cipher).toHex(), clear.toHex());
}

TEST(TavContentKey, CbcRemovesPkcs7PaddingAndRefusesPartialBlocks)
{
  std::mt19937 rng(7);
  const QByteArray key = Random(rng, 32), iv = Random(rng, 16);
  TavContentKey k(key, iv);
  for (int n : {0, 1, 15, 16, 17, 100, 40000, 100000}) {  // past 32768: several engine calls
    const QByteArray clear = Random(rng, n);
    EXPECT_EQ(k.DecryptCbc(Q(GenTavChart::EncryptCbc(S(clear), S(key), S(iv)))), clear) << n;
  }
  // Raw blocks, no padding added: whole-block CTS is plain CBC.
  const auto raw = [&](QByteArray clear) { return k.DecryptCbc(Q(GenTavChart::EncryptCts(S(clear), S(key), S(iv)))); };
  EXPECT_EQ(raw(QByteArray(15, 'a') + '\x01').size(), 15);
  EXPECT_EQ(raw(QByteArray(15, 'a') + '\x00').size(), 16);
  ExpectThrow<TavException>([&] { k.DecryptCbc(QByteArray(17, 'x')); }, "Invalid ciphertext");
}

TEST(TavContentKey, CountPadBytes)
{
  const struct {
    QByteArray clear;
    int pad;
  } cases[] = {
      {"", 0},
      {QByteArray("abc") + '\x01', 1},
      {QByteArray("abc") + '\0', 0},
      {QByteArray(8, 'z') + QByteArray(32, '\x20'), 32},
      {QByteArray(8, 'z') + 'y' + QByteArray(31, '\x20'), 0},  // one of the 32 differs
      {QByteArray("\x05\x05\x05", 3), 0},                // more than the length
      {QByteArray(5, '\x05'), 5},
  };
  for (const auto& c : cases) EXPECT_EQ(TavContentKey::CountPadBytes(c.clear), c.pad) << c.clear.toHex().constData();
}

TEST(TavContentKey, KeysOtherThan32BytesAndIvsOtherThan16AreRefused)
{
  for (auto [key, iv] : {std::pair{31, 16}, {33, 16}, {0, 16}, {32, 15}, {32, 17}})
    ExpectThrow<TavCryptoException>([&] { TavContentKey(QByteArray(key, 'k'), QByteArray(iv, 'v')); },
                                    "Unable to initialize AES engine.");
  const TavContentKey k(QByteArray(32, 'k'), QByteArray());
  EXPECT_EQ(k.IV(), QByteArray(16, '\0'));
  EXPECT_EQ(k.Key(), QByteArray(32, 'k'));
}

TEST(TavContentKey, XorNeedsEqualLengths)
{
  QByteArray block("\x0f\xf0", 2);
  InitializationVector::Xor(block, QByteArray("\xff\xff", 2));
  EXPECT_EQ(block, QByteArray("\xf0\x0f", 2));
  QByteArray sixteen(16, 'a');
  ExpectThrow<TavCryptoException>([&] { InitializationVector::Xor(sixteen, QByteArray(15, 'b')); },
                                  "Invalid IV for block");
  EXPECT_EQ(InitializationVector::create128bitZero(), QByteArray(16, '\0'));
}
