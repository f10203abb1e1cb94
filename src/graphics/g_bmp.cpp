// Bitmaps and their buffers, single pixels, whole-buffer fills and block copies.
#include "g_bmp.h"

#include <cstring>

#include "dd_util.h"
#include "h_memory.h"

// The word(s) just before pBuffer hold the address of the allocated block (a pointer: 4 bytes on
// the board, 8 on the PC); the buffer itself starts 32-bit aligned after them.
static const U32 s_u32PrefixBytes = sizeof(void*);

// An even stride makes a row a whole number of 32-bit words, so rows start word aligned: 5 becomes
// 6, 800 stays 800.
static U32 s_u32RoundUpEven(U32 v) { return (v + 1) & ~1u; }

static U32* s_pu32AllocateBuffer(U32 u32Stride, U32 u32Rows) {
  // Multiplied in 64 bits so that an oversized request is refused: 65536 x 65536 pixels need 2^33
  // bytes, which would wrap to 0 in 32 bits.
  U64 u64Bytes = (U64)u32Stride * u32Rows * sizeof(COLOR);
  if (u64Bytes > 0xFFFFFFFFull - (s_u32PrefixBytes + 3)) return nullptr;
  U8* pBlock = (U8*)H_MEMORY_pvMalloc((U32)u64Bytes + s_u32PrefixBytes + 3);
  if (pBlock == nullptr) return nullptr;
  // With a 4-byte prefix, a block at 0x1002 gives (0x1002 + 4 + 3) & ~3 = 0x1008, and the prefix
  // at 0x1004 still lies inside the block. The 3 spare bytes requested above pay for this
  // rounding.
  uintptr_t addr = ((uintptr_t)pBlock + s_u32PrefixBytes + 3) & ~(uintptr_t)3;
  memcpy((U8*)addr - s_u32PrefixBytes, &pBlock, sizeof pBlock);
  return (U32*)addr;
}

// Works only on pointers from s_pu32AllocateBuffer; a buffer from elsewhere has no block address
// in front of it.
static void s_vFreeBuffer(U32* pBuffer) {
  void* pBlock;
  memcpy(&pBlock, (U8*)pBuffer - s_u32PrefixBytes, sizeof pBlock);
  H_MEMORY_vFree(pBlock);
}

BITMAP* G_BUFFERS_pCreateBitmap(U32 u32Width, U32 u32Height, BITMAP* pBitmap, U32* pu32Buffer) {
  if (pBitmap == nullptr) pBitmap = (BITMAP*)H_MEMORY_pvMalloc(sizeof(BITMAP));
  if (pBitmap == nullptr) return nullptr;
  const PIXEL right = (PIXEL)u32Width - 1, top = (PIXEL)u32Height - 1;
  pBitmap->pixels_wide = pBitmap->pixels_wide_full_screen = (S32)u32Width;
  pBitmap->pixels_high = pBitmap->pixels_high_full_screen = (S32)u32Height;
  pBitmap->s32ClipLeft = pBitmap->s32ClipLeft_full_screen = 0;
  pBitmap->s32ClipBottom = pBitmap->s32ClipBottom_full_screen = 0;
  pBitmap->s32ClipRight = pBitmap->s32ClipRight_full_screen = right;
  pBitmap->s32ClipTop = pBitmap->s32ClipTop_full_screen = top;
  pBitmap->__u32PixelWidthOfBuffer = s_u32RoundUpEven(u32Width);
  pBitmap->__u32PixelHeightOfBuffer = s_u32RoundUpEven(u32Height);
  // A buffer passed in must hold the rounded size, as G_BMP_vSet fills all of it: a 5 x 3 bitmap
  // needs 6 x 4 pixels, 48 bytes.
  pBitmap->pBuffer = pu32Buffer != nullptr
                         ? pu32Buffer
                         : s_pu32AllocateBuffer(pBitmap->__u32PixelWidthOfBuffer,
                                                pBitmap->__u32PixelHeightOfBuffer);
  return pBitmap;
}

// Frees header and buffer together, so a bitmap built on the caller's own header or buffer must
// not come here.
void G_BUFFERS_vFreeBitmap(BITMAP* pBitmap) {
  if (pBitmap == nullptr) return;
  if (pBitmap->pBuffer != nullptr) s_vFreeBuffer(pBitmap->pBuffer);
  H_MEMORY_vFree(pBitmap);
}

BITMAP* G_BUFFERS_pCreateFullScreenBitmap(void) {
  return G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, nullptr, nullptr);
}

void G_BUFFERS_vFreeFullScreenBitmap(BITMAP* pBitmap) { G_BUFFERS_vFreeBitmap(pBitmap); }

BITMAP* G_BUFFERS_pCreateFullScreenBitmapHeader(void) {
  BITMAP* pBitmap = (BITMAP*)H_MEMORY_pvMalloc(sizeof(BITMAP));
  if (pBitmap == nullptr) return nullptr;
  // Only its address is used; nothing is written through it, because the creator just stores the
  // pointer.
  static U32 s_u32Placeholder;
  // a non-null buffer keeps the creator from allocating one; the caller sets the real one
  G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, pBitmap, &s_u32Placeholder);
  pBitmap->pBuffer = nullptr;
  return pBitmap;
}

// Leaves pBuffer alone: the pixels belong to whoever attached them.
void G_BUFFERS_vFreeFullScreenBitmapHeader(BITMAP* pBitmap) { H_MEMORY_vFree(pBitmap); }

void G_PIXEL_vPut(BITMAP* pDest, PIXEL nX, PIXEL nY, COLOR color) {
  // The clip rectangle is the only bound tested, so it has to stay within the buffer.
  if (G_BMP_bInClip(pDest, nX, nY)) *G_BMP_pLogical(pDest, nX, nY) = color;
}

// The weight runs opposite to a usual alpha: red 31 over 0 gives 31 at 0, 15 at 128 and 0 at 255.
void G_PIXEL_vPutAlpha(BITMAP* pDest, PIXEL nX, PIXEL nY, COLOR color, U8 u8Alpha) {
  if (!G_BMP_bInClip(pDest, nX, nY)) return;
  COLOR* p = G_BMP_pLogical(pDest, nX, nY);
  *p = u8Alpha == 0 ? color : G_BMP_colorBlendWeight(color, *p, u8Alpha);
}

void G_PIXEL_vPutDirect(BITMAP* pDest, PIXEL nX, PIXEL nY, COLOR color) {
  ((COLOR*)pDest->pBuffer)[(S64)nX + (S64)pDest->__u32PixelWidthOfBuffer * nY] = color;
}

COLOR G_PIXEL_colorGetPhysicalPixel(BITMAP* pSrc, PIXEL nX, PIXEL nY) {
  return ((COLOR*)pSrc->pBuffer)[(S64)nX + (S64)pSrc->__u32PixelWidthOfBuffer * nY];
}

// Four words in one store: SSE on the PC, NEON on the board. The unaligned form serves the
// ends of a run; both may alias the buffer's 16-bit pixels.
typedef U32 s_V4 __attribute__((vector_size(16), may_alias));
typedef U32 s_V4Unaligned __attribute__((vector_size(16), aligned(4), may_alias));

void G_BMP_vFillWords(U32* p, size_t n, U32 w) {
  // The wide path writes 16 words at each end, so a shorter run would be overrun.
  if (n < 16) {
    for (size_t i = 0; i < n; i++) p[i] = w;
    return;
  }
  const s_V4 v = {w, w, w, w};
  // the first and the last 64 bytes unaligned, the 64-byte blocks between them aligned (a few
  // words are written twice, with the same value)
  s_V4Unaligned* head = (s_V4Unaligned*)p;
  s_V4Unaligned* tail = (s_V4Unaligned*)(p + n - 16);
  head[0] = v, head[1] = v, head[2] = v, head[3] = v;
  tail[0] = v, tail[1] = v, tail[2] = v, tail[3] = v;
  // For p = 0x1004 and n = 40 the run ends at 0x10A4. The head covers up to 0x1043, this loop
  // 0x1040 to 0x107F, and the tail 0x1064 to 0x10A3, so no gap is left.
  s_V4* q = (s_V4*)(((uintptr_t)p + 64) & ~(uintptr_t)63);
  s_V4* const end = (s_V4*)((uintptr_t)(p + n) & ~(uintptr_t)63);
  for (; q < end; q += 4) q[0] = v, q[1] = v, q[2] = v, q[3] = v;
}

void G_BMP_vFillRow(COLOR* p, S32 n, COLOR color) {
  if (n <= 0) return;
  // A run starting on the upper half of a word gives up one pixel first, since the word fill needs
  // 4-byte alignment. At 0x1002 with n = 4 that leaves one word at 0x1004 and a last single pixel
  // at 0x1008.
  if (((uintptr_t)p & 3) != 0) {
    *p++ = color;
    n--;
  }
  G_BMP_vFillWords((U32*)p, (size_t)n / 2, (U32)color << 16 | color);
  if (n & 1) p[n - 1] = color;
}

void G_BMP_vSet(BITMAP* pDest, COLOR color) {
  // The stride is even, so halving it loses nothing: 800 x 480 gives 192000 words.
  const U64 u64Words = (U64)pDest->__u32PixelHeightOfBuffer * (pDest->__u32PixelWidthOfBuffer / 2);
  G_BMP_vFillWords(pDest->pBuffer, (size_t)u64Words, (U32)color << 16 | color);
}

void G_BMP_vCopyRegion(BITMAP* pbitmapSource, BITMAP* pbitmapDestination, PIXEL pixSource,
                       PIXEL pixDestination, U32 u32Length) {
  if (u32Length == 0) return;
  COLOR* pSrc = (COLOR*)pbitmapSource->pBuffer + pixSource;
  COLOR* pDst = (COLOR*)pbitmapDestination->pBuffer + pixDestination;
  const U32 u32Stride = pbitmapSource->__u32PixelWidthOfBuffer;
  // memcpy needs separate buffers, and a height of 0 or less must not reach the size_t cast, where
  // a negative value would turn huge. The source's height sets the row count on both paths, so the
  // destination needs as many rows.
  if (pbitmapSource->pBuffer != pbitmapDestination->pBuffer && u32Length == u32Stride &&
      u32Stride == pbitmapDestination->__u32PixelWidthOfBuffer && pbitmapSource->pixels_high_full_screen > 0) {
    // whole rows of equal strides: one block
    memcpy(pDst, pSrc, (size_t)u32Stride * (size_t)pbitmapSource->pixels_high_full_screen * sizeof(COLOR));
    return;
  }
  for (S32 row = 0; row < pbitmapSource->pixels_high_full_screen; row++) {
    DD_UTIL_Memcpy(pDst, pSrc, (int)(u32Length * sizeof(COLOR)));
    pSrc += pbitmapSource->__u32PixelWidthOfBuffer;
    pDst += pbitmapDestination->__u32PixelWidthOfBuffer;
  }
}

void G_BMP_vPlaceLogicalOnLogical(BITMAP* pDestBitmap, const POINT* pLogicalDest, BITMAP* pSrcBitmap,
                                  const POINT* pLogicalSrc, U32 u32Width, U32 u32Height) {
  // Counting down from the top row walks the buffer in ascending addresses. Within one bitmap, an
  // overlapping move upwards therefore reads each row before overwriting it; a move downwards does
  // not.
  for (S32 j = (S32)u32Height - 1; j >= 0; j--) {
    DD_UTIL_Memcpy(G_BMP_pLogical(pDestBitmap, pLogicalDest->x, pLogicalDest->y + j),
                   G_BMP_pLogical(pSrcBitmap, pLogicalSrc->x, pLogicalSrc->y + j),
                   (int)(u32Width * sizeof(COLOR)));
  }
}

void G_BMP_vCopyPhysicalToLogical(BITMAP* pDestBitmap, const POINT* pLogicalDest, BITMAP* pSrcBitmap,
                                  const POINT* pSrc, U32 u32Width, U32 u32Height,
                                  COLOR colorTransparency) {
  // The marker takes 0xFFFE out of use as a key: pixels of that value are always copied.
  const bool bKeyed = colorTransparency != G_BMP_NO_TRANSPARENCY;
  for (U32 j = 0; j < u32Height; j++) {
    // Buffer rows run downwards and logical rows upwards, so the block is read from its last row:
    // a height of 3 from row 0 reads rows 2, 1, 0. Only the destination is clipped; the source
    // block must lie inside its buffer.
    const PIXEL row = pSrc->y + (PIXEL)(u32Height - 1 - j);
    for (U32 i = 0; i < u32Width; i++) {
      COLOR c = G_PIXEL_colorGetPhysicalPixel(pSrcBitmap, pSrc->x + (PIXEL)i, row);
      if (bKeyed && c == colorTransparency) continue;
      G_PIXEL_vPut(pDestBitmap, pLogicalDest->x + (PIXEL)i, pLogicalDest->y + (PIXEL)j, c);
    }
  }
}
