// 64-bit modular arithmetic; the fast exponentiation carries the accessories'
// challenge-and-response arithmetic.
#pragma once

#include "l_types.h"

// Greatest common divisor (Euclid).
U64 U_MODULARMATH_ullGCD(U64 a, U64 b);
// a * b / gcd(a, b), the product kept to 64 bits; 0 when both are 0.
U64 U_MODULARMATH_ullLCM(U64 a, U64 b);
// The inverse of e modulo n by the extended Euclidean algorithm (made non-negative);
// 0 for e = 0 and for a modulus of 1 or -1.
U64 U_MODULARMATH_ullModuloInverse(S64 e, S64 n);
// b^e mod m by e - 1 successive multiplications; 1 for e = 0; m = 0 reduces nothing.
U64 U_MODULARMATH_ullModularExponentiate(U64 b, U64 e, U64 m);
// b^e mod m by square and multiply from the lowest exponent bit; exact while m < 2^32
// (products are kept to 64 bits); 1 for e = 0; m = 0 reduces nothing.
U64 U_MODULARMATH_ullFastModularExponentiate(U64 b, U64 e, U64 m);
