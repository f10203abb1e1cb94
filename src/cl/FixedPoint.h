// 8.8 fixed-point sine, cosine and square root of the lake-map library: angles are radians x 256
// (804 stands for pi), sine and cosine results x 256.
#pragma once

int FxSin(int angle);
int FxCos(int angle);
// The square root of an 8.8 value in 8.8: 16 x the integer square root of x.
unsigned FxSqrt(unsigned x);
