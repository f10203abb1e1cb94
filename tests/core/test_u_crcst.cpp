#include <gtest/gtest.h>

#include "u_crcst.h"

namespace {

TEST(UCrcSt, WordsFedMostSignificantByteFirst)
{
  // The two words spell "12345678" big-endian; CRC-32/MPEG-2 of that text.
  const U32 words[2] = {0x31323334, 0x35363738};
  EXPECT_EQ(U_CRCST_u32Calc(0xFFFFFFFF, words, 2), 0x49E3C2FBu);
}

TEST(UCrcSt, ContinuesAndIgnoresEmptyInput)
{
  const U32 words[2] = {0x31323334, 0x35363738};
  const U32 first = U_CRCST_u32Calc(0xFFFFFFFF, words, 1);
  EXPECT_EQ(U_CRCST_u32Calc(first, words + 1, 1), 0x49E3C2FBu);
  EXPECT_EQ(U_CRCST_u32Calc(0x12345678, words, 0), 0x12345678u);
  EXPECT_EQ(U_CRCST_u32Calc(0x12345678, words, -3), 0x12345678u);
}

TEST(UCrcSt, RegisterStepsThroughTheTable)
{
  // From register 0 a zero word stays 0 and the word 1 leaves the polynomial itself.
  const U32 zero = 0, one = 1;
  EXPECT_EQ(U_CRCST_u32Calc(0, &zero, 1), 0u);
  EXPECT_EQ(U_CRCST_u32Calc(0, &one, 1), 0x04C11DB7u);
}

}  // namespace
