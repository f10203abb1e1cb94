// The zero-line (Coastrim) shoreline reader (see the header). Card files are read field by field,
// little-endian; every count, offset and length from a card is checked against the reader's
// tables and the file's size before it is used.
#include "u_tvmslwrapper.h"

#include <lzo/lzo1x.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

#include "Utm.h"
#include "hp_path.h"
#include "l_bytes.h"
#include "l_utils.h"

// Turns raster tiles from a card into depth-0 points in three stages that share the one
// TvmSLWrapper state. Loading checks the set-up, grid and symbol files in a scratch CARD and
// copies them over only when all are good. Preparing turns a latitude/longitude box into a list of
// grid cells and reads the boxes of the tile sub-files. Getting the points then finds each listed
// cell's tile through its sub-file's index, expands it, classifies its pixels and converts the
// chosen ones back to positions. A load empties the tile list, so a prepare has to come between a
// load and a get.
constexpr S32 TILE_EXPANDED_BYTES = TVMSL_TILE_BYTES;  // 66614
constexpr S32 MAX_INDEX_LEVELS_FALLBACK = 1;
constexpr S32 LEVEL20_GRID = 12, LEVEL40_GRID = 11, LEVEL80_GRID = 10;

TvmSLWrapper_Struct TvmSLWrapper;

// Set once lzo_init has succeeded; a failed start is tried again at the next tile.
static BOOLEAN s_bHaveLZOInit;

// ---- Little helpers ----

static S32 s_s32(const U8* p) { return (S32)L_BYTES_u32GetLE(p); }
static S16 s_s16(const U8* p) { return (S16)L_BYTES_u16GetLE(p); }

// Builds the bits from the highest byte down, so the result does not depend on the machine's byte
// order; memcpy moves them into the double without an aliasing violation.
static double s_d64(const U8* p)
{
  U64 bits = 0;
  for (int i = 7; i >= 0; i--) bits = bits << 8 | p[i];
  double d;
  memcpy(&d, &bits, sizeof d);
  return d;
}

// Truncated to whole metres; out-of-range and NaN values go to the nearest end of S32.
static S32 s_metres(double d)
{
  // The negated test is also true for NaN, which gives 0; without it the cast below would be
  // undefined for NaN and for values too low for an S32.
  if (!(d > -2147483648.0)) return d != d ? 0 : INT32_MIN;
  if (d >= 2147483647.0) return INT32_MAX;
  return (S32)d;
}

// "<card dir>/<name>" into strTempPath; FALSE when it does not fit.
static BOOLEAN s_path(const char* pcName)
{
  // snprintf returns the length the whole name needs, so a result of the buffer size or more means
  // the path was cut short. The buffer is shared: each open overwrites the path of the one before.
  const int n = snprintf(TvmSLWrapper.strTempPath, sizeof TvmSLWrapper.strTempPath, "%s/%s",
                         TvmSLWrapper.strTvaleMapPath, pcName);
  return n > 0 && n < (int)sizeof TvmSLWrapper.strTempPath;
}

static FILE* s_open(const char* pcName)
{
  if (!s_path(pcName)) return nullptr;
  return fopen(HP_Path(TvmSLWrapper.strTempPath).c_str(), "rb");
}

static void s_close(void)
{
  if (TvmSLWrapper.ReadFile) fclose(TvmSLWrapper.ReadFile);
  TvmSLWrapper.ReadFile = nullptr;
}

static BOOLEAN s_exists(const char* pcName)
{
  FILE* f = s_open(pcName);
  if (!f) return FALSE;
  fclose(f);
  return TRUE;
}

// Leaves the file position at the end; s_readAt seeks from the start for each read, so its callers
// don't depend on the position.
static long s_fileSize(FILE* f)
{
  if (fseek(f, 0, SEEK_END) != 0) return -1;
  return ftell(f);
}

// Succeeds only when all n bytes arrive; after a short read the buffer may be partly overwritten
// and must not be used.
static BOOLEAN s_readAt(FILE* f, long lAt, U8* p, size_t n)
{
  return lAt >= 0 && fseek(f, lAt, SEEK_SET) == 0 && fread(p, 1, n, f) == n;
}

// ---- Loading a card ----

// What a load reads, kept apart until the whole card is good.
typedef struct {
  SETUPDATA SetupData;
  S32 nUTMZoneHemisphere;
  GRIDDEF GridDefs[TVMSL_MAX_GRIDS];
  S32 nNumGrids;
  S32 s32ZoomSL, s32ZoomSLIndex;
  double dResPixSL;
  S16 SymDep[TVMSL_MAX_SYMBOLS][2];
  S16 minsym, maxsym;
} CARD;

// Static rather than local because the symbol table alone takes 16 KB; it is cleared at the start
// of each load.
static CARD s_card;

static BOOLEAN s_readSetup(CARD* c)
{
  FILE* f = s_open("setup.bin");
  if (!f) return FALSE;
  // Five bytes more than the fixed part, because the length read tells which form of the file this
  // is.
  U8 b[TVMSL_SETUP_BYTES + 5];
  const size_t n = fread(b, 1, sizeof b, f);
  fclose(f);
  if (n < (size_t)TVMSL_SETUP_BYTES) return FALSE;
  c->SetupData.iUTMZone = s_s32(b);
  c->SetupData.iMaxDepthLayer = s_s32(b + 4);
  memcpy(c->SetupData.cMapPrefix, b + 8, sizeof c->SetupData.cMapPrefix);
  memcpy(c->SetupData.cCardName, b + 12, sizeof c->SetupData.cCardName);
  // The name fills its 12 bytes on the card and may lack an end, so the last byte is forced to
  // zero.
  c->SetupData.cCardName[sizeof c->SetupData.cCardName - 1] = '\0';
  const size_t extra = n - TVMSL_SETUP_BYTES;
  // The hemisphere word is optional. With 28 bytes read it starts at byte 24; with 29 it starts at
  // byte 25, after one skipped byte; any other length gives 1.
  c->nUTMZoneHemisphere = extra == 5 ? s_s32(b + TVMSL_SETUP_BYTES + 1)
                          : extra == 4 ? s_s32(b + TVMSL_SETUP_BYTES)
                                       : 1;
  return c->SetupData.iUTMZone >= 1 && c->SetupData.iUTMZone <= 60;
}

// Sub-file counts per level from the set-up's count; kept for the card's other readers.
static void U_TVMSLWRAPPER_vSetBinFileDepth(S32 n)
{
  memset(TvmSLWrapper.nFileLevels, 0, sizeof TvmSLWrapper.nFileLevels);
  // Works from the finest level down, dividing after levels 13 and 9 but never below 1. With n =
  // 8, levels 19 to 13 get 8, levels 12 to 9 get 2 and levels 8 to 2 get 1; levels 0 and 1 stay 0.
  for (S32 i = TVMSL_MAX_LEVELS - 1; i >= 2; i--) {
    TvmSLWrapper.nFileLevels[i] = n;
    if (i == 13) n = n / 4 > 0 ? n / 4 : 1;
    if (i == 9) n = n / 2 > 0 ? n / 2 : 1;
  }
}

// Puts the first two characters of the set-up's prefix before the rest of the name, so s_readSetup
// must have run on this CARD.
static BOOLEAN s_prefixedName(char* pcOut, size_t n, const char* pcRest, const CARD* c)
{
  const int k = snprintf(pcOut, n, "%c%c%s", c->SetupData.cMapPrefix[0], c->SetupData.cMapPrefix[1], pcRest);
  return k > 0 && (size_t)k < n;
}

static BOOLEAN s_readGrids(CARD* c)
{
  char name[32];
  if (!s_prefixedName(name, sizeof name, "grddef.bin", c)) return FALSE;
  FILE* f = s_open(name);
  if (!f) return FALSE;
  U8 b[TVMSL_GRIDDEF_BYTES];
  BOOLEAN ok = fread(b, 1, 4, f) == 4;
  const S32 count = ok ? s_s32(b) : 0;
  // grid 12 is the finest level's; more than the table holds is not a card of this kind
  ok = ok && count >= TVMSL_MIN_GRIDS && count <= TVMSL_MAX_GRIDS;
  // Each record is 44 bytes: nine 4-byte words, then the double at byte 36. The first short record
  // ends the loop and fails the load.
  for (S32 i = 0; ok && i < count; i++) {
    ok = fread(b, 1, sizeof b, f) == sizeof b;
    if (!ok) break;
    GRIDDEF* g = &c->GridDefs[i];
    S32* fields[] = {&g->GridID,    &g->GridMinX,   &g->GridMinY, &g->GridMaxX, &g->GridMaxY,
                     &g->GridWidth, &g->GridHeight, &g->nGridCol, &g->nGridRow};
    // The order of the pointers above is the order of the words in the file, not a free choice.
    for (int k = 0; k < 9; k++) *fields[k] = s_s32(b + 4 * k);
    g->MetersPerPixel = s_d64(b + 36);
  }
  fclose(f);
  c->nNumGrids = count;
  return ok;
}

// Picks the finest level the card has by looking for the first sub-file of each, finest first. The
// grid number and the resolution come from the table, not from the card's grid records.
static BOOLEAN U_TVMSLWRAPPER_bGetSLExtractionZoom(CARD* c)
{
  static const struct {
    const char* pcProbe;
    S32 s32Zoom, s32Grid;
    double dRes;
  } levels[] = {{"dq20A.bin", 20, LEVEL20_GRID, 0.78125},
                {"dq40A.bin", 40, LEVEL40_GRID, 1.5625},
                {"dq80A.bin", 80, LEVEL80_GRID, 3.125}};
  for (const auto& l : levels)
    if (s_exists(l.pcProbe)) {
      c->s32ZoomSL = l.s32Zoom, c->s32ZoomSLIndex = l.s32Grid, c->dResPixSL = l.dRes;
      return TRUE;
    }
  return FALSE;
}

// The grid in use must give cells: a zero size or count would divide by zero, and cell numbers
// must fit an S32.
static BOOLEAN s_gridUsable(const GRIDDEF* g)
{
  return g->GridWidth > 0 && g->GridHeight > 0 && g->nGridCol > 0 && g->nGridRow > 0 &&
         (S64)g->nGridCol * g->nGridRow <= INT32_MAX;
}

// Reads the depth pair of each symbol from minsym to maxsym, both included. With minsym -5 and
// maxsym 10 there are 16 pairs, and symbol 0 is at index 5; U_TVMSLWRAPPER_s32GetZeroDepthValue
// looks pairs up by the same subtraction.
static BOOLEAN U_TVMSLWRAPPER_bLoadSymList(CARD* c)
{
  char name[32];
  if (!s_prefixedName(name, sizeof name, "symls2.bin", c)) return FALSE;
  FILE* f = s_open(name);
  if (!f) return FALSE;
  U8 b[4];
  BOOLEAN ok = fread(b, 1, 4, f) == 4;
  c->minsym = s_s16(b), c->maxsym = s_s16(b + 2);
  // Computed in S32, since the span of two S16 values can exceed an S16; a maxsym below minsym
  // gives a count under 1 and is refused.
  const S32 count = (S32)c->maxsym - c->minsym + 1;
  ok = ok && count >= 1 && count < TVMSL_MAX_SYMBOLS;
  if (ok) {
    static U8 raw[TVMSL_MAX_SYMBOLS * 4];
    ok = fread(raw, 1, (size_t)count * 4, f) == (size_t)count * 4;
    for (S32 i = 0; ok && i < count; i++) {
      c->SymDep[i][0] = s_s16(raw + 4 * i);
      c->SymDep[i][1] = s_s16(raw + 4 * i + 2);
    }
  }
  fclose(f);
  return ok;
}

// Reads everything into s_card first and commits at the end. On failure only the directory has to
// be put back, because nothing else in TvmSLWrapper that describes the loaded card has been
// changed.
BOOLEAN U_TVMSLWRAPPER_bLoadDQCoastrimCardTvm(const char* strPath)
{
  if (!strPath) return FALSE;
  char dir[TVMSL_PATH_SIZE];
  // No separator is added, so "/mnt/mmc1/" gives "/mnt/mmc1/TvaleMap".
  const int n = snprintf(dir, sizeof dir, "%sTvaleMap", strPath);
  if (n <= 0 || n >= (int)sizeof dir) return FALSE;
  // the loaded card stays, its directory too, until this card proves good
  char before[TVMSL_PATH_SIZE];
  memcpy(before, TvmSLWrapper.strTvaleMapPath, sizeof before);
  // s_open builds its paths from this field, so the new directory must be in place before the
  // first read.
  memcpy(TvmSLWrapper.strTvaleMapPath, dir, sizeof dir);
  CARD* c = &s_card;
  memset(c, 0, sizeof *c);
  // The order matters: the set-up gives the file prefix that the grid and symbol names need, and
  // the zoom gives the grid number that is checked against the count before GridDefs is indexed
  // with it.
  if (!s_readSetup(c) || !s_readGrids(c) || !U_TVMSLWRAPPER_bGetSLExtractionZoom(c) ||
      c->s32ZoomSLIndex >= c->nNumGrids || !s_gridUsable(&c->GridDefs[c->s32ZoomSLIndex]) ||
      !U_TVMSLWRAPPER_bLoadSymList(c)) {
    memcpy(TvmSLWrapper.strTvaleMapPath, before, sizeof before);
    return FALSE;
  }
  TvmSLWrapper.SetupData = c->SetupData;
  TvmSLWrapper.nUTMZoneHemisphere = c->nUTMZoneHemisphere;
  memcpy(TvmSLWrapper.GridDefs, c->GridDefs, sizeof c->GridDefs);
  TvmSLWrapper.nNumGrids = c->nNumGrids;
  // The third prefix character codes the count as a letter: 'A' is 65 and gives 1, 'H' is 72 and
  // gives 8.
  U_TVMSLWRAPPER_vSetBinFileDepth(c->SetupData.cMapPrefix[2] - 64);
  memcpy(TvmSLWrapper.SymDep, c->SymDep, sizeof c->SymDep);
  TvmSLWrapper.minsym = c->minsym, TvmSLWrapper.maxsym = c->maxsym;
  TvmSLWrapper.s32ZoomSL = c->s32ZoomSL;
  TvmSLWrapper.s32ZoomSLIndex = c->s32ZoomSLIndex;
  TvmSLWrapper.dResPixSL = c->dResPixSL;
  TvmSLWrapper.nLengthTileDC = TILE_EXPANDED_BYTES;
  // The listed cells are numbers in the old card's grid and would name other places in the new
  // one.
  TvmSLWrapper.s32NumSLTiles = TvmSLWrapper.NumIndexBounds = 0;
  log_me("[%d]%s: DQ CQ card ok. %s,  m_nNumGrids: %d, Zoom: %d, Res: %f, minsym: %d, maxsym: %d, Nsym: %d \n",
         __LINE__, __func__, TvmSLWrapper.strTvaleMapPath, (int)c->nNumGrids, (int)c->s32ZoomSL, c->dResPixSL,
         (int)c->minsym, (int)c->maxsym, (int)(c->maxsym - c->minsym + 1));
  // Set last, after all the tables it vouches for have been filled.
  TvmSLWrapper.bHasTvmDQ = TRUE;
  return TRUE;
}

BOOLEAN U_TVMSLWRAPPER_bCoastrimSLAviable(void) { return TvmSLWrapper.bHasTvmDQ; }

BOOLEAN U_TVMSLWRAPPER_bInvalidateDQZeroCard(void)
{
  // Only the flag is cleared. The tables keep their old contents, so a function that reads them
  // has to test the flag first, as preparing, getting and reading a tile do.
  TvmSLWrapper.bHasTvmDQ = FALSE;
  return FALSE;
}

// ---- Listing tiles ----

static const GRIDDEF* s_grid(void) { return &TvmSLWrapper.GridDefs[TvmSLWrapper.s32ZoomSLIndex]; }

// Widens the box to take in one point. The separate tests, without else, let the first point set
// both ends of a box that starts inverted.
static void U_TVMSLWRAPPER_AddPointToMinMaxL(MNMXCORL* pBox, S32 x, S32 y)
{
  if (x < pBox->xmn) pBox->xmn = x;
  if (x > pBox->xmx) pBox->xmx = x;
  if (y < pBox->ymn) pBox->ymn = y;
  if (y > pBox->ymx) pBox->ymx = y;
}

// Uses the zone and hemisphere of the card instead of deriving them from the position, so that all
// points lie on the same plane as the card's grid. LLtoUTM takes the northing pointer before the
// easting one.
static void U_TVMSLWRAPPER_ConvertLL2UTM(double dLat, double dLong, double* pdEasting, double* pdNorthing)
{
  *pdEasting = *pdNorthing = 0.0;
  LLtoUTM(UTM_WGS84, dLat, dLong, pdNorthing, pdEasting, TvmSLWrapper.SetupData.iUTMZone, nullptr,
          TvmSLWrapper.nUTMZoneHemisphere);
}

static void U_TVMSLWRAPPER_ConvertUTM2LL(double dEasting, double dNorthing, double* pdLat, double* pdLong)
{
  *pdLat = *pdLong = 0.0;
  UTMtoLL(UTM_WGS84, dNorthing, dEasting, TvmSLWrapper.SetupData.iUTMZone, TvmSLWrapper.nUTMZoneHemisphere, pdLat,
          pdLong);
}

static S64 s_clamp(S64 v, S64 lo, S64 hi) { return v < lo ? lo : v > hi ? hi : v; }

// Lists the cells under the metre box as half-open column and row ranges. With GridMinX 1000,
// GridWidth 200 and x from 1450 to 1850, c0 is 450 / 200 = 2 and c1 is 850 / 200 + 1 = 5, so
// columns 2, 3 and 4 are taken. Clamping cuts the ranges to the grid, and a box far outside gives
// an empty one.
static void U_TVMSLWRAPPER_s32ComputeCellList2(void)
{
  const GRIDDEF* g = s_grid();
  const MNMXCORL* b = &TvmSLWrapper.shoreExtractGridBounds;
  // The subtraction is done in S64, because a corner set to an end of S32 would overflow it.
  const S64 c0 = s_clamp(((S64)b->xmn - g->GridMinX) / g->GridWidth, 0, g->nGridCol);
  const S64 c1 = s_clamp(((S64)b->xmx - g->GridMinX) / g->GridWidth + 1, 0, g->nGridCol);
  const S64 r0 = s_clamp(((S64)b->ymn - g->GridMinY) / g->GridHeight, 0, g->nGridRow);
  const S64 r1 = s_clamp(((S64)b->ymx - g->GridMinY) / g->GridHeight + 1, 0, g->nGridRow);
  S32 n = 0;
  for (S64 row = r0; row < r1 && n < TVMSL_MAX_TILES; row++)
    for (S64 col = c0; col < c1 && n < TVMSL_MAX_TILES; col++)
      TvmSLWrapper.s32CellIDArraySL[n++] = (S32)(row * g->nGridCol + col);
  TvmSLWrapper.s32NumSLTiles = n;
}

// Reads one 16-byte box per tile sub-file. The position in this list is the sub-file's letter, so
// record 0 belongs to A and record 2 to C; dropping or sorting entries would open the wrong files.
// A missing file leaves the count at 0, which makes the prepare fail.
static void U_TVMSLWRAPPER_bLoadIndex(void)
{
  TvmSLWrapper.s32NextSLTiles = 0;
  TvmSLWrapper.NumIndexBounds = 0;
  char name[32];
  snprintf(name, sizeof name, "%c%c%dX.bin", TvmSLWrapper.SetupData.cMapPrefix[0],
           TvmSLWrapper.SetupData.cMapPrefix[1], (int)TvmSLWrapper.s32ZoomSL);
  FILE* f = s_open(name);
  if (!f) return;
  U8 b[16];
  while (TvmSLWrapper.NumIndexBounds < TVMSL_MAX_SUBFILES && fread(b, 1, sizeof b, f) == sizeof b) {
    MNMXCORL* m = &TvmSLWrapper.IndexBounds[TvmSLWrapper.NumIndexBounds++];
    m->xmn = s_s32(b), m->ymn = s_s32(b + 4), m->xmx = s_s32(b + 8), m->ymx = s_s32(b + 12);
  }
  fclose(f);
}

// Stores the box that U_TVMSLWRAPPER_s32GetSL later filters points with, then fills the tile and
// sub-file lists. Both lists are emptied first, so after a failure no earlier area's tiles are
// left to be read.
BOOLEAN U_TVMSLWRAPPER_bPrepareSLTiling(double dLatMin, double dLatMax, double dLongMin, double dLongMax)
{
  TvmSLWrapper.dLoadLatMax = dLatMax, TvmSLWrapper.dLoadLatMin = dLatMin;
  TvmSLWrapper.dLoadLongMax = dLongMax, TvmSLWrapper.dLoadLongMin = dLongMin;
  // Starts inverted, with the minimums at the highest value and the maximums at the lowest, so the
  // first corner replaces all four.
  TvmSLWrapper.shoreExtractGridBounds = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  TvmSLWrapper.s32NumSLTiles = TvmSLWrapper.NumIndexBounds = 0;
  if (!TvmSLWrapper.bHasTvmDQ) return FALSE;
  // All four corners are needed: lines of latitude and longitude run at a slant to the metre grid,
  // so two opposite corners could miss part of the area.
  const double corners[4][2] = {{dLatMin, dLongMin}, {dLatMax, dLongMin}, {dLatMin, dLongMax}, {dLatMax, dLongMax}};
  for (const auto& c : corners) {
    double e, n;
    U_TVMSLWRAPPER_ConvertLL2UTM(c[0], c[1], &e, &n);
    U_TVMSLWRAPPER_AddPointToMinMaxL(&TvmSLWrapper.shoreExtractGridBounds, s_metres(e), s_metres(n));
  }
  U_TVMSLWRAPPER_s32ComputeCellList2();
  U_TVMSLWRAPPER_bLoadIndex();
  return TvmSLWrapper.NumIndexBounds > 0 && TvmSLWrapper.s32NumSLTiles > 0;
}

// ---- Reading one tile ----

typedef struct {
  // Wider than MNMXCORL because the grid origin plus many cell widths can pass the range of an
  // S32.
  S64 xmn, ymn, xmx, ymx;
} CELLBOX;

// Undoes the numbering of the cell list: in a grid of 50 columns cell 152 is column 152 % 50 = 2
// and row 152 / 50 = 3.
static CELLBOX U_TVMSLWRAPPER_GetCellBBox(S32 nCellID)
{
  const GRIDDEF* g = s_grid();
  const S64 col = nCellID % g->nGridCol, row = nCellID / g->nGridCol;
  CELLBOX b;
  b.xmn = g->GridMinX + col * g->GridWidth;
  b.ymn = g->GridMinY + row * g->GridHeight;
  b.xmx = b.xmn + g->GridWidth;
  b.ymx = b.ymn + g->GridHeight;
  return b;
}

// Boxes that merely touch count as overlapping. An extra match costs only a look into one more
// sub-file, as the index there decides whether the cell is present.
static BOOLEAN U_TVMSLWRAPPER_bInBounds(const MNMXCORL* m, const CELLBOX* b)
{
  return m->xmn <= b->xmx && b->xmn <= m->xmx && m->ymn <= b->ymx && b->ymn <= m->ymx;
}

// The three words used from the 24-byte header, at its bytes 8, 12 and 16.
typedef struct {
  S32 NumPerIndexRec, NumIndexLevs, FirstIndexLoc;
} GRIDFILEHEADER;

// The end header, before the trailer block when the file ends with one.
static BOOLEAN s_readFileHeader(FILE* f, long lSize, GRIDFILEHEADER* h)
{
  U8 b[TVMSL_FILE_HEADER_BYTES];
  // The header is found from the end of the file. In a file of 10000 bytes it starts at 9976, or
  // at 9708 when the 268-byte trailer follows it. A file too short gives a negative position,
  // which s_readAt refuses.
  long at = lSize - TVMSL_FILE_HEADER_BYTES;
  if (lSize >= 12 && s_readAt(f, lSize - 12, b, 12) && s_s32(b + 4) == TVMSL_TRAILER_MARKER && s_s32(b + 8) == -1)
    at = lSize - TVMSL_TRAILER_BYTES - TVMSL_FILE_HEADER_BYTES;
  if (!s_readAt(f, at, b, sizeof b)) return FALSE;
  h->NumPerIndexRec = s_s32(b + 8);
  h->NumIndexLevs = s_s32(b + 12);
  h->FirstIndexLoc = s_s32(b + 16);
  // Allows at most 64 entries, so that a block of 64 + 1 records of 8 bytes, 520 in all, just fits
  // the buffer in s_findInIndex.
  return h->NumPerIndexRec >= 1 && h->NumPerIndexRec < TVMSL_MAX_INDEX_RECS;  // with the level's own record
}

// Walks the index levels; the location of the cell's record chain, -1 when the sub-file has none.
static long s_findInIndex(FILE* f, long lSize, const GRIDFILEHEADER* h, S32 nCellID)
{
  U8 b[TVMSL_MAX_INDEX_RECS * 8];
  // A block on disk has one record more than the entries searched; the step to the next block has
  // to count it.
  const long block = 8L * (h->NumPerIndexRec + 1);
  long at = h->FirstIndexLoc, loc = -1;
  // no index has more levels than blocks fit the file: a looping index ends too
  const long maxLevels = lSize / block > 0 ? lSize / block : MAX_INDEX_LEVELS_FALLBACK;
  for (long lev = 0; lev < h->NumIndexLevs && lev < maxLevels; lev++) {
    // The block must lie wholly inside the file, since its location came from the card.
    if (at < 0 || at > lSize - block || !s_readAt(f, at, b, (size_t)block)) return -1;
    // Entries are taken to be in rising order of cell number, so a first entry above the wanted
    // cell means the cell is not below this block.
    if (s_s32(b) > nCellID) return -1;
    long found = -1;
    for (S32 k = 0; k < h->NumPerIndexRec; k++) {
      const S32 recLoc = s_s32(b + 8 * k + 4);
      if (recLoc < 0) break;
      // Keeps the last entry that is not above the cell: with entries 0, 100 and 200, cell 152
      // follows the one for 100. That location is the next level's block or, after the last level,
      // the start of the record chain.
      if (s_s32(b + 8 * k) <= nCellID) found = recLoc;
    }
    // a level without a location keeps the one before and goes on with the block after it
    if (found >= 0) loc = at = found;
    else at += block;
    if (loc < 0) return -1;
  }
  return loc;
}

// From the chain's location: the cell's compressed tile into pTileCompressed; its length, 0 when
// not there or too long.
static S32 s_readFromChain(FILE* f, long lSize, long loc, S32 nCellID)
{
  U8 b[8];
  // Each record is a cell number, a length and then that many bytes. A step is at least 8 bytes
  // forward, because a negative length ends the search, so the walk always finishes.
  while (loc >= 0 && loc <= lSize - 8 && s_readAt(f, loc, b, sizeof b)) {
    const S32 id = s_s32(b), length = s_s32(b + 4);
    if (length < 0) return 0;
    if (id == nCellID) {
      // A tile longer than the buffer is refused before any byte of it is read.
      if (length > TVMSL_BUFFER_BYTES || !s_readAt(f, loc + 8, TvmSLWrapper.pTileCompressed, (size_t)length))
        return 0;
      return length;
    }
    loc += 8L + length;
  }
  return 0;
}

// Tries each sub-file whose box meets the cell, since boxes may overlap, and stops at the first
// that yields data. A sub-file that can't be opened or has a bad header is passed over in favour
// of the next.
S32 U_TVMSLWRAPPER_s32GetTvmTile(S32 nCellID)
{
  if (!TvmSLWrapper.bHasTvmDQ || nCellID < 0) return 0;
  const CELLBOX cell = U_TVMSLWRAPPER_GetCellBBox(nCellID);
  for (S32 i = 0; i < TvmSLWrapper.NumIndexBounds; i++) {
    if (!U_TVMSLWRAPPER_bInBounds(&TvmSLWrapper.IndexBounds[i], &cell)) continue;
    char name[32];
    // With prefix "dq", level 20 and i = 0 this gives "dq20A.bin". The letters can't run past T,
    // because at most 20 boxes are kept.
    snprintf(name, sizeof name, "%c%c%d%c.bin", TvmSLWrapper.SetupData.cMapPrefix[0],
             TvmSLWrapper.SetupData.cMapPrefix[1], (int)TvmSLWrapper.s32ZoomSL, 'A' + (int)i);
    TvmSLWrapper.ReadFile = s_open(name);
    if (!TvmSLWrapper.ReadFile) continue;
    FILE* f = TvmSLWrapper.ReadFile;
    const long size = s_fileSize(f);
    GRIDFILEHEADER h;
    S32 length = 0;
    if (size > 0 && s_readFileHeader(f, size, &h)) {
      const long loc = s_findInIndex(f, size, &h, nCellID);
      if (loc >= 0) length = s_readFromChain(f, size, loc, nCellID);
    }
    // Reached whether or not the tile was found, so the file is closed before the next one is
    // opened and before returning.
    s_close();
    if (length > 0) {
      TvmSLWrapper.nLengthTileC = length;
      return length;
    }
  }
  return 0;
}

// ---- Getting shoreline soundings ----

// Both decoding steps into pTile; FALSE unless they give exactly one expanded tile.
static BOOLEAN s_expandTile(S32 s32Length)
{
  if (!s_bHaveLZOInit) s_bHaveLZOInit = lzo_init() == LZO_E_OK;
  if (!s_bHaveLZOInit) return FALSE;
  // Going in, n is the room offered to the decompressor; coming out, it is the number of bytes
  // produced.
  lzo_uint n = TILE_EXPANDED_BYTES;
  if (lzo1x_decompress_safe(TvmSLWrapper.pTileCompressed, (lzo_uint)s32Length, TvmSLWrapper.pTileTemp, &n,
                            nullptr) != LZO_E_OK ||
      n == 0)
    return FALSE;
  const U8* in = TvmSLWrapper.pTileTemp;
  size_t at = 0, out = 0;
  while (at < n) {
    // The LZO output is itself run-length coded by a signed count. A positive count copies that
    // many bytes: 3, a, b, c gives a, b, c. Otherwise the next byte is repeated: 0xFC is -4, so
    // 0xFC, 7 gives four 7s. Zero uses up its byte and writes nothing.
    const S32 k = (S8)in[at++];
    if (k > 0) {
      if (at + (size_t)k > n || out + (size_t)k > (size_t)TILE_EXPANDED_BYTES) return FALSE;
      memcpy(TvmSLWrapper.pTile + out, in + at, (size_t)k);
      at += (size_t)k, out += (size_t)k;
    } else {
      if (at >= n || out + (size_t)-k > (size_t)TILE_EXPANDED_BYTES) return FALSE;
      memset(TvmSLWrapper.pTile + out, in[at++], (size_t)-k);
      out += (size_t)-k;
    }
  }
  // a short tile would leave pixels of the tile before
  return out == (size_t)TILE_EXPANDED_BYTES;
}

static const U8* s_palette(S32 i) { return TvmSLWrapper.pTile + TVMSL_TILE_HEADER_BYTES + 4 * i; }

// Finds the palette index that draws the zero-depth line. An entry with blue 254 or 255 holds a
// symbol number in green and red: green 128 and red 5 give 128 * 256 + 5 - 32768 = 5. The first
// symbol whose two depths are both 0 wins.
static S32 U_TVMSLWRAPPER_s32GetZeroDepthValue(void)
{
  for (S32 i = 0; i < 256; i++) {
    const U8* p = s_palette(i);  // blue, green, red, reserved
    if ((p[0] != 254 && p[0] != 255) || (p[1] == 255 && p[2] == 255)) continue;
    const S32 s = p[1] * 256 + p[2] - 32768;
    if (s < TvmSLWrapper.minsym || s > TvmSLWrapper.maxsym) continue;
    const S16* d = TvmSLWrapper.SymDep[s - TvmSLWrapper.minsym];
    if (d[0] == 0 && d[1] == 0) return i;
  }
  // No pixel byte can equal -1, so a tile without such an entry simply gets no line pixels.
  return -1;
}

static S32 U_TVMSLWRAPPER_s32CoastrimWaterValue(void)
{
  for (S32 i = 0; i < 256; i++) {
    const U8* p = s_palette(i);
    if (p[0] == TVMSL_WATER_BLUE && p[1] == TVMSL_WATER_GREEN && p[2] == TVMSL_WATER_RED) return i;
  }
  return -1;
}

// Only CLASS_OTHER is ever turned into CLASS_BAND, so line and water pixels keep their class
// whatever the order of marking.
enum { CLASS_OTHER = 0, CLASS_LINE = 1, CLASS_WATER = 2, CLASS_BAND = 3 };

// Pixel classes in pTileTemp, stored order (bottom row first): the line, water, the band of w
// pixels around the line and along the tile's edges.
static void s_classify(S32 w)
{
  const S32 side = TVMSL_TILE_SIDE;
  const S32 zero = U_TVMSLWRAPPER_s32GetZeroDepthValue(), water = U_TVMSLWRAPPER_s32CoastrimWaterValue();
  // Reuses the buffer that held the half-decoded tile, so this must run after s_expandTile has
  // finished, and the classes last only until the next tile is expanded.
  U8* c = TvmSLWrapper.pTileTemp;
  const U8* px = TvmSLWrapper.pTile + TVMSL_TILE_PIXELS_AT;
  for (S32 i = 0; i < side * side; i++) c[i] = px[i] == zero ? CLASS_LINE : px[i] == water ? CLASS_WATER : CLASS_OTHER;
  for (S32 r = 0; r < side; r++)
    for (S32 x = 0; x < side; x++) {
      if (c[r * side + x] != CLASS_LINE) continue;
      // The window is cut at the tile's edges, so a line pixel at column 0 doesn't mark the end of
      // the row before.
      for (S32 rr = r - w > 0 ? r - w : 0; rr <= r + w && rr < side; rr++)
        for (S32 xx = x - w > 0 ? x - w : 0; xx <= x + w && xx < side; xx++)
          if (c[rr * side + xx] == CLASS_OTHER) c[rr * side + xx] = CLASS_BAND;
    }
  // each edge: (start pixel, step along the edge, step inward)
  const S32 edges[4][3] = {{0, 1, side}, {(side - 1) * side, 1, -side}, {0, side, 1}, {side - 1, side, -1}};
  for (const auto& e : edges)
    for (S32 k = 0; k < side; k++) {
      const S32 first = e[0] + k * e[1];
      // Going inward stops at the first pixel that already has a class, so the edge band never
      // crosses a line or water.
      for (S32 d = 0; d <= w && c[first + d * e[2]] == CLASS_OTHER; d++) c[first + d * e[2]] = CLASS_BAND;
    }
}

typedef struct {
  double dBase, dKx, dKy;
} LINEAR;

// Fits a plane to the four corner values, so that a pixel's value is dBase + x * dKx + y * dKy,
// with y counted down from the top. Corners lie on the tile's outer edges and results on pixel
// centres: with 0 at the left and 256 at the right, dKx is 1 and dBase 128 - 127.5 = 0.5, so x = 0
// gives 0.5 and x = 255 gives 255.5.
static LINEAR s_linear(double ul, double ur, double ll, double lr)
{
  LINEAR l;
  l.dKx = ((ur + lr) - (ul + ll)) / 512.0;
  l.dKy = ((ll + lr) - (ul + ur)) / 512.0;
  l.dBase = (ul + ur + ll + lr) / 4.0 - 127.5 * l.dKx - 127.5 * l.dKy;
  return l;
}

// Writes the line and band pixels of the listed tiles as points, filtered by the box from the last
// prepare. The list isn't used up: another call starts again at its first tile and gives the same
// points. A tile that can't be read or expanded is skipped without ending the call.
S32 U_TVMSLWRAPPER_s32GetSL(double* pdAddLat, double* pdAddLong, float* pfAddDpt, float* pfAddBT, S32 s32AddIndex,
                            S32 s32AddBufferSize)
{
  const S32 room = s32AddBufferSize - s32AddIndex;
  if (!TvmSLWrapper.bHasTvmDQ || room <= 0 || s32AddIndex < 0 || !pdAddLat || !pdAddLong || !pfAddDpt || !pfAddBT)
    return 0;
  // The band is 1 pixel wide at level 20, 2 at level 40 and 3 at level 80.
  const S32 w = TvmSLWrapper.s32ZoomSL == 20 ? 1 : TvmSLWrapper.s32ZoomSL == 40 ? 2 : 3;
  const GRIDDEF* g = s_grid();
  S32 count = 0;
  for (S32 t = 0; t < TvmSLWrapper.s32NumSLTiles && t < TVMSL_MAX_TILES; t++) {
    const S32 cell = TvmSLWrapper.s32CellIDArraySL[t];
    const S32 length = U_TVMSLWRAPPER_s32GetTvmTile(cell);
    if (length <= 0 || !s_expandTile(length)) continue;
    const double west = g->GridMinX + (double)(cell % g->nGridCol) * g->GridWidth;
    const double south = g->GridMinY + (double)(cell / g->nGridCol) * g->GridHeight;
    double lat[4], lon[4];  // upper-left, upper-right, lower-right, lower-left
    U_TVMSLWRAPPER_ConvertUTM2LL(west, south + g->GridHeight, &lat[0], &lon[0]);
    U_TVMSLWRAPPER_ConvertUTM2LL(west + g->GridWidth, south + g->GridHeight, &lat[1], &lon[1]);
    U_TVMSLWRAPPER_ConvertUTM2LL(west + g->GridWidth, south, &lat[2], &lon[2]);
    U_TVMSLWRAPPER_ConvertUTM2LL(west, south, &lat[3], &lon[3]);
    // s_linear wants lower-left before lower-right, while the arrays run clockwise, hence index 3
    // before 2.
    const LINEAR la = s_linear(lat[0], lat[1], lat[3], lat[2]), lo = s_linear(lon[0], lon[1], lon[3], lon[2]);
    s_classify(w);
    const U8* c = TvmSLWrapper.pTileTemp;
    for (S32 r = 0; r < TVMSL_TILE_SIDE; r++)
      for (S32 x = 0; x < TVMSL_TILE_SIDE; x++) {
        const U8 k = c[r * TVMSL_TILE_SIDE + x];
        if (k != CLASS_LINE && k != CLASS_BAND) continue;
        // Rows are stored bottom first and the linear form counts from the top, so row 0 becomes y
        // = 255.
        const S32 y = TVMSL_TILE_SIDE - 1 - r;
        const double dLat = la.dBase + x * la.dKx + y * la.dKy, dLong = lo.dBase + x * lo.dKx + y * lo.dKy;
        // Written as a negated "inside" test so that a position that is NaN is dropped too.
        if (!(dLat >= TvmSLWrapper.dLoadLatMin && dLat <= TvmSLWrapper.dLoadLatMax &&
              dLong >= TvmSLWrapper.dLoadLongMin && dLong <= TvmSLWrapper.dLoadLongMax))
          continue;
        const S32 at = s32AddIndex + count;
        pdAddLat[at] = dLat, pdAddLong[at] = dLong, pfAddDpt[at] = 0.0f, pfAddBT[at] = -1.0f;
        // Tested after the write: room is at least 1 on entry, so the first point always fits.
        if (++count >= room) {
          log_me("[%d]%s:max no points reached! exiting! \n", __LINE__, __func__);
          return count;
        }
      }
  }
  return count;
}
