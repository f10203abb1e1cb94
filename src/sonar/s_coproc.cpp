// Transmit orders: byte images of pulses, sequences and orders, and the order builders.
#include "s_coproc.h"

#include <string.h>

#include <initializer_list>
#include <utility>

#include "h_database.h"
#include "l_bytes.h"
#include "t_n_history.h"

// Fills 142-byte order images that tell the sonar coprocessor which pulses to send and how many
// samples to take. Two builders work from four beams: one gives each beam its own sequence, the
// other places pulses side by side in shared sequences. The remaining builders describe an order
// as a list of OlderSequence records and hand it to s_putOlderOrder. A builder stores the set
// depth first, even for an order that ends up empty. Pulse slots after the first lie over other
// fields of the sequence, so the order of the writes matters. Callers pass a cleared image,
// because bytes not written keep their contents.
static const U8 DUTY_FIFTY = 50, DUTY_LONG = 65;
static const U8 SAMPLE_RATE_CODE = 26;
static const U16 NOISE_SAMPLES = 50;
// Left and right also serve as output numbers 1 and 2 for the side pulses of the older interface.
static const U8 CHANNEL_2D = 0, CHANNEL_LEFT = 1, CHANNEL_RIGHT = 2, CHANNEL_DOWN = 3;
static const U16 NOISE_FILTER_OFF_BELOW_KHZ = 75;

// Written only by s_storeSetDepth; it is 0 until the first order is built.
static U32 s_u32LastSetDepth;

namespace {
// A sample count of 0 means the beam is absent, whatever its other fields hold.
struct Beam {
  U8 cycles;
  U32 samples;
  U16 start;
  U16 end;
  TXPOWER power;
};
}  // namespace

// Writes exactly 11 bytes at fixed offsets, so padding in the record never reaches the image.
// Two-byte values go out low byte first: 200 kHz becomes C8 00 at bytes 1 and 2.
void S_COPROC_vPutTxPulse(U8* p, const TX_PULSE* pPulse)
{
  p[TXP_CHANNEL] = pPulse->u8ChannelId;
  L_BYTES_vPut16LE(p + TXP_TX_FREQ, pPulse->u16TxFreq);
  L_BYTES_vPut16LE(p + TXP_END_FREQ, pPulse->u16EndFreq);
  L_BYTES_vPut16LE(p + TXP_CYCLES, pPulse->u16TxCycles);
  p[TXP_MODE] = (U8)pPulse->eTxMode;
  p[TXP_OUTPUT] = pPulse->u8TxOutput;
  p[TXP_DUTY] = pPulse->u8DutyCycle;
  p[TXP_DELAY] = pPulse->u8Delay;
}

void S_COPROC_vGetTxPulse(const U8* p, TX_PULSE* pPulse)
{
  pPulse->u8ChannelId = p[TXP_CHANNEL];
  pPulse->u16TxFreq = L_BYTES_u16GetLE(p + TXP_TX_FREQ);
  pPulse->u16EndFreq = L_BYTES_u16GetLE(p + TXP_END_FREQ);
  pPulse->u16TxCycles = L_BYTES_u16GetLE(p + TXP_CYCLES);
  // The byte is stored without a check against TXMODE, so callers must expect a code outside the
  // enum.
  pPulse->eTxMode = (TXMODE)p[TXP_MODE];
  pPulse->u8TxOutput = p[TXP_OUTPUT];
  pPulse->u8DutyCycle = p[TXP_DUTY];
  pPulse->u8Delay = p[TXP_DELAY];
}

// The pulse takes bytes 0 to 10, which is why the first power starts at 11; the fail flag at byte
// 33 ends the 34 bytes. S_COPROC_vGetTxSequence mirrors these offsets, so the two must change
// together.
void S_COPROC_vPutTxSequence(U8* p, const TX_SEQUENCE* s)
{
  S_COPROC_vPutTxPulse(p, &s->TxPulse);
  L_BYTES_vPut32LE(p + TXS_POWER0, (U32)s->eTxPower0);
  L_BYTES_vPut32LE(p + TXS_POWER1, (U32)s->eTxPower1);
  p[TXS_TX0_LEVEL] = s->u8Tx0Level;
  p[TXS_TX1_LEVEL] = s->u8Tx1Level;
  p[TXS_PING_RATE] = s->u8PingRate;
  p[TXS_SAMPLE_RATE] = s->u8SampleRate;
  L_BYTES_vPut32LE(p + TXS_SAMPLES, s->u32Samples);
  L_BYTES_vPut16LE(p + TXS_NOISE, s->u16NoiseSamples);
  p[TXS_RX_FREQ] = s->bRxFrequency;
  p[TXS_BANDWIDTH] = s->bBandwidth;
  p[TXS_RX_ENABLE] = s->bRxEnable;
  p[TXS_BURSTS] = s->u8NumberOfBursts;
  p[TXS_TX_FAIL] = s->bTxFail;
}

void S_COPROC_vGetTxSequence(const U8* p, TX_SEQUENCE* s)
{
  S_COPROC_vGetTxPulse(p, &s->TxPulse);
  s->eTxPower0 = (TXPOWER)L_BYTES_u32GetLE(p + TXS_POWER0);
  s->eTxPower1 = (TXPOWER)L_BYTES_u32GetLE(p + TXS_POWER1);
  s->u8Tx0Level = p[TXS_TX0_LEVEL];
  s->u8Tx1Level = p[TXS_TX1_LEVEL];
  s->u8PingRate = p[TXS_PING_RATE];
  s->u8SampleRate = p[TXS_SAMPLE_RATE];
  s->u32Samples = L_BYTES_u32GetLE(p + TXS_SAMPLES);
  s->u16NoiseSamples = L_BYTES_u16GetLE(p + TXS_NOISE);
  s->bRxFrequency = p[TXS_RX_FREQ];
  s->bBandwidth = p[TXS_BANDWIDTH];
  s->bRxEnable = p[TXS_RX_ENABLE];
  s->u8NumberOfBursts = p[TXS_BURSTS];
  s->bTxFail = p[TXS_TX_FAIL];
}

// All four sequences are written whatever u8NumberOfSequences says, so the buffer needs the full
// 142 bytes: 4 * 34 = 136 for the sequences, 4 for the depth, then the count and the dummy byte.
void S_COPROC_vPutMultiTx(U8* p, const MULTI_TX* m)
{
  for (int i = 0; i < MULTI_TX_SEQUENCES; ++i) S_COPROC_vPutTxSequence(p + i * TX_SEQUENCE_BYTES, &m->MultiSonar[i]);
  L_BYTES_vPut32LE(p + MTX_SET_DEPTH, m->u32SetDepth);
  p[MTX_COUNT] = m->u8NumberOfSequences;
  p[MTX_DUMMY] = m->u8Dummy;
}

void S_COPROC_vGetMultiTx(const U8* p, MULTI_TX* m)
{
  for (int i = 0; i < MULTI_TX_SEQUENCES; ++i) S_COPROC_vGetTxSequence(p + i * TX_SEQUENCE_BYTES, &m->MultiSonar[i]);
  m->u32SetDepth = L_BYTES_u32GetLE(p + MTX_SET_DEPTH);
  m->u8NumberOfSequences = p[MTX_COUNT];
  m->u8Dummy = p[MTX_DUMMY];
}

void S_COPROC_vCopyAndConvertEndianTxSequence(const TX_SEQUENCE* pSrc, TX_SEQUENCE* pDest)
{
  if (pSrc != pDest) *pDest = *pSrc;
}

void vSetTxPulse(TX_PULSE* p, U16 u16FrequencykHz, U8 u8TxCycles, TXMODE eTxMode, U8 u8TxOutput,
                 BOOLEAN bFiftyPercentDutyCycle, U16 u16EndFrequencykHz)
{
  p->eTxMode = eTxMode;
  p->u16TxFreq = u16FrequencykHz;
  p->u16TxCycles = u8TxCycles;
  p->u8TxOutput = u8TxOutput;
  p->u8Delay = 0;
  p->u8DutyCycle = bFiftyPercentDutyCycle ? DUTY_FIFTY : DUTY_LONG;
  p->u16EndFreq = u16EndFrequencykHz;
  // This can only switch a channel off, so callers set the channel before the call; setting it
  // afterwards would undo the mark. A pulse from 200 to 0 kHz ends with channel 255.
  if (u16FrequencykHz == 0 || u16EndFrequencykHz == 0) p->u8ChannelId = TX_CHANNEL_NONE;
}

// Bits 0 and 1 carry the code for R1, bits 2 and 3 the one for R2. R3 is applied last and at 260
// kHz clears bits 2 and 3 again: R1 at 200 kHz with R2 at 800 kHz gives 0x0F, and R3 at 260 kHz
// turns that into 0x03. Frequencies not tested here leave the bits alone.
U8 S_COPROC_u8SetRxFrequencies(RXFREQ eR3Freq, RXFREQ eR2Freq, RXFREQ eR1Freq)
{
  U8 bits = 0;
  if (eR1Freq == RXFREQ_83KHZ) bits = 2;
  else if (eR1Freq == RXFREQ_200KHZ) bits = 3;
  if (eR2Freq == RXFREQ_260KHZ) bits &= 0xF3;
  else if (eR2Freq == RXFREQ_800KHZ) bits |= 0x0C;
  else if (eR2Freq == RXFREQ_200KHZ) bits &= 0xF7;
  if (eR3Freq == RXFREQ_260KHZ) bits &= 0xF3;
  return bits;
}

U32 S_COPROC_u32GetLastSetDepth(void) { return s_u32LastSetDepth; }

static void s_storeSetDepth(U8* pMultiTx)
{
  // The history is read once, so the remembered depth and the one in the image cannot differ.
  s_u32LastSetDepth = T_N_HISTORY_u32GetDisplayedLowerRangeInFeet();
  L_BYTES_vPut32LE(pMultiTx + MTX_SET_DEPTH, s_u32LastSetDepth);
}

// A low-frequency CHIRP that ends below 75 kHz is received without the noise filter.
static U8 s_noiseFilter(const Beam& lf, U8 u8NoiseFilter)
{
  // The sample count is tested so that an absent beam cannot switch the filter off, and an end
  // frequency of 0 does not either. An end of 74 kHz returns 0, while 75 kHz keeps the caller's
  // value.
  if (lf.samples != 0 && lf.end >= 1 && lf.end < NOISE_FILTER_OFF_BELOW_KHZ) return 0;
  return u8NoiseFilter;
}

static void s_putPulse(U8* pSlot, const Beam& b, U8 channel, U8 output)
{
  TX_PULSE p = {};
  p.u8ChannelId = channel;
  vSetTxPulse(&p, b.start, b.cycles, TXMODE_TIMER, output, TRUE, b.end);
  S_COPROC_vPutTxPulse(pSlot, &p);
}

// One sequence of the single-transmit order.
static void s_putSingleSequence(U8* pSeq, const Beam& b, U8 channel, U32 u32Transducer, U8 nf, U8 ice)
{
  // Starting from zeros and writing all 34 bytes replaces whatever the sequence held; the second
  // power, both levels and the ping rate go out as 0.
  TX_SEQUENCE s = {};
  s.TxPulse.u8ChannelId = channel;
  vSetTxPulse(&s.TxPulse, b.start, b.cycles, TXMODE_TIMER, 0, TRUE, b.end);
  s.eTxPower0 = b.power;
  s.u8SampleRate = SAMPLE_RATE_CODE;
  s.u32Samples = b.samples;
  s.u16NoiseSamples = NOISE_SAMPLES;
  // In this order the transducer number (its low 8 bits) travels in the receive-frequency byte,
  // the noise filter in the bandwidth byte and the ice mode in the receive-enable byte. The
  // parallel order puts other values in the last two, so do not go by the field names alone.
  s.bRxFrequency = (U8)u32Transducer;
  s.bBandwidth = nf;
  s.bRxEnable = ice;
  s.u8NumberOfBursts = 1;
  S_COPROC_vPutTxSequence(pSeq, &s);
}

void S_COPROC_vBuildTxSequenceForAllBeamsSingleTx(U8* pMultiTx, U8 u8Cycles200, U32 u32Samples200, U16 u16Start200,
                                                  U16 u16End200, TXPOWER ePower200, U8 u8CyclesLF,
                                                  U32 u32SamplesLF, U16 u16StartLF, U16 u16EndLF, TXPOWER ePowerLF,
                                                  U8 u8CyclesSide, U32 u32SamplesSide, U16 u16StartSide,
                                                  U16 u16EndSide, TXPOWER ePowerSide, U8 u8CyclesDown,
                                                  U32 u32SamplesDown, U16 u16StartDown, U16 u16EndDown,
                                                  TXPOWER ePowerDown, SIDECHANNELS eSideChannels,
                                                  U32 u32Transducer, U8 u8IceMode, U8 u8NoiseFilter)
{
  const Beam hf = {u8Cycles200, u32Samples200, u16Start200, u16End200, ePower200};
  const Beam lf = {u8CyclesLF, u32SamplesLF, u16StartLF, u16EndLF, ePowerLF};
  const Beam side = {u8CyclesSide, u32SamplesSide, u16StartSide, u16EndSide, ePowerSide};
  const Beam down = {u8CyclesDown, u32SamplesDown, u16StartDown, u16EndDown, ePowerDown};
  s_storeSetDepth(pMultiTx);
  U8 nf = s_noiseFilter(lf, u8NoiseFilter);
  const bool left = eSideChannels == BOTH || eSideChannels == LEFT_SIDE;
  const bool right = eSideChannels == BOTH || eSideChannels == RIGHT_SIDE;
  // The table order decides who gets a sequence. With 200 kHz, low frequency and both sides
  // present, the four sequences are used up and the down-looking beam is dropped.
  const struct {
    const Beam* beam;
    U8 channel;
    bool wanted;
  } order[] = {{&hf, CHANNEL_2D, true},      {&lf, CHANNEL_2D, true},      {&side, CHANNEL_LEFT, left},
               {&side, CHANNEL_RIGHT, right}, {&down, CHANNEL_DOWN, true}};
  int n = 0;
  for (const auto& o : order) {
    // The order holds four sequences: a fifth beam is left out rather than written past it.
    if (!o.wanted || o.beam->samples == 0 || n == MULTI_TX_SEQUENCES) continue;
    s_putSingleSequence(pMultiTx + n * TX_SEQUENCE_BYTES, *o.beam, o.channel, u32Transducer, nf, u8IceMode);
    ++n;
  }
  // The first unused sequence gets a burst count of 0. With four in use there is none, and the
  // write would land at byte 4 * 34 + 32 = 168, outside the image.
  if (n < MULTI_TX_SEQUENCES) pMultiTx[n * TX_SEQUENCE_BYTES + TXS_BURSTS] = 0;
  pMultiTx[MTX_COUNT] = (U8)n;
}

// The receive fields a pulse of the parallel order sets in its sequence.
static void s_putReceiveFields(U8* pSeq, U32 u32Samples)
{
  pSeq[TXS_PING_RATE] = 0;
  L_BYTES_vPut16LE(pSeq + TXS_NOISE, NOISE_SAMPLES);
  L_BYTES_vPut32LE(pSeq + TXS_SAMPLES, u32Samples);
  pSeq[TXS_SAMPLE_RATE] = SAMPLE_RATE_CODE;
}

// Fills slot 0 and the fields that only a sequence with a 2-D pulse receives. The sample count s
// is the one shared by the whole order, not b.samples.
static void s_putParallel2D(U8* pSeq, const Beam& b, U32 s, U32 u32Transducer, U32 u32MaxDownMode, U8 nf)
{
  L_BYTES_vPut32LE(pSeq + TXS_POWER0, (U32)b.power);
  s_putReceiveFields(pSeq, s);
  pSeq[TXS_RX_FREQ] = (U8)u32Transducer;
  pSeq[TXS_BANDWIDTH] = (U8)u32MaxDownMode;
  pSeq[TXS_RX_ENABLE] = nf;
  s_putPulse(pSeq, b, CHANNEL_2D, 0);
}

// The down-looking element is output 3 on these transducers and output 2 on the others.
static U8 s_downOutput(U32 u32Transducer)
{
  static const U32 onThree[] = {26, 28, 30, 31, 35, 36, 37};
  for (U32 t : onThree)
    if (t == u32Transducer) return 3;
  return 2;
}

// The pulse is written last because a slot past the first covers bytes set just before it: slot 1
// spans bytes 11 to 21, which include both powers. The other way round, the power would land on
// this pulse's cycles and mode. The caller's slot index moves on by one.
static void s_putParallelSlot(U8* pSeq, int* pSlot, const Beam& b, U32 s, U8 channel, U8 output)
{
  L_BYTES_vPut32LE(pSeq + TXS_POWER1, (U32)b.power);
  s_putReceiveFields(pSeq, s);
  s_putPulse(pSeq + TX_PULSE_BYTES * (*pSlot)++, b, channel, output);
}

void S_COPROC_vBuildTxSequenceForAllBeams(U8* pMultiTx, U8 u8Cycles200, U32 u32Samples200, U16 u16Start200,
                                          U16 u16End200, TXPOWER ePower200, U8 u8CyclesLF, U32 u32SamplesLF,
                                          U16 u16StartLF, U16 u16EndLF, TXPOWER ePowerLF, U8 u8CyclesSide,
                                          U32 u32SamplesSide, U16 u16StartSide, U16 u16EndSide,
                                          TXPOWER ePowerSide, U8 u8CyclesDown, U32 u32SamplesDown,
                                          U16 u16StartDown, U16 u16EndDown, TXPOWER ePowerDown,
                                          SIDECHANNELS eSideChannels, U32 u32Transducer, U32 u32MaxDownMode,
                                          U8 u8NoiseFilter)
{
  const Beam hf = {u8Cycles200, u32Samples200, u16Start200, u16End200, ePower200};
  const Beam lf = {u8CyclesLF, u32SamplesLF, u16StartLF, u16EndLF, ePowerLF};
  const Beam side = {u8CyclesSide, u32SamplesSide, u16StartSide, u16EndSide, ePowerSide};
  const Beam down = {u8CyclesDown, u32SamplesDown, u16StartDown, u16EndDown, ePowerDown};
  s_storeSetDepth(pMultiTx);
  // Every sequence gets the longest sample count of the four beams: 1000, 3000, 500 and 0 give
  // 3000.
  U32 s = hf.samples;
  for (const Beam* b : {&lf, &side, &down})
    if (b->samples > s) s = b->samples;
  U8 nf = s_noiseFilter(lf, u8NoiseFilter);
  // Only the two 2-D beams together need a second sequence, since both use slot 0.
  int sequences, firstUnused;
  if (hf.samples && lf.samples) {
    sequences = 2;
    firstUnused = 1;
  } else if (s == 0) {
    // No beam has samples. The set depth is already stored, and the count byte keeps the value the
    // caller cleared it to.
    return;
  } else {
    sequences = 1;
    firstUnused = 0;
  }
  // This has to run before the pulses are placed, because they replace the mark in the sequences
  // they use; run later, it would switch them off.
  for (int i = firstUnused; i < MULTI_TX_SEQUENCES; ++i)
    pMultiTx[i * TX_SEQUENCE_BYTES + TXP_CHANNEL] = TX_CHANNEL_NONE;
  // The index advances only for a beam that is present, so low frequency moves into sequence 0
  // when there is no 200 kHz beam.
  int next = 0;
  if (hf.samples) s_putParallel2D(pMultiTx + TX_SEQUENCE_BYTES * next++, hf, s, u32Transducer, u32MaxDownMode, nf);
  if (lf.samples) s_putParallel2D(pMultiTx + TX_SEQUENCE_BYTES * next++, lf, s, u32Transducer, u32MaxDownMode, nf);
  // The 2-D pulse owns slot 0; without one, the first down-looking or side pulse takes it.
  const int firstFree = next ? 1 : 0;
  // With two sequences the down-looking and side pulses are repeated in both, beside 200 kHz and
  // again beside low frequency.
  for (int q = 0; q < sequences; ++q) {
    U8* pSeq = pMultiTx + q * TX_SEQUENCE_BYTES;
    int slot = firstFree;
    pSeq[TXS_BURSTS] = 1;
    // The output number, 2 or 3, doubles as the channel here, whereas the single-transmit order
    // uses CHANNEL_DOWN for this beam.
    if (down.samples) s_putParallelSlot(pSeq, &slot, down, s, s_downOutput(u32Transducer), s_downOutput(u32Transducer));
    if (side.samples && (eSideChannels == BOTH || eSideChannels == LEFT_SIDE))
      s_putParallelSlot(pSeq, &slot, side, s, CHANNEL_LEFT, 1);
    if (side.samples && (eSideChannels == BOTH || eSideChannels == RIGHT_SIDE))
      s_putParallelSlot(pSeq, &slot, side, s, CHANNEL_RIGHT, 2);
  }
  pMultiTx[MTX_COUNT] = (U8)sequences;
}

// ---- the older coprocessor interface ------------------------------------------------------
// Its sequences carry their pulses in slots 0 and 1 (slot 1 empty when nothing is transmitted
// beside slot 0; a third parallel pulse lies in slot 2, over the receive fields), the delay
// between pings 'SSCG' in byte 21 and the number of parallel pulses as the burst count. Side
// and down-looking elements are driven by DMA, the down-looking one at a 65 % duty.

namespace {
struct OlderSequence {
  TX_PULSE pulse[3];
  int pulses;
  U32 samples;
};
}  // namespace

// A TX_BEAM has one frequency, used as both start and end, so these pulses do not sweep; a
// frequency of 0 switches the channel off.
static TX_PULSE s_olderPulse(const TX_BEAM& b, U8 channel, TXMODE mode, U8 output, BOOLEAN bFifty)
{
  TX_PULSE p = {};
  p.u8ChannelId = channel;
  vSetTxPulse(&p, b.u16FrequencykHz, b.u8Cycles, mode, output, bFifty, b.u16FrequencykHz);
  return p;
}

static TX_PULSE s_olderPulse2D(const TX_BEAM& b) { return s_olderPulse(b, CHANNEL_2D, TXMODE_TIMER, 0, TRUE); }

static TX_PULSE s_olderPulseDown(const TX_BEAM& b, U32 u32Transducer)
{
  const U8 out = s_downOutput(u32Transducer);
  return s_olderPulse(b, out, TXMODE_DMA, out, FALSE);
}

static TX_PULSE s_olderPulseSide(const TX_BEAM& b, SIDECHANNELS eSide, BOOLEAN bFifty = TRUE)
{
  // Any value but RIGHT_SIDE, BOTH included, selects the left side. The channel number is also the
  // output.
  const U8 ch = eSide == RIGHT_SIDE ? CHANNEL_RIGHT : CHANNEL_LEFT;
  return s_olderPulse(b, ch, TXMODE_DMA, ch, bFifty);
}

// List order is slot order, so the first entry lands in slot 0. The sequence takes the largest
// sample count in the list: 1200 and 2000 give 2000.
static OlderSequence s_olderSequence(std::initializer_list<std::pair<TX_PULSE, U32>> pulses)
{
  OlderSequence s = {};
  for (const auto& p : pulses) {
    if (s.pulses < 3) s.pulse[s.pulses++] = p.first;
    if (p.second > s.samples) s.samples = p.second;
  }
  return s;
}

static U8 s_pingDelay(void)
{
  U32 v = 0;
  BOOLEAN valid = FALSE;
  // A failed fetch or a value not marked valid means no delay. Otherwise the low 8 bits are used,
  // as the field is one byte.
  if (!H_DATABASE_bFetchU32(FCC("SSCG"), &v, &valid, nullptr) || !valid) return 0;
  return (U8)v;
}

static void s_putOlderSequence(U8* pSeq, const OlderSequence& s, U8 u8Delay)
{
  // A third pulse occupies bytes 22 to 32, where these fields lie, so they are written only when
  // slot 2 is free.
  if (s.pulses < 3) {
    pSeq[TXS_SAMPLE_RATE] = SAMPLE_RATE_CODE;
    L_BYTES_vPut32LE(pSeq + TXS_SAMPLES, s.samples);
    L_BYTES_vPut16LE(pSeq + TXS_NOISE, NOISE_SAMPLES);
  }
  // Slot 1 is written even when unused, because zeros left there would read as channel 0, the 2-D
  // channel.
  TX_PULSE empty = {};
  empty.u8ChannelId = TX_CHANNEL_NONE;
  empty.eTxMode = TXMODE_NONE;
  S_COPROC_vPutTxPulse(pSeq, &s.pulse[0]);
  S_COPROC_vPutTxPulse(pSeq + TX_PULSE_BYTES, s.pulses > 1 ? &s.pulse[1] : &empty);
  if (s.pulses > 2) S_COPROC_vPutTxPulse(pSeq + 2 * TX_PULSE_BYTES, &s.pulse[2]);
  // The delay and the burst count come after the pulses because they share bytes with the pulses'
  // own delay fields: 21 is the last byte of slot 1 (11 + 10) and 32 the last of slot 2 (22 + 10).
  // Written earlier, they would be replaced by a pulse delay of 0.
  pSeq[TXS_PING_RATE] = u8Delay;
  pSeq[TXS_BURSTS] = (U8)s.pulses;
}

// The list may hold at most four sequences; the builders below pass one or two. Sequences beyond
// the list stay untouched, and the count says how many are in use.
static void s_putOlderOrder(U8* pMultiTx, std::initializer_list<OlderSequence> seqs)
{
  s_storeSetDepth(pMultiTx);
  // Read once, so all sequences of an order carry the same delay.
  const U8 delay = s_pingDelay();
  int n = 0;
  for (const OlderSequence& s : seqs) s_putOlderSequence(pMultiTx + TX_SEQUENCE_BYTES * n++, s, delay);
  pMultiTx[MTX_COUNT] = (U8)n;
}

// Without transmission only the mode changes; the pulse keeps its channel, frequency and cycles.
void S_COPROC_vBuildTxSequenceForSingleDown(U8* pMultiTx, TX_BEAM b, BOOLEAN bNoTransmit)
{
  TX_PULSE p = s_olderPulse(b, CHANNEL_2D, bNoTransmit ? TXMODE_NONE : TXMODE_TIMER, 0, TRUE);
  s_putOlderOrder(pMultiTx, {s_olderSequence({{p, b.u32Samples}})});
}

void S_COPROC_vBuildTxSequence200kHzAltLF(U8* pMultiTx, TX_BEAM hf, TX_BEAM lf)
{
  // Two one-pulse sequences alternate the beams, and each keeps its own sample count.
  s_putOlderOrder(pMultiTx, {s_olderSequence({{s_olderPulse2D(lf), lf.u32Samples}}),
                             s_olderSequence({{s_olderPulse2D(hf), hf.u32Samples}})});
}

void S_COPROC_vBuildTxSequenceForDISonarTest(U8* pMultiTx, TX_BEAM down, U8 u8Output)
{
  // The caller's output replaces the choice by transducer and serves as the channel too.
  TX_PULSE p = s_olderPulse(down, u8Output, TXMODE_DMA, u8Output, FALSE);
  s_putOlderOrder(pMultiTx, {s_olderSequence({{p, down.u32Samples}})});
}

void S_COPROC_vBuildTxSequence200kHzParLF(U8* pMultiTx, TX_BEAM hf, TX_BEAM lf)
{
  // Both pulses share one sequence, so the longer sample count applies to both and the burst count
  // is 2.
  s_putOlderOrder(pMultiTx,
                  {s_olderSequence({{s_olderPulse2D(lf), lf.u32Samples}, {s_olderPulse2D(hf), hf.u32Samples}})});
}

void S_COPROC_vBuildTxSequence200kHzAlt455kHzParDIFrequency(U8* pMultiTx, TX_BEAM hf, TX_BEAM di, TX_BEAM down455,
                                                            U32 u32Transducer)
{
  // Both down-looking pulses use the output chosen for the transducer. The burst counts are 2 and
  // then 1.
  s_putOlderOrder(pMultiTx, {s_olderSequence({{s_olderPulse2D(hf), hf.u32Samples},
                                              {s_olderPulseDown(di, u32Transducer), di.u32Samples}}),
                             s_olderSequence({{s_olderPulseDown(down455, u32Transducer), down455.u32Samples}})});
}

void S_COPROC_vBuildTxSequence200kHzAlt83And50kHzParDIFrequency(U8* pMultiTx, TX_BEAM hf, TX_BEAM lf, TX_BEAM di,
                                                                U32 u32Transducer)
{
  // Low frequency has the second sequence to itself, so its sample count does not lengthen the
  // first.
  s_putOlderOrder(pMultiTx, {s_olderSequence({{s_olderPulse2D(hf), hf.u32Samples},
                                              {s_olderPulseDown(di, u32Transducer), di.u32Samples}}),
                             s_olderSequence({{s_olderPulse2D(lf), lf.u32Samples}})});
}

void S_COPROC_vBuildTxSequence200kHzAltDownLookingPing(U8* pMultiTx, TX_BEAM hf, TX_BEAM down455, U32 u32Transducer)
{
  s_putOlderOrder(pMultiTx, {s_olderSequence({{s_olderPulse2D(hf), hf.u32Samples}}),
                             s_olderSequence({{s_olderPulseDown(down455, u32Transducer), down455.u32Samples}})});
}

void S_COPROC_vBuildTxSequence200kHzParDIFrequency(U8* pMultiTx, TX_BEAM hf, TX_BEAM di, U32 u32Transducer)
{
  s_putOlderOrder(pMultiTx, {s_olderSequence({{s_olderPulse2D(hf), hf.u32Samples},
                                              {s_olderPulseDown(di, u32Transducer), di.u32Samples}})});
}

void S_COPROC_vBuildSingleBeamDIPing(U8* pMultiTx, TX_BEAM di, U32 u32Transducer)
{
  s_putOlderOrder(pMultiTx, {s_olderSequence({{s_olderPulseDown(di, u32Transducer), di.u32Samples}})});
}

void S_COPROC_vBuildTxSequence200kHz(U8* pMultiTx, TX_BEAM hf)
{
  s_putOlderOrder(pMultiTx, {s_olderSequence({{s_olderPulse2D(hf), hf.u32Samples}})});
}

// 200 kHz or low frequency, with both 455 kHz side pulses beside it.
static OlderSequence s_olderWithSides(const TX_BEAM& b2D, const TX_BEAM& side)
{
  // Three pulses fill bytes 0 to 32, so s_putOlderSequence leaves out the receive fields and
  // writes a burst count of 3.
  return s_olderSequence({{s_olderPulse2D(b2D), b2D.u32Samples},
                          {s_olderPulseSide(side, LEFT_SIDE), side.u32Samples},
                          {s_olderPulseSide(side, RIGHT_SIDE), side.u32Samples}});
}

void S_COPROC_vBuildTxSequence200kHzParHighFrequency(U8* pMultiTx, TX_BEAM hf, TX_BEAM side)
{
  s_putOlderOrder(pMultiTx, {s_olderWithSides(hf, side)});
}

void S_COPROC_vBuildTxSequence200kHzAltLFParHighFrequency(U8* pMultiTx, TX_BEAM hf, TX_BEAM lf, TX_BEAM side)
{
  // The side pulses go out twice per order, once beside each 2-D pulse.
  s_putOlderOrder(pMultiTx, {s_olderWithSides(hf, side), s_olderWithSides(lf, side)});
}

void S_COPROC_vBuildSingleBeamMSSPing455kHzLR(U8* pMultiTx, TX_BEAM side, SIDECHANNELS eSide)
{
  // Relies on the default 50 % duty of s_olderPulseSide.
  s_putOlderOrder(pMultiTx, {s_olderSequence({{s_olderPulseSide(side, eSide), side.u32Samples}})});
}

void S_COPROC_vBuildSingleBeamSSPing455kHzLR(U8* pMultiTx, TX_BEAM side, SIDECHANNELS eSide,
                                             BOOLEAN bFiftyPercentDutyCycle)
{
  TX_PULSE p = s_olderPulseSide(side, eSide, bFiftyPercentDutyCycle);
  s_putOlderOrder(pMultiTx, {s_olderSequence({{p, side.u32Samples}})});
}
