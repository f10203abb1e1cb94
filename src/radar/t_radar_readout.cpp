// The radar's readout boxes (see the header): their number texts, widths, frames, contents and
// the layout along the bottom of the radar pane.
#include "t_radar_readout.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "g_box.h"
#include "g_color.h"
#include "g_fonts.h"
#include "g_icon.h"
#include "g_truetype.h"
#include "t_info.h"
#include "t_radar_view_int.h"
#include "u_wstring.h"

// Turns the current radar settings into up to four text boxes, stacked at most two high in the
// left and right corners of the pane. T_RADAR_vDrawReadoutInfoBox drives a pass: it refreshes the
// active flags, derives positions and widths from them, and then draws each box as a frame with
// its contents on top. Measuring and drawing go through the same font and formatting helpers, so a
// text that changes in one changes in the other. The flags are atomics that outlive the pass, so
// the getters and the left box's width answer from the latest refresh.
extern const ICON EBL1_Icon;
extern const ICON EBL2_Icon;

// The COLOUR_ values are indices that s_colour looks up in the colour table, not pixel colours.
// RIGHT_EDGE is exclusive: a right-hand box's last column is 796.
enum : S32 {
  MIN_WIDTH = 145,
  BOX_HEIGHT = 44,
  RIGHT_EDGE = 797,
  COLOUR_BODY = 238,
  COLOUR_EDGE_LEFT_TOP = 236,
  COLOUR_EDGE_RIGHT = 239,
  COLOUR_FRAME = 32,
  COLOUR_TEXT = 35,
  TEXT_BYTES = 64,
};
// Pixel colours written directly, unlike the COLOUR_ indices: entry 0 for the left stack, entry 1
// for the right.
static const COLOR s_aStripe[2] = {0x6E7E, 0x3317};

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtRadar, "Radar");
T27(s_txtRing, "Ring");
T27(s_txtVrm, "VRM");
T27(s_txtEbl, "EBL");
T27(s_txtGain, "Gain");
T27(s_txtMode, "Mode");
T27(s_txtColon, ":");
T27(s_txtOne, "1");
T27(s_txtTwo, "2");
T27(s_txtUp, "Up");
T27(s_txtN, "N");
T27(s_txtH, "H");
T27(s_txtC, "C");
T27(s_txtHarbor, "Harbor");
T27(s_txtCoastal, "Coastal");
T27(s_txtOffshore, "Offshore");
T27(s_txtWeather, "Weather");

static std::atomic<BOOLEAN> s_bGainBoxActive{FALSE}, s_bRadarRingBoxActive{FALSE};
static std::atomic<BOOLEAN> s_bEBL1VRM1BoxActive{FALSE}, s_bEBL2VRM2BoxActive{FALSE};
static std::atomic<BOOLEAN> s_bShowTopGrayBorder{FALSE};
static std::atomic<BOOLEAN> s_bInfoDraws{FALSE};  // READOUTBOX_DRAW_IN_WAYPOINTBOX

// ---- Texts ----
static bool s_is(float a, float b) { return fabsf(a - b) < 1e-6f; }

// The decimals follow the value: 0.125 prints as "0.125", 0.75 as "0.75", 1.5 as "1.5" and 3 as
// "3". The named steps are compared with a tolerance because they are floats.
void T_RADAR_vFormatRange(char* o, U32 n, float r)
{
  const char* f = r < 0.25f ? "%.3f" : s_is(r, 0.25f) || s_is(r, 0.75f) ? "%.2f" : s_is(r, 0.5f) || s_is(r, 1.5f) ? "%.1f" : "%.0f";
  snprintf(o, n, f, (double)r);
}

void T_RADAR_vFormatRingInterval(char* o, U32 n, float i)
{
  // The tests run in order, and an interval that is neither a named step nor whole keeps three
  // decimals: 0.375 prints as "0.375", 2 as "2".
  const char* f = i <= 0.125f                       ? "%.3f"
                  : s_is(i, 0.25f) || s_is(i, 0.75f) ? "%.2f"
                  : s_is(i, 0.5f) || s_is(i, 1.5f)   ? "%.1f"
                  : i == floorf(i)                   ? "%.0f"
                                                     : "%.3f";
  snprintf(o, n, f, (double)i);
}

// 10 itself still gets three decimals: 9.5 prints as "9.500", 12.4 as "12".
void T_RADAR_vFormatVrm(char* o, U32 n, float v) { snprintf(o, n, v <= 10.0f ? "%.3f" : "%.0f", (double)v); }

void T_RADAR_vFormatEbl(char* o, U32 n, float b)
{
  // fmod keeps the sign of its operand, so a bearing below -360 is still negative here and needs
  // the second 360. -90 gives 270; 359.7 is set to 0 because it would otherwise round up to 360.
  double m = fmod((double)b + 360.0, 360.0);
  if (m < 0) m += 360.0;
  if (m > 359.5) m = 0;
  snprintf(o, n, "%.0f\xBA", m);
}

// Both the width measurement and the drawing take their font here; a different font in either
// would break the right alignment and the box widths.
static const FONT_DEF* s_font(void)
{
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size14_font_def_ptr : myriad_pro_bold_size14_font_def_ptr;
}

static const char* s_text(DB_TEXT_TABLE t) { return t[nCurrentLanguage()]; }

// A number text widened for the language, in a buffer of its own.
struct Number {
  // Room for a text of TEXT_BYTES at two bytes a character, plus a two-byte terminator, as the
  // widening is done in place.
  char ac[2 * TEXT_BYTES + 2];
};
// Returned by value, so s_wide(t).ac is valid only until the end of the full expression that uses
// it; keep the Number itself when the text is needed longer, as s_value does.
static Number s_wide(const char* s)
{
  Number n = {};
  snprintf(n.ac, TEXT_BYTES, "%s", s);
  U_WSTRING_vReplaceNarrowWithWide(n.ac);
  return n;
}

static S32 s_w(const char* s) { return (S32)G_STRING_u32GetWidth(s_font(), s); }
static S32 s_wt(DB_TEXT_TABLE t) { return s_w(s_text(t)); }
static const char* s_units(void) { return H_DATABASE_pcUnitsString(U_NAUT_MILES_M, (U32)nCurrentLanguage()); }

static float s_vrm(U32 i) { return T_RADAR_pViewState()->fVrm[i ? 1 : 0].load(); }
static U32 s_atLeast(S32 w) { return w < MIN_WIDTH ? (U32)MIN_WIDTH : (U32)w; }

// The chirp radar's range and ring texts, in place of their pictures.
static void s_fraction(char* o, U32 n, float v)
{
  // A value without a row here is printed as a whole number, so a new fractional range or interval
  // needs its own row: 2.5 would come out as "2".
  static const struct {
    float f;
    const char* s;
  } k[] = {{0.0625f, "1/16"}, {0.125f, "1/8"}, {0.1875f, "3/16"}, {0.25f, "1/4"}, {0.375f, "3/8"},
           {0.5f, "1/2"},     {0.75f, "3/4"},  {1.5f, "1 1/2"}};
  for (const auto& e : k)
    if (s_is(v, e.f)) {
      snprintf(o, n, "%s", e.s);
      return;
    }
  snprintf(o, n, "%.0f", (double)v);
}

// The range and ring-interval texts the range box shows: the chirp radar's fractions, the pulse
// radar's decimals. The box's width is measured on the same texts.
static void s_rangeText(char* o, U32 n, float r)
{
  if (T_RADAR_bChirp()) s_fraction(o, n, r);
  else T_RADAR_vFormatRange(o, n, r);
}

static void s_ringText(char* o, U32 n, float i)
{
  if (T_RADAR_bChirp()) s_fraction(o, n, i);
  else T_RADAR_vFormatRingInterval(o, n, i);
}

// Label, colon, number and units plus 24 pixels for margins and gap, but at least MIN_WIDTH: texts
// of 130 pixels give 154, texts of 100 give 145 rather than 124.
U32 T_RADAR_vComputeRadarRangeWidth(void)
{
  char t[TEXT_BYTES];
  s_rangeText(t, sizeof t, T_RADAR_fRangeInNM());
  return s_atLeast(s_wt(s_txtRadar) + s_wt(s_txtColon) + s_w(s_wide(t).ac) + s_w(s_units()) + 24);
}

U32 T_RADAR_vComputeRingIntervalWidth(void)
{
  char t[TEXT_BYTES];
  s_ringText(t, sizeof t, T_RADAR_fRingInterval());
  return s_atLeast(s_wt(s_txtRing) + s_wt(s_txtColon) + s_w(s_wide(t).ac) + s_w(s_units()) + 24);
}

// The width is measured on the VRM line. Any non-zero index means the second marker, both for the
// label and for the value.
U32 T_RADAR_vComputeVRMWidth(U32 u32Index)
{
  char t[TEXT_BYTES];
  T_RADAR_vFormatVrm(t, sizeof t, s_vrm(u32Index));
  return s_atLeast(s_wt(s_txtVrm) + s_wt(u32Index ? s_txtTwo : s_txtOne) + s_wt(s_txtColon) + s_w(s_wide(t).ac) +
                   s_w(s_units()) + 28);
}

// ---- One box ----
static COLOR s_colour(U32 n) { return gCOLOR_pcolColorTable[n & 0xFF]; }

static void s_put(BITMAP* b, S32 x, S32 y, const char* s)
{
  POINT at = {x, y};
  G_STRING_vPut(b, s_colour(COLOUR_TEXT), &at, s_font(), s);
}

// Label texts from x on, one after the other.
static void s_labels(BITMAP* b, S32 x, S32 y, std::initializer_list<DB_TEXT_TABLE> texts)
{
  // One point serves all the puts and is not advanced in this loop, so the texts follow one
  // another only because G_STRING_vPut moves it on.
  POINT at = {x, y};
  for (DB_TEXT_TABLE t : texts) G_STRING_vPut(b, s_colour(COLOUR_TEXT), &at, s_font(), s_text(t));
}

// A number and its units right-aligned inside the right edge.
static void s_value(BITMAP* b, S32 right, S32 y, const char* number, const char* units)
{
  const Number n = s_wide(number);
  // With right at 200, a number 40 wide and units 20 wide, the number starts at 137 and the units
  // at 177. The 3 pixels left free are the columns s_stripe paints in a right-hand box.
  const S32 w = s_w(n.ac) + (units ? s_w(units) : 0);
  s_put(b, right - 3 - w, y, n.ac);
  if (units) s_put(b, right - 3 - s_w(units), y, units);
}

// Rows count upwards, so y is the box's bottom row. The body goes first because the one-pixel
// edges are painted over it. The outer frame lies outside w by h: two columns on the side facing
// the pane and two rows above, so a left box at 0 with width 145 also takes columns 145 and 146.
static void s_frame(BITMAP* b, S32 x, S32 y, S32 w, S32 h, READOUT_BOX_POSITION side)
{
  POINT at = {x, y};
  G_BOX_vDrawFilled(b, s_colour(COLOUR_BODY), &at, (U32)w, (U32)h);
  const POINT left = {x, y}, top = {x, y + h - 1}, right = {x + w - 1, y};
  G_BOX_vDrawFilled(b, s_colour(COLOUR_EDGE_LEFT_TOP), &left, 1, (U32)h);
  G_BOX_vDrawFilled(b, s_colour(COLOUR_EDGE_LEFT_TOP), &top, (U32)w, 1);
  G_BOX_vDrawFilled(b, s_colour(COLOUR_EDGE_RIGHT), &right, 1, (U32)h);
  // The outer frame on the pane side.
  const POINT frame = side == LEFT_READOUTBOX ? POINT{x + w, y} : POINT{x - 2, y};
  G_BOX_vDrawFilled(b, s_colour(COLOUR_FRAME), &frame, 2, (U32)h + 2);
  const POINT over = {side == LEFT_READOUTBOX ? x : x - 2, y + h};
  G_BOX_vDrawFilled(b, s_colour(COLOUR_FRAME), &over, (U32)w + 2, 2);
}

static void s_stripe(BITMAP* b, S32 x, S32 y, S32 w, S32 h, READOUT_BOX_POSITION side)
{
  // The stripe runs along the side away from the pane and lies inside the frame's area, so it has
  // to be drawn after the boxes.
  const POINT at = {side == LEFT_READOUTBOX ? x : x + w - 3, y};
  G_BOX_vDrawFilled(b, s_aStripe[side == LEFT_READOUTBOX ? 0 : 1], &at, 3, (U32)h);
}

static void s_orientation(BITMAP* b, S32 x, S32 y)
{
  const U32 o = RADAR_u32("SRRO", 0xFFFF);
  DB_TEXT_TABLE letter = o == RADAR_NORTHUP ? s_txtN : o == RADAR_HEADUP ? s_txtH : o == RADAR_COURSEUP ? s_txtC : nullptr;
  // An orientation that matches none of the three shows "Up" without a letter.
  if (!letter) return s_put(b, x + 5, y, s_text(s_txtUp));
  s_put(b, x, y, s_text(letter));
  s_put(b, x + s_wt(letter) + 5, y, s_text(s_txtUp));
}

static DB_TEXT_TABLE s_modeName(U32 m)
{
  switch (m) {
    case 0: return s_txtHarbor;
    case 1: return s_txtCoastal;
    case 2: return s_txtOffshore;
    case 3: return s_txtWeather;
    // The caller tests for null and then shows the label without a mode name.
    default: return nullptr;
  }
}

static void s_contents(BITMAP* b, S32 x, S32 y, FOURCHARID key, S32 w, READOUT_BOX_POSITION side, S32 lower, S32 upper)
{
  // Lower and upper are the two text lines' heights above y, chosen by the caller to suit its
  // frame.
  const S32 lx = x + (side == LEFT_READOUTBOX ? 5 : 7), right = x + w;
  char t[TEXT_BYTES];
  const bool chirp = T_RADAR_bChirp() != FALSE;
  switch (key) {
    case FCC("CRGN"): {
      s_bGainBoxActive.store(TRUE);
      if (chirp) {
        s_labels(b, lx, y + lower, {s_txtMode, s_txtColon});
        // The mode name is passed as the units because s_value widens only its number; a table
        // text is already in the language's form.
        if (DB_TEXT_TABLE m = s_modeName(RADAR_u32("SRMO", 0xFFFF))) s_value(b, right, y + lower, "", s_text(m));
      } else {
        s_labels(b, lx, y + lower, {s_txtGain, s_txtColon});
        snprintf(t, sizeof t, " %u", (unsigned)RADAR_u32("CRGN", 0));
        s_value(b, right, y + lower, t, nullptr);
      }
      s_orientation(b, lx, y + upper);
      break;
    }
    case FCC("CRRG"): {
      s_labels(b, lx, y + lower, {s_txtRing, s_txtColon});
      s_labels(b, lx, y + upper, {s_txtRadar, s_txtColon});
      s_ringText(t, sizeof t, T_RADAR_fRingInterval());
      s_value(b, right, y + lower, t, s_units());
      s_rangeText(t, sizeof t, T_RADAR_fRangeInNM());
      s_value(b, right, y + upper, t, s_units());
      break;
    }
    case FCC("CRV1"):
    case FCC("CRV2"): {
      // The key selects the index for everything below: icon, label digit, VRM and EBL.
      const U32 i = key == FCC("CRV1") ? 0 : 1;
      const ICON* icon = i ? &EBL2_Icon : &EBL1_Icon;
      s_labels(b, lx, y + lower, {s_txtVrm, i ? s_txtTwo : s_txtOne, s_txtColon});
      T_RADAR_vFormatVrm(t, sizeof t, s_vrm(i));
      s_value(b, right, y + lower, t, s_units());
      s_labels(b, lx, y + upper, {s_txtEbl, i ? s_txtTwo : s_txtOne, s_txtColon});
      T_RADAR_vFormatEbl(t, sizeof t, T_RADAR_pViewState()->fEbl[i].load());
      // The number is shifted left to leave room for the icon. With right at 145 and an icon 20
      // wide, the text ends before column 120 and the icon starts at 124.
      s_value(b, right - icon->nWidth - 2, y + upper, t, nullptr);
      const POINT at = {right - 1 - icon->nWidth, y + upper + 5 - icon->nHeight / 2};
      G_ICON_vPut(b, icon, &at);
      break;
    }
    // An unknown key leaves an empty framed box.
    default: break;
  }
}

void T_RADAR_vDrawUnderReadoutBox(BITMAP* pBitmap, S32 x, S32 y, BOOLEAN bTopBorder, FOURCHARID key, U32 u32Width,
                                  READOUT_BOX_POSITION ePosition)
{
  // The two extra rows close the gap below an upper box, whose frame starts two rows above its
  // nominal y.
  s_frame(pBitmap, x, y, (S32)u32Width, bTopBorder ? BOX_HEIGHT + 2 : BOX_HEIGHT, ePosition);
  s_contents(pBitmap, x, y, key, (S32)u32Width, ePosition, 6, 25);
}

void T_RADAR_vDrawUpperReadoutBox(BITMAP* pBitmap, S32 x, S32 y, BOOLEAN, FOURCHARID key, U32 u32Width,
                                  READOUT_BOX_POSITION ePosition)
{
  // The frame is raised by two rows but the contents keep the plain y, hence 8 and 27 in place of
  // 6 and 25: the text sits equally high above the frame's bottom in both kinds of box.
  s_frame(pBitmap, x, y + 2, (S32)u32Width, BOX_HEIGHT, ePosition);
  s_contents(pBitmap, x, y, key, (S32)u32Width, ePosition, 8, 27);
}

// ---- Layout ----
static void s_flags(void)
{
  // The fetched gain is not used, only whether the fetch succeeded, so a gain of 0 still has its
  // box. A ring interval of 0 hides the range box, and 999 marks a VRM that is off.
  U32 gain = 0;
  s_bGainBoxActive.store(RADAR_bFetchU32("CRGN", &gain) ? TRUE : FALSE);
  s_bRadarRingBoxActive.store(T_RADAR_fRingInterval() != 0.0f ? TRUE : FALSE);
  s_bEBL1VRM1BoxActive.store(s_vrm(0) != 999.0f ? TRUE : FALSE);
  s_bEBL2VRM2BoxActive.store(s_vrm(1) != 999.0f ? TRUE : FALSE);
}

static bool s_dataBoxesOn(void) { return T_RADAR_pViewState()->eDataBoxOption.load() == DATA_BOXES_ON; }

static S32 s_leftX(bool loneGain)
{
  const S32 origin = s_dataBoxesOn() ? (S32)T_INFO_u32XOrigin() : 0;
  if (RADAR_u32("CVEW", 0) == RADAR_PLUS_CHART_VIEW_PRIORITY) {
    const S32 pct = (S32)RADAR_u32("SZRC", 40);
    // The share is taken of the columns right of the data boxes. On an 800-column screen with the
    // origin at 160, 40 percent gives 160 + 256 + 3 = 419.
    return origin + pct * (SCREEN_WIDTH - origin) / 100 + 3;
  }
  if (s_dataBoxesOn() && T_INFO_bFCIDIsValidBoxSelection(4)) return loneGain ? origin : origin + 2;
  return 0;
}

// Both right-hand boxes get the widest of their texts' widths, so that the stack has straight
// sides. MIN_WIDTH remains only when neither is shown.
static U32 s_rightWidth(bool range, bool vrm2)
{
  U32 w = MIN_WIDTH;
  if (range) w = T_RADAR_vComputeRadarRangeWidth() > T_RADAR_vComputeRingIntervalWidth() ? T_RADAR_vComputeRadarRangeWidth()
                                                                                       : T_RADAR_vComputeRingIntervalWidth();
  if (vrm2) w = range && w > T_RADAR_vComputeVRMWidth(1) ? w : T_RADAR_vComputeVRMWidth(1);
  return w;
}

// Reads the flag s_flags stored last, so it must run after the refresh to match the current VRM.
// The gain box takes this width too, whether alone or stacked.
S32 T_RADAR_vComputeLeftReadoutBoxWidth(void)
{
  return s_bEBL1VRM1BoxActive.load() ? (S32)T_RADAR_vComputeVRMWidth(0) : MIN_WIDTH;
}

// Returns the height of the left stack alone: 0, 44 or 88, without the outer frame. A y of -1
// stands for the bottom row.
S32 T_RADAR_vDrawReadoutInfoBox(BITMAP* pBitmap, S32, S32 y)
{
  if (y == -1) y = 0;
  // Must precede the flag reads and the left width below, which would otherwise use the previous
  // pass's state.
  s_flags();
  const bool gain = s_bGainBoxActive.load() != FALSE, vrm1 = s_bEBL1VRM1BoxActive.load() != FALSE;
  const bool range = s_bRadarRingBoxActive.load() != FALSE, vrm2 = s_bEBL2VRM2BoxActive.load() != FALSE;
  const BOOLEAN grey = s_bShowTopGrayBorder.load();
  const S32 lx = s_leftX(gain && !vrm1);
  const U32 lw = (U32)T_RADAR_vComputeLeftReadoutBoxWidth();
  S32 height = 0;
  if (gain && vrm1) {
    T_RADAR_vDrawUnderReadoutBox(pBitmap, lx, y, TRUE, FCC("CRGN"), lw, LEFT_READOUTBOX);
    T_RADAR_vDrawUpperReadoutBox(pBitmap, lx, y + BOX_HEIGHT, grey, FCC("CRV1"), lw, LEFT_READOUTBOX);
    // The lower frame starts at y and the upper one ends at y + 90, so 2 * 44 + 2 rows cover both.
    s_stripe(pBitmap, lx, y, (S32)lw, 2 * BOX_HEIGHT + 2, LEFT_READOUTBOX);
    height = 2 * BOX_HEIGHT;
  } else if (gain || vrm1) {
    T_RADAR_vDrawUnderReadoutBox(pBitmap, lx, y, grey, gain ? FCC("CRGN") : FCC("CRV1"), lw, LEFT_READOUTBOX);
    height = BOX_HEIGHT;
  }
  const U32 rw = s_rightWidth(range, vrm2);
  const S32 rx = RIGHT_EDGE - (S32)rw;
  if (range && vrm2) {
    T_RADAR_vDrawUnderReadoutBox(pBitmap, rx, y, TRUE, FCC("CRRG"), rw, RIGHT_READOUTBOX);
    T_RADAR_vDrawUpperReadoutBox(pBitmap, rx, y + BOX_HEIGHT, FALSE, FCC("CRV2"), rw, RIGHT_READOUTBOX);
    s_stripe(pBitmap, rx, y, (S32)rw, 2 * BOX_HEIGHT + 2, RIGHT_READOUTBOX);
  } else if (range || vrm2) {
    T_RADAR_vDrawUnderReadoutBox(pBitmap, rx, y, FALSE, range ? FCC("CRRG") : FCC("CRV2"), rw, RIGHT_READOUTBOX);
  }
  return height;
}

BOOLEAN T_RADAR_bGainBoxActive(void) { return s_bGainBoxActive.load(); }
BOOLEAN T_RADAR_bEblVrm1BoxActive(void) { return s_bEBL1VRM1BoxActive.load(); }

// Unsigned arithmetic, so the view must be at least as wide as the origin and the percentage not
// negative. For a width of 800 at 40 percent it gives 320, or 416 with data boxes up to 160.
S32 T_RADAR_s32CalculateSplitPosition(S32 s32ViewWidth, S32 s32Percent)
{
  if (s_dataBoxesOn()) {
    const U32 origin = T_INFO_u32XOrigin();
    return (S32)(origin + (U32)s32Percent * ((U32)s32ViewWidth - origin) / 100u);
  }
  return (S32)((U32)s32ViewWidth * (U32)s32Percent / 100u);
}

void T_RADAR_vSetReadoutBoxDrawing(void) { s_bInfoDraws.store(TRUE); }
// The exchange reads and clears in one atomic step, so one request is taken only once even if two
// tasks ask together.
BOOLEAN T_RADAR_bTakeReadoutBoxDrawing(void) { return s_bInfoDraws.exchange(FALSE); }
// Unlike the drawing request above, this flag is not used up by reading; it holds over the passes
// until it is cleared.
void T_RADAR_vSetShowTopGrayBorder(void) { s_bShowTopGrayBorder.store(TRUE); }
void T_RADAR_vClearShowTopGrayBorder(void) { s_bShowTopGrayBorder.store(FALSE); }
