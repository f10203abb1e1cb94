// Stored history columns: clearing a slot and copying one into another.
#include "s_tsu.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds a column in which the ping's fields differ from their cleared values, so a field that a
// reset or copy misses shows up. The location is given as valid flag, longitude, latitude. The
// length serves both as the sample count and as the size of the buffer.
TSU_STORE_COLUMN Filled(U8* buffer, U32 length, U8 fill)
{
  TSU_STORE_COLUMN c;
  c.u8SampleFactor = 3;
  c.u32SamplesInStore = length;
  c.au8Data = buffer;
  c.Location = {TRUE, -12345, 67890};
  c.fDepthMetres = 4.5f;
  c.u32SmoothedDepthInSamples = 77;
  c.bNoiseTooHighForBlend = TRUE;
  c.u32TimeStamp = 1234;
  c.u32TSUDataLength = length;
  c.HeadingSource = HEADING_SOURCE_COMPASS;
  c.fHeadingTrueDegrees = 90.0f;
  c.u32PingIndex = 42;
  // The buffer may be null, for the slot that claims a length without having one.
  if (buffer) memset(buffer, fill, length);
  return c;
}

}  // namespace

TEST(TsuColumn, ResetClearsThePingButKeepsTheSlot)
{
  std::vector<U8> buffer(64);
  TSU_STORE_COLUMN c = Filled(buffer.data(), 64, 0xAB);
  S_TSU_vResetColumn(&c);
  EXPECT_EQ(c.u8SampleFactor, 1);
  EXPECT_EQ(c.u32SamplesInStore, 0u);
  EXPECT_FALSE(c.Location.bPositionValid);
  EXPECT_EQ(c.fDepthMetres, 0.0f);
  EXPECT_FALSE(c.bNoiseTooHighForBlend);
  EXPECT_EQ(c.u32TimeStamp, 0u);
  EXPECT_EQ(c.HeadingSource, HEADING_SOURCE_NO_DATA);
  EXPECT_EQ(c.fHeadingTrueDegrees, 0.0f);
  EXPECT_EQ(c.u32PingIndex, 0u);
  // kept
  EXPECT_EQ(c.u32SmoothedDepthInSamples, 77u);
  EXPECT_EQ(c.Location.s32LongitudeMM, -12345);
  EXPECT_EQ(c.Location.s32LatitudeMM, 67890);
  EXPECT_EQ(c.au8Data, buffer.data());
  // This is the size of the slot's buffer, not data of the ping. Later clears and copies are
  // bounded by it, so a reset must leave it alone.
  EXPECT_EQ(c.u32TSUDataLength, 64u);
  EXPECT_EQ(buffer, std::vector<U8>(64, 0));

  TSU_STORE_COLUMN empty = Filled(nullptr, 2048, 0);  // a slot with no buffer claims a length
  // The reset has to look at the pointer and not only at the length, or it would write 2048 bytes
  // through null.
  S_TSU_vResetColumn(&empty);
  EXPECT_EQ(empty.au8Data, nullptr);
  EXPECT_EQ(empty.u8SampleFactor, 1);
}

TEST(TsuColumn, CopyTakesEverythingButTheBuffer)
{
  std::vector<U8> from(32), to(32, 0x11);
  TSU_STORE_COLUMN src = Filled(from.data(), 32, 0x5C);
  TSU_STORE_COLUMN dst = Filled(to.data(), 32, 0x11);
  dst.u32PingIndex = 9;
  dst.Location.bPositionValid = FALSE;
  S_TSU_vCopyTsuColumn(&dst, &src);
  // The destination keeps its own buffer and only the bytes are copied. Two slots sharing one
  // buffer would overwrite each other's pings.
  EXPECT_EQ(dst.au8Data, to.data());
  EXPECT_EQ(to, from);
  EXPECT_EQ(dst.u32PingIndex, 42u);
  EXPECT_TRUE(dst.Location.bPositionValid);
  EXPECT_EQ(dst.u32TSUDataLength, 32u);
  EXPECT_EQ(dst.HeadingSource, HEADING_SOURCE_COMPASS);
}

TEST(TsuColumn, CopyNeverOverrunsASmallerSlot)
{
  std::vector<U8> from(64), to(16);
  TSU_STORE_COLUMN src = Filled(from.data(), 64, 0x77);
  TSU_STORE_COLUMN dst = Filled(to.data(), 16, 0);
  // Only the first 16 of the 64 bytes fit, so the copy takes the smaller of the two lengths.
  S_TSU_vCopyTsuColumn(&dst, &src);
  EXPECT_EQ(to, std::vector<U8>(16, 0x77));
  EXPECT_EQ(dst.u32TSUDataLength, 16u);  // a later clear stays inside the slot too
  S_TSU_vResetColumn(&dst);
  EXPECT_EQ(to, std::vector<U8>(16, 0));
}
