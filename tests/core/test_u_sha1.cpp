/*
 * Checks the SHA-1 code against published digests and against itself when the same message arrives
 * in different pieces. A context goes through reset, any number of input calls and then final,
 * which leaves the digest in H and returns FALSE on success. The later tests break that order or
 * the limits, and expect the context to be marked corrupted and final to return TRUE.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "u_sha1.h"

namespace {

struct Vector {
  std::string message;
  U32 digest[5];
};

// FIPS 180 test vectors; the 56-byte one needs a second block for the length.
const Vector kVectors[] = {
    {"abc", {0xA9993E36, 0x4706816A, 0xBA3E2571, 0x7850C26C, 0x9CD0D89D}},
    {"", {0xDA39A3EE, 0x5E6B4B0D, 0x3255BFEF, 0x95601890, 0xAFD80709}},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     {0x84983E44, 0x1C3BD26E, 0xBAAE4AA1, 0xF95129E5, 0xE54670F1}},
    {"The quick brown fox jumps over the lazy dog",
     {0x2FD4E1C6, 0x7A2D28FC, 0xED849EE1, 0xBB76E739, 0x1B93EB12}},
};

void ExpectDigest(const SHA1_CTX& ctx, const U32 (&digest)[5])
{
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(ctx.H[i], digest[i]) << "word " << i;
  }
}

TEST(USha1, PublishedVectorsInOneCall)
{
  for (const Vector& v : kVectors) {
    SCOPED_TRACE(v.message);
    SHA1_CTX ctx;
    U_SHA1_vReset(&ctx);
    U_SHA1_vInput(&ctx, v.message.data(), (U32)v.message.size());
    EXPECT_EQ(U_SHA1_bFinal(&ctx), FALSE);
    EXPECT_TRUE(ctx.bComputed);
    ExpectDigest(ctx, v.digest);
  }
}

TEST(USha1, MillionAInUnevenChunksCrossesBlockBoundaries)
{
  // 997 is 15 blocks of 64 bytes plus 37, so successive calls start at shifting offsets within a
  // block. The million bytes take 1003 full chunks and a last one of 9.
  const std::string chunk(997, 'a');
  SHA1_CTX ctx;
  U_SHA1_vReset(&ctx);
  U32 left = 1000000;
  while (left > 0) {
    const U32 n = left < chunk.size() ? left : (U32)chunk.size();
    U_SHA1_vInput(&ctx, chunk.data(), n);
    left -= n;
  }
  EXPECT_EQ(U_SHA1_bFinal(&ctx), FALSE);
  ExpectDigest(ctx, {0x34AA973C, 0xD4C4DAA4, 0xF61EEB2B, 0xDBAD2731, 0x6534016F});
}

// Padding adds one byte and an 8-byte length: 55 + 9 fills one block exactly, while 56 needs a
// second. 119 and 120 are the same edge one block later.
TEST(USha1, PaddingBoundariesMatchByteByByteInput)
{
  // Lengths around the 55/56/64-byte boundaries give the same digest in one call or byte by byte.
  for (size_t len : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u}) {
    SCOPED_TRACE(len);
    std::string msg(len, '\0');
    // Neighbouring bytes differ, so a byte dropped or stored in the wrong place changes the
    // digest.
    for (size_t i = 0; i < len; i++) msg[i] = (char)(i * 7 + 1);
    SHA1_CTX whole, bytes;
    U_SHA1_vReset(&whole);
    U_SHA1_vReset(&bytes);
    U_SHA1_vInput(&whole, msg.data(), (U32)len);
    for (char c : msg) U_SHA1_vInput(&bytes, &c, 1);
    U_SHA1_bFinal(&whole);
    U_SHA1_bFinal(&bytes);
    EXPECT_EQ(0, memcmp(whole.H, bytes.H, sizeof whole.H));
  }
}

TEST(USha1, InputAfterFinalCorruptsAndFinalThenReportsIt)
{
  SHA1_CTX ctx;
  U_SHA1_vReset(&ctx);
  U_SHA1_vInput(&ctx, "abc", 3);
  ASSERT_EQ(U_SHA1_bFinal(&ctx), FALSE);
  EXPECT_EQ(U_SHA1_bFinal(&ctx), FALSE);  // computed already: unchanged
  ExpectDigest(ctx, kVectors[0].digest);
  U_SHA1_vInput(&ctx, "d", 1);
  EXPECT_TRUE(ctx.bCorrupted);
  EXPECT_EQ(U_SHA1_bFinal(&ctx), TRUE);
  // The failed final leaves the earlier digest in H, so callers must look at the return value and
  // not at H.
  ExpectDigest(ctx, kVectors[0].digest);
}

TEST(USha1, BitLengthOverflowCorrupts)
{
  SHA1_CTX ctx;
  U_SHA1_vReset(&ctx);
  ctx.u32LengthHigh = 0xFFFFFFFF;
  // The counter is set directly because no real input could reach this length. Two bytes add 16
  // bits and still fit; the third adds the last 8 and wraps the 64-bit count to 0.
  ctx.u32LengthLow = 0xFFFFFFE8;  // 24 bits below 2^64
  U_SHA1_vInput(&ctx, "ab", 2);
  EXPECT_FALSE(ctx.bCorrupted);
  U_SHA1_vInput(&ctx, "c", 1);
  EXPECT_TRUE(ctx.bCorrupted);
  EXPECT_EQ(U_SHA1_bFinal(&ctx), TRUE);
  EXPECT_FALSE(ctx.bComputed);
}

TEST(USha1, NullDataWithLengthCorruptsInsteadOfReading)
{
  SHA1_CTX ctx;
  U_SHA1_vReset(&ctx);
  // A null pointer is accepted as long as the length is 0, and the context stays usable.
  U_SHA1_vInput(&ctx, nullptr, 0);
  EXPECT_FALSE(ctx.bCorrupted);
  U_SHA1_vInput(&ctx, nullptr, 10);
  EXPECT_TRUE(ctx.bCorrupted);
}

}  // namespace
