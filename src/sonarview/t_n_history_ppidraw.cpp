// The 360 display: where the circle lies in the window and how large it is, which sectors
// are shown, dimmed or hidden, the copy of the polar image through a pixel map built only when
// the geometry changes, and the furniture over it (circles, rings and ticks, sweep line and
// area edges, heading-offset lines, boat and transducer offset mark, info and action boxes).
// Runs in the view task.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "g_box.h"
#include "g_circle.h"
#include "g_line.h"
#include "h_database.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "t_info.h"
#include "t_n_history_fetch.h"
#include "t_n_history_int.h"
#include "t_n_history_nvi.h"
#include "t_n_history_ppi.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"
#include "t_n_process_accum.h"
#include "u_convert.h"
#include "u_nav.h"
#include "t_nav_nbr.h"
#include "u_wstring.h"

// Paints one 360 view per call, starting from T_N_HISTORY_vDrawPPIDisplay. A frame first settles
// the centre and radius in s_PPIDisplayDescriptor, then fills the background, works out a blend
// code per sector, copies the polar image to the screen and lays the lines, icons and boxes on
// top. The copy goes through two tables of pointers into the image rows and the blend codes, so
// new pings and changed codes show up without rebuilding the tables. A changed radius also changes
// how many samples a row holds, which makes the geometry step rebuild the image itself. Screen y
// grows upwards throughout, and angles run clockwise from straight up.
enum {
  PPI_WINDOW = 4,
  CENTER_RADIUS = 2,
  RADIUS_MARGIN = 11,
  ZOOM_STEP = 57,
  COLOR_BACKGROUND = 32,
  COLOR_LINE = 35,
  COLOR_AREA_EDGE = 36,
  COLOR_CONNECTOR = 38,
  COLOR_HEADING_REF = 39,
  COLOR_HEADING = 33,
  PARKED_SECTOR = 2400,
  MAX_ZOOM = 8,
};

// The width starts at 0, but the centre radius of 2 keeps the divisor in s_vScaleCursorOffset
// above zero on the first zoom change.
PPI_DISPLAY_DESCRIPTOR s_PPIDisplayDescriptor = {400, 240, 400, 240, CENTER_RADIUS, 0, 0, {0, 0}, {0, 0}, 0,
                                                 &sweep_boat_icon};
// Counts the draws in which s_vIsolateZoom ended on a circle that was too large. Above 2 the
// result is kept until the zoom changes or the isolate settings are left.
U8 s_u8IsolateSweepSetuped = 0;
POINT s_ptCenterNoOffset = {400, 240};
static U32 s_u32ScreenX = 400, s_u32ScreenY = 240;
static POINT s_ptCursorWaypoint = {0, 0};

// The pixel map: per screen pixel the image colour and the sector's blend code, or null.
static const COLOR* s_paBitmapColor[SCREEN_HEIGHT][SCREEN_WIDTH];
// Filled and cleared together with the colour table, so a colour pointer that is not null means
// this one can be followed too.
static const U8* s_pu8BitmapAlphaBlending[SCREEN_HEIGHT][SCREEN_WIDTH];
// Geometry of the latest map. The saved sector count starts at 0, which T_N_HISTORY_u32PPISectors
// does not return, so the first draw builds the map whatever the centre is.
static S32 s_s32SavedCenterX = -1, s_s32SavedCenterY = -1;
static U32 s_u32SavedWidth = 0, s_u32SavedSectors = 0;
static WINDOW_LOCATION s_SavedClip = {0, 0, 0, 0};
BOOLEAN s_bMSSTransducerChanged = FALSE;  // set by the history task for a new 360 transducer

static const ARRAY_OF_STRING_PTRS s_txtQuickSweep = U_WSTRING_TEXT27("Quick Sweep");
static const ARRAY_OF_STRING_PTRS s_txtAdjustAngle = U_WSTRING_TEXT27("Adjust Angle");
static const ARRAY_OF_STRING_PTRS s_txtSetAngle = U_WSTRING_TEXT27("Set Angle");
static const ARRAY_OF_STRING_PTRS s_txtAdjustPosition = U_WSTRING_TEXT27("Adjust Position");
static const ARRAY_OF_STRING_PTRS s_txtAdjustSize = U_WSTRING_TEXT27("Adjust Size");
static const ARRAY_OF_STRING_PTRS s_txtSetArea = U_WSTRING_TEXT27("Set Area");

// ---- small helpers ----

static S32 s_s32Mod(S32 v, S32 n) { return ((v % n) + n) % n; }



static void s_vLine(BITMAP* b, COLOR c, S32 x0, S32 y0, S32 x1, S32 y1)
{
  const POINT p = {x0, y0}, q = {x1, y1};
  G_LINE_vDraw(b, c, &p, &q);
}

static void s_vText(BITMAP* b, S32 x, S32 y, const FONT_DEF* f, const char* text)
{
  POINT a = {x, y};
  G_STRING_vPut(b, colorSonar(COLOR_LINE), &a, f, text);
}

static void s_vFramedBox(BITMAP* b, S32 x, S32 y, S32 w, S32 h)
{
  vDrawSonarTextBox(b, x, y, w, h);
  const POINT p = {x, y};
  G_BOX_vDraw(b, colorSonar(COLOR_LINE), &p, (U32)w, (U32)h);
}

// Cuts a 5-6-5 colour to about a fifth per channel: 51/256, 204/1024 and 408/2048 are the same
// fraction. White (31, 63, 31) becomes (6, 12, 6), which is 0x3186.
static COLOR s_colorDim(COLOR c)
{
  const U32 r = ((U32)(c >> 11) * 51) >> 8, g = ((U32)((c >> 5) & 63) * 204) >> 10, b = ((U32)(c & 31) * 408) >> 11;
  return (COLOR)(r << 11 | g << 5 | b);
}

// Layers where the circle is centred in the pane's own clip rectangle. A layer that is neither
// listed here nor the full 360 view keeps its earlier centre, though a zoom change still alters
// its width.
static bool s_bIsCombination(LAYER_ID v)
{
  return v == SONAR_PPI_PLUS_2D_VIEW_PRIORITY || v == SONAR_PPI_PLUS_CHART_VIEW_PRIORITY ||
         v == SONAR_PPI_PLUS_DI_VIEW_PRIORITY || v == SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY;
}

// ---- geometry ----

typedef struct {
  S32 left, right, bottom, top, activeLeft, w, h;
} PANE;

// Measures the drawing area. The height counts both end rows while the width is a plain
// difference: a window of 0..799 by 0..479 gives h 480 and w 799. With data box option 2 the
// active left edge moves right to the info area's origin, if that lies further in.
static PANE s_tPane(const WINDOW_LOCATION& loc)
{
  PANE p = {loc.s32ClipLeft, loc.s32ClipRight, loc.s32ClipBottom, loc.s32ClipTop, loc.s32ClipLeft, 0, 0};
  p.h = p.top - p.bottom + 1;
  if (s_eDataBoxOption == 2 && (S32)T_INFO_u32XOrigin() > p.activeLeft) p.activeLeft = (S32)T_INFO_u32XOrigin();
  p.w = p.right - p.activeLeft;
  return p;
}

// Scales the pan with the outer radius so that the same part of the picture stays in place. It
// reads the old width from the descriptor, so call it before storing the new one. Going from width
// 229 to 286 gives 288/231, and an offset of 100 becomes 124.
static void s_vScaleCursorOffset(U32 u32NewWidth)
{
  PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
  const float f = (float)(d.u32CenterRadius + u32NewWidth) / (float)(d.u32CenterRadius + d.u32Width);
  d.s32CursorOffset.x = (S32)((float)d.s32CursorOffset.x * f);
  d.s32CursorOffset.y = (S32)((float)d.s32CursorOffset.y * f);
}

// Sets the row length to the width plus the margin, capped at the row size of the image: width 229
// gives 240 samples. The stored rows were resampled to the old length, so a new length needs a
// full rebuild; an unchanged one returns early, which keeps ordinary frames cheap.
static void s_vSetMaxSamples(void)
{
  PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
  U32 m = (U32)d.u32Width + RADIUS_MARGIN;
  if (m > PPI_MAX_SAMPLES) m = PPI_MAX_SAMPLES;
  if (d.u32MaxSamples == m) return;
  d.u32MaxSamples = (U16)m;
  T_N_HISTORY_vRecalculateMSSData();
}

// Offsets 2 to 5 size the circle from the pane's width, other values from its height. With height
// 480 and zoom 2 the usual case gives 114 - 11 + 240 = 343; with w 799 and zoom 0, offsets 4 and 5
// give 454 + 105.45, cut to 559.
static U32 s_u32FullViewWidth(const PANE& p, S32 z, U32 offs)
{
  if (offs == 2 || offs == 3) return (U32)(ZOOM_STEP * z - RADIUS_MARGIN + p.w / 2);
  if (offs == 4 || offs == 5) return (U32)((p.w / 2 + p.w / 12 - RADIUS_MARGIN) + (z + 1.85) * 57.0);
  return (U32)(ZOOM_STEP * z - RADIUS_MARGIN + p.h / 2);
}

// Needs u32Width to be stored already. Offset 2 puts the top of the picture 22 pixels below the
// pane's top and offset 3 puts its bottom 22 pixels above the pane's bottom, while 4 and 5 move
// the centre to about three quarters and one quarter of the width. The cursor offset is added in
// each case.
static void s_vPlaceFullView(const PANE& p, U32 offs)
{
  PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
  const POINT& o = d.s32CursorOffset;
  d.CenterX = p.activeLeft + o.x + p.w / 2;
  d.CenterY = p.h / 2 + o.y;
  s_ptCenterNoOffset = {d.CenterX, d.CenterY};  // before the boat's placement moves it
  const S32 W = d.u32Width;
  if (offs == 2) d.CenterY = o.y - 22 + p.h - W;
  if (offs == 3) d.CenterY = o.y + 22 + W;
  if (offs == 4) d.CenterX = (S32)T_INFO_u32XOrigin() + p.w / 12 + 2 * (p.w / 3) + o.x;
  if (offs == 5) d.CenterX = (S32)T_INFO_u32XOrigin() + p.w / 4 + o.x;
}

// Extents of the sweep area's pie (outer radius R) above, right of, below and left of the centre.
typedef struct {
  float up, right, down, left;
} PIE_BOX;

// An arc reaches its furthest point on an axis either at one of its ends or where it crosses that
// axis, so other sectors can be skipped. The extents start at 0 because the centre belongs to the
// pie. With 1600 sectors, start 400 and range 400, the result is R up, R right and nothing down or
// left.
static PIE_BOX s_tPieBox(float R, S32 start, S32 range, S32 n)
{
  PIE_BOX b = {0, 0, 0, 0};
  const S32 a0 = start - range, q = n / 4;
  for (S32 s = a0; s <= start; s++) {
    // The area may begin below sector 0, so the sector is wrapped before the axis test.
    const S32 m = s_s32Mod(s, n);
    const bool edge = s == a0 || s == start;
    if (!edge && m % q != 0) continue;  // between the edges only the axes matter
    const double th = m * 2.0 * M_PI / n;
    const float c = (float)cos(th), sn = (float)sin(th);
    if (c > 0 && R * c > b.up) b.up = R * c;
    if (c < 0 && -R * c > b.down) b.down = -R * c;
    if (sn > 0 && R * sn > b.right) b.right = R * sn;
    if (sn < 0 && -R * sn > b.left) b.left = -R * sn;
  }
  return b;
}

// Width for zoom z plus a trial step e, based on the pane's shorter side: a side of 480 with z 1
// and e 0.4 gives 229 + 79.8, cut to 308.
static U32 s_u32IsolateCandidate(const PANE& p, S32 z, double e)
{
  const S32 mn = p.w < p.h ? p.w : p.h;
  return (U16)(U32)((mn / 2 - RADIUS_MARGIN) + (z + e) * 57.0);
}

// The automatic zoom on an isolated area: the largest circle whose pie still fits the window.
static void s_vIsolateZoom(const PANE& p, S32 z)
{
  PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
  const MSS_STATUS_DESCRIPTOR& m = s_MSSObject;
  // An unset start or an empty range leaves the previous geometry untouched.
  if (m.s32SweepStart < 0 || m.s32SweepRange < 1) return;
  const bool zoomChanged = z != d.u8ZoomLevel;
  if (zoomChanged) s_u8IsolateSweepSetuped = 0;
  else if (s_u8IsolateSweepSetuped > 2) return;
  const S32 n = (S32)T_N_HISTORY_u32PPISectors();
  U32 width = s_u32IsolateCandidate(p, z, 0);
  PIE_BOX box = {0, 0, 0, 0};
  // Grows the circle by 0.2 zoom steps, about 11 pixels, until the pie no longer fits or zoom 8 is
  // reached. For a quarter pie from sector 0 to 400 of 1600 in a 799 by 480 pane at zoom 0, width
  // 468 gives a radius of 470 and fits; 479 gives 481 and does not, so 468 is taken.
  for (double e = 0;; e += 0.2) {
    const U32 cand = s_u32IsolateCandidate(p, z, e);
    box = s_tPieBox((float)(cand + d.u32CenterRadius), m.s32SweepStart, m.s32SweepRange, n);
    const bool fits = box.up + box.down <= p.h && box.left + box.right <= p.w;
    if (fits && z + e >= 8.0) {
      width = cand;
      break;
    }
    if (!fits) {
      s_u8IsolateSweepSetuped++;
      width = s_u32IsolateCandidate(p, z, e - 0.2);
      // The trial already searched for the fit, so a zoom above 0 adds its own 57 pixels per step
      // on top and may push the pie past the window.
      if (z > 0) width += (U32)(ZOOM_STEP * z);
      break;
    }
  }
  // Moves the centre so that the middle of the pie's box, and not the circle's centre, falls in
  // the middle of the pane. With 481 up and right and 0 down and left, both offsets are -240: the
  // centre sits near the lower left and the pie fills the pane.
  d.s32IsolateCursorOffset = {(S32)((box.left - box.right) / 2), (S32)((box.down - box.up) / 2)};
  d.IsolateCenterX = p.activeLeft + p.w / 2 + d.s32IsolateCursorOffset.x;
  d.IsolateCenterY = p.h / 2 + d.s32IsolateCursorOffset.y;
  d.CenterX = d.IsolateCenterX, d.CenterY = d.IsolateCenterY;
  H_DATABASE_bUpdateValueS32(FCC("ICPX"), d.CenterX, P_NORMAL);
  H_DATABASE_bUpdateValueS32(FCC("ICPY"), d.CenterY, P_NORMAL);
  if (zoomChanged) {
    // Must come before u32Width is replaced below, because the ratio is taken from the old width.
    s_vScaleCursorOffset(width);
    POINT& o = d.s32CursorOffset;
    // T_N_HISTORY_bMSSCursorOffset subtracts this offset from points in the isolate settings. The
    // four limits keep the centre less the offset within 0..799 by 0..479.
    if (d.CenterX - o.x < 0) o.x = d.CenterX;
    if (d.CenterX - o.x > 799) o.x = d.CenterX - 799;
    if (d.CenterY - o.y < 0) o.y = d.CenterY;
    if (d.CenterY - o.y > 479) o.y = d.CenterY - 479;
    d.u8ZoomLevel = z;
  }
  d.u32Width = (U16)width;
  s_vSetMaxSamples();
}

// Chooses between the automatic isolate fit and the ordinary placement. Both can end in an image
// rebuild, which takes RES_MSS, so a caller must already hold RES_S_INFO and not acquire it after
// RES_MSS.
void vInitPPIDisplayDescriptor(WINDOW_SPECIFICATION_POINTER psWindowSpec)
{
  PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
  const PANE p = s_tPane(psWindowSpec->drawWindow);
  const LAYER_ID view = psWindowSpec->currentLayer;
  d.u32CenterRadius = CENTER_RADIUS;
  d.pIcon = &sweep_boat_icon;
  s_u32ScreenY = 240, s_u32ScreenX = (U32)(p.activeLeft + 800) / 2;
  S32 z = (S32)T_N_HISTORY_u32Fetch(FCC("PPIZ"), 0);
  // The fetched value is unsigned, so one with the top bit set arrives here as negative and
  // becomes 0; larger ones stop at 8.
  if (z < 0 || z > MAX_ZOOM) z = z < 0 ? 0 : MAX_ZOOM;
  const U32 offs = T_N_HISTORY_tTask.u32PPIViewOffset;
  // Relies on the order of the enum: this covers ISOLATE_SWEEP_ON and both quick sweeps inside an
  // isolated area. ISOLATE_SWEEP_SETTING is still drawn as an ordinary view while the area is
  // being chosen.
  if (s_MSSObject.SweepingSetting >= ISOLATE_SWEEP_ON) {
    s_vIsolateZoom(p, z);
    return;
  }
  s_u8IsolateSweepSetuped = 0;
  U32 W = d.u32Width;
  if (z != d.u8ZoomLevel) {
    const bool wide = view == SONAR_PPI_DISPLAY_VIEW_PRIORITY && offs >= 2 && offs <= 5;
    // For the full and combination views this width only supplies the ratio for the cursor offset,
    // since they compute their own below. They do so on unchanged zoom as well, because the pane
    // can change size between draws.
    W = (U32)(ZOOM_STEP * z - RADIUS_MARGIN + (wide ? p.w : p.h) / 2);
    s_vScaleCursorOffset(W);
    d.u8ZoomLevel = z;
  }
  if (view == SONAR_PPI_DISPLAY_VIEW_PRIORITY) {
    W = s_u32FullViewWidth(p, z, offs);
    // Stored before the placement because view offsets 2 and 3 position the centre by the width.
    d.u32Width = (U16)W;
    s_vPlaceFullView(p, offs);
  } else if (s_bIsCombination(view)) {
    W = (U32)(ZOOM_STEP * z - RADIUS_MARGIN + p.h / 2);
    d.CenterX = p.left + d.s32CursorOffset.x + (p.right - p.left) / 2;
    d.CenterY = p.h / 2 + d.s32CursorOffset.y;
  }
  d.u32Width = (U16)W;
  s_vSetMaxSamples();
}

// ---- blend codes ----

static bool s_bStrictlyInside(S32 s, S32 start, S32 range, S32 n)
{
  // Both end sectors are left out. With 1600 sectors, start 100 and range 400, lo is 1300 and hi
  // is 100, so 1301..1599 and 0..99 are inside. If lo equals hi, everything but that one sector
  // counts as inside.
  const S32 lo = s_s32Mod(start - range, n), hi = s_s32Mod(start, n);
  return lo < hi ? (s > lo && s < hi) : (s > lo || s < hi);
}

static bool s_bInsideInclusive(S32 s, S32 start, S32 range, S32 n, bool bExclude)
{
  if (bExclude) return s_bStrictlyInside(s, start, range, n);
  const S32 lo = s_s32Mod(start - range, n), hi = s_s32Mod(start, n);
  return lo <= hi ? (s >= lo && s <= hi) : (s >= lo || s <= hi);
}

// Shows two opposite areas, as the two elements look in opposite directions. The start is
// therefore reduced to half a turn and the second area lies n/2 further on; a range of 0 shows
// nothing.
static void s_vQuickSweepCodes(U8 u8Other, S32 n)
{
  const MSS_STATUS_DESCRIPTOR& m = s_MSSObject;
  const S32 H = n / 2, Q = (S32)T_N_HISTORY_u32PPISectors() / 4, range = m.s32SweepRange;
  const S32 r = (S32)((U32)m.s32SweepStart % (U32)H);
  // Compares quarter turns to find areas that may reach back past sector 0. With 1600 sectors,
  // start 100 and range 200, the plain test shows 0..99 and 701..899, and the extra one below adds
  // 1501..1599.
  const bool wraps = range > 0 && r / Q < (range + Q - 1) / Q;
  for (S32 s = 0; s < n; s++) {
    bool shown = range > 0 && ((r - range < s && s < r) || (r + H - range < s && s < r + H));
    if (wraps && (s == r - range || s > r + 2 * H - range)) shown = true;
    s_u8PPIAlphaBlending[s] = shown ? 0 : u8Other;
  }
}

// Has to run before the copy, which reads the codes through the pixel map. While an area is being
// set its surroundings get code 1 and stay visible; once the sweep is on they get code 2.
void T_N_HISTORY_vComputePPIBlendCodes(void)
{
  const MSS_STATUS_DESCRIPTOR& m = s_MSSObject;
  const S32 n = (S32)T_N_HISTORY_u32PPISectors();
  switch (m.SweepingSetting) {
    case QUICK_SWEEP_SETTING: s_vQuickSweepCodes(1, n); return;
    case QUICK_SWEEP_ON: s_vQuickSweepCodes(2, n); return;
    case ISOLATE_SWEEP_SETTING:
    case ISOLATE_SWEEP_ON: {
      const U8 other = m.SweepingSetting == ISOLATE_SWEEP_SETTING ? 1 : 2;
      for (S32 s = 0; s < n; s++)
        s_u8PPIAlphaBlending[s] = s_bStrictlyInside(s, m.s32SweepStart, m.s32SweepRange, n) ? 0 : other;
      return;
    }
    case QUICK_SWEEP_IN_ISOLATE_SETTING:
    case QUICK_SWEEP_IN_ISOLATE_ON: {
      const bool setting = m.SweepingSetting == QUICK_SWEEP_IN_ISOLATE_SETTING;
      // A start smaller than its range means the area crosses sector 0. When both areas do, the
      // end sectors of the quick area are left out.
      const bool exclude = m.s32SweepStartSaved < m.s32SweepRangeSaved && m.s32SweepDisplayStart < m.s32SweepDisplayRange;
      for (S32 s = 0; s < n; s++) {
        const bool iso = s_bStrictlyInside(s, m.s32SweepStartSaved, m.s32SweepRangeSaved, n);
        const bool quick = s_bInsideInclusive(s, m.s32SweepDisplayStart, m.s32SweepDisplayRange, n, exclude);
        // The isolated area is tested first, so a quick area reaching beyond it shows nothing
        // there.
        s_u8PPIAlphaBlending[s] = !iso ? 2 : quick ? 0 : setting ? 1 : 2;
      }
      return;
    }
    default: memset(s_u8PPIAlphaBlending, 0, sizeof s_u8PPIAlphaBlending); return;
  }
}

// ---- pixel map ----

static const S32 FP_MAX = 2147483647;

// Entry k: 65536 x cot(2 pi k / sectors); entry 0 the largest S32.
static const S32* s_pTangentTable(U32 u32Sectors)
{
  // One eighth of a turn is enough, 200 or 400 entries, because s_s32PixelSector folds the other
  // octants onto it. The tables are filled on first use without a lock of their own. Entry 0 is
  // set by hand as the cotangent of 0 has no finite value.
  static S32 t1600[200], t3200[400];
  static bool built = false;
  if (!built) {
    t1600[0] = t3200[0] = FP_MAX;
    for (int k = 1; k < 200; k++) t1600[k] = (S32)(65536.0f / tanf(2.0f * (float)M_PI * k / 1600.0f));
    for (int k = 1; k < 400; k++) t3200[k] = (S32)(65536.0f / tanf(2.0f * (float)M_PI * k / 3200.0f));
    built = true;
  }
  return u32Sectors == 1600 ? t1600 : t3200;
}

// The last index whose entry is at least the ratio (the table falls).
static S32 s_s32OctantSector(const S32* t, S32 entries, S32 a, S32 b)
{
  // On an axis the ratio would divide by zero, and entry 0 is the answer there.
  if (a == 0) return 0;
  const S64 ratio = ((S64)b << 16) / a;
  S32 lo = 0, hi = entries - 1;
  while (lo < hi) {
    // Rounding up makes mid differ from lo, so setting lo to mid always shortens the search;
    // rounding down would loop forever once two entries remain. For a equal to b the ratio is
    // 65536 and the 1600-sector table gives entry 199, its last.
    const S32 mid = (lo + hi + 1) / 2;
    if ((S64)t[mid] >= ratio) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

// Sector of a pixel at (dx, dy) from the centre, y up, sector 0 straight up, clockwise.
static S32 s_s32PixelSector(const S32* t, S32 entries, S32 Q, S32 dx, S32 dy)
{
  // The smaller distance is divided into the larger, so the angle is measured from the nearest
  // axis and then counted forwards or backwards from it. Backward octants use -1 - k to stay
  // within their quarter. With 1600 sectors, straight right gives 399, straight down 799 and
  // straight left 1200.
  const S32 ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  const bool steep = ax <= ay;
  const S32 k = steep ? s_s32OctantSector(t, entries, ax, ay) : s_s32OctantSector(t, entries, ay, ax);
  if (dx >= 0 && dy > 0) return steep ? k : Q - 1 - k;
  if (dx > 0 && dy >= 0) return Q - 1 - k;
  if (dx >= 0) return steep ? 2 * Q - 1 - k : Q + k;
  if (dy < 0) return steep ? 2 * Q + k : 3 * Q - 1 - k;
  return steep ? 4 * Q - 1 - k : 3 * Q + k;
}

// Costly, as it visits the whole clip rectangle, and so is left to s_vUpdatePixelMap to call when
// something changed. Pixels outside the ring or the screen keep null pointers, which the copy
// skips.
static void s_vBuildPixelMap(const BITMAP* b)
{
  const PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
  memset(s_paBitmapColor, 0, sizeof s_paBitmapColor);
  memset(s_pu8BitmapAlphaBlending, 0, sizeof s_pu8BitmapAlphaBlending);
  const U32 n = T_N_HISTORY_u32PPISectors();
  const S32* t = s_pTangentTable(n);
  const S32 entries = (S32)n / 8, Q = (S32)n / 4;
  const S32 r0 = d.u32CenterRadius, R = d.u32Width + d.u32CenterRadius;
  // Keeps the sample index inside an image row. The largest distance is width + 2 against a limit
  // of width + 11, so the limit matters only when the sample count was capped.
  const U32 maxSample = d.u32MaxSamples < PPI_MAX_SAMPLES ? d.u32MaxSamples : PPI_MAX_SAMPLES - 1;
  for (S32 y = b->s32ClipBottom; y <= b->s32ClipTop; y++) {
    const S32 dy = y - d.CenterY;
    if (dy > R || dy < -R || y < 0 || y >= SCREEN_HEIGHT) continue;
    for (S32 x = b->s32ClipLeft; x <= b->s32ClipRight; x++) {
      const S32 dx = x - d.CenterX;
      if (x < 0 || x >= SCREEN_WIDTH || dx > R || dx < -R) continue;
      const S32 q = dx * dx + dy * dy;
      // Comparing squares rejects pixels before the square root is taken.
      if (q < r0 * r0 || q > R * R) continue;
      // Samples count from the centre itself, not from the edge of the empty disc. A pixel 30
      // right of and 40 above the centre with 1600 sectors reads sample 50 of sector 163.
      U32 sample = (U32)sqrtf((float)q);
      if (sample > maxSample) sample = maxSample;
      const S32 s = s_s32PixelSector(t, entries, Q, dx, dy);
      s_paBitmapColor[y][x] = &s_aPPIColorData[s][sample];
      s_pu8BitmapAlphaBlending[y][x] = &s_u8PPIAlphaBlending[s];
    }
  }
}

// Any value that s_vBuildPixelMap derives its pointers from must be compared here, or the copy
// would go on using the old layout. The clip rectangle is part of it because only pixels inside it
// were mapped.
static void s_vUpdatePixelMap(const BITMAP* b)
{
  const PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
  const WINDOW_LOCATION clip = {b->s32ClipLeft, b->s32ClipTop, b->s32ClipRight, b->s32ClipBottom};
  const bool changed = s_bMSSTransducerChanged || d.CenterX != s_s32SavedCenterX || d.CenterY != s_s32SavedCenterY ||
                       d.u32Width != s_u32SavedWidth || T_N_HISTORY_u32PPISectors() != s_u32SavedSectors ||
                       memcmp(&clip, &s_SavedClip, sizeof clip) != 0;
  if (changed) s_vBuildPixelMap(b);
  s_s32SavedCenterX = d.CenterX, s_s32SavedCenterY = d.CenterY, s_u32SavedWidth = d.u32Width;
  s_u32SavedSectors = T_N_HISTORY_u32PPISectors(), s_SavedClip = clip;
  s_bMSSTransducerChanged = FALSE;
}

// Every mapped pixel of the window from the image: plain, dimmed, painted or left out by code.
static void s_vCopyPicture(BITMAP* b)
{
  const SWEEPING_SETTING_STATUS set = s_MSSObject.SweepingSetting;
  const COLOR outside = SweepscanGrayScaleTable[0].acColor[0];
  for (S32 y = b->s32ClipBottom; y <= b->s32ClipTop; y++) {
    if (y < 0 || y >= SCREEN_HEIGHT) continue;
    COLOR* row = G_BMP_pLogical(b, 0, y);
    for (S32 x = b->s32ClipLeft < 0 ? 0 : b->s32ClipLeft; x <= b->s32ClipRight && x < SCREEN_WIDTH; x++) {
      const COLOR* c = s_paBitmapColor[y][x];
      if (!c) continue;
      const U8 code = *s_pu8BitmapAlphaBlending[y][x];
      // Code 0 is copied as it is in every setting. Hidden sectors take the table's first colour
      // in a plain quick sweep, while in the isolate settings they match no branch and leave the
      // background fill showing.
      if (set == SWEEP_SETTING_OFF || code == 0) row[x] = *c;
      else if (set == QUICK_SWEEP_SETTING || set == ISOLATE_SWEEP_SETTING) row[x] = s_colorDim(*c);
      else if (set == QUICK_SWEEP_ON) row[x] = outside;
      else if (set >= QUICK_SWEEP_IN_ISOLATE_SETTING && code == 1) row[x] = s_colorDim(*c);
    }
  }
}

// ---- furniture ----

static void s_vCirclesAndRings(BITMAP* b, COLOR line)
{
  const PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
  const POINT c = {d.CenterX, d.CenterY};
  // Circle sizes are given as diameters, hence the doubled radius. Two neighbouring diameters make
  // a thicker rim: width 229 gives 464 and 463, or 462 and 461 from ISOLATE_SWEEP_ON upwards.
  const U32 base = 2u * d.u32CenterRadius, W = d.u32Width;
  if (s_MSSObject.SweepingSetting < ISOLATE_SWEEP_ON) {
    G_CIRCLE_vDrawWithNoBound(b, line, &c, base + 2 * W + 2);
    G_CIRCLE_vDrawWithNoBound(b, line, &c, base + 2 * W + 1);
  } else {
    G_CIRCLE_vDrawWithNoBound(b, line, &c, base + 2 * W);
    G_CIRCLE_vDrawWithNoBound(b, line, &c, base + 2 * W - 1);
  }
  if (!T_N_HISTORY_bFetch(FCC("SRNG"))) return;
  // Rings at three quarters, half and a quarter of the width, again as diameters.
  G_CIRCLE_vDrawWithNoBound(b, line, &c, base + 1 + (6 * W) / 4);
  G_CIRCLE_vDrawWithNoBound(b, line, &c, base + 1 + W);
  G_CIRCLE_vDrawWithNoBound(b, line, &c, base + 1 + W / 2);
  const S32 R = (S32)W + d.u32CenterRadius;
  for (S32 deg = 0; deg < 360; deg += 10) {
    const S32 s = U_NAV_nIntSin(deg), co = U_NAV_nIntCos(deg);
    // The sine and cosine carry 16 fraction bits, so adding 0x8000 before the shift rounds to the
    // nearest pixel. The ticks run 15 pixels inwards from the rim: at 90 degrees with R 231 they
    // go from x + 231 to x + 216.
    s_vLine(b, line, c.x + (S32)(((S64)s * R + 0x8000) >> 16), c.y + (S32)(((S64)co * R + 0x8000) >> 16),
            c.x + (S32)(((S64)s * (R - 15) + 0x8000) >> 16), c.y + (S32)(((S64)co * (R - 15) + 0x8000) >> 16));
  }
}

// Also draws the edges of a quick sweep, told apart by their colour. Nothing is drawn while the
// cursor has frozen the picture.
void T_N_HISTORY_vDrawPPISweepLine(BITMAP* pBitmap, S32 SweepPosition, COLOR LineColor)
{
  if (s_bMSSDataLocked) return;
  // The area edges come in with another colour and pass this check. The area test can change the
  // quick-sweep marking kept by the ping insertion, and it is skipped when the hide flag is
  // already set.
  if (LineColor == colorSonar(COLOR_LINE) &&
      (s_bMSSSweepLineHide || !bIsSectorInSweepArea(SweepPosition, s_bClockwise, s_u32PPISectorStepFactor)))
    return;
  const PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
  const S32 Q = (S32)T_N_HISTORY_u32PPISectors() / 4, R = d.u32Width + d.u32CenterRadius;
  // Q / 10 sectors make 9 degrees. With 1600 sectors, position 400 gives 400 / 40 x 0.05 x pi, a
  // quarter turn.
  const double angle = SweepPosition / (double)(Q / 10) * 0.05 * M_PI;
  const S32 sx = (S32)lround(sin(angle) * R), sy = (S32)lround(cos(angle) * R);
  POINT a = {d.CenterX + sx, d.CenterY + sy}, e = {d.CenterX, d.CenterY};
  // Below ISOLATE_SWEEP_ON the line crosses the whole circle, since the left and right elements
  // fill opposite sectors.
  if (s_MSSObject.SweepingSetting < ISOLATE_SWEEP_ON) e = {d.CenterX - sx, d.CenterY - sy};
  // True for lines closer to horizontal than vertical: 200..600 and 1000..1400 of 1600 sectors.
  // These are thickened in y and the others in x, so that the strokes do not fall on top of each
  // other.
  const bool flat = Q / 2 <= SweepPosition && SweepPosition <= 7 * (Q / 2) &&
                    (SweepPosition <= 3 * Q / 2 || SweepPosition >= 5 * Q / 2);
  static const S32 shift[5][2] = {{0, 0}, {1, -1}, {1, 0}, {-1, 1}, {0, 1}};
  for (const auto& s : shift) {
    if (flat) s_vLine(pBitmap, LineColor, a.x, a.y + s[0], e.x, e.y + s[1]);
    else s_vLine(pBitmap, LineColor, a.x + s[0], a.y, e.x + s[1], e.y);
  }
}

// One edge of a sweep area: three strokes from the centre to the outer radius.
static void s_vAreaEdge(BITMAP* b, S32 sector)
{
  const PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
  const S32 n = (S32)T_N_HISTORY_u32PPISectors(), R = d.u32Width + d.u32CenterRadius;
  const double th = s_s32Mod(sector, n) * 2.0 * M_PI / n;
  const S32 x = d.CenterX + (S32)lround(sin(th) * R), y = d.CenterY + (S32)lround(cos(th) * R);
  const COLOR c = colorSonar(COLOR_AREA_EDGE);
  s_vLine(b, c, d.CenterX, d.CenterY, x, y);
  s_vLine(b, c, d.CenterX, d.CenterY + 1, x, y - 1);
  s_vLine(b, c, d.CenterX, d.CenterY - 1, x, y + 1);
}

// The sweep line is parked pointing left while a 3200-sector head cannot sweep.
static S32 s_s32SweepLinePosition(S32 pos)
{
  const MSS_STATUS_DESCRIPTOR& m = s_MSSObject;
  // A clockwise ping stores its position plus the step in s_s32PPISector, so the step is taken off
  // again to put the line on the ping.
  if (m.SweepingSetting == QUICK_SWEEP_SETTING) return s_bClockwise ? pos - (S32)s_u32PPISectorStepFactor : pos;
  if (s_db_TransducerSelectArray[SONAR_SLOT_360] != 38 || m.SweepingSetting == QUICK_SWEEP_IN_ISOLATE_SETTING)
    return pos;
  const bool localReady = s_u8Source360 == 0 && T_N_HISTORY_bFetch(FCC("YMEN")) && T_N_HISTORY_bFetch(FCC("YWET")) &&
                          T_N_HISTORY_tTask.u32Zorb360Mode == 1;
  if (T_N_HISTORY_bFetch(FCC("Y36T")) || (s_u8Source360 == 0 && !localReady) ||
      (s_u8Source360 == 1 && T_N_HISTORY_bFetch(FCC("YSBM"))))
    return PARKED_SECTOR;
  // s_vPublishPosition writes M36P under the same readiness conditions, so the published position
  // is used here.
  if (localReady && m.SweepStatus == FULL_SWEEP) return (S32)T_N_HISTORY_u32Fetch(FCC("M36P"), (U32)pos);
  return pos;
}

static void s_vSweepLines(BITMAP* b, S32 pos, COLOR line)
{
  const MSS_STATUS_DESCRIPTOR& m = s_MSSObject;
  const S32 n = (S32)T_N_HISTORY_u32PPISectors();
  if (m.SweepingSetting >= ISOLATE_SWEEP_SETTING) {
    const bool inIsolate = m.SweepingSetting >= QUICK_SWEEP_IN_ISOLATE_SETTING;
    // During a quick sweep inside an isolated area the current fields describe the quick area, and
    // the isolated one is found in the saved fields.
    const S32 start = inIsolate ? m.s32SweepStartSaved : m.s32SweepStart;
    const S32 range = inIsolate ? m.s32SweepRangeSaved : m.s32SweepRange;
    s_vAreaEdge(b, start);
    // The blend test leaves out start - range itself, so the first visible sector is one further
    // on.
    s_vAreaEdge(b, start - range + 1);
  }
  T_N_HISTORY_vDrawPPISweepLine(b, s_s32SweepLinePosition(pos), line);
  if (m.SweepingSetting == QUICK_SWEEP_SETTING || m.SweepingSetting == QUICK_SWEEP_ON) {
    if (m.s32SweepStart > PPI_SECTOR_UNSET) T_N_HISTORY_vDrawPPISweepLine(b, m.s32SweepStart, colorSonar(COLOR_AREA_EDGE));
    // While a quick sweep is being set, its range still moves with the pings, so the second edge
    // is drawn only once the sweep is on.
    if (m.SweepingSetting == QUICK_SWEEP_ON)
      T_N_HISTORY_vDrawPPISweepLine(b, s_s32Mod(n + m.s32SweepStart - m.s32SweepRange, n), colorSonar(COLOR_AREA_EDGE));
  }
}

static void s_vHeadingOffsetLines(BITMAP* b)
{
  if (!s_u32360HeadingOffsetEnabled) return;
  const PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
  s_vLine(b, colorSonar(COLOR_HEADING_REF), d.CenterX, d.CenterY, d.CenterX, d.CenterY + 480);
  // The heading line is as long as the distance from the centre to the screen corner (800, 480):
  // 466 pixels from (400, 240).
  const double dx = 800.0 - d.CenterX, dy = 480.0 - d.CenterY;
  const S64 L = (S64)sqrt(dx * dx + dy * dy);
  const S64 s = U_NAV_nIntSin(s_s32HeadingOffsetDegrees), c = U_NAV_nIntCos(s_s32HeadingOffsetDegrees);
  s_vLine(b, colorSonar(COLOR_HEADING), d.CenterX, d.CenterY, d.CenterX + (S32)((s * L + 0x8000) >> 16),
          d.CenterY + (S32)((c * L + 0x8000) >> 16));
}

static void s_vBoatAndOffset(BITMAP* b)
{
  const PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
  const S32 iw = (S32)G_ICON_u32GetWidth(d.pIcon), ih = (S32)G_ICON_u32GetHeight(d.pIcon);
  const POINT boat = {d.CenterX - iw / 2, d.CenterY - ih / 2};
  if (!T_N_HISTORY_bFetch(FCC("SMSB"))) return;
  G_ICON_vPut(b, d.pIcon, &boat);
  const S32 offset = T_N_HISTORY_s32Fetch(FCC("YMSO"));
  const float D = (float)dGenericConvert(SonarViewInfo.Window[PPI_WINDOW].fLowerDisplayedMetres, U_METRES, U_FEET);
  const S32 mh = (S32)G_ICON_u32GetHeight(&n360_offset_icon), mw = (S32)G_ICON_u32GetWidth(&n360_offset_icon);
  const bool bow = T_N_HISTORY_tTask.u32PodIsBowMounted == 1;
  // Pixels per foot of displayed range; a range of 0 gives 0 and leaves the mark at the boat
  // instead of dividing by zero. With width 229 and 100 feet, an offset of 10 moves the mark by 23
  // pixels.
  const float f = D > 0 ? (float)d.u32Width / D : 0;
  const S32 y = bow ? d.CenterY - mh / 2 - (S32)lrintf((float)-offset * f)
                    : d.CenterY - mh / 2 + 1 + (S32)lrintf((float)offset * f);
  const POINT mark = {d.CenterX - mw / 2, y};
  G_ICON_vPut(b, &n360_offset_icon, &mark);
  const COLOR c = colorSonar(COLOR_CONNECTOR);
  const S32 boatTop = boat.y + ih - 1, boatBottom = boat.y;
  // The connector needs a gap between boat and mark. In the remaining cases the boat is put a
  // second time so that it lies over the mark.
  if (!bow && y > boatTop) {
    s_vLine(b, c, d.CenterX, boatTop, d.CenterX, y);
    s_vLine(b, c, d.CenterX + 1, boatTop, d.CenterX + 1, y);
  } else if (bow && y + mh - 1 < boatBottom) {
    s_vLine(b, c, d.CenterX, boatBottom, d.CenterX, y + mh - 1);
    s_vLine(b, c, d.CenterX + 1, boatBottom, d.CenterX + 1, y + mh - 1);
  } else {
    G_ICON_vPut(b, d.pIcon, &boat);
  }
}

void T_N_HISTORY_vDrawSweepZoomInfoBox(BITMAP* pBitmap)
{
  const S32 z = s_PPIDisplayDescriptor.u8ZoomLevel;
  if (z < 1) return;
  char text[32];
  // Half the buffer is left free because the text is widened in place on the next line. The shown
  // factor is twice the zoom level: level 1 reads 2x and level 8 reads 16x.
  snprintf(text, sizeof text / 2 - 1, " %dx ", (int)(2 * z));
  U_WSTRING_vReplaceNarrowWithWide(text);
  const FONT_DEF* f = pSonarFont(14);
  // The right edge is fixed and the box grows to the left with the text.
  const S32 w = (S32)G_STRING_u32GetWidth(f, text) + 6, right = s_bCorvioRemoteViewOn ? 531 : 796;
  s_vFramedBox(pBitmap, right - w, 47, w, 70 - 47 + 1);
  s_vText(pBitmap, right - w + 3, 51, f, text);
}

void T_N_HISTORY_vDrawQuickSweepInfoBox(BITMAP* pBitmap)
{
  if (s_MSSObject.SweepingSetting != QUICK_SWEEP_ON) return;
  const FONT_DEF* f = pSonarFont(17);
  const char* t = s_txtQuickSweep[nCurrentLanguage()];
  const S32 x = (S32)T_INFO_u32XOrigin();
  s_vFramedBox(pBitmap, x, 448, (S32)G_STRING_u32GetWidth(f, t) + 24, 479 - 448 + 1);
  s_vText(pBitmap, x + 12, 457, f, t);
}

// The box is as wide as its longest text in the current language plus 66, at least 156. The texts
// start 40 pixels in and go down 30 pixels a row from the top: a height of 64 puts them at y 448
// and 418.
static void s_vActionBox(BITMAP* b, const WINDOW_LOCATION* loc, S32 h, const ARRAY_OF_STRING_PTRS* const* texts, int n)
{
  const FONT_DEF* f = pSonarFont(17);
  S32 w = 156;
  for (int i = 0; i < n; i++) {
    const S32 tw = (S32)G_STRING_u32GetWidth(f, (*texts[i])[nCurrentLanguage()]) + 66;
    if (tw > w) w = tw;
  }
  const S32 x = loc->s32ClipLeft < (S32)T_INFO_u32XOrigin() ? 161 : loc->s32ClipLeft;
  s_vFramedBox(b, x, 410, w, h);
  for (int i = 0; i < n; i++) s_vText(b, x + 40, 410 + h - 26 - 30 * i, f, (*texts[i])[nCurrentLanguage()]);
}

void T_N_HISTORY_vDrawOverlayCursorActionBox(BITMAP* pBitmap, const WINDOW_LOCATION* pLocation)
{
  static const ARRAY_OF_STRING_PTRS* const t[] = {&s_txtAdjustAngle, &s_txtSetAngle};
  s_vActionBox(pBitmap, pLocation, 64, t, 2);
}

void T_N_HISTORY_vDrawIsolateActionBox(BITMAP* pBitmap, const WINDOW_LOCATION* pLocation)
{
  static const ARRAY_OF_STRING_PTRS* const t[] = {&s_txtAdjustPosition, &s_txtAdjustSize, &s_txtSetArea};
  s_vActionBox(pBitmap, pLocation, 100, t, 3);
}

static void s_vBoxes(BITMAP* b, WINDOW_SPECIFICATION_POINTER ws)
{
  T_N_HISTORY_vDrawUnderReadoutBox(b, s_bCorvioRemoteViewOn ? 386 : 652, 0);
  if (s_u32360HeadingOffsetEnabled) T_N_HISTORY_vDrawOverlayCursorActionBox(b, &ws->drawWindow);
  if (s_MSSObject.SweepingSetting == ISOLATE_SWEEP_SETTING && ws->currentLayer == SONAR_PPI_DISPLAY_VIEW_PRIORITY)
    T_N_HISTORY_vDrawIsolateActionBox(b, &ws->drawWindow);
  T_N_HISTORY_vDrawSweepZoomInfoBox(b);
  T_N_HISTORY_vDrawQuickSweepInfoBox(b);
}

// The navigation overlay, unless the picture is frozen without a known position.
static void s_vNavigationOverlay(BITMAP* b, WINDOW_SPECIFICATION_POINTER ws)
{
  if (!s_bNavInMSS || (s_bMSSDataLocked && !s_bLockedPosValid)) return;
  s_fPixelsPerMM = T_N_HISTORY_fCalcPixelsPerMM();
  T_N_HISTORY_bSetupNVI(b, ws);
  if (!s_bCompassReady) return;
  // Beside a chart the cursor waypoint belongs to whichever pane is active.
  const BOOLEAN active = ws->currentLayer != SONAR_PPI_PLUS_CHART_VIEW_PRIORITY || ws->activeWindow == SPLIT_RIGHT_WINDOW;
  T_NAV_vDrawSweepOverlay(&s_MSS_NVI, active, FALSE);
}

// ---- the draw function ----

static void s_vDrawDeployed(BITMAP* b, WINDOW_SPECIFICATION_POINTER ws, S32 pos, COLOR line)
{
  T_N_HISTORY_vComputePPIBlendCodes();
  // The processing task writes image rows under the same lock, so the copy does not show
  // half-written ones. The lock is released before the lines and boxes, which do not read the
  // image; their order decides what lies on top.
  L_MUTEX_LockWait(RES_MSS);
  s_vUpdatePixelMap(b);
  s_vCopyPicture(b);
  L_MUTEX_Unlock(RES_MSS);
  s_vCirclesAndRings(b, line);
  s_vNavigationOverlay(b, ws);
  s_vSweepLines(b, pos, line);
  s_vHeadingOffsetLines(b);
  s_vBoatAndOffset(b);
  s_vBoxes(b, ws);
}

void T_N_HISTORY_vDrawPPIDisplay(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec)
{
  // Read once, because pings move the sector while the frame is being drawn.
  const S32 pos = s_s32PPISector;
  const COLOR line = colorSonar(T_N_HISTORY_tTask.u32SweepscanColor == 2 ? COLOR_BACKGROUND : COLOR_LINE);
  // The rebuild clears this flag only while the transducer is deployed and connected; until then
  // the request stays pending. It runs before RES_S_INFO is taken.
  if (T_N_HISTORY_tTask.bPPIDisplayReset) T_N_HISTORY_vRecalculateMSSData();
  L_MUTEX_LockWait(RES_S_INFO);
  vInitPPIDisplayDescriptor(psWindowSpec);
  L_MUTEX_Unlock(RES_S_INFO);
  // The clip is narrowed to this window for the fill, the pixel map and everything drawn after it,
  // then put back at the end. A return added in between would have to restore it too.
  const WINDOW_LOCATION saved = {pBitmap->s32ClipLeft, pBitmap->s32ClipTop, pBitmap->s32ClipRight,
                                 pBitmap->s32ClipBottom};
  const WINDOW_LOCATION& w = psWindowSpec->drawWindow;
  pBitmap->s32ClipLeft = w.s32ClipLeft, pBitmap->s32ClipTop = w.s32ClipTop;
  pBitmap->s32ClipRight = w.s32ClipRight, pBitmap->s32ClipBottom = w.s32ClipBottom;
  const POINT p = {w.s32ClipLeft, w.s32ClipBottom};
  G_BOX_vDrawFilled(pBitmap, colorSonar(COLOR_BACKGROUND), &p, (U32)(w.s32ClipRight - w.s32ClipLeft + 1),
                    (U32)(w.s32ClipTop - w.s32ClipBottom + 1));
  if (s_bClearMSSBuffer) {
    // One lock around both steps keeps a ping from being inserted into the image between the
    // emptied store and the rebuild.
    L_MUTEX_LockWait(RES_MSS);
    T_N_PROCESS_vClearMssBuffer();
    T_N_HISTORY_vRecalculateMSSData();
    L_MUTEX_Unlock(RES_MSS);
    s_bClearMSSBuffer = FALSE;
  }
  if (T_N_HISTORY_tTask.bMSSDeployed) s_vDrawDeployed(pBitmap, psWindowSpec, pos, line);
  T_N_HISTORY_vDrawImagingFreqency(pBitmap, T_INFO_u32XOrigin() + (U32)w.s32ClipLeft, (U32)w.s32ClipBottom,
                                   (U32)w.s32ClipRight, SONAR_SOURCE_360);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  pBitmap->s32ClipLeft = saved.s32ClipLeft, pBitmap->s32ClipTop = saved.s32ClipTop;
  pBitmap->s32ClipRight = saved.s32ClipRight, pBitmap->s32ClipBottom = saved.s32ClipBottom;
}

BOOLEAN T_N_HISTORY_bMSSCursorOffset(POINT* pPoint)
{
  if (!pPoint || s_MSSObject.SweepingSetting < ISOLATE_SWEEP_ON) return FALSE;
  pPoint->x -= s_PPIDisplayDescriptor.s32CursorOffset.x;
  pPoint->y -= s_PPIDisplayDescriptor.s32CursorOffset.y;
  return TRUE;
}

BOOLEAN T_N_HISTORY_bMSSCursorOffset(S32* ps32X, S32* ps32Y)
{
  // A null coordinate counts as 0 and is not written back, so a caller may ask for just one of the
  // two.
  POINT p = {ps32X ? *ps32X : 0, ps32Y ? *ps32Y : 0};
  if (!T_N_HISTORY_bMSSCursorOffset(&p)) return FALSE;
  if (ps32X) *ps32X = p.x;
  if (ps32Y) *ps32Y = p.y;
  return TRUE;
}

BOOLEAN T_N_HISTORY_bCursoredWaypointInMSS(void) { return FALSE; }

void T_N_HISTORY_vUpdateMSSCurosrWaypoint(S32 x, S32 y) { s_ptCursorWaypoint = {x, y}; }
