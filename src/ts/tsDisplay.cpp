// The renderer record: view size, frame buffers, clearing, array pointers and matrix stacks.
#include "tsDisplay.h"

#include <string.h>

// Keeps the state the software renderer draws from in one record: view scaling, two frame buffers,
// array pointers and two matrix stacks. tsDisplay_Init comes first, since it wipes the record and
// leaves zero matrices that must be loaded before use. The matrix calls reach their stack through
// s_Current and s_StackPtr, which choose by MatrixMode, so the mode is set before them. A changed
// stack reaches vertex processing only once tsDisplay_CombineMatrices has run.
tsDisplay* g_CurDisplay = nullptr;

static void s_SetViewSize(tsDisplay* m, S32 width, S32 height) {
  m->Width = width;
  m->Height = height;
  m->DispSize = width * height;
  m->RenderPitch = width * 2;
  m->ViewScaleX = width >> 1;
  m->ViewScaleY = height >> 1;
  // The centre is held in 16.16 pixels but the scale in whole pixels, because the scale multiplies
  // a 16.16 normalised coordinate. At width 640, coordinate 1.0 gives 65536 x 320 + 320 x 65536,
  // which is 640.0.
  m->ViewTransX = (width >> 1) * 65536;
  m->ViewTransY = (height >> 1) * 65536;
}

// The top of the current mode's stack, or none in any other mode.
static tsMatrix* s_Current(tsDisplay* m) {
  if (m->MatrixMode == TS_MODELVIEW) return &m->ModelView[m->MVStackPtr];
  if (m->MatrixMode == TS_PROJECTION) return &m->Projection[m->ProjStackPtr];
  return nullptr;
}

static S32* s_StackPtr(tsDisplay* m) {
  if (m->MatrixMode == TS_MODELVIEW) return &m->MVStackPtr;
  if (m->MatrixMode == TS_PROJECTION) return &m->ProjStackPtr;
  return nullptr;
}

// current = first x current, through a temporary: the product may not alias its inputs.
static void s_PreMultiply(tsDisplay* m, const tsMatrix* first) {
  tsMatrix* cur = s_Current(m);
  if (!cur) return;
  tsMatrix tmp;
  // The factor passed last is the left one of the product, so first acts on vertices before what
  // the stack already holds.
  tsMatrix_Multiply(&tmp, cur, first);
  *cur = tmp;
}

void tsDisplay_Init(tsDisplay* m, S32 width, S32 height, U32* front, U32* back, void* param) {
  (void)param;
  memset(m, 0, sizeof(*m));
  // the rasteriser has one span record per row: more rows would write past them
  s_SetViewSize(m, width, height > TS_MAX_HEIGHT ? TS_MAX_HEIGHT : height);
  m->RenderMode = tsRM_FLAT;
  m->FrontBuffer = front;
  m->BackBuffer = back;
  // RenderSurface, which clearing writes, has to name the same buffer as BackBuffer, which lines
  // and quads write; the swap moves both.
  m->RenderSurface = back;
  m->MatrixMode = TS_MODELVIEW;
}

void tsDisplay_Resize(tsDisplay* m, S32 width, S32 height) {
  if (height > TS_MAX_HEIGHT) return;
  s_SetViewSize(m, width, height);
}

void tsDisplay_SwapBuffers(tsDisplay* m) {
  // A row's first recorded edge is known by a points count of 0, so edges recorded but not drawn
  // must not survive into the next frame.
  memset(m->Scans, 0, sizeof(m->Scans));
  U32* front = m->FrontBuffer;
  m->FrontBuffer = m->BackBuffer;
  m->BackBuffer = front;
  m->RenderSurface = front;
}

void tsDisplay_ClearColorx(tsDisplay* m, S32 color, S32 alpha) {
  const U32 c = static_cast<U32>(color);
  U32* dst = m->RenderSurface;
  if (m->RenderMode == tsRM_FLAT) {
    // color has to fit in 16 bits: 0xF800 gives 0xF800F800, but higher bits would mix into the
    // second pixel.
    const U32 word = c | (c << 16);
    const S32 words = m->DispSize >> 1;
    for (S32 i = 0; i < words; ++i) dst[i] = word;
  } else {
    const U32 word = c | (static_cast<U32>(alpha) << 16);
    for (S32 i = 0; i < m->DispSize; ++i) dst[i] = word;
  }
}

void tsDisplay_SetColor(tsDisplay* m, U32 color) { m->CurColor = color; }

void tsDisplay_SetVertexBuffers(tsDisplay* m, tsTVertex* trans, tsVertex* screen, S32 count) {
  m->TVerts = trans;
  m->SVerts = screen;
  m->TVertCount = count;
  m->SVertCount = count;
}

void tsDisplay_VertexPointer(tsDisplay* m, S32 size, S32 type, S32 stride, const S32* ptr) {
  // Only the pointer is kept, so the array must stay valid for as long as vertices are processed
  // from it.
  m->VertexArray = ptr;
  m->VertexSize = size;
  m->VertexType = type;
  m->VertexStride = stride;
}

void tsDisplay_ColorPointer(tsDisplay* m, S32 size, S32 type, S32 stride, const S32* ptr) {
  m->ColorArray = ptr;
  m->ColorSize = size;
  m->ColorType = type;
  m->ColorStride = stride;
}

void tsDisplay_TexCoordPointer(tsDisplay* m, S32 size, S32 type, S32 stride, const S32* ptr) {
  m->TexCoordArray = ptr;
  m->TexCoordSize = size;
  m->TexCoordType = type;
  m->TexCoordStride = stride;
}

void tsDisplay_Enable(tsDisplay* m, U32 state) { m->GeneralState |= state; }
void tsDisplay_Disable(tsDisplay* m, U32 state) { m->GeneralState &= ~state; }

void tsDisplay_MatrixMode(tsDisplay* m, S32 mode) { m->MatrixMode = mode; }

void tsDisplay_LoadMatrixx(tsDisplay* m, const tsMatrix* matrix) {
  tsMatrix* cur = s_Current(m);
  if (cur) *cur = *matrix;
}

void tsDisplay_LoadIdentity(tsDisplay* m) {
  tsMatrix* cur = s_Current(m);
  if (cur) tsMatrix_Identity(cur);
}

void tsDisplay_PushMatrix(tsDisplay* m) {
  S32* sp = s_StackPtr(m);
  if (!sp) return;
  if (*sp >= TS_MAX_STACK_INDEX) {
    m->Error = m->MatrixMode == TS_MODELVIEW ? TS_ERR_MVStackOverflow : TS_ERR_ProjStackOverflow;
    return;
  }
  tsMatrix* stack = m->MatrixMode == TS_MODELVIEW ? m->ModelView : m->Projection;
  // The new top starts equal to the old one, so later changes are undone by a pop, which merely
  // lowers the index.
  stack[*sp + 1] = stack[*sp];
  ++*sp;
}

void tsDisplay_PopMatrix(tsDisplay* m) {
  S32* sp = s_StackPtr(m);
  if (!sp) return;
  if (*sp < 1) {
    m->Error = m->MatrixMode == TS_MODELVIEW ? TS_ERR_MVStackUnderflow : TS_ERR_ProjStackUnderflow;
    return;
  }
  --*sp;
}

void tsDisplay_Translatex(tsDisplay* m, S32 x, S32 y, S32 z) {
  tsMatrix t;
  tsMatrix_Identity(&t);
  tsMatrix_Translatex(&t, x, y, z);
  s_PreMultiply(m, &t);
}

void tsDisplay_Perspective(tsDisplay* m, F32 fov, F32 aspect, F32 znear, F32 zfar) {
  tsMatrix p;
  tsMatrix_SetFOV(&p, fov, aspect, znear, zfar);
  s_PreMultiply(m, &p);
}

void tsDisplay_Rotatex(tsDisplay* m, S32 amount, S32 x, S32 y, S32 z) {
  (void)m, (void)amount, (void)x, (void)y, (void)z;
}

void tsDisplay_CombineMatrices(tsDisplay* m) {
  tsMatrix_Multiply(&m->Combine, &m->Projection[m->ProjStackPtr], &m->ModelView[m->MVStackPtr]);
}

void tsDisplay_Reserve(tsDisplay* m, tsTileCache* tcptr) { (void)m, (void)tcptr; }
void tsDisplay_UnReserve(tsDisplay* m, tsTileCache* tcptr) { (void)m, (void)tcptr; }
