// Data-box drawing: the background bar in its sixteen styles, one complete box (title, value
// with its tenths, units), the titles of the live items and the autopilot speed-box icons.
#include <math.h>
#include <string.h>

#include "g_box.h"
#include "g_color.h"
#include "g_truetype.h"
#include "t_info.h"
#include "t_info_nbr.h"
#include "t_info_util.h"
#include "u_wstring.h"

// Draws a data box from back to front: bar, value, units, title and, for the speed items under
// autopilot, the propeller icons. T_INFO_nDrawDigitsInfoBox is the centre: it has s_format fetch
// and measure the texts, may step down to a smaller font and measure again, lets s_dashed decide
// whether dashes replace the value, and only then fixes the width and draws. The measuring calls
// return a width without drawing. Colours are indexes into the shared colour table, and 128 to 131
// follow the info palette. Negative positions count from the right or bottom edge of the bitmap.
enum { TEXT_COLOR = 35, WIDE_BOX = 158, TICK_BOX = 157 };

#define TEXT27(s) U_WSTRING_TEXT27(s)

// ---- helpers ----

const FONT_DEF* T_INFO_pFont(U32 u32Size) { return G_TRUETYPE_pGetSizeEntry(u32Size, TTF_STYLE_BOLD); }

// The mask keeps any index within 256 table entries.
static COLOR s_color(U32 index) { return gCOLOR_pcolColorTable[index & 0xFF]; }

static void s_resolve(const BITMAP* b, S32* x, S32* y)
{
  // On a bitmap 320 wide, -10 becomes 310. A position that is already resolved passes unchanged,
  // so nested calls may resolve it again.
  if (*x < 0) *x += b->pixels_wide;
  if (*y < 0) *y += b->pixels_high;
}

static void s_fill(BITMAP* b, U32 color, S32 x, S32 y, S32 w, S32 h)
{
  // A size of zero or less has to stop here, because the cast to unsigned would turn -1 into a
  // huge width.
  if (w <= 0 || h <= 0) return;
  const POINT at = {x, y};
  G_BOX_vDrawFilled(b, s_color(color), &at, (U32)w, (U32)h);
}

static void s_rounded(BITMAP* b, U32 color, S32 x, S32 y, S32 w, S32 h, U32 r, bool filled)
{
  if (w <= 0 || h <= 0) return;
  const POINT at = {x, y};
  if (filled) G_BOX_vDrawRoundedFilled(b, s_color(color), &at, (U32)w, (U32)h, r);
  else G_BOX_vDrawRounded(b, s_color(color), &at, (U32)w, (U32)h, r);
}

// A missing font or text counts as zero width, which lets callers add widths without checking.
static U32 s_width(const FONT_DEF* f, const char* s) { return f && s ? G_STRING_u32GetWidth(f, s) : 0; }

static void s_put(BITMAP* b, U32 color, POINT* at, const FONT_DEF* f, const char* s)
{
  // The position is passed on as a pointer, and s_drawValue relies on it having moved to the end
  // of the text.
  if (f && s) G_STRING_vPut(b, s_color(color), at, f, s);
}

// "---" in the current language's string form.
static const char* s_dashes(void) { return U_WSTRING_bIsUnicodeLanguage() ? "\0-\0-\0-\0" : "---\0\0\0\0"; }

static BOOLEAN s_flag(FOURCHARID key)
{
  BOOLEAN b = FALSE;
  // An item that cannot be fetched reads as FALSE.
  return H_DATABASE_bFetchBoolean(key, &b, nullptr, nullptr) && b;
}

// ---- bar ----

static void s_grayBorder(BITMAP* b, S32 x, S32 y, S32 w, S32 h, U32 outline, U32 fill, S32 alpha)
{
  // Three nested outlines, each one pixel further in, make a border three pixels thick. The fill
  // starts inside it, so a box 100 wide has 94 pixels of fill.
  s_rounded(b, outline, x, y, w, h, 5, false);
  s_rounded(b, outline, x + 1, y + 1, w - 2, h - 2, 3, false);
  s_rounded(b, outline, x + 2, y + 2, w - 4, h - 4, 3, false);
  // A negative alpha asks for an opaque fill; 0 and above is the blend value.
  if (alpha < 0) {
    s_rounded(b, fill, x + 3, y + 3, w - 6, h - 6, 3, true);
  } else if (w > 6 && h > 6) {
    // The blended fill does not go through s_rounded, so the size has to be checked here before
    // the casts.
    const POINT at = {x + 3, y + 3};
    G_BOX_vDrawRoundedFilledAlpha(b, s_color(fill), &at, (U32)(w - 6), (U32)(h - 6), 3, (U8)alpha);
  }
}

void T_INFO_vDrawInfoBar(BITMAP* pBitmap, S32 nBoxWidth, S32 nHeight, S32 nXPosition, S32 nYPosition,
                         INFO_BOX_STYLE eStyle)
{
  if (pBitmap == nullptr) return;
  S32 x = nXPosition, y = nYPosition, w = nBoxWidth, h = nHeight;
  s_resolve(pBitmap, &x, &y);
  // With y = 40 and a height of 60, the bar covers rows 39 to 100. At y = 0 there is no row above,
  // so the bar stays as requested.
  if (y > 0) y -= 1, h += 2;  // overlaps the box by a pixel on both sides
  const bool mss = T_INFO_bIsMssView();
  switch (eStyle) {
    // The MSS views swap the scheme: outline in the background colour 128 and fill in the contrast
    // colour 131.
    case IBS_GRAY_ROUNDED_BORDER: s_grayBorder(pBitmap, x, y, w, h, mss ? 128 : 130, mss ? 131 : 128, -1); break;
    case IBS_ALWAYS_BLACK_ROUNDED_BAR: s_rounded(pBitmap, 32, x, y, w, h, 10, true); break;
    case IBS_DK_GRAY_ROUNDED_BAR: s_rounded(pBitmap, 130, x, y, w, h, 10, true); break;
    case IBS_LT_GRAY_ROUNDED_BAR: s_rounded(pBitmap, 129, x, y, w, h, 10, true); break;
    case IBS_WHITE_ROUNDED_BAR: s_rounded(pBitmap, 128, x, y, w, h, 10, true); break;
    case IBS_BLACK_BAR: s_fill(pBitmap, 131, x, y, w, h); break;
    case IBS_RED_BAR: s_fill(pBitmap, 132, x, y, w, h); break;
    case IBS_WHITE_BAR: s_fill(pBitmap, 128, x, y, w, h); break;
    case IBS_ALWAYS_WHITE_BAR: s_fill(pBitmap, 35, x, y, w, h); break;
    case IBS_SEMITRANSPARENT_ORNAX_DARK_GRAY_BAR:
      if (w > 0 && h > 0) {
        const POINT at = {x, y};
        // The blend value is the shared one set through T_INFO_vSetAlpha, not a parameter of the
        // style.
        G_BOX_vDrawFilledAlpha(pBitmap, s_color(238), &at, (U32)w, (U32)h, T_INFO_u8Alpha());
      }
      break;
    case IBS_SEMITRANSPARENT_GRAY_ROUNDED_BORDER: s_grayBorder(pBitmap, x, y, w, h, 130, 128, T_INFO_u8Alpha()); break;
    case IBS_ORNAX_LIGHT_GRAY_BAR: s_fill(pBitmap, 236, x, y, w, h); break;
    case IBS_ORNAX_DARK_GRAY_BAR: s_fill(pBitmap, 238, x, y, w, h); break;
    case IBS_ORNAX_VELTRANE_YELLOW_BAR: s_fill(pBitmap, 241, x, y, w, h); break;
    // IBS_NONE and IBS_GRAY_ROUNDED_BORDER_SANS_BACKGROUND end up here and draw nothing.
    default: break;
  }
}

// ---- one box ----

namespace {
// The texts of one box and their widths.
struct BoxText {
  char value[INFO_VALUE_STRING_SIZE * 2];
  // Points to text owned elsewhere; null when the box shows dashes.
  const char* units;
  S32 valueWidth, unitsWidth;
  // An item can exist without a valid value; s_dashed requires both before it shows the number.
  BOOLEAN valid, exists;
};
}  // namespace

static void s_format(BoxText& t, FOURCHARID fcid, S32 nMinWidth, const FONT_DEF* vf, const FONT_DEF* uf,
                     const FONT_DEF* tf, DIGITS_FORMAT fmt, U32 nLang)
{
  t.units = nullptr, t.valueWidth = 0, t.unitsWidth = 0, t.valid = FALSE;
  memset(t.value, 0, sizeof t.value);
  // 'INVL' needs no database item: it is shown as dashes without units and still counts as valid.
  if (fcid == FCC("INVL")) {
    // Copies a fixed 8 bytes because the two-byte form begins with a zero byte, where a string
    // copy would stop. Both literals are exactly 8 bytes long with their terminator.
    memcpy(t.value, s_dashes(), 8);
    t.valid = TRUE, t.exists = TRUE;
    t.valueWidth = (S32)s_width(vf, t.value);
    return;
  }
  // The formatter runs first because it also fills the texts and widths. The database is asked
  // only when it returns 0, so that a known item without a printable value still counts as
  // existing.
  t.exists = T_INFO_nInfoStrings(t.value, &t.units, &t.valid, nMinWidth, fcid, vf, uf, tf, fmt, nLang,
                                 INFO_VALUE_STRING_SIZE, &t.valueWidth, &t.unitsWidth) != 0 ||
             H_DATABASE_bFetch(fcid, nullptr, nullptr, nullptr);
  if (!t.exists) {
    memcpy(t.value, s_dashes(), 8);
    t.units = nullptr, t.unitsWidth = 0, t.valueWidth = (S32)s_width(vf, t.value);
  }
}

static const FONT_DEF* s_smaller(const FONT_DEF* f)
{
  if (f == nullptr) return f;
  // Goes down a single step per call. Heights not listed return the same pointer, by which the
  // caller sees that nothing smaller is available.
  switch (f->u32Height) {
    case 71:
    case 62: return T_INFO_pFont(44);
    case 44: return T_INFO_pFont(38);
    case 38: return T_INFO_pFont(32);
    case 32: return T_INFO_pFont(26);
    case 26: return T_INFO_pFont(21);
    default: return f;
  }
}

static bool s_autopilotUp(void) { return s_flag(FCC("IPUF")); }

static bool s_dashed(FOURCHARID fcid, const BoxText& t)
{
  if (!t.exists || !t.valid) return true;
  const bool paused = T_CORVIO_bIsNavigationPaused();
  // This rule holds with or without the autopilot; the ones further down need it to be up.
  if ((fcid == FCC("IXTE") || fcid == FCC("IVMG")) && s_flag(FCC("SNCM")) && s_flag(FCC("CCNC"))) return true;
  if (!s_autopilotUp()) return false;
  const U32 mode = T_INFO_u32Setting(FCC("IPMD"), 0);
  if (fcid == FCC("IXTE") && paused) return true;
  // Mode 9 dashes only distance and time to go, while mode 3 or a pause dashes all five navigation
  // items. In mode 9 without a pause, 'IDST' therefore still shows its value.
  if (mode == 9 && (fcid == FCC("IDTG") || fcid == FCC("ITTG"))) return true;
  const bool navItem = fcid == FCC("IXTE") || fcid == FCC("IDTG") || fcid == FCC("ITTG") || fcid == FCC("IDST") || fcid == FCC("IVMG");
  return navItem && (mode == 3 || paused);
}

// A range test on the enum: it relies on the five tick layouts keeping the consecutive values 1 to
// 5.
static bool s_tickLayout(INFO_JUSTIFICATION j) { return j >= INSTRUMENTATION_JUSTIFY_LEFT && j <= CHARTPLOTTER_JUSTIFY_RIGHT; }

static S32 s_valueX(INFO_JUSTIFICATION j, S32 x, S32 width, S32 vw, S32 uw)
{
  S32 vx;
  // With x = 10, width 158, value 60 and units 20, JUSTIFY_RIGHT leaves room for the units and
  // gives 82, while the default puts the value at the right edge, at 106.
  switch (j) {
    case INSTRUMENTATION_JUSTIFY_RIGHT_NO_TICK: vx = x + width - vw; break;
    case JUSTIFY_LEFT: vx = x + 4; break;
    case JUSTIFY_RIGHT: vx = uw ? x + width - uw - vw - 6 : x + width - vw; break;
    case INSTRUMENTATION_JUSTIFY_LEFT: vx = uw ? x + width - uw - vw - 4 : x + width - vw; break;
    default: vx = x + width - vw - 2; break;
  }
  // A value too wide for its place starts at column 2 rather than left of the bitmap.
  return vx < 0 ? 2 : vx;
}

// The value: with small tenths the integer part in the value font, then point and tenths.
static S32 s_drawValue(BITMAP* b, const BoxText& t, S32 vx, S32 vy, const FONT_DEF* vf, const FONT_DEF* tf,
                       DIGITS_FORMAT fmt, bool dashed)
{
  POINT at = {vx, vy};
  char integer[INFO_VALUE_STRING_SIZE * 2];
  const char* tenths = nullptr;
  // Splitting makes sense only if the tenths have a font of their own. Dashes have no tenths, and
  // if the split fails the text is drawn whole.
  if (!dashed && fmt == SMALL_TENTHS && tf != vf && T_INFO_pSplitTenths(t.value, integer, &tenths, FALSE)) {
    s_put(b, TEXT_COLOR, &at, vf, integer);
    s_put(b, TEXT_COLOR, &at, tf, tenths);
  } else {
    s_put(b, TEXT_COLOR, &at, vf, t.value);
  }
  // The end of the drawn text, where the plain layouts put the units.
  return at.x;
}

static void s_drawUnits(BITMAP* b, FOURCHARID fcid, const BoxText& t, INFO_JUSTIFICATION j, S32 x, S32 y, S32 width,
                        S32 nHeight, S32 valueEnd, const FONT_DEF* uf)
{
  const FONT_DEF* f14 = T_INFO_pFont(14);
  if (s_tickLayout(j)) {
    // In the tick layouts the units are set against the right edge, near the bottom of the box.
    // 'STLD' gets one extra pixel of room.
    const S32 ux = x + width - t.unitsWidth - 2 - (fcid == FCC("STLD") ? 1 : 0);
    const S32 uy = y + nHeight - (S32)G_FONTS_u32GetCoreHeight(uf) + 7;
    POINT at = {ux, uy};
    s_put(b, TEXT_COLOR, &at, f14, t.units);
    // The tick is a bar of 2 by 16 pixels just left of the units, drawn only in boxes wider than
    // 157.
    if (width > TICK_BOX && j == INSTRUMENTATION_JUSTIFY_RIGHT) s_fill(b, 236, ux - 4 - 2, uy, 2, 16);
    return;
  }
  // The other layouts put the units directly behind the value, near the top.
  POINT at = {valueEnd + 2, y + 4};
  s_put(b, TEXT_COLOR, &at, f14, t.units);
}

S32 T_INFO_nDrawDigitsInfoBox(BITMAP* pBitmap, S32 nMinWidth, S32 nHeight, S32 nXPosition, S32 nYPosition,
                              FOURCHARID fcid, const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont,
                              const FONT_DEF* pTenthsFont, DIGITS_FORMAT eForceFormat, INFO_BOX_STYLE eStyle,
                              INFO_JUSTIFICATION eJustification, U32 nLang)
{
  if (pBitmap == nullptr) return 0;
  const DIGITS_FORMAT fmt =
      eForceFormat != DONT_FORCE ? eForceFormat : (DIGITS_FORMAT)T_INFO_u32Setting(FCC("SFMT"), SMALL_TENTHS);
  const FONT_DEF* vf = pValueFont;
  if (fcid == FCC("IBRB")) {
    // Preset to 1, so that only a valid zero read from the database turns the bar red.
    U32 v = 1;
    BOOLEAN valid = FALSE;
    if (H_DATABASE_bFetchU32(FCC("IBRB"), &v, &valid, nullptr) && valid && v == 0) eStyle = IBS_RED_BAR;
  }
  // The timer and the engine speeds use the 44-pixel font whatever the caller passed.
  if (fcid == FCC("ITAW") || fcid == FCC("IRPM") || fcid == FCC("IRP1") || fcid == FCC("IRP2")) vf = T_INFO_pFont(44);
  const FONT_DEF* tf = fmt == LARGE_TENTHS ? vf : pTenthsFont;
  BoxText t;
  s_format(t, fcid, nMinWidth, vf, pUnitsFont, tf, fmt, nLang);
  // Five characters or more count as too long even if they would fit in pixels. The byte length is
  // halved for two-byte languages, so "123.4" counts as 5 in both forms and a 62-pixel value drops
  // to 44.
  if (t.valueWidth > WIDE_BOX || U_WSTRING_u32w_strlen(t.value, FALSE) / (U_WSTRING_bIsUnicodeLanguage() ? 2 : 1) >= 5) {
    const FONT_DEF* smaller = s_smaller(vf);
    if (smaller != vf) {
      // Tenths that shared the value font follow it down; otherwise they would end up larger than
      // the digits before them.
      if (tf == vf) tf = smaller;
      vf = smaller;
      // The widths belong to the old font, so text and measurements are made again.
      s_format(t, fcid, nMinWidth, vf, pUnitsFont, tf, fmt, nLang);
    }
  }
  const bool dashed = s_dashed(fcid, t);
  S32 width;
  if (dashed) {
    // Replaces the text after formatting, so the number's units and width must go too, or the
    // dashes would be placed as if they were the number.
    memcpy(t.value, s_dashes(), 8);
    t.units = nullptr, t.unitsWidth = 0;
    t.valueWidth = (S32)s_width(vf, t.value);
    width = nMinWidth > 4 ? nMinWidth : 4;
    if (t.valueWidth > width) width = t.valueWidth;
  } else {
    width = nMinWidth;
    if (t.valueWidth > width) width = t.valueWidth;
    // Units need four pixels of margin; the value is allowed to fill the box completely.
    if (t.unitsWidth + 4 > width) width = t.unitsWidth + 4;
  }
  S32 x = nXPosition, y = nYPosition;
  s_resolve(pBitmap, &x, &y);
  // The bar has to be drawn before the texts, since it would cover them.
  T_INFO_vDrawInfoBar(pBitmap, width, nHeight, x, y, eStyle);
  // 'IPPT' is shown without units: a zero width keeps s_valueX from reserving room and skips
  // s_drawUnits.
  if (fcid == FCC("IPPT")) t.unitsWidth = 0;
  const S32 vx = s_valueX(eJustification, x, width, t.valueWidth, t.unitsWidth);
  const S32 valueEnd = s_drawValue(pBitmap, t, vx, y + 4, vf, tf, fmt, dashed);
  if (t.unitsWidth != 0) s_drawUnits(pBitmap, fcid, t, eJustification, x, y, width, nHeight, valueEnd, pUnitsFont);
  const bool tick = s_tickLayout(eJustification);
  const FONT_DEF* titleFont = tick ? T_INFO_pFont(17) : pUnitsFont;
  // Only the tick layouts have the title at the left edge; in the others it starts 98 pixels in.
  // The height of the units font sets how far above the bottom it sits.
  POINT title = {tick ? x + 4 : x + 98, y + nHeight - (S32)G_FONTS_u32GetCoreHeight(pUnitsFont) - 2};
  T_INFO_vDrawInfoBoxTitle(pBitmap, &title, fcid, titleFont, nLang);
  if (s_autopilotUp()) {
    // The title call has already adjusted this point. The icons are placed relative to it, so they
    // come after the title, and titles not in the 14-pixel font shift them ten pixels to the left.
    if (titleFont != T_INFO_pFont(14)) title.x -= 10;
    if (fcid == FCC("ISPD") || fcid == FCC("ISOG")) T_INFO_vDisplayCorvioSpeedBoxIcons(pBitmap, fcid, &title);
  }
  return width;
}

S32 T_INFO_nDrawInfoBox(BITMAP* pBitmap, S32 nMinWidth, S32 nHeight, S32 nXPosition, S32 nYPosition, FOURCHARID fcid,
                        const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont, INFO_BOX_STYLE eStyle,
                        INFO_JUSTIFICATION eJustification, U32 nLang)
{
  // Passing the value font as the tenths font keeps s_drawValue from splitting, so the tenths
  // appear at full size under the stored digits format, except for items that get a font of their
  // own.
  return T_INFO_nDrawDigitsInfoBox(pBitmap, nMinWidth, nHeight, nXPosition, nYPosition, fcid, pValueFont, pUnitsFont,
                                   pValueFont, DONT_FORCE, eStyle, eJustification, nLang);
}

S32 T_INFO_nMeasureDigitsInfoBox(S32 nMinWidth, FOURCHARID fcid, const FONT_DEF* pValueFont,
                                 const FONT_DEF* pUnitsFont, INFO_BOX_STYLE eStyle, U32 nLang,
                                 const FONT_DEF* pTenthsFont, DIGITS_FORMAT eForceFormat)
{
  char value[INFO_VALUE_STRING_SIZE * 2];
  const S32 w = T_INFO_nInfoStrings(value, nullptr, nullptr, nMinWidth, fcid, pValueFont, pUnitsFont, pTenthsFont,
                                    eForceFormat, nLang, INFO_VALUE_STRING_SIZE, nullptr, nullptr);
  // Zero tells the caller that there is no such item; a known item without a width still gets its
  // minimum size.
  if (w == 0 && !H_DATABASE_bFetch(fcid, nullptr, nullptr, nullptr)) return 0;
  const bool bordered = eStyle == IBS_GRAY_ROUNDED_BORDER || eStyle == IBS_SEMITRANSPARENT_GRAY_ROUNDED_BORDER;
  // A bordered style needs 13 extra pixels, a plain one 1: a text of 60 needs 73 with a border,
  // and a minimum of 158 would still win.
  const S32 total = w + (bordered ? 13 : 1);
  return total > nMinWidth ? total : nMinWidth;
}

S32 T_INFO_nMeasureInfoBox(S32 nMinWidth, FOURCHARID fcid, const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont,
                           INFO_BOX_STYLE eStyle, U32 nLang)
{
  return T_INFO_nMeasureDigitsInfoBox(nMinWidth, fcid, pValueFont, pUnitsFont, eStyle, nLang, pValueFont, DONT_FORCE);
}

// ---- titles ----

namespace {
// Links a live item to its title, one text per language. A null alternative means that the item
// has a single name whatever 'SFEF' says.
struct Title {
  FOURCHARID item;
  const char* const* text;
  const char* const* alternative;  // while 'SFEF' is 1
};
const char* const s_tDepth[27] = TEXT27("Depth");
const char* const s_tRDepth[27] = TEXT27("R Depth");
const char* const s_tTemp[27] = TEXT27("Temp");
const char* const s_tTemp1[27] = TEXT27("Temp.1");
const char* const s_tRTemp[27] = TEXT27("R Temp");
const char* const s_tTemp3[27] = TEXT27("Temp.3");
const char* const s_tAuxTemp[27] = TEXT27("Aux Temp");
const char* const s_tTemp2[27] = TEXT27("Temp.2");
const char* const s_tRATemp[27] = TEXT27("R A Temp");
const char* const s_tTemp4[27] = TEXT27("Temp.4");
const char* const s_tSpeed[27] = TEXT27("Speed");
const char* const s_tSOG[27] = TEXT27("SOG");
const char* const s_tSTW[27] = TEXT27("STW");
const char* const s_tCOG[27] = TEXT27("COG");
const char* const s_tHeading[27] = TEXT27("Heading");
const char* const s_tBearing[27] = TEXT27("Bearing");
const char* const s_tDTG[27] = TEXT27("DTG");
const char* const s_tTTG[27] = TEXT27("TTG");
const char* const s_tETA[27] = TEXT27("ETA");
const char* const s_tXTE[27] = TEXT27("XTE");
const char* const s_tVMG[27] = TEXT27("VMG");
const char* const s_tCMG[27] = TEXT27("CMG");
const char* const s_tSMG[27] = TEXT27("SMG");
const char* const s_tTRK[27] = TEXT27("TRK");
const char* const s_tDIST[27] = TEXT27("DIST");
const char* const s_tBattery[27] = TEXT27("Battery");
const char* const s_tVLT[27] = TEXT27("VLT");
const char* const s_tTimer[27] = TEXT27("Timer");
const char* const s_tTime[27] = TEXT27("Time");
const char* const s_tPropSpeed[27] = TEXT27("Prop Speed");
const char* const s_tPitch[27] = TEXT27("Pitch");
const char* const s_tRoll[27] = TEXT27("Roll");
const char* const s_tBleBattery[27] = TEXT27("/BLE Battery");
const char* const s_tBleKeys[27] = TEXT27("/BLE Keys");

// Only items listed here get a title; to title a new item, add a row.
const Title s_titles[] = {
    {FCC("IDEP"), s_tDepth, nullptr},    {FCC("IDER"), s_tRDepth, nullptr},      {FCC("ITMP"), s_tTemp, s_tTemp1},
    {FCC("ITMT"), s_tTemp, s_tTemp1},    {FCC("IRTP"), s_tRTemp, s_tTemp3},      {FCC("ITMS"), s_tAuxTemp, s_tTemp2},
    {FCC("IRTS"), s_tRATemp, s_tTemp4},  {FCC("ISPD"), s_tSpeed, nullptr},       {FCC("ISOG"), s_tSOG, nullptr},
    {FCC("ISTW"), s_tSTW, nullptr},      {FCC("IHDG"), s_tCOG, nullptr},         {FCC("IHDC"), s_tHeading, nullptr},
    {FCC("IBRG"), s_tBearing, nullptr},  {FCC("IDTG"), s_tDTG, nullptr},         {FCC("IDTF"), s_tDTG, nullptr},
    {FCC("ITTG"), s_tTTG, nullptr},      {FCC("ITTF"), s_tTTG, nullptr},         {FCC("IETA"), s_tETA, nullptr},
    {FCC("IETF"), s_tETA, nullptr},      {FCC("IXTE"), s_tXTE, nullptr},         {FCC("IVMG"), s_tVMG, nullptr},
    {FCC("ICMG"), s_tCMG, nullptr},      {FCC("ISMG"), s_tSMG, nullptr},         {FCC("TRLX"), s_tTRK, nullptr},
    {FCC("IDST"), s_tDIST, nullptr},     {FCC("IBAT"), s_tBattery, nullptr},     {FCC("IVLT"), s_tVLT, nullptr},
    {FCC("ITAW"), s_tTimer, nullptr},    {FCC("ITMO"), s_tTime, nullptr},        {FCC("IPPT"), s_tPropSpeed, nullptr},
    {FCC("IPTH"), s_tPitch, nullptr},    {FCC("IROL"), s_tRoll, nullptr},        {FCC("IBRB"), s_tBleBattery, nullptr},
    {FCC("IBRK"), s_tBleKeys, nullptr},
};
}  // namespace

static const char* const* s_titleOf(FOURCHARID fcid)
{
  // With 'SFEF' at 1, 'ITMP' is titled "Temp.1" instead of "Temp", while 'IDEP' stays "Depth"
  // because it has no alternative.
  for (const Title& t : s_titles)
    if (t.item == fcid) return t.alternative && T_INFO_u32Setting(FCC("SFEF"), 0) == 1 ? t.alternative : t.text;
  return nullptr;
}

static bool s_rightAlignedTitle(FOURCHARID f)
{
  // Concerns the 14-pixel titles only; in other sizes these items are titled from the left like
  // the rest.
  return f == FCC("IDTG") || f == FCC("IXTE") || f == FCC("ITTG") || f == FCC("IDST") || f == FCC("ICMG") || f == FCC("ISMG") || f == FCC("TRLX") ||
         f == FCC("ITTF") || f == FCC("IDTF") || f == FCC("IETA") || f == FCC("IETF");
}

void T_INFO_vDrawInfoBoxTitle(BITMAP* pBitmap, POINT* ppt, FOURCHARID fcid, const FONT_DEF* pUnitsFont, U32 nLang)
{
  if (pBitmap == nullptr || ppt == nullptr) return;
  const char* const* table = s_titleOf(fcid);
  if (table == nullptr) return;
  // An unknown language falls back to entry 0 instead of reading past the table.
  const U32 lang = nLang < NUMBER_OF_LANGUAGES ? nLang : 0;
  // Works on the caller's point: the resolved position, and the extra pixel for small titles, are
  // still there after the return, and the speed-box icons build on them.
  s_resolve(pBitmap, &ppt->x, &ppt->y);
  const char* text = table[lang];
  S32 x = ppt->x;
  // The small layout is recognised by comparing font pointers, so the caller has to pass the very
  // entry that T_INFO_pFont returns.
  if (pUnitsFont == T_INFO_pFont(14)) {
    if (fcid == FCC("ISPD") && !U_WSTRING_bIsUnicodeLanguage()) text = s_tSOG[lang];
    // Right-aligned titles end at column 156 of the bitmap and ignore ppt->x: a title 30 wide
    // starts at 126.
    x = s_rightAlignedTitle(fcid) ? 156 - (S32)s_width(pUnitsFont, text) : ppt->x + 2;
    ppt->y += 1;
  }
  POINT at = {x, ppt->y + 5};
  s_put(pBitmap, TEXT_COLOR, &at, pUnitsFont, text);
}

// ---- texts ----

static void s_drawText(BITMAP* b, S32 x, S32 y, DB_TEXT_TABLE pText, const FONT_DEF* f, U32 nLang, U32 color,
                       bool right)
{
  if (b == nullptr || pText == nullptr) return;
  s_resolve(b, &x, &y);
  const char* s = pText[nLang < NUMBER_OF_LANGUAGES ? nLang : 0];
  if (right) {
    // Here x is the right edge: x = 100 with a text of 40 starts at 60. A text too long for its
    // place starts at 0 and runs past x.
    x -= (S32)s_width(f, s);
    if (x < 0) x = 0;
  }
  POINT at = {x, y};
  s_put(b, color, &at, f, s);
}

void T_INFO_vDrawText(BITMAP* pBitmap, S32 x, S32 y, DB_TEXT_TABLE pText, const FONT_DEF* pFont, U32 nLang)
{
  s_drawText(pBitmap, x, y, pText, pFont, nLang, TEXT_COLOR, false);
}

void T_INFO_vDrawInfoTitleText(BITMAP* pBitmap, S32 x, S32 y, DB_TEXT_TABLE pText, const FONT_DEF* pFont, U32 nLang)
{
  // A negative y is passed on untouched because it counts from the bottom; adding 5 to -3 would
  // give 2 and move the text to the top.
  s_drawText(pBitmap, x, y < 0 ? y : y + 5, pText, pFont, nLang, TEXT_COLOR, false);
}

void T_INFO_vDrawTextRight(BITMAP* pBitmap, S32 x, S32 y, DB_TEXT_TABLE pText, const FONT_DEF* pFont, U32 nLang)
{
  // Uses palette entry 131, so this text changes with the info palette, unlike the two calls
  // above.
  s_drawText(pBitmap, x, y, pText, pFont, nLang, 131, true);
}

// ---- autopilot speed box ----

void T_INFO_vDisplayCorvioSpeedBoxIcons(BITMAP* pBitmap, FOURCHARID, POINT* tpPointPos)
{
  if (pBitmap == nullptr || tpPointPos == nullptr || !U_NAV_CORVIO_bIsCorvioNavigationEnabled()) return;
  const ICON* frame = &CorvioNav_prop_A_icon;
  bool shown = false, blinks = false;
  if (s_flag(FCC("IPRP"))) {
    // A failed fetch leaves 0, which is treated as a propeller at rest.
    F32 prop = 0;
    H_DATABASE_bFetchFloat(FCC("IPPT"), &prop, nullptr, nullptr);
    // At rest the icon stays visible on frame A, and the reset makes the animation start from
    // there when the propeller turns again.
    if (fabsf(prop) < 0.00001f) T_INFO_vResetPropeller();
    else frame = T_INFO_pPropellerIcon();
    shown = true;
  } else if (T_INFO_u32Setting(FCC("IPMD"), 0) != 0 || T_INFO_u32Setting(FCC("IPAH"), 0) >= 1 ||
             T_INFO_u32Setting(FCC("IPCA"), 0) != 0) {
    // The icon shows frame A in step with the shared blink phase.
    blinks = true;
    T_INFO_vResetPropeller();
  } else if (s_flag(FCC("IPRA"))) {
    // Neither shown nor blinking: the animation is only set back to its first frame.
    T_INFO_vResetPropeller();
  } else {
    // Nothing is drawn from this frame, but its size still places the cruise icon.
    frame = T_INFO_pPropellerIcon();
  }
  const S32 fh = (S32)G_ICON_u32GetHeight(frame), oldY = tpPointPos->y;
  // Moves the caller's point even when no propeller is drawn. With y = 100 and a frame 30 high,
  // the point goes to 66, the propeller to 69 and the cruise icon to 72.
  tpPointPos->y = oldY - fh - 4;
  if (shown || (blinks && T_INFO_bBlinkState())) {
    const POINT at = {tpPointPos->x + 11, oldY - fh - 1};
    G_ICON_vPut(pBitmap, frame, &at);
  }
  if (s_flag(FCC("IPCA"))) {
    // Placed to the right of the propeller by the frame's width, so it keeps its column while the
    // propeller blinks.
    const POINT at = {tpPointPos->x + (S32)G_ICON_u32GetWidth(frame) + 12, tpPointPos->y + 6};
    G_ICON_vPut(pBitmap, &Corvio_Cruise_icon, &at);
  }
}
