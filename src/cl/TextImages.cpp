// Text images of the lake-map library (see TextImages.h).
#include "TextImages.h"

#include <stdio.h>
#include <string.h>

#include "ChartLib.h"
#include "ClMalloc.h"
#include "FixedPoint.h"
#include "TvmFileIo.h"

// Loads pre-rendered glyphs and draws text of several lines into a palettised bitmap.
// TextImagesInit reads the list of sizes, then TextChangeFontSize loads the glyph file of one
// size; the list stays in memory for later changes of size. TextRender picks the palette entries,
// measures the lines and calls DrawText, four extra times for a halo. A non-null pGlyphData marks
// a loaded size, and without it the drawing finds no glyph.
static void s_freeGlyphs(ClTextImages* t)
{
  if (t->pGlyphData) cl_free(t->pGlyphData);
  t->pGlyphData = nullptr;
  t->iGlyphBytes = 0;
}

void TextImagesDestroy(ClTextImages* t)
{
  if (!t) return;
  s_freeGlyphs(t);
  if (t->pFonts) cl_free(t->pFonts);
  t->pFonts = nullptr;
  t->nFonts = 0;
}

int TextImagesAreValid(const ClTextImages* t) { return t && t->pGlyphData ? 1 : 0; }

static int s_readList(ClTextImages* t, const char* dir)
{
  char path[TVM_PATH_LEN];
  if (!TVMMakePath(path, dir, "fonts.txt")) return clError_FontFileIo;
  FILE* f = db_fopen(path, "rb");
  if (!f) return clError_FontFileIo;
  int err = 0;
  long length = -1;
  char* text = nullptr;
  if (db_fseek(f, 0, SEEK_END) != 0 || (length = ftell(f)) < 0) err = clError_FontFileIo;
  else if (length == 0) err = clError_FontFileEmpty;
  else if (db_fseek(f, 0, SEEK_SET) != 0) err = clError_FontFileIo;
  else if (length >= ClFreeMemorySize() || !(text = (char*)cl_malloc((unsigned)length + 1))) err = clError_TextMemAlloc;
  else if ((long)fread(text, 1, (size_t)length, f) != length) err = clError_FontFileIo;
  if (!err) {
    text[length] = 0;
    if (!text[0]) err = clError_FontFileEmpty;
  }
  int lines = 0;
  if (!err) {
    // A newline at the very end starts no further entry, but a blank line in the middle counts and
    // then fails to parse.
    for (char* p = text; *p;) {
      char* e = strchr(p, '\n');
      ++lines;
      if (!e) break;
      p = e + 1;
    }
    t->pFonts = (ClFontEntry*)cl_malloc((unsigned)(lines * sizeof(ClFontEntry)));
    if (!t->pFonts) err = clError_MemAlloc;
  }
  char* p = text;
  for (int i = 0; !err && i < lines; ++i) {
    char* e = strchr(p, '\n');
    if (e) *e = 0;
    long size;
    char name[128] = {};
    // %127s stops at white space, so a carriage return stays out of the name and a name with a
    // space is cut there.
    if (sscanf(p, "%ld ,%127s\r", &size, name) != 2) {
      err = clError_FontFileInvalid;
      break;
    }
    t->pFonts[i].iSize = (S32)size;
    snprintf(t->pFonts[i].szFile, sizeof t->pFonts[i].szFile, "%s", name);
    p = e ? e + 1 : p + strlen(p);
  }
  if (text) cl_free(text);
  db_fclose(f);
  // Set last, once every line has parsed; after an error pFonts may still be allocated, and
  // TextImagesInit frees it.
  if (!err) t->nFonts = lines;
  return err;
}

// The memset drops whatever pointers t held, so an object in use must go through TextImagesDestroy
// first.
int TextImagesInit(ClTextImages* t, const char* dir, int size)
{
  memset(t, 0, sizeof *t);
  int err = s_readList(t, dir);
  if (!err) err = TextChangeFontSize(t, dir, size);
  if (err) TextImagesDestroy(t);
  return err;
}

// The old glyphs go before the new file is tried: after an error nothing can be drawn, but the
// font list is kept for another call.
int TextChangeFontSize(ClTextImages* t, const char* dir, int size)
{
  if (size == t->ucSize) return 0;
  s_freeGlyphs(t);
  t->ucSize = 0;  // nothing loaded until this size is
  const ClFontEntry* font = nullptr;
  for (int i = 0; i < t->nFonts && !font; ++i)
    if (t->pFonts[i].iSize == size) font = &t->pFonts[i];
  if (!font) return clError_FontFileMissing;
  char path[TVM_PATH_LEN];
  if (!TVMMakePath(path, dir, font->szFile)) return clError_FontFileIo;
  FILE* f = db_fopen(path, "rb");
  if (!f) return clError_FontFileIo;
  long fileLength = -1;  // a plain stream: measured on itself
  if (fseek(f, 0, SEEK_END) == 0) fileLength = ftell(f);
  if (fseek(f, 0, SEEK_SET) != 0) fileLength = -1;
  const S32 L = cl_freadS32(f);
  int err = 0;
  U8* raw = nullptr;
  S32 n = 0;
  S64 block = 0;
  // L counts the bytes after itself: the glyph count, 16 bytes for each glyph and the pixels.
  if (L < 4 || fileLength < 0 || (S64)L > fileLength - 4) err = clError_FontFileIo;  // L beyond the file
  else if (L >= ClFreeMemorySize() || !(raw = (U8*)cl_malloc((unsigned)L))) err = clError_TextMemAlloc;
  else if (db_fread(raw, 1, 4, f) != 4) err = clError_FontFileIo;
  else {
    n = ClGetS32(raw);
    // In 64 bits, since a damaged n could overflow 32. L = 100 and n = 2 leave 100 - 4 - 32 = 64
    // pixel bytes.
    block = (S64)L - 4 - 16 * (S64)n;
    if (n < 0 || block < 0) err = clError_FontFileIo;
    else if (db_fread(raw + 4, 1, (int)(L - 4), f) != L - 4) err = clError_FontFileIo;
  }
  db_fclose(f);
  if (!err) {
    memset(t->aGlyphs, 0, sizeof t->aGlyphs);
    for (S32 i = 0; i < n; ++i) {
      const U8* d = raw + 4 + 16 * (size_t)i;
      const S32 code = ClGetS32(d), offset = ClGetS32(d + 4), w = ClGetS32(d + 8), h = ClGetS32(d + 12);
      // Codes 32 to 127 take slots 1 to 96 ('A', 65, takes 34); the rest share slot 0, where the
      // last one read wins.
      ClGlyph& g = t->aGlyphs[code >= 32 && code < 128 ? code - 31 : 0];
      // File offsets count from the start of the file, where L, n and the records fill 8 + 16 * n
      // bytes. With n = 2 an offset of 40 becomes 0.
      const S64 at = (S64)offset - 16 * (S64)n - 8;
      // a glyph reaching outside the pixel block is no glyph, nor one whose side alone is longer
      // than the block (no row of pixels, but rows enough to keep the draw for ever)
      if (w < 0 || h < 0 || w > block || h > block || at < 0 || at + (S64)w * h > block) g = {0, 0, 0, 0};
      else g = {code, (S32)at, w, h};
    }
    // At least one byte, so that pGlyphData is non-null even for a font without pixels.
    t->pGlyphData = (U8*)cl_malloc((unsigned)(block > 0 ? block : 1));
    if (!t->pGlyphData) {
      err = clError_TextMemAlloc;
    } else {
      if (block > 0) memcpy(t->pGlyphData, raw + 4 + 16 * (size_t)n, (size_t)block);
      t->iGlyphBytes = (S32)block;
      t->ucSize = (U8)size;
    }
  }
  if (raw) cl_free(raw);
  return err;
}

static const ClGlyph* s_glyph(const ClTextImages* t, U8 c)
{
  const ClGlyph* g = &t->aGlyphs[c >= 32 && c < 128 ? c - 31 : 0];
  // s_freeGlyphs leaves the old entries in aGlyphs, hence the second test.
  return g->iCode != 0 && t->pGlyphData ? g : nullptr;
}

static void s_set(ClPalBitmap* b, S64 x, S64 y, U8 index)
{
  if (x >= 0 && y >= 0 && x < b->iWidth && y < b->iHeight) b->pData[y * b->iWidth + x] = index;
}

// y is the row, counted from the bottom, just above the first line; cx, cy is the pivot of the
// rotation. Characters without a glyph are skipped and take no width.
void DrawText(ClTextImages* t, int cx, int cy, ClPalBitmap* b, int x, int y, int angle, const char* text,
              unsigned length, int colourIndex)
{
  if (!t || !b || !b->pData || !text) return;
  const U8 index = (U8)colourIndex;
  int C = 256, S = 0;
  if (angle != 0) {
    const int theta = (int)(((S64)(angle * 256 / 180) * 804) >> 8);
    C = FxCos(theta);
    S = FxSin(theta);
  }
  S64 lineTop = y;
  for (unsigned start = 0; start < length;) {
    unsigned end = start;
    while (end < length && text[end] != '\n') ++end;
    S32 h = 0;
    for (unsigned i = start; i < end; ++i)
      if (const ClGlyph* g = s_glyph(t, (U8)text[i])) h = g->iHeight > h ? g->iHeight : h;
    const S64 bottom = lineTop - h;
    S64 cursor = x;
    for (unsigned i = start; i < end; ++i) {
      const ClGlyph* g = s_glyph(t, (U8)text[i]);
      if (!g) continue;
      const U8* px = t->pGlyphData + g->iOffset;
      for (S32 r = 0; r < g->iHeight; ++r)
        for (S32 c = 0; c < g->iWidth; ++c) {
          if (px[(size_t)r * g->iWidth + c] != 0) continue;
          const S64 row = bottom + r, col = cursor + c;
          if (angle == 0) {
            s_set(b, col, row, index);
            continue;
          }
          const S64 p = row - cy, q = col - cx;
          const S64 X = (S64)cx * 256 + 128 + C * q - S * p, Y = (S64)cy * 256 + 128 + S * q + C * p;
          const S64 X0 = X >> 8, Y0 = Y >> 8;
          // Rotating pixel by pixel would leave holes, so a remainder in the upper half also
          // paints the next pixel. The pivot column cx = 10 gives X = 2688: pixel 10, remainder
          // 128, so 11 is painted too.
          const bool fx = (X & 255) > 127, fy = (Y & 255) > 127;
          s_set(b, X0, Y0, index);
          if (fx) s_set(b, X0 + 1, Y0, index);
          if (fy) s_set(b, X0, Y0 + 1, index);
          if (fx && fy) s_set(b, X0 + 1, Y0 + 1, index);
        }
      cursor += g->iWidth;
    }
    // An empty line has height 0 and so leaves no gap.
    lineTop -= h;
    start = end + 1;
  }
}

int TextRender(ClTextImages* t, ClPalBitmap* b, const char* text, unsigned length, int centred, int x, int y,
               int angle, int, int colour, int haloColour)
{
  if (!t || !b || !text) return 0;
  int colourIndex = 0;
  PaletteColorAdd(&b->palette, (U32)colour & 0xFFFFFF, &colourIndex);
  S64 heights = 0, maxWidth = 0;
  for (unsigned start = 0; start < length;) {
    unsigned end = start;
    while (end < length && text[end] != '\n') ++end;
    S64 h = 0, w = 0;
    for (unsigned i = start; i < end; ++i)
      if (const ClGlyph* g = s_glyph(t, (U8)text[i])) {
        h = g->iHeight > h ? g->iHeight : h;
        w += g->iWidth;
      }
    heights += h;
    maxWidth = w > maxWidth ? w : maxWidth;
    start = end + 1;
  }
  const int cy = b->iHeight - y, cx = x;
  // The lines are centred vertically on y in either case; centred adds a shift by half the widest
  // line. In a bitmap 100 high, y = 10 gives cy = 90, and 20 rows of text fill rows 80 to 99.
  const int left = (int)(centred ? x - maxWidth / 2 : x), top = (int)(cy + (heights >> 1));
  // The test sees the top byte but the colour does not, so a black halo needs a bit set there.
  if (haloColour != 0) {
    int haloIndex = 0;
    PaletteColorAdd(&b->palette, (U32)haloColour & 0xFFFFFF, &haloIndex);
    // The halo copies share the pivot of the text, so their one-pixel shifts turn with it; the
    // text itself comes last to lie on top.
    DrawText(t, cx, cy, b, left + 1, top, angle, text, length, haloIndex);
    DrawText(t, cx, cy, b, left - 1, top, angle, text, length, haloIndex);
    DrawText(t, cx, cy, b, left, top + 1, angle, text, length, haloIndex);
    DrawText(t, cx, cy, b, left, top - 1, angle, text, length, haloIndex);
  }
  DrawText(t, cx, cy, b, left, top, angle, text, length, colourIndex);
  return 0;
}
