// Lake-map test card writer (see gen_lakecard.h). All numbers are little-endian.
#include "gen_lakecard.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <lzo/lzo1x.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>

#include "gen_lakecard_bytes.h"

namespace lakecard {
namespace {

using lakecard_bytes::Bytes;
using lakecard_bytes::put16;
using lakecard_bytes::put32;
using lakecard_bytes::putF64;
using lakecard_bytes::save;

void set32(Bytes& b, size_t at, long v)
{
  const unsigned long u = (unsigned long)v;
  for (int i = 0; i < 4; ++i) b[at + i] = (unsigned char)(u >> (8 * i));
}

struct Grid {
  int id, minX, minY, maxX, maxY, width, height, cols, rows;
  double mpp;
};

Grid grid(int g)
{
  Grid r;
  r.id = g + 1;
  r.mpp = MetresPerPixel(g);
  r.width = r.height = CellSize(g);
  const int extent = std::max(2048, r.width);
  r.cols = r.rows = extent / r.width;
  r.minX = kOriginE;
  r.minY = kOriginN;
  r.maxX = r.minX + r.cols * r.width;
  r.maxY = r.minY + r.rows * r.height;
  return r;
}

// Cells that carry water (or lie within 8 m of it), by sub-file: 0 west of kLakeE, 1 east.
std::vector<int> presentCells(int g, int subFile)
{
  const Grid r = grid(g);
  std::vector<int> cells;
  for (int row = 0; row < r.rows; ++row)
    for (int col = 0; col < r.cols; ++col) {
      const int xmn = r.minX + col * r.width, ymn = r.minY + row * r.height;
      const int xmx = xmn + r.width, ymx = ymn + r.height;
      if (xmx < kLakeE - 308 || xmn > kLakeE + 308 || ymx < kLakeN - 208 || ymn > kLakeN + 208) continue;
      if ((xmn < kLakeE ? 0 : 1) != subFile) continue;
      if (g == kGrids - 1 && xmx > kLakeE) continue;  // the finest grid covers the western half only
      cells.push_back(col + r.cols * row);
    }
  return cells;
}

// A pixel's index from its depth band and whether a neighbour lies in a shallower band: land 0,
// the deeper side of an edge 9 + band (the contour at 5 band), else 1 + band.
int PixelOfBand(int band, bool shallowerBeside) { return band < 0 ? 0 : shallowerBeside ? 9 + band : 1 + band; }

Bytes tileImage(int g, int cell, const std::array<int, 3>& land)
{
  const Grid r = grid(g);
  const int n = TileSize(g);
  Bytes img(1078 + (size_t)n * n, 0);
  // the Windows bitmap headers the library skips
  img[0] = 'B';
  img[1] = 'M';
  set32(img, 2, (long)img.size());
  set32(img, 10, 1078);
  set32(img, 14, 40);
  set32(img, 18, n);
  set32(img, 22, n);
  img[26] = 1;
  img[28] = 8;
  unsigned char* pal = img.data() + 54;
  // land: a plain colour (the palette's entries are blue, green, red)
  pal[0] = (unsigned char)land[2], pal[1] = (unsigned char)land[1], pal[2] = (unsigned char)land[0];
  for (int k = 0; k < 17; ++k) {
    const int code = kMinSym + k + 32768;
    pal[4 * (k + 1)] = 255;
    pal[4 * (k + 1) + 1] = (unsigned char)(code >> 8);
    pal[4 * (k + 1) + 2] = (unsigned char)code;
  }
  const int col = cell % r.cols, row = cell / r.cols;
  const double x0 = r.minX + col * r.width, y0 = r.minY + row * r.height;
  // PixelAt's neighbours lie a pixel away, at the neighbouring pixels' centres (the same values:
  // the pixel size is a power of two and the places exact), so the bands of the tile's pixels and
  // of the ring around it are found once each instead of five times.
  const int w = n + 2;
  std::vector<int> bands((size_t)w * w);
  for (int y = -1; y <= n; ++y)
    for (int x = -1; x <= n; ++x)
      bands[(size_t)(y + 1) * w + (x + 1)] = Band(Depth(x0 + (x + 0.5) * r.mpp, y0 + (y + 0.5) * r.mpp));
  unsigned char* px = img.data() + 1078;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const int* at = &bands[(size_t)(y + 1) * w + (x + 1)];
      const int b = *at;
      px[(size_t)y * n + x] = (unsigned char)PixelOfBand(b, at[1] < b || at[-1] < b || at[w] < b || at[-w] < b);
    }
  return img;
}

// Data chains of up to three consecutive tiles, then index blocks of 4 searched entries (+1 unread), level
// on level up to one top block, then the trailer.
Bytes tileFile(int g, const std::vector<int>& cells, const Options& o, int brokenCell)
{
  const int perIndex = 4;
  Bytes f;
  std::vector<std::pair<long, long>> entries;  // (first cell, offset) of the current level
  bool lengthBroken = false;
  // a chain holds consecutive cells only: a walk that misses a cell in a chain jumps to the
  // next chain's first cell, so a gap inside a chain would hide the cells after it
  for (size_t i = 0, end; i < cells.size(); i = end) {
    end = i + 1;
    while (end < cells.size() && end < i + 3 && cells[end] == cells[end - 1] + 1) ++end;
    entries.push_back({cells[i], (long)f.size()});
    for (size_t j = i; j < end; ++j) {
      Bytes rle = RunLengthCode(tileImage(g, cells[j], o.land));
      if (o.broken == "rle-overrun" && cells[j] == brokenCell) {
        rle.push_back((unsigned char)(signed char)-100);
        rle.push_back(7);
      }
      Bytes packed = LzoCompress(rle);
      if (o.broken == "lzo-truncated" && cells[j] == brokenCell) packed.resize(packed.size() / 2);
      put32(f, cells[j]);
      if (o.broken == "length-past-file" && !lengthBroken) {
        put32(f, 0x7FFFFF00);
        lengthBroken = true;
      } else {
        put32(f, (long)packed.size());
      }
      f.insert(f.end(), packed.begin(), packed.end());
    }
    put32(f, -1);
    put32(f, -1);  // end of chain
  }
  int levels = 0;
  long top = (long)f.size();
  do {
    std::vector<std::pair<long, long>> up;
    for (size_t i = 0; i < entries.size(); i += perIndex) {
      up.push_back({entries[i].first, (long)f.size()});
      for (int k = 0; k <= perIndex; ++k) {
        const size_t at = i + (size_t)k;
        if (k < perIndex && at < entries.size()) {
          put32(f, entries[at].first);
          put32(f, entries[at].second);
        } else {
          put32(f, INT_MAX);
          put32(f, -1);
        }
      }
    }
    ++levels;
    entries = up;
    top = entries[0].second;
  } while (entries.size() > 1);
  if (o.broken == "negative-loc") set32(f, (size_t)top + 4, -8);
  if (o.broken == "index-self") set32(f, (size_t)top + 4, top);
  put32(f, TileSize(g));
  put32(f, TileSize(g));
  put32(f, o.broken == "perindex65" ? 65 : perIndex);
  put32(f, levels);
  put32(f, top);
  put32(f, (long)cells.size());
  return f;
}

// A glyph of the card's own synthetic face: a frame with a pattern of the character inside;
// the space has no ink. Bytes: 0 ink, 1 background; rows bottom-up.
Bytes syntheticGlyph(int code, int size, int* w, int* h)
{
  *h = size;
  *w = code == ' ' ? size / 3 : size / 2 + code % 3;
  Bytes px((size_t)*w * *h, 1);
  if (code == ' ') return px;
  for (int r = 1; r < *h - 1; ++r)
    for (int c = 1; c < *w - 1; ++c) {
      const bool frame = r == 1 || r == *h - 2 || c == 1 || c == *w - 2;
      const bool inside = (r * 5 + c * 3 + code) % 7 == 0;
      if (frame || inside || code == 200) px[(size_t)r * *w + c] = 0;
    }
  return px;
}

// The face the glyphs are drawn from (a system font package, through FreeType); without it the
// synthetic face stands in.
struct Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  Face()
  {
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
    else if (FT_New_Face(library, LAKECARD_FONT, 0, &face) != 0) face = nullptr;
  }
  ~Face()
  {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

// A glyph of `size` rows, the baseline above the descent: pixels of at least half coverage are ink.
Bytes glyph(int code, int size, int* w, int* h)
{
  static Face f;
  // entry 0, the glyph of every character outside 32..127, is the synthetic face's filled box
  if (!f.face || code == 200) return syntheticGlyph(code, size, w, h);
  const double span = (double)(f.face->ascender - f.face->descender) / f.face->units_per_EM;
  FT_Set_Pixel_Sizes(f.face, 0, (FT_UInt)std::max(4.0, floor(size / span)));
  if (FT_Load_Char(f.face, (FT_ULong)code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
    return syntheticGlyph(code, size, w, h);
  const FT_GlyphSlot g = f.face->glyph;
  *h = size;
  *w = std::max(1, (int)((g->advance.x + 32) >> 6));
  const int baseline = std::max(0, (int)((-f.face->size->metrics.descender + 32) >> 6));
  Bytes px((size_t)*w * *h, 1);
  const FT_Bitmap& b = g->bitmap;
  for (unsigned by = 0; by < b.rows; ++by)
    for (unsigned bx = 0; bx < b.width; ++bx) {
      const int x = g->bitmap_left + (int)bx, row = baseline + g->bitmap_top - 1 - (int)by;
      if (x < 0 || x >= *w || row < 0 || row >= *h) continue;
      if (b.buffer[(size_t)by * b.pitch + bx] >= 128) px[(size_t)row * *w + x] = 0;
    }
  return px;
}

// Glyph file: L, n, n directory entries {code, offset from the file start, width, height},
// then the pixels. Size 14 also has a glyph for code 200 (entry 0: characters outside 32..127).
Bytes glyphFile(int size, const Options& o)
{
  std::vector<int> codes;
  for (int c = 32; c < 127; ++c) codes.push_back(c);
  if (size == 14) codes.push_back(200);
  const int n = (int)codes.size();
  Bytes dir, pixels;
  for (int c : codes) {
    int w, h;
    const Bytes g = glyph(c, size, &w, &h);
    long offset = 8 + 16L * n + (long)pixels.size();
    if (o.broken == "glyph-outside" && c == 'A') offset = 8 + 16L * n + 1000000;
    put32(dir, c);
    put32(dir, offset);
    put32(dir, w);
    put32(dir, h);
    pixels.insert(pixels.end(), g.begin(), g.end());
  }
  Bytes f;
  long L = 4 + (long)dir.size() + (long)pixels.size();
  if (o.broken == "glyph-short") L += 5000;
  put32(f, L);
  put32(f, n);
  f.insert(f.end(), dir.begin(), dir.end());
  f.insert(f.end(), pixels.begin(), pixels.end());
  return f;
}

// A cell file: blocks of consecutive cells chained (at most three a chain), index blocks of four
// searched entries level on level, then the 20-byte trailer {grid id, 4, levels, top, records}.
Bytes cellFile(int gridId, const std::map<int, Bytes>& blocks, long records)
{
  const int perIndex = 4;
  Bytes f;
  std::vector<std::pair<long, long>> entries;
  std::vector<int> ids;
  for (const auto& b : blocks) ids.push_back(b.first);
  for (size_t i = 0, end; i < ids.size(); i = end) {
    end = i + 1;
    while (end < ids.size() && end < i + 3 && ids[end] == ids[end - 1] + 1) ++end;
    entries.push_back({ids[i], (long)f.size()});
    for (size_t j = i; j < end; ++j) {
      const Bytes& b = blocks.at(ids[j]);
      put32(f, ids[j]);
      put32(f, (long)b.size());
      f.insert(f.end(), b.begin(), b.end());
    }
    put32(f, -1);
    put32(f, -1);
  }
  int levels = 0;
  long top = (long)f.size();
  do {
    std::vector<std::pair<long, long>> up;
    for (size_t i = 0; i < entries.size(); i += perIndex) {
      up.push_back({entries[i].first, (long)f.size()});
      for (int k = 0; k <= perIndex; ++k) {
        const size_t at = i + (size_t)k;
        put32(f, k < perIndex && at < entries.size() ? entries[at].first : INT_MAX);
        put32(f, k < perIndex && at < entries.size() ? entries[at].second : -1);
      }
    }
    ++levels;
    entries = up;
    top = entries.empty() ? top : entries[0].second;
  } while (entries.size() > 1);
  for (long v : {(long)gridId, (long)perIndex, (long)levels, top, records}) put32(f, v);
  return f;
}

// Position inside a cell of `g` in 1/10,000 of its size, and the cell.
int cellOf(int g, int e, int n, short* x, short* y)
{
  const Grid r = grid(g);
  const int col = (e - r.minX) / r.width, row = (n - r.minY) / r.height;
  *x = (short)(((e - r.minX) - col * r.width) * 10000L / r.width);
  *y = (short)(((n - r.minY) - row * r.height) * 10000L / r.height);
  return col + r.cols * row;
}

void pointRec(Bytes& b, long id, int symbol, int extended, short x, short y, const char* text)
{
  put32(b, id);
  put16(b, symbol);
  put16(b, extended);
  put16(b, x);
  put16(b, y);
  char t[64] = {};  // a field of 64 bytes: a text that fills it has no terminator
  memcpy(t, text, std::min(strlen(text), sizeof t));
  b.insert(b.end(), t, t + 64);
}

void nameRec(Bytes& b, long population, int type, short x, short y, const char* code, const char* name)
{
  put32(b, population);
  put16(b, type);
  put16(b, (int)strlen(name));
  put16(b, x);
  put16(b, y);
  b.push_back((unsigned char)code[0]);
  b.push_back((unsigned char)code[1]);
  b.push_back(0);
  b.push_back(0);
  char t[68] = {};  // a field of 68 bytes: a name that fills it has no terminator
  memcpy(t, name, std::min(strlen(name), sizeof t));
  b.insert(b.end(), t, t + 68);
}

void labelRec(Bytes& b, int start, char c, short x, short y, int size, int angle)
{
  put16(b, start);
  b.push_back((unsigned char)c);
  b.push_back(0);
  put16(b, x);
  put16(b, y);
  put16(b, size);
  put16(b, angle);
}

// An 8-bit BMP of w x h pixels (rows given top first) over a palette of RGB colours; index 0 is
// white, which the library draws as transparent.
Bytes bmp8(int w, int h, const std::vector<unsigned char>& topFirst, const std::vector<std::array<int, 3>>& rgb)
{
  const int stride = (w + 3) & ~3;
  Bytes b;
  b.push_back('B');
  b.push_back('M');
  put32(b, 14 + 40 + 1024 + (long)stride * h);
  put32(b, 0);
  put32(b, 14 + 40 + 1024);
  put32(b, 40);
  put32(b, w);
  put32(b, h);
  put16(b, 1);
  put16(b, 8);
  put32(b, 0);
  put32(b, (long)stride * h);
  put32(b, 2835);
  put32(b, 2835);
  put32(b, (long)rgb.size());
  put32(b, 0);
  for (int i = 0; i < 256; ++i) {
    const std::array<int, 3> c = i < (int)rgb.size() ? rgb[(size_t)i] : std::array<int, 3>{0, 0, 0};
    b.push_back((unsigned char)c[2]);
    b.push_back((unsigned char)c[1]);
    b.push_back((unsigned char)c[0]);
    b.push_back(0);
  }
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) b.push_back(topFirst[(size_t)y * w + x]);
    for (int x = w; x < stride; ++x) b.push_back(0);
  }
  return b;
}

// The same picture as a 24-bit BMP, which the library does not read.
Bytes bmp24(int w, int h, const std::vector<unsigned char>& topFirst, const std::vector<std::array<int, 3>>& rgb)
{
  const int stride = (3 * w + 3) & ~3;
  Bytes b;
  b.push_back('B');
  b.push_back('M');
  put32(b, 54 + (long)stride * h);
  put32(b, 0);
  put32(b, 54);
  put32(b, 40);
  put32(b, w);
  put32(b, h);
  put16(b, 1);
  put16(b, 24);
  for (int i = 0; i < 6; ++i) put32(b, 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const std::array<int, 3>& c = rgb[topFirst[(size_t)y * w + x]];
      b.push_back((unsigned char)c[2]);
      b.push_back((unsigned char)c[1]);
      b.push_back((unsigned char)c[0]);
    }
    for (int x = 3 * w; x < stride; ++x) b.push_back(0);
  }
  return b;
}

struct Picture {
  int w, h;
  std::vector<unsigned char> px;  // top row first
  std::vector<std::array<int, 3>> rgb;
};

// The symbol pictures of the card's symbol numbers: 5 a buoy (red ball), 6 a marina (blue square
// with a white mast), 7 a ramp (green wedge), 8 a fish attractor (orange diamond), 9 a hazard
// (black cross); 16 x 16 on white.
Picture symbolPicture(int symbol)
{
  Picture p{16, 16, std::vector<unsigned char>(256, 0), {{255, 255, 255}, {0, 0, 0}}};
  const std::array<int, 3> fill = symbol == 5   ? std::array<int, 3>{220, 30, 30}
                                  : symbol == 6 ? std::array<int, 3>{30, 60, 200}
                                  : symbol == 7 ? std::array<int, 3>{30, 150, 60}
                                  : symbol == 8 ? std::array<int, 3>{240, 140, 20}
                                                : std::array<int, 3>{0, 0, 0};
  p.rgb.push_back(fill);
  p.rgb.push_back({250, 250, 250});  // near white: drawn, not transparent
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const double dx = x - 7.5, dy = y - 7.5;
      unsigned char v = 0;
      if (symbol == 5) v = dx * dx + dy * dy <= 36 ? 2 : dx * dx + dy * dy <= 52 ? 1 : 0;
      else if (symbol == 6) v = x >= 1 && x <= 14 && y >= 1 && y <= 14 ? ((x == 7 || x == 8) && y >= 3 && y <= 12) || (y == 4 && x >= 5 && x <= 10) ? 3 : 2 : 0;
      else if (symbol == 7) v = y >= 2 && y <= 13 && x >= 2 && x - 2 <= (y - 2) * 11 / 11 ? (x == 2 || y == 13 || x - 2 == y - 2 ? 1 : 2) : 0;
      else if (symbol == 8) v = fabs(dx) + fabs(dy) <= 7 ? (fabs(dx) + fabs(dy) > 6 ? 1 : 2) : 0;
      else v = fabs(dx - dy) <= 1.5 || fabs(dx + dy) <= 1.5 ? 2 : 0;
      p.px[(size_t)y * 16 + x] = v;
    }
  return p;
}

// A highway shield: a blue shield with a red crown and a white border, 24 wide for one or two
// characters ('a'), 32 for more ('b'); 18 high.
Picture shieldPicture(char width)
{
  const int w = width == 'a' ? 24 : 32, h = 18;
  Picture p{w, h, std::vector<unsigned char>((size_t)w * h, 0), {{255, 255, 255}, {250, 250, 250}, {200, 30, 40}, {20, 50, 150}}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // the sides narrow towards the point at the bottom
      const int inset = y > h / 2 ? (y - h / 2) * (w / 2) / (h / 2 + 2) : 0;
      if (x < inset || x >= w - inset) continue;
      const bool border = x == inset || x == w - 1 - inset || y == 0 || y == h - 1;
      p.px[(size_t)y * w + x] = border ? 1 : y < 5 ? 2 : 3;
    }
  return p;
}

bool writePictures(const std::string& dir, const Options& o, std::string* error)
{
  for (int symbol = 5; symbol <= 9; ++symbol) {
    const Picture p = symbolPicture(symbol);
    const bool twin = o.broken == "symbol-24bit" && symbol == 5;
    const Bytes b = twin ? bmp24(p.w, p.h, p.px, p.rgb) : bmp8(p.w, p.h, p.px, p.rgb);
    if (!save(dir + "mn" + std::to_string(symbol) + ".bmp", b, error)) return false;
  }
  for (char width : {'a', 'b'}) {
    const Picture p = shieldPicture(width);
    if (!save(dir + "sh5001" + width + ".bmp", bmp8(p.w, p.h, p.px, p.rgb), error)) return false;
  }
  return true;
}

// Objects, names, shields, texts and contour labels on grid kObjectGrid around the lake.
bool writeObjects(const std::string& dir, const Options& o, std::string* error)
{
  const int g = kObjectGrid, id = grid(g).id;
  short x, y;
  std::map<int, Bytes> points, cities, lakes, shields, texts, west, east;
  int c = cellOf(g, kLakeE + 10, kLakeN + 10, &x, &y);
  pointRec(points[c], 1, 5, 0, x, y, "");
  pointRec(points[c], 2, 6, 0, (short)(x + 100), y, "Marina dock");
  pointRec(points[c], 42, 7, 1, x, (short)(y + 100), "");
  pointRec(points[c], 4, -5001, 0, (short)(x + 200), (short)(y + 200), "12");
  c = cellOf(g, kLakeE + 300, kLakeN + 10, &x, &y);
  pointRec(points[c], 5, 8, 0, x, y, "");
  c = cellOf(g, kLakeE - 200, kLakeN + 150, &x, &y);
  pointRec(points[c], 6, 9, 0, x, y, "");
  c = cellOf(g, kLakeE + 10, kLakeN + 10, &x, &y);
  for (long pop : {50L, 20L, 3L, 10L}) nameRec(cities[c], pop, 1, x, y, "00", pop == 50 ? "Tarnvale" : "Hamlet");
  nameRec(lakes[c], 14, 2, x, y, "07", "BOWL LAKE");
  c = cellOf(g, kLakeE - 100, kLakeN - 120, &x, &y);  // clear of the chart texts
  pointRec(shields[c], 7, -5001, 0, x, y, "12");
  {
    const char t[] = "Public boat ramp, open May to October";
    texts[42] = Bytes(t, t + strlen(t));
  }
  // contour labels "10" and "15!" west, "20" east
  c = cellOf(g, kLakeE - 150, kLakeN - 50, &x, &y);
  labelRec(west[c], 0, '1', x, y, 14, 300);
  labelRec(west[c], 1, '0', (short)(x + 30), y, 14, 300);
  labelRec(west[c], 0, '1', x, (short)(y + 300), 14, 0);
  labelRec(west[c], 1, '5', (short)(x + 30), (short)(y + 300), 14, 0);
  labelRec(west[c], 2, '!', (short)(x + 60), (short)(y + 300), 14, 0);
  c = cellOf(g, kLakeE + 150, kLakeN - 50, &x, &y);
  labelRec(east[c], 0, '2', x, y, 14, 0);
  labelRec(east[c], 1, '0', (short)(x + 30), y, 14, 0);
  long pointCount = 6;
  if (o.dense) {  // 200 symbols and 500 chart texts spread over the grid
    const Grid r = grid(g);
    unsigned seed = 12345;
    auto next = [&seed](int n) {
      seed = seed * 1103515245u + 12345u;
      return (int)((seed >> 8) % (unsigned)n);
    };
    for (int i = 0; i < 700; ++i) {
      const int e = r.minX + next(r.maxX - r.minX), n = r.minY + next(r.maxY - r.minY);
      c = cellOf(g, e, n, &x, &y);
      char text[16] = "";
      if (i >= 200) snprintf(text, sizeof text, "Name%03d", i - 200);
      pointRec(points[c], 100 + i, i < 200 ? 5 : 6, 0, x, y, text);
    }
    pointCount += 700;
  }
  Bytes pnts = cellFile(id, points, pointCount);
  if (o.broken == "cell-run-past-end") set32(pnts, 4, 0x7FFFFF00);
  if (o.broken == "cell-index-self") {
    const size_t t = pnts.size() - 20;
    const long top = (long)(pnts[t + 12] | pnts[t + 13] << 8 | pnts[t + 14] << 16 | (long)pnts[t + 15] << 24);
    set32(pnts, (size_t)top + 4, top);
  }
  Bytes text = cellFile(0, texts, 1);
  if (o.broken == "text-past-file") set32(text, 4, 0x7FFFFF00);
  Bytes list;
  for (const auto* m : {&west, &east}) {
    const Grid r = grid(g);
    const long xmn = m == &west ? r.minX : kLakeE;
    for (long v : {xmn, (long)r.minY, m == &west ? (long)kLakeE : (long)r.maxX, (long)r.maxY}) put32(list, v);
  }
  char shieldName[32];
  snprintf(shieldName, sizeof shieldName, "mn%dS.bin", id);
  char shieldName1[32];
  snprintf(shieldName1, sizeof shieldName1, "mn%dS.bin", grid(0).id);
  std::map<int, Bytes> shields0;
  {
    const int c0 = cellOf(0, kLakeE - 100, kLakeN - 120, &x, &y);
    pointRec(shields0[c0], 8, -5001, 0, x, y, "12");
  }
  const std::string names = "|3,Buoy\r|7,Marina\r|12,Ramp\r";
  const Bytes objlst(names.begin(), names.end());
  return save(dir + "mnpnts.bin", pnts, error) && save(dir + "mncities.bin", cellFile(id, cities, 4), error) &&
         save(dir + "mnlnames.bin", cellFile(id, lakes, 1), error) &&
         save(dir + shieldName, cellFile(id, shields, 1), error) &&
         save(dir + shieldName1, cellFile(grid(0).id, shields0, 1), error) && save(dir + "mntext.bin", text, error) &&
         save(dir + "mnctextX.bin", list, error) && save(dir + "mnctextA.bin", cellFile(id, west, 5), error) &&
         save(dir + "mnctextB.bin", cellFile(id, east, 2), error) &&
         save(dir + "mnobjlst.txt", objlst, error);
}

}  // namespace

double MetresPerPixel(int g) { return 64.0 / (1 << g); }
int TileSize(int g) { return g < 5 ? 64 : 256; }
int CellSize(int g) { return (int)(TileSize(g) * MetresPerPixel(g)); }

double Depth(double e, double n)
{
  const double dx = (e - kLakeE) / 300.0, dy = (n - kLakeN) / 200.0;
  const double r2 = dx * dx + dy * dy;
  if (r2 >= 1) return -1;
  double d = 40.0 * (1 - r2);
  const double ix = e - (kLakeE + 120), iy = n - (kLakeN + 40);
  const double di = sqrt(ix * ix + iy * iy);
  if (di < 40) return -1;  // the island
  d = std::min(d, 0.5 * (di - 40) + 0.001);
  return d;
}

int Band(double depth)
{
  if (depth < 0) return -1;
  const int b = (int)(depth / kBandWidth);
  return b >= kBands ? kBands - 1 : b;
}

int PixelAt(int g, double e, double n)
{
  const double m = MetresPerPixel(g);
  const int b = Band(Depth(e, n));
  if (b < 0) return PixelOfBand(b, false);
  const double around[4][2] = {{m, 0}, {-m, 0}, {0, m}, {0, -m}};
  for (const auto& a : around)
    if (Band(Depth(e + a[0], n + a[1])) < b) return PixelOfBand(b, true);
  return PixelOfBand(b, false);
}

Bytes RunLengthCode(const Bytes& in)
{
  Bytes out;
  size_t i = 0;
  while (i < in.size()) {
    size_t run = 1;
    while (i + run < in.size() && in[i + run] == in[i] && run < 128) ++run;
    if (run >= 3) {
      out.push_back((unsigned char)(signed char)-(int)run);
      out.push_back(in[i]);
      i += run;
      continue;
    }
    size_t start = i, lit = 0;
    while (i < in.size() && lit < 127) {
      if (i + 2 < in.size() && in[i] == in[i + 1] && in[i] == in[i + 2]) break;
      ++i;
      ++lit;
    }
    out.push_back((unsigned char)lit);
    out.insert(out.end(), in.begin() + (long)start, in.begin() + (long)(start + lit));
  }
  return out;
}

Bytes LzoCompress(const Bytes& in)
{
  static bool ready = lzo_init() == LZO_E_OK;
  if (!ready) return {};
  Bytes out(in.size() + in.size() / 16 + 64 + 3);
  std::vector<unsigned char> work(LZO1X_1_MEM_COMPRESS);
  lzo_uint n = out.size();
  if (lzo1x_1_compress(in.data(), in.size(), out.data(), &n, work.data()) != LZO_E_OK) return {};
  out.resize(n);
  return out;
}

bool Write(const std::string& dir0, const Options& o, std::string* error)
{
  std::string dir = dir0;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // set-up
  Bytes setup;
  put32(setup, kZone);
  put32(setup, 5);  // MaxDepthLayer: depths are read at levels 5 and finer
  setup.push_back('m');
  setup.push_back('n');
  setup.push_back('D');
  setup.push_back(0);
  const char name[12] = "BOWL LAKE";
  setup.insert(setup.end(), name, name + 12);
  const int hemisphere = o.south ? 0 : 1;
  if (o.setupLength == 25) setup.push_back(0x5A);
  if (o.setupLength == 26 || o.setupLength == 27) setup.resize((size_t)o.setupLength, 0x5A);
  if (o.setupLength == 28) put32(setup, hemisphere);
  if (o.setupLength >= 29) {
    setup.push_back(0x5A);
    put32(setup, hemisphere);
  }
  if (!save(dir + "setup.bin", setup, error)) return false;
  // grid definitions
  Bytes defs;
  put32(defs, o.broken == "numgrids19" ? 19 : kGrids);
  for (int g = 0; g < kGrids; ++g) {
    const Grid r = grid(g);
    for (long v : {(long)r.id, (long)r.minX, (long)r.minY, (long)r.maxX, (long)r.maxY, (long)r.width,
                   (long)r.height, (long)r.cols, (long)r.rows})
      put32(defs, v);
    putF64(defs, r.mpp);
  }
  put32(defs, 0);
  put32(defs, o.metric ? 0x7F73E4C3L : 0);
  if (!save(dir + "mngrddef.bin", defs, error)) return false;
  // sub-file lists and tile files
  for (int g = o.gridZeroTiles ? 0 : 1; g < kGrids; ++g) {
    const Grid r = grid(g);
    const int brokenCell = (kLakeE + 10 - r.minX) / r.width + r.cols * ((kLakeN + 10 - r.minY) / r.height);
    Bytes list;
    for (int s = 0; s < 2; ++s) {
      const std::vector<int> cells = presentCells(g, s);
      if (cells.empty()) break;
      long xmn = LONG_MAX, ymn = LONG_MAX, xmx = LONG_MIN, ymx = LONG_MIN;
      for (int c : cells) {
        const long x = r.minX + (long)(c % r.cols) * r.width, y = r.minY + (long)(c / r.cols) * r.height;
        xmn = std::min(xmn, x), ymn = std::min(ymn, y);
        xmx = std::max(xmx, x + r.width), ymx = std::max(ymx, y + r.height);
      }
      for (long v : {xmn, ymn, xmx, ymx}) put32(list, v);
      char file[32];
      snprintf(file, sizeof file, "mn%d%c.bin", r.id, 'A' + s);
      if (!save(dir + file, tileFile(g, cells, o, brokenCell), error)) return false;
    }
    char file[32];
    snprintf(file, sizeof file, "mn%dX.bin", r.id);
    if (!save(dir + file, list, error)) return false;
  }
  // depth-symbol tables: bands 100..107, contour lines 108..116 at 0, 5, ... 40
  Bytes wide, narrow;
  put16(wide, kMinSym);
  put16(wide, kMinSym + 16);
  narrow = wide;
  for (int k = 0; k < 17; ++k) {
    const int d0 = k < 8 ? k * kBandWidth : (k - 8) * kBandWidth, d1 = k < 8 ? (k + 1) * kBandWidth : 0;
    put16(wide, d0);
    put16(wide, d1);
    narrow.push_back((unsigned char)d0);
    narrow.push_back((unsigned char)d1);
  }
  if (!save(dir + (o.narrowSymbols ? "mnsymlst.bin" : "mnsymls2.bin"), o.narrowSymbols ? narrow : wide, error))
    return false;
  if (!writeObjects(dir, o, error) || !writePictures(dir, o, error)) return false;
  // font list and glyph files at three sizes
  {
    std::ofstream p(dir + "fonts.txt", std::ios::binary | std::ios::trunc);
    for (int size : {10, 14, 18}) p << size << " ,font" << size << ".fnt\r\n";
  }
  for (int size : {10, 14, 18})
    if (!save(dir + "font" + std::to_string(size) + ".fnt", glyphFile(size, o), error)) return false;
  {
    std::ofstream p(dir + "QZParm.txt", std::ios::trunc);
    if (o.broken != "empty-parm") p << "IMAGEBUF=0\nCITYTS=18\nMXCTLS=10\nMXCTTS=5\n";
    for (const std::string& line : o.parms) p << line << "\n";
  }
  std::ofstream x(dir + "expected.txt", std::ios::trunc);
  x << "# easting northing depth band (depth in card units, -1 land)\n";
  for (int n = kLakeN - 204; n <= kLakeN + 204; n += 4)
    for (int e = kLakeE - 304; e <= kLakeE + 304; e += 4) {
      const double d = Depth(e, n);
      char line[64];
      snprintf(line, sizeof line, "%d %d %.3f %d\n", e, n, d < 0 ? -1.0 : d, Band(d));
      x << line;
    }
  if (!x) {
    if (error) *error = "cannot write expected.txt";
    return false;
  }
  return true;
}

}  // namespace lakecard
