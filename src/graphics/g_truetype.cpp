// TrueType text. Faces are opened from the compiled-in files by the cache manager's callback;
// glyph bitmaps come from the small-bitmap cache, character codes through the character-map
// cache. Glyphs too large for the small-bitmap cache are rendered directly.
#include "g_truetype.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_MODULE_H
#include FT_SYSTEM_H

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "g_blend8.h"
#include "g_fixnum.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "model.h"
#include "u_wstring.h"

extern "C" const U8 G_FONTDATA_au8Bold[], G_FONTDATA_au8BoldEnd[];
extern "C" const U8 G_FONTDATA_au8Regular[], G_FONTDATA_au8RegularEnd[];
extern "C" const U8 G_FONTDATA_au8Unicode[], G_FONTDATA_au8UnicodeEnd[];

enum { FACE_BOLD = 0, FACE_REGULAR = 1, FACE_UNICODE = 2, FACE_COUNT = 3 };
static const U32 s_u32UnicodeSizeLimit = 130;  // largest size drawn in the 16-bit mode
static const FT_Int32 s_s32LoadFlags = FT_LOAD_RENDER;

typedef struct {
  const U8* pData;
  U32 nSize;
  FT_Face face;  // the face the manager last asked for; the manager owns it
} FontFaceDescriptor;

typedef struct {
  FTC_ScalerRec scaler;
  FTC_ImageTypeRec imageType;
} FontInfo;

static FontFaceDescriptor s_FontFaceDesciptor[FACE_COUNT];
static FontInfo s_FontInfo[FACE_COUNT][TTF_SIZE_COUNT];
static S32 s_s32Heights[TTF_SIZE_COUNT];
static S32 s_s32Sizes[TTF_SIZE_COUNT];
static FT_Library s_library;
static FTC_Manager s_manager;
static FTC_SBitCache s_sbitCache;
static FTC_CMapCache s_cmapCache;
static int s_nCharmap = 0;
static BOOLEAN s_bASCII = FALSE;

FONT_DEF myriad_pro_fonts[2][TTF_SIZE_COUNT];
FONT_DEF arialuni_fonts[1][TTF_SIZE_COUNT];
FONT_DEF MyriadPro_Bold_QZcoding;
FONT_DEF MyriadPro_Regular_QZcoding;
FONT_DEF ARIALUNI;

#define G_TRUETYPE_DEFINE_SIZE(s)                                          \
  FONT_DEF* myriad_pro_size##s##_font_def_ptr = &myriad_pro_fonts[1][s];      \
  FONT_DEF* myriad_pro_bold_size##s##_font_def_ptr = &myriad_pro_fonts[0][s]; \
  FONT_DEF* arialuni_size##s##_font_def_ptr = &arialuni_fonts[0][s];
G_TRUETYPE_SIZE_POINTERS(G_TRUETYPE_DEFINE_SIZE)
FONT_DEF* myriad_pro_bold_size9_font_def_ptr = &myriad_pro_fonts[0][9];
FONT_DEF* arialuni_size9_font_def_ptr = &arialuni_fonts[0][9];

// ---- the library's memory ----

// Every block the library takes starts zeroed. The cache manager of the FreeType release the unit
// is built with leaves its running byte count uninitialised; over stale heap bytes it reads far
// above the cache's limit and each new glyph flushes every cached one.
static std::atomic<U32> s_u32Allocations{0};

static void* s_pAlloc(FT_Memory, long size) {
  s_u32Allocations.fetch_add(1, std::memory_order_relaxed);
  return std::calloc(1, (size_t)size);
}

static void s_vFree(FT_Memory, void* block) { std::free(block); }

static void* s_pRealloc(FT_Memory, long curSize, long newSize, void* block) {
  s_u32Allocations.fetch_add(1, std::memory_order_relaxed);
  U8* p = (U8*)std::realloc(block, (size_t)newSize);
  if (p != nullptr && newSize > curSize) std::memset(p + curSize, 0, (size_t)(newSize - curSize));
  return p;
}

static FT_MemoryRec_ s_memory = {nullptr, s_pAlloc, s_vFree, s_pRealloc};

U32 G_TRUETYPE_u32LibraryAllocations(void) { return s_u32Allocations.load(std::memory_order_relaxed); }

// The library over that memory, with the modules and properties FT_Init_FreeType would give it.
static FT_Error s_errNewLibrary(FT_Library* library) {
  const FT_Error err = FT_New_Library(&s_memory, library);
  if (err != 0) return err;
  FT_Add_Default_Modules(*library);
  FT_Set_Default_Properties(*library);
  return 0;
}

// ---- lock ----

void G_TRUETYPE_vLock(void) { L_MUTEX_LockWait(RES_TRUETYPE_FONT); }
void G_TRUETYPE_vUnlock(void) { L_MUTEX_Unlock(RES_TRUETYPE_FONT); }

// ---- faces and size records ----

static FT_Error G_TRUETYPE_FaceRequester(FTC_FaceID faceId, FT_Library library, FT_Pointer, FT_Face* aface) {
  FontFaceDescriptor* d = (FontFaceDescriptor*)faceId;
  if (d < &s_FontFaceDesciptor[0] || d >= &s_FontFaceDesciptor[FACE_COUNT]) {
    log_me("Unknown face id: %p", faceId);
    return 1;
  }
  if (d->pData == nullptr) return FT_Err_Invalid_Argument;
  // a fresh face each time: the manager only asks for faces it does not hold, and frees them
  FT_Error err = FT_New_Memory_Face(library, d->pData, (FT_Long)d->nSize, 0, &d->face);
  if (err != 0) return err;
  *aface = d->face;
  if (d == &s_FontFaceDesciptor[FACE_UNICODE]) return FT_Select_Charmap(d->face, FT_ENCODING_UNICODE);
  return 0;
}

static void s_vFontFile(FONT_DEF* f, const U8* start, const U8* end) {
  *f = FONT_DEF{};
  f->pu8TTFdata = start;
  f->u32MaxWidth = (U32)(end - start);
}

static void s_vFillSizeTable(FONT_DEF* table, int face) {
  for (int s = 0; s < TTF_SIZE_COUNT; s++) {
    FontInfo* info = &s_FontInfo[face][s];
    info->scaler.face_id = &s_FontFaceDesciptor[face];
    info->scaler.width = info->scaler.height = (FT_UInt)s_s32Heights[s];
    info->scaler.pixel = 1;
    info->scaler.x_res = info->scaler.y_res = 0;
    info->imageType.face_id = &s_FontFaceDesciptor[face];
    info->imageType.width = info->imageType.height = (FT_UInt)s_s32Heights[s];
    info->imageType.flags = s_s32LoadFlags;
    table[s] = FONT_DEF{};
    table[s].pu8TTFdata = info;
    table[s].u32Height = (U32)s_s32Sizes[s];
  }
}

// The size record behind a size entry; null for anything that is not one of ours.
static const FontInfo* s_pInfo(const FONT_DEF* f) {
  if (f == nullptr) return nullptr;
  const FontInfo* p = (const FontInfo*)f->pu8TTFdata;
  const FontInfo* first = &s_FontInfo[0][0];
  if (p < first || p >= first + (int)FACE_COUNT * (int)TTF_SIZE_COUNT) return nullptr;
  return p;
}

// Looks the size up and answers its face; the FT_Size itself may be flushed by any later cache
// call, the face stays (the manager holds every face).
static FT_Face s_faceLookupSize(const FontInfo* info) {
  if (s_manager == nullptr || info == nullptr || info->scaler.width == 0) return nullptr;
  FT_Size size;
  if (FTC_Manager_LookupSize(s_manager, const_cast<FTC_Scaler>(&info->scaler), &size) != 0) return nullptr;
  return size->face;
}

static FT_Face s_faceOf(int face) {
  FT_Face f;
  if (s_manager == nullptr || FTC_Manager_LookupFace(s_manager, &s_FontFaceDesciptor[face], &f) != 0) return nullptr;
  return f;
}

// Whether the size can be had, remembered once it was: the manager keeps only a few sizes, so
// looking one up for every text would drop and make anew (its hinting programs run again) the
// sizes of a page drawn in more of them than that, though their glyphs all come from the cache.
// Read and written under RES_TRUETYPE_FONT.
static bool s_abSizeHad[FACE_COUNT][TTF_SIZE_COUNT];

static bool s_bSizeUsable(const FontInfo* info) {
  if (s_manager == nullptr || info == nullptr || info->scaler.width == 0) return false;
  const ptrdiff_t i = info - &s_FontInfo[0][0];
  bool& had = s_abSizeHad[i / TTF_SIZE_COUNT][i % TTF_SIZE_COUNT];
  if (!had) had = s_faceLookupSize(info) != nullptr;
  return had;
}

BOOLEAN G_TRUETYPE_bSizeAvailable(const FONT_DEF* pFont) { return s_bSizeUsable(s_pInfo(pFont)); }

// ---- glyphs ----

// The Western code page of the unit has its degree sign at 0xBA (positions, angles and the like
// are written with it), where the faces' maps hold the masculine ordinal.
static U32 s_u32FaceCode(U32 code) { return code == 0xBA && s_nCharmap == 0 ? 0xB0 : code; }

static FT_UInt s_uGlyphIndex(const FontInfo* info, U32 code, bool bWide, bool bAscii) {
  if (bWide) {
    FT_Face f = s_faceOf(FACE_UNICODE);
    return f != nullptr ? FT_Get_Char_Index(f, code) : 0;
  }
  code = s_u32FaceCode(code);
  if (bAscii) {
    FT_Face f = s_faceOf(FACE_BOLD);
    return f != nullptr ? FT_Get_Char_Index(f, code) : 0;
  }
  return FTC_CMapCache_Lookup(s_cmapCache, info->imageType.face_id, s_nCharmap, code);
}

// The glyph's bitmap from the small-bitmap cache or, when it is too large for that cache,
// rendered in the face's own slot. FALSE when no bitmap can be had.
static bool s_bGlyph(const FontInfo* info, FT_UInt gi, G_TRUETYPE_GLYPH* g) {
  FTC_SBit sbit;
  if (FTC_SBitCache_Lookup(s_sbitCache, const_cast<FTC_ImageType>(&info->imageType), gi, &sbit, nullptr) != 0)
    return false;
  if (sbit->buffer != nullptr || (sbit->width == 0 && sbit->height == 0 && sbit->xadvance != 0)) {
    *g = {sbit->width, sbit->height, sbit->top, sbit->pitch, sbit->buffer, sbit->format == FT_PIXEL_MODE_MONO};
    return true;
  }
  FT_Face face = s_faceLookupSize(info);  // also makes this size the face's active one
  if (face == nullptr || FT_Load_Glyph(face, gi, s_s32LoadFlags) != 0) return false;
  const FT_Bitmap& b = face->glyph->bitmap;
  if (b.pixel_mode != FT_PIXEL_MODE_GRAY && b.pixel_mode != FT_PIXEL_MODE_MONO) return false;
  *g = {(S32)b.width, (S32)b.rows, face->glyph->bitmap_top, b.pitch, b.buffer, b.pixel_mode == FT_PIXEL_MODE_MONO};
  return true;
}

static bool s_bIsSpace(U32 code, bool bWide) { return code == 0x20 || (bWide && code == 0x3000); }

// ---- remembered look-ups ----

// What the walk found for an 8-bit code in one size entry, character map and ASCII mode (the
// glyph index and, once its bitmap has been had, the bitmap's width), and the kerning of glyph
// pairs in one size entry. The values never change for a key, so measuring and drawing the
// same texts again skip the caches' look-ups. Direct-mapped: a clash replaces the entry. Only
// found look-ups are kept (a failure may be passing). Read and written under RES_TRUETYPE_FONT.
typedef struct {
  S16 s16Info;  // size entry + 1; 0 empty
  U8 u8Code, u8Mode;
  U16 u16Glyph;
  S16 s16Width;  // -1 until the bitmap has been had
} s_GLYPH_MEMO;

typedef struct {
  S16 s16Info;
  S16 s16Kerning;
  U16 u16First, u16Second;
} s_KERN_MEMO;

enum { GLYPH_MEMOS = 2048, KERN_MEMOS = 4096 };
static s_GLYPH_MEMO s_aGlyphMemo[GLYPH_MEMOS];
static s_KERN_MEMO s_aKernMemo[KERN_MEMOS];

static S16 s_s16InfoKey(const FontInfo* info) { return (S16)(info - &s_FontInfo[0][0] + 1); }

static s_GLYPH_MEMO* s_pGlyphMemo(S16 key, U32 code, U8 mode) {
  return &s_aGlyphMemo[((U32)key * 2654435761u ^ code * 40503u ^ mode) % GLYPH_MEMOS];
}

// The glyph index of a code; an 8-bit code through the memo.
static FT_UInt s_uGlyphIndexMemo(const FontInfo* info, U32 code, bool bWide, bool bAscii, s_GLYPH_MEMO** ppMemo) {
  *ppMemo = nullptr;
  if (bWide) return s_uGlyphIndex(info, code, bWide, bAscii);
  const S16 key = s_s16InfoKey(info);
  const U8 mode = (U8)(s_nCharmap * 2 + (bAscii ? 1 : 0));
  s_GLYPH_MEMO* m = s_pGlyphMemo(key, code, mode);
  if (m->s16Info == key && m->u8Code == code && m->u8Mode == mode) {
    *ppMemo = m;
    return m->u16Glyph;
  }
  const FT_UInt gi = s_uGlyphIndex(info, code, bWide, bAscii);
  if (gi == 0 || gi > 0xFFFF) return gi;
  *m = {key, (U8)code, mode, (U16)gi, -1};
  *ppMemo = m;
  return gi;
}

// The pair's kerning in whole pixels, 0 when the face gives none. Only a pair not remembered
// looks the size up (which makes it the face's active one, whose scale the kerning takes).
static S32 s_s32Kerning(const FontInfo* info, FT_UInt first, FT_UInt second) {
  const S16 key = s_s16InfoKey(info);
  const bool bKept = first <= 0xFFFF && second <= 0xFFFF;
  s_KERN_MEMO* m = &s_aKernMemo[((U32)key * 2654435761u ^ first * 40503u ^ second * 9973u) % KERN_MEMOS];
  if (bKept && m->s16Info == key && m->u16First == first && m->u16Second == second) return m->s16Kerning;
  FT_Face sizeFace = s_faceLookupSize(info);
  FT_Vector k;
  if (sizeFace == nullptr || FT_Get_Kerning(sizeFace, first, second, FT_KERNING_UNFITTED, &k) != 0) return 0;
  const S32 x = (S32)(k.x >> 6);
  if (bKept && x >= INT16_MIN && x <= INT16_MAX) *m = {key, (S16)x, (U16)first, (U16)second};
  return x;
}

// The glyph's bitmap width when only measuring: from the memo once known.
static bool s_bGlyphWidth(const FontInfo* info, FT_UInt gi, s_GLYPH_MEMO* m, S32* pWidth) {
  if (m != nullptr && m->s16Width >= 0) {
    *pWidth = m->s16Width;
    return true;
  }
  G_TRUETYPE_GLYPH g;
  if (!s_bGlyph(info, gi, &g)) return false;
  if (m != nullptr && g.s32Width >= 0 && g.s32Width <= INT16_MAX) m->s16Width = (S16)g.s32Width;
  *pWidth = g.s32Width;
  return true;
}

S32 G_TRUETYPE_s32Walk(const FONT_DEF* pFont, U32 u32AdvanceSize, const char* pText, U32 u32Bytes, S32 x,
                       G_TRUETYPE_WALK eMode, G_TRUETYPE_PFN_GLYPH pfnGlyph, void* pCtx, BOOLEAN* pbSized) {
  const FontInfo* info = s_pInfo(pFont);
  const bool bSized = s_bSizeUsable(info);
  if (pbSized != nullptr) *pbSized = bSized;
  if (!bSized || pText == nullptr) return x;
  const U32 adv = u32AdvanceSize != 0 ? u32AdvanceSize : pFont->u32Height;
  const bool bWide = eMode == G_TRUETYPE_WALK_TEXT && U_WSTRING_bIsUnicodeLanguage();
  const bool bAscii = eMode != G_TRUETYPE_WALK_BYTES && s_bASCII;
  const U8* p = (const U8*)pText;
  if (u32Bytes == G_TRUETYPE_WHOLE_TEXT) u32Bytes = U_WSTRING_u32w_strlen(pText, FALSE);
  const U32 u32Step = bWide ? 2 : 1;
  FT_UInt prev = 0;
  for (U32 i = 0; i + u32Step <= u32Bytes; i += u32Step) {
    const U32 code = bWide ? ((U32)p[i] << 8 | p[i + 1]) : p[i];
    if (s_bIsSpace(code, bWide)) {
      x += (S32)(adv / 2);
      prev = 0;
      continue;
    }
    s_GLYPH_MEMO* memo;
    const FT_UInt gi = s_uGlyphIndexMemo(info, code, bWide, bAscii, &memo);
    if (gi == 0) {
      prev = 0;
      continue;
    }
    if (prev != 0) x += s_s32Kerning(info, prev, gi);
    prev = gi;
    S32 width;
    if (pfnGlyph == nullptr) {
      if (!s_bGlyphWidth(info, gi, memo, &width)) continue;
    } else {
      G_TRUETYPE_GLYPH g;
      if (!s_bGlyph(info, gi, &g)) continue;
      if (!pfnGlyph(pCtx, x, &g)) return x;
      width = g.s32Width;
    }
    x += width + (S32)(adv / 64) + 1;
  }
  return x;
}

// ---- set-up ----

static void s_vStoreMetrics(FONT_DEF* table, int face) {
  for (int s = 0; s < TTF_SIZE_COUNT; s++) {
    const FontInfo* info = &s_FontInfo[face][s];
    FT_Size size;
    if (info->scaler.width == 0 ||
        FTC_Manager_LookupSize(s_manager, const_cast<FTC_Scaler>(&info->scaler), &size) != 0)
      continue;
    table[s].u32Ascender = (U32)(size->metrics.height / 64);
    table[s].u32Descender = (U32)(-size->metrics.descender / 64);
    table[s].u32MaxWidth = (U32)(size->metrics.max_advance / 64);
  }
}

BOOLEAN G_TRUETYPE_bInit(void) {
  G_TRUETYPE_vLock();
  const bool bDomestic = MODEL_bDomesticModel();
  for (int s = 0; s < TTF_SIZE_COUNT; s++) s_s32Heights[s] = s * 60 / 44, s_s32Sizes[s] = s;
  s_vFontFile(&MyriadPro_Bold_QZcoding, G_FONTDATA_au8Bold, G_FONTDATA_au8BoldEnd);
  s_vFontFile(&MyriadPro_Regular_QZcoding, G_FONTDATA_au8Regular, G_FONTDATA_au8RegularEnd);
  s_vFontFile(&ARIALUNI, G_FONTDATA_au8Unicode, G_FONTDATA_au8UnicodeEnd);
  const FONT_DEF* files[FACE_COUNT] = {&MyriadPro_Bold_QZcoding, &MyriadPro_Regular_QZcoding, &ARIALUNI};
  for (int f = 0; f < FACE_COUNT; f++) {
    const bool bUsed = f != FACE_UNICODE || !bDomestic;
    s_FontFaceDesciptor[f] = {bUsed ? (const U8*)files[f]->pu8TTFdata : nullptr, bUsed ? files[f]->u32MaxWidth : 0,
                              nullptr};
  }
  memset(s_abSizeHad, 0, sizeof s_abSizeHad);
  s_vFillSizeTable(myriad_pro_fonts[0], FACE_BOLD);
  s_vFillSizeTable(myriad_pro_fonts[1], FACE_REGULAR);
  if (!bDomestic) s_vFillSizeTable(arialuni_fonts[0], FACE_UNICODE);
  // Every model keeps 4 sizes and 256 KiB of glyph bitmaps: a page holds more glyphs and sizes
  // than 32 KiB and one size, and with those each drawing of it loaded and hinted most of its
  // glyphs again and made its sizes anew.
  const FT_UInt maxFaces = bDomestic ? 2 : 3, maxSizes = 4;
  const FT_ULong maxBytes = 0x40000;
  if (s_library == nullptr && s_errNewLibrary(&s_library) != 0) {
    s_library = nullptr;
    G_TRUETYPE_vUnlock();
    return FALSE;
  }
  if (s_manager == nullptr &&
      (FTC_Manager_New(s_library, maxFaces, maxSizes, maxBytes, G_TRUETYPE_FaceRequester, nullptr, &s_manager) != 0 ||
       FTC_SBitCache_New(s_manager, &s_sbitCache) != 0 || FTC_CMapCache_New(s_manager, &s_cmapCache) != 0)) {
    G_TRUETYPE_vUnlock();
    return FALSE;
  }
  s_vStoreMetrics(myriad_pro_fonts[0], FACE_BOLD);
  s_vStoreMetrics(myriad_pro_fonts[1], FACE_REGULAR);
  if (!bDomestic) s_vStoreMetrics(arialuni_fonts[0], FACE_UNICODE);
  G_FIXNUM_vMeasureWidths(!bDomestic);
  G_TRUETYPE_vUnlock();
  return TRUE;
}

// ---- measuring and drawing ----

U32 G_TRUETYPE_M_u32GetWidth(const char* pText, const FONT_DEF* pFontPtr) {
  G_TRUETYPE_vLock();
  BOOLEAN bSized;
  const S32 w = G_TRUETYPE_s32Walk(pFontPtr, 0, pText, G_TRUETYPE_WHOLE_TEXT, 0, G_TRUETYPE_WALK_TEXT, nullptr, nullptr, &bSized);
  G_TRUETYPE_vUnlock();
  return bSized && w > 0 ? (U32)w : 0;
}

// The text colour's channels in every lane, made once per text.
static G_RGB8 s_ink(COLOR t) {
  const G_V8U16 zero = {};
  return {(U16)(t >> 11) + zero, (U16)((t >> 5) & 63) + zero, (U16)(t & 31) + zero};
}

// Eight pixels under eight coverage values.
static inline G_V8U16 s_vCover(const G_RGB8& t, G_V8U16 o, G_V8U16 a) {
  G_RGB8 c = G_BLEND8_rgb(o);
  G_BLEND8_vCover(t, &c, a);
  return G_BLEND8_vPack(c);
}

// n pixels of a row under n coverage bytes, eight at a time. The last eight are blended from the
// pixels as they were, so that the eight overlapping an earlier group get the same values again;
// a row shorter than eight goes through a group of its own with clear coverage past its end.
static void s_vBlendRow(COLOR* __restrict dst, const U8* __restrict cover, S32 n, const G_RGB8& t) {
  if (n < 8) {
    U16 o[8] = {};
    U8 a[8] = {};
    for (S32 c = 0; c < n; c++) o[c] = dst[c], a[c] = cover[c];
    const G_V8U16 v = s_vCover(t, G_BLEND8_vLoad(o), G_BLEND8_vLoadAlpha(a));
    memcpy(o, &v, 16);
    for (S32 c = 0; c < n; c++) dst[c] = o[c];
    return;
  }
  const G_V8U16 last = s_vCover(t, G_BLEND8_vLoad(dst + n - 8), G_BLEND8_vLoadAlpha(cover + n - 8));
  for (S32 c = 0; c + 8 < n; c += 8) {
    const G_V8U16 v = s_vCover(t, G_BLEND8_vLoad(dst + c), G_BLEND8_vLoadAlpha(cover + c));
    memcpy(dst + c, &v, 16);
  }
  memcpy(dst + n - 8, &last, 16);
}

void G_TRUETYPE_vBlendLayers(COLOR* pDst, S32 n, const U8* const* ppCover, const COLOR* pColor, S32 layers) {
  enum { MAX_LAYERS = 8 };
  if (n <= 0 || layers <= 0 || layers > MAX_LAYERS) return;
  G_RGB8 ink[MAX_LAYERS];
  for (S32 k = 0; k < layers; k++) ink[k] = s_ink(pColor[k]);
  // eight pixels from `from` under the layers' coverage from column c on; clear coverage is skipped
  const auto group = [&](const COLOR* from, const U8* const* cover, S32 c) {
    G_RGB8 o = G_BLEND8_rgb(G_BLEND8_vLoad(from));
    for (S32 k = 0; k < layers; k++) {
      U64 any;
      memcpy(&any, cover[k] + c, 8);
      if (any != 0) G_BLEND8_vCover(ink[k], &o, G_BLEND8_vLoadAlpha(cover[k] + c));
    }
    return G_BLEND8_vPack(o);
  };
  if (n < 8) {
    U16 o[8] = {};
    U8 a[MAX_LAYERS][8] = {};
    const U8* rows[MAX_LAYERS];
    for (S32 k = 0; k < layers; k++) memcpy(a[k], ppCover[k], (size_t)n), rows[k] = a[k];
    for (S32 c = 0; c < n; c++) o[c] = pDst[c];
    const G_V8U16 v = group(o, rows, 0);
    memcpy(o, &v, 16);
    for (S32 c = 0; c < n; c++) pDst[c] = o[c];
    return;
  }
  // as a row of one text: the last eight from the pixels as they were
  const G_V8U16 last = group(pDst + n - 8, ppCover, n - 8);
  for (S32 c = 0; c + 8 < n; c += 8) {
    const G_V8U16 v = group(pDst + c, ppCover, c);
    memcpy(pDst + c, &v, 16);
  }
  memcpy(pDst + n - 8, &last, 16);
}

typedef struct {
  BITMAP* pBmp;
  G_RGB8 ink;
  PIXEL baseline;
  COLOR color;
} s_DRAW;

// The recorder that takes this thread's text drawing instead of the bitmap, if any.
static thread_local const G_TRUETYPE_RECORDER* s_pRecorder = nullptr;

void G_TRUETYPE_vSetRecorder(const G_TRUETYPE_RECORDER* pRecorder) { s_pRecorder = pRecorder; }

// A one-bit row spread into coverage bytes (columns c0..c1-1) by the one reading of the bit layout.
static void s_vMonoRow(const U8* row, S32 c0, S32 c1, U8* out) {
  for (S32 c = c0; c < c1; c++) out[c - c0] = G_TRUETYPE_u8RowCoverage(row, c, TRUE);
}

static BOOLEAN s_bDrawGlyph(void* pCtx, S32 x, const G_TRUETYPE_GLYPH* g) {
  const s_DRAW* d = (const s_DRAW*)pCtx;
  BITMAP* b = d->pBmp;
  const S32 y0 = d->baseline + g->s32Top - g->s32Rows;
  if (s_pRecorder != nullptr) {
    s_pRecorder->pfnGlyph(s_pRecorder->pCtx, x, y0, g, d->color);
    return TRUE;
  }
  if (y0 + g->s32Rows >= b->pixels_high || y0 < 0) return FALSE;
  const S32 cols = std::min<S32>(g->s32Width, b->pixels_wide - x);
  const S32 c0 = x < 0 ? -x : 0;
  if (cols <= c0) return TRUE;
  for (S32 i = 0; i < g->s32Rows; i++) {
    COLOR* row = G_BMP_pLogical(b, 0, y0 + i);
    const U8* cover = g->pBuffer + (S64)g->s32Pitch * (g->s32Rows - 1 - i);
    if (!g->bMono) {
      s_vBlendRow(row + (x + c0), cover + c0, cols - c0, d->ink);
      continue;
    }
    enum { CHUNK = 64 };
    U8 spread[CHUNK];
    for (S32 c = c0; c < cols; c += CHUNK) {
      const S32 n = std::min<S32>(CHUNK, cols - c);
      s_vMonoRow(cover, c, c + n, spread);
      s_vBlendRow(row + (x + c), spread, n, d->ink);
    }
  }
  return TRUE;
}

void G_TRUETYPE_M_vPut(BITMAP* pBmp, const char* pText, POINT* pAnchor, COLOR colorText, const FONT_DEF* pFontPtr) {
  if (pBmp == nullptr || pAnchor == nullptr || pText == nullptr) return;
  if (pAnchor->x < pBmp->s32ClipLeft || pAnchor->x > pBmp->s32ClipRight) return;
  G_TRUETYPE_vLock();
  // x lies in 0..width-1 here, so the text's width (a walk of its own) matters only at 0
  if (!G_TRUETYPE_bSizeAvailable(pFontPtr) || (U32)pAnchor->x >= (U32)pBmp->pixels_wide ||
      (pAnchor->x == 0 && G_TRUETYPE_M_u32GetWidth(pText, pFontPtr) == 0)) {
    G_TRUETYPE_vUnlock();
    return;
  }
  s_DRAW d = {pBmp, s_ink(colorText), pAnchor->y, colorText};
  if (s_pRecorder != nullptr) s_pRecorder->pfnText(s_pRecorder->pCtx, pAnchor->x);
  pAnchor->x = G_TRUETYPE_s32Walk(pFontPtr, 0, pText, G_TRUETYPE_WHOLE_TEXT, pAnchor->x, G_TRUETYPE_WALK_TEXT, s_bDrawGlyph, &d, nullptr);
  G_TRUETYPE_vUnlock();
}

const FONT_DEF* G_TRUETYPE_pGetSizeEntry(U32 u32Size, U32 u32FontStyle) {
  if (u32Size < 1 || u32Size > TTF_SIZE_161) return nullptr;
  if (U_WSTRING_bIsUnicodeLanguage()) return &arialuni_fonts[0][u32Size];
  return &myriad_pro_fonts[u32FontStyle == TTF_STYLE_REGULAR ? 1 : 0][u32Size];
}

U32 G_TRUETYPE_u32GetWidth(const char* pText, U32 u32Size, U32 u32FontStyle) {
  const FONT_DEF* f = G_TRUETYPE_pGetSizeEntry(u32Size, u32FontStyle);
  return f != nullptr ? G_TRUETYPE_M_u32GetWidth(pText, f) : 0;
}

void G_TRUETYPE_vPut(BITMAP* pBmp, const char* pText, const POINT* pAnchor, COLOR colorText, U32 u32Height,
                     U32 u32FontStyle) {
  if (pAnchor == nullptr) return;
  if (U_WSTRING_bIsUnicodeLanguage() && u32Height > s_u32UnicodeSizeLimit) u32Height = s_u32UnicodeSizeLimit;
  const FONT_DEF* f = G_TRUETYPE_pGetSizeEntry(u32Height, u32FontStyle);
  if (f == nullptr) return;
  POINT at = *pAnchor;
  G_TRUETYPE_M_vPut(pBmp, pText, &at, colorText, f);
}

void G_TRUETYPE_vSelectFontSet(int nSelectSet) { s_nCharmap = (nSelectSet == 1 || nSelectSet == 2) ? nSelectSet : 0; }
void G_TRUETYPE_vSetASCIIMode(BOOLEAN bASCII) { s_bASCII = bASCII; }
