// Follow the contour: the pick of the contour nearest a point, its trace over the decoded tiles
// of a contour render, the two direction answers, and the tracks the autopilot follows.
#include "FollowTheContour.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "ChartLibInt.h"
#include "ClMalloc.h"
#include "TrackGeometry.h"
#include "TvmCard.h"
#include "TvmColors.h"
#include "TvmConvert.h"
#include "TvmFileIo.h"
#include "TvmObjText.h"
#include "TvmRender.h"
#include "TvmTiles.h"

// The mode of the last processing pass. ProcessCorvioCommand empties the tile buffer when the mode
// changes; -1 equals no mode, so the first pass empties it too.
S32 lastOpt = -1;

enum { TRACE_CAPACITY = 1024, PICK_SIZE = 2048, TRACK_SIZE = 1024, MAX_OBJECTS = 64 };

// ---- the objects handed out: a handle that is not one of them (freed, or of a heap since
// released) is refused instead of freed again

static FTC_CONTOUR* s_live[MAX_OBJECTS];
// The heap count for which s_live holds. It starts at 0 while ClHeapGeneration starts at 1, so the
// first check clears the table.
static unsigned s_liveGeneration;

// Once the heap has been set or released, the old pointers are dropped without being freed:
// cl_free treats an address outside its heap as fatal.
static void s_forgetStale(void)
{
  if (s_liveGeneration == ClHeapGeneration()) return;
  memset(s_live, 0, sizeof s_live);
  s_liveGeneration = ClHeapGeneration();
  CorvioCreateSelectionImage = nullptr;
}

// Compares addresses only and never reads through o, so a handle that has already been freed can
// be passed in.
int TVMCorvioIsLive(const FTC_CONTOUR* o)
{
  s_forgetStale();
  if (!o) return 0;
  for (FTC_CONTOUR* p : s_live)
    if (p == o) return 1;
  return 0;
}

FTC_CONTOUR* TVMCorvioSelection(void)
{
  s_forgetStale();
  return CorvioCreateSelectionImage;
}

// Heap memory the heap can give without running out (running out is fatal); NULL otherwise.
static void* s_alloc(size_t bytes)
{
  // 4096 bytes are held back: with 10000 bytes free, a request of 5904 goes through and one of
  // 5905 is refused. The sum is signed because ClFreeMemorySize can be negative.
  if (bytes == 0 || bytes > 0x7FFFFFF0u || (S64)bytes + 4096 > (S64)ClFreeMemorySize()) return nullptr;
  return cl_malloc((unsigned)bytes);
}

// cl_free is fatal on NULL, so members that were never allocated are filtered out here.
static void s_free(void* p)
{
  if (p) cl_free(p);
}

// Takes a free slot before the memory, so a full table refuses the object without leaking a block.
// The record is zeroed so that TVMCorvioClear can take down a half-built object.
static FTC_CONTOUR* s_newObject(void)
{
  s_forgetStale();
  int slot = -1;
  for (int i = 0; i < MAX_OBJECTS && slot < 0; ++i)
    if (!s_live[i]) slot = i;
  if (slot < 0) return nullptr;
  FTC_CONTOUR* o = (FTC_CONTOUR*)s_alloc(sizeof(FTC_CONTOUR));
  if (!o) return nullptr;
  memset(o, 0, sizeof *o);
  s_live[slot] = o;
  return o;
}

void TVMCorvioClear(FTC_CONTOUR* o)
{
  if (!TVMCorvioIsLive(o)) return;
  // A selection left pointing here would name freed memory at the next render.
  if (CorvioCreateSelectionImage == o) CorvioCreateSelectionImage = nullptr;
  s_free(o->pTrace);
  s_free(o->pdptTrack);
  s_free(o->pdptOffsetTrack);
  s_free(o->pTrackPoints);
  s_free(o->piPointDepths);
  s_free(o->piDepthsOut);
  for (FTC_CONTOUR*& p : s_live)
    if (p == o) p = nullptr;
  cl_free(o);
}

// Copies the settings and the raw track but not the trace points or the finished track.
// TVMCorvioRequestTrack then resets the trace count or, for option 5, copies the trace itself.
FTC_CONTOUR* CloneCorvio(const FTC_CONTOUR* o)
{
  if (!TVMCorvioIsLive(o)) return nullptr;
  FTC_CONTOUR* c = s_newObject();
  if (!c) return nullptr;
  *c = *o;
  // The struct copy left these pointing at o's blocks. They are cleared before anything can fail,
  // otherwise TVMCorvioClear(c) would free memory that o still owns.
  c->pTrace = nullptr;
  c->pdptTrack = c->pdptOffsetTrack = nullptr;
  c->iPointCount = c->iOffsetCount = 0;
  c->pTrackPoints = nullptr;
  c->piPointDepths = c->piDepthsOut = nullptr;
  const int capacity = o->iTraceCapacity > 0 ? o->iTraceCapacity : TRACE_CAPACITY;
  c->iTraceCapacity = capacity;
  c->pTrace = (CL_POINT*)s_alloc((size_t)capacity * sizeof(CL_POINT));
  // the clone owns its own copy of the traced track, so that clearing both frees each once
  if (o->pdptTrack && o->iMaxTrackPoints > 0) {
    c->pdptTrack = (DPOINT*)s_alloc((size_t)o->iMaxTrackPoints * sizeof(DPOINT));
    if (c->pdptTrack) memcpy(c->pdptTrack, o->pdptTrack, (size_t)o->iMaxTrackPoints * sizeof(DPOINT));
  }
  if (!c->pTrace || (o->pdptTrack && !c->pdptTrack)) {
    TVMCorvioClear(c);
    return nullptr;
  }
  return c;
}

// Makes o the one selected object. Mode 2 keeps later processing passes from tracing it again, and
// NULL colours leave the earlier ones in place.
int TVMCorvioEnableSelectionImage(FTC_CONTOUR* o, const FTC_RGBQUAD colours[2], int width, int dashed)
{
  if (!TVMCorvioIsLive(o)) return 0;
  if (colours) memcpy(o->abSelection, colours, sizeof o->abSelection);
  o->iSelectionArg1 = width;
  o->iSelectionArg2 = dashed;
  o->iMode = 2;
  CorvioCreateSelectionImage = o;
  return 1;
}

// NULL or a handle that is no longer live removes the current selection and returns NULL. Mode 4,
// like 2, is one the processing pass leaves untraced.
FTC_CONTOUR* TVMCorvioEnableSelectedContourHighlight(FTC_CONTOUR* o, FTC_RGBQUAD colour, int width)
{
  if (o && !TVMCorvioIsLive(o)) o = nullptr;
  CorvioCreateSelectionImage = o;
  if (o) {
    o->iMode = 4;
    o->abSelection[0] = colour;
    o->iSelectionArg1 = width;
    o->bHighlight = 1;
  }
  return o;
}

// The array stays the object's own and goes with it in TVMCorvioClear.
const FTC_POINT* GetFTCTrack(const FTC_CONTOUR* o, int* count)
{
  if (!TVMCorvioIsLive(o)) {
    *count = 0;
    return nullptr;
  }
  *count = o->iPointCount;
  return o->pTrackPoints;
}

// Depths of card units in whole feet, as the depth texts give them on metric cards.
static int s_feet(int cardUnits)
{
  // A metric card counts quarter metres: 40 units are 10 m, or 32.8 feet, which gives 33.
  return isMetricEncoded ? (int)lround(cardUnits * 0.25 * 3.2808398544653277) : cardUnits;
}

// The stored depths leave out the lake-level offset; it is added on each call, so a changed offset
// takes effect without a new track. A track made without depths returns NULL although count is
// set.
const S32* GetFTCTrackDepths(FTC_CONTOUR* o, int* count)
{
  if (!TVMCorvioIsLive(o)) {
    *count = 0;
    return nullptr;
  }
  *count = o->iPointCount;
  if (!o->piPointDepths || !o->piDepthsOut) return nullptr;
  // the depths are tenths of the depth texts' unit: feet, also on metric cards
  const S64 offset = isMetricEncoded ? lround(DepthOffset * 0.25 * 3.2808398544653277 * 10) : 10LL * DepthOffset;
  for (int i = 0; i < o->iPointCount; ++i) {
    const S64 d = (S64)o->piPointDepths[i] + offset;
    // A point that the offset lifts above the water reads 0, not a negative depth.
    o->piDepthsOut[i] = d < 0 ? 0 : ClClampS32(d);
  }
  return o->piDepthsOut;
}

int IsFTCTrackContinuous(const FTC_CONTOUR* o) { return TVMCorvioIsLive(o) ? o->bContinuous : 0; }

// ---- the search resolution and the contour render

double TVMCorvioResolution(void)
{
  // Looks for the valid grid nearest 0.5 m per pixel. The first valid level at or below 0.5 ends
  // the search and is weighed against the valid level before it.
  int last = -1, lastCoarse = -1;
  for (int i = 0; i < NumGrids && i < MAX_GRIDS; ++i) {
    if (!GridDefsValid[i]) continue;
    const double e = GridDefs[i].MetersPerPixel;
    if (e <= 0.5) {
      if (i == 0) return 0.5;
      const double m0 = lastCoarse >= 0 ? GridDefs[lastCoarse].MetersPerPixel : GridDefs[0].MetersPerPixel;
      // With 0.6 before 0.3 the distances are 0.1 and 0.2, so 0.6 is taken; with 0.8 before 0.3
      // they are 0.3 and 0.2, so 0.3 is. A tie goes to the finer level.
      return 0.5 - e > m0 - 0.5 ? m0 : e;
    }
    lastCoarse = last = i;
  }
  // No level reaches 0.5, so the last valid one serves.
  if (last >= 0) return GridDefs[last].MetersPerPixel;
  return NumGrids > 0 ? GridDefs[0].MetersPerPixel : 0.5;
}

// A render without a picture whose processing pass runs the object's mode; the lake-level offset
// plays no part in it. The safety depth of the last chart render stays set for the direction
// answers (a render sets it from its own arguments), but shows no safety colours.
static void s_contourRender(FTC_CONTOUR* o, int size, const DPOINT& centre, double m)
{
  // The render works through module-wide settings, so those of the chart are kept here and put
  // back after it.
  const S32 offset = DepthOffset, safety = HazardDepth, shown = ShowHazardAreas;
  DepthOffset = 0;
  double scale = m;
  int corrupt = 0;
  TarnvaleToVeltrImage_internal(nullptr, size, size, ClRoundS32(centre.x), ClRoundS32(centre.y), &scale, 0, 0, 0, 0,
                                0, 0, 0, 0, 0, safety, 0, o, nullptr, 0, &corrupt);
  DepthOffset = offset;
  HazardDepth = safety;
  ShowHazardAreas = shown;
  ClearCorvioTileBuffer();
}

// ---- one processing pass

namespace {

// The state shared by the walks of one processing pass. s_walk resets steps, exhausted and
// haveQuarter itself; L and dir are set by the caller between walks, and length keeps adding up.
struct Pass {
  FTC_CONTOUR* o;
  IMAGETILE* start;
  int dir;           // 0: direction 1, 1: direction 2
  int L;             // half the loop's steps, 0 when the contour is not known to close
  bool haveQuarter;  // the point at step L / 2
  CL_POINT quarter;
  int steps;         // pixels visited
  bool exhausted;    // ended for want of a next pixel
  CL_POINT last;     // the last pixel, 1/64 metre
  // the track of mode 3
  int skip;
  double limit, length;
};

// The modes that find a contour near a point and try both directions: 1 is the pick, 5 and 6 go on
// from the end of a track, 7 and 8 start from a point on one. Mode 3 traces a track one way only.
bool s_searching(int mode) { return mode == 1 || (mode >= 5 && mode <= 8); }

void s_append(FTC_CONTOUR* o, CL_POINT p)
{
  // Points beyond the capacity are dropped while the walk itself goes on.
  if (o->pTrace && o->iTraceCount < o->iTraceCapacity) o->pTrace[o->iTraceCount++] = p;
}

DPOINT s_metres(const IMAGETILE* t, int x, int y)
{
  double w[2] = {0, 0};
  TilePointToWorldPoint2(w, x, y, t);
  return DPOINT{w[0], w[1]};
}

// The track-point rule; true when the trace must end.
bool s_trackPoint(Pass& P, const IMAGETILE* t, const int p[2], int* k)
{
  // k counts the pixels since the last track point. The distance is measured only after P.skip of
  // them, which spares the calculation where a full spacing is still far off.
  FTC_CONTOUR* o = P.o;
  bool end = false;
  if (*k > P.skip && o->pdptTrack && o->iRawCount > 0) {
    const DPOINT q = s_metres(t, p[0], p[1]);
    const double d = distpd(&o->pdptTrack[o->iRawCount - 1], &q);
    if (d >= o->dblSpacing) {
      if (o->iRawCount < o->iMaxTrackPoints) o->pdptTrack[o->iRawCount++] = q;
      P.length += d;
      *k = 0;
      // The track ends when its array is full or its summed length reaches the limit; the pixel
      // reached is added to the outline so that both end at the same place.
      if (o->iRawCount >= o->iMaxTrackPoints || (P.limit > 1 && P.length >= P.limit)) {
        s_append(o, TVMTilePoint64(t, p[0], p[1]));
        end = true;
      }
    }
  }
  ++*k;
  return end;
}

// One walk from the start pixel in one direction (see the processing pass).
void s_walk(Pass& P)
{
  // Paints and records pixel after pixel until the loop's half is reached, the track is complete
  // or no next pixel is left. GetNextDepthPixel moves p, t and c on, so the tile may change from
  // step to step.
  FTC_CONTOUR* o = P.o;
  IMAGETILE* t = P.start;
  int p[2] = {o->iStartX, o->iStartY};
  s_append(o, TVMTilePoint64(t, p[0], p[1]));
  U8 c = TVMContourIndex(t, o);
  const bool search = s_searching(o->iMode);
  int k = 0;
  P.steps = 0;
  P.exhausted = false;
  P.haveQuarter = false;
  // every step paints its pixel, so a walk ends within the pixels its tiles hold
  for (int j = 0; j < 4 * TRACE_CAPACITY * MAX_TILE_PIXELS; ++j) {
    t->pPixels[(size_t)p[1] * t->iTileWidth + p[0]] = (U8)t->aiSpare[P.dir];
    SetSurroundingPixels(p[0], p[1], t, o, 0, P.dir, c);
    P.steps = j + 1;
    P.last = TVMTilePoint64(t, p[0], p[1]);
    // The first eight pixels of each direction are recorded. The eighth also gives the direction's
    // point in metres, from which azimuths and the way to go on are worked out.
    if (search && j < 8) {
      o->aptStep[P.dir][j] = CL_POINT{p[0], p[1]};
      o->aiStepTile[P.dir][j] = t->iCellID;
      o->aucStepColor[P.dir][j] = c;
      o->aiSteps[P.dir] = j + 1;
      if (j == 7) (P.dir ? o->dptDirB : o->dptDirA) = s_metres(t, p[0], p[1]);
    }
    // These modes only need to know where each direction leads, so nine pixels are enough; mode 3
    // does the real trace afterwards.
    if (o->iMode >= 5 && o->iMode <= 8 && j == 8) return;
    // On a closed contour each direction covers half the loop and they meet on the far side: 400
    // steps give L = 200, with the quarter point at step 100.
    if (P.L > 0) {
      if (j == P.L / 2) {
        P.haveQuarter = true;
        P.quarter = P.last;
      }
      if (j == P.L) {
        if (o->iMode == 1) o->ptHalfLoop = P.last;
        return;
      }
    }
    if (o->iMode == 3 && s_trackPoint(P, t, p, &k)) return;
    if (!GetNextDepthPixel(p, &t, o, j, 1, &c)) {
      P.exhausted = true;
      return;
    }
  }
}

// The walk came back to its start: a closed contour.
bool s_closed(const Pass& P)
{
  // An L above zero means the loop has already been measured, so it is not tested a second time.
  if (!P.exhausted || P.steps < 2 || P.L > 0) return false;
  const MNMXCORL& r = P.start->rcCell64;
  const double pixel = ((double)r.xmx - r.xmn) / P.start->iTileWidth;
  const CL_POINT s = TVMTilePoint64(P.start, P.o->iStartX, P.o->iStartY);
  // The gap is the sum of its x and y parts in 1/64 metre. At 0.5 m a pixel is 32 units, so an end
  // within 288.5 units of the start closes the contour.
  return fabs((double)P.last.x - s.x) + fabs((double)P.last.y - s.y) <= 9 * pixel + 0.5;
}

// Fetches the tile of the picked pixel anew for each walk, since the buffer may have been cleared
// in between. NULL when there is no tile or the pixel lies outside it.
IMAGETILE* s_startTile(FTC_CONTOUR* o)
{
  int status;
  IMAGETILE* t = GetTVMImageTileFromScaleAndID(o->iGridLevel, o->iTileId, o, &status, 1);
  if (t && (o->iStartX < 0 || o->iStartY < 0 || o->iStartX >= t->iTileWidth || o->iStartY >= t->iTileHeight))
    return nullptr;
  return t;
}

// The direction answers of a pick.
void s_answers(FTC_CONTOUR* o)
{
  o->aiAzimuth[0] = GetAZMInDegrees(&o->dptStart, &o->dptDirA);
  o->aiAzimuth[1] = GetAZMInDegrees(&o->dptStart, &o->dptDirB);
  // The azimuth from the contour to the position asked for; its difference from each direction's
  // azimuth tells on which side of the contour that position lies.
  const double u = getazmd(&o->dptStart, &o->dptRequest);
  // the safety depth is in card units; the depth text in feet (whole feet on metric cards)
  int picked = atoi(o->szDepthText);
  if (isMetricEncoded)
    if (const SYMDEP* d = TVMSymbolOf(o->aucContourColor[1] * 256 + o->aucContourColor[2] - 32768)) picked = d->d0;
  const double h = 2.0 * MAX_CONTOURTEXT_SCALE;
  for (int k = 0; k < 2; ++k) {
    const DPOINT& P = k ? o->dptDirB : o->dptDirA;
    const double a = getazmd(&o->dptStart, &P);
    const double delta = DeltaAZ(&a, &u);
    o->aiUserSide[k] = delta >= 0 ? -1 : 1;
    DPOINT r, l;
    // Two probes at distance h, one on each side of the direction's point; the depths there decide
    // the deeper side, and equal depths give 1.
    dnewpt(&r, &P, a - M_PI_2, h);
    dnewpt(&l, &P, a - M_PI_2, -h);
    const double pr[2] = {r.x, r.y}, pl[2] = {l.x, l.y};
    o->aiDeeperSide[k] = GetDepthAtPoint(pr) < GetDepthAtPoint(pl) ? -1 : 1;
    // When the contour is no deeper than the safety depth, the deeper side replaces the one the
    // user chose.
    if (HazardDepth >= picked) o->aiUserSide[k] = o->aiDeeperSide[k];
  }
}

}  // namespace

// Runs the object's mode once and moves it on: 1 ends in 2, 3 ends in 4, and 5 to 8 go through 3
// to 4. The end modes do nothing here, so later passes of the same render do not trace again.
// Returns 0 when nothing was traced because the mode or the search gave no contour.
int ProcessCorvioCommand(FTC_CONTOUR* o, double s)
{
  if (!o) return 0;
  CurSubFileLev = -1;
  if (o->iMode != lastOpt) {
    ClearImageTileBuffer();  // traces paint into tile pixels
    lastOpt = o->iMode;
  }
  const int mode = o->iMode;
  if (mode == 5 || mode == 6) {
    o->iTraceCount = 0;
    o->dptStart = o->dptLast;
    // Mode 6 goes back the way the last track came, so the sign of the offset turns with the
    // direction.
    if (mode == 6) o->dblOffset = -o->dblOffset;
  }
  // dptStart is moved onto the contour's pixel below; the position asked for is kept for
  // s_answers.
  o->dptRequest = o->dptStart;
  const S32 x0 = ClRoundS32(o->dptStart.x), y0 = ClRoundS32(o->dptStart.y);
  if (mode < 1 || mode > 8 || mode == 2 || mode == 4) {
    ClearCorvioTileBuffer();
    return 0;
  }
  double m;
  if (mode != 3) {
    m = TVMCorvioResolution();
    // Stays set unless both directions have been walked.
    o->bNotFound = 1;
    o->ptHalfLoop = CL_POINT{0, 0};
    // The search radius grows with the display scale: with s = 1 and iSearchScale = 10 it is 11.
    const double r = 1 + s * o->iSearchScale;
    const MNMXCORL saved = QZImageBounds;
    OBJTEXTENUMREC* h = nullptr;
    bool found = false;
    if (TVMBeginEnumObjectsText(x0, y0, r, m, &h)) {
      char text[32];
      while (TVMEnumNextObjectText(h, text, 32)) {
        // Each entry of kind 1 overwrites the one before, so the last one found is the contour
        // traced.
        if (h->kind != 1) continue;
        found = true;
        o->iGridLevel = h->level;
        o->iTileId = h->cell;
        o->iStartX = h->column;
        o->iStartY = h->row;
        memcpy(o->aucContourColor, h->colour, 4);
        memcpy(o->szDepthText, text, sizeof o->szDepthText);
        o->szDepthText[31] = 0;
      }
      TVMEndEnumObjectsText(h);
    }
    QZImageBounds = saved;
    if (!found) {
      // nothing to trace: the later passes of this render have nothing more to do
      o->iMode = mode == 1 ? 2 : 4;
      return 0;
    }
    QZImageBounds = {ClClampS32((S64)x0 - (S64)(r + 0.5) - 1), ClClampS32((S64)y0 - (S64)(r + 0.5) - 1),
                     ClClampS32((S64)x0 + (S64)(r + 0.5) + 1), ClClampS32((S64)y0 + (S64)(r + 0.5) + 1)};
  } else {
    if (o->iGridLevel < 0 || o->iGridLevel >= NumGrids) {
      o->iMode = 4;
      return 0;
    }
    // A track stays on the grid level of its pick, because the start pixel and tile number only
    // have meaning there.
    m = GridDefs[o->iGridLevel].MetersPerPixel;
    SetGridVals(o->iGridLevel);
    SetLabelFilters();
    if (o->pdptTrack && o->iMaxTrackPoints > 0) {
      // s_trackPoint measures from the previous point, so the track must hold its start before the
      // walk begins.
      o->pdptTrack[0] = o->dptStart;
      o->iRawCount = 1;
    }
    o->iSplit = 0;
    const double r = 10000 * m;
    const S64 R = (S64)(r + 0.5) + 1;
    QZImageBounds = {ClClampS32(x0 - R), ClClampS32(y0 - R), ClClampS32(x0 + R), ClClampS32(y0 + R)};
  }
  Pass P{};
  P.o = o;
  // A third of the pixels in one spacing: 30 m at 0.5 m per pixel is 60 pixels, so 20 are skipped.
  P.skip = m > 0 ? (int)((double)(S64)(o->dblSpacing / m) / 3) : 0;
  P.limit = o->iMaxTrackPoints * o->dblSpacing;
  // the surroundings a pick traces, or all of it for a track
  const S32 cw = o->iGridLevel >= 0 && o->iGridLevel < NumGrids ? GridDefs[o->iGridLevel].GridWidth : 0;
  const S32 ch = o->iGridLevel >= 0 && o->iGridLevel < NumGrids ? GridDefs[o->iGridLevel].GridHeight : 0;
  MNMXCORL& b = QZImageBounds;
  if (mode == 1) {
    // The search square widened by one grid cell on every side is all that a pick traces.
    b = {ClClampS32((S64)b.xmn - cw), ClClampS32((S64)b.ymn - ch), ClClampS32((S64)b.xmx + cw),
         ClClampS32((S64)b.ymx + ch)};
  } else if (mode == 3) {
    InflateMnMxL(&b, 200000);
  } else {
    const S64 hw = (S64)(ImageWidth / 2 * m) + 1, hh = (S64)(ImageHeight / 2 * m) + 1;
    b = {ClClampS32(x0 - hw - cw), ClClampS32(y0 - hh - ch), ClClampS32(x0 + hw + cw), ClClampS32(y0 + hh + ch)};
  }
  ClearCorvioTileBuffer();
  P.start = s_startTile(o);
  if (P.start) {
    o->dptStart = s_metres(P.start, o->iStartX, o->iStartY);
    // direction 1 (the only pass of a track)
    P.dir = 0;
    s_walk(P);
    if (s_searching(mode) && s_closed(P)) {
      // The first walk painted the whole loop. The buffer is cleared and the trace restarted, so
      // that the second walk can cover the same pixels and stop halfway.
      ClearCorvioTileBuffer();
      o->iTraceCount = 0;
      P.L = P.steps / 2;
      P.start = s_startTile(o);
      if (P.start) s_walk(P);
    }
    if (s_searching(mode) && P.start) {
      const bool q1 = P.haveQuarter;
      const CL_POINT quarter1 = P.quarter;
      if (q1) s_append(o, quarter1);
      // Trace points from this index on belong to direction 2.
      o->iSplit = o->iTraceCount;
      P.dir = 1;
      // The buffer is not cleared here: the pixels painted by direction 1 stay taken, which sends
      // this walk the other way.
      P.start = s_startTile(o);
      if (P.start) {
        s_walk(P);
        if (P.haveQuarter) s_append(o, P.quarter);
        // Repeating the first point closes the outline of a closed contour.
        if (P.L > 0 && o->iTraceCount > 0) s_append(o, o->pTrace[0]);
        o->bNotFound = 0;
      }
    }
  }
  if (mode == 3) {
    // With fewer than three points the end and previous positions keep their earlier values.
    if (o->iRawCount > 2) {
      o->dptLast = o->pdptTrack[o->iRawCount - 1];
      o->dptPrevious = o->pdptTrack[o->iRawCount - 2];
      // The track counts as continuous when it ends less than two spacings from its start, under
      // 60 m for a spacing of 30.
      o->bContinuous = distpd(&o->dptStart, &o->dptLast) < 2 * o->dblSpacing ? 1 : 0;
    }
    o->iMode = 4;
    return 1;
  }
  if (mode == 1) {
    if (!o->bNotFound) s_answers(o);
    // The pick painted into the tiles, and a later picture must not be drawn from them.
    ClearImageTileBuffer();
    o->iMode = 2;
    return 1;
  }
  // modes 5 to 8: keep the direction that leads on, then trace it
  if (o->bNotFound) {
    o->iMode = 4;
    return 1;
  }
  o->iTraceCount = 0;
  const double dA = distpd(&o->dptDirA, &o->dptPrevious), dB = distpd(&o->dptDirB, &o->dptPrevious);
  // Modes 5 and 8 take the direction farther from dptPrevious, modes 6 and 7 the nearer one. In
  // mode 5, dA = 4 and dB = 20 mean that direction 1 leads back, so 2 is chosen.
  o->iDirection = ((mode == 5 || mode == 8) && dA < dB) || ((mode == 6 || mode == 7) && dA > dB) ? 2 : 1;
  o->iMode = 3;
  // Goes one level deep only, as mode 3 never calls again. The change of mode also empties the
  // tile buffer of the search's paint.
  return ProcessCorvioCommand(o, s);
}

// ---- the pick

FTC_CONTOUR* TVMCorvioInit(double easting, double northing, double displayScale, int maxTrackPoints,
                           double trackPointSpacing, char* pickText, int* pnPickDepth, int pnAzimuthFromStart[2],
                           int pnDeeperFlag[2], int pnUserPicked[2])
{
  // Values that are not finite are refused because they are converted to integers further on.
  if (NumGrids <= 0 || !isfinite(easting) || !isfinite(northing) || !isfinite(displayScale) ||
      !isfinite(trackPointSpacing) || maxTrackPoints < 1 || maxTrackPoints > 1000000)
    return nullptr;
  const double m = TVMCorvioResolution();
  CurSubFileLev = -1;
  FTC_CONTOUR* o = s_newObject();
  if (!o) return nullptr;
  o->iMode = 1;
  o->dptStart = DPOINT{easting, northing};
  const double twice = 2 * displayScale;
  // Clamped before the conversion, so a huge display scale cannot overflow the integer.
  o->iSearchScale = twice > 1e6 ? 1000000 : twice < -1e6 ? -1000000 : (S32)twice;
  o->iTraceCapacity = TRACE_CAPACITY;
  o->pTrace = (CL_POINT*)s_alloc(TRACE_CAPACITY * sizeof(CL_POINT));
  o->dblSpacing = trackPointSpacing;
  o->iMaxTrackPoints = maxTrackPoints;
  if (!o->pTrace) {
    TVMCorvioClear(o);
    return nullptr;
  }
  // Runs the pick synchronously: the processing pass within this render fills in the contour, its
  // depth text and the direction answers.
  s_contourRender(o, PICK_SIZE, o->dptStart, m);
  o->szDepthText[31] = 0;
  const int depth = atoi(o->szDepthText);
  if (o->bNotFound > 0 || depth + DepthOffset < 0) {
    TVMCorvioClear(o);
    return nullptr;
  }
  // The outputs are optional and written only on success. This depth leaves out the lake-level
  // offset, while the text includes it and needs room for 32 characters.
  if (pnPickDepth) *pnPickDepth = depth;
  // the depth text is in feet on every card; the offset is in card units
  if (pickText) snprintf(pickText, 32, "%d feet", depth + s_feet(DepthOffset));
  for (int k = 0; k < 2; ++k) {
    if (pnAzimuthFromStart) pnAzimuthFromStart[k] = o->aiAzimuth[k];
    if (pnDeeperFlag) pnDeeperFlag[k] = o->aiDeeperSide[k];
    if (pnUserPicked) pnUserPicked[k] = o->aiUserSide[k];
  }
  return o;
}

// ---- tracks

// Offset, resampling, depths and the conversion to latitude and longitude of a traced track.
static FTC_CONTOUR* s_finish(FTC_CONTOUR* c, int wantDepths)
{
  OffsetTrackPoints(c);
  // The array is passed by address because resampling may replace it; the block freed at the end
  // is whichever one c then holds.
  c->iPointCount =
      c->pdptOffsetTrack ? ReSampleToOriginalSpacing(c->iOffsetCount, &c->pdptOffsetTrack, c->iMaxTrackPoints, c->dblSpacing)
                         : 0;
  const int n = c->iPointCount;
  if (n > 0 && wantDepths) {
    c->piPointDepths = (S32*)s_alloc((size_t)n * sizeof(S32));
    c->piDepthsOut = (S32*)s_alloc((size_t)n * sizeof(S32));
    if (c->piPointDepths && c->piDepthsOut) {
      const S32 offset = DepthOffset;
      // GetFTCTrackDepths adds the offset itself, so it must not be in the stored depths as well.
      DepthOffset = 0;
      TVMTileMemoBegin();  // neighbouring points search the same few tiles
      for (int i = 0; i < n; ++i) {
        const double p[2] = {c->pdptOffsetTrack[i].x, c->pdptOffsetTrack[i].y};
        const double d = 10 * GetDepthAtPoint(p);
        c->piPointDepths[i] = ClClampS32((S64)d);
      }
      TVMTileMemoEnd();
      DepthOffset = offset;
    } else {
      // Depths are an extra: without memory for them the track is still returned, and
      // GetFTCTrackDepths answers NULL.
      s_free(c->piPointDepths);
      s_free(c->piDepthsOut);
      c->piPointDepths = c->piDepthsOut = nullptr;
    }
  }
  if (n > 0) {
    c->pTrackPoints = (FTC_POINT*)s_alloc((size_t)n * sizeof(FTC_POINT));
    // The object is still returned without memory for its points, but as an empty track.
    if (!c->pTrackPoints) c->iPointCount = 0;
    for (int i = 0; c->pTrackPoints && i < n; ++i) {
      DPOINT p = c->pdptOffsetTrack[i];
      ConvertUTMtoLatLon(&p, UTMZone, TvmQz_lGetUtmZoneHemisphere());
      auto micro = [](double v) {
        const double u = v * 1000000.0;
        // Millionths of a degree, so 180 degrees is 180000000. NaN fails u == u, and it and values
        // too large for the integer become 0.
        return u == u && fabs(u) < 2e9 ? (S32)u : 0;
      };
      c->pTrackPoints[i] = FTC_POINT{micro(p.x), micro(p.y)};
    }
  }
  s_free(c->pdptOffsetTrack);
  c->pdptOffsetTrack = nullptr;
  c->iOffsetCount = 0;
  return c;
}

// Replaces the track copied by CloneCorvio with an unfilled one of full length; callers set
// iRawCount to 0 first.
static bool s_newTrack(FTC_CONTOUR* c)
{
  s_free(c->pdptTrack);
  c->pdptTrack = (DPOINT*)s_alloc((size_t)c->iMaxTrackPoints * sizeof(DPOINT));
  return c->pdptTrack != nullptr;
}

// Options 1 and 2 trace from the pick in that direction, 3 and 4 go on from the track's end, 5
// only applies a new offset to the traced track, and 6 and 7 trace anew from the track point
// nearest a position. The work is done on a clone, so o keeps its state and the caller has two
// objects to clear.
FTC_CONTOUR* TVMCorvioRequestTrack(FTC_CONTOUR* o, int option, double longitude, double latitude, double, double,
                                   double offset, int knotWindow, int smoothWindow, int wantDepths)
{
  CurSubFileLev = -1;
  if (!TVMCorvioIsLive(o)) return nullptr;
  CorvioCreateSelectionImage = nullptr;
  if (option < 1 || option > 7 || o->iGridLevel < 0 || o->iGridLevel >= NumGrids || o->iMaxTrackPoints < 1) return nullptr;
  if (option == 5 && !o->pdptTrack) return nullptr;
  if ((option == 6 || option == 7) && (o->iRawCount <= 0 || !o->pdptTrack)) return nullptr;
  const double m = GridDefs[o->iGridLevel].MetersPerPixel;
  FTC_CONTOUR* c = CloneCorvio(o);
  if (!c) return nullptr;
  auto fail = [&]() -> FTC_CONTOUR* {
    TVMCorvioClear(c);
    return nullptr;
  };
  // Options 3 and 4 do not call this: they keep the offset and windows of the track they continue,
  // and ignore the arguments.
  auto newOffset = [&] {
    c->dblOffset = offset;
    c->iKnotWindow = knotWindow;
    c->iSmoothWindow = smoothWindow;
  };
  if (option == 1 || option == 2) {
    c->iMode = 3;
    c->iDirection = option;
    c->iTraceCount = 0;
    c->iRawCount = 0;
    SetGridVals(c->iGridLevel);
    if (!s_newTrack(c)) return fail();
    s_contourRender(c, TRACK_SIZE, c->dptStart, m);
    newOffset();
  } else if (option == 3 || option == 4) {
    // Option 3 becomes mode 5 and option 4 mode 6, both starting from dptLast.
    c->iMode = option + 2;
    c->iTraceCount = 0;
    c->iRawCount = 0;
    if (!s_newTrack(c)) return fail();
    s_contourRender(c, TRACK_SIZE, c->dptLast, m);
  } else if (option == 5) {
    // the trace outline and the traced track stay those of the object passed in
    if (o->pTrace && c->pTrace) {
      const int n = o->iTraceCount < c->iTraceCapacity ? o->iTraceCount : c->iTraceCapacity;
      memcpy(c->pTrace, o->pTrace, (size_t)(n > 0 ? n : 0) * sizeof(CL_POINT));
      c->iTraceCount = n;
    }
    newOffset();
  } else {
    DPOINT at{longitude, latitude};
    if (!isfinite(longitude) || !isfinite(latitude)) return fail();
    ConvertLatLontoUTM(&at, UTMZone, nullptr, TvmQz_lGetUtmZoneHemisphere());
    int nearest = 0;
    double best = distpd(&o->pdptTrack[0], &at);
    for (int i = 1; i < o->iRawCount; ++i) {
      const double d = distpd(&o->pdptTrack[i], &at);
      if (d < best) best = d, nearest = i;
    }
    const DPOINT P = o->pdptTrack[nearest];
    // The track's azimuth at the nearest point, taken towards the next point or, at the end of the
    // track, from the one before; a single point gives 0.
    const double reference = nearest + 1 < o->iRawCount ? getazmd(&P, &o->pdptTrack[nearest + 1])
                                                        : nearest > 0 ? getazmd(&o->pdptTrack[nearest - 1], &P) : 0;
    c->iMode = option + 1;
    c->iTraceCount = 0;
    c->iRawCount = 0;
    if (!s_newTrack(c)) return fail();
    c->dptStart = P;
    // Here dptPrevious lies ahead along the old track, not behind. Mode 7, which takes the nearer
    // direction, therefore follows the track onward, and mode 8 goes back.
    dnewpt(&c->dptPrevious, &P, reference, 4 * m);
    s_contourRender(c, TRACK_SIZE, P, m);
    newOffset();
  }
  return s_finish(c, wantDepths);
}
