// The colour scheme, depth-symbol table, parameters and depth-label texts of the lake-map library.
#include "TvmColors.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ChartLibInt.h"
#include "ClMalloc.h"
#include "PalBitmap.h"
#include "TvmConvert.h"
#include "TvmFileIo.h"
#include "TvmTiles.h"
#include "l_utils.h"

// Turns palette codes into display colours and depth values into label text, under settings held
// in globals. ConvertVeltrColors passes each entry to s_convert, which finds a code's depths with
// TVMSymbolOf, adds DepthOffset, and picks a fixed colour or asks DepthColor for one.
// LoadQZSymList fills the symbol table and LoadQZParms overrides settings from the card's text
// file, so both must run before palettes of that card are converted.
S32 g_eLayerType, g_bRenderingOverlay, g_eUnitType, isMetricEncoded;
FTC_CONTOUR* CorvioCreateSelectionImage;

S32 AllowDbug;
S32 ChartTextSize, CityTextSize, LakeTextSize;
S32 ChartTextColor, CityTextColor, LakeTextColor;
CL_RGBQUAD HazardDepthColor, DepthOffsetColor, StandardResColor, VavazuColor;
S32 MAX_CHARTOBJECT_SCALE, MAX_CHARTTEXT_SCALE, MIN_LAKENAME_TEXT_SCALE, MIN_CITY_TEXT_SCALE;
S32 MAX_CONTOURLINE_SCALE, MAX_CONTOURTEXT_SCALE;
S32 FlipText = 1;
S32 DepthOffset, DepthFactor = 1, ShowHazardAreas, HazardDepth, HighlightDepthRange;
S16 minsym, maxsym = -1;
static SYMDEP s_SymDep[SYMDEP_MAX];

static const CL_RGBQUAD HIGHLIGHT = {0, 243, 8, 0}, WATER = {255, 180, 180, 0}, KEY = {255, 0, 255, 0},
                        BLACK = {0, 0, 0, 0};

// Blue sits in the low byte, so {240, 240, 0, 0} becomes 0x0000F0F0; the constants in s_convert
// rely on this order.
static U32 s_value(const CL_RGBQUAD& q) { return q.rgbBlue | (U32)q.rgbGreen << 8 | (U32)q.rgbRed << 16; }
static CL_RGBQUAD s_quad(U32 v) { return {(U8)v, (U8)(v >> 8), (U8)(v >> 16), 0}; }

void TVMResetParmsForTest(void)
{
  AllowDbug = 0;
  READ_BUFFER_SIZE = 1048576;
  SameDepthFilterBase = 300;
  DiffDepthFilterBase = 48;
  ChartTextSize = 14;
  CityTextSize = 16;
  LakeTextSize = 14;
  ChartTextColor = ClPackColor(0, 0, 0);
  CityTextColor = ClPackColor(112, 112, 112);
  LakeTextColor = ClPackColor(0, 0, 255);
  HazardDepthColor = {5, 0, 236, 0};
  DepthOffsetColor = {99, 165, 178, 0};
  StandardResColor = {229, 196, 106, 0};
  VavazuColor = {255, 128, 0, 0};
  MAX_CHARTOBJECT_SCALE = 10;
  MAX_CHARTTEXT_SCALE = 20;
  MIN_LAKENAME_TEXT_SCALE = 10;
  MIN_CITY_TEXT_SCALE = 20;
  MAX_CONTOURLINE_SCALE = 10;
  MAX_CONTOURTEXT_SCALE = 5;
}

namespace {
// The static object sets the defaults at program start. The two filter bases live in
// TvmConvert.cpp with constant initialisers, which take effect earlier and so cannot overwrite
// them.
struct Defaults {
  Defaults() { TVMResetParmsForTest(); }
} s_defaults;
}  // namespace

// Before a table is loaded minsym is 0 and maxsym -1, so no code matches. A table for codes 100 to
// 140 keeps code 103 at index 3.
const SYMDEP* TVMSymbolOf(int code)
{
  if (code < minsym || code > maxsym || code - minsym >= SYMDEP_MAX) return nullptr;
  return &s_SymDep[code - minsym];
}

// The factor scales the depth before shading: 1 multiplies by 4, 3 by 2, 4 leaves it and 5 halves
// it. Depth 10 at factor 1 gives 40, so green and red become 255 - 80 = 175 under full blue. The
// cap at 127 gives the darkest value, 1, reached from depth 32 at that factor.
U32 ColorOfDepth(int f0)
{
  S64 f;
  if (DepthFactor <= 3) f = (S64)f0 * (5 - DepthFactor);
  else if (DepthFactor == 4) f = f0;
  else f = f0 / (DepthFactor - 3);
  S64 k = f / 2 * 2;
  if (k > 127) k = 127;
  const U8 v = (U8)((255 - 2 * k) & 0xFF);
  return s_value({255, v, v, 0});
}

// Both band comparisons are strict, so a band that only touches the highlight range stays plain:
// with h 10 and r 2, 12 to 14 is out and 11 to 13 is in. With e at 0 depths get no shade, only the
// water colour or the highlight.
U32 DepthColor(int low, int high, int h, int r, int e)
{
  const bool o2 = g_bRenderingOverlay && g_eLayerType == 2;
  const U32 water = o2 ? s_value(KEY) : s_value(WATER);
  const bool inBand = (S64)low < (S64)h + r && (S64)high > (S64)h - r;
  if (e == 0) return h != 0 && r != 0 && inBand ? s_value(HIGHLIGHT) : water;
  const U32 shade = o2 ? s_value(KEY) : ColorOfDepth((int)(((S64)low + high) / 2));
  if (h == 0) return shade;
  // With r at 0 a single line at h fails the strict band test (10 < 10), so it needs its own case.
  if (r == 0 && low == h && high == h) return s_value(HIGHLIGHT);
  return inBand ? s_value(HIGHLIGHT) : shade;
}

static CL_RGBQUAD s_convert(const CL_RGBQUAD& c)
{
  const bool o = g_bRenderingOverlay != 0, t12 = g_eLayerType == 1 || g_eLayerType == 2, t2 = g_eLayerType == 2;
  const U32 v = s_value(c) | (U32)c.rgbReserved << 24;
  if (o && c.rgbReserved == 1) return KEY;
  // These two codes have a blue below 254, so they must be tested before the branch that treats
  // such entries as plain colours.
  if (v == 0x0000F0F0u) return t2 && o ? KEY : StandardResColor;
  if (v == 0x000080FBu) return t2 && o ? KEY : VavazuColor;
  if (c.rgbBlue < 254) {
    if (c.rgbBlue == 82 && c.rgbGreen == 124 && c.rgbRed == 255) return c;
    return t12 && o ? KEY : c;
  }
  if (c.rgbGreen == 255 && c.rgbRed == 255) return t12 && o ? KEY : c;
  // Green and red form a 16-bit code with 32768 added: green 128 and red 5 give 32773, which is
  // symbol 5.
  const SYMDEP* s = TVMSymbolOf(c.rgbGreen * 256 + c.rgbRed - 32768);
  if (!s) return c;
  if (s->d1 != 0) {
    const int low = s->d0 + DepthOffset, high = s->d1 + DepthOffset;
    if (low < 0 || high < 0) return t2 && o ? KEY : DepthOffsetColor;
    if (ShowHazardAreas && (low < HazardDepth || high < HazardDepth)) return HazardDepthColor;
    return s_quad(DepthColor(low, high, HighlightDepth, HighlightDepthRange, ShowDepthColors));
  }
  const int b = s->d0 + DepthOffset;
  if (ShowContourLines != 0) {
    // highlight depth 0 is no highlight, as in DepthColor: the line at 0 stays black
    if (HighlightDepth != 0 && b == HighlightDepth && HighlightDepthRange == 0) return HIGHLIGHT;
    if (b < 0) return DepthOffsetColor;
    // A setting above 1 keeps black lines only at multiples of the setting minus 1: with 6, the
    // line at 10 is black and the one at 12 takes the colour of its depth.
    if (ShowContourLines > 1 && b % (ShowContourLines - 1) != 0)
      return s_quad(DepthColor(b, b, HighlightDepth, HighlightDepthRange, ShowDepthColors));
    return BLACK;
  }
  if (b < 0) return t2 && o ? KEY : DepthOffsetColor;
  if (ShowHazardAreas && b < HazardDepth) return HazardDepthColor;
  return s_quad(DepthColor(b, b, HighlightDepth, HighlightDepthRange, ShowDepthColors));
}

// Colours replace the codes in place, so rendering with other settings has to start from the
// undecoded palette again. The reserved byte, which s_convert reads as a flag, is left as it was.
int ConvertVeltrColors(int count, CL_RGBQUAD palette[])
{
  if (g_eLayerType == 3) return 1;
  if (count > 256) count = 256;
  for (int i = 0; i < count; ++i) {
    const CL_RGBQUAD c = s_convert(palette[i]);
    palette[i].rgbBlue = c.rgbBlue;
    palette[i].rgbGreen = c.rgbGreen;
    palette[i].rgbRed = c.rgbRed;
  }
  return 1;
}

// "4.0" is drawn as "4": a three-character result ending in '0' keeps its first character.
static void s_oneDecimal(char* text, int size, double x)
{
  snprintf(text, (size_t)size, "%.1f", x);
  if (strlen(text) == 3 && text[2] == '0') text[1] = 0;
}

// Metric cards store quarter metres: in unit 1, 8 gives "2", 10 gives "2.5" and 9 gives "2.25".
// Other cards store whole feet: 30 gives "30" in unit 0 and "9.1" in unit 1.
void TVMDepthLabelText(int value, char* text, int size)
{
  if (size <= 0) return;
  text[0] = 0;
  if (isMetricEncoded) {
    if (g_eUnitType == 1) {
      if (value % 4 == 0) snprintf(text, (size_t)size, "%i", value / 4);
      else if (value % 4 == 2) snprintf(text, (size_t)size, "%.1f", value * 0.25);
      else snprintf(text, (size_t)size, "%.2f", value * 0.25);
    } else if (g_eUnitType == 2) {
      s_oneDecimal(text, size, value * 0.25 * 0.5470160377285899);
    } else {
      s_oneDecimal(text, size, value * 0.25 * 3.2808398544653277);
    }
    return;
  }
  if (g_eUnitType == 0) {
    snprintf(text, (size_t)size, "%i", value);
    return;
  }
  const float x = (float)(value * 0.3048f);
  if (g_eUnitType == 1) s_oneDecimal(text, size, x);
  else if (g_eUnitType == 2) s_oneDecimal(text, size, x * 0.5470160377285899);
  else s_oneDecimal(text, size, x * 3.2808398544653277);
}

static bool s_readSymbols(const char* dir, const char* name, bool wide)
{
  char file[32], path[TVM_PATH_LEN];
  snprintf(file, sizeof file, "%s%s", MapPrefix, name);
  if (!TVMMakePath(path, dir, file)) return false;
  FILE* f = db_fopen2(path, "rb");
  if (!f) return false;
  const S16 lo = cl_freadS16(f), hi = cl_freadS16(f);
  const int n = hi - lo + 1, entry = wide ? 4 : 2;
  const long length = TVMFileLength(f);
  // A negative length skips the size test; the byte count returned by db_fread then decides.
  const bool fits = n >= 1 && n <= (wide ? SYMDEP_MAX : SYMLST_MAX) && (length < 0 || 4 + (long)n * entry <= length);
  U8* raw = fits ? (U8*)cl_malloc((unsigned)(n * entry)) : nullptr;
  const bool ok = raw && db_fread(raw, 1, n * entry, f) == n * entry;
  db_fclose(f);
  if (ok) {
    minsym = lo;
    maxsym = hi;
    for (int i = 0; i < n; ++i)
      s_SymDep[i] = wide ? SYMDEP{ClGetS16(raw + 4 * i), ClGetS16(raw + 4 * i + 2)}
                         : SYMDEP{(S16)raw[2 * i], (S16)raw[2 * i + 1]};
  } else {
    log_me("lake card: depth-symbol table %s refused", name);
  }
  if (raw) cl_free(raw);
  return true;  // the file existed; a table that does not fit leaves the previous one
}

int LoadQZSymList(const char* dir)
{
  // The wide table wins whenever its file opens, even if its content is refused. The narrow one,
  // whose depths are unsigned bytes up to 255, is tried only when the wide file cannot be opened.
  if (s_readSymbols(dir, "symls2.bin", true)) return 1;
  return s_readSymbols(dir, "symlst.bin", false) ? 1 : 0;
}

// The first match anywhere in the text counts, also inside a longer word, so a new key must not be
// the tail of another key.
static const char* s_after(const char* text, const char* key)
{
  const char* p = strstr(text, key);
  return p ? p + strlen(key) : nullptr;
}

static void s_number(const char* text, const char* key, S32* out)
{
  if (const char* p = s_after(text, key)) {
    char* end;
    const long v = strtol(p, &end, 10);
    if (end != p) *out = (S32)v;
  }
}

// Base 0 also accepts hex such as 0x10. strtol skips only white space, so a comma between the
// numbers ends the list and the setting stays as it was.
static bool s_three(const char* text, const char* key, long v[3])
{
  const char* p = s_after(text, key);
  if (!p) return false;
  int n = 0;
  for (; n < 3; ++n) {
    char* end;
    v[n] = strtol(p, &end, 0);
    if (end == p) break;
    p = end;
  }
  return n == 3;
}

// The order in the file is blue, green, red: "HDC=5 0 236" is a strong red.
static void s_depthColour(const char* text, const char* key, CL_RGBQUAD* out)
{
  long v[3];
  if (s_three(text, key, v)) *out = {(U8)v[0], (U8)v[1], (U8)v[2], 0};
}

static void s_textColour(const char* text, const char* key, S32* out)
{
  long v[3];
  if (s_three(text, key, v)) *out = (S32)(v[0] + v[1] * 256 + v[2] * 65536);
}

int LoadQZParms(const char* dir)
{
  char path[TVM_PATH_LEN];
  if (!TVMMakePath(path, dir, "QZParm.txt")) return 0;
  FILE* f = db_fopen(path, "rb");
  if (!f) return 0;
  long length = -1;
  if (fseek(f, 0, SEEK_END) == 0) length = ftell(f);
  char* text = length >= 0 && length < ClFreeMemorySize() - 2 ? (char*)cl_malloc((unsigned)length + 2) : nullptr;
  const bool ok = text && fseek(f, 0, SEEK_SET) == 0 && (long)fread(text, 1, (size_t)length, f) == length;
  db_fclose(f);
  if (!ok) {
    if (text) cl_free(text);
    return 0;
  }
  text[length] = 0;
  s_number(text, "DBUG=", &AllowDbug);
  s_number(text, "READBUF=", &READ_BUFFER_SIZE);
  // The current value goes in first, so a text without IMAGEBUF= hands the same number back to the
  // setter.
  S32 imageBuf = ImageTileBufferEntriesWanted();
  s_number(text, "IMAGEBUF=", &imageBuf);
  SetImageTileBufferEntriesWanted(imageBuf);
  s_number(text, "SDF=", &SameDepthFilterBase);
  s_number(text, "DDF=", &DiffDepthFilterBase);
  s_number(text, "CHARTTS=", &ChartTextSize);
  s_number(text, "CITYTS=", &CityTextSize);
  s_number(text, "LAKETS=", &LakeTextSize);
  s_textColour(text, "CHARTTC=", &ChartTextColor);
  s_textColour(text, "CITYTC=", &CityTextColor);
  s_textColour(text, "LAKETC=", &LakeTextColor);
  s_depthColour(text, "HDC=", &HazardDepthColor);
  s_depthColour(text, "DOC=", &DepthOffsetColor);
  s_depthColour(text, "SRC=", &StandardResColor);
  s_depthColour(text, "PMC=", &VavazuColor);
  s_number(text, "MXCOS=", &MAX_CHARTOBJECT_SCALE);
  s_number(text, "MXCTS=", &MAX_CHARTTEXT_SCALE);
  s_number(text, "MNLTS=", &MIN_LAKENAME_TEXT_SCALE);
  s_number(text, "MNCTYTS=", &MIN_CITY_TEXT_SCALE);
  s_number(text, "MXCTLS=", &MAX_CONTOURLINE_SCALE);
  s_number(text, "MXCTTS=", &MAX_CONTOURTEXT_SCALE);
  cl_free(text);
  return 1;
}
