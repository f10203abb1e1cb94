// The software 3-D renderer's record and the calls that drive it between draws: view size,
// double-buffered frame, clearing, vertex and texture-coordinate arrays, and the model-view and
// projection stacks. No locks: the one task owning a record makes every call that changes it.
#pragma once

#include "tsMatrix.h"
#include "tsTypes.h"

// The record the 3-D chart view draws with; set by its user after tsDisplay_Init.
extern tsDisplay* g_CurDisplay;

// Zeroes the record, sets the view size (a height above the 480-row span table is taken as
// 480), tsRM_FLAT, model-view mode and the two frame buffers, each Width x Height words, drawing
// into back. Every matrix is zero until loaded.
void tsDisplay_Init(tsDisplay* m, S32 width, S32 height, U32* front, U32* back, void* param);
// Sets the view size only; a height above 480 is refused and the previous size kept.
void tsDisplay_Resize(tsDisplay* m, S32 width, S32 height);
// Empties the span table and exchanges the buffers; RenderSurface becomes the new back buffer.
void tsDisplay_SwapBuffers(tsDisplay* m);
// Fills RenderSurface: in tsRM_FLAT DispSize / 2 words of two color pixels (an odd last pixel
// is left), otherwise DispSize words of color with alpha in the high half.
void tsDisplay_ClearColorx(tsDisplay* m, S32 color, S32 alpha);
void tsDisplay_SetColor(tsDisplay* m, U32 color);
// The caller's vertex output arrays, both of count entries.
void tsDisplay_SetVertexBuffers(tsDisplay* m, tsTVertex* trans, tsVertex* screen, S32 count);
void tsDisplay_VertexPointer(tsDisplay* m, S32 size, S32 type, S32 stride, const S32* ptr);
void tsDisplay_ColorPointer(tsDisplay* m, S32 size, S32 type, S32 stride, const S32* ptr);
void tsDisplay_TexCoordPointer(tsDisplay* m, S32 size, S32 type, S32 stride, const S32* ptr);
void tsDisplay_Enable(tsDisplay* m, U32 state);
void tsDisplay_Disable(tsDisplay* m, U32 state);

// The matrix calls act on the top of the stack of the current mode; in TS_TEXTURE or any other
// mode they do nothing.
void tsDisplay_MatrixMode(tsDisplay* m, S32 mode);
void tsDisplay_LoadMatrixx(tsDisplay* m, const tsMatrix* matrix);
void tsDisplay_LoadIdentity(tsDisplay* m);
// Beyond index 14 a push records the stack's overflow code in Error and changes nothing.
void tsDisplay_PushMatrix(tsDisplay* m);
// At index 0 a pop records the stack's underflow code in Error and changes nothing.
void tsDisplay_PopMatrix(tsDisplay* m);
// current = translation x current: the translation acts on vertices first.
void tsDisplay_Translatex(tsDisplay* m, S32 x, S32 y, S32 z);
// current = perspective x current.
void tsDisplay_Perspective(tsDisplay* m, F32 fov, F32 aspect, F32 znear, F32 zfar);
// No effect: the view's rotations come whole from tsMatrix_Set.
void tsDisplay_Rotatex(tsDisplay* m, S32 amount, S32 x, S32 y, S32 z);
// Combine = top of ModelView x top of Projection; due after either stack changes.
void tsDisplay_CombineMatrices(tsDisplay* m);
// No effect; textures are not reserved here.
void tsDisplay_Reserve(tsDisplay* m, tsTileCache* tcptr);
void tsDisplay_UnReserve(tsDisplay* m, tsTileCache* tcptr);
