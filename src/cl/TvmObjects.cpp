// Chart objects, names and texts of a lake-map card (see TvmObjects.h).
#include "TvmObjects.h"

#include <stdlib.h>
#include <string.h>

#include "ClMalloc.h"
#include "PalBitmap.h"
#include "TvmConvert.h"
#include "TvmFileIo.h"
#include "l_utils.h"

// Reads records out of the card's cell files and hands them to the caller as heap records.
// TVMBeginEnumObjects opens the file for a type and sets up a square and a walk over it;
// TVMEnumNextObject and TVMEnumNextName then pull one cell block at a time through TVMCellNext,
// which finds blocks with TVMCellSearch, and decode, filter and copy the records.
// TVMEndEnumObjects has to follow, since it closes the file and frees the current block. The grid
// variables set by SetGridVals are shared, and so is s_text, which GetObjectText leaves open after
// a failed lookup and closes after a successful one.
S32 MinPopulation, MaxNamesPerTile, WantExtendedText;
static CELLWALK s_text;  // "text.bin", kept open between extended-text reads
// Bounds the steps of a whole walk, as CELLWALK keeps its count between calls, so that a huge
// square over a sparse file still comes to an end.
static const S32 MAX_CELL_STEPS = 4000000;

// ---- cell files

static long s_length(FILE* f)
{
  const long known = TVMFileLength(f);
  if (known >= 0) return known;
  long n = -1;
  if (fseek(f, 0, SEEK_END) == 0) n = ftell(f);
  return n;
}

// The length and the header at the end of an open cell file; false when it is cut short or its
// index has more levels or entries than the file can hold.
static bool s_readHeader(CELLWALK* w)
{
  w->fileLength = s_length(w->file);
  U8 t[CELL_HEADER_SIZE];
  if (w->fileLength < CELL_HEADER_SIZE || db_fseek(w->file, -CELL_HEADER_SIZE, SEEK_END) != 0 ||
      db_fread(t, 8, CELL_HEADER_SIZE, w->file) != CELL_HEADER_SIZE)
    return false;
  for (int i = 0; i < 5; ++i) w->header[i] = ClGetS32(t + 4 * i);
  // A level reads one block of n + 1 pairs of 8 bytes. The limit of 64 keeps it inside the 65 * 8
  // buffer of TVMCellSearch: 64 entries take 520 bytes. The sums are 64-bit so that large header
  // values cannot wrap past the size test.
  const S64 block = ((S64)w->header[1] + 1) * 8, body = w->fileLength - CELL_HEADER_SIZE;
  return !(w->header[1] > 64 || w->header[2] < 0 || w->header[3] < 0 ||
           (w->header[1] > 0 && ((S64)w->header[3] + block > body || (S64)w->header[2] * block > body)));
}

bool TVMCellFileOpen(CELLWALK* w, const char* path)
{
  memset(w, 0, sizeof *w);
  w->file = db_fopen2(path, "rb");
  if (!w->file) return false;
  const bool ok = s_readHeader(w);
  w->grid = -1;
  for (int i = 0; ok && i < NumGrids && w->grid < 0; ++i)
    if (GridDefs[i].GridID == w->header[0]) w->grid = i;
  if (!ok) {
    log_me("lake card: cell file %s refused", path);
    TVMCellFileClose(w);
    return false;
  }
  return true;
}

void TVMCellFileClose(CELLWALK* w)
{
  if (w->file) db_fclose(w->file);
  w->file = nullptr;
}

// Goes down the index one block a level, then along the data blocks. In a block with entries 10 at
// 100, 20 at 200 and 30 at 300, key 25 takes location 200 and sets *larger to 30; the next level
// is read at 200 and may replace *larger with an identifier of its own.
int TVMCellSearch(CELLWALK* w, S32 key, S32* larger, S32* length)
{
  *larger = -1;
  FILE* f = w->file;
  const S32 n = w->header[1];
  if (!f || db_fseek(f, w->header[3], SEEK_SET) != 0) return -1;
  S64 loc = -1;
  // An index of no entries has levels that change nothing: their count (which the open checks
  // against the file only when there are entries) is not walked.
  const S32 levels = n > 0 ? w->header[2] : 0;
  for (S32 level = 0; level < levels; ++level) {
    U8 b[65 * 8];
    if (db_fread(b, 9, (n + 1) * 8, f) != (n + 1) * 8) return -1;
    const S32 first = ClGetS32(b);
    if (key < first) {
      *larger = first;
      return 0;
    }
    const S32 l0 = ClGetS32(b + 4);
    if (l0 < 0) {
      if (level == 0) return 0;  // no location yet: the key is absent
    } else {
      loc = l0;
      for (S32 i = 1; i < n; ++i) {
        const S32 id = ClGetS32(b + 8 * i), l = ClGetS32(b + 8 * i + 4);
        if (id > key) {
          *larger = id;
          break;
        }
        if (l < 0) break;
        loc = l;
      }
    }
    // This seek places the next read, be it another index block or the first data block.
    if (loc < 0 || loc + 8 > w->fileLength || db_fseek(f, (long)loc, SEEK_SET) != 0) return -1;
  }
  // Data blocks lie end to end, each an identifier, a length and its bytes: one at 1000 with
  // length 152 puts the next at 1160. A negative length closes the chain, so the key is absent;
  // running off the end of the file is a failure.
  for (S64 at = loc; at >= 0 && at + 8 <= w->fileLength;) {
    U8 h[8];
    if (db_fread(h, 10, 8, f) != 8) return -1;
    const S32 id = ClGetS32(h), len = ClGetS32(h + 4);
    if (len < 0) return 0;
    if (at + 8 + len > w->fileLength) return -1;  // a length past the file
    if (id == key) {
      *length = len;
      return 1;
    }
    at += 8 + (S64)len;
    if (db_fseek(f, (long)at, SEEK_SET) != 0) return -1;
  }
  return -1;
}

void TVMCellFree(CELLDATA* d)
{
  if (d) cl_free(d);
}

static bool s_overlaps(const MNMXCORL& a, const MNMXCORL& b)
{
  return a.xmn <= b.xmx && b.xmn <= a.xmx && a.ymn <= b.ymx && b.ymn <= a.ymx;
}

// The cell at the walk position when it lies in the grid and overlaps the square; else -1.
static S64 s_cell(const S64 p[2], const MNMXCORL& square, MNMXCORL* r)
{
  if (GridWidth <= 0 || GridHeight <= 0) return -1;
  // Cells are numbered along the rows from the grid's minimum corner: column 3 of row 2 in a grid
  // of 10 columns is cell 23.
  const S64 col = (p[0] - GridMinX) / GridWidth, row = (p[1] - GridMinY) / GridHeight;
  if (col >= nGridCol || row >= nGridRow) return -1;
  const S64 z = col + (S64)nGridCol * row;
  if (z < 0 || z > 0x7FFFFFFF || !GetGridBounds((S32)z, r)) return -1;
  return s_overlaps(*r, square) ? z : -1;
}

CELLDATA* TVMCellNext(CELLWALK* w, const MNMXCORL* square, int recordSize)
{
  if (!w->file || w->grid < 0) return nullptr;
  // Other code may have switched the shared grid since the last cell, so the walk's own grid is
  // set again before its sizes are used.
  SetGridVals(w->grid);
  if (nGridCol <= 0) return nullptr;
  const MNMXCORL& view = QZImageBounds;
  while (w->steps++ < MAX_CELL_STEPS) {
    w->walk[0] += GridWidth;
    MNMXCORL r;
    S64 z = s_cell(w->walk, *square, &r);
    // Off the square or the grid, the walk turns to the start of the next row, at least the grid's
    // first; if that start does not fit either, the walk is over.
    if (z < 0) {
      w->walk[0] = GridMinX > view.xmn ? GridMinX : view.xmn;
      w->walk[1] = w->walk[1] + GridHeight > GridMinY ? w->walk[1] + GridHeight : GridMinY;
      z = s_cell(w->walk, *square, &r);
      if (z < 0) return nullptr;
    }
    S32 larger, length = 0;
    const int found = TVMCellSearch(w, (S32)z, &larger, &length);
    if (found < 0) return nullptr;
    if (found == 1) {
      // A trailing part of a record is dropped: 160 bytes of 76-byte records give 2 records and
      // 152 bytes read. Header and records share one allocation, so TVMCellFree releases both.
      const S32 count = length / recordSize;
      if (length > ClFreeMemorySize()) return nullptr;
      CELLDATA* d = (CELLDATA*)cl_malloc((unsigned)(sizeof(CELLDATA) + (size_t)count * recordSize + 1));
      if (!d) return nullptr;
      *d = {(S32)z, count, 0, 0, r, count * recordSize, (U8*)(d + 1)};
      // A block without records is still returned, because null would end the walk; the
      // enumerators free it and ask for the next.
      if (count > 0 && db_fread(d->records, 11, d->length, w->file) != d->length) {
        cl_free(d);
        return nullptr;
      }
      return d;
    }
    // With cell 23 absent and 57 the larger identifier met, the walk jumps to the row of 57 and
    // skips the searches for 24 to 56. It enters that row at the view's west edge when 57 lies
    // west of the view, and starts from the view's lower corner when 57 lies below it.
    if (larger > z) {
      MNMXCORL m;
      if (!GetGridBounds(larger, &m)) continue;
      if (m.ymx < view.ymn) {
        w->walk[1] = view.ymn;
        w->walk[0] = GridMinX > view.xmn ? GridMinX : view.xmn;
      } else {
        w->walk[1] = m.ymn;
        w->walk[0] = m.xmx < view.xmn ? view.xmn : m.xmn;
      }
      // The loop adds a cell width before it looks, so the target is set one width short.
      w->walk[0] -= GridWidth;
    }
  }
  return nullptr;
}

// ---- records

void DecodePointRec(POINTOBJ* p, const U8* r)
{
  p->ID = ClGetS32(r);
  p->Symbol = ClGetS16(r + 4);
  p->Extended = ClGetS16(r + 6);
  p->X = ClGetS16(r + 8);
  p->Y = ClGetS16(r + 10);
  memcpy(p->Text, r + 12, 64);
  p->Type = 3;
  // Type 4 has a text, in the record or in the text file, and type 3 has none. A negative symbol
  // overrides both: -20 becomes type 13 with symbol 20.
  if (memchr(p->Text, 0, 64) != p->Text || p->Extended == 1) p->Type = 4;
  if (p->Symbol < 0) {
    p->Type = 13;
    p->Symbol = (S16)-p->Symbol;
  }
}

void DecodeNameRec(NAMEOBJ* n, const U8* r)
{
  n->Population = ClGetS32(r);
  n->NameType = ClGetS16(r + 4);
  n->TextLength = ClGetS16(r + 6);
  n->X = ClGetS16(r + 8);
  n->Y = ClGetS16(r + 10);
  memcpy(n->Code, r + 12, 2);
  memcpy(n->Name, r + 16, 68);
}

void DecodeTextRec(TEXTREC* t, const U8* r)
{
  t->Start = ClGetS16(r);
  t->Char = r[2];
  t->Unused = r[3];
  t->X = ClGetS16(r + 4);
  t->Y = ClGetS16(r + 6);
  t->Size = (U16)ClGetS16(r + 8);
  t->Angle = ClGetS16(r + 10);
}

// Record coordinates run from 0 to 10000 across the cell, and the last digit is dropped: 2509 in a
// cell from 5000 to 9000 adds 250 * 4000 / 1000, which gives 6000.
static S32 s_at(S32 mn, S32 mx, S16 v) { return ClClampS32(mn + ((S64)(v / 10) * ((S64)mx - mn)) / 1000); }

static CHARTOBJREC* s_record(S32 type, S32 symbol, S32 rank, S32 code, S32 x, S32 y, const char* text, int length)
{
  if (length < 0) length = 0;
  CHARTOBJREC* o = (CHARTOBJREC*)cl_malloc((unsigned)(sizeof(CHARTOBJREC) + (size_t)length));
  if (!o) return nullptr;
  *o = {type, symbol, rank, code, x, y, length, {0}};
  if (length) memcpy(o->Text, text, (size_t)length);
  o->Text[length] = 0;
  return o;
}

static bool s_inSquare(const MNMXCORL& s, S32 x, S32 y) { return x >= s.xmn && x <= s.xmx && y >= s.ymn && y <= s.ymx; }

int TVMShieldGrid(double scale)
{
  // With grids of 1600, 800 and 400 metres per pixel, a scale of 3000 is cut to 800 and picks
  // index 1. Without grids the result is -1, which TVMBeginEnumObjects turns away.
  const double s = scale < 800 ? scale : 800;
  for (int i = 0; i < NumGrids; ++i)
    if (GridDefs[i].MetersPerPixel <= s) return i;
  return NumGrids - 1;
}

int TVMBeginEnumObjects(int x, int y, double radius, double scale, int type, OBJENUMREC** out)
{
  *out = nullptr;
  // The file goes by the absolute value, while a signed value below 3, such as -3, tells
  // TVMEnumNextObject to leave the texts unread.
  const int t = abs(type);
  char name[32], path[TVM_PATH_LEN];
  if (t == 11) snprintf(name, sizeof name, "%scities.bin", MapPrefix);
  else if (t == 12) snprintf(name, sizeof name, "%slnames.bin", MapPrefix);
  else if (t == 13) {
    const int g = TVMShieldGrid(scale);
    if (g < 0) return 0;
    snprintf(name, sizeof name, "%s%ldS.bin", MapPrefix, (long)GridDefs[g].GridID);
  } else snprintf(name, sizeof name, "%spnts.bin", MapPrefix);
  if (!TVMMakePath(path, TVMPath, name)) return 0;
  CELLWALK w;
  if (!TVMCellFileOpen(&w, path)) return 0;
  OBJENUMREC* e = (OBJENUMREC*)cl_malloc(sizeof(OBJENUMREC));
  if (!e) {
    TVMCellFileClose(&w);
    return 0;
  }
  SetGridVals(w.grid);
  const S64 r = (S64)(radius + 0.5);
  e->cx = x;
  e->cy = y;
  e->square = {ClClampS32(x - r), ClClampS32(y - r), ClClampS32(x + r), ClClampS32(y + r)};
  e->type = type;
  e->w = w;
  // Starts one cell width west of the square, using the GridWidth that SetGridVals has just set
  // for this file.
  e->w.walk[0] = (S64)x - r - GridWidth;
  e->w.walk[1] = (S64)y - r;
  e->block = nullptr;
  *out = e;
  return 1;
}

void TVMEndEnumObjects(OBJENUMREC* e)
{
  GetObjectText(nullptr, nullptr);
  if (!e) return;
  TVMCellFileClose(&e->w);
  TVMCellFree(e->block);
  cl_free(e);
}

int TVMEnumNextObject(OBJENUMREC* e, CHARTOBJREC** out)
{
  if (!e || !out) return 0;
  const int want = abs(e->type);
  for (;;) {
    if (!e->block && !(e->block = TVMCellNext(&e->w, &e->square, POINTREC_SIZE))) return 0;
    CELLDATA* b = e->block;
    if (b->cursor >= b->count) {
      TVMCellFree(b);
      e->block = nullptr;
      continue;
    }
    POINTOBJ p;
    DecodePointRec(&p, b->records + (size_t)POINTREC_SIZE * b->cursor++);
    const S32 x = s_at(b->rect.xmn, b->rect.xmx, p.X), y = s_at(b->rect.ymn, b->rect.ymx, p.Y);
    if (!s_inSquare(e->square, x, y)) continue;
    char* text = nullptr;
    const int length = e->type < 3 ? 0 : GetObjectText(&p, &text);
    CHARTOBJREC* o = s_record(p.Type, p.Symbol, 16, 1, x, y, text, length);
    if (text) cl_free(text);
    if (!o) return 0;
    if (o->Type == want) {
      *out = o;
      return 1;
    }
    cl_free(o);
  }
}

int TVMEnumNextName(OBJENUMREC* e, CHARTOBJREC** out)
{
  if (!e || !out) return 0;
  const int want = abs(e->type);
  for (;;) {
    if (!e->block && !(e->block = TVMCellNext(&e->w, &e->square, NAMEREC_SIZE))) return 0;
    CELLDATA* b = e->block;
    // The named count covers names handed out, so names of another type or outside the square do
    // not use up the cell's allowance.
    if (b->cursor >= b->count || b->named >= MaxNamesPerTile) {
      TVMCellFree(b);
      e->block = nullptr;
      continue;
    }
    NAMEOBJ n;
    DecodeNameRec(&n, b->records + (size_t)NAMEREC_SIZE * b->cursor++);
    const S32 x = s_at(b->rect.xmn, b->rect.xmx, n.X), y = s_at(b->rect.ymn, b->rect.ymx, n.Y);
    S32 code = 1;
    if (n.NameType == 2) {
      const char c[3] = {n.Code[0], n.Code[1], 0};
      code = atoi(c);
    }
    int length = n.TextLength < 0 ? 0 : n.TextLength > 67 ? 67 : n.TextLength;
    if (const void* end = memchr(n.Name, 0, (size_t)length)) length = (int)((const char*)end - n.Name);
    if (n.Population < MinPopulation) {  // populations descend: the rest of the cell is smaller
      b->cursor = b->count;
      continue;
    }
    if (n.NameType + 10 != want || !s_inSquare(e->square, x, y)) continue;
    CHARTOBJREC* o = s_record(n.NameType + 10, n.NameType, n.Population, code, x, y, n.Name, length);
    if (!o) return 0;
    b->named++;
    *out = o;
    return 1;
  }
}

int GetObjectText(const POINTOBJ* p, char** out)
{
  if (!p) {
    TVMCellFileClose(&s_text);
    return 0;
  }
  *out = nullptr;
  const char* end = (const char*)memchr(p->Text, 0, 64);
  const int inline_ = end ? (int)(end - p->Text) : 64;  // a text without a terminator ends at its field
  if (inline_ > 0) {
    char* t = (char*)cl_malloc(66);
    if (!t) return 0;
    memcpy(t, p->Text, (size_t)inline_);
    t[inline_] = 0;
    *out = t;
    return inline_;
  }
  if (p->Extended != 1 || WantExtendedText != 1) return 0;
  if (!s_text.file) {
    char name[32], path[TVM_PATH_LEN];
    snprintf(name, sizeof name, "%stext.bin", MapPrefix);
    if (!TVMMakePath(path, TVMPath, name)) return 0;
    // "text.bin" names no grid: open it without the grid check
    memset(&s_text, 0, sizeof s_text);
    s_text.file = db_fopen2(path, "rb");
    if (!s_text.file) return 0;
    if (!s_readHeader(&s_text)) {
      TVMCellFileClose(&s_text);
      return 0;
    }
  }
  S32 larger, length = 0;
  if (TVMCellSearch(&s_text, p->ID, &larger, &length) != 1) return 0;
  if (length >= ClFreeMemorySize()) return 0;  // refused before anything is allocated
  char* t = (char*)cl_malloc((unsigned)length + 1);
  if (!t) return 0;
  if (db_fread(t, 12, length, s_text.file) != length) {
    cl_free(t);
    return 0;
  }
  t[length] = 0;
  TVMCellFileClose(&s_text);
  *out = t;
  return length;
}

int TVMGetObjectNameFromID(int id, char* name, int size)
{
  char path[TVM_PATH_LEN], file[32];
  snprintf(file, sizeof file, "%sobjlst.txt", MapPrefix);
  if (!TVMMakePath(path, TVMPath, file)) return 0;
  FILE* f = db_fopen(path, "rb");
  if (!f) return 0;
  char text[1025];
  const size_t n = fread(text, 1, 1024, f);
  db_fclose(f);
  text[n] = 0;  // the bytes read are searched as text
  // The bar and the comma enclose the number, so that 12 does not match inside 112 or 120.
  char key[24];
  snprintf(key, sizeof key, "|%d,", id);
  const char* p = strstr(text, key);
  if (!p) return 0;
  p += strlen(key);
  const char* e = strchr(p, '\r');
  const size_t len = e ? (size_t)(e - p) : strlen(p);
  // With a size of zero or less the call just tells whether the entry exists.
  if (size <= 0) return 1;
  const size_t copy = len < (size_t)size - 1 ? len : (size_t)size - 1;
  memcpy(name, p, copy);
  name[copy] = 0;
  return 1;
}

int TVMGetNavaidData(const CHARTOBJREC* o, int* x, int* y, int* symbol)
{
  if (!o || o->Type != 3) return 0;
  *x = o->X;
  *y = o->Y;
  *symbol = o->Symbol;
  return 1;
}

int TVMGetChartText(const CHARTOBJREC* o, int type, int* x, int* y, char* text, int size)
{
  if (!o || (type != 0 && type != o->Type)) return 0;
  *x = o->X;
  *y = o->Y;
  // The size counts characters without the terminator, so the caller's buffer holds size + 1
  // bytes, unlike in TVMGetObjectNameFromID, where the size includes it.
  const int n = size < o->TextLength ? size : o->TextLength;
  const int copy = n < 0 ? 0 : n;
  memcpy(text, o->Text, (size_t)copy);
  text[copy] = 0;
  return copy;
}

int TVMGetHighwayShieldData(void) { return 1; }
