// Modular arithmetic on 64-bit integers.
#include "u_modularmath.h"

static inline U64 s_ullReduce(U64 v, U64 m)
{
  return m == 0 ? v : v % m;
}

U64 U_MODULARMATH_ullGCD(U64 a, U64 b)
{
  while (b != 0) {
    const U64 r = a % b;
    a = b;
    b = r;
  }
  return a;
}

U64 U_MODULARMATH_ullLCM(U64 a, U64 b)
{
  const U64 g = U_MODULARMATH_ullGCD(a, b);
  return g == 0 ? 0 : a * b / g;
}

U64 U_MODULARMATH_ullModuloInverse(S64 e, S64 n)
{
  // n of 1 or -1 has only the inverse 0, and -1 would trap in the quotient of INT64_MIN.
  if (e == 0 || n == 1 || n == -1) {
    return 0;
  }
  S64 r0 = e, r1 = n;
  S64 s0 = 1, s1 = 0;
  while (r1 != 0) {
    const S64 q = r0 / r1;
    const S64 r2 = r0 - q * r1;
    const S64 s2 = s0 - q * s1;
    r0 = r1;
    r1 = r2;
    s0 = s1;
    s1 = s2;
  }
  return (U64)(s0 < 0 ? s0 + n : s0);
}

U64 U_MODULARMATH_ullModularExponentiate(U64 b, U64 e, U64 m)
{
  if (e == 0) {
    return 1;
  }
  U64 product = s_ullReduce(b, m);
  for (U64 i = 1; i < e; i++) {
    product = s_ullReduce(product * b, m);
  }
  return product;
}

U64 U_MODULARMATH_ullFastModularExponentiate(U64 b, U64 e, U64 m)
{
  if (e == 0) {
    return 1;
  }
  U64 res = 1;
  for (;;) {
    if (e & 1) {
      res = s_ullReduce(res * b, m);
    }
    e >>= 1;
    if (e == 0) {
      return res;
    }
    b = s_ullReduce(b * b, m);
  }
}
