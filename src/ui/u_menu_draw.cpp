// Control drawers of the menu rows.
#include "u_menu_draw.h"

#include <stdio.h>
#include <string.h>

#include "g_box.h"
#include "g_color.h"
#include "g_line.h"
#include "g_truetype.h"
#include "h_database.h"
#include "u_wstring.h"

// ---- shared helpers

static const FONT_DEF* s_font(U32 size, BOOLEAN bBold)
{
  // A Unicode language has one Arial face per size, so bBold is ignored there. Size 9 comes only
  // in bold otherwise, and a size without a case falls back to 17.
  const BOOLEAN u = U_WSTRING_bIsUnicodeLanguage();
  switch (size) {
    case 9: return u ? arialuni_size9_font_def_ptr : myriad_pro_bold_size9_font_def_ptr;
    case 14: return u ? arialuni_size14_font_def_ptr : bBold ? myriad_pro_bold_size14_font_def_ptr : myriad_pro_size14_font_def_ptr;
    case 21: return u ? arialuni_size21_font_def_ptr : bBold ? myriad_pro_bold_size21_font_def_ptr : myriad_pro_size21_font_def_ptr;
    case 26: return u ? arialuni_size26_font_def_ptr : bBold ? myriad_pro_bold_size26_font_def_ptr : myriad_pro_size26_font_def_ptr;
    case 38: return u ? arialuni_size38_font_def_ptr : bBold ? myriad_pro_bold_size38_font_def_ptr : myriad_pro_size38_font_def_ptr;
    default: return u ? arialuni_size17_font_def_ptr : bBold ? myriad_pro_bold_size17_font_def_ptr : myriad_pro_size17_font_def_ptr;
  }
}

const FONT_DEF* U_MENU_pRegularFont(U32 u32Size) { return s_font(u32Size, FALSE); }
const FONT_DEF* U_MENU_pBoldFont(U32 u32Size) { return s_font(u32Size, TRUE); }
// The mask keeps the index within 256 entries, so 256 wraps to entry 0 instead of reading beyond
// it.
COLOR U_MENU_colorOf(U32 u32Index) { return gCOLOR_pcolColorTable[u32Index & 0xFF]; }

// Picks the text of the current language, then entry 0, then an empty string. The result is never
// null, so callers measure and draw it without a check.
const char* U_MENU_pcText(DB_TEXT_TABLE pText)
{
  if (!pText) return "";
  const char* s = pText[nCurrentLanguage()];
  // In a Unicode language the first byte of a two-byte character can be zero although text
  // follows, for example 00 4E, so the second byte is tested too before the string counts as
  // empty.
  if (s && (s[0] || (U_WSTRING_bIsUnicodeLanguage() && s[1]))) return s;
  return pText[0] ? pText[0] : "";
}

static void s_text(BITMAP* b, U32 color, S32 x, S32 y, const FONT_DEF* f, const char* s)
{
  POINT at = {(PIXEL)x, (PIXEL)y};
  G_STRING_vPut(b, U_MENU_colorOf(color), &at, f, s);
}

// A null string measures 0, which lets the layout sums run before it is known whether there is a
// text.
static U32 s_width(const FONT_DEF* f, const char* s) { return s ? G_STRING_u32GetWidth(f, s) : 0; }

static void s_icon(BITMAP* b, const ICON* i, S32 x, S32 y)
{
  // Optional icons may be null. They draw nothing here and measure 0 in s_iw and s_ih, so callers
  // can place them without testing.
  if (!i) return;
  POINT at = {(PIXEL)x, (PIXEL)y};
  G_ICON_vPut(b, i, &at);
}

static S32 s_iw(const ICON* i) { return i ? (S32)G_ICON_u32GetWidth(i) : 0; }
static S32 s_ih(const ICON* i) { return i ? (S32)G_ICON_u32GetHeight(i) : 0; }

static void s_fill(BITMAP* b, U32 color, S32 x, S32 y, S32 w, S32 h)
{
  // Must come before the casts to U32: a width of -1, as from a box shrunk by its border, would
  // turn into 4294967295.
  if (w <= 0 || h <= 0) return;
  POINT at = {(PIXEL)x, (PIXEL)y};
  G_BOX_vDrawFilled(b, U_MENU_colorOf(color), &at, (U32)w, (U32)h);
}

static void s_outline(BITMAP* b, U32 color, S32 x, S32 y, S32 w, S32 h)
{
  if (w <= 0 || h <= 0) return;
  POINT at = {(PIXEL)x, (PIXEL)y};
  G_BOX_vDraw(b, U_MENU_colorOf(color), &at, (U32)w, (U32)h);
}

static void s_line(BITMAP* b, U32 color, S32 x0, S32 y0, S32 x1, S32 y1)
{
  POINT p = {(PIXEL)x0, (PIXEL)y0}, q = {(PIXEL)x1, (PIXEL)y1};
  G_LINE_vDraw(b, U_MENU_colorOf(color), &p, &q);
}

// Writes the number into the caller's buffer and returns that buffer, so the call can stand
// directly as a text argument. Precisions above 3 give three decimals. The callers here pass
// buffers of MENU_LIMIT_STRING_SIZE, the limit given to the conversion.
char* U_MENU_vPrecisionFormat(char* pEndString, F32 fValue, U32 u32Precision)
{
  const char* fmt = u32Precision == 0 ? "%.0f" : u32Precision == 1 ? "%.1f" : u32Precision == 2 ? "%.2f" : "%.3f";
  char narrow[MENU_LIMIT_STRING_SIZE];
  snprintf(narrow, sizeof narrow, fmt, (double)fValue);
  U_WSTRING_vAscii2Unicode(pEndString, narrow, MENU_LIMIT_STRING_SIZE, FALSE);
  return pEndString;
}

// ---- arrows and check marks

void U_MENU_vDrawControlAction(BITMAP* pBitmap, S32 x, S32 y, U32, U32 u32MenuWidth, U32)
{
  // Subtracting the icon's own width right-aligns the arrow, leaving 2 pixels to the edge of the
  // row.
  s_icon(pBitmap, &QZ_Ornax_Action_Arrow, x + (S32)u32MenuWidth - s_iw(&QZ_Ornax_Action_Arrow) - 2, y);
}

void U_MENU_vDrawControlTabMenu(BITMAP* pBitmap, S32 x, S32 y, U32 u32Value, const M_TAB_MENU_PARAMETERS*,
                                U32 u32MenuWidth, U32 u32Height)
{
  U_MENU_vDrawControlAction(pBitmap, x, y, u32Value, u32MenuWidth, u32Height);
}

void U_MENU_vDrawControlCheckList(BITMAP* pBitmap, S32 x, S32 y, U32 u32Value, U32 u32MenuWidth, U32)
{
  // Any value other than 0 counts as on. The position below uses the width of the icon chosen
  // here, so both states end 5 pixels before the right edge.
  const ICON* i = u32Value ? &Ornax_9_10_Radio_On : &Ornax_9_10_Radio_Off;
  s_icon(pBitmap, i, x + (S32)u32MenuWidth - s_iw(i) - 5, y);
}

void U_MENU_vDrawControlCheckBox(BITMAP* pBitmap, S32 x, S32 y, U32 u32Value, U32 u32MenuWidth, U32 u32Height)
{
  U_MENU_vDrawControlCheckList(pBitmap, x, y, u32Value, u32MenuWidth, u32Height);
}

// Draws a filled triangle from vertical lines: the base of n pixels stands at x, and each column
// further left is 2 pixels shorter. With n = 5 the columns at x, x-1 and x-2 are 5, 3 and 1 pixels
// high.
void U_MENU_vDrawArrowLeft(BITMAP* b, S32 x, S32 y, U32 n, COLOR c)
{
  // Zero has to leave first, because it is even and the decrement below would wrap it to the
  // largest U32.
  if (n == 0) return;
  // An odd height is needed for a tip of one pixel; 6 is drawn as 5, where columns of 6, 4 and 2
  // would end blunt.
  if (!(n & 1)) n--;
  for (S32 i = 0; i < (S32)(n + 1) / 2; i++) {
    POINT p = {(PIXEL)(x - i), (PIXEL)(y + i)}, q = {(PIXEL)(x - i), (PIXEL)(y + (S32)n - 1 - i)};
    G_LINE_vDraw(b, c, &p, &q);
  }
}

void U_MENU_vDrawArrowRight(BITMAP* b, S32 x, S32 y, U32 n, COLOR c)
{
  if (n == 0) return;
  if (!(n & 1)) n--;
  for (S32 i = 0; i < (S32)(n + 1) / 2; i++) {
    POINT p = {(PIXEL)(x + i), (PIXEL)(y + i)}, q = {(PIXEL)(x + i), (PIXEL)(y + (S32)n - 1 - i)};
    G_LINE_vDraw(b, c, &p, &q);
  }
}

// Stacks shrinking rows from the base at y. The tip has the largest y, as y grows upwards on these
// bitmaps: with x = 10, y = 20, n = 5 the rows span 10 to 14 at 20, 11 to 13 at 21 and 12 at 22.
void U_MENU_vDrawArrowUp(BITMAP* b, S32 x, S32 y, U32 n, COLOR c)
{
  if (n == 0) return;
  if (!(n & 1)) n--;
  for (S32 i = 0; i < (S32)(n + 1) / 2; i++) {
    POINT p = {(PIXEL)(x + i), (PIXEL)(y + i)}, q = {(PIXEL)(x + (S32)n - 1 - i), (PIXEL)(y + i)};
    G_LINE_vDraw(b, c, &p, &q);
  }
}

// Here y is the base, which is the highest row, and the tip lies below it at y - (n - 1) / 2 for
// odd n.
void U_MENU_vDrawArrowDown(BITMAP* b, S32 x, S32 y, U32 n, COLOR c)
{
  if (n == 0) return;
  if (!(n & 1)) n--;
  for (S32 i = 0; i < (S32)(n + 1) / 2; i++) {
    POINT p = {(PIXEL)(x + i), (PIXEL)(y - i)}, q = {(PIXEL)(x + (S32)n - 1 - i), (PIXEL)(y - i)};
    G_LINE_vDraw(b, c, &p, &q);
  }
}

// ---- slider and progress bar

static F64 s_num(DB_DATA_TYPE v, DATA_FORMAT f)
{
  // The format decides which member of the value is read; whatever is neither float nor signed is
  // taken as unsigned. F64 holds every 32-bit integer exactly, so limits can be compared without
  // loss.
  return f == DF_FLOAT ? (F64)v.fVal : f == DF_SIGNED32 ? (F64)v.s32Val : (F64)v.u32Val;
}

// Pixels of fill for a value between the limits, in 126 steps of the given format.
static S32 s_fillLength(F64 value, DB_DATA_TYPE lo, DB_DATA_TYPE hi, DATA_FORMAT f, U32 w)
{
  const F64 min = s_num(lo, f), max = s_num(hi, f);
  // Equal limits would divide by zero below, and w - 6 is unsigned and would wrap for a narrower
  // bar. The result -1 means no fill.
  if (value < min || min == max || w < 6) return -1;
  S32 len;
  if (f == DF_FLOAT) {
    len = (S32)(((value - min) * 126.0 / (max - min)) / 126.0 * (F64)(w - 6));
  } else {
    // Integers are cut to a whole step before scaling to pixels, unlike the float branch. For 33
    // in 0 to 100 and w = 258, q is 4158 / 100 = 41 and the length 252 * 41 / 126 = 82, where
    // float gives 83. The 64-bit type keeps the products from overflowing.
    const S64 q = (S64)((S64)value - (S64)min) * 126 / (S64)((S64)max - (S64)min);
    len = (S32)((S64)(w - 6) * q / 126);
  }
  // A value above the upper limit fills the bar completely but does not run past its end.
  if (len > (S32)w - 6) len = (S32)w - 6;
  return len;
}

static void s_bar(BITMAP* b, S32 x, S32 y, F64 v, DB_DATA_TYPE lo, DB_DATA_TYPE hi, DATA_FORMAT f, U32 w,
                  DB_TEXT_TABLE pl, DB_TEXT_TABLE pr, const char* minS, const char* maxS)
{
  // A translated label takes precedence over the plain limit string, on both sides.
  const char* left = pl ? U_MENU_pcText(pl) : minS;
  const char* right = pr ? U_MENU_pcText(pr) : maxS;
  s_text(b, 35, x - (S32)s_width(U_MENU_pBoldFont(17), left) - 5, y + 8, U_MENU_pRegularFont(17), left);
  s_text(b, 35, x + (S32)w + 5, y + 8, U_MENU_pRegularFont(17), right);
  s_icon(b, &QZ_Ornax_Slider_Tray, x, y);
  const S32 len = s_fillLength(v, lo, hi, f, w);
  // The fill is the same icon repeated at each pixel, over the tray drawn before it. It starts 3
  // pixels in, matching the 6 that s_fillLength takes off the width. A length of -1 or 0 draws
  // none.
  for (S32 k = 0; k < len; k++) s_icon(b, &QZ_Ornax_Slider_Fill, x + 3 + k, y + 8);
}

// Only unpacks its parameters for s_bar, as the progress bar does, so a change in s_bar alters the
// look of both controls.
void U_MENU_vDrawControlSlider(BITMAP* pBitmap, S32 x, S32 y, F64 dbValue, const M_SLIDER_PARAMETERS* p,
                               DATA_FORMAT eFormat, U32 u32Width, U32)
{
  if (!p) return;
  s_bar(pBitmap, x, y, dbValue, p->minValue, p->maxValue, eFormat, u32Width, p->pCtrlTextLeft, p->pCtrlTextRight,
        p->minString, p->maxString);
}

void U_MENU_vDrawControlProgressBar(BITMAP* pBitmap, S32 x, S32 y, F64 dbValue, const M_PROGRESS_BAR_PARAMETERS* p,
                                    DATA_FORMAT eFormat, U32 u32Width, U32)
{
  if (!p) return;
  s_bar(pBitmap, x, y, dbValue, p->minValue, p->maxValue, eFormat, u32Width, p->pCtrlTextLeft, p->pCtrlTextRight,
        p->minString, p->maxString);
}

// ---- selector

void U_MENU_vDrawControlSelectionBox(BITMAP* pBitmap, S32 x, S32 y, U8 u8CurSel, const M_SELECTION_BOX_PARAMETERS* p,
                                     U32 u32Width, U32, COLOR)
{
  // An empty list must leave here, since the fallback below reads entry 0.
  if (!p || p->numberSelections == 0) return;
  if (u8CurSel >= p->numberSelections) u8CurSel = 0;  // a value outside the list shows the first choice
  S32 left, right;
  // Texts win over icons when both are set. Each branch records where its content begins and ends
  // so that the arrows sit close to it: a 40-pixel label in a width of 100 runs from x + 30 to x +
  // 70, and the right arrow starts at x + 73.
  if (p->pSelectionList) {
    const char* label = U_MENU_pcText(p->pSelectionList[u8CurSel]);
    const S32 w = (S32)s_width(U_MENU_pBoldFont(17), label);
    left = x + ((S32)u32Width - w) / 2;
    right = left + w;
    s_text(pBitmap, 35, left, y + 4, U_MENU_pBoldFont(17), label);
  } else if (p->pSelectionIcons) {
    const ICON* i = p->pSelectionIcons[u8CurSel];
    left = x + ((S32)u32Width - s_iw(i)) / 2;
    right = left + s_iw(i);
    S32 iy = y - 2;
    // Icons of these two selectors need their own height: the first ends up at y + 4, the second
    // at y - 5, all others at y - 2.
    if (p->FourCharId == FCC("CPSM")) iy += 6;
    if (p->FourCharId == FCC("OTDR")) iy -= 3;
    s_icon(pBitmap, i, left, iy);
  } else {
    return;
  }
  // An arrow appears only where another choice exists on that side, so the first choice has no
  // left arrow and the last no right one.
  if (u8CurSel > 0) s_icon(pBitmap, &QZ_Ornax_Selection_Left, left - 3 - s_iw(&QZ_Ornax_Selection_Left), y - 2);
  if (u8CurSel + 1U < p->numberSelections) s_icon(pBitmap, &QZ_Ornax_Selection_Right, right + 3, y - 2);
}

// ---- numeric entry

static void s_numberText(char* out, F64 v, DATA_FORMAT f, U8 precision)
{
  // The precision applies to floats only; other formats are printed as whole numbers.
  if (f == DF_FLOAT)
    U_MENU_vPrecisionFormat(out, (F32)v, precision);
  else {
    char narrow[MENU_LIMIT_STRING_SIZE];
    snprintf(narrow, sizeof narrow, "%d", (int)v);
    U_WSTRING_vAscii2Unicode(out, narrow, MENU_LIMIT_STRING_SIZE, FALSE);
  }
}

void U_MENU_vDrawControlNumericEntry(BITMAP* pBitmap, S32 x, S32 y, F64 dbValue, const M_NUMERIC_ENTRY_PARAMETERS* p,
                                     DATA_FORMAT eFormat, U32 u32BoxWidth, U32 u32BoxHeight)
{
  if (!p) return;
  const FONT_DEF* f = U_MENU_pBoldFont(17);
  const S32 W = (S32)u32BoxWidth, H = (S32)u32BoxHeight;
  const char* left = p->pCtrlTextLeft ? U_MENU_pcText(p->pCtrlTextLeft) : p->minString;
  const char* right = p->pCtrlTextRight ? U_MENU_pcText(p->pCtrlTextRight) : p->maxString;
  // Shared by the box text and both side labels, so they stay on one line. With H = 24, a
  // descender of 4 and a text height of 16 it is y + 10 + 4 - 8 + 1 = y + 7.
  const S32 base = y + (H - 4) / 2 + (S32)G_FONTS_u32GetDescenderHeight(f) - (S32)G_STRING_u32GetHeight(f) / 2 + 1;
  // H / 2 keeps room for the arrow, which is about half as wide as it is high. For H = 24 the
  // arrow covers x - 12 to x - 1 and the label ends before x - 20.
  s_text(pBitmap, 68, x - H / 2 - 8 - (S32)s_width(f, left), base, f, left);
  s_text(pBitmap, 68, x + W + H / 2 + 4, base, f, right);
  const F64 min = s_num(p->minValue, eFormat), max = s_num(p->maxValue, eFormat);
  char text[MENU_LIMIT_STRING_SIZE];
  const char* shown = text;
  // At or beyond a limit the box shows that limit's label instead of a number, so a minimum can
  // read as a word. The lower limit is tested first and wins if both are equal.
  if (dbValue <= min)
    shown = p->pCtrlTextLeft ? left : p->minString;
  else if (dbValue >= max)
    shown = p->pCtrlTextRight ? right : p->maxString;
  else
    s_numberText(text, dbValue, eFormat, p->u8precision);
  const U32 arrow = (U32)(H & 1 ? H : H - 1);
  // The arrows tell which way the value can still move; at a limit the one pointing outwards is
  // left out.
  if (dbValue > min) U_MENU_vDrawArrowLeft(pBitmap, x - 1, y, arrow, U_MENU_colorOf(67));
  if (dbValue < max) U_MENU_vDrawArrowRight(pBitmap, x + W + 1, y, arrow, U_MENU_colorOf(67));
  s_outline(pBitmap, 67, x, y, W, H);
  // The fill is inset by one pixel to keep the outline, and has to precede the text, which it
  // would otherwise cover.
  s_fill(pBitmap, 66, x + 1, y + 1, W - 2, H - 2);
  s_text(pBitmap, 68, x + 1 + (W - (S32)s_width(f, shown) - 4) / 2, base, f, shown);
}

// ---- pop-up lists

static void s_subMenuList(BITMAP* b, S32 x, S32 y, U32 value, const M_SUB_MENU_PARAMETERS* p, U32 menuW, U32 rowH,
                          BOOLEAN bArrow)
{
  const FONT_DEF* f = U_MENU_pBoldFont(17);
  // All choices are measured first, because every entry gets the width of the widest one.
  S32 listW = 0;
  for (U32 i = 0; i < p->numberChoices; i++) {
    const S32 w = (S32)s_width(f, U_MENU_pcText(p->pSubMenuChoices[i]));
    if (w > listW) listW = w;
  }
  listW += 22;
  // The list opens at the right edge of the menu, overlapping it by one pixel, and is pushed left
  // if it would leave the bitmap.
  S32 lx = x + (S32)menuW - 1;
  if (lx + listW > b->pixels_wide) lx = b->pixels_wide - listW;
  const S32 h = (S32)rowH, n = (S32)p->numberChoices;
  // Centres the list roughly on the row: with y = 100, h = 30 and n = 4 the first entry starts at
  // 160. The loops below then move it by whole rows, down if it passes the upper edge and up if
  // the last entry falls below 0.
  S32 top = y + h * n / 2;  // bottom of the first entry
  while (top + h > b->pixels_high && top > 0) top -= h;
  while (top - h * (n - 1) < 0 && top + h <= b->pixels_high) top += h;
  for (S32 i = 0; i < n; i++) {
    // Later entries lie lower. The step is h - 1, so neighbours share one border row: 160, 131,
    // 102 and 73 in the example above.
    const S32 ey = top - i * (h - 1);
    POINT at = {(PIXEL)lx, (PIXEL)ey};
    G_BOX_vDrawRoundedFilled(b, U_MENU_colorOf((U32)i == value ? 64 : 65), &at, (U32)listW, (U32)h, 4);
    G_BOX_vDrawRounded(b, U_MENU_colorOf(67), &at, (U32)listW, (U32)h, 4);
    s_text(b, 68, lx + 4, ey + 4, f, U_MENU_pcText(p->pSubMenuChoices[i]));
    // The list width is passed as the menu width, which puts the arrow at the right end of the
    // selected entry.
    if ((U32)i == value && bArrow) U_MENU_vDrawControlAction(b, lx, ey, 0, (U32)listW, rowH);
    // Without arrows a straight line is drawn along the border shared with the entry above; the
    // first entry has none above it.
    if (!bArrow && i > 0) s_line(b, 67, lx + 4, ey + h - 1, lx + listW - 5, ey + h - 1);
  }
}

void U_MENU_vDrawControlSubMenu(BITMAP* pBitmap, S32 x, S32 y, U32 u32Value, const M_SUB_MENU_PARAMETERS* p,
                                U32 u32MenuWidth, U32 u32Height)
{
  // The row keeps its arrow whether or not the list is open. The list needs an active menu and at
  // least two choices.
  U_MENU_vDrawControlAction(pBitmap, x, y, u32Value, u32MenuWidth, u32Height);
  if (p && p->bIsActive && p->numberChoices > 1 && p->pSubMenuChoices)
    s_subMenuList(pBitmap, x, y, u32Value, p, u32MenuWidth, u32Height, TRUE);
}

void U_MENU_vDrawControlSubMenuWithNoArrow(BITMAP* pBitmap, S32 x, S32 y, U32 u32Value,
                                           const M_SUB_MENU_PARAMETERS* p, U32 u32MenuWidth, U32 u32Height)
{
  if (p && p->bIsActive && p->numberChoices > 1 && p->pSubMenuChoices)
    s_subMenuList(pBitmap, x, y, u32Value, p, u32MenuWidth, u32Height, FALSE);
}


void U_MENU_vDrawControlActionList(BITMAP* b, S32 x, S32 y, U32 u32Value, const M_ACTION_LIST_PARAMETERS* p,
                                   U32 u32MenuWidth, U32 u32Height)
{
  // With no list to open, the row looks like a plain action.
  if (!p || !p->bIsActive || p->numberChoices <= 1 || !p->pActionListChoices) {
    U_MENU_vDrawControlAction(b, x, y, u32Value, u32MenuWidth, u32Height);
    return;
  }
  const FONT_DEF* f = U_MENU_pRegularFont(17);
  // At most 11 rows are drawn; a selected value beyond them highlights none.
  const S32 n = p->numberChoices > 11 ? 11 : (S32)p->numberChoices;
  S32 widest = 0;
  for (S32 i = 0; i < n; i++) {
    const S32 w = (S32)s_width(f, U_MENU_pcText(p->pActionListChoices[i]));
    if (w > widest) widest = w;
  }
  const S32 aw = s_iw(&QZ_Ornax_Action_Arrow);
  // The body is 208 pixels wide or s + 30, whichever is larger; the two meet at s = 178. An arrow
  // of 25 and a text of 160 give s = 197 and a body of 227.
  const S32 s = aw + widest + 12, body = s <= 177 ? 208 : s + 30;
  const S32 X = x + (S32)u32MenuWidth;
  // Shifts the pop-up left when it would cross x = 800. For X = 700 and a body of 208, move is 111
  // and ox 590, so the frame of 210 pixels ends at 799.
  const S32 move = X + body >= 800 ? X + body - 797 : 0;
  const S32 ox = X + 1 - move;
  S32 oy = y + 53 - 39 * n, raise = 0;
  // The frame grows downwards from the row, so a long list can pass the lower edge. The rows must
  // be raised by the same amount: y = 100 and n = 5 give oy = -42, hence raise = 43, and the last
  // row starts at 2, just inside the frame at 1.
  if (oy < 1) raise = 1 - oy, oy = 1;
  s_outline(b, 32, ox, oy, body + 2, 39 * n + 2);
  s_fill(b, 237, ox + 1, oy + 1, body, 39 * n);
  s_line(b, 236, ox + 1, oy + 39 * n, ox + body, oy + 39 * n);
  for (S32 i = 0; i < n; i++) {
    const S32 ry = y + 15 + raise - 39 * i;  // row bottom
    if ((U32)i == u32Value) {
      // Three nested outlines make a border 3 pixels thick, which leaves 39 - 6 = 33 for the fill.
      // The row text follows later so that the fill does not hide it.
      s_outline(b, 241, ox + 1, ry, body, 39);
      s_outline(b, 241, ox + 2, ry + 1, body - 2, 37);
      s_outline(b, 241, ox + 3, ry + 2, body - 4, 35);
      s_fill(b, 237, ox + 4, ry + 3, body - 6, 33);
      s_icon(b, &QZ_Ornax_Action_Arrow, ox + body + 1 - 31, ry + 3);
    } else {
      s_line(b, i == n - 1 ? 239 : 236, ox + 1, ry, ox + body, ry);
    }
    s_text(b, 35, ox + 1 + 10, ry + 12, f, U_MENU_pcText(p->pActionListChoices[i]));
  }
}

// ---- left/right action

void U_MENU_vDrawLeftRightAction(BITMAP* b, S32 x, S32 y, const M_LEFT_RIGHT_ACTION_PARAMETERS* p, U32 u32Width,
                                 U32, BOOLEAN bContinuousPress, U32 u32LastKeyPressed)
{
  if (!p) return;
  const FONT_DEF* f = U_MENU_pBoldFont(14);
  // An arrow is highlighted only during a continuous press of its own key. Positions below use the
  // width of the icon chosen, so text and icon stay apart in either state.
  const ICON* l = bContinuousPress && u32LastKeyPressed == MENU_CURSOR_WEST ? &QZ_Ornax_Left_Highlighted
                                                                            : &QZ_Ornax_Action_Arrow_Left;
  const ICON* r = bContinuousPress && u32LastKeyPressed == MENU_CURSOR_EAST ? &QZ_Ornax_Right_Highlighted
                                                                            : &QZ_Ornax_Action_Arrow;
  s_icon(b, l, x - 6, y - 5);
  s_text(b, 35, x - 6 + s_iw(l) + 4, y + 5, f, U_MENU_pcText(p->left.pText));
  const char* rt = U_MENU_pcText(p->right.pText);
  s_text(b, 35, (S32)u32Width + x - s_iw(r) - (S32)s_width(f, rt) - 13, y + 5, f, rt);
  s_icon(b, r, x + (S32)u32Width - s_iw(r) - 12, y - 5);
}

// ---- combo box

static const ICON* s_actionIcon(const COMBO_BOX_ACTION* a, BOOLEAN bActive, U32 lastKey, U32 myKey)
{
  // The active icon needs all four: an active box, a continuous action, this action's key as the
  // last one, and an icon to show. The result may be null, which the icon helpers accept.
  return bActive && a->bContinuousAction && lastKey == myKey && a->pActiveIcon ? a->pActiveIcon : a->pIcon;
}

// The top and lower actions, their icons reach pixels above and below the middle.
static void s_comboTopLower(BITMAP* b, const M_COMBO_BOX_PARAMETERS* p, S32 cx, S32 cy, S32 reach, U32 tc,
                            BOOLEAN bActive, U32 u32LastKey)
{
  const FONT_DEF* f = U_MENU_pRegularFont(17);
  const ICON* ti = s_actionIcon(&p->top, bActive, u32LastKey, 0x20);
  s_icon(b, ti, cx - s_iw(ti) / 2, cy + reach - s_ih(ti) / 2);
  const char* tt = U_MENU_pcText(p->top.pText);
  // The caption is dropped while the top action shows a different, active icon; the lower caption
  // is always drawn.
  if (ti == p->top.pIcon) s_text(b, tc, cx - (S32)s_width(f, tt) / 2, cy + 28, f, tt);
  const ICON* bi = s_actionIcon(&p->lower, bActive, u32LastKey, 0x40);
  const char* bt = U_MENU_pcText(p->lower.pText);
  s_text(b, tc, cx - (S32)s_width(f, bt) / 2, cy - 44, f, bt);
  s_icon(b, bi, cx - s_iw(bi) / 2, cy - reach - s_ih(bi) / 2);
}

// The value in the 38-pixel bold font with its unit's name under it (none for U_NONE).
static void s_comboValue(BITMAP* b, const char* text, UNIT_TYPE eUnit, S32 cx, S32 cy, U32 tc)
{
  const FONT_DEF* big = U_MENU_pBoldFont(38);
  const BOOLEAN bUnit = eUnit != U_NONE;
  // With a unit the number moves up 3 pixels to make room for the name below it.
  s_text(b, tc, cx - (S32)s_width(big, text) / 2, bUnit ? cy + 3 : cy, big, text);
  if (!bUnit) return;
  const char* u = H_DATABASE_pcUnitsString(eUnit, (U32)nCurrentLanguage());
  // The unit name may be null: it then measures 0 and an empty string is drawn.
  s_text(b, tc, cx - (S32)s_width(U_MENU_pBoldFont(9), u) / 2, cy - 11, U_MENU_pBoldFont(9), u ? u : "");
}

static void s_comboDividers(BITMAP* b, S32 cx, S32 cy)
{
  s_line(b, 236, cx - 45, cy + 62, cx - 45, cy - 62);
  s_line(b, 236, cx + 45, cy + 62, cx + 45, cy - 62);
}

void U_MENU_vDrawControlComboBox(BITMAP* b, S32 x, S32 y, F64 dbValue, const M_COMBO_BOX_PARAMETERS* p,
                                 DATA_FORMAT, U32 u32Width, U32 u32Height, BOOLEAN bActive, U32 u32LastKey,
                                 BOOLEAN bDisabled)
{
  if (!p) return;
  const S32 W = (S32)u32Width, H = (S32)u32Height, cx = x + W / 2, cy = y + H / 2;
  // Disabling changes only the text colour; icons and dividers are drawn as usual.
  const U32 tc = bDisabled ? 239 : 35;
  const FONT_DEF* f = U_MENU_pRegularFont(17);
  const ICON* li = s_actionIcon(&p->left, bActive, u32LastKey, MENU_CURSOR_WEST);
  s_text(b, tc, x + 12, cy - 32, f, U_MENU_pcText(p->left.pText));
  s_icon(b, li, x + 5, cy - s_ih(li) / 2);
  const ICON* ri = s_actionIcon(&p->right, bActive, u32LastKey, MENU_CURSOR_EAST);
  const char* rt = U_MENU_pcText(p->right.pText);
  s_text(b, tc, x + W - 12 - (S32)s_width(f, rt), cy - 32, f, rt);
  s_icon(b, ri, x + W - s_iw(ri) - 5, cy - s_ih(ri) / 2);
  s_comboTopLower(b, p, cx, cy, 59, tc, bActive, u32LastKey);
  const char* title = U_MENU_pcText(p->pTitle);
  // The middle shows one of three things, in this order: an icon with the title below it, the
  // number with one decimal, or the title alone in a larger font.
  if (p->pIcon) {
    s_icon(b, p->pIcon, cx - s_iw(p->pIcon) / 2, cy + 14 - s_ih(p->pIcon) / 2);
    s_text(b, tc, cx - (S32)s_width(f, title) / 2, cy - 32, f, title);
  } else if (p->bDisplayNumeric) {
    char text[MENU_LIMIT_STRING_SIZE];
    s_comboValue(b, U_MENU_vPrecisionFormat(text, (F32)dbValue, 1), p->eUnitType, cx, cy, tc);
  } else {
    const FONT_DEF* t = U_MENU_pRegularFont(26);
    s_text(b, tc, cx - (S32)s_width(t, title) / 2, cy - 11, t, title);
  }
  s_comboDividers(b, cx, cy);
}

// Whole units in feet and with the digits settings other than 1 and 2, else one decimal.
static U32 s_comboPrecision(UNIT_TYPE eUnit)
{
  // Starting from 0 means that a fetch which leaves the variable untouched selects whole units.
  U32 u32Digits = 0;
  H_DATABASE_bFetchU32(FCC("SFMT"), &u32Digits, nullptr, nullptr);
  return eUnit == U_FEET || (u32Digits != 1 && u32Digits != 2) ? 0 : 1;
}

static void s_corner(BITMAP* b, const COMBO_BOX_4C& c, S32 x, S32 y)
{
  // Each corner follows its own flag, not the active state or last key of the box, and falls back
  // to the normal icon if it has no active one.
  s_icon(b, c.bActive && c.pActiveIcon ? c.pActiveIcon : c.pIcon, x, y);
}

void U_MENU_vDrawControlComboBox4C(BITMAP* b, S32 x, S32 y, F64 dbValue, const M_COMBO_BOX_PARAMETERS4C* p,
                                   DATA_FORMAT, U32 u32Width, U32 u32Height, BOOLEAN bActive, U32 u32LastKey,
                                   BOOLEAN bDisabled)
{
  if (!p) return;
  const M_COMBO_BOX_PARAMETERS& c = p->comboBox;
  const S32 cx = x + (S32)u32Width / 2, cy = y + (S32)u32Height / 2;
  const U32 tc = bDisabled ? 239 : 35;
  // A box without a unit skips the whole middle, dividers included, and shows only its corners.
  // The left and right actions of the inner box are not drawn in either case.
  if (c.eUnitType != U_NONE) {
    s_comboTopLower(b, &c, cx, cy, 71, tc, bActive, u32LastKey);
    char text[MENU_LIMIT_STRING_SIZE];
    s_comboValue(b, U_MENU_vPrecisionFormat(text, (F32)dbValue, s_comboPrecision(c.eUnitType)), c.eUnitType, cx, cy,
                 tc);
    const FONT_DEF* t = U_MENU_pRegularFont(21);
    const char* title = U_MENU_pcText(c.pTitle);
    s_text(b, tc, cx - (S32)s_width(t, title) / 2, cy - 37, t, title);
    s_comboDividers(b, cx, cy);
  }
  // The top-left corner is never drawn: the panel's title stands there.
  s_corner(b, p->bottomLeft, x + 10, y + 11);
  // The corners use fixed offsets from x and y, while the middle follows the width and height
  // passed in, so a panel of another size needs these numbers changed as well.
  s_corner(b, p->bottomRight, x + 194, y + 11);
  s_corner(b, p->topRight, x + 223, y + 178);
}
