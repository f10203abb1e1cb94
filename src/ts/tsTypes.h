// The records of the software 3-D renderer: 16.16 fixed-point matrices, transformed and screen
// vertices, span records and the renderer record itself with its error, mode and matrix-mode
// codes. Plain data: a record may be copied whole, and the copy shares every array it points to.
#pragma once

#include "l_types.h"

// 4x4 matrix, m[row][column], every entry 16.16 (65536 = 1.0). Points are row vectors on the
// left; the translation is row 3.
typedef struct {
  S64 m[4][4];
} tsMatrix;

// Sine and cosine with 30 fractional bits (1.0 = 2^30).
typedef struct {
  S32 sin;
  S32 cos;
} TrigRec;

// A vertex in clip space (16.16, low 32 bits) with its texture coordinates and clip code.
typedef struct {
  S32 x, y, z, w;
  S32 u, v;  // 0 to 0xFFFF across the texture
  S32 color;
  S32 clip;
} tsTVertex;

// A vertex on the screen: 16.16 pixels, clip-space w and 2^32 / w.
typedef struct {
  S32 x, y;
  S32 w;
  S32 iw;
  S32 u, v;
  S32 color;
} tsVertex;

// The span of one screen row, filled edge by edge by the quad rasteriser.
typedef struct {
  S32 points;  // edges recorded on this row
  S32 x1;      // 16.16
  S64 z1;      // 1/w with 40 fractional bits
  S32 u1, v1;
  S32 x2;
  S32 u2, v2;
} tsScanInfo;

typedef struct {
  S32 tile;
  S32 active;
  U32 tix;
} tsTileCache;

constexpr S32 TS_OK = 0;
constexpr S32 TS_ERR = static_cast<S32>(0x80000000u);
constexpr S32 TS_ERR_MVStackOverflow = static_cast<S32>(0x80000001u);
constexpr S32 TS_ERR_ProjStackOverflow = static_cast<S32>(0x80000002u);
constexpr S32 TS_ERR_MVStackUnderflow = static_cast<S32>(0x80000003u);
constexpr S32 TS_ERR_ProjStackUnderflow = static_cast<S32>(0x80000004u);
constexpr S32 TS_ERR_NoAvailableTextures = static_cast<S32>(0x80000005u);

// RenderMode: FLAT ignores the altitude of vertices and clears two 16-bit pixels per word.
constexpr S32 tsRM_FULL = 0;
constexpr S32 tsRM_FLAT = 1;

constexpr S32 TS_MODELVIEW = 0;
constexpr S32 TS_PROJECTION = 1;
constexpr S32 TS_TEXTURE = 2;

constexpr int TS_CLIP_VERTS = 72;
constexpr int TS_STACK_SIZE = 16;  // indices 0 to 14 are reachable
constexpr int TS_MAX_STACK_INDEX = 14;
constexpr int TS_TEXTURE_SLOTS = 128;
constexpr int TS_MAX_HEIGHT = 480;  // rows of the span table

typedef struct {
  S32 Width, Height;
  S32 DispSize;     // Width x Height, pixels to clear
  S32 RenderPitch;  // bytes per frame-buffer row
  U32 ClientState;
  U32 GeneralState;
  S32 Error;  // last error; only tsDisplay_Init resets it
  S32 RenderMode;
  U32 CurColor;  // line colour, RGB565 in the low 16 bits
  U32 ClearColor;
  const S32* VertexArray;
  S32 VertexSize, VertexStride, VertexType;
  const S32* ColorArray;
  S32 ColorSize, ColorStride, ColorType;
  const S32* TexCoordArray;
  S32 TexCoordSize, TexCoordStride, TexCoordType;
  tsTVertex* TVerts;
  S32 TVertCount;
  tsVertex* SVerts;
  S32 SVertCount;
  tsTVertex ClipTVerts[TS_CLIP_VERTS];
  tsVertex ClipVerts[TS_CLIP_VERTS];
  S32 ClipIndices[TS_CLIP_VERTS];
  S32 MatrixMode;
  S32 MVStackPtr, ProjStackPtr;
  BOOLEAN UpdateOpenGlMatrix;  // the user's
  tsMatrix OpenGlMatrix;       // the user's
  S32 vertOffsetX, vertOffsetY;  // the user's
  tsMatrix Combine;  // model-view x projection, read by every transform
  tsMatrix ModelView[TS_STACK_SIZE];
  tsMatrix Projection[TS_STACK_SIZE];
  S32 CameraX, CameraY, CameraZ;
  U32* BackBuffer;
  U32* FrontBuffer;
  U32* RenderSurface;  // what a clear fills
  S32 ViewScaleX, ViewScaleY;  // half the view size in whole pixels
  S32 ViewTransX, ViewTransY;  // view centre in 16.16 pixels
  U16* Texture[TS_TEXTURE_SLOTS];
  const U16* CurTexturePtr;  // texture of the quads being drawn
  S32 WireFrame, NoClipping;
  tsScanInfo Scans[TS_MAX_HEIGHT];
  S32 MinScan, MaxScan;
  // TVerts and SVerts were grown by the renderer (memory service) and are its to free
  BOOLEAN OwnTVerts, OwnSVerts;
} tsDisplay;
