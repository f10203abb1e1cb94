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

// Vertex processing and single-point services. They read only Combine, which must have been
// formed after the last matrix change. Vertices are (east, north, altitude) in units 32 times
// coarser than the 16.16 single points.

// Clip-code bits of a transformed vertex.
constexpr S32 TS_CLIP_TOP = 1;      // ry < -rw
constexpr S32 TS_CLIP_BOTTOM = 2;   // ry > rw
constexpr S32 TS_CLIP_LEFT = 4;     // rx < -rw
constexpr S32 TS_CLIP_RIGHT = 8;    // rx > rw
constexpr S32 TS_CLIP_NEAR = 16;    // rz < 0
constexpr S32 TS_CLIP_FAR = 32;     // rz > rw
constexpr S32 TS_CLIP_W_ZERO = 64;  // rw = 0, the only bit then

// Carries vertices startVertex to endVertex - 1 of VertexArray (three words each) and their
// texture coordinates (two words, v flipped) into TVerts and SVerts from entry 0, growing those
// from the memory service when they are short (may wait for memory). 1 when the batch may be
// visible, 0 when every vertex lies outside one and the same plane or the batch is empty.
S32 tsDisplay_ProcessVertices(tsDisplay* m, S32 startVertex, S32 endVertex);
// 1 when the point (x east, y north, z altitude; 16.16) has rw != 0 and none of the clip bits of
// clipCheck. Writes nothing into the record: safe on a snapshot copy from any task.
S32 tsDisplay_ClipCheck(const tsDisplay* m, S32 x, S32 y, S32 z, U32 clipCheck);
// Whole-pixel screen position of the point, clamped to the view's border; the near plane is
// not tested. 0 with the outputs untouched when rw = 0. Safe on a snapshot copy.
S32 tsDisplay_ProjectPoint(const tsDisplay* m, S32 x, S32 y, S32 z, S32* sx, S32* sy);
// The north coordinate seen on row screenY for east x and altitude y. On the row where that
// plane vanishes (no solution) *z is left unchanged.
void tsDisplay_CalcZ(const tsDisplay* display, S32 screenY, S32 x, S32 y, S32* z);
// The east coordinate seen on column screenX for altitude y and north z; unchanged where there
// is no solution.
void tsDisplay_CalcX(const tsDisplay* display, S32 screenX, S32* x, S32 y, S32 z);

// Lines into BackBuffer, one pixel wide, in the low 16 bits of the colour.

// Segment k joins the vertices named by indices[k] and indices[k + 1] (count + 1 entries) of
// TVerts and SVerts as vertex processing left them; each is clipped against the near plane and
// the view's borders. Draws CurColor.
void tsDisplay_DrawLineStrip(tsDisplay* m, S32 count, const S32* indices);
// One segment between screen positions (16.16 pixels), kept inside the view; the pixel of the
// second end is not drawn.
void tsDisplay_DrawLine(tsDisplay* m, const tsVertex* a, const tsVertex* b, U32 color);

// Textured quads into BackBuffer from CurTexturePtr, a 512 x 512 RGB565 texture in 16 x 16 texel
// tiles; nearest texel, perspective-correct per row, no depth test.

// count / 4 quads, each four indices of TVerts and SVerts in order around the quad; clipped
// against the near plane and the four sides of the view.
void tsDisplay_DrawTextureQuad(tsDisplay* m, S32 count, const S32* indices);
// Records one polygon edge in the span table (rows whose top lies in [top end, bottom end));
// returns 1.
S32 tsDisplay_CalcScans(tsDisplay* m, const tsVertex* vtx0, const tsVertex* vtx1);
// Fills the spans of rows MinScan to MaxScan - 1 with texels and empties those rows; returns 0.
S32 tsDisplay_DrawScans(tsDisplay* m);

// Texture and image pixel operations; RGB565 unless said, the callers own every buffer. Shade
// and height maps are 512 x 512 bytes with row 0 at the south edge; a height of 129 or more is
// land. Tiled textures are laid out as CurTexturePtr is.

// Every texel from colorMap[height x 256 + shade].
void tsDisplay_FuseShadeHeight(U16* dst, const U8* shadeMap, const U8* heightMap,
                               const U16* colorMap);
// Water from the table, land from the photo darkened by the shade (at most 31/32). The photo
// is 512 x 512, or 256 x 256 with each pixel covering 2 x 2 texels when enlarge is nonzero.
void tsDisplay_FusePhotoShadeHeight(U16* dst, const U16* photoMap, const U8* shadeMap,
                                    const U8* heightMap, const U16* colorMap, S32 enlarge);
// Darkens a 256 x 256 image in place by every other row and column of a 512 x 512 shade map;
// a shade of 223 or more leaves a pixel as it is.
void tsDisplay_Shade(U16* land, const U8* shade);
// Halves an image (even sizes) with a 2 x 2 box; the last column and row keep the source's
// border samples. Writes (width / 2) x max(height / 2, 1) pixels.
void tsDisplay_DownScale(U16* dst, S32 width, S32 height, const U16* pixels);
// Appends levels successively halved images after the base image at dst; pixels is not read.
void tsDisplay_CreateMipMap(U16* dst, S32 width, S32 height, const U16* pixels, S32 levels);
// Point-sampled reduction of a 24-bit (R, G, B) image of at least 512 x 512 to 512 x 512
// plain rows; the flipped form writes the rows bottom up.
void tsDisplay_DownScale24(U16* dst, S32 width, S32 height, const U8* pixels);
void tsDisplay_FlipDownScale24(U16* final, S32 width, S32 height, const U8* pixels);
// Each pixel widened to three bytes R, G, B, the low bits zero.
void tsDisplay_UpScale24(U8* dst, S32 width, S32 height, const U16* pixels);
