// Colours and text of the live depth map (see the header).
#include "t_nav_livemap_colors.h"

#include <math.h>
#include <stdio.h>

#include "g_box.h"
#include "g_fonts.h"
#include "g_rottext.h"
#include "gp_navig.h"
#include "t_nav_draw_int.h"
#include "t_nav_gps_detect.h"
#include "t_nav_livemap.h"
#include "t_nav_settings.h"
#include "u_convert.h"

// Turns the depth map's palette into lookup tables for the blit, and draws the colour bar and the
// depth labels over a chart pane. The tables live in one static copy that each palette update
// overwrites in place, so a pointer taken once goes on showing the newest colours, and zeros
// before the first update. The colour bar goes from settings to a kind, from the kind to a picture
// and, for depth, on to two range labels. Labels of the grid are projected to pixels at each draw
// and thinned on the way. Both kinds of text share one unit conversion and one number formatter.
static DPL_NEON_TABLES s_tables;

// The shift divides by 256, not 255, so full alpha would darken a component: 255 * 255 >> 8 is
// 254. Alphas above 248 therefore keep it whole and those below 8 give 0. Between them, 200 at
// alpha 128 gives 100.
static U8 s_premultiplied(U8 c, U8 a)
{
  if (a < 8) return 0;
  if (a > 248) return c;
  return (U8)((c * a) >> 8);
}

void T_NAV_vUpdateDPLNeonColorPaletteVector(const Union_CLR* pDPLPalette, S32 s32ValidColorNum)
{
  if (!pDPLPalette) return;
  const S32 n = s32ValidColorNum >= 1 && s32ValidColorNum <= DPL_PALETTE_SIZE - 1 ? s32ValidColorNum : DPL_PALETTE_SIZE;
  const U8 a0 = pDPLPalette[0].cColor.a;
  // Entry 0's alpha stands for the whole map. It snaps at the same limits as s_premultiplied, but
  // to 256, so that multiplying and shifting by 8 changes nothing at full opacity.
  s_tables.u16Transparency = a0 > 248 ? 256 : a0 < 8 ? 0 : a0;
  for (S32 i = 0; i < DPL_PALETTE_SIZE; i++) {
    const auto& e = pDPLPalette[i].cColor;
    if (i < n) {
      // Five, six and five bits are kept: 255, 128, 0 packs to 0xFC00. Alpha plays no part in this
      // table.
      s_tables.aLookup[i] = (COLOR)(((e.r >> 3) << 11) | ((e.g >> 2) << 5) | (e.b >> 3));
      s_tables.aRed[i] = s_premultiplied(e.r, e.a);
      s_tables.aGreen[i] = s_premultiplied(e.g, e.a);
      s_tables.aBlue[i] = s_premultiplied(e.b, e.a);
    } else {
      s_tables.aRed[i] = s_tables.aGreen[i] = s_tables.aBlue[i] = 0;
    }
  }
}

const DPL_NEON_TABLES* T_NAV_pDPLNeonTables(void) { return &s_tables; }

// ---- colour bar ----

extern const ICON* const g_DPL_Hardness_Palette[6] = {&Depthora_Hardness_Palette_1, &Depthora_Hardness_Palette_2,
                                                      &Depthora_Hardness_Palette_3, &Depthora_Hardness_Palette_4,
                                                      &Depthora_Hardness_Palette_5, &Depthora_Hardness_Palette_6};
extern const ICON* const g_DPL_Vegetaion_Palette[7] = {
    &Depthora_Vegetation_Palette_1, &Depthora_Vegetation_Palette_2, &Depthora_Vegetation_Palette_3,
    &Depthora_Vegetation_Palette_4, &Depthora_Vegetation_Palette_5, &Depthora_Vegetation_Palette_6,
    &Depthora_Vegetation_Palette_7};

// Hardness and vegetation must stay one above their bottom types 1 and 2, because s_barKind
// returns the type plus one.
enum { BAR_KIND_DEPTH = 1, BAR_KIND_HARDNESS = 2, BAR_KIND_VEGETATION = 3 };
enum { COLOR_LABEL_BOX = 237, COLOR_LABEL_TEXT = 35, COLOR_DEPTH_LABEL = 32 };

static const ICON* s_depthPicture(U32 u32Palette)
{
  // The two arrays are paired by position and must keep the same length and order. Palette 6 is
  // found at index 3 and so shows Depthora_Generic_Palette_4.
  static const U32 numbers[] = {1, 2, 3, 6, 8, 9, 10, 11, 31, 32, 33, 34};
  static const ICON* const pictures[] = {
      &Depthora_Generic_Palette_1, &Depthora_Generic_Palette_2,  &Depthora_Generic_Palette_3,
      &Depthora_Generic_Palette_4, &Depthora_Generic_Palette_5,  &Depthora_Generic_Palette_6,
      &Depthora_Generic_Palette_7, &Depthora_Generic_Palette_8,  &Depthora_Generic_Palette_9,
      &Depthora_Generic_Palette_10, &Depthora_Generic_Palette_11, &Depthora_Generic_Palette_12};
  for (size_t i = 0; i < sizeof numbers / sizeof numbers[0]; i++)
    if (numbers[i] == u32Palette) return pictures[i];
  return &Depthora_Range_ColorBar;
}

const ICON* T_NAV_pDPLColorBarPicture(U32 u32Kind)
{
  const NAV_SETTINGS& s = *T_NAV_pSettings();
  switch (u32Kind) {
    case BAR_KIND_DEPTH: return s_depthPicture(s.u32DPLColorPalette);
    case BAR_KIND_HARDNESS:
      // The subtraction is unsigned, so palette 0 wraps to a huge number and fails the same test
      // that stops 7 and above.
      return s.u32BTBHColorPalette - 1 < 6 ? g_DPL_Hardness_Palette[s.u32BTBHColorPalette - 1] : &Depthora_Range_ColorBar;
    case BAR_KIND_VEGETATION:
      return s.u32BTVegColorPalette - 1 < 7 ? g_DPL_Vegetaion_Palette[s.u32BTVegColorPalette - 1] : &Depthora_Range_ColorBar;
    default: return &Depthora_Range_ColorBar;
  }
}

// The bar kind a pane shows, 0 for none.
static U32 s_barKind(bool right)
{
  const NAV_SETTINGS& s = *T_NAV_pSettings();
  switch (right ? s.u32DPLRightPaneColorBar : s.u32DPLColorBar) {
    case 1: {
      const U32 opacity = right ? s.u32DPLRightPaneTransparency : s.u32DPLTransparency;
      const BOOLEAN show = right ? s.bShowDPLRightPaneData : T_NAV_bShowDPLData();
      return opacity != 0 && show ? (U32)BAR_KIND_DEPTH : 0;
    }
    case 2: {
      const U32 type = NAV_DRAW_u32("SABT", 1);
      const U32 opacity = type == 1 ? (right ? s.u32BTRightPaneBHTransparency : s.u32BTBHTransparency)
                                    : (right ? s.u32BTRightPaneVegTransparency : s.u32BTVegTransparency);
      const BOOLEAN layer = right ? s.bRighPaneBottomLayer : s.bBottomLayer;
      if (!layer || opacity == 0) return 0;
      // Type 1 becomes kind 2 and type 2 becomes kind 3. A larger type yields a kind without a
      // case, which ends at the default picture.
      return type == 0 ? (U32)BAR_KIND_DEPTH : type + 1;
    }
    default: return 0;
  }
}

// A depth in metres in the unit shown, rounded half away from zero.
static U32 s_depthInUnit(double dMetres, bool bDouble)
{
  const U32 unit = T_NAV_pSettings()->u32CurrentDepthUnit;
  if (unit == U_FEET || unit == U_FATHOMS) return (U32)llround(dConvertFromInternal(dMetres, D_DEPTH, (UNIT_TYPE)unit));
  return (U32)(bDouble ? llround(dMetres) : lroundf((float)dMetres));
}

// A number widened for the language; buf holds twice the digits plus two bytes.
static void s_number(char* buf, size_t size, U32 value)
{
  // Half the buffer is left for the widening in place: with 24 bytes, snprintf gets 11, which is
  // ten characters and the terminator. The cast back to int restores the sign of a negative depth
  // that s_depthInUnit returned as U32.
  snprintf(buf, size / 2 - 1, "%d", (int)value);
  U_WSTRING_vReplaceNarrowWithWide(buf);
}

static void s_rangeLabels(BITMAP* b, S32 x, S32 baseY, S32 width)
{
  const U32 minimum = s_depthInUnit(NAV_DRAW_f("SACN", 0.0f), false), maximum = s_depthInUnit(NAV_DRAW_f("SACX", 0.0f), false);
  const FONT_DEF* font = NAV_DRAW_pFont14();
  char text[32];
  s_number(text, sizeof text, maximum);
  U32 w = G_STRING_u32GetWidth(font, text);
  // The box is two pixels wider than the text on either side. With x 500, width 120 and a text of
  // 20, the text starts at 596 and the box covers 594 to 618.
  POINT at{x + width - 4 - (S32)w, baseY + 3}, box{at.x - 2, baseY};
  G_BOX_vDrawFilled(b, NAV_DRAW_color(COLOR_LABEL_BOX), &box, w + 4, 18);
  G_STRING_vPut(b, NAV_DRAW_color(COLOR_LABEL_TEXT), &at, font, text);
  s_number(text, sizeof text, minimum);
  w = G_STRING_u32GetWidth(font, text);
  box = POINT{x, baseY}, at = POINT{x + 2, baseY + 3};
  G_BOX_vDrawFilled(b, NAV_DRAW_color(COLOR_LABEL_BOX), &box, w + 4, 18);
  G_STRING_vPut(b, NAV_DRAW_color(COLOR_LABEL_TEXT), &at, font, text);
}

void T_NAV_vRenderDPLColorBar(NAV_VIEW_INFO* pNVI, S32 bRightPane)
{
  if (!pNVI || !pNVI->pBitmap || !pNVI->pBitmap->pBuffer) return;
  const bool right = bRightPane != 0, nup = NAV_DRAW_b("SNUP");
  const U32 kind = s_barKind(right);
  if (kind == 0) return;
  const ICON* pic = T_NAV_pDPLColorBarPicture(kind);
  BITMAP* b = pNVI->pBitmap;
  S32 x = b->s32ClipRight - pic->nWidth - 10, baseY;
  const LAYER_ID view = NAV_DRAW_eCurrentView();
  const bool instrument = view == CHART_INSTRUMENT_VIEW_PRIORITY || view == CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY;
  const bool chartPlusChart = view == CHART_PLUS_CHART_VIEW_PRIORITY || view == CHART_PLUS_CHART_ICE_VIEW_PRIORITY;
  // Only the left pane of a chart-plus-chart view ignores SNUP and stays at 10; the instrument
  // views use 96 either way.
  if ((right || !chartPlusChart) && nup) baseY = instrument ? 96 : 73;
  else baseY = instrument ? 96 : 10;
  if (instrument && nup) x -= 113;
  // The 21 pixels leave room for the range labels, whose boxes are 18 high, and a gap of three.
  const POINT at{x, kind == BAR_KIND_DEPTH ? baseY + 21 : baseY};
  G_ICON_vPut(b, pic, &at);
  if (kind == BAR_KIND_DEPTH) s_rangeLabels(b, x, baseY, pic->nWidth);
}

// ---- depth labels ----

static S32 s_thinning(double dScale) { return dScale >= 0.9 ? 1 : dScale >= 0.5 ? 2 : dScale >= 0.25 ? 3 : 5; }

// Returns false for a label with a non-finite number, and px is then not set. A true result may
// still lie off the screen, which the caller tests. The label is not const because its converted
// position is stored in it.
static bool s_labelPixel(const NAV_VIEW_INFO* v, const BITMAP* b, DPL_DEPTH_LABEL& l, S32 crx, S32 cry, POINT* px)
{
  if (!std::isfinite(l.dLabelLat) || !std::isfinite(l.dLabelLong) || !std::isfinite(l.dDepth) || !std::isfinite(l.dRotation))
    return false;
  if (!l.bConvertedIntoMM) {
    POINT mm{};
    const POSITION pos{l.dLabelLat, nv_Coangle(l.dLabelLong)};  // a map across the date line runs past 180
    if (gp_Accepted(nv_DegrToMeter(&pos, &mm))) l.s32LabelLongMM = mm.x, l.s32LabelLatMM = mm.y;
  }
  *px = POINT{NAV_s32WrapX((S64)l.s32LabelLongMM - crx), (S32)((S64)l.s32LabelLatMM - cry)};
  U_NAV_vConvertMMToPixelDPLRotation(px, &v->RotContext, v->nPixelsPerMMM, b->pixels_wide / 2, b->pixels_high / 2);
  return true;
}

// The text's angle in degrees, kept upright.
static double s_upright(double deg)
{
  // Without this a huge angle would keep the loops below busy, or hold them for good once 180 is
  // too small to change the double. They then turn 100 into -80 and leave 90 alone.
  if (fabs(deg) > 720) deg = fmod(deg, 360.0);
  while (deg > 90) deg -= 180;
  while (deg < -90) deg += 180;
  return deg;
}

static void s_drawLabel(const NAV_VIEW_INFO* v, BITMAP* b, const DPL_DEPTH_LABEL& l, POINT at)
{
  char text[24];
  s_number(text, sizeof text, s_depthInUnit(l.dDepth, true));
  const FONT_DEF* font = NAV_DRAW_pFont14();
  const POINT centre{(S32)(G_STRING_u32GetWidth(font, text) >> 1), 6};
  // The label's own rotation is taken off the map's: a map at 120 degrees and a label at 10 give
  // 110, which is drawn at -70.
  const double deg = s_upright(v->RotContext.AngleRad * 57.29577951308232 - l.dRotation);
  G_TRUETYPE_M_vPutRotated(b, text, &at, NAV_DRAW_color(COLOR_DEPTH_LABEL), font, &centre, deg * 0.017453292519943295);
}

void T_NAV_vRenderDPLLabel(NAV_VIEW_INFO* pNVI, BITMAP* pBitmap, DPL_OVERLAY* pDplOverlay, S32 ChartRelativeCenterX,
                           S32 ChartRelativeCenterY, S32 s32ScreenClipXLeft, S32 s32ScreenClipYBottom,
                           S32 s32ScreenClipWidth, S32 s32ScreenClipHeight, double dScale)
{
  if (!pNVI || !pBitmap || !pBitmap->pBuffer || !pDplOverlay || !pDplOverlay->MapLabels.bValid) return;
  if (!std::isfinite(pNVI->RotContext.AngleRad)) return;
  const S32 step = s_thinning(dScale);
  const S64 xl = s32ScreenClipXLeft, yb = s32ScreenClipYBottom;
  // The sums are 64-bit so that a far edge cannot overflow. A label exactly on an edge is not
  // drawn.
  const S64 xr = xl + s32ScreenClipWidth, yt = yb + s32ScreenClipHeight;
  for (S32 row = 0; row < DPL_LABEL_GRID;) {
    bool drawn = false;
    for (S32 col = 0; col < DPL_LABEL_GRID;) {
      DPL_DEPTH_LABEL& l = pDplOverlay->MapLabels.eDepthLabels[row][col];
      POINT px;
      // The order matters: px holds a value only after s_labelPixel has returned true.
      const bool show = l.bIsValid && !l.bNeedUpdate &&
                        s_labelPixel(pNVI, pBitmap, l, ChartRelativeCenterX, ChartRelativeCenterY, &px) &&
                        px.x > xl && px.x < xr && px.y > yb && px.y < yt;
      if (show) s_drawLabel(pNVI, pBitmap, l, px), drawn = true;
      // The full step is taken only after a drawn label, so a gap in the grid does not cost a
      // further one. With step 2 and column 2 empty, columns 0, 3 and 5 are drawn.
      col += show ? step : 1;
    }
    row += drawn ? step : 1;
  }
}
