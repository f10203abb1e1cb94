// The terrain library's fixed-point number and its conversions, its integer point, and the
// resampling of a polyline to equally spaced points (float and integer forms).
#pragma once

#include "l_types.h"

// Value x 8 (3 fraction bits).
typedef S32 damFixed;

typedef struct {
  S32 x, y, z;
} IPoint3d;

// (trunc(v x 16) + 1) >> 1 with the x 16 in single precision, 0 staying 0; a value outside the
// 32-bit range saturates and NaN gives 0.
damFixed DamFixed_FromFloat(F32 v);
// Through single precision first, as every double of the cards is taken.
damFixed DamFixed_FromDouble(F64 v);
F32 DamFixed_ToFloat(damFixed v);
// A 64-bit value clamped into 32 bits.
S32 DamFixed_Clamp32(S64 v);

// n points equally spaced along the polyline of m points (single precision); the first and the
// last output points are the polyline's ends. 0, or -1 when the lengths cannot be allocated or
// there is no point. Segments of length 0 are passed over.
int InterpPolyLine(const F32* xs, const F32* ys, int m, F32* xo, F32* yo, int n);
// The same over integers, the segment lengths rounded down.
int InterpPolyLine_Fix(const S32* xs, const S32* ys, int m, S32* xo, S32* yo, int n);
