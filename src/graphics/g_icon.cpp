// Icon decoding. Pixels are visited from the top row down, left to right, and handed to a
// put-pixel routine that places (and clips) them for the wanted rotation.
#include "g_icon.h"

#include <cmath>

#include "g_image.h"
#include "g_rotate.h"
#include "u_rle.h"

// Turns 4-bit icon data into colours and passes each visible pixel to a callback that decides
// where it lands. G_ICON_vDecompressAndPutIndirect picks a decoder by encoding, and the decoders
// share s_SINK and s_vDraw, so rotation stays out of the decoding. Upright and angled drawing send
// picture icons to the IMAGE32 routines instead. This palette pointer is shared by all palette
// icons, which draw nothing until G_ICON_vSetIconPalette has set it.
static const COLOR* s_pcolorLookup = nullptr;
static const U8 s_u8MaskTransparent = 15;
static const S32 s_s32SmallPicture = 59;  // pictures up to this size go through the per-pixel routine

void G_ICON_vRot0PutPixel(BITMAP* pDest, const POINT* pAnchor, PIXEL nX, PIXEL nY, COLOR color, void*) {
  G_PIXEL_vPut(pDest, pAnchor->x + nX, pAnchor->y + nY, color);
}
// Swaps the axes about the anchor: icon pixel (3, 1) lands at anchor + (1, -3), so a 10 x 4 icon
// covers x to x + 3 and y - 9 to y.
void G_ICON_vRot90PutPixel(BITMAP* pDest, const POINT* pAnchor, PIXEL nX, PIXEL nY, COLOR color, void*) {
  G_PIXEL_vPut(pDest, pAnchor->x + nY, pAnchor->y - nX, color);
}
// Both axes are mirrored, so the icon extends left of and below the anchor.
void G_ICON_vRot180PutPixel(BITMAP* pDest, const POINT* pAnchor, PIXEL nX, PIXEL nY, COLOR color, void*) {
  G_PIXEL_vPut(pDest, pAnchor->x - nX, pAnchor->y - nY, color);
}
void G_ICON_vRot270PutPixel(BITMAP* pDest, const POINT* pAnchor, PIXEL nX, PIXEL nY, COLOR color, void*) {
  G_PIXEL_vPut(pDest, pAnchor->x - nY, pAnchor->y + nX, color);
}

// ---- nibble sources ----

// Sequential nibbles of an unpadded array (high nibble first); reports when a sized array ends.
typedef struct {
  const U8* p;
  U64 u64Index;
  U64 u64Nibbles;  // 0: not known
} s_NIBBLES;

static bool s_bNextNibble(s_NIBBLES* n, U8* pv) {
  // With an unknown size nothing stops the reading here, so the caller's pixel loop is the only
  // bound.
  if (n->u64Nibbles != 0 && n->u64Index >= n->u64Nibbles) return false;
  const U8 b = n->p[n->u64Index / 2];
  *pv = (n->u64Index & 1) ? (b & 0x0F) : (b >> 4);
  n->u64Index++;
  return true;
}

// Eight nibbles share a 32-bit word, the leftmost in the top bits. With a buffer width of 16, c =
// 10 and r = 1 give i = 26, word 3 and a shift of 20. The shift uses c alone, so rows must start
// on a word boundary: the buffer width has to be a multiple of 8.
static U8 s_u8PaddedNibble(const BITMAP* pContainer, S32 c, S32 r) {
  const U64 i = (U64)c + (U64)r * pContainer->__u32PixelWidthOfBuffer;
  return (U8)((pContainer->pBuffer[i / 8] >> ((7 - (c % 8)) * 4)) & 0x0F);
}

// The unsigned casts rely on nWidth and nHeight being positive, which
// G_ICON_vDecompressAndPutIndirect checks first.
static bool s_bContainerHolds(const BITMAP* pContainer, const ICON* pIcon) {
  return pContainer != nullptr && pContainer->pBuffer != nullptr &&
         (U32)pIcon->nWidth <= pContainer->__u32PixelWidthOfBuffer &&
         (U32)pIcon->nHeight <= pContainer->__u32PixelHeightOfBuffer;
}

typedef struct {
  BITMAP* pDest;
  const POINT* pAnchor;
  G_ICON_PUT_PIXEL pfnPut;
  void* pExtra;
} s_SINK;

static void s_vDraw(const s_SINK* s, S32 nX, S32 nY, U8 v) {
  s->pfnPut(s->pDest, s->pAnchor, nX, nY, s_pcolorLookup[v], s->pExtra);
}

static void s_vDecodePadded(const s_SINK* s, const ICON* pIcon) {
  const BITMAP* pBits = (const BITMAP*)pIcon->pBitmap;
  const BITMAP* pMask = (const BITMAP*)pIcon->pMask;
  if (!s_bContainerHolds(pBits, pIcon) || (pMask != nullptr && !s_bContainerHolds(pMask, pIcon))) return;
  for (S32 r = 0; r < pIcon->nHeight; r++)
    for (S32 c = 0; c < pIcon->nWidth; c++) {
      if (pMask != nullptr && s_u8PaddedNibble(pMask, c, r) == s_u8MaskTransparent) continue;
      // Row 0 of the data is the top one, while the callback counts from the bottom: in a 16-row
      // icon, r = 0 is passed as nY = 15.
      s_vDraw(s, c, pIcon->nHeight - 1 - r, s_u8PaddedNibble(pBits, c, r));
    }
}

// Encodings 1 and 2: a nibble array, with a nibble mask (1) or a transparent index (2).
static void s_vDecodeUnpadded(const s_SINK* s, const ICON* pIcon, bool bIndexMask) {
  // Multiplied in 64 bits so that large dimensions cannot wrap and slip past the size checks
  // below.
  const U64 u64Pixels = (U64)pIcon->nWidth * (U64)pIcon->nHeight;
  s_NIBBLES bits = {(const U8*)pIcon->pBitmap, 0, (U64)pIcon->u32BitmapSize * 2};
  s_NIBBLES mask = {(const U8*)pIcon->pMask, 0, (U64)pIcon->u32MaskSize * 2};
  // An array known to be too short draws nothing at all, unlike a run-length stream, which draws
  // up to its end.
  if (bits.u64Nibbles != 0 && bits.u64Nibbles < u64Pixels) return;
  if (!bIndexMask && mask.p != nullptr && mask.u64Nibbles != 0 && mask.u64Nibbles < u64Pixels) return;
  const U8 u8Transparent = bIndexMask ? *(const U8*)pIcon->pMask : 0;
  for (S32 nY = pIcon->nHeight - 1; nY >= 0; nY--)
    for (S32 nX = 0; nX < pIcon->nWidth; nX++) {
      U8 v = 0, m = 0;
      if (!s_bNextNibble(&bits, &v)) return;
      if (bIndexMask) {
        if (v == u8Transparent) continue;
      } else if (mask.p != nullptr) {
        // One mask nibble is read for each pixel, drawn or not, to keep mask and picture in step.
        if (!s_bNextNibble(&mask, &m)) return;
        if (m == s_u8MaskTransparent) continue;
      }
      s_vDraw(s, nX, nY, v);
    }
}

static void s_vInitStream(NIBBLE_RLE_STATE* st, const void* p, U32 u32Size) {
  if (u32Size != 0)
    U_RLE_NIBBLE_vInitBounded(st, (const U8*)p, u32Size);
  else
    U_RLE_NIBBLE_vInit(st, (const U8*)p);
}

// Encodings 3 and 4: a run-length stream with a mask stream (3) or a transparent index (4).
// A stream that ends early ends the icon there.
static void s_vDecodeRle(const s_SINK* s, const ICON* pIcon, bool bIndexMask) {
  NIBBLE_RLE_STATE bits, mask;
  s_vInitStream(&bits, pIcon->pBitmap, pIcon->u32BitmapSize);
  // Without a mask stream the mask state stays uninitialised, so it is read only under this flag.
  const bool bMaskStream = !bIndexMask && pIcon->pMask != nullptr;
  if (bMaskStream) s_vInitStream(&mask, pIcon->pMask, pIcon->u32MaskSize);
  const U8 u8Transparent = bIndexMask ? *(const U8*)pIcon->pMask : 0;
  for (S32 nY = pIcon->nHeight - 1; nY >= 0; nY--)
    for (S32 nX = 0; nX < pIcon->nWidth; nX++) {
      const U8 v = U_RLE_NIBBLE_u8GetNext(&bits);
      // The overrun flag is tested after the read and before the value is used, so a nibble from
      // past the end is never drawn.
      if (bits.bOverrun) return;
      if (bIndexMask) {
        if (v == u8Transparent) continue;
      } else if (bMaskStream) {
        const U8 m = U_RLE_NIBBLE_u8GetNext(&mask);
        if (mask.bOverrun) return;
        if (m == s_u8MaskTransparent) continue;
      }
      s_vDraw(s, nX, nY, v);
    }
}

void G_ICON_vDecompressAndPutIndirect(BITMAP* pDest, const ICON* pIcon, const POINT* pptAnchor,
                                      G_ICON_PUT_PIXEL pfnPut, void* pExtra) {
  if (pIcon == nullptr || pIcon->pBitmap == nullptr || pIcon->nWidth <= 0 || pIcon->nHeight <= 0 ||
      s_pcolorLookup == nullptr || pfnPut == nullptr)
    return;
  const s_SINK sink = {pDest, pptAnchor, pfnPut, pExtra};
  switch (pIcon->eCompression) {
    case ICON_PADDED_BITMAPS: s_vDecodePadded(&sink, pIcon); break;
    case ICON_UNPADDED_BUFFERS: s_vDecodeUnpadded(&sink, pIcon, false); break;
    case ICON_TRANSPARENT_COLOR:
      // Here pMask points to the transparent index, which the decoder reads at once, so null must
      // be stopped. For encodings 1 and 3 a null mask just means that every pixel is drawn.
      if (pIcon->pMask != nullptr) s_vDecodeUnpadded(&sink, pIcon, true);
      break;
    case ICON_RLE_BUFFERS: s_vDecodeRle(&sink, pIcon, false); break;
    case ICON_RLE_TRANSPARENT_COLOR:
      if (pIcon->pMask != nullptr) s_vDecodeRle(&sink, pIcon, true);
      break;
    default: break;
  }
}

// The record is a temporary, but it points to the icon's own pixel data.
static IMAGE32 s_Picture(const ICON* pIcon) {
  IMAGE32 img = {(const U8*)pIcon->pBitmap, pIcon->pMask, pIcon->nWidth, pIcon->nHeight,
                 (U32)pIcon->eCompression, pIcon->u32BitmapSize};
  return img;
}

void G_ICON_vPut(BITMAP* pDest, const ICON* pIcon, const POINT* pptLowerLeft) {
  if (pIcon == nullptr) return;
  if (pIcon->eCompression != ICON_PNG_IMAGE32) {
    G_ICON_vDecompressAndPutIndirect(pDest, pIcon, pptLowerLeft, G_ICON_vRot0PutPixel, nullptr);
    return;
  }
  const IMAGE32 img = s_Picture(pIcon);
  // Both sides must exceed 59, so a 60 x 59 picture still takes the second route. The routes
  // differ at the clip edge: G_IMAGE32_vPut draws only pictures wholly inside the clip rectangle,
  // G_IMAGE32_vPutOld draws the part that is inside.
  if (pIcon->nWidth > s_s32SmallPicture && pIcon->nHeight > s_s32SmallPicture)
    G_IMAGE32_vPut(pDest, &img, pptLowerLeft);
  else
    G_IMAGE32_vPutOld(pDest, &img, pptLowerLeft);
}

static G_ICON_PUT_PIXEL s_pfnForQuarter(int q) {
  switch (q) {
    case G_ICON_ROTATE_90: return G_ICON_vRot90PutPixel;
    case G_ICON_ROTATE_180: return G_ICON_vRot180PutPixel;
    case G_ICON_ROTATE_270: return G_ICON_vRot270PutPixel;
    default: return G_ICON_vRot0PutPixel;
  }
}

// A picture icon reaches the decoder's default case and draws nothing.
void G_ICON_vPutRotated(BITMAP* pDest, const ICON* pIcon, const POINT* pptAnchor, G_ICON_ROTATION eRotation) {
  G_ICON_vDecompressAndPutIndirect(pDest, pIcon, pptAnchor, s_pfnForQuarter(eRotation), nullptr);
}

void G_ICON_vPutRotatedAngle(BITMAP* pDest, const ICON* pIcon, const POINT* pptAnchor,
                             const POINT* pptRotateCenter, double dRotateAngle) {
  if (pIcon == nullptr) return;
  if (pIcon->eCompression == ICON_PNG_IMAGE32) {
    const IMAGE32 img = s_Picture(pIcon);
    G_IMAGE32_vPutRotatedOld(pDest, &img, pptAnchor, pptRotateCenter, dRotateAngle);
    return;
  }
  // Converts to degrees, adds 45 and divides by 90, so that truncation picks the nearest quarter:
  // 40 degrees gives 0.94 and quarter 0, 50 degrees gives 1.06 and quarter 1. A full turn gives 4,
  // which s_pfnForQuarter draws upright.
  const double dq = (45 + dRotateAngle * 57.29577951471995) * 0.011111111111111112;
  // Converting a NaN, an infinity or a value beyond the int range is undefined in C++, so such
  // angles draw upright.
  const int q = std::isfinite(dq) && std::fabs(dq) < 1e9 ? (int)dq : 0;
  G_ICON_vDecompressAndPutIndirect(pDest, pIcon, pptAnchor, s_pfnForQuarter(q), nullptr);
}

U32 G_ICON_u32GetWidth(const ICON* pIcon) { return pIcon == nullptr ? 0 : (U32)pIcon->nWidth; }
U32 G_ICON_u32GetHeight(const ICON* pIcon) { return pIcon == nullptr ? 0 : (U32)pIcon->nHeight; }
// Only the pointer is kept: the table must outlive all icon drawing, and later changes to its
// entries show in the next icon drawn.
void G_ICON_vSetIconPalette(const COLOR* pcolorTable) { s_pcolorLookup = pcolorTable; }
