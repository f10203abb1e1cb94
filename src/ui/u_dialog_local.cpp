// Local dialogs: confirmations placed inside one pane of a split screen.
#include "g_icon.h"
#include "t_view_nbr.h"
#include "u_dialog.h"
#include "u_dialog_draw.h"
#include "u_wstring.h"

// Lays out and draws a confirmation box inside part of a bitmap. The two public functions measure
// the text, pick width and wrap limit, wrap it and pack the result into one record, which
// s_drawLocal turns into pixels. There the height comes first, then the bottom edge, then x,
// because finding the bottom can also change the left limit. Coordinates count upwards from the
// bottom.
enum { LOCAL_WIDTH = 320, LOCAL_WRAP = 226, LOCAL_ONE_LINE_MAX = 381, LINE_PITCH = 34 };

// Box edges of the panes, in 1/32 pixels: 764.84375 and 35.15625.
static const double RIGHT_PANE_LIMIT = 764.84375;
static const double LEFT_PANE_LIMIT = 35.15625;

namespace {
struct Layout {
  U32 width;
  U16 wrap;
};
}  // namespace

// A title forces the standard size, as does text too long for one line. Shorter text sizes the
// box: 200 pixels give a box of 294, 47 free on either side, with the wrap limit equal to the text
// width so it stays on one line.
static Layout s_layout(const char* pTitle, U32 u32OneLineWidth, bool bText)
{
  if (pTitle != nullptr) return {LOCAL_WIDTH, LOCAL_WRAP};
  if (!bText) return {94, 0};
  if (u32OneLineWidth <= LOCAL_ONE_LINE_MAX) return {u32OneLineWidth + 94, (U16)u32OneLineWidth};
  return {LOCAL_WIDTH, LOCAL_WRAP};
}

// With a choice, two lines give 108 and both icons add a line's pitch for 142, while one line
// without both icons is raised from 74 to 80. Without a choice, one and two lines share 112 and
// three give 151.
static S32 s_messageHeight(bool choice, U32 n, bool bothIcons)
{
  if (choice) {
    const S32 m = bothIcons ? LINE_PITCH * (S32)n + 74 : LINE_PITCH * ((S32)n - 1) + 74;
    return m < 80 ? 80 : m;
  }
  if (n == 0) return 80;
  S32 m = n <= 2 ? 112 : LINE_PITCH * (S32)n + 49;
  if (bothIcons) m += 34;
  return m < 112 ? 112 : m;
}

static S32 s_localBottom(const BITMAP* b, JUSTIFICATION j, S32 full, S32* pLeft)
{
  // The bitmap is split in half: with 480 rows and a box of 100, the upper half gives 310 and the
  // lower half 70.
  const S32 half = b->pixels_high / 2;
  if (j == JUSTIFICATION_TOP_CENTER) return half + (half - full) / 2;
  if (j == JUSTIFICATION_BOTTOM_CENTER) return (half - full) / 2;
  return U_DIALOG_s32BoxBottom(b, j, full, pLeft);
}

static S32 s_localX(const BITMAP* b, S32 left, S32 right, S32 width, U32 u32WidthOverride)
{
  // A given width centres the box between left and the bitmap's right edge; the right limit and
  // the pane limits below play no part.
  if (u32WidthOverride != 0) {
    S32 x = left + (b->pixels_wide - left - (S32)u32WidthOverride) / 2;
    return x < left ? left + 4 : x;
  }
  if (right >= 800) right = b->pixels_wide - 1;
  S32 x = left + (right - left + 1 - width) / 2;
  // A box wider than its pane slides inwards: left 400, right 799 and width 475 centre to 363, end
  // at 838 and are moved to 289. With left 0 and right 399 the same width centres to -37 and is
  // moved to 35.
  if (left > 0 && x + width > RIGHT_PANE_LIMIT) x = (S32)(RIGHT_PANE_LIMIT - width);
  if (left <= 0 && x < LEFT_PANE_LIMIT) x = 35;
  return x;
}

static void s_localChoices(BITMAP* b, S32 x, S32 y, S32 W, const char* pLeft, const char* pRight, BOOLEAN bNo,
                           BOOLEAN bYes, const ICON* pLeftIcon, const ICON* pRightIcon)
{
  const FONT_DEF* f = U_DIALOG_pBoldFont(17);
  if (bNo) {
    const POINT arrow = {x + 10, y + 7}, icon = {x + 42, y + 13};
    G_ICON_vPut(b, &Ornax_Action_Left_icon, &arrow);
    if (pLeftIcon) G_ICON_vPut(b, pLeftIcon, &icon);
    U_DIALOG_vText(b, 0xFFFF, x + 42 + (pLeftIcon ? (S32)G_ICON_u32GetWidth(pLeftIcon) : 0), y + 15, f, pLeft);
  }
  if (bYes) {
    const S32 aw = (S32)G_ICON_u32GetWidth(&Ornax_Action_Right_icon);
    const S32 iw = pRightIcon ? (S32)G_ICON_u32GetWidth(pRightIcon) : 0;
    const POINT arrow = {x + W - aw - 10, y + 7}, icon = {x + W - aw - iw - 15, y + 13};
    G_ICON_vPut(b, &Ornax_Action_Right_icon, &arrow);
    if (pRightIcon) G_ICON_vPut(b, pRightIcon, &icon);
    const S32 lw = (S32)G_STRING_u32GetWidth(f, pRight);
    // With the 22 pixel arrow the text ends 10 short of it, or 10 short of the icon when there is
    // one.
    U_DIALOG_vText(b, 0xFFFF, x + W - lw - 42 - (pRightIcon ? iw + 5 : 0), y + 15, f, pRight);
  }
}

namespace {
// Borrows what it points to: lines is the caller's local array, so the record must be drawn before
// that function returns. It is filled by position, so a new field needs its value at the same
// place in both initialisers.
struct LocalDialog {
  const char* title;
  const LINEOFTEXT* lines;
  U16 n;
  U32 width;
  const FONT_DEF* font;
  JUSTIFICATION text, box;
  BOOLEAN no, yes, trailer;
  U32 widthOverride;
  S32 clipLeft, clipRight;
  const ICON *statement, *leftIcon, *rightIcon;
  const char *leftString, *rightString;
};
}  // namespace

static void s_drawLocal(BITMAP* b, const LocalDialog& d)
{
  // A statement icon without text takes the room of two lines.
  const U32 reserved = d.n == 0 && d.statement ? 2 : d.n;
  const bool choice = d.no || d.yes;
  const S32 M = s_messageHeight(choice, reserved, d.leftIcon && d.rightIcon);
  const S32 T = !choice ? (reserved == 1 ? 40 : reserved == 2 ? 21 : 30) : reserved < 2 ? 22 : 14;
  const S32 full = M + 16 + (d.title ? 39 : 0) + (d.trailer ? 39 : 0);
  S32 left = d.clipLeft;
  // May overwrite left, so it must run before s_localX.
  const S32 y = s_localBottom(b, d.box, full, &left);
  // Widens or narrows the box alone; the text was wrapped earlier to the layout's limit.
  const S32 W = d.widthOverride ? (S32)d.widthOverride : (S32)d.width;
  const S32 x = s_localX(b, left, d.box == JUSTIFICATION_SCREEN_CENTER ? 800 : d.clipRight, W, d.widthOverride);
  const POINT at = {x, y};
  U_DIALOG_vDrawBorderAndTitle(b, &at, d.title, JUSTIFICATION_CENTER, W, full, M, d.trailer);
  for (U16 k = 0; k < d.n; k++) {
    const LINEOFTEXT* l = &d.lines[k];
    // A blank line draws nothing but keeps its place, as the row is taken from k.
    if (l->u8NumberOfCharsInLine == 0 || l->u16WidthOfLine == 0) continue;
    S32 lx = x + 47 + (W - 94 - l->u16WidthOfLine) / 2;
    if (d.text == JUSTIFICATION_LEFT) lx = x + 47;
    else if (d.text == JUSTIFICATION_RIGHT) lx = x + W - 47 - l->u16WidthOfLine;
    U_DIALOG_vLine(b, 0xFFFF, lx < 0 ? 0 : lx, y + M - T - 15 - LINE_PITCH * k, d.font, l, 204);
  }
  if (d.n == 0 && d.statement) {
    const POINT icon = {x + (W - (S32)G_ICON_u32GetWidth(d.statement)) / 2, y + M - T - 15 - LINE_PITCH};
    G_ICON_vPut(b, d.statement, &icon);
  }
  s_localChoices(b, x, y, W, d.leftString, d.rightString, d.no, d.yes, d.leftIcon, d.rightIcon);
}

void U_DIALOG_vDrawLocalDialogWithConfirm(BITMAP* pBitmap, const char* pTitle, const char* pString,
                                          const FONT_DEF* pFont, const char* pLeftString, const char* pRightString,
                                          JUSTIFICATION eTextJustification, JUSTIFICATION eBoxJustification,
                                          BOOLEAN NoOption, BOOLEAN YesOption, BOOLEAN bTrailer,
                                          U32 u32WidthOverride, S32 s32ClipLeft, S32 s32ClipRight,
                                          const ICON* pStatementIcon, const ICON* pLeftIcon, const ICON* pRightIcon)
{
  if (pBitmap == nullptr) return;
  const bool text = pString != nullptr && !U_WSTRING_bIsStringNull(pString);
  const Layout lay = s_layout(pTitle, text ? G_STRING_u32GetWidth(pFont, pString) : 0, text);
  LINEOFTEXT lines[MAX_LINES_OF_TEXT];
  // With no text the array stays unset, and n = 0 keeps it from being read.
  const U16 n = text ? U_DIALOG_u16ExtractTextIntoLines(pString, lines, pFont, lay.wrap, FALSE) : 0;
  const LocalDialog d = {pTitle, lines, n, lay.width, pFont, eTextJustification, eBoxJustification,
                         NoOption, YesOption, bTrailer, u32WidthOverride, s32ClipLeft, s32ClipRight,
                         pStatementIcon, pLeftIcon, pRightIcon, pLeftString, pRightString};
  s_drawLocal(pBitmap, d);
}

void U_DIALOG_vDraw2SentenceLocalDialogWithConfirm(BITMAP* pBitmap, const char* pTitle, const char* pString,
                                                   const char* pString2, const FONT_DEF* pFont,
                                                   const char* pLeftString, const char* pRightString,
                                                   JUSTIFICATION eTextJustification, JUSTIFICATION eBoxJustification,
                                                   BOOLEAN NoOption, BOOLEAN YesOption, BOOLEAN bTrailer,
                                                   U32 u32WidthOverride, S32 s32ClipLeft)
{
  if (pBitmap == nullptr) return;
  const U32 w1 = pString ? G_STRING_u32GetWidth(pFont, pString) : 0;
  const U32 w2 = pString2 ? G_STRING_u32GetWidth(pFont, pString2) : 0;
  const Layout lay = s_layout(pTitle, w1 > w2 ? w1 : w2, pString || pString2);
  LINEOFTEXT lines[MAX_LINES_OF_TEXT];
  U16 n = U_DIALOG_u16ExtractTextIntoLines(pString, lines, pFont, lay.wrap, FALSE);
  LINEOFTEXT second[MAX_LINES_OF_TEXT];
  const U16 m = U_DIALOG_u16ExtractTextIntoLines(pString2, second, pFont, lay.wrap, FALSE);
  // The second sentence starts on a line of its own; lines beyond the array's size are dropped.
  for (U16 k = 0; k < m && n < MAX_LINES_OF_TEXT; k++) lines[n++] = second[k];
  const LocalDialog d = {pTitle, lines, n, lay.width, pFont, eTextJustification, eBoxJustification,
                         NoOption, YesOption, bTrailer, u32WidthOverride, s32ClipLeft, 800,
                         nullptr, nullptr, nullptr, pLeftString, pRightString};
  s_drawLocal(pBitmap, d);
}
