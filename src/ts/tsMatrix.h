// 4x4 matrices in 16.16 fixed point for the software 3-D renderer: sine and cosine from a
// quarter-wave table, the camera orientation, perspective, translation and product, and
// conversions. No state beyond a constant table; any thread may call on distinct matrices.
// Every call writes only through its first argument.
#pragma once

#include "tsTypes.h"

// Quarter sine wave, 14 fractional bits; entries 1023 and 1024 are both 16384.
extern const S16 SinTab[1025];

// Angles count right angles with 16 fractional bits (0x10000 = 90 degrees); they wrap at
// 0x40000.
void tsMatrix_Trig(S32 angle, TrigRec* t);
// Yaw about the vertical axis, then pitch; a point p maps to (p + center) rotated. roll has no
// effect. center is x, y, z in 16.16.
void tsMatrix_Set(tsMatrix* mat, S32 yaw, S32 pitch, S32 roll, const S32 center[3]);
void tsMatrix_Identity(tsMatrix* m);
// m0 = m2 x m1 (m2 acts first on a point). m0 must be distinct from both inputs.
void tsMatrix_Multiply(tsMatrix* m0, const tsMatrix* m1, const tsMatrix* m2);
// Left-handed perspective, fov in degrees: depth zn maps to clip z 0, zf to clip z = w.
void tsMatrix_SetFOV(tsMatrix* m, F32 fov, F32 aspect, F32 zn, F32 zf);
// Adds (x, y, z), 16.16, to the translation row.
void tsMatrix_Translatex(tsMatrix* m, S32 x, S32 y, S32 z);
// Entries row after row as floats (1.0 = 1.0f).
void tsMatrix_ToFloat(F32 dst[16], const tsMatrix* m);
// Entries row after row, the low 32 bits of each.
void tsMatrix_ToFix(S32 dst[16], const tsMatrix* m);
