// TrueType text through FreeType: the compiled-in faces, the size tables 0..161 of each face,
// measuring and drawing of 8-bit and 16-bit strings with anti-aliased glyphs. Every use of the
// library and its caches happens under RES_TRUETYPE_FONT.
#pragma once

#include "g_fonts.h"

enum { TTF_SIZE_0 = 0, TTF_SIZE_161 = 161, TTF_SIZE_COUNT = 162 };
enum { TTF_STYLE_BOLD = 0, TTF_STYLE_REGULAR = 1 };

// Size tables: myriad_pro_fonts[0] bold, [1] regular; arialuni_fonts[0] the 16-bit face.
extern FONT_DEF myriad_pro_fonts[2][TTF_SIZE_COUNT];
extern FONT_DEF arialuni_fonts[1][TTF_SIZE_COUNT];
// The compiled-in font files (pu8TTFdata = file bytes, u32MaxWidth = byte size).
extern FONT_DEF MyriadPro_Bold_QZcoding;
extern FONT_DEF MyriadPro_Regular_QZcoding;
extern FONT_DEF ARIALUNI;

#define G_TRUETYPE_SIZE_POINTERS(X) \
  X(12) X(14) X(16) X(17) X(19) X(21) X(26) X(32) X(38) X(44) X(57) X(62) X(71) X(76) X(100) X(133) X(161)
#define G_TRUETYPE_DECLARE_SIZE(s)                  \
  extern FONT_DEF* myriad_pro_size##s##_font_def_ptr; \
  extern FONT_DEF* myriad_pro_bold_size##s##_font_def_ptr; \
  extern FONT_DEF* arialuni_size##s##_font_def_ptr;
G_TRUETYPE_SIZE_POINTERS(G_TRUETYPE_DECLARE_SIZE)
extern FONT_DEF* myriad_pro_bold_size9_font_def_ptr;
extern FONT_DEF* arialuni_size9_font_def_ptr;

// Sets up the faces, the cache manager, the caches, the metrics of every size and the fixed
// digit widths. TRUE when the library, the manager and both caches were created.
BOOLEAN G_TRUETYPE_bInit(void);

U32 G_TRUETYPE_M_u32GetWidth(const char* pText, const FONT_DEF* pFontPtr);
// Draws from the left end of the baseline at pAnchor and advances pAnchor->x to the text's end.
void G_TRUETYPE_M_vPut(BITMAP* pBmp, const char* pText, POINT* pAnchor, COLOR colorText, const FONT_DEF* pFontPtr);
// Size entry by style (1 regular, other bold; the 16-bit face in the 16-bit mode); 0 outside 1..161.
U32 G_TRUETYPE_u32GetWidth(const char* pText, U32 u32Size, U32 u32FontStyle);
// As above, drawing without moving the anchor; in the 16-bit mode sizes above 130 use 130.
void G_TRUETYPE_vPut(BITMAP* pBmp, const char* pText, const POINT* pAnchor, COLOR colorText, U32 u32Height,
                     U32 u32FontStyle);
// Character map of 8-bit text: 1 or 2, anything else 0.
void G_TRUETYPE_vSelectFontSet(int nSelectSet);
// While set, 8-bit text takes glyphs by plain character code from the bold face.
void G_TRUETYPE_vSetASCIIMode(BOOLEAN bASCII);

// The size entry G_TRUETYPE_u32GetWidth would use; null outside 1..161.
const FONT_DEF* G_TRUETYPE_pGetSizeEntry(U32 u32Size, U32 u32FontStyle);

// ---- shared with the rotated text and the fixed-width numbers ----

// One glyph as the walk hands it over: coverage rows top row first.
typedef struct {
  S32 s32Width, s32Rows, s32Top;  // top: pixels from the baseline to the top row
  S32 s32Pitch;
  const U8* pBuffer;
  BOOLEAN bMono;  // one bit per pixel instead of one byte of coverage
} G_TRUETYPE_GLYPH;

// The coverage of column col of one glyph row (row: the row's first byte): 0 clear .. 255 full.
static inline U8 G_TRUETYPE_u8RowCoverage(const U8* row, S32 col, BOOLEAN bMono) {
  if (bMono) return (row[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
  return row[col];
}

static inline U8 G_TRUETYPE_u8Coverage(const G_TRUETYPE_GLYPH* g, S32 col, S32 rowFromTop) {
  return G_TRUETYPE_u8RowCoverage(g->pBuffer + (S64)g->s32Pitch * rowFromTop, col, g->bMono);
}

typedef enum {
  G_TRUETYPE_WALK_TEXT = 0,       // 8-bit or 16-bit by the language; ASCII mode honoured
  G_TRUETYPE_WALK_BYTES = 1,      // one byte per character through the character map
  G_TRUETYPE_WALK_BYTES_ASCII = 2 // one byte per character; ASCII mode honoured
} G_TRUETYPE_WALK;

// Callback of the walk: a glyph whose bitmap starts at column x. Returns FALSE to stop there.
typedef BOOLEAN (*G_TRUETYPE_PFN_GLYPH)(void* pCtx, S32 x, const G_TRUETYPE_GLYPH* pGlyph);

// Walks the text in the given size from x: spaces, kerning, glyph bitmaps, advances. Spaces and
// the advance term use u32AdvanceSize (0: the font's own size). Returns the x reached (at a stop,
// the x of the glyph that stopped it). The caller holds RES_TRUETYPE_FONT; *pbSized is FALSE
// when the size cannot be looked up (nothing walked). pfnGlyph may be null (measuring).
// u32Bytes: the bytes to walk, or G_TRUETYPE_WHOLE_TEXT for the text's own length.
enum { G_TRUETYPE_WHOLE_TEXT = 0xFFFFFFFFu };
S32 G_TRUETYPE_s32Walk(const FONT_DEF* pFont, U32 u32AdvanceSize, const char* pText, U32 u32Bytes, S32 x,
                       G_TRUETYPE_WALK eMode, G_TRUETYPE_PFN_GLYPH pfnGlyph, void* pCtx, BOOLEAN* pbSized);
// TRUE when the font's size can be looked up (caller holds the lock).
BOOLEAN G_TRUETYPE_bSizeAvailable(const FONT_DEF* pFont);
// A recorder of text drawing: while one is set on a thread, the text that thread draws through
// G_TRUETYPE_M_vPut is handed to it instead of being blended into the bitmap. pfnText takes the
// anchor x of each drawing that passed the anchor's tests; pfnGlyph each glyph the walk reaches,
// its bitmap's first column x and bottom row y0 (rows y0 up to y0 + rows - 1) before the
// bitmap's edges are tested, and the colour it would be drawn in.
typedef struct {
  void (*pfnText)(void* pCtx, S32 x);
  void (*pfnGlyph)(void* pCtx, S32 x, S32 y0, const G_TRUETYPE_GLYPH* pGlyph, COLOR color);
  void* pCtx;
} G_TRUETYPE_RECORDER;
// Sets this thread's recorder (null: text is drawn again).
void G_TRUETYPE_vSetRecorder(const G_TRUETYPE_RECORDER* pRecorder);
// n pixels of a row under layers (at most 8) of coverage rows blended in turn, layer k's n
// coverage bytes from ppCover[k] in colour pColor[k]: each layer as one glyph row of a text in
// that colour would be.
void G_TRUETYPE_vBlendLayers(COLOR* pDst, S32 n, const U8* const* ppCover, const COLOR* pColor, S32 layers);
// Memory blocks the FreeType library has taken (allocations and reallocations) since start;
// text whose glyphs are all cached takes none.
U32 G_TRUETYPE_u32LibraryAllocations(void);
// Takes and releases RES_TRUETYPE_FONT (nested).
void G_TRUETYPE_vLock(void);
void G_TRUETYPE_vUnlock(void);
