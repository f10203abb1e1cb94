// Bottom hardness and vegetation.
#include "u_sonarbottomtype.h"

#include <math.h>
#include <stdio.h>

#include "s_bottom.h"

// Turns the echo samples of a ping into two running figures, one for the bottom echo and one for
// the layer just above it. BTUpdate picks a sample window for each, sums its energy and hands the
// result to s_take, which smooths it in that figure's own BT_FILTER; the getters read those
// filters. InvalidBtData counts pings that bring no update, and BTUpdate restarts that count.
typedef struct {
  double dValue;
  S32 s32Count;
  BOOLEAN bValid;
} BT_FILTER;

static double m_dBTGain = 1.0;
static S32 m_s32PingCnt;
static BT_FILTER s_hardness = {-1.0, 0, FALSE};
static BT_FILTER s_vegetation = {-1.0, 0, FALSE};

static void s_drop(BT_FILTER* f) { *f = {-1.0, 0, FALSE}; }

// The first sample seeds the value and later ones move it by 12 percent: 10 followed by 20 gives
// 11.2. The count stops at 10, so the eleventh sample in a row is the first to set bValid.
static void s_take(BT_FILTER* f, BOOLEAN bHasSample, double sample)
{
  if (!bHasSample) return s_drop(f);
  if (f->s32Count == 0) {
    f->dValue = sample;
    f->s32Count = 1;
    return;
  }
  f->dValue = 0.88 * f->dValue + 0.12 * sample;
  if (f->s32Count > 9) f->bValid = TRUE;
  else f->s32Count++;
}

// Nearest sample of a two-way time of x microseconds.
static U32 s_index(double x, U32 p) { return (p / 2 + (x <= 0 ? 0u : x >= 4e9 ? 4000000000u : (U32)x)) / p; }

// Sum over the window of 10^((raw[i] / 8 + i x dda) / 10): the sample term from a table, the
// absorption term by a running product (one power per window instead of one per sample).
static double s_windowEnergy(const U8* raw, U32 from, U32 to, double dda)
{
  // Built on the first call only; a raw value of 80 gives 10^(80 x 0.0125) = 10.
  static const double* sampleTerm = [] {
    static double t[256];
    for (int v = 0; v < 256; v++) t[v] = pow(10.0, 0.0125 * v);
    return t;
  }();
  if (from >= to) return 0;
  double step = pow(10.0, 0.1 * dda), absorption = pow(10.0, 0.1 * dda * from), sum = 0;
  for (U32 i = from; i < to; i++) {
    sum += sampleTerm[raw[i]] * absorption;
    absorption *= step;
  }
  return sum;
}

void BTUpdate(const PING_DESCRIPTOR* pPing, float fDpt, WATER_TYPE eWaterType)
{
  m_s32PingCnt = 0;
  U32 p = pPing->u32SamplePeriodMicroSeconds, n = pPing->u32NumberOfSamples;
  double v = g_u32SpeedOfSoundInWater;
  if (p == 0) return;
  // The hardness window runs from 0.97 to 1.3 times the two-way time to the bottom.
  U32 h0 = s_index(fDpt * 1940000.0 / v, p), h1 = s_index(fDpt * 2600000.0 / v, p);
  U32 v0 = s_index((fDpt - 0.44999999999999996) * 2000000.0 / v, p), v1 = s_index((fDpt - 0.15) * 2000000.0 / v, p);
  float ddR = (float)p * (float)g_u32SpeedOfSoundInWater * 0.0000005f;
  double dda = (eWaterType != WATER_FRESH ? 0.08 : 0.04) * ddR, scale = m_dBTGain * 0.1;
  // A window that ends past the last sample drops the filter, while an empty window inside the
  // ping counts as a sample of 0.
  BOOLEAN hasHardness = h1 < n;
  double hardness = hasHardness && h0 < h1 ? ddR * scale * s_windowEnergy(pPing->pu8RawSonarData, h0, h1, dda) : 0;
  BOOLEAN hasVegetation = v1 < n && fDpt > 1.0499999999999998;
  double vegetation =
      hasVegetation && v0 < v1 ? 5 * scale * ddR * s_windowEnergy(pPing->pu8RawSonarData, v0, v1, dda) : 0;
  s_take(&s_hardness, hasHardness, hardness);
  s_take(&s_vegetation, hasVegetation, vegetation);
}

void SetBTGain(double dDBValue)
{
  m_dBTGain = pow(10.0, dDBValue * 0.1);
  printf("m_dBTGain %f\n", m_dBTGain);
}

void InvalidBtData(void)
{
  if (m_s32PingCnt < 21) m_s32PingCnt++;
  else s_drop(&s_hardness);
}

// The value is written even when the result is FALSE; after a drop it is -1.0.
BOOLEAN bGetBtBHValue(double* BhValue)
{
  *BhValue = s_hardness.dValue;
  return s_hardness.bValid;
}

BOOLEAN bGetBtVegValue(double* VegValue)
{
  *VegValue = s_vegetation.dValue;
  return s_vegetation.bValid;
}

void U_SONARBOTTOMTYPE_vResetForTest(void)
{
  m_dBTGain = 1.0;
  m_s32PingCnt = 0;
  s_drop(&s_hardness);
  s_drop(&s_vegetation);
}
