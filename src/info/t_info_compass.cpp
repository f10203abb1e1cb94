// Compass tape and cross-track strip of the chart-instrument views: a horizontal tape centred on
// the heading with the bearing needle, and the strip that shows the cross-track error against
// the off-course limit.
#include <math.h>
#include <initializer_list>
#include <stdio.h>

#include "g_box.h"
#include "g_color.h"
#include "t_info.h"
#include "t_info_nbr.h"
#include "t_info_text.h"
#include "u_wstring.h"

enum { TAPE_Y = 396, TAPE_HEIGHT = 84, MARK_Y = 399, STRIP_HEIGHT = 81, LIMIT_BOX_ALPHA = 51 };

static S32 nCompassSpan = 0;
static S32 nLastInfoBoxWidth = -1;

namespace {
// The layout with or without the data-box column.
struct Tape {
  S32 x0, width, markWidth, W, centre, leftLimit;
};
}  // namespace

static Tape s_tape(void)
{
  if (T_INFO_u32XOrigin() != 0) return {159, 642, 638, 319, 321, 234};
  return {0, 800, 800, 400, 400, 75};
}

// The largest whole span from 100 down to 35 that divides the display width, else 34.
static S32 s_span(S32 W)
{
  if (W == nLastInfoBoxWidth && nCompassSpan != 0) return nCompassSpan;
  S32 span = 34;
  for (S32 s = 100; s >= 35; s--)
    if (W % s == 0) {
      span = s;
      break;
    }
  nCompassSpan = span, nLastInfoBoxWidth = W;
  return span;
}

static COLOR s_color(U32 index) { return gCOLOR_pcolColorTable[index & 0xFF]; }

static void s_fill(BITMAP* b, U32 color, S32 x, S32 y, S32 w, S32 h)
{
  if (w <= 0 || h <= 0) return;
  const POINT at = {x, y};
  G_BOX_vDrawFilled(b, s_color(color), &at, (U32)w, (U32)h);
}

static bool s_float(FOURCHARID key, F32* v)
{
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchFloat(key, v, &valid, nullptr) && valid && isfinite(*v);
}

static S32 s_heading(void)
{
  F32 h = 0;
  if (!s_float(FCC("IHDG"), &h)) return 0;
  U32 ref = U_DEG_TRUE;
  H_DATABASE_bFetchU32(FCC("SUHD"), &ref, nullptr, nullptr);
  F32 variation = 0;
  if (ref == U_DEG_MAGNETIC && H_DATABASE_bFetchFloat(FCC("IMGV"), &variation, nullptr, nullptr))
    h = (F32)fmod(h + 360 - variation, 360);
  const S32 r = (S32)lround(h);
  return ((r % 360) + 360) % 360;
}

static void s_centredText(BITMAP* b, S32 cx, S32 y, const char* s)
{
  const FONT_DEF* f = T_INFO_pFont(17);
  POINT at = {cx - (S32)G_STRING_u32GetWidth(f, s) / 2, y};
  G_STRING_vPut(b, s_color(35), &at, f, s);
}

static void s_mark(BITMAP* b, const Tape& t, S32 degree, S32 x)
{
  S32 w = 4, h = 21;
  if (degree % 90 == 0) w = 6, h = 21;
  else if (degree % 30 == 0) w = 6, h = 45;
  else if (degree % 10 == 0) w = 4, h = 41;
  if (x - w / 2 < t.x0 || x - w / 2 + w > t.x0 + t.width || x - w / 2 < (S32)T_INFO_u32XOrigin()) return;
  T_INFO_vDrawInfoBar(b, w, h, x - w / 2, MARK_Y, IBS_ALWAYS_WHITE_BAR);
  if (degree % 30 != 0) return;
  char label[8];
  snprintf(label, sizeof label, "%03d", (int)degree);
  U_WSTRING_vReplaceNarrowWithWide(label);
  s_centredText(b, x, 453, label);
  if (degree % 90 != 0) return;
  static const DB_TEXT_TABLE letters[4] = {T_INFO_TEXT_North, T_INFO_TEXT_East, T_INFO_TEXT_South, T_INFO_TEXT_West};
  s_centredText(b, x, 428, letters[degree / 90][nCurrentLanguage()]);
}

static void s_drawTape(BITMAP* b, const Tape& t)
{
  T_INFO_vDrawInfoBar(b, t.width, TAPE_HEIGHT, t.x0, TAPE_Y, IBS_ORNAX_DARK_GRAY_BAR);
  s_fill(b, 131, t.x0, TAPE_Y - 3, t.width, 3);
  if (t.x0 != 0) s_fill(b, 239, 159, TAPE_Y - 1, 1, 85);
  const S32 span = s_span(t.W);
  const S32 ppd = t.markWidth / (2 * span);
  const S32 heading = s_heading();
  const S32 start = heading - span;  // degree at the tape's left end
  const S32 first = start + ((5 - ((start % 5) + 5) % 5) % 5);
  for (S32 d = first; d <= heading + span; d += 5)
    s_mark(b, t, ((d % 360) + 360) % 360, t.x0 + t.centre + (d - heading) * ppd);
  F32 bearing = 0;
  if (T_INFO_bFCIDNonZero(FCC("INIP")) && s_float(FCC("IBRG"), &bearing)) {
    double off = fmod(bearing - heading + 540.0, 360.0) - 180.0;
    const S32 nw = (S32)G_ICON_u32GetWidth(&Bearing_needle_icon);
    const S32 x = t.x0 + t.centre + (S32)lround(off * ppd) - nw / 2;
    if (x >= t.x0 && x + nw <= t.x0 + t.width) {
      const POINT at = {x, 398};
      G_ICON_vPut(b, &Bearing_needle_icon, &at);
    }
  }
  T_INFO_vDrawInfoBar(b, 4, 41, t.x0 + t.centre - 2, MARK_Y, IBS_RED_BAR);
}

static void s_limitBoxes(BITMAP* b, const Tape& t, U32 user)
{
  const FONT_DEF* f = T_INFO_pFont(17);
  const U32 lang = (U32)nCurrentLanguage();
  T_INFO_vSetAlpha(LIMIT_BOX_ALPHA);
  T_INFO_nDrawDigitsInfoBox(b, 0, 26, t.x0 + t.leftLimit + 8, 27, FCC("SNAO"), f, f, f, DONT_FORCE,
                            IBS_SEMITRANSPARENT_ORNAX_DARK_GRAY_BAR, JUSTIFY_RIGHT, lang);
  const S32 w = T_INFO_nMeasureInfoBox(0, FCC("SNAO"), f, f, IBS_SEMITRANSPARENT_ORNAX_DARK_GRAY_BAR, lang);
  T_INFO_nDrawDigitsInfoBox(b, 0, 26, t.x0 + t.width - 75 - 4 - w, 27, FCC("SNAO"), f, f, f, DONT_FORCE,
                            IBS_SEMITRANSPARENT_ORNAX_DARK_GRAY_BAR, JUSTIFY_RIGHT, lang);
  T_INFO_vSetAlpha(user);
}

static void s_boat(BITMAP* b, const Tape& t)
{
  F32 xte = 0, limit = 0;
  if (!T_INFO_bFCIDNonZero(FCC("INIP")) || !s_float(FCC("IXTE"), &xte)) return;
  const bool haveLimit = s_float(FCC("SNAO"), &limit) && limit > 0;
  const ICON* icon = T_INFO_bUseInvertedXTEBoatIcon() ? &XTE_boat_inverted_icon : &XTE_boat_icon;
  const S32 ih = (S32)G_ICON_u32GetHeight(icon);
  S32 cx;
  // a missing or zero limit would divide by zero: the boat then stands beyond it on its side
  if (haveLimit && fabsf(xte) <= limit) {
    cx = t.x0 + t.centre + (S32)lround((t.centre - 75) * (double)xte / limit);
  } else if (!haveLimit && xte == 0) {
    cx = t.x0 + t.centre;
  } else {
    icon = &XTE_boat_red_icon;
    cx = t.x0 + (xte < 0 ? 37 : (2 * t.width - 75) / 2);
  }
  const POINT at = {cx - (S32)G_ICON_u32GetWidth(icon) / 2, (80 - ih) / 2};
  G_ICON_vPut(b, icon, &at);
}

static void s_drawStrip(BITMAP* b, const Tape& t, U32 user)
{
  T_INFO_vDrawInfoBar(b, t.width, STRIP_HEIGHT, t.x0, 0, IBS_ORNAX_DARK_GRAY_BAR);
  s_fill(b, 131, t.x0, 78, t.width, 3);
  if (t.x0 != 0) s_fill(b, 239, 159, 0, 1, STRIP_HEIGHT);
  for (S32 y : {5, 55}) {
    T_INFO_vDrawInfoBar(b, 4, 20, t.x0 + t.leftLimit - 2, y, IBS_ORNAX_VELTRANE_YELLOW_BAR);
    T_INFO_vDrawInfoBar(b, 4, 20, t.x0 + t.width - 75 - 2, y, IBS_ORNAX_VELTRANE_YELLOW_BAR);
  }
  s_limitBoxes(b, t, user);
  for (S32 y : {5, 25, 45, 65}) T_INFO_vDrawInfoBar(b, 4, 10, t.x0 + t.centre - 2, y, IBS_ORNAX_LIGHT_GRAY_BAR);
  s_boat(b, t);
}

void T_INFO_vDrawCompassAndXte(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  if (pBitmap == nullptr || pWindow == nullptr) return;
  T_INFO_vSetAlpha(pWindow->u32User);
  const Tape t = s_tape();
  s_drawTape(pBitmap, t);
  s_drawStrip(pBitmap, t, pWindow->u32User);
  T_INFO_vSetAlpha(pWindow->u32User);
}
