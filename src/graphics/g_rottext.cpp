// Rotated text. The temporary picture holds the text with its baseline on row 32 (column 0, or 2
// for the outlined forms); it grows beyond the nominal size + 34 rows whenever the glyphs
// reach further (large sizes: glyphs are about 1.36 x the nominal size), so every glyph pixel
// lands inside it.
#include "g_rottext.h"

#include <algorithm>
#include <cstring>

#include "g_rotate.h"
#include "g_truetype.h"
#include "h_memory.h"
#include "l_utils.h"
#include "u_wstring.h"

// Text is laid out upright in a temporary picture, which G_IMAGE32_vPutRotated then draws turned.
// The drawing functions describe the job as an s_LAYOUT (where glyphs go) and an s_LOOK (minimum
// width, panel, colours), and s_vRender walks that layout twice: first to gather extents, then to
// write pixels. Both walks must accept the same glyphs, or the picture would be sized for other
// text than it receives. The text lock has to span both, since the glyph bitmaps come from the
// shared font cache.
static const S32 s_s32Baseline = 32;

typedef struct {
  const char* pText;
  U32 u32Bytes;
  const FONT_DEF* pFont;
  S32 s32Shift;  // rows above the baseline row at which glyph bottoms sit
} s_PART;

typedef struct {
  S32 x0;                // column of the first glyph
  U32 u32Advance;        // size whose advance term every part uses
  G_TRUETYPE_WALK eMode;
  s_PART parts[2];
  int nParts;
  bool bOutline;
  S32 s32StopRows;       // the destination's height: a glyph reaching it ends the text
} s_LAYOUT;

typedef struct {
  S32 left, right, bottom, top;  // glyph extents relative to the baseline, outline included
} s_EXTENT;

// Context handed through the walk to s_bGlyph. W, H and B (the picture's size and baseline row)
// stay 0 while measuring and must be set before the second walk, because s_vSet clips against W
// and H.
typedef struct {
  const s_LAYOUT* L;
  const s_PART* part;
  s_EXTENT* ext;
  U8* pic;  // null while measuring
  S32 W, H, B;
  U8 rgb[3], outline[3];
} s_RENDER;

// Widens a 5-6-5 colour by shifting alone, so the low bits stay clear: 0xFFFF becomes 248, 252,
// 248.
static void s_vRgb(COLOR c, U8 out[3]) {
  out[0] = (U8)((c >> 11) << 3), out[1] = (U8)(((c >> 5) & 63) << 2), out[2] = (U8)((c & 31) << 3);
}

// Overwrites a pixel without blending, so the last write wins. Anything outside the picture is
// dropped, which lets callers pass outline and panel positions unchecked. Rows are W pixels of 4
// bytes, row 0 at the bottom: with W 100, pixel (2, 1) starts at byte 408.
static void s_vSet(const s_RENDER* r, S32 x, S32 y, const U8 rgb[3], U8 a) {
  if (x < 0 || y < 0 || x >= r->W || y >= r->H) return;
  U8* p = r->pic + 4 * ((size_t)x + (size_t)r->W * y);
  p[0] = rgb[0], p[1] = rgb[1], p[2] = rgb[2], p[3] = a;
}

static BOOLEAN s_bGlyph(void* pCtx, S32 x, const G_TRUETYPE_GLYPH* g) {
  s_RENDER* r = (s_RENDER*)pCtx;
  // Row of the glyph's lowest line relative to the baseline: top 20, 26 rows and shift 2 give -4,
  // a descender reaching below it.
  const S32 y0 = g->s32Top - g->s32Rows + r->part->s32Shift;
  // This test comes before the measuring branch so that both walks stop at the same glyph. It
  // compares top + shift with the height, whatever the rotation angle.
  if (g->s32Rows + y0 >= r->L->s32StopRows) return FALSE;  // a glyph as high as the destination ends the text
  const S32 m = r->L->bOutline ? 1 : 0;
  if (r->pic == nullptr) {
    s_EXTENT* e = r->ext;
    // Extents are inclusive: a glyph 10 wide at x 2 with an outline spans columns 1 to 12.
    e->left = std::min(e->left, x - m), e->right = std::max(e->right, x + g->s32Width - 1 + m);
    e->bottom = std::min(e->bottom, y0 - m), e->top = std::max(e->top, y0 + g->s32Rows - 1 + m);
    return TRUE;
  }
  // With an outline, pass 0 lays it down and pass 1 puts the glyph's body over it; the other order
  // would let the outline cover the body. Without one, only pass 1 runs.
  for (int pass = r->L->bOutline ? 0 : 1; pass < 2; pass++)
    for (S32 i = 0; i < g->s32Rows; i++)
      for (S32 c = 0; c < g->s32Width; c++) {
        // Glyph bitmaps start at their top row while the picture starts at its bottom row, hence
        // the flipped index.
        const U8 a = G_TRUETYPE_u8Coverage(g, c, g->s32Rows - 1 - i);
        if (a == 0) continue;
        const S32 px = x + c, py = r->B + y0 + i;
        if (pass == 0) {
          // Any coverage at all, however faint, puts fully opaque outline pixels on the four
          // diagonal neighbours.
          s_vSet(r, px - 1, py - 1, r->outline, 255), s_vSet(r, px + 1, py + 1, r->outline, 255);
          s_vSet(r, px - 1, py + 1, r->outline, 255), s_vSet(r, px + 1, py - 1, r->outline, 255);
        } else {
          s_vSet(r, px, py, r->rgb, a);
        }
      }
  return TRUE;
}

// Walks every part after the other; with pic null it only gathers the extents.
static void s_vWalkParts(s_RENDER* r) {
  // The pen position carries over, so a second part starts where the first ended, with no kerning
  // across the join.
  S32 x = r->L->x0;
  for (int k = 0; k < r->L->nParts; k++) {
    r->part = &r->L->parts[k];
    x = G_TRUETYPE_s32Walk(r->part->pFont, r->L->u32Advance, r->part->pText, r->part->u32Bytes, x, r->L->eMode,
                           s_bGlyph, r, nullptr);
  }
}

// The width the picture is given from the text measured in the bold (or 16-bit) entry of the size.
static S32 s_s32NominalWidth(const char* pText, U32 u32Height) {
  // Guards the table index below. The width call takes the text lock again while the drawing
  // functions already hold it, so that lock has to be re-entrant for its thread.
  if (u32Height < 1 || u32Height > TTF_SIZE_161) return s_s32Baseline;
  const FONT_DEF* f = U_WSTRING_bIsUnicodeLanguage() ? &arialuni_fonts[0][u32Height] : &myriad_pro_fonts[0][u32Height];
  return s_s32Baseline + (S32)G_TRUETYPE_M_u32GetWidth(pText, f);
}

typedef struct {
  S32 s32Width;       // at least this many columns
  bool bBackground;
  S32 s32PanelWidth;
  COLOR colorBackground;
  COLOR colorText, colorOutline;
} s_LOOK;

// Sizes, fills and draws the picture, then draws it rotated. Caller holds the text lock.
static void s_vRender(BITMAP* pBmp, const s_LAYOUT* L, const s_LOOK* look, const POINT* pptAnchor,
                      const POINT* pptRotateCenter, double dAngle, U32 u32Height) {
  // Empty extents: if no glyph is met, right + 1 and top + 1 are 0 and the minimum sizes below
  // decide.
  s_EXTENT ext = {0, -1, 0, -1};
  s_RENDER r = {L, nullptr, &ext, nullptr, 0, 0, 0, {0, 0, 0}, {0, 0, 0}};
  s_vWalkParts(&r);
  // Lowers nothing below row 0: glyphs reaching 40 rows under the baseline move it from row 32 to
  // row 40.
  r.B = std::max(s_s32Baseline, -ext.bottom);
  r.W = std::max(look->s32Width, ext.right + 1);
  // For size 100 with glyphs up to row 140 above the baseline at 32, this is the larger of 134 and
  // 173.
  r.H = std::max((S32)u32Height + s_s32Baseline + 2, r.B + ext.top + 1);
  // Multiplied in 64 bits so that a huge picture cannot wrap round and pass the limit test.
  const U64 bytes = 4ull * (U64)r.W * (U64)r.H;
  if (r.W <= 0 || bytes > H_MEMORY_LARGEST_BLOCK) {
    log_me("[%d]%s: text picture of %dx%d too large", __LINE__, __func__, r.W, r.H);
    return;
  }
  r.pic = (U8*)H_MEMORY_pvMalloc((size_t)bytes);
  if (r.pic == nullptr) return;
  // Pixels that neither panel nor glyph writes must keep alpha 0 to stay transparent.
  memset(r.pic, 0, (size_t)bytes);
  if (look->bBackground) {
    U8 bg[3];
    s_vRgb(look->colorBackground, bg);
    // Must precede the second walk, as glyphs overwrite the panel. It runs from the baseline row
    // up, over columns 0 to 53 for a text 50 wide.
    for (S32 y = r.B; y < r.H; y++)
      for (S32 x = 0; x <= look->s32PanelWidth + 3; x++) s_vSet(&r, x, y, bg, 255);
  }
  s_vRgb(look->colorText, r.rgb);
  s_vRgb(look->colorOutline, r.outline);
  s_vWalkParts(&r);
  const IMAGE32 img = {r.pic, nullptr, r.W, r.H, 0, (U32)bytes};
  // The caller's y counts from the baseline, so the actual baseline row is added, not the constant
  // 32: (10, 5) with B 40 becomes (10, 45).
  const POINT centre = {pptRotateCenter->x, pptRotateCenter->y + r.B};
  G_IMAGE32_vPutRotated(pBmp, &img, pptAnchor, &centre, dAngle);
  H_MEMORY_vFree(r.pic);
}

static bool s_bArgs(BITMAP* pBmp, const char* pText, const POINT* a, const POINT* c, const FONT_DEF* f) {
  return pBmp != nullptr && pText != nullptr && a != nullptr && c != nullptr && f != nullptr;
}

void G_TRUETYPE_M_vPutRotated(BITMAP* pBmp, const char* pText, const POINT* pptAnchor, COLOR colorText,
                              const FONT_DEF* pFontPtr, const POINT* pptRotateCenter, double dRotateAngle) {
  if (!s_bArgs(pBmp, pText, pptAnchor, pptRotateCenter, pFontPtr)) return;
  // Taken only after the argument check, whose early return therefore has nothing to unlock.
  G_TRUETYPE_vLock();
  if (G_TRUETYPE_bSizeAvailable(pFontPtr)) {
    const s_LAYOUT L = {0, pFontPtr->u32Height, G_TRUETYPE_WALK_BYTES,
                        {{pText, G_TRUETYPE_WHOLE_TEXT, pFontPtr, 0}, {}}, 1, false, pBmp->pixels_high};
    const s_LOOK look = {s_s32NominalWidth(pText, pFontPtr->u32Height), false, 0, 0, colorText, 0};
    s_vRender(pBmp, &L, &look, pptAnchor, pptRotateCenter, dRotateAngle, pFontPtr->u32Height);
  }
  G_TRUETYPE_vUnlock();
}

void G_TRUETYPE_vPutRotated(BITMAP* pBmp, const char* pText, const POINT* pptAnchor, const POINT* pptRotateCenter,
                            double dRotateAngle, COLOR colorText, U32 u32Height, U32 u32FontStyle) {
  const FONT_DEF* f = G_TRUETYPE_pGetSizeEntry(u32Height, u32FontStyle);
  if (f != nullptr) G_TRUETYPE_M_vPutRotated(pBmp, pText, pptAnchor, colorText, f, pptRotateCenter, dRotateAngle);
}

// Adds a second 32-column margin to the nominal width: a text measuring 50 gets at least 114
// columns. The panel width is measured separately, in the font actually used.
static s_LOOK s_Look(const char* pText, const FONT_DEF* pFont, COLOR colorText, COLOR cOutLine, BOOLEAN bHasBackGround,
                     COLOR cBackGround) {
  return {s_s32NominalWidth(pText, pFont->u32Height) + s_s32Baseline, bHasBackGround != FALSE,
          (S32)G_STRING_u32GetWidth(pFont, pText), cBackGround, colorText, cOutLine};
}

void vDrawRotateText(BITMAP* pBmp, const char* pText, const POINT* pptAnchor, COLOR colorText,
                     const FONT_DEF* pFontPtr, const POINT* pptRotateCenter, double dRotateAngle,
                     int s32OutLineThickness, COLOR cOutLineColor, BOOLEAN bHasBackGround, COLOR cBackGroundColor) {
  if (!s_bArgs(pBmp, pText, pptAnchor, pptRotateCenter, pFontPtr)) return;
  G_TRUETYPE_vLock();
  if (G_TRUETYPE_bSizeAvailable(pFontPtr)) {
    // The thickness acts as a switch: 1 and 5 give the same outline, 0 or less none. Starting at
    // column 2 leaves column 1 free for the outline's left edge.
    const s_LAYOUT L = {2, pFontPtr->u32Height, G_TRUETYPE_WALK_BYTES_ASCII,
                        {{pText, G_TRUETYPE_WHOLE_TEXT, pFontPtr, 2}, {}}, 1, s32OutLineThickness >= 1,
                        pBmp->pixels_high};
    const s_LOOK look = s_Look(pText, pFontPtr, colorText, cOutLineColor, bHasBackGround, cBackGroundColor);
    s_vRender(pBmp, &L, &look, pptAnchor, pptRotateCenter, dRotateAngle, pFontPtr->u32Height);
  }
  G_TRUETYPE_vUnlock();
}

void vDrawRotateDepth(BITMAP* pBmp, const char* pText, const POINT* pptAnchor, COLOR colorText,
                      const FONT_DEF* pFontPtr, const FONT_DEF* pDecimalFontPtr, const POINT* pptRotateCenter,
                      double dRotateAngle, int s32OutLineThickness, COLOR cOutLineColor, BOOLEAN bHasBackGround,
                      COLOR cBackGroundColor) {
  if (!s_bArgs(pBmp, pText, pptAnchor, pptRotateCenter, pFontPtr) || pDecimalFontPtr == nullptr) return;
  G_TRUETYPE_vLock();
  if (G_TRUETYPE_bSizeAvailable(pFontPtr) && G_TRUETYPE_bSizeAvailable(pDecimalFontPtr)) {
    const U32 u32Bytes = U_WSTRING_u32w_strlen(pText, FALSE);
    // Only the first point splits the text: "12.5" has 4 bytes, giving "12" as 2 bytes and "5" as
    // 1.
    const char* pStop = (const char*)memchr(pText, '.', u32Bytes);
    const U32 u32Whole = pStop != nullptr ? (U32)(pStop - pText) : u32Bytes;
    s_LAYOUT L = {2, pFontPtr->u32Height, G_TRUETYPE_WALK_BYTES_ASCII,
                  {{pText, u32Whole, pFontPtr, 2}, {}}, 1, s32OutLineThickness >= 1, pBmp->pixels_high};
    if (pStop != nullptr) {
      // Shift -4 against 2 sets the decimals 6 rows lower. They keep the main font's advance size,
      // so letter spacing does not shrink with the smaller glyphs.
      L.parts[1] = {pStop + 1, u32Bytes - u32Whole - 1, pDecimalFontPtr, -4};
      L.nParts = 2;
    }
    const s_LOOK look = s_Look(pText, pFontPtr, colorText, cOutLineColor, bHasBackGround, cBackGroundColor);
    s_vRender(pBmp, &L, &look, pptAnchor, pptRotateCenter, dRotateAngle, pFontPtr->u32Height);
  }
  G_TRUETYPE_vUnlock();
}
