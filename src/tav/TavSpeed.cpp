// Speed conversion by the fixed divisors of the chart data.
#include "TavSpeed.h"

namespace TavLib {

// kDivisor[from][to]; 1 on the diagonal.
static const float kDivisor[3][3] = {
    {1.0f, 0.621371f, 1.15078f},
    {1.60934f, 1.0f, 1.852f},
    {0.868976f, 0.539957f, 1.0f},
};

float TavSpeed::Convert(unsigned char from, unsigned char to, float value)
{
  if (from > 2 || to > 2 || from == to) return value;
  return value / kDivisor[from][to];
}

}  // namespace TavLib
