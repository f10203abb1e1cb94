// Transducer detection: a transducer that is present rings after the transmit pulse, so the
// first samples of a test ping carry clearly more energy than the receiver's noise.
#include "s_detect.h"

#include <string.h>

#include "h_coproc.h"
#include "h_database.h"
#include "l_options.h"
#include "l_utils.h"
#include "s_coproc.h"
#include "s_demultiplex.h"
#include "s_transducer.h"

static const FOURCHARID detect_fcids[] = {FCC("DET1"), FCC("DET2"), FCC("DET3"), FCC("DET4"), FCC("DET5")};
static const U32 DEFAULT_MARGIN = 32;
static const U32 THERMISTOR_MAX = 64767;  // a sensor pulls the input below full scale
static const int ATTEMPTS = 10, PASSES_NEEDED = 6;
static const U16 TEST_NOISE_SAMPLES = 256;
static const U32 TEST_SONAR_SAMPLES = 32;

static U8 au8NoiseData[TEST_NOISE_SAMPLES];
static U8 au8SampleData[TEST_SONAR_SAMPLES];

// A 200 kHz test tone of ten cycles, low power, 32 samples after 256 noise samples.
static void s_buildTestOrder(U8* pOrder)
{
  memset(pOrder, 0, MULTI_TX_BYTES);
  TX_SEQUENCE s = {};
  s.TxPulse = {0, 200, 200, 10, TXMODE_DMA, 1, 50, 0};
  s.eTxPower0 = TXPOWER_LOW;
  s.eTxPower1 = TXPOWER_LOW;
  s.u32Samples = TEST_SONAR_SAMPLES;
  s.u16NoiseSamples = TEST_NOISE_SAMPLES;
  s.bRxFrequency = 252;
  s.bBandwidth = 1;
  s.bRxEnable = 245;
  s.u8NumberOfBursts = 1;
  S_COPROC_vPutTxSequence(pOrder, &s);
  pOrder[MTX_COUNT] = 1;
}

// The required margin from 'SDET' (its low byte; 32 when missing or 0), on the 0..255 scale.
static S32 s_requiredMargin(void)
{
  U32 sdet = 0;
  if (!H_DATABASE_bFetchU32(FCC("SDET"), &sdet, nullptr, nullptr) || (sdet & 0xFF) == 0) {
    sdet = DEFAULT_MARGIN;
    H_DATABASE_bUpdateValueU32(FCC("SDET"), sdet, P_NORMAL);
  }
  return (S32)((sdet * 256) / 90);
}

static BOOLEAN s_thermistorPresent(void)
{
  U32 raw = 0;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(FCC("AD02"), &raw, &valid, nullptr) && valid && raw <= THERMISTOR_MAX;
}

static U8 s_mean(const U8* p, U32 n)
{
  if (n == 0) return 0;
  U32 sum = 0;
  for (U32 i = 0; i < n; ++i) sum += p[i];
  return (U8)(sum / n);
}

// Margin of one return block: mean of its samples over mean of its noise. A block too short
// to hold its echo counts as silence; the counts are clipped to the bytes actually read.
static S32 s_measureMargin(S32 s32Read, U8* pNoise, U8* pEnergy)
{
  U32 got = s32Read > COPROC_BLOCK_DATA_OFFSET ? (U32)s32Read - COPROC_BLOCK_DATA_OFFSET : 0;
  U32 noiseCount = 0, sampleCount = 0;
  if (s32Read >= COPROC_BLOCK_DATA_OFFSET) {
    TX_SEQUENCE echo, seq;
    U8* pData = nullptr;
    S_DEMULTIPLEX_bExtractTxSequence(gpu8NonCachedDataBlock, &echo, &pData);
    S_COPROC_vCopyAndConvertEndianTxSequence(&echo, &seq);
    noiseCount = seq.u16NoiseSamples < TEST_NOISE_SAMPLES ? seq.u16NoiseSamples : TEST_NOISE_SAMPLES;
    sampleCount = seq.u32Samples < TEST_SONAR_SAMPLES ? seq.u32Samples : TEST_SONAR_SAMPLES;
    if (noiseCount > got) noiseCount = got;
    if (sampleCount > got - noiseCount) sampleCount = got - noiseCount;
    S_DEMULTIPLEX_vGetExtractRxData(pData, 0, (U16)noiseCount, sampleCount, au8NoiseData, au8SampleData);
  }
  *pNoise = s_mean(au8NoiseData, noiseCount);
  *pEnergy = s_mean(au8SampleData, sampleCount);
  return (S32)*pEnergy - (S32)*pNoise;
}

static BOOLEAN s_pingForTransducer(void)
{
  for (FOURCHARID id : detect_fcids) H_DATABASE_bUpdateValueU32(id, 0, P_NORMAL);
  const S32 required = s_requiredMargin();
  s_buildTestOrder(gpu8NonCachedDataBlock);
  H_COPROC_s32Transfer(gpu8NonCachedDataBlock, MULTI_TX_BYTES, SEND_TO_COPROC);
  H_COPROC_s32Transfer(gpu8NonCachedDataBlock, COPROC_TRANSFER_BYTES, RECEIVE_FROM_COPROC);
  int passes = 0;
  for (int a = 0; a < ATTEMPTS; ++a) {
    S32 n = H_COPROC_s32Transfer(gpu8NonCachedDataBlock, COPROC_TRANSFER_BYTES, RECEIVE_FROM_COPROC);
    if (s_thermistorPresent()) {
      log_me("[%d]%s: transducer detected (thermister)\n", __LINE__, __func__);
      return TRUE;
    }
    U8 noise, energy;
    S32 m = s_measureMargin(n, &noise, &energy);
    S32 shown = (m * 90) / 256;
    if (a < 5) H_DATABASE_bUpdateValueU32(detect_fcids[a], (U32)shown, P_NORMAL);
    log_me("attempt #%d ping_energy %d noise measure %d calc value %d", a, energy, noise, (int)shown);
    if (m >= required && ++passes == PASSES_NEEDED) return TRUE;
  }
  return FALSE;
}

BOOLEAN S_DETECT_bTransducerConnected(void)
{
  H_COPROC_vInitialize();
  if (opt_fake_transducer) return FALSE;
  if (!S_TRANSDUCER_bIsDefaultTransducer()) {
    log_me("[%d]%s: transducer detected (not default)\n", __LINE__, __func__);
    return TRUE;
  }
  return s_pingForTransducer();
}
