// 8.8 fixed-point sine, cosine and square root, from a 512-entry sine table.
#include "FixedPoint.h"

#include <math.h>

#include "l_types.h"

namespace {
struct SinTable {
  S32 v[512];
  SinTable()
  {
    for (int i = 0; i < 512; ++i) v[i] = (S32)trunc(sin(2.0 * M_PI * i / 512.0) * 256.0);
    // the quarter turns exactly, whatever the rounding of sin()
    v[0] = 0;
    v[128] = 256;
    v[256] = 0;
    v[384] = -256;
  }
};
const SinTable s_table;

// The table index of an angle; the product is formed in 64 bits, so large angles do not wrap.
int s_index(int angle)
{
  const S64 i = (S64)angle * 65536 / 804;
  return (int)((i >> 8) & 511);
}
}  // namespace

int FxSin(int angle) { return s_table.v[s_index(angle)]; }
int FxCos(int angle) { return s_table.v[(s_index(angle) + 128) & 511]; }

unsigned FxSqrt(unsigned x)
{
  U32 root = 0, rem = 0;
  for (int i = 0; i < 16; ++i) {
    rem = (rem << 2) | (x >> 30);
    x <<= 2;
    const U32 trial = (root << 2) | 1;
    if (rem >= trial) {
      rem -= trial;
      root = (root << 1) | 1;
    } else {
      root <<= 1;
    }
  }
  return root * 16;
}
