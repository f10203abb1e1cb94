// The autopilot link's cryptography: encrypted bodies as byte images checked with OpenSSL's own
// AES-128-CBC, the received bodies' length rules, and the authentication answer against the
// key file.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "corviotypes.h"
#include "h_memory.h"
#include "hp_path.h"
#include "temp_dir.h"
#include "u_kxcrypt.h"

namespace {

using Bytes = std::vector<U8>;

Bytes Cbc(const Bytes& in, const U8* key, int bits, bool encrypt)
{
  const EVP_CIPHER* c = bits == 128 ? EVP_aes_128_cbc() : EVP_aes_256_cbc();
  const U8 iv[16] = {};
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  Bytes out(in.size());
  int n = 0;
  EVP_CipherInit_ex(ctx, c, nullptr, key, iv, encrypt ? 1 : 0);
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  EVP_CipherUpdate(ctx, out.data(), &n, in.data(), (int)in.size());
  EVP_CIPHER_CTX_free(ctx);
  return out;
}

Bytes Le32(U32 v) { return {(U8)v, (U8)(v >> 8), (U8)(v >> 16), (U8)(v >> 24)}; }

Bytes Cat(std::initializer_list<Bytes> parts)
{
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

const U8 kDataKey[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};

// Opaque clear bodies of a given size (no version word): the fill rule's edge cases.
const G_DATA_TYPE kClear14 = G_DATATYPE_STANDARD(kClear14, G_DF_OPAQUE, G_DU_NONE, 0, 14, 1, nullptr);
const G_DATA_TYPE kClear15 = G_DATATYPE_STANDARD(kClear15, G_DF_OPAQUE, G_DU_NONE, 0, 15, 1, nullptr);
const G_DATA_TYPE* const kMembers14[] = {&kClear14, nullptr};
const G_DATA_TYPE* const kMembers15[] = {&kClear15, nullptr};
const G_DATA_TYPE kSecret14 = KXCRYPT_DATATYPE(kSecret14, kMembers14);
const G_DATA_TYPE kSecret15 = KXCRYPT_DATATYPE(kSecret15, kMembers15);

Bytes Serialize(void* body, const G_DATA_TYPE* d, int* result)
{
  void* out = nullptr;
  int remaining = 0, size = 0;
  *result = d->pfSerialize(body, &out, &remaining, &size, d);
  Bytes bytes;
  if (*result > 0) bytes.assign((U8*)out, (U8*)out + *result);
  H_MEMORY_vFree(out);
  return bytes;
}

class Kxcrypt : public ::testing::Test {
 protected:
  void SetUp() override
  {
    U_KXCRYPT_vClearDataKey();
    U_KXCRYPT_vSetDataKey(kDataKey);
  }
  void TearDown() override { U_KXCRYPT_vClearDataKey(); }
  void SetBlock(U32 first)
  {
    U8 v[16];
    for (int i = 0; i < 16; i++) v[i] = (U8)(0xA0 + i);
    memcpy(v, Le32(first).data(), 4);
    U_KXCRYPT_vSetIVector(v);
  }
};

}  // namespace

TEST_F(Kxcrypt, ACommandIsItsChainingBlockLengthBodyAndTheOldBlocksTail)
{
  SetBlock(0x01020304);
  U8 old[16];
  U_KXCRYPT_vGetIVector(old);
  GMSG_CORVIO_CMD cmd = {36, 1, 0};
  int r = 0;
  const Bytes wire = Serialize(&cmd, &DT_CORVIO_COMMAND, &r);
  ASSERT_EQ(48, r);
  const Bytes plain = Cbc(wire, kDataKey, 128, false);
  const Bytes tail(old + 2, old + 16);
  EXPECT_EQ(Cat({Le32(0x01020304 + 11), Bytes(old + 4, old + 16), {0x10, 0x00}, Le32(1), Le32(36), Le32(1), Le32(0), tail}),
            plain);
  // the next body carries the block advanced again; the received bytes decode to the command
  const Bytes next = Cbc(Serialize(&cmd, &DT_CORVIO_COMMAND, &r), kDataKey, 128, false);
  EXPECT_EQ(Le32(0x01020304 + 22), Bytes(next.begin(), next.begin() + 4));
  Bytes received = wire;
  void* back = nullptr;
  int remaining = (int)received.size(), size = 0;
  ASSERT_GE(DT_CORVIO_COMMAND.pfDeserialize(&back, received.data(), &remaining, &size, &DT_CORVIO_COMMAND), 0);
  EXPECT_EQ(0, memcmp(back, &cmd, sizeof cmd));
  EXPECT_EQ(wire, received) << "the received bytes are left as they came";
  DT_CORVIO_COMMAND.pfDeallocate(back, TRUE, &DT_CORVIO_COMMAND);
}

TEST_F(Kxcrypt, TheFirstWordWrapsWithoutCarryingIntoTheRestOfTheBlock)
{
  SetBlock(0xFFFFFFF8u);
  GMSG_CORVIO_CMD cmd = {1, 2, 3};
  int r = 0;
  const Bytes plain = Cbc(Serialize(&cmd, &DT_CORVIO_COMMAND, &r), kDataKey, 128, false);
  ASSERT_EQ(48, r);
  EXPECT_EQ(Le32(3), Bytes(plain.begin(), plain.begin() + 4));
  EXPECT_EQ(0xA4, plain[4]);
}

TEST_F(Kxcrypt, BodySizesRoundUpToWholeBlocksAndAGivenBufferMustHoldThem)
{
  SetBlock(7);
  U8 body[15];
  for (int i = 0; i < 15; i++) body[i] = (U8)(0x40 + i);
  int r = 0;
  EXPECT_EQ(32u, Serialize(body, &kSecret14, &r).size());
  const Bytes plain15 = Cbc(Serialize(body, &kSecret15, &r), kDataKey, 128, false);
  ASSERT_EQ(48u, plain15.size());
  EXPECT_EQ(15, plain15[16]);
  EXPECT_EQ(0, memcmp(plain15.data() + 18, body, 15));

  U8 buffer[64];
  void* out = buffer;
  int remaining = 47, size = 0;
  EXPECT_EQ(DATATYPE_ERR_TOO_SMALL, kSecret15.pfSerialize(body, &out, &remaining, &size, &kSecret15));
  remaining = 64;
  EXPECT_EQ(48, kSecret15.pfSerialize(body, &out, &remaining, &size, &kSecret15));
  EXPECT_EQ(buffer + 48, out);
  EXPECT_EQ(16, remaining);
  EXPECT_EQ(48, size);
}

// Received bodies enciphered here the way the motor does it.
TEST_F(Kxcrypt, ReceivedBodiesOfAWrongLengthOrLengthFieldAreRefused)
{
  auto received = [](size_t bytes, U16 l) {
    Bytes plain(bytes, 0x5C);
    if (bytes >= 18) plain[16] = (U8)l, plain[17] = (U8)(l >> 8);
    if (bytes % 16 == 0) plain = Cbc(plain, kDataKey, 128, true);
    void* back = nullptr;
    int remaining = (int)plain.size(), size = 0;
    const int r = kSecret14.pfDeserialize(&back, plain.data(), &remaining, &size, &kSecret14);
    kSecret14.pfDeallocate(back, TRUE, &kSecret14);
    return r;
  };
  EXPECT_EQ(-1, received(16, 0));
  EXPECT_EQ(-1, received(40, 14));
  EXPECT_EQ(-1, received(32, 15));
  EXPECT_GE(received(32, 14), 0);
  EXPECT_EQ(-1, received(0, 0));
}

TEST_F(Kxcrypt, NoBodyIsComposedOrAcceptedBeforeADataKeyIsSet)
{
  SetBlock(1);
  GMSG_CORVIO_CMD cmd = {36, 1, 0};
  int r = 0;
  const Bytes wire = Serialize(&cmd, &DT_CORVIO_COMMAND, &r);
  ASSERT_EQ(48u, wire.size());
  U_KXCRYPT_vClearDataKey();
  Serialize(&cmd, &DT_CORVIO_COMMAND, &r);
  EXPECT_LT(r, 0);
  Bytes copy = wire;
  void* back = nullptr;
  int remaining = (int)copy.size(), size = 0;
  EXPECT_EQ(-1, DT_CORVIO_COMMAND.pfDeserialize(&back, copy.data(), &remaining, &size, &DT_CORVIO_COMMAND));
  DT_CORVIO_COMMAND.pfDeallocate(back, TRUE, &DT_CORVIO_COMMAND);
}

// The motor's side: R, K and C enciphered under the shared 256-bit key.
class KxcryptAuth : public ::testing::Test {
 protected:
  void SetUp() override
  {
    unsetenv("KORVEL_CWD");
    HP_SetRoot(root_.c_str());
    for (int i = 0; i < 32; i++) authKey_[i] = (U8)(0x11 * (i % 16) ^ i);
    U_KXCRYPT_vClearDataKey();
  }
  void TearDown() override { U_KXCRYPT_vClearDataKey(); }
  // The key file with the text and mode; owned by `owner` when not 0 (the tests run as root), or
  // a link to such a file beside it.
  void WriteKey(const std::string& text, mode_t mode, uid_t owner = 0, bool link = false)
  {
    const std::string dir = std::string(HP_Root()) + "/etc/korvel";
    HP_MakeDirsUnder(HP_Root(), dir);
    const std::string path = HP_Path(KXCRYPT_AUTH_KEY_FILE), target = link ? dir + "/other.key" : path;
    unlink(path.c_str());
    unlink(target.c_str());
    FILE* f = fopen(target.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs(text.c_str(), f);
    fclose(f);
    ASSERT_EQ(0, chmod(target.c_str(), mode));
    if (owner != 0) {
      ASSERT_EQ(0, chown(target.c_str(), owner, owner)) << "the key file given to another user";
    }
    if (link) {
      ASSERT_EQ(0, symlink(target.c_str(), path.c_str()));
    }
  }
  std::string KeyHex() const
  {
    std::string s;
    char two[3];
    for (U8 b : authKey_) snprintf(two, sizeof two, "%02x", b), s += two;
    return s;
  }
  test_support::TempDir root_{"corvio-key"};
  U8 authKey_[32];
};

TEST_F(KxcryptAuth, TheAnswerHoldsTheRandomPlusOneTheKeyAndTheChallengeUnderTheKey)
{
  WriteKey(KeyHex() + "\n", 0400);
  U_KXCRYPT_vInit();
  ASSERT_TRUE(U_KXCRYPT_bHaveAuthKey());
  Bytes r(16), k(16), c(16);
  RAND_bytes(r.data(), 16), RAND_bytes(k.data(), 16), RAND_bytes(c.data(), 16);
  r[0] = r[1] = r[2] = r[3] = 0xFF;  // the word wraps; byte 4 stays
  const Bytes sent = Cbc(Cat({r, k, c}), authKey_, 256, true);
  KXCRYPT_AUTH a;
  memcpy(&a, sent.data(), 48);
  ASSERT_TRUE(U_KXCRYPT_bAnswerAuth(&a));
  const Bytes answer = Cbc(Bytes((U8*)&a, (U8*)&a + 48), authKey_, 256, false);
  Bytes r1 = r;
  r1[0] = r1[1] = r1[2] = r1[3] = 0;
  const Bytes response = Cbc(c, k.data(), 128, true);  // one block: CBC from zero is ECB
  EXPECT_EQ(Cat({r1, k, response}), answer);

  // commands now go under K, chained from R as received
  GMSG_CORVIO_CMD cmd = {5, 6, 7};
  int n = 0;
  const Bytes plain = Cbc(Serialize(&cmd, &DT_CORVIO_COMMAND, &n), k.data(), 128, false);
  ASSERT_EQ(48, n);
  EXPECT_EQ(Le32(10), Bytes(plain.begin(), plain.begin() + 4));
  EXPECT_EQ(Bytes(r.begin() + 4, r.end()), Bytes(plain.begin() + 4, plain.begin() + 16));
}

TEST_F(KxcryptAuth, AKeyFileAnotherUserMayReadOrThatIsNotSixtyFourDigitsIsRefused)
{
  const struct {
    const char* what;
    std::string text;
    mode_t mode;
    uid_t owner;
    bool link;
    bool taken;
  } cases[] = {{"good", KeyHex(), 0600, 0, false, true},
               {"readable by others", KeyHex(), 0644, 0, false, false},
               {"readable by its group", KeyHex(), 0640, 0, false, false},
               {"a link to a good key file", KeyHex(), 0600, 0, true, false},
               {"owned by another user", KeyHex(), 0600, 4321, false, false},
               {"short", KeyHex().substr(2), 0600, 0, false, false},
               {"not hex", "zz" + KeyHex().substr(2), 0600, 0, false, false},
               {"trailing text", KeyHex() + " x", 0600, 0, false, false}};
  for (const auto& c : cases) {
    WriteKey(c.text, c.mode, c.owner, c.link);
    if (HasFatalFailure()) return;
    U_KXCRYPT_vInit();
    EXPECT_EQ(c.taken, (bool)U_KXCRYPT_bHaveAuthKey()) << c.what;
  }
  unlink(HP_Path(KXCRYPT_AUTH_KEY_FILE).c_str());
  U_KXCRYPT_vInit();
  EXPECT_FALSE(U_KXCRYPT_bHaveAuthKey());
  KXCRYPT_AUTH a;
  memset(&a, 0x33, sizeof a);
  EXPECT_FALSE(U_KXCRYPT_bAnswerAuth(&a));
  EXPECT_EQ(0x33, ((U8*)&a)[47]);
  EXPECT_FALSE(U_KXCRYPT_bHaveDataKey());
}

TEST_F(Kxcrypt, ATrailixTravelsEncryptedWithItsEightyByteHeadAndItsPointList)
{
  SetBlock(100);
  GMSG_CRVO_U_TRAILIX t = {};
  t.u32commFlags = 0x21;
  const char name[] = "TX0007";
  for (int i = 0; name[i]; i++) t.uName[i] = (U16)name[i];
  t.u32UID_L = 0x11223344;
  t.u8Type = 2;
  t.u32ClosestPt = 1;
  t.s32OriginPtY = -6000000;
  S32 points[] = {-558000000, 270000000, -557999000, 270001000};
  t.daPoints = {4, points};
  int r = 0;
  const Bytes wire = Serialize(&t, &DT_CRVO_U_TRAILIX, &r);
  ASSERT_EQ(128, r) << "18 + 80 + 4 + 16 = 118, whole blocks";
  const Bytes plain = Cbc(wire, kDataKey, 128, false);
  EXPECT_EQ(Le32(100 + 11), Bytes(plain.begin(), plain.begin() + 4));
  EXPECT_EQ(100, plain[16] | plain[17] << 8);
  const Bytes head(plain.begin() + 18, plain.begin() + 18 + 12);
  EXPECT_EQ(Cat({Le32(1), Le32(0x21), {'T', 0, 'X', 0}}), head);
  EXPECT_EQ(Le32(0x11223344), Bytes(plain.begin() + 18 + 32, plain.begin() + 18 + 36));
  EXPECT_EQ(2, plain[18 + 46]);
  EXPECT_EQ(Le32((U32)-6000000), Bytes(plain.begin() + 18 + 76, plain.begin() + 18 + 80));
  EXPECT_EQ(Cat({Le32(4), Le32((U32)points[0]), Le32((U32)points[1]), Le32((U32)points[2]), Le32((U32)points[3])}),
            Bytes(plain.begin() + 18 + 80, plain.begin() + 18 + 100));

  void* back = nullptr;
  int remaining = r, size = 0;
  ASSERT_GE(DT_CRVO_U_TRAILIX.pfDeserialize(&back, (void*)wire.data(), &remaining, &size, &DT_CRVO_U_TRAILIX), 0);
  const GMSG_CRVO_U_TRAILIX* b = (const GMSG_CRVO_U_TRAILIX*)back;
  EXPECT_EQ(0, memcmp(b->uName, t.uName, sizeof t.uName));
  ASSERT_EQ(4, b->daPoints.nCount);
  EXPECT_EQ(points[3], ((const S32*)b->daPoints.pData)[3]);
  EXPECT_EQ(-6000000, b->s32OriginPtY);
  DT_CRVO_U_TRAILIX.pfDeallocate(back, TRUE, &DT_CRVO_U_TRAILIX);
}
