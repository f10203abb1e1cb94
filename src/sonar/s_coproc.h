// Transmit orders of the sonar coprocessor: the byte images of a pulse, a sequence and an order
// (packed, little-endian, written and read field by field), the two order builders the ping
// performers use, and the receive-frequency bit set of the older interface.
#pragma once

#include "h_xmitpower.h"
#include "l_types.h"

enum {
  TX_PULSE_BYTES = 11,
  TX_SEQUENCE_BYTES = 34,
  MULTI_TX_SEQUENCES = 4,
  MULTI_TX_BYTES = 142,
  COPROC_BLOCK_HEADER_BYTES = 4,
  COPROC_BLOCK_DATA_OFFSET = 38,   // header and sequence echo before the noise samples
  COPROC_TRANSFER_BYTES = 89146,   // the one transfer buffer: largest order or return block
  COPROC_MAX_SAMPLES = 89000,      // most sonar samples a ping carries
  TX_CHANNEL_NONE = 255,           // a pulse that is not transmitted
};

// Byte offsets inside the images.
enum {
  TXP_CHANNEL = 0, TXP_TX_FREQ = 1, TXP_END_FREQ = 3, TXP_CYCLES = 5, TXP_MODE = 7, TXP_OUTPUT = 8,
  TXP_DUTY = 9, TXP_DELAY = 10,
  TXS_POWER0 = 11, TXS_POWER1 = 15, TXS_TX0_LEVEL = 19, TXS_TX1_LEVEL = 20, TXS_PING_RATE = 21,
  TXS_SAMPLE_RATE = 22, TXS_SAMPLES = 23, TXS_NOISE = 27, TXS_RX_FREQ = 29, TXS_BANDWIDTH = 30,
  TXS_RX_ENABLE = 31, TXS_BURSTS = 32, TXS_TX_FAIL = 33,
  MTX_SET_DEPTH = 136, MTX_COUNT = 140, MTX_DUMMY = 141,
};

typedef enum { TXMODE_TIMER = 1, TXMODE_DMA = 2, TXMODE_NONE = 3 } TXMODE;
typedef enum { BOTH = 1, LEFT_SIDE = 2, RIGHT_SIDE = 3 } SIDECHANNELS;
typedef enum {
  RXFREQ_UNUSED = 0, RXFREQ_50KHZ = 1, RXFREQ_83KHZ = 2, RXFREQ_200KHZ = 3,
  RXFREQ_260KHZ = 4, RXFREQ_455KHZ = 5, RXFREQ_800KHZ = 6
} RXFREQ;

// A pulse: frequencies in kHz; channel TX_CHANNEL_NONE when either frequency is 0.
typedef struct {
  U8 u8ChannelId;
  U16 u16TxFreq;
  U16 u16EndFreq;
  U16 u16TxCycles;
  TXMODE eTxMode;
  U8 u8TxOutput;
  U8 u8DutyCycle;
  U8 u8Delay;
} TX_PULSE;

// A sequence: one pulse, its power, receive window and filters. In an echo, bTxFail not 0
// means the coprocessor could not transmit.
typedef struct {
  TX_PULSE TxPulse;
  TXPOWER eTxPower0;
  TXPOWER eTxPower1;
  U8 u8Tx0Level;
  U8 u8Tx1Level;
  U8 u8PingRate;
  U8 u8SampleRate;
  U32 u32Samples;
  U16 u16NoiseSamples;
  U8 bRxFrequency;
  U8 bBandwidth;
  U8 bRxEnable;
  U8 u8NumberOfBursts;
  U8 bTxFail;
} TX_SEQUENCE;

// An order: up to four sequences transmitted in turn, and the depth the unit is set to (feet).
typedef struct {
  TX_SEQUENCE MultiSonar[MULTI_TX_SEQUENCES];
  U32 u32SetDepth;
  U8 u8NumberOfSequences;
  U8 u8Dummy;
} MULTI_TX;

// Field-by-field conversion between the records and their byte images.
void S_COPROC_vPutTxPulse(U8* pau8Image, const TX_PULSE* pPulse);
void S_COPROC_vGetTxPulse(const U8* pau8Image, TX_PULSE* pPulse);
void S_COPROC_vPutTxSequence(U8* pau8Image, const TX_SEQUENCE* pSequence);
void S_COPROC_vGetTxSequence(const U8* pau8Image, TX_SEQUENCE* pSequence);
void S_COPROC_vPutMultiTx(U8* pau8Image, const MULTI_TX* pMultiTx);
void S_COPROC_vGetMultiTx(const U8* pau8Image, MULTI_TX* pMultiTx);

// Device order to host order. Both are little-endian and a record is already decoded field by
// field from its image, so this is a copy (nothing when source and destination are the same).
void S_COPROC_vCopyAndConvertEndianTxSequence(const TX_SEQUENCE* pSrc, TX_SEQUENCE* pDest);

// The pulse writer: mode, frequencies, cycles, output, delay 0, duty 50 % or 65 %; the channel
// becomes TX_CHANNEL_NONE when a frequency is 0 and is otherwise left to the caller.
void vSetTxPulse(TX_PULSE* pTxPulseLE, U16 u16FrequencykHz, U8 u8TxCycles, TXMODE eTxMode, U8 u8TxOutput,
                 BOOLEAN bFiftyPercentDutyCycle, U16 u16EndFrequencykHz);

// Receiver-frequency bit set of the older coprocessor interface.
U8 S_COPROC_u8SetRxFrequencies(RXFREQ eR3Freq, RXFREQ eR2Freq, RXFREQ eR1Freq);

// The set depth (feet) of the last order any builder filled.
U32 S_COPROC_u32GetLastSetDepth(void);

// Builders over a cleared 142-byte order image. Per beam, in the order 200 kHz, low
// frequency, side, down-looking: cycles, sample count (0 leaves the beam out), start and end
// frequency (kHz), power. The single-transmit builder gives every beam its own sequence; the
// parallel builder transmits the pulses of several beams in the same sequence.
void S_COPROC_vBuildTxSequenceForAllBeamsSingleTx(U8* pMultiTx, U8 u8Cycles200, U32 u32Samples200, U16 u16Start200,
                                                  U16 u16End200, TXPOWER ePower200, U8 u8CyclesLF,
                                                  U32 u32SamplesLF, U16 u16StartLF, U16 u16EndLF, TXPOWER ePowerLF,
                                                  U8 u8CyclesSide, U32 u32SamplesSide, U16 u16StartSide,
                                                  U16 u16EndSide, TXPOWER ePowerSide, U8 u8CyclesDown,
                                                  U32 u32SamplesDown, U16 u16StartDown, U16 u16EndDown,
                                                  TXPOWER ePowerDown, SIDECHANNELS eSideChannels,
                                                  U32 u32Transducer, U8 u8IceMode, U8 u8NoiseFilter);
void S_COPROC_vBuildTxSequenceForAllBeams(U8* pMultiTx, U8 u8Cycles200, U32 u32Samples200, U16 u16Start200,
                                          U16 u16End200, TXPOWER ePower200, U8 u8CyclesLF, U32 u32SamplesLF,
                                          U16 u16StartLF, U16 u16EndLF, TXPOWER ePowerLF, U8 u8CyclesSide,
                                          U32 u32SamplesSide, U16 u16StartSide, U16 u16EndSide,
                                          TXPOWER ePowerSide, U8 u8CyclesDown, U32 u32SamplesDown,
                                          U16 u16StartDown, U16 u16EndDown, TXPOWER ePowerDown,
                                          SIDECHANNELS eSideChannels, U32 u32Transducer, U32 u32MaxDownMode,
                                          U8 u8NoiseFilter);

// The older coprocessor interface: a beam is one frequency (kHz), its cycles and sample count.
// Nothing in the unit orders pings this way any more; the builders are kept with their images.
typedef struct {
  U16 u16FrequencykHz;
  U8 u8Cycles;
  U32 u32Samples;
} TX_BEAM;

// A 2-D pulse; with bNoTransmit the pulse only listens.
void S_COPROC_vBuildTxSequenceForSingleDown(U8* pMultiTx, TX_BEAM b, BOOLEAN bNoTransmit);
// Low frequency, then 200 kHz / both in one sequence.
void S_COPROC_vBuildTxSequence200kHzAltLF(U8* pMultiTx, TX_BEAM hf, TX_BEAM lf);
void S_COPROC_vBuildTxSequence200kHzParLF(U8* pMultiTx, TX_BEAM hf, TX_BEAM lf);
// A down-looking test pulse on the given output.
void S_COPROC_vBuildTxSequenceForDISonarTest(U8* pMultiTx, TX_BEAM down, U8 u8Output);
// 200 kHz with the down-looking pulse, then a 455 kHz down-looking pulse / then low frequency.
void S_COPROC_vBuildTxSequence200kHzAlt455kHzParDIFrequency(U8* pMultiTx, TX_BEAM hf, TX_BEAM di, TX_BEAM down455,
                                                            U32 u32Transducer);
void S_COPROC_vBuildTxSequence200kHzAlt83And50kHzParDIFrequency(U8* pMultiTx, TX_BEAM hf, TX_BEAM lf, TX_BEAM di,
                                                                U32 u32Transducer);
// 200 kHz, then a 455 kHz down-looking pulse.
void S_COPROC_vBuildTxSequence200kHzAltDownLookingPing(U8* pMultiTx, TX_BEAM hf, TX_BEAM down455, U32 u32Transducer);
void S_COPROC_vBuildTxSequence200kHzParDIFrequency(U8* pMultiTx, TX_BEAM hf, TX_BEAM di, U32 u32Transducer);
void S_COPROC_vBuildSingleBeamDIPing(U8* pMultiTx, TX_BEAM di, U32 u32Transducer);
void S_COPROC_vBuildTxSequence200kHz(U8* pMultiTx, TX_BEAM hf);
// 200 kHz (then low frequency) with the left and right 455 kHz pulses beside it.
void S_COPROC_vBuildTxSequence200kHzParHighFrequency(U8* pMultiTx, TX_BEAM hf, TX_BEAM side);
void S_COPROC_vBuildTxSequence200kHzAltLFParHighFrequency(U8* pMultiTx, TX_BEAM hf, TX_BEAM lf, TX_BEAM side);
// One 455 kHz side pulse (eSide LEFT_SIDE or RIGHT_SIDE) of the 360-degree sweep / of side imaging,
// the latter at 65 % duty unless 50 % is asked for.
void S_COPROC_vBuildSingleBeamMSSPing455kHzLR(U8* pMultiTx, TX_BEAM side, SIDECHANNELS eSide);
void S_COPROC_vBuildSingleBeamSSPing455kHzLR(U8* pMultiTx, TX_BEAM side, SIDECHANNELS eSide,
                                             BOOLEAN bFiftyPercentDutyCycle);
