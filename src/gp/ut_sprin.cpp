// One floating value to text through a fixed-shape format.
#include <math.h>

#include "gp_util.h"

constexpr int GROUPS = 4;        // the integer part in four groups of four decimal digits
constexpr U32 GROUP = 10000;

static bool s_digit(char c) { return c >= '0' && c <= '9'; }

// The magnitude's whole part in groups, the lowest first, rounded half up; false when it does
// not fit the groups.
static bool s_groups(DOUBLE v, U32 groups[GROUPS])
{
  if (!(v < 1e16)) return false;  // NaN and infinity fail here too
  DOUBLE whole = floor(v);
  const bool up = v - whole >= 0.5;
  for (int i = 0; i < GROUPS; i++) {
    const DOUBLE low = fmod(whole, (DOUBLE)GROUP);
    groups[i] = (U32)low;
    whole = (whole - low) / (DOUBLE)GROUP;  // exact: whole - low is a multiple of the group
  }
  // The carry of the rounding runs on through every group.
  for (int i = 0; up && i < GROUPS; i++) {
    if (++groups[i] < GROUP) break;
    groups[i] = 0;
    if (i == GROUPS - 1) return false;
  }
  return true;
}

// The decimal digits of the groups, without leading zeros but at least minDigits.
static SINT s_digits(const U32 groups[GROUPS], SINT minDigits, char* out)
{
  char all[GROUPS * 4];
  for (int i = 0; i < GROUPS; i++) {
    U32 g = groups[GROUPS - 1 - i];
    for (int k = 3; k >= 0; k--, g /= 10) all[i * 4 + k] = (char)('0' + g % 10);
  }
  SINT first = 0;
  while (first < GROUPS * 4 - minDigits && all[first] == '0') first++;
  SINT n = 0;
  for (SINT i = first; i < GROUPS * 4; i++) out[n++] = all[i];
  return n;
}

SINT ut_sprintf(char* out, const char* format, DOUBLE value)
{
  SINT n = 0;
  while (format[n] && format[n] != '%') out[n] = format[n], n++;
  out[n] = 0;
  const char* f = format + n;
  if (!*f || !f[1] || !s_digit(f[2]) || f[3] != '.' || !s_digit(f[4])) return n;
  const char pad = f[1];
  const SINT width = f[2] - '0', precision = f[4] - '0';
  DOUBLE v = value * pow(10.0, precision);
  const bool negative = v < 0;
  U32 groups[GROUPS];
  if (!s_groups(negative ? -v : v, groups)) return n;
  // At least one digit before the point: 0.5 at precision 2 is 0.50.
  char digits[GROUPS * 4];
  const SINT count = s_digits(groups, precision + 1, digits);
  char text[GROUPS * 4 + 2];
  SINT len = 0;
  if (negative) text[len++] = '-';
  for (SINT i = 0; i < count; i++) {
    if (precision && i == count - precision) text[len++] = '.';
    text[len++] = digits[i];
  }
  for (SINT i = len; i < width; i++) out[n++] = pad;  // the pad goes before the minus sign
  for (SINT i = 0; i < len; i++) out[n++] = text[i];
  out[n] = 0;
  return n;
}
