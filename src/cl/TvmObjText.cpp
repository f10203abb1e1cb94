// Object text and depth at a point of a lake-map chart (see TvmObjText.h).
#include "TvmObjText.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include "ClMalloc.h"
#include "TvmCard.h"
#include "TvmConvert.h"
#include "TvmRender.h"
#include "TvmTiles.h"

// Finds the text for a chart point in two stages, first a depth from the tiles around it, then the
// name of highest rank. Beginning an enumeration sets QZImageBounds to a square around the point;
// the first TVMEnumNextObjectText searches the tiles and returns a depth if there is one, and the
// names follow on that call or the next. The search works on the library's shared render globals,
// so it must not be mixed with a render. GetDepthAtPoint runs the same sequence for the depth
// alone.
int TVMBeginEnumObjectsText(int x, int y, double radius, double scale, OBJTEXTENUMREC** out)
{
  *out = nullptr;
  const S64 r = (S64)(radius + 0.5);
  QZImageBounds = {ClClampS32(x - r - 1), ClClampS32(y - r - 1), ClClampS32(x + r + 1), ClClampS32(y + r + 1)};
  OBJTEXTENUMREC* h = (OBJTEXTENUMREC*)cl_malloc(sizeof(OBJTEXTENUMREC));
  if (!h) return 0;
  memset(h, 0, sizeof *h);
  h->x = x;
  h->y = y;
  h->radius = radius;
  h->scale = scale;
  const double px = scale > 0 ? radius / scale : 0;
  h->radiusPixels = ClClampS32((S64)(px > 2e9 ? 2e9 : px < -2e9 ? -2e9 : px));
  h->first = 1;
  WantExtendedText = 1;
  *out = h;
  return 1;
}

void TVMEndEnumObjectsText(OBJTEXTENUMREC* h)
{
  if (!h) return;
  // Closes a name enumeration that was opened but not run to its end.
  if (h->names) TVMEndEnumObjects(h->names);
  cl_free(h);
}

static void s_copy(char* out, int size, const char* text)
{
  if (size <= 0) return;
  // Writes up to size characters plus a terminator, so the caller's buffer needs size + 1 bytes;
  // GetDepthAtPoint passes 33 for an array of 34.
  snprintf(out, (size_t)size + 1, "%s", text);
}

namespace {
struct Best {
  // This start value means that no single depth has been found yet; 0 means the point's own pixel
  // had one.
  S32 distance = 1000000000;
  char single[40] = {};
  char range[40] = {};
  S32 cell = 0, column = 0, row = 0;
  U8 colour[4] = {};
};
}  // namespace

// The depth search in one tile around the point's pixel.
static void s_searchTile(const OBJTEXTENUMREC* h, const IMAGETILE* t, Best* b)
{
  const MNMXCORL& r = t->rcCell;
  // An empty cell would make the divisions below divide by zero.
  if (r.xmx <= r.xmn || r.ymx <= r.ymn) return;
  // In a cell from 1000 to 3000 that is 256 pixels wide, x = 1500 gives column 500 * 256 / 2000 =
  // 64.
  const int c = (int)(((double)h->x - r.xmn) * t->iTileWidth / ((double)r.xmx - r.xmn));
  const int w = (int)(((double)h->y - r.ymn) * t->iTileHeight / ((double)r.ymx - r.ymn));
  U8 colour[4];
  char text[40];
  auto test = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= t->iTileWidth || y >= t->iTileHeight) return 0;
    return GetTileElevAtPoint(x, y, t, colour, text);
  };
  auto keep = [&](int x, int y, S32 d) {
    b->distance = d;
    snprintf(b->single, sizeof b->single, "%s", text);
    b->cell = t->iCellID;
    b->column = x;
    b->row = y;
    memcpy(b->colour, colour, 4);
  };
  const int own = test(c, w);
  if (own == 2) {
    keep(c, w, 0);
    return;
  }
  if (own == 1) snprintf(b->range, sizeof b->range, "%s", text);
  // A radius of 10 pixels gives 5, so offsets of 1 to 4 are tried on each side.
  const int half = h->radiusPixels / 2;
  for (int dx = 1; dx < half; ++dx)
    for (int x : {c + dx, c - dx}) {
      auto ring = [&](int y, int dy) {
        // Distance is dx + dy. A pixel that cannot beat the best so far, from this tile or an
        // earlier one, is skipped without a lookup.
        if (dx + dy < b->distance && test(x, y) == 2) keep(x, y, dx + dy);
      };
      ring(w + 1, 1);
      ring(w - 1, 1);
      for (int dy = 2; dy < half; ++dy) {
        ring(w + dy, dy);
        ring(w - dy, dy);
      }
    }
}

int TVMEnumNextObjectText(OBJTEXTENUMREC* h, char* text, int size)
{
  if (!h) return 0;
  if (h->first) {
    h->kind = 0;
    h->first = 0;
    // Takes the first grid no coarser than the scale, or the last one if none is: grids of 16, 8
    // and 4 at scale 10 give level 1. Without grids it stays -1 and the tile search is skipped.
    int level = NumGrids - 1;
    for (int i = 0; i < NumGrids; ++i)
      if (GridDefs[i].MetersPerPixel <= h->scale) {
        level = i;
        break;
      }
    Best b;
    if (level >= 0 && level >= MaxDepthLayer && size != 0) {
      const MNMXCORL square = QZImageBounds;
      for (char letter = 'A'; letter <= MaxSubFileID && b.distance > 0; ++letter) {
        QZImageBounds = square;
        if (!ImageBoundsInFileBounds(level, &letter, &square)) continue;
        currentSubFileID = letter;
        S32 walk[2];
        const int dims = ClClampS32((S64)h->radius);
        if (!GetTVMImageInit(dims, dims, h->x, h->y, GridDefs[level].MetersPerPixel, level, letter, 0, 1, 0, 0, 0,
                             walk))
          continue;
        // Put back after the init so that the tile walk uses the square around the point.
        QZImageBounds = square;
        int corrupt = 0;
        while (b.distance > 0) {
          IMAGETILE* t = GetTVMImageTile(walk, level, nullptr, &corrupt);
          if (!t) break;
          s_searchTile(h, t, &b);
          TVMFreeTile(t);
        }
        GetTVMImageTerminate();
      }
      QZImageBounds = square;
    }
    // Opened before a depth is returned, so that the next call can go on with the names.
    if (h->depthOnly || !TVMBeginEnumObjects(h->x, h->y, h->radius, h->scale, 12, &h->names)) h->names = nullptr;
    if (b.distance < 1000000000) {
      s_copy(text, size, b.single);
      h->kind = 1;
      h->level = level;
      h->cell = b.cell;
      h->column = b.column;
      h->row = b.row;
      memcpy(h->colour, b.colour, 4);
      return 1;
    }
    // A range is reported only when no single depth was found.
    if (b.range[0]) {
      s_copy(text, size, b.range);
      h->kind = 2;
      return 1;
    }
  }
  h->kind = 0;
  if (!h->names) return 0;
  MinPopulation = 0;
  CHARTOBJREC* o;
  S32 best = 0;
  bool found = false;
  while (TVMEnumNextName(h->names, &o)) {
    if (o->TextLength > 0 && o->Rank > best) {  // population 0 is never reported
      best = o->Rank;
      s_copy(text, size, o->Text);
      found = true;
    }
    cl_free(o);
  }
  // The list is read to its end for one name, so the call after this returns 0.
  TVMEndEnumObjects(h->names);
  h->names = nullptr;
  return found ? 1 : 0;
}

double GetDepthAtPoint(const double point[2])
{
  const S32 x = ClClampS32(llround(point[0])), y = ClClampS32(llround(point[1]));
  const MNMXCORL saved = QZImageBounds;
  double v = NumGrids > 0 ? GridDefs[0].MetersPerPixel : 1;
  int last = -1;
  bool chosen = false;
  for (int i = 0; i < NumGrids && !chosen; ++i) {
    if (!GridDefsValid[i]) continue;
    const double e = GridDefs[i].MetersPerPixel;
    if (e <= 1) {
      if (i == 0) v = 1;
      else {
        // Takes whichever of the two grids around 1 metre per pixel is closer to it: 4 and 0.5
        // give 0.5, while 1.2 and 0.5 give 1.2.
        const double g = last >= 0 ? GridDefs[last].MetersPerPixel : GridDefs[0].MetersPerPixel;
        v = 1 - e <= g - 1 ? e : g;
      }
      chosen = true;
    } else {
      last = i;
    }
  }
  if (!chosen && last >= 0) v = GridDefs[last].MetersPerPixel;
  double depth = 0;
  OBJTEXTENUMREC* h;
  if (TVMBeginEnumObjectsText(x, y, v, v, &h)) {
    // Must be set before the first enumeration call, which is where the names would be opened.
    h->depthOnly = 1;
    const S64 r = (S64)(v + 0.5) + 1;
    QZImageBounds = {ClClampS32(x - r), ClClampS32(y - r), ClClampS32(x + r), ClClampS32(y + r)};
    char text[34];
    while (TVMEnumNextObjectText(h, text, 33)) {
      if (h->kind == 1) depth = atoi(text);
      if (h->kind == 2) {
        const char* to = strstr(text, " to ");
        // "10 to 20" gives 15.
        depth = to ? (atoi(text) + atoi(to + 4)) / 2.0 : atoi(text);
        break;
      }
    }
    TVMEndEnumObjectsText(h);
  }
  QZImageBounds = saved;
  return depth;
}
