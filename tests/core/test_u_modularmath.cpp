/*
 * Checks gcd, lcm, modular inverse and two modular exponentiation routines on small known results
 * and edge cases such as zero arguments. For large moduli both exponentiation routines are
 * compared with Reference, a square-and-multiply loop on 128-bit integers.
 */
#include <gtest/gtest.h>

#include "u_modularmath.h"

namespace {

U64 Reference(U64 b, U64 e, U64 m)
{
  // Both factors stay below m, so a product fits in 128 bits for any 64-bit modulus; m must not be
  // 0. 1 % m makes the result 0 when m is 1.
  unsigned __int128 r = 1 % m, x = b % m;
  for (; e; e >>= 1, x = x * x % m)
    if (e & 1) r = r * x % m;
  return (U64)r;
}

TEST(UModularMath, GcdAndLcm)
{
  EXPECT_EQ(U_MODULARMATH_ullGCD(48, 18), 6u);
  EXPECT_EQ(U_MODULARMATH_ullGCD(0, 9), 9u);
  EXPECT_EQ(U_MODULARMATH_ullGCD(9, 0), 9u);
  EXPECT_EQ(U_MODULARMATH_ullLCM(4, 6), 12u);
  EXPECT_EQ(U_MODULARMATH_ullLCM(0, 0), 0u);  // no division by a zero gcd
  EXPECT_EQ(U_MODULARMATH_ullLCM(0, 5), 0u);
}

TEST(UModularMath, ModuloInverse)
{
  EXPECT_EQ(U_MODULARMATH_ullModuloInverse(3, 11), 4u);
  EXPECT_EQ(U_MODULARMATH_ullModuloInverse(10, 17), 12u);
  EXPECT_EQ(U_MODULARMATH_ullModuloInverse(0, 17), 0u);
  // The quotient INT64_MIN / -1 would be 2^63, one more than an S64 can hold.
  EXPECT_EQ(U_MODULARMATH_ullModuloInverse(INT64_MIN, -1), 0u);  // must not trap
  for (S64 e : {2, 7, 65537, 123456789}) {
    const S64 n = 1000000007;
    // An inverse is proved by its product with e leaving remainder 1, so no expected values need
    // listing.
    EXPECT_EQ((unsigned __int128)U_MODULARMATH_ullModuloInverse(e, n) * (U64)e % (U64)n, 1u) << e;
  }
}

TEST(UModularMath, ExponentiationBothWays)
{
  EXPECT_EQ(U_MODULARMATH_ullFastModularExponentiate(4, 13, 497), 445u);
  EXPECT_EQ(U_MODULARMATH_ullModularExponentiate(4, 13, 497), 445u);
  EXPECT_EQ(U_MODULARMATH_ullFastModularExponentiate(4, 0, 497), 1u);
  EXPECT_EQ(U_MODULARMATH_ullModularExponentiate(4, 0, 497), 1u);
  EXPECT_EQ(U_MODULARMATH_ullFastModularExponentiate(3, 5, 0), 243u);  // m = 0: no reduction
  EXPECT_EQ(U_MODULARMATH_ullModularExponentiate(3, 5, 0), 243u);
  // Exact for moduli below 2^32, including bases that are not reduced first.
  const U64 m = 4294967291u;
  // The last base is m - 1, which acts as -1: odd exponents give m - 1 and even ones give 1.
  for (U64 b : {2ull, 65537ull, 4294967290ull}) {
    for (U64 e : {1ull, 2ull, 17ull, 1000ull}) {
      EXPECT_EQ(U_MODULARMATH_ullFastModularExponentiate(b, e, m), Reference(b, e, m));
      EXPECT_EQ(U_MODULARMATH_ullModularExponentiate(b, e, m), Reference(b, e, m));
    }
  }
}

}  // namespace
