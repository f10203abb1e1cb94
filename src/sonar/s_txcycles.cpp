// Transmit cycles: longer pulses reach deeper; each beam class has its own table and slope.
// The arithmetic is single precision with the product rounded before the addition, so the
// board and the PC give the same counts at the break points.
#include "s_txcycles.h"

#include "h_database.h"
#include "l_utils.h"
#include "s_transducer.h"
#include "u_shutdown.h"

static const float SLOPE_LF83 = 0.085714288f, SLOPE_LF50 = 0.097727269f;
static const float SLOPE_HF_SHALLOW = 0.12919897f, SLOPE_HF_DEEP = 0.33234861f;
static const U32 LF83_ABOVE_HZ = 82999;
static const U32 TRANSDUCER_LONG_HF_PULSE = 11;

// base + (d - from) x slope, truncated, or cap when the count would pass capAbove.
static U8 s_sloped(float base, float d, float from, float slope, U8 capAbove, U8 cap)
{
  volatile float product = (d - from) * slope;  // rounded on its own, never fused into the sum
  float count = base + product;
  if (!(count < (float)capAbove + 1.0f)) return cap;
  return count < 0 ? 0 : (U8)count;
}

static U8 s_lowFrequency(float d)
{
  if (S_TRANSDUCER_u32LFBeamFrequencyHertz() > LF83_ABOVE_HZ)
    return d <= 60 ? 8 : s_sloped(8, d, 60, SLOPE_LF83, 19, 20);
  static const struct {
    float upTo;
    U8 cycles;
  } steps[] = {{15, 2}, {25, 3}, {35, 4}, {45, 5}, {55, 6}, {60, 7}};
  for (const auto& s : steps)
    if (d <= s.upTo) return s.cycles;
  return s_sloped(7, d, 60, SLOPE_LF50, 49, 50);
}

static U8 s_highFrequencyGeneral(float d)
{
  if (d <= 1.52f) return 3;
  if (d <= 17) return s_sloped(3, d, 1.52f, SLOPE_HF_SHALLOW, 49, 50);
  return s_sloped(5, d, 17, SLOPE_HF_DEEP, 49, 50);
}

static U8 s_highFrequency(float d, U32 u32Transducer)
{
  if (u32Transducer == TRANSDUCER_ICE) {
    static const struct {
      float upTo;
      U8 cycles;
    } steps[] = {{1, 4}, {3, 5}, {5, 6}, {7, 7}, {26, 8}};
    for (const auto& s : steps)
      if (d <= s.upTo) return s.cycles;
    return s_highFrequencyGeneral(d);
  }
  U8 cycles = s_highFrequencyGeneral(d);
  return u32Transducer == TRANSDUCER_LONG_HF_PULSE ? (U8)(cycles + 5) : cycles;
}

// Side beams: the long pulse only for the high side frequency of the transducers that have one.
static U8 s_side(U32 u32Transducer)
{
  static const U32 withChoice[] = {10, 16, 26, 31, 34, 37};
  for (U32 t : withChoice) {
    if (t != u32Transducer) continue;
    U32 key = 0;
    BOOLEAN valid = FALSE;
    if (H_DATABASE_bFetchU32(FCC("SSIF"), &key, &valid, nullptr) && valid) return key == FCC("SSF5") ? 17 : 7;
  }
  return 7;
}

U8 S_TXCYCLES_u8CalculateTxCycles(BEAM Beam, float fDepthInMetres, float, U32 u32Transducer)
{
  float d = fDepthInMetres;
  switch (Beam) {
    case BEAM_LOW_FREQUENCY: return s_lowFrequency(d);
    case BEAM_HIGH_FREQUENCY: return s_highFrequency(d, u32Transducer);
    case BEAM_SIDE_LEFT:
    case BEAM_SIDE_RIGHT: return s_side(u32Transducer);
    default: break;
  }
  ERROR_error(__FILE__, __LINE__, "Invalid beam");
  U_RESET_vReset(FALSE, FALSE);
}
