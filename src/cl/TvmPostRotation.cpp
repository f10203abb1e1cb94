// Post-rotation processing of a lake-map render (see TvmPostRotation.h).
#include "TvmPostRotation.h"

#include <stdlib.h>
#include <string.h>

#include "ClMalloc.h"
#include "TvmCText.h"
#include "TvmCard.h"
#include "TvmColors.h"
#include "TvmConvert.h"
#include "TvmFileIo.h"
#include "TvmLabels.h"
#include "TvmObjects.h"
#include "TvmRender.h"
#include "TvmTiles.h"

// Draws what has to stay upright on a rotated chart, through the two callbacks of ClPostDraw.
// TVMPostRotationProcessing sets the view, then directly draws symbols and contour labels, which
// s_labels builds from single characters and s_drawLabel passes to DisplayTextChar. Chart texts,
// names and shields first go into the name table and are drawn from it in a last pass. The contour
// labels depend on DisplayContourText and DepthOffset as the depth render left them. MinPopulation
// and MaxNamesPerTile are set before the names are enumerated because TVMEnumNextName reads them.
CL_POST_DRAW ClPostDraw;
S32 TotPRTime, nPRTAborts, NotNeededReads;

// Swaps red and blue: 0x112233 becomes 0x332211.
static U32 s_rgb(U32 v) { return (v >> 16 & 0xFF) | (v & 0xFF00) | (v & 0xFF) << 16; }

int DisplayTextChar(void* context, const char* text, int length, int x, int y, int angle, int size, int noFilter)
{
  if (length < 1 || length > 7 || (length == 1 && text[0] == '0')) return 0;
  char digits[8];
  memcpy(digits, text, (size_t)length);
  digits[length] = 0;
  // With an offset of -3 a written 12 becomes 9, while a 2 becomes -1 and is not drawn.
  const int value = atoi(digits) + DepthOffset;
  if (value < 1) return 0;
  if (!noFilter && FilterNearbyText(value, x, y)) return 0;
  const U32 halo = ShowHazardAreas && value <= HazardDepth
                       ? ((U32)HazardDepthColor.rgbRed | (U32)HazardDepthColor.rgbGreen << 8 |
                          (U32)HazardDepthColor.rgbBlue << 16)
                       : s_rgb(DepthColor(value, value, HighlightDepth, HighlightDepthRange, ShowDepthColors));
  char out[16];
  TVMDepthLabelText(value, out, sizeof out);
  // Angles are tenths of a degree: a label at 1200 would read upside down and is turned to 3000.
  if (FlipText && (angle < 0 || (angle >= 901 && angle <= 2699))) angle += 1800;
  if (ClPostDraw.text) ClPostDraw.text(context, out, (int)strlen(out), x, y, angle, size, 0, (int)halo);
  return 1;
}

namespace {
struct Label {
  char text[5];
  int n = 0;
  S64 sx = 0, sy = 0, sa = 0;
  int size = 0;
  int noFilter = 0;
  bool overflow = false;
};
}  // namespace

static int s_drawLabel(void* context, const Label& l, const MNMXCORL& cell)
{
  if (l.n <= 0 || l.overflow) return 0;  // more than four characters without a new Start: dropped
  const S64 X = l.sx / l.n, Y = l.sy / l.n, a = l.sa / l.n;
  const S32 x = ClClampS32(cell.xmn + (((S64)cell.xmx - cell.xmn) * (X / 10)) / 1000);
  // Y is counted from the cell's top, so it is inverted: a mean of 2500 in a cell from 2000 to
  // 6000 gives 2000 + 4000 * 750 / 1000, which is 5000.
  const S32 y = ClClampS32(cell.ymn + (((S64)cell.ymx - cell.ymn) * ((10000 - Y) / 10)) / 1000);
  return DisplayTextChar(context, l.text, l.n, x, y, (int)a, l.size, l.noFilter);
}

static int s_labels(void* context, const CTEXTTILE* t)
{
  int drawn = 0;
  Label l;
  for (S32 i = 0; i < t->nRecords; ++i) {
    TEXTREC r;
    DecodeTextRec(&r, t->records + (size_t)TEXTREC_SIZE * i);
    // A Start of 0 opens a new label, so the one collected so far is drawn first; the last one is
    // drawn after the loop.
    if (r.Start == 0) {
      drawn += s_drawLabel(context, l, t->rcCell);
      l = Label();
    }
    if (r.Char == '!') {
      l.noFilter = 1;
      continue;
    }
    if (l.n >= 4) {
      l.overflow = true;
      continue;
    }
    l.text[l.n++] = (char)r.Char;
    l.text[l.n] = 0;
    l.sx += r.X;
    l.sy += r.Y;
    l.sa += r.Angle;
    l.size = r.Size;
    // A '!' takes effect after the last character of a label, as a later character clears its
    // mark.
    l.noFilter = 0;
  }
  return drawn + s_drawLabel(context, l, t->rcCell);
}

static MNMXCORL s_box(int x, int y, int n, int z, double s)
{
  // For 10 characters of size 12 at scale 2 the half width is 72 and the half height 26.
  const double hw = s * 0.5 * z * (n / 2 + 1), hh = (z + 1) * s;
  auto t = [](double v) { return ClClampS32((S64)(v > 2e9 ? 2e9 : v < -2e9 ? -2e9 : v)); };
  return {t(x - hw), t(y - hh), t(x + hw), t(y + hh)};
}

int TVMPostRotationProcessing(void* context, int w, int h, int E, int N, double s, int, int, int,
                              int iWantContourLines, int, int, int, int, CL_ABORT_CALLBACK callback, int argument)
{
  bool aborted = false;
  auto stop = [&]() { return callback && callback(context, argument) != 0; };
  TVMSetView(w, h, E, N, s);
  {
    // Cut before the conversion, since a double outside the integer's range has no defined result.
    auto tr = [](double v) { return (S64)(v > 2e9 ? 2e9 : v < -2e9 ? -2e9 : v); };
    const S64 tw = tr(s * (w / 2)), th = tr(s * (h / 2));
    QZImageBounds = {ClClampS32(E - tw - 1), ClClampS32(N - th - 1), ClClampS32(E + tw + 1), ClClampS32(N + th + 1)};
    MinDistBetweenShields = ClClampS32(tr(s * 100));
  }
  const MNMXCORL view = QZImageBounds;
  const int maxNames = (int)((double)w * h * 0.0004);
  const double R = s * 0.5 * (w > h ? w : h);
  WantExtendedText = 0;
  char path[TVM_PATH_LEN], file[48];
  // 2: contour labels
  if (iWantContourLines && DisplayContourText && s < MAX_CONTOURTEXT_SCALE) {
    for (char letter = 'A'; letter <= MaxSubFileID && !aborted; ++letter) {
      // Past the last sub-file this call sets the letter to MaxSubFileID, which ends the loop.
      if (!ImageBoundsInFileBounds(-2, &letter, &view)) continue;
      const S32 reads = TVMFileStats()->numreads;
      S32 walk[2];
      int drawn = 0;
      if (GetTVMCTextInit(w, h, E, N, s, walk, letter)) {
        while (CTEXTTILE* t = GetTVMCTextTile(walk)) {
          drawn += s_labels(context, t);
          cl_free(t);
          if (stop()) {
            aborted = true;
            break;
          }
        }
      }
      GetTVMCTextTerminate();
      QZImageBounds = view;
      if (!drawn) NotNeededReads += TVMFileStats()->numreads - reads;
    }
  }
  // 3: symbols
  OBJENUMREC* e;
  CHARTOBJREC* o;
  if (!aborted && s < MAX_CHARTOBJECT_SCALE && TVMBeginEnumObjects(E, N, R, s, -3, &e)) {
    while (!aborted && TVMEnumNextObject(e, &o)) {
      snprintf(file, sizeof file, "%s%ld.bmp", MapPrefix, (long)o->Symbol);
      if (TVMMakePath(path, TVMPath, file) && ClPostDraw.bitmap) ClPostDraw.bitmap(context, path, o->X, o->Y, 100);
      cl_free(o);
      aborted = stop();
    }
    TVMEndEnumObjects(e);
  }
  // 4: the name table
  NamesOnScreenInit(maxNames);
  auto offer = [&](int type, int kindFrom, int size, int colour, bool names) {
    if (!TVMBeginEnumObjects(E, N, R, s, type, &e)) return;
    while (!aborted && (names ? TVMEnumNextName(e, &o) : TVMEnumNextObject(e, &o))) {
      const int n = o->TextLength > 1023 ? 1023 : o->TextLength;
      const MNMXCORL box = s_box(o->X, o->Y, n, size, s);
      const bool shield = kindFrom == 13;
      // A shield without a text is left out; chart texts and names are offered even when empty.
      if (!shield || n > 0)
        RoomForNameOnScreen(o->Text, n, shield ? o->Symbol : 0, names ? o->Rank : 0, size, colour, 0xFFFFFF, &box);
      cl_free(o);
      aborted = stop();
    }
    TVMEndEnumObjects(e);
  };
  if (!aborted && s < MAX_CHARTTEXT_SCALE) offer(4, 4, ChartTextSize, ChartTextColor, false);
  auto perTile = [&](int type) {
    // the names file's grid: its cell area against the view's
    MaxNamesPerTile = 1;
    OBJENUMREC* probe;
    // The enumeration is opened for its side effect: it leaves GridWidth and GridHeight at the
    // names file's grid.
    if (TVMBeginEnumObjects(E, N, R, s, type, &probe)) {
      const double cell = (double)GridWidth * GridHeight, area = s * s * w * h;
      // Cells of 16000 by 16000 against a view of 1000 by 800 pixels at scale 20 give 256 / 320 of
      // 2048, so 1639 names a cell.
      MaxNamesPerTile = (S32)(area > 0 ? cell / area * 2048 : 0) + 1;
      TVMEndEnumObjects(probe);
    }
  };
  const S64 beyond = s - 50 > 0 ? (S64)(s - 50) : 0;
  if (!aborted && s > MIN_LAKENAME_TEXT_SCALE) {
    perTile(12);
    // At scale 400 lakes need a Population of 350 * 350 / 7 = 17500 and cities 2450; at scales up
    // to 50 the limit is 0.
    MinPopulation = ClClampS32(beyond * beyond / 7);
    offer(12, 12, LakeTextSize, LakeTextColor, true);
  }
  if (!aborted && s > MIN_CITY_TEXT_SCALE) {
    perTile(11);
    MinPopulation = ClClampS32(beyond * beyond / 50);
    offer(11, 11, CityTextSize, CityTextColor, true);
  }
  if (!aborted) offer(13, 13, ChartTextSize, ChartTextColor, false);
  // 9: the names drawn
  for (int i = 0; !aborted && i < NamesOnScreenCount(); ++i) {
    const NAMEONSCREEN* n = NamesOnScreenEntry(i);
    const S32 x = n->box.xmn + (n->box.xmx - n->box.xmn) / 2, y = n->box.ymn + (n->box.ymx - n->box.ymn) / 2;
    int colour = n->colour, halo = n->haloColour;
    const int length = (int)strnlen(n->name, NAME_TEXT_MAX);
    if (n->kind != 0) {
      // Kind 5001 with the text 94 loads sh5001a.bmp; three characters or more load the b file.
      // The text is drawn after the bitmap and so lies on top of it.
      snprintf(file, sizeof file, "sh%ld%c.bmp", (long)n->kind, length <= 2 ? 'a' : 'b');
      if (TVMMakePath(path, TVMPath, file) && ClPostDraw.bitmap) ClPostDraw.bitmap(context, path, x, y, 100);
      if (n->kind == 5001) colour = 0xFFFFFF, halo = 0;
      else if (n->kind == 5002 || n->kind == 5100 || n->kind == 5200) halo = 0;
    }
    if (ClPostDraw.text) ClPostDraw.text(context, n->name, length, x, y, 0, n->size, colour, halo);
  }
  // 10, 11
  NamesOnScreenFree();
  InitCalled = 0;
  if (aborted) {
    InitReadBuffer(1);
    ClearImageTileBuffer();
    nPRTAborts++;
    return 0;
  }
  return 1;
}
