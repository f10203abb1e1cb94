// Return blocks: the echo and the noise and sonar samples of a channel.
#include <gtest/gtest.h>

#include <string.h>

#include "s_demultiplex.h"

namespace {
// Every byte holds its own offset, so a decoded value tells exactly where it was read from.
struct Block {
  U8 bytes[COPROC_BLOCK_DATA_OFFSET + 64];
  Block()
  {
    for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = (U8)i;
  }
};
}  // namespace

TEST(Demultiplex, EchoIsDecodedAndDataStartsAfterIt)
{
  Block b;
  TX_SEQUENCE seq;
  U8* data = nullptr;
  ASSERT_TRUE(S_DEMULTIPLEX_bExtractTxSequence(b.bytes, &seq, &data));
  // Four bytes precede the echoed sequence and the sequence takes 34, so the data starts at 38.
  // The first echoed byte therefore reads 4 and the last, bTxFail, reads 37, kept as it is and not
  // reduced to 0 or 1.
  EXPECT_EQ(data, b.bytes + 38);
  EXPECT_EQ(seq.TxPulse.u8ChannelId, 4);
  EXPECT_EQ(seq.TxPulse.u16TxFreq, 5 | 6 << 8);
  EXPECT_EQ(seq.u32Samples, (U32)(27 | 28 << 8 | 29 << 16 | 30 << 24));
  EXPECT_EQ(seq.bTxFail, 37);
}

TEST(Demultiplex, SamplesFollowTheNamedNoiseAtTheChannelOffset)
{
  Block b;
  U8* data = b.bytes + 38;
  struct Case {
    U8 channel;
    U16 noise;
    U32 samples;
    bool noiseBuffer;
    U8 firstNoise, firstSample;
  } cases[] = {
      {0, 10, 4, true, 38, 48}, {3, 10, 4, true, 41, 51}, {0, 10, 4, false, 0xEE, 48}, {0, 0, 4, true, 0xEE, 38}};
  for (const Case& c : cases) {
    U8 noise[16], sonar[16];
    memset(noise, 0xEE, sizeof noise);
    memset(sonar, 0xEE, sizeof sonar);
    // The channel shifts both reads: for channel 3, noise starts at 38 + 3 = 41 and samples at 41
    // + 10 = 51. The noise is skipped even without a buffer for it, so samples still start at 48.
    S_DEMULTIPLEX_vGetExtractRxData(data, c.channel, c.noise, c.samples, c.noiseBuffer ? noise : nullptr, sonar);
    EXPECT_EQ(noise[0], c.firstNoise);
    EXPECT_EQ(sonar[0], c.firstSample);
    EXPECT_EQ(sonar[c.samples - 1], c.firstSample + c.samples - 1);
    EXPECT_EQ(sonar[c.samples], 0xEE) << "copies no more than asked";
  }
  U8 sonar[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  S_DEMULTIPLEX_vGetExtractRxData(data, 0, 10, 0, nullptr, sonar);
  EXPECT_EQ(sonar[0], 0xEE) << "a sample count of 0 copies nothing";
}
