// Transmit orders: the byte images the two builders produce, field by field.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <vector>

#include "s_coproc.h"
#include "sonar_fixture.h"
#include "u_convert.h"

namespace {

using Bytes = std::vector<U8>;

// The buffer starts as zeros, so a test can tell bytes a builder filled from bytes it left alone.
// The image holds four sequences of 34 bytes, bytes 0 to 135, then six shared bytes: the set depth
// from byte 136 and the sequence count from byte 140.
struct Order {
  U8 image[MULTI_TX_BYTES];
  Order() { memset(image, 0, sizeof image); }
  // The end is exclusive: Range(136, 142) returns the six shared bytes after the last sequence.
  Bytes Range(int from, int to) const { return Bytes(image + from, image + to); }
  // The index must stay below MULTI_TX_SEQUENCES, because one step further lands on the set depth
  // instead of a sequence.
  const U8* Seq(int i) const { return image + i * TX_SEQUENCE_BYTES; }
};

class Builders : public ::testing::Test {
 protected:
  sonar_test::HostRoot root;
  void SetUp() override  // the screen shows 0..60 ft
  {
    // The converter has to be ready before an order is built, since the depth is published in
    // metres and the image holds feet: 18.288 / 0.3048 = 60, seen as 0x3C in byte 136.
    U_CONVERT_vInitialiseConversionUtility();  // the order's set depth is the range in feet
    H_DATABASE_bUpdateEverythingFloat(FCC("YSLD"), 18.288f, P_NORMAL, D_DEPTH, nullptr, DB_NEVER_STALE);
  }
};

// Beam arguments in builder order: cycles, samples, start kHz, end kHz, power.
struct BeamArgs {
  U8 cycles;
  U32 samples;
  U16 start, end;
  TXPOWER power;
};
// All zeros leaves a beam out of the order. A zero start frequency alone does not: with 100
// samples the beam still takes a sequence, whose channel then reads TX_CHANNEL_NONE.
const BeamArgs kNone = {0, 0, 0, 0, TXPOWER_AUTO};

// Spreads the four beams into the builder's long positional list, in the fixed order HF, LF, side,
// down. Many of those arguments are plain integers that convert silently, so a swapped pair would
// compile and show up only as wrong bytes.
void SingleTx(Order& o, BeamArgs hf, BeamArgs lf, BeamArgs side, BeamArgs down, SIDECHANNELS sides, U32 transducer,
              U8 ice, U8 nf)
{
  S_COPROC_vBuildTxSequenceForAllBeamsSingleTx(o.image, hf.cycles, hf.samples, hf.start, hf.end, hf.power, lf.cycles,
                                               lf.samples, lf.start, lf.end, lf.power, side.cycles, side.samples,
                                               side.start, side.end, side.power, down.cycles, down.samples, down.start,
                                               down.end, down.power, sides, transducer, ice, nf);
}

// Takes the same beams as SingleTx, but the argument after the transducer is the U32 maxDown here
// and the ice flag there, so the trailing numbers of the two helpers are not interchangeable.
void Parallel(Order& o, BeamArgs hf, BeamArgs lf, BeamArgs side, BeamArgs down, SIDECHANNELS sides, U32 transducer,
              U32 maxDown, U8 nf)
{
  S_COPROC_vBuildTxSequenceForAllBeams(o.image, hf.cycles, hf.samples, hf.start, hf.end, hf.power, lf.cycles,
                                       lf.samples, lf.start, lf.end, lf.power, side.cycles, side.samples, side.start,
                                       side.end, side.power, down.cycles, down.samples, down.start, down.end,
                                       down.power, sides, transducer, maxDown, nf);
}

}  // namespace

TEST_F(Builders, SingleTransmitOrderOf200And83kHzHasItsExactBytes)
{
  Order o;
  SingleTx(o, {11, 1000, 200, 200, TXPOWER_HI}, {8, 1500, 83, 83, TXPOWER_HI}, kNone, kNone, BOTH, 4, 0, 1);
  // Multi-byte fields are stored low byte first. Bytes 1 to 6 hold start 200 (C8 00), end 200 and
  // 11 cycles (0B 00). Byte 22 is the sample rate 26 (1A), bytes 23 to 26 the 1000 samples (E8 03
  // 00 00), and bytes 27 and 28 the 50 noise samples (32 00).
  const Bytes seq0 = {0x00, 0xC8, 0x00, 0xC8, 0x00, 0x0B, 0x00, 0x01, 0x00, 0x32, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
                      0x00, 0x00, 0x00, 0x00, 0x00, 0x1A, 0xE8, 0x03, 0x00, 0x00, 0x32, 0x00, 0x04, 0x01, 0x00, 0x01, 0x00};
  // Only the beam's own values differ from the first sequence: 83 kHz (53 00), 8 cycles and 1500
  // samples (DC 05 00 00). Everything else must repeat, since each sequence carries its own full
  // set of fields.
  const Bytes seq1 = {0x00, 0x53, 0x00, 0x53, 0x00, 0x08, 0x00, 0x01, 0x00, 0x32, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
                      0x00, 0x00, 0x00, 0x00, 0x00, 0x1A, 0xDC, 0x05, 0x00, 0x00, 0x32, 0x00, 0x04, 0x01, 0x00, 0x01, 0x00};
  EXPECT_EQ(o.Range(0, 34), seq0);
  EXPECT_EQ(o.Range(34, 68), seq1);
  // This builder leaves the two unused sequences as it found them, so they are still the zeros
  // from the Order constructor.
  EXPECT_EQ(o.Range(68, 136), Bytes(68, 0));
  EXPECT_EQ(o.Range(136, 142), (Bytes{0x3C, 0x00, 0x00, 0x00, 0x02, 0x00}));
  // The builder also remembers the depth it wrote, which outlives the image and can be read back
  // through the getter.
  EXPECT_EQ(S_COPROC_u32GetLastSetDepth(), 60u);
}

// Each beam that is present takes the next free sequence in the order HF, LF, side, down. A side
// beam with BOTH takes two, left on channel 1 and then right on channel 2. HF, LF and BOTH
// therefore fill all four, which leaves no room for the down beam in the last row.
TEST_F(Builders, SingleTransmitSequencesFollowTheBeamsOrdered)
{
  const BeamArgs hf = {11, 1000, 200, 200, TXPOWER_HI}, lf = {8, 1500, 83, 83, TXPOWER_HI};
  const BeamArgs side = {7, 3000, 455, 455, TXPOWER_MED}, down = {9, 2000, 800, 800, TXPOWER_LOW};
  struct Case {
    BeamArgs hf, lf, side, down;
    SIDECHANNELS sides;
    std::vector<U8> channels;
  } cases[] = {
      {hf, lf, side, kNone, BOTH, {0, 0, 1, 2}},
      {kNone, lf, kNone, kNone, BOTH, {0}},
      {kNone, kNone, side, down, RIGHT_SIDE, {2, 3}},
      {hf, kNone, side, kNone, LEFT_SIDE, {0, 1}},
      {{5, 100, 0, 200, TXPOWER_LOW}, kNone, kNone, kNone, BOTH, {TX_CHANNEL_NONE}},
      {hf, lf, side, down, BOTH, {0, 0, 1, 2}},  // four fit; the fifth is left out
  };
  for (const Case& c : cases) {
    Order o;
    SingleTx(o, c.hf, c.lf, c.side, c.down, c.sides, 4, 0, 1);
    SCOPED_TRACE(testing::Message() << "first channel " << (int)c.channels[0] << ", count " << c.channels.size());
    ASSERT_EQ(o.image[MTX_COUNT], c.channels.size());
    for (size_t i = 0; i < c.channels.size(); ++i) {
      EXPECT_EQ(o.Seq((int)i)[TXP_CHANNEL], c.channels[i]) << i;
      EXPECT_EQ(o.Seq((int)i)[TXS_BURSTS], 1) << i;
    }
    // The sequence after the last one used must have a burst count of 0. With four in use there is
    // no such sequence, and Seq(4) would read the set depth, hence the guard.
    if (c.channels.size() < MULTI_TX_SEQUENCES) {
      EXPECT_EQ(o.Seq((int)c.channels.size())[TXS_BURSTS], 0);
    }
  }
}

// The chirp's end frequency decides, not its start: all rows start at 42 kHz, yet 74 switches the
// filter off and 75 keeps it on. The last row ends at 50 but has no samples, so that beam is
// absent and the requested value 1 stands.
TEST_F(Builders, LowFrequencyChirpEndingBelow75kHzSwitchesTheNoiseFilterOff)
{
  struct Case {
    U16 lfEnd;
    U32 lfSamples;
    U8 expected;
  } cases[] = {{50, 1500, 0}, {74, 1500, 0}, {75, 1500, 1}, {50, 0, 1}};
  for (const Case& c : cases) {
    Order single, parallel;
    SingleTx(single, {11, 1000, 200, 200, TXPOWER_HI}, {8, c.lfSamples, 42, c.lfEnd, TXPOWER_HI}, kNone, kNone, BOTH,
             4, 0, 1);
    // The single-transmit order repeats the setting in every sequence, the HF one included,
    // although the LF chirp is what triggers it. The parallel order is checked in its first
    // sequence, in the TXS_RX_ENABLE byte.
    for (int i = 0; i < single.image[MTX_COUNT]; ++i) {
      EXPECT_EQ(single.Seq(i)[TXS_BANDWIDTH], c.expected) << c.lfEnd;
    }
    Parallel(parallel, {11, 1000, 200, 200, TXPOWER_HI}, {8, c.lfSamples, 42, c.lfEnd, TXPOWER_HI}, kNone, kNone, BOTH,
             4, 5, 1);
    EXPECT_EQ(parallel.Seq(0)[TXS_RX_ENABLE], c.expected) << c.lfEnd;
  }
}

TEST_F(Builders, ParallelOrderWithoutA2DBeamPacksDownAndSidePulsesIntoOneSequence)
{
  Order o;
  Parallel(o, kNone, kNone, {17, 3000, 455, 455, TXPOWER_HI}, {20, 2000, 455, 455, TXPOWER_MED}, BOTH, 26, 5, 1);
  // Down pulse in slot 0 (channel and output 3 on transducer 26), left in slot 1, right in
  // slot 2; the receive fields written between them keep only where no later pulse lies.
  const Bytes seq0 = {0x03, 0xC7, 0x01, 0xC7, 0x01, 0x14, 0x00, 0x01, 0x03, 0x32, 0x00, 0x01, 0xC7, 0x01, 0xC7, 0x03, 0x00,
                      0x00, 0x00, 0x01, 0x32, 0x00, 0x02, 0xC7, 0x01, 0xC7, 0x01, 0x11, 0x00, 0x01, 0x02, 0x32, 0x00, 0x00};
  // A pulse record is 11 bytes, so the slots start at bytes 0, 11 and 22 and reach into the
  // receive fields. The left pulse keeps its channel, start frequency, output and duty, but bytes
  // 15 to 18 hold 03 00 00 00 from the receive fields instead of its end frequency's high byte,
  // cycles and mode. The right pulse is written last and is whole: 455 kHz (C7 01) and 17 cycles
  // (11 00), lying where the sample count would be. A different write order would give different
  // bytes.
  EXPECT_EQ(o.Range(0, 34), seq0);
  for (int i = 1; i < MULTI_TX_SEQUENCES; ++i) EXPECT_EQ(o.Seq(i)[TXP_CHANNEL], TX_CHANNEL_NONE) << i;
  EXPECT_EQ(o.Range(136, 142), (Bytes{0x3C, 0x00, 0x00, 0x00, 0x01, 0x00}));
}

// With two 2D beams the order alternates between them, HF in the first sequence and LF in the
// second, and the down pulse is sent along with both.
TEST_F(Builders, ParallelOrderOfBoth2DBeamsHasTwoSequencesWithTheLargestSampleCount)
{
  Order o;
  Parallel(o, {11, 1000, 200, 200, TXPOWER_HI}, {8, 1500, 83, 83, TXPOWER_MED}, kNone, {20, 2400, 800, 800, TXPOWER_LOW},
           BOTH, 4, 5, 1);
  ASSERT_EQ(o.image[MTX_COUNT], 2);
  TX_SEQUENCE s0, s1;
  S_COPROC_vGetTxSequence(o.Seq(0), &s0);
  S_COPROC_vGetTxSequence(o.Seq(1), &s1);
  EXPECT_EQ(s0.TxPulse.u16TxFreq, 200);
  EXPECT_EQ(s1.TxPulse.u16TxFreq, 83);
  EXPECT_EQ(s1.TxPulse.u8ChannelId, 0);
  EXPECT_EQ(o.Seq(2)[TXP_CHANNEL], TX_CHANNEL_NONE);
  // The down pulse fills slot 1 of each: channel and output 2 on transducer 4.
  for (const U8* seq : {o.Seq(0), o.Seq(1)}) {
    // Only the channel, output and start frequency are compared. They sit in bytes 11, 19 and 12
    // to 13 of the sequence, outside bytes 15 to 18, which the one-sequence image in the test
    // above shows can be overlaid by receive fields.
    TX_PULSE down;
    S_COPROC_vGetTxPulse(seq + TX_PULSE_BYTES, &down);
    EXPECT_EQ(down.u8ChannelId, 2);
    EXPECT_EQ(down.u8TxOutput, 2);
    EXPECT_EQ(down.u16TxFreq, 800);
  }
}

TEST_F(Builders, ParallelOrderWithNoBeamWritesOnlyTheSetDepth)
{
  Order o;
  Parallel(o, kNone, kNone, kNone, kNone, BOTH, 4, 5, 1);
  // The sequence count stays 0 as well, so the order asks for no transmission. As the buffer
  // starts zeroed, the comparison catches any nonzero byte outside the depth, but could not see a
  // zero being written.
  Bytes expected(MULTI_TX_BYTES, 0);
  expected[136] = 0x3C;
  EXPECT_EQ(o.Range(0, MULTI_TX_BYTES), expected);
}

TEST(TxRecords, SequenceImageRoundTripsAndConvertingOntoItselfChangesNothing)
{
  TX_SEQUENCE s = {};
  // The two bytes of each 16-bit value differ, so a swap of high and low would be caught both in
  // the image and after reading back.
  s.TxPulse = {7, 0x1234, 0xABCD, 0x0102, TXMODE_DMA, 3, 65, 0};
  s.eTxPower0 = TXPOWER_MED;
  s.eTxPower1 = TXPOWER_HI;
  // In hex this needs a third byte, so a writer that kept only 16 bits would fail the check of
  // image[TXS_SAMPLES + 2].
  s.u32Samples = 0x00015BA8;  // 89,000
  s.u16NoiseSamples = 0x0100;
  s.bTxFail = 1;
  U8 image[TX_SEQUENCE_BYTES];
  S_COPROC_vPutTxSequence(image, &s);
  EXPECT_EQ(image[TXP_TX_FREQ], 0x34);
  EXPECT_EQ(image[TXP_TX_FREQ + 1], 0x12);
  EXPECT_EQ(image[TXS_SAMPLES + 2], 0x01);
  TX_SEQUENCE back;
  S_COPROC_vGetTxSequence(image, &back);
  EXPECT_EQ(back.TxPulse.u8ChannelId, 7);
  EXPECT_EQ(back.TxPulse.u16TxFreq, 0x1234);
  EXPECT_EQ(back.TxPulse.u16EndFreq, 0xABCD);
  EXPECT_EQ(back.TxPulse.u16TxCycles, 0x0102);
  EXPECT_EQ(back.TxPulse.eTxMode, TXMODE_DMA);
  EXPECT_EQ(back.TxPulse.u8DutyCycle, 65);
  EXPECT_EQ(back.eTxPower1, TXPOWER_HI);
  EXPECT_EQ(back.u32Samples, s.u32Samples);
  EXPECT_EQ(back.u16NoiseSamples, s.u16NoiseSamples);
  EXPECT_EQ(back.bTxFail, 1);
  TX_SEQUENCE copy = back;
  // Source and destination are the same record, so the conversion must not spoil a field before it
  // has read it.
  S_COPROC_vCopyAndConvertEndianTxSequence(&copy, &copy);
  EXPECT_EQ(copy.u32Samples, back.u32Samples);
  EXPECT_EQ(copy.TxPulse.u16EndFreq, back.TxPulse.u16EndFreq);
}

TEST(TxRecords, PulseWriterMarksASilentPulseAndChoosesTheDuty)
{
  TX_PULSE p = {};
  // The channel is not an argument of the pulse writer; the caller sets it beforehand and an
  // ordinary pulse leaves it as it was.
  p.u8ChannelId = 1;
  vSetTxPulse(&p, 455, 9, TXMODE_DMA, 2, FALSE, 455);
  EXPECT_EQ(p.u8ChannelId, 1);
  EXPECT_EQ(p.u8DutyCycle, 65);
  EXPECT_EQ(p.u16TxCycles, 9);
  // The silent flag replaces the channel with TX_CHANNEL_NONE, so a record reused after this needs
  // its channel set again. The last argument changes in the same call, from 455 to 0, and the duty
  // drops from 65 to 50.
  vSetTxPulse(&p, 455, 9, TXMODE_DMA, 2, TRUE, 0);
  EXPECT_EQ(p.u8ChannelId, TX_CHANNEL_NONE);
  EXPECT_EQ(p.u8DutyCycle, 50);
}

// The result is not a plain OR of one fixed value per receiver. 800 kHz beside 200 gives 0x0F,
// while 800 between 260 and 83 gives 0x02, the same as 83 alone. Check every row when changing how
// one receiver is coded.
TEST(TxRecords, ReceiveFrequencyBits)
{
  struct Case {
    RXFREQ r3, r2, r1;
    U8 bits;
  } cases[] = {
      {RXFREQ_UNUSED, RXFREQ_UNUSED, RXFREQ_50KHZ, 0},   {RXFREQ_UNUSED, RXFREQ_UNUSED, RXFREQ_83KHZ, 2},
      {RXFREQ_UNUSED, RXFREQ_800KHZ, RXFREQ_200KHZ, 0x0F}, {RXFREQ_260KHZ, RXFREQ_800KHZ, RXFREQ_83KHZ, 0x02},
      {RXFREQ_UNUSED, RXFREQ_200KHZ, RXFREQ_200KHZ, 3},  {RXFREQ_UNUSED, RXFREQ_260KHZ, RXFREQ_455KHZ, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(S_COPROC_u8SetRxFrequencies(c.r3, c.r2, c.r1), c.bits);
}

// The older interface's builders: which pulses each sequence carries, in which slot, and the
// shared fields (set depth, ping delay 'SSCG' in byte 21, burst count = parallel pulses).
namespace {
struct Pulse {
  U8 channel;
  TXMODE mode;
  U8 output, duty;
  U16 kHz;
};
// The outer vector lists the sequences and the inner one the pulses by slot, so {{a}, {b}}
// alternates two pulses and {{a, b}} sends them together. The std::function hides the builders'
// differing argument lists.
struct OlderCase {
  const char* name;
  std::function<void(U8*)> build;
  std::vector<std::vector<Pulse>> sequences;
};
// A TX_BEAM starts with the frequency, whereas BeamArgs starts with the cycles, so values cannot
// be copied from one form to the other unchanged.
const TX_BEAM kHf = {200, 11, 1000}, kLf = {83, 8, 1500}, kDi = {800, 20, 2000}, kDown455 = {455, 16, 1200},
              kSide = {455, 16, 1800};
}  // namespace

TEST_F(Builders, OlderBuildersPutTheirPulsesIntoSlotsZeroToTwo)
{
  H_DATABASE_bUpdateEverythingU32(FCC("SSCG"), 7, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  const Pulse hf = {0, TXMODE_TIMER, 0, 50, 200}, lf = {0, TXMODE_TIMER, 0, 50, 83};
  // The down-looking pulse uses channel and output 2 on transducer 4, but 3 on transducers 26 and
  // 37, which is why the 800 kHz pulse has two forms.
  const Pulse di2 = {2, TXMODE_DMA, 2, 65, 800}, d455 = {2, TXMODE_DMA, 2, 65, 455}, di3 = {3, TXMODE_DMA, 3, 65, 800};
  const Pulse left = {1, TXMODE_DMA, 1, 50, 455}, right = {2, TXMODE_DMA, 2, 50, 455};
  const std::vector<OlderCase> cases = {
      {"single down", [](U8* p) { S_COPROC_vBuildTxSequenceForSingleDown(p, kHf, FALSE); }, {{hf}}},
      {"listen only", [](U8* p) { S_COPROC_vBuildTxSequenceForSingleDown(p, kHf, TRUE); },
       {{{0, TXMODE_NONE, 0, 50, 200}}}},
      {"200 alt LF", [](U8* p) { S_COPROC_vBuildTxSequence200kHzAltLF(p, kHf, kLf); }, {{lf}, {hf}}},
      {"DI test", [](U8* p) { S_COPROC_vBuildTxSequenceForDISonarTest(p, kDi, 1); }, {{{1, TXMODE_DMA, 1, 65, 800}}}},
      {"200 par LF", [](U8* p) { S_COPROC_vBuildTxSequence200kHzParLF(p, kHf, kLf); }, {{lf, hf}}},
      {"200+DI alt 455", [](U8* p) { S_COPROC_vBuildTxSequence200kHzAlt455kHzParDIFrequency(p, kHf, kDi, kDown455, 4); },
       {{hf, di2}, {d455}}},
      {"200+DI alt LF", [](U8* p) { S_COPROC_vBuildTxSequence200kHzAlt83And50kHzParDIFrequency(p, kHf, kLf, kDi, 26); },
       {{hf, di3}, {lf}}},
      {"200 alt down", [](U8* p) { S_COPROC_vBuildTxSequence200kHzAltDownLookingPing(p, kHf, kDown455, 4); },
       {{hf}, {d455}}},
      {"200 par DI", [](U8* p) { S_COPROC_vBuildTxSequence200kHzParDIFrequency(p, kHf, kDi, 4); }, {{hf, di2}}},
      {"DI alone", [](U8* p) { S_COPROC_vBuildSingleBeamDIPing(p, kDi, 37); }, {{di3}}},
      {"200 alone", [](U8* p) { S_COPROC_vBuildTxSequence200kHz(p, kHf); }, {{hf}}},
      {"200 par sides", [](U8* p) { S_COPROC_vBuildTxSequence200kHzParHighFrequency(p, kHf, kSide); },
       {{hf, left, right}}},
      {"200 alt LF, sides", [](U8* p) { S_COPROC_vBuildTxSequence200kHzAltLFParHighFrequency(p, kHf, kLf, kSide); },
       {{hf, left, right}, {lf, left, right}}},
      {"360 right", [](U8* p) { S_COPROC_vBuildSingleBeamMSSPing455kHzLR(p, kSide, RIGHT_SIDE); }, {{right}}},
      {"side left 65", [](U8* p) { S_COPROC_vBuildSingleBeamSSPing455kHzLR(p, kSide, LEFT_SIDE, FALSE); },
       {{{1, TXMODE_DMA, 1, 65, 455}}}},
  };
  for (const OlderCase& c : cases) {
    SCOPED_TRACE(c.name);
    Order o;
    c.build(o.image);
    EXPECT_EQ(o.image[MTX_COUNT], c.sequences.size());
    EXPECT_EQ(o.image[MTX_SET_DEPTH], 60);
    for (size_t q = 0; q < c.sequences.size(); q++) {
      const U8* seq = o.Seq((int)q);
      const auto& want = c.sequences[q];
      EXPECT_EQ(seq[TXS_PING_RATE], 7);
      EXPECT_EQ(seq[TXS_BURSTS], want.size());
      for (size_t k = 0; k < want.size(); k++) {
        TX_PULSE got;
        S_COPROC_vGetTxPulse(seq + k * TX_PULSE_BYTES, &got);
        EXPECT_EQ(got.u8ChannelId, want[k].channel) << "slot " << k;
        EXPECT_EQ(got.eTxMode, want[k].mode) << "slot " << k;
        EXPECT_EQ(got.u8TxOutput, want[k].output) << "slot " << k;
        EXPECT_EQ(got.u8DutyCycle, want[k].duty) << "slot " << k;
        EXPECT_EQ(got.u16TxFreq, want[k].kHz) << "slot " << k;
      }
      // The sample rate and noise count lie in bytes 22, 27 and 28, inside the third slot, so they
      // can be relied on only when that slot is empty.
      if (want.size() == 1) {  // an empty second slot; the receive fields are the sequence's own
        EXPECT_EQ(seq[(int)TX_PULSE_BYTES + TXP_CHANNEL], TX_CHANNEL_NONE);
        EXPECT_EQ(seq[(int)TX_PULSE_BYTES + TXP_MODE], TXMODE_NONE);
        TX_SEQUENCE s;
        S_COPROC_vGetTxSequence(seq, &s);
        EXPECT_EQ(s.u16NoiseSamples, 50);
        EXPECT_EQ(s.u8SampleRate, 26);
      }
    }
  }
}

// The LF beam has frequency 0, so its pulse in slot 0 is silenced, yet its 1500 samples still
// count towards the receive length and win over the 1000 of the HF beam.
TEST_F(Builders, OlderBuilderOfTwoBeamsReceivesTheLongerAndASilentBeamIsNotTransmitted)
{
  Order o;
  S_COPROC_vBuildTxSequence200kHzParLF(o.image, kHf, TX_BEAM{0, 8, 1500});
  TX_SEQUENCE s;
  S_COPROC_vGetTxSequence(o.Seq(0), &s);
  EXPECT_EQ(s.u32Samples, 1500u);
  EXPECT_EQ(o.Seq(0)[TXP_CHANNEL], TX_CHANNEL_NONE);
}
