/*
 * Checks the copy, byte-swap, base-36 digit and keyed blit helpers by their results. The copy and
 * blit buffers are larger than the range asked for and prefilled, so a write outside it shows up
 * as a changed guard element.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "dd_util.h"

TEST(DdUtil, MemcpyCopiesExactlyTheBytesAskedAtEveryAlignment)
{
  const int lengths[] = {0, 1, 15, 16, 31, 32, 33, 320, 100000};
  for (int len : lengths) {
    std::vector<unsigned char> src(len + 64), dst(len + 64);
    // 7 is odd, so the pattern repeats only after 256 bytes and a copy shifted by a few bytes
    // cannot compare equal.
    for (size_t i = 0; i < src.size(); ++i) src[i] = (unsigned char)(i * 7 + 1);
    for (int align = 0; align < 16; ++align) {
      std::fill(dst.begin(), dst.end(), 0xEE);
      void* r = DD_UTIL_Memcpy(dst.data() + align, src.data() + 3, len);
      ASSERT_EQ(r, dst.data() + align);
      ASSERT_EQ(memcmp(dst.data() + align, src.data() + 3, len), 0) << len << "/" << align;
      for (int i = 0; i < align; ++i) ASSERT_EQ(dst[i], 0xEE);
      for (size_t i = align + len; i < dst.size(); ++i) ASSERT_EQ(dst[i], 0xEE) << len << "/" << align;
    }
  }
}

TEST(DdUtil, EndianSwap)
{
  EXPECT_EQ(DD_UTIL_EndianSwap(0x11223344u), 0x44332211u);
  EXPECT_EQ(DD_UTIL_EndianSwap(0xFF000001u), 0x010000FFu);
  EXPECT_EQ(DD_UTIL_EndianSwap(0u), 0u);
}

TEST(DdUtil, Base36Digits)
{
  EXPECT_EQ(DD_UTIL_XlatCapNumeric('Z'), 35u);
  // Lower case and punctuation give 0, the same answer as the digit 0, so a caller cannot tell
  // them apart.
  EXPECT_EQ(DD_UTIL_XlatCapNumeric('z'), 0u);
  EXPECT_EQ(DD_UTIL_XlatCapNumeric('Z' + 128), 35u);
  EXPECT_EQ(DD_UTIL_XlatCapNumeric('7'), 7u);
  EXPECT_EQ(DD_UTIL_XlatCapNumeric('-'), 0u);
  EXPECT_EQ(DD_UTIL_FormCapNumeric(35), (U32)'Z');
  EXPECT_EQ(DD_UTIL_FormCapNumeric(9), (U32)'9');
  EXPECT_EQ(DD_UTIL_FormCapNumeric(10), (U32)'A');
  for (U32 v = 0; v < 36; ++v) EXPECT_EQ(DD_UTIL_XlatCapNumeric(DD_UTIL_FormCapNumeric(v)), v);
}

TEST(DdUtil, ChromaBlitTouchesOnlyTheCountGiven)
{
  const U16 key = 0xF81F;
  std::vector<U16> dst(40, key), src(40, 0x1234);
  // Only destination pixels equal to the key take the source; this one differs and must survive.
  dst[3] = 0x0001;
  Neon_ChromaBlit16(dst.data(), src.data(), 20, key);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(dst[i], i == 3 ? 0x0001 : 0x1234) << i;
  for (int i = 20; i < 40; ++i) EXPECT_EQ(dst[i], key) << i;
}
