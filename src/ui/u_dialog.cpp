// Dialog toolkit: text wrapping, the bevelled frame with its title and trailer bars, the
// generic dialog and the wrappers that choose its width and lines.
#include "u_dialog.h"

#include <stdio.h>
#include <string.h>

#include "g_box.h"
#include "g_color.h"
#include "g_truetype.h"
#include "t_screen_seam.h"
#include "t_view_nbr.h"
#include "u_dialog_draw.h"
#include "u_wstring.h"

// Sizes that depend on one another. WIDE_LINE_BYTES is even so a line never ends inside a two-byte
// character, and TITLE_HEIGHT has to match the rows s_titleBar paints: 36 of bar plus 3 separator
// lines. LINE_BUFFER_BYTES includes two closing zero bytes, so a drawn line shows at most 202
// bytes.
enum {
  NARROW_LINE_BYTES = 255,  // what u8NumberOfCharsInLine can count
  WIDE_LINE_BYTES = 254,
  WIDE_COPY_CHARS = 511,
  LINE_BUFFER_BYTES = 204,
  LINE_PITCH = 34,
  TITLE_HEIGHT = 39,
  TRAILER_HEIGHT = 39,
};

// Set by U_DIALOG_vDrawTextMsgPopup around its call of U_DIALOG_vDrawGenericDialog, which then
// leaves the box's lower left corner and height in the two variables below. The pop-up needs them
// to add its icons, as the generic dialog returns nothing.
static BOOLEAN s_bIsPopupBox = FALSE;
static POINT s_ptPopupBox = {0, 0};
static U32 s_u32PopupBoxHeight = 0;

// ---- wrapping ----

namespace {
// Lines being filled from one text; positions are byte offsets into the text wrapped.
struct Wrapper {
  const char* text;
  const FONT_DEF* font;
  U32 width;
  BOOLEAN indent;
  LINEOFTEXT* out;
  U16 n;
  U32 maxBytes;
  // 1 for 8-bit text and 2 for 16-bit English, as s_wrapWords is called here.
  U32 widthTrim;  // subtracted from a line's sum when it is stored
  // The open line is text[start, start + len) and sum is its pixel width; whoever changes one of
  // the three must keep the others in step.
  size_t start, len;
  U32 sum;
  bool afterBreak;  // the open line follows a forced break: a word's leading spaces are dropped

  bool full() const { return n >= MAX_LINES_OF_TEXT; }
  // The cast keeps characters above 127 from turning into negative numbers where char is signed.
  U32 charWidth(size_t i) const { return G_FONTS_u32GetWidth(font, (U8)text[i]); }
  U32 widthOf(size_t from, size_t to) const {
    U32 w = 0;
    for (size_t i = from; i < to; i++) w += charWidth(i);
    return w;
  }
  // Closes the open line and starts an empty one right behind it. When the table is full nothing
  // is stored and the open line stays as it is. The count goes into a U8, so maxBytes must not
  // exceed 255. The first line is never marked for indenting.
  void store(U32 u32StoredWidth) {
    if (full()) return;
    out[n] = {text + start, (U8)len, (U16)(u32StoredWidth > 0xFFFF ? 0xFFFF : u32StoredWidth), (BOOLEAN)(n > 0 && indent)};
    n++;
    start += len;
    len = 0;
    sum = 0;
  }
  // The trim stops at 0, because an unsigned difference below it would wrap to a huge width.
  void endLine() { store(sum > widthTrim ? sum - widthTrim : 0); }
};
}  // namespace

// A word wider than the line (or than a line's byte count) on an empty line: pieces one
// character shorter than what fits, each filling a line; the rest stays on the open line.
static void s_cutWord(Wrapper& w, size_t p, size_t end)
{
  // With glyphs of 10 pixels and a width of 55, a word of 12 characters gives fit 5 and take 4:
  // two lines of 4 are stored, and the last 4 characters (40 pixels) stay open for the next word
  // to join.
  while (p < end && !w.full()) {
    const U32 rest = w.widthOf(p, end);
    w.start = p;
    if (rest < w.width && end - p <= w.maxBytes) {
      w.len = end - p, w.sum = rest;
      return;
    }
    // An exact fit is closed at once, as nothing more could join it. Without this case the word
    // would lose its last character to another line.
    if (rest == w.width && end - p <= w.maxBytes) {
      w.len = end - p, w.sum = rest;
      w.endLine();
      return;
    }
    // Counts the characters that fit by width and by byte count, whichever limit comes first.
    size_t fit = 0;
    for (U32 acc = 0; p + fit < end && fit < w.maxBytes && acc + w.charWidth(p + fit) <= w.width; fit++)
      acc += w.charWidth(p + fit);
    // at least one character per line, or a glyph wider than the line would never be passed
    const size_t take = fit > 1 ? fit - 1 : 1;
    w.len = take;
    // Cut pieces are recorded with the full line width, not their measured sum, so centred and
    // right-aligned pieces start at the same x as a full line.
    w.store(w.width);
    p += take;
  }
}

// The forced line break of the UI texts: the two characters backslash and n ending a word.
static void s_forcedBreak(Wrapper& w)
{
  // Looks at the end of the open line, so it has to run after each word is added. A line that
  // s_cutWord has already closed has len 0 and is passed over.
  if (w.len < 2 || w.text[w.start + w.len - 2] != '\\' || w.text[w.start + w.len - 1] != 'n') return;
  // The two marker characters leave both the width and the count before the line is stored. A
  // marker standing alone therefore stores an empty line, which shows up as a blank row.
  w.sum -= w.widthOf(w.start + w.len - 2, w.start + w.len);
  w.len -= 2;
  w.endLine();
  // store() moved start to the marker itself; this steps over it so that it is not drawn on the
  // next line.
  w.start += 2;
  w.afterBreak = true;
}

// Adds one word with the spaces before it: ws is where the spaces begin, ns the first other
// character, we the end. Spaces belong to the word that follows, so a line that is closed carries
// no trailing ones. Spaces at the very start of the text are kept.
static void s_addWord(Wrapper& w, size_t ws, size_t ns, size_t we)
{
  // spaces that end the text would open a line of nothing but spaces
  if (ns == we) return;
  U32 wordWidth = w.widthOf(ws, we);
  // With glyphs of 10 pixels and a width of 100, "hello world" has 50 pixels open and needs 60
  // more for " world". The line "hello" is closed, and "world" starts the next one without its
  // space, measured again as 50.
  if (w.len > 0 && (w.sum + wordWidth > w.width || w.len + (we - ws) > w.maxBytes)) {
    w.endLine();
    if (w.full()) return;
    ws = ns;
    wordWidth = w.widthOf(ws, we);
  }
  // Reached with an empty line after a forced break, where the wrap above did not run and so did
  // not drop the spaces.
  if (w.len == 0 && w.afterBreak && ws != ns) {
    ws = ns;
    wordWidth = w.widthOf(ws, we);
  }
  w.afterBreak = false;
  if (w.len == 0) w.start = ws;
  // An equal width also goes to s_cutWord, which stores such a word whole and closes its line.
  if (w.len == 0 && (wordWidth >= w.width || we - ws > w.maxBytes)) {
    s_cutWord(w, ws, we);
  } else {
    w.len += we - ws;
    w.sum += wordWidth;
  }
  if (!w.full()) s_forcedBreak(w);
}

// Splits the text at spaces and feeds the words to s_addWord until the text ends or the table is
// full; text beyond the last table entry is dropped. An empty text, or one of spaces alone, gives
// 0 lines.
static U16 s_wrapWords(const char* text, size_t length, const FONT_DEF* pFont, U32 width, BOOLEAN bIndent,
                       LINEOFTEXT* out, U32 maxBytes, U32 widthTrim)
{
  Wrapper w = {text, pFont, width, bIndent, out, 0, maxBytes, widthTrim, 0, 0, 0, false};
  size_t i = 0;
  while (i < length && !w.full()) {
    const size_t ws = i;
    while (i < length && text[i] == ' ') i++;
    const size_t ns = i;
    while (i < length && text[i] != ' ') i++;
    s_addWord(w, ws, ns, i);
  }
  // The last line is still open here, since lines are otherwise closed by a word that does not
  // fit, an exact fit or a forced break.
  if (w.len > 0) w.endLine();
  return w.n;
}

// Languages without word spaces: character by character.
static U16 s_wrapCharacters(const char* pChar, const FONT_DEF* pFont, U32 width, BOOLEAN bIndent, LINEOFTEXT* out)
{
  U16 n = 0;
  const char* start = pChar;
  U32 len = 0, sum = 0;
  for (const char* p = pChar; (p[0] || p[1]) && n < MAX_LINES_OF_TEXT; p += 2) {
    // The measuring call takes a string, so each character is copied out with a two-byte
    // terminator.
    const char one[4] = {p[0], p[1], 0, 0};
    const U32 cw = G_TRUETYPE_M_u32GetWidth(one, pFont);
    // The test for len > 0 puts at least one character on a line even if its glyph is wider than
    // the line; otherwise empty lines would be stored.
    if (len > 0 && (sum + cw > width || len + 2 > WIDE_LINE_BYTES)) {
      out[n] = {start, (U8)len, (U16)(sum > 2 ? sum - 2 : 0), (BOOLEAN)(n > 0 && bIndent)};
      n++;
      start = p, len = 0, sum = 0;
      if (n >= MAX_LINES_OF_TEXT) break;
    }
    len += 2, sum += cw;
  }
  if (len > 0 && n < MAX_LINES_OF_TEXT) out[n++] = {start, (U8)len, (U16)(sum > 2 ? sum - 2 : 0), (BOOLEAN)(n > 0 && bIndent)};
  return n;
}

// 16-bit English: wrapped by the word rules on a narrow copy, then mapped back to 16-bit positions.
static U16 s_wrapWideEnglish(const char* pChar, const FONT_DEF* pFont, U32 width, BOOLEAN bIndent, LINEOFTEXT* out)
{
  char copy[WIDE_COPY_CHARS + 1];
  U_WSTRING_vUnicode2Ascii(copy, pChar, sizeof copy, TRUE);
  LINEOFTEXT narrow[MAX_LINES_OF_TEXT];
  // Half of WIDE_LINE_BYTES, 127 characters, so that the doubled count still fits in a U8.
  const U16 n = s_wrapWords(copy, strlen(copy), pFont, width, bIndent, narrow, WIDE_LINE_BYTES / 2, 2);
  for (U16 k = 0; k < n; k++) {
    out[k] = narrow[k];
    // The narrow lines point into copy, which ends with this function, so each start must be moved
    // to the caller's text.
    out[k].pcStartOfText = pChar + 2 * (narrow[k].pcStartOfText - copy);
    out[k].u8NumberOfCharsInLine = (U8)(2 * narrow[k].u8NumberOfCharsInLine);
  }
  return n;
}

// The current language decides whether pChar is read as 8-bit or 16-bit text. The lines point into
// pChar and are not terminated, so the text must outlive them. The array needs room for
// MAX_LINES_OF_TEXT entries. A null argument gives 0 lines.
U16 U_DIALOG_u16ExtractTextIntoLines(const char* pChar, LINEOFTEXT* pLinesOfTextArray, const FONT_DEF* pFont,
                                     U16 u16WidthInPixels, BOOLEAN bLeftJustifyIndent)
{
  if (pChar == nullptr || pLinesOfTextArray == nullptr || pFont == nullptr) return 0;
  if (!U_WSTRING_bIsUnicodeLanguage()) {
    return s_wrapWords(pChar, strlen(pChar), pFont, u16WidthInPixels, bLeftJustifyIndent, pLinesOfTextArray,
                       NARROW_LINE_BYTES, 1);
  }
  // A first byte of zero alone does not mean empty in 16-bit text, so both are tested.
  if (pChar[0] == 0 && pChar[1] == 0) return 0;
  if (nCurrentLanguage() == LANGUAGE_ENGLISH_UNICODE)
    return s_wrapWideEnglish(pChar, pFont, u16WidthInPixels, bLeftJustifyIndent, pLinesOfTextArray);
  return s_wrapCharacters(pChar, pFont, u16WidthInPixels, bLeftJustifyIndent, pLinesOfTextArray);
}

// ---- drawing helpers shared with the message blocks ----

COLOR U_DIALOG_colorOf(U32 u32Index) { return gCOLOR_pcolColorTable[u32Index & 0xFF]; }

// x and y are the lower left corner; y grows upward throughout these drawing functions. Sizes of
// zero or less are dropped before the casts to unsigned, which happens when a frame part such as H
// - 14 is computed for a very small box.
void U_DIALOG_vFill(BITMAP* b, U32 u32Color, S32 x, S32 y, S32 w, S32 h)
{
  if (w <= 0 || h <= 0) return;
  const POINT at = {x, y};
  G_BOX_vDrawFilled(b, U_DIALOG_colorOf(u32Color), &at, (U32)w, (U32)h);
}

static void s_outline(BITMAP* b, U32 u32Color, S32 x, S32 y, S32 w, S32 h)
{
  if (w <= 0 || h <= 0) return;
  const POINT at = {x, y};
  G_BOX_vDraw(b, U_DIALOG_colorOf(u32Color), &at, (U32)w, (U32)h);
}

// Size 19 is used for titles; any other value gives size 17. The face follows the language,
// because 16-bit texts use the arialuni fonts.
const FONT_DEF* U_DIALOG_pBoldFont(U32 u32Size)
{
  const bool wide = U_WSTRING_bIsUnicodeLanguage();
  if (u32Size == 19) return wide ? arialuni_size19_font_def_ptr : myriad_pro_bold_size19_font_def_ptr;
  return wide ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
}

// A null text draws nothing, which lets callers pass null for a choice label.
void U_DIALOG_vText(BITMAP* b, COLOR color, S32 x, S32 y, const FONT_DEF* f, const char* s)
{
  if (s == nullptr || f == nullptr) return;
  POINT at = {x, y};
  G_STRING_vPut(b, color, &at, f, s);
}

// A wrapped line has no terminator of its own, so it is copied out and closed with two zero bytes,
// enough for 8-bit and 16-bit text. u32Buffer must be at least 2, as the room for these zeros is
// subtracted unsigned. With 204 the text is cut at 202 bytes, an even number that keeps 16-bit
// characters whole.
void U_DIALOG_vLine(BITMAP* b, COLOR color, S32 x, S32 y, const FONT_DEF* f, const LINEOFTEXT* l, U32 u32Buffer)
{
  char buf[240];
  if (u32Buffer > sizeof buf) u32Buffer = sizeof buf;
  U32 n = l->u8NumberOfCharsInLine;
  if (n > u32Buffer - 2) n = u32Buffer - 2;
  memcpy(buf, l->pcStartOfText, n);
  buf[n] = 0, buf[n + 1] = 0;
  U_DIALOG_vText(b, color, x, y, f, buf);
}

static void s_icon(BITMAP* b, const ICON* icon, S32 x, S32 y)
{
  if (icon == nullptr) return;
  const POINT at = {x, y};
  G_ICON_vPut(b, icon, &at);
}

// ---- frame ----

static void s_bevel(BITMAP* b, S32 x, S32 y, S32 W, S32 H)
{
  s_outline(b, 32, x, y, W, H);
  U_DIALOG_vFill(b, 240, x + 1, y + 1, 1, H - 2);
  U_DIALOG_vFill(b, 240, x + 1, y + H - 2, W - 2, 1);
  U_DIALOG_vFill(b, 242, x + 2, y + 1, W - 3, 1);
  U_DIALOG_vFill(b, 242, x + W - 2, y + 1, 1, H - 3);
  for (S32 i = 2; i <= 4; i++) s_outline(b, 241, x + i, y + i, W - 2 * i, H - 2 * i);
  U_DIALOG_vFill(b, 242, x + 5, y + 5, 1, H - 10);
  U_DIALOG_vFill(b, 242, x + 5, y + H - 6, W - 10, 1);
  U_DIALOG_vFill(b, 240, x + 6, y + 5, W - 11, 1);
  U_DIALOG_vFill(b, 240, x + W - 6, y + 5, 1, H - 11);
  s_outline(b, 32, x + 6, y + 6, W - 12, H - 12);
  U_DIALOG_vFill(b, 236, x + 7, y + 7, 1, H - 14);
  U_DIALOG_vFill(b, 236, x + 7, y + H - 8, W - 14, 1);
  U_DIALOG_vFill(b, 239, x + 8, y + 7, W - 15, 1);
  U_DIALOG_vFill(b, 239, x + W - 8, y + 7, 1, H - 15);
}

// Paints rows H - 47 to H - 9, counted from the bottom, which are the 39 rows of TITLE_HEIGHT just
// under the frame. The title is not shortened: one wider than the box starts left of it when
// centred.
static void s_titleBar(BITMAP* b, S32 x, S32 y, S32 W, S32 H, const char* title, JUSTIFICATION j)
{
  U_DIALOG_vFill(b, 238, x + 8, y + H - 44, W - 16, 36);
  U_DIALOG_vFill(b, 239, x + 8, y + H - 45, W - 16, 1);
  U_DIALOG_vFill(b, 32, x + 7, y + H - 46, W - 14, 1);
  U_DIALOG_vFill(b, 236, x + 7, y + H - 47, W - 14, 1);
  const FONT_DEF* f = U_DIALOG_pBoldFont(19);
  const S32 tw = (S32)G_STRING_u32GetWidth(f, title);
  S32 tx = x + (W - tw) / 2;
  if (j == JUSTIFICATION_LEFT) tx = x + 18;
  else if (j == JUSTIFICATION_RIGHT) tx = x + W - tw - 18;
  U_DIALOG_vText(b, 0xFFFF, tx, y + H - 34, f, title);
}

// M is the height of the text area without bars. With a trailer the area begins at y + 44 and gets
// 3 more rows, so it ends at y + 47 + M, exactly where the title bar begins.
static void s_messageArea(BITMAP* b, S32 x, S32 y, S32 W, S32 M, BOOLEAN bTrailer)
{
  if (!bTrailer) {
    U_DIALOG_vFill(b, 237, x + 8, y + 8, W - 16, M);
    return;
  }
  U_DIALOG_vFill(b, 237, x + 8, y + 44, W - 16, M + 3);
  // The bar is painted before its edge lines, which lie on top of its upper rows.
  U_DIALOG_vFill(b, 238, x + 7, y + 8, W - 15, 36);
  U_DIALOG_vFill(b, 32, x + 7, y + 43, W - 15, 1);
  U_DIALOG_vFill(b, 236, x + 7, y + 42, W - 15, 1);
  U_DIALOG_vFill(b, 236, x + 7, y + 7, 1, 36);
  U_DIALOG_vFill(b, 239, x + 7, y + 7, W - 15, 1);
  U_DIALOG_vFill(b, 239, x + W - 9, y + 7, 1, 36);
}

// The caller must pass heights that agree: nBoxHeight is nMessageHeight + 16 for the frame, plus
// 39 for a title and 39 for a trailer. A message height of 112 needs 128 without bars, 167 with a
// title and 206 with both. Other values leave gaps or overlaps between the parts.
void U_DIALOG_vDrawBorderAndTitle(BITMAP* pBitmap, const POINT* pptAnchor, const char* sTemp,
                                  JUSTIFICATION eTitleJustification, S32 nBoxWidth, S32 nBoxHeight,
                                  S32 nMessageHeight, BOOLEAN bTrailer)
{
  if (pBitmap == nullptr || pptAnchor == nullptr) return;
  const S32 x = pptAnchor->x, y = pptAnchor->y;
  s_bevel(pBitmap, x, y, nBoxWidth, nBoxHeight);
  if (sTemp != nullptr) s_titleBar(pBitmap, x, y, nBoxWidth, nBoxHeight, sTemp, eTitleJustification);
  s_messageArea(pBitmap, x, y, nBoxWidth, nMessageHeight, bTrailer);
}

// ---- generic dialog ----

namespace {
// M is the height of the message area, T the distance from its top used to place the first line,
// and B the box height without title and trailer, which is M plus 8 pixels of frame above and
// below.
struct Heights {
  S32 M, T, B;
};
}  // namespace

// The override counts only when there is a choice. It then replaces M and centres the lines: 200
// with 3 lines needs 142, so T is (200 - 142) / 2 + 14 = 43. Without an override, 3 lines give M
// 142 with a choice and 151 without.
static Heights s_genericHeights(bool bChoice, U32 n, U32 u32HeightOverride)
{
  if (bChoice) {
    const S32 needed = LINE_PITCH * (S32)n + 40;
    Heights h;
    if (u32HeightOverride != 0) {
      // signed: an override smaller than the lines needs must not wrap to a huge offset
      h.M = (S32)u32HeightOverride;
      h.T = (h.M - needed) / 2 + 14;
    } else if (n < 2) {
      h.M = 80, h.T = 22;
    } else {
      h.M = needed, h.T = 14;
    }
    h.B = h.M + 16;
    return h;
  }
  if (n == 1 || n == 2) return {112, n == 1 ? 40 : 21, 128};
  if (n == 0) return {80, 30, 96};
  const S32 M = LINE_PITCH * (S32)n + 49;
  return {M, 30, M + 16};
}

// Returns the y of the lower edge for a box of height full. Values without a case are centred
// vertically.
S32 U_DIALOG_s32BoxBottom(const BITMAP* b, JUSTIFICATION j, S32 full, S32* px0)
{
  const S32 h = b->pixels_high;
  switch (j) {
    case JUSTIFICATION_TOP: return h - full;
    case JUSTIFICATION_BOTTOM: return 0;
    // Same height as the default, but clearing the left origin makes the caller centre the box
    // across the whole bitmap instead of the part right of the readout.
    case JUSTIFICATION_SCREEN_CENTER: *px0 = 0; return (h - full) / 2;
    case JUSTIFICATION_BT_SCAN_SPECIAL: return h - full - 40;
    default: return (h - full) / 2;
  }
}

// x and y are the corner of the box. The right label is measured first, so that it ends 42 pixels
// from the right edge, beside its arrow.
void U_DIALOG_vDrawChoices(BITMAP* b, S32 x, S32 y, S32 W, const char* pLeft, const char* pRight, BOOLEAN bNo,
                           BOOLEAN bYes)
{
  const FONT_DEF* f = U_DIALOG_pBoldFont(17);
  if (bNo) {
    s_icon(b, &Ornax_Action_Left_icon, x + 10, y + 7);
    U_DIALOG_vText(b, 0xFFFF, x + 42, y + 15, f, pLeft);
  }
  if (bYes) {
    s_icon(b, &Ornax_Action_Right_icon, x + W - (S32)G_ICON_u32GetWidth(&Ornax_Action_Right_icon) - 10, y + 7);
    U_DIALOG_vText(b, 0xFFFF, x + W - (S32)G_STRING_u32GetWidth(f, pRight) - 42, y + 15, f, pRight);
  }
}

// Lines lie in a column with margins of 47, hence the 94 that callers add to a wrap width to get a
// box width. With x 100, W 420 and a line of 200, a centred line starts at 147 + 63 = 210. The
// extra margin applies to left-justified text alone.
static S32 s_lineX(JUSTIFICATION j, S32 x, S32 W, S32 lineWidth, S32 extra)
{
  S32 lx = x + 47 + (W - 94 - lineWidth) / 2;
  if (j == JUSTIFICATION_LEFT) lx = x + 47 + extra;
  else if (j == JUSTIFICATION_RIGHT) lx = x + (W - 47) - lineWidth;
  return lx < 0 ? 0 : lx;
}

// Fixes the heights first, since the position depends on the full height, then draws the frame,
// the lines over it and the choices last. Null lines count as none, and more than 20 are cut to
// 20.
void U_DIALOG_vDrawGenericDialog(BITMAP* pBitmap, const char* pTitle, const LINEOFTEXT* pLines,
                                 U32 u32MessageBoxWidth, const FONT_DEF* pFont, const char* pLeftString,
                                 const char* pRightString, JUSTIFICATION eTextJustification,
                                 JUSTIFICATION eBoxJustification, BOOLEAN NoOption, BOOLEAN YesOption,
                                 U16 u16NumberOfLines, BOOLEAN bTrailer, U32 u32WidthOverride,
                                 U32 u32ExtraLeftMargin, U32 u32HeightOverride)
{
  if (pBitmap == nullptr) return;
  if (pLines == nullptr) u16NumberOfLines = 0;
  if (u16NumberOfLines > MAX_LINES_OF_TEXT) u16NumberOfLines = MAX_LINES_OF_TEXT;
  const Heights h = s_genericHeights(NoOption || YesOption, u16NumberOfLines, u32HeightOverride);
  const S32 full = h.B + (pTitle ? TITLE_HEIGHT : 0) + (bTrailer ? TRAILER_HEIGHT : 0);
  S32 x0 = (S32)T_SCREEN_SEAM_u32ReadoutOrigin();
  const S32 y = U_DIALOG_s32BoxBottom(pBitmap, eBoxJustification, full, &x0);
  const S32 W = (S32)u32MessageBoxWidth;
  const S32 boxWidth = u32WidthOverride ? (S32)u32WidthOverride : W;
  // Centres the box in the space to the right of x0.
  const S32 x = x0 + (pBitmap->pixels_wide - x0 - boxWidth) / 2;
  const POINT at = {x, y};
  U_DIALOG_vDrawBorderAndTitle(pBitmap, &at, pTitle, JUSTIFICATION_CENTER, boxWidth, full, h.M, bTrailer);
  // Recorded only while the text-message pop-up is drawing.
  if (s_bIsPopupBox) s_ptPopupBox = at, s_u32PopupBoxHeight = (U32)full;
  for (U16 k = 0; k < u16NumberOfLines; k++) {
    const LINEOFTEXT* l = &pLines[k];
    // An empty line is not drawn but k still advances, so it takes up a row; the blank line
    // between two instructions relies on this.
    if (l->u8NumberOfCharsInLine == 0 || l->u16WidthOfLine == 0) continue;
    const S32 lx = s_lineX(eTextJustification, x, W, l->u16WidthOfLine, (S32)u32ExtraLeftMargin);
    // Rows count down from the top of the message area. Two lines without choices have M 112 and T
    // 21, so they are put at y + 76 and y + 42.
    U_DIALOG_vLine(pBitmap, 0xFFFF, lx, y + h.M - h.T - 15 - LINE_PITCH * k, pFont, l, LINE_BUFFER_BYTES);
  }
  U_DIALOG_vDrawChoices(pBitmap, x, y, W, pLeftString, pRightString, NoOption, YesOption);
}

// ---- generic dialog with an image ----

static bool s_isSmallRegular(const FONT_DEF* f) { return f == myriad_pro_size14_font_def_ptr || f == arialuni_size14_font_def_ptr; }

// S is the height of the text block: lines of 23 pixels with gaps of 11, or 19 and 8 for the size
// 14 fonts. In the larger size the results equal those of s_genericHeights without an override: 3
// lines make S 91 and M 142 with a choice.
static Heights s_imageHeights(bool bChoice, U32 n, bool small)
{
  const S32 height = small ? 19 : 23, gap = small ? 8 : 11;
  const S32 S = n == 0 ? 0 : ((S32)n - 1) * gap + (S32)n * height;
  if (bChoice) {
    const S32 M = S < 29 ? 80 : S + 51;
    return {M, n > 1 ? 14 : (small ? 16 : 22), M + 16};
  }
  if (n == 1) return {112, small ? 44 : 40, 128};
  if (n == 2) return {112, small ? 32 : 21, 128};
  if (n == 0) return {80, 30, 96};
  const S32 M = S < 52 ? 112 : S + 60;
  return {M, 30, M + 16};
}

// Follows the steps of U_DIALOG_vDrawGenericDialog, but spaces the lines by font size, indents
// continuation lines and makes room for an icon below the text. The unnamed U32, a height override
// in the header, has no effect.
void U_DIALOG_vDrawGenericDialogWithImage(BITMAP* pBitmap, const char* pTitle, const LINEOFTEXT* pLines,
                                          U32 u32MessageBoxWidth, const FONT_DEF* pFont, const char* pLeftString,
                                          const char* pRightString, JUSTIFICATION eTextJustification,
                                          JUSTIFICATION eBoxJustification, BOOLEAN NoOption, BOOLEAN YesOption,
                                          U16 u16NumberOfLines, BOOLEAN bTrailer, U32 u32WidthOverride,
                                          U32 u32ExtraLeftMargin, U32, const ICON* pIcon)
{
  if (pBitmap == nullptr) return;
  if (pLines == nullptr) u16NumberOfLines = 0;
  if (u16NumberOfLines > MAX_LINES_OF_TEXT) u16NumberOfLines = MAX_LINES_OF_TEXT;
  const bool small = s_isSmallRegular(pFont);
  const bool choice = NoOption || YesOption;
  Heights h = s_imageHeights(choice, u16NumberOfLines, small);
  // The growth goes into M as well as B. Lines are placed from the top of M, so the added space
  // opens below them; an icon 100 high adds 137.
  const S32 iconGrow = pIcon ? (S32)G_ICON_u32GetHeight(pIcon) + 37 : 0;
  h.M += iconGrow, h.B += iconGrow;
  const S32 full = h.B + (pTitle ? TITLE_HEIGHT : 0) + (bTrailer ? TRAILER_HEIGHT : 0);
  S32 x0 = (S32)T_SCREEN_SEAM_u32ReadoutOrigin();
  const S32 y = U_DIALOG_s32BoxBottom(pBitmap, eBoxJustification, full, &x0);
  const S32 W = (S32)u32MessageBoxWidth;
  const S32 boxWidth = u32WidthOverride ? (S32)u32WidthOverride : W;
  const S32 x = x0 + (pBitmap->pixels_wide - x0 - boxWidth) / 2;
  const POINT at = {x, y};
  U_DIALOG_vDrawBorderAndTitle(pBitmap, &at, pTitle, JUSTIFICATION_CENTER, boxWidth, full, h.M, bTrailer);
  const S32 height = small ? 19 : 23, gap = small ? 8 : 11;
  for (U16 k = 0; k < u16NumberOfLines; k++) {
    const LINEOFTEXT* l = &pLines[k];
    if (l->u8NumberOfCharsInLine == 0 || l->u16WidthOfLine == 0) continue;
    const S32 lx = s_lineX(eTextJustification, x, W, l->u16WidthOfLine, (S32)u32ExtraLeftMargin);
    // For the larger font this equals the placing in the generic dialog, 15 below T and then 34
    // per line. The small font uses 11 and 27.
    const S32 ly = y + h.M - h.T - (k + 1) * height - k * gap + 8;
    if (l->bIndent) {
      // The indent is the width of three spaces. In 16-bit text each is a zero byte followed by
      // the space, and the closing zero with the literal's own forms the terminator.
      const S32 indent = (S32)G_STRING_u32GetWidth(pFont, U_WSTRING_bIsUnicodeLanguage() ? "\0 \0 \0 \0" : "   ");
      U_DIALOG_vLine(pBitmap, 0xFFFF, lx + indent, ly, pFont, l, LINE_BUFFER_BYTES);
    } else {
      U_DIALOG_vLine(pBitmap, 0xFFFF, lx, ly, pFont, l, LINE_BUFFER_BYTES);
    }
  }
  if (pIcon) s_icon(pBitmap, pIcon, x + (W - (S32)G_ICON_u32GetWidth(pIcon)) / 2, y + (choice ? 59 : 44));
  U_DIALOG_vDrawChoices(pBitmap, x, y, W, pLeftString, pRightString, NoOption, YesOption);
}

// ---- wrappers ----

static U32 s_oneLineWidth(const FONT_DEF* f, const char* s) { return s ? G_STRING_u32GetWidth(f, s) : 0; }

// A text under 482 pixels gets a box that hugs it: 300 gives wrap 300 and box 394. A longer one is
// wrapped at 326 in a box of 420. A null text draws an empty box; lines is then unset, but n is 0.
void U_DIALOG_vDrawDialog(BITMAP* pBitmap, const char* pString, const FONT_DEF* pFont, const ICON*, const ICON*,
                          JUSTIFICATION TextJustification, JUSTIFICATION BoxJustification)
{
  LINEOFTEXT lines[MAX_LINES_OF_TEXT];
  U16 n = 0;
  U32 width = 94;
  if (pString != nullptr) {
    const U32 w = s_oneLineWidth(pFont, pString);
    U32 wrap = w < 482 ? w : 326;
    width = w < 482 ? w + 94 : 420;
    n = U_DIALOG_u16ExtractTextIntoLines(pString, lines, pFont, (U16)wrap, FALSE);
    // Forced breaks can give many lines even to a narrow text, so both cases are widened by 250
    // and wrapped again.
    if (n >= 12) {
      wrap = w < 482 ? w + 250 : 576;
      width = w < 482 ? w + 344 : 670;
      n = U_DIALOG_u16ExtractTextIntoLines(pString, lines, pFont, (U16)wrap, FALSE);
    }
  }
  U_DIALOG_vDrawGenericDialog(pBitmap, nullptr, lines, width, pFont, nullptr, nullptr, TextJustification,
                              BoxJustification, FALSE, FALSE, n, FALSE, 0, 0, 0);
}

void U_DIALOG_vDrawDialogWithConfirm(BITMAP* pBitmap, const char* pTitle, const char* pString, const FONT_DEF* pFont,
                                     const char* pLeftString, const char* pRightString,
                                     JUSTIFICATION eTextJustification, JUSTIFICATION eBoxJustification,
                                     BOOLEAN NoOption, BOOLEAN YesOption, BOOLEAN bTrailer, U32 u32WidthOverride)
{
  LINEOFTEXT lines[MAX_LINES_OF_TEXT];
  U16 n = 0;
  U32 width = 94;
  // With a title the box starts at 420 even for a short text. A null pString then gives 0 lines.
  if (pTitle != nullptr) {
    width = 420;
    n = U_DIALOG_u16ExtractTextIntoLines(pString, lines, pFont, 326, FALSE);
    if (n > 11) width = 670, n = U_DIALOG_u16ExtractTextIntoLines(pString, lines, pFont, 576, FALSE);
  } else if (pString != nullptr) {
    const U32 w = s_oneLineWidth(pFont, pString);
    U32 wrap = w <= 481 ? w : 326;
    width = w <= 481 ? w + 94 : 420;
    n = U_DIALOG_u16ExtractTextIntoLines(pString, lines, pFont, (U16)wrap, FALSE);
    if (n >= 12) {
      // wrap must be taken from the old width: 420 gives wrap 576 and then width 670, which keeps
      // the margin of 94.
      wrap = width + 156, width += 250;
      n = U_DIALOG_u16ExtractTextIntoLines(pString, lines, pFont, (U16)wrap, FALSE);
    }
  }
  U_DIALOG_vDrawGenericDialog(pBitmap, pTitle, lines, width, pFont, pLeftString, pRightString, eTextJustification,
                              eBoxJustification, NoOption, YesOption, n, bTrailer, u32WidthOverride, 0, 0);
}

// Wraps the second text after the first's lines, at most 20 in all; an optional empty line between.
static U16 s_wrapTwo(const char* a, const char* b, const FONT_DEF* f, U16 width, bool gap, BOOLEAN indent,
                     LINEOFTEXT* lines)
{
  U16 n = U_DIALOG_u16ExtractTextIntoLines(a, lines, f, width, indent);
  // A count and width of 0 make this a row that is spaced but not drawn.
  if (gap && n < MAX_LINES_OF_TEXT) lines[n++] = {"", 0, 0, FALSE};
  // Wrapping may write up to 20 entries, so the second text needs an array of its own; writing
  // behind the first text's lines could run past the end of lines.
  LINEOFTEXT second[MAX_LINES_OF_TEXT];
  const U16 m = U_DIALOG_u16ExtractTextIntoLines(b, second, f, width, indent);
  for (U16 k = 0; k < m && n < MAX_LINES_OF_TEXT; k++) lines[n++] = second[k];
  return n;
}

void U_DIALOG_vDraw2SentenceDialogWithConfirm(BITMAP* pBitmap, const char* pTitle, const char* pString,
                                              const char* pString2, const FONT_DEF* pFont, const char* pLeftString,
                                              const char* pRightString, JUSTIFICATION eTextJustification,
                                              JUSTIFICATION eBoxJustification, BOOLEAN NoOption, BOOLEAN YesOption)
{
  LINEOFTEXT lines[MAX_LINES_OF_TEXT];
  const U16 n = s_wrapTwo(pString, pString2, pFont, 326, false, FALSE, lines);
  U_DIALOG_vDrawGenericDialog(pBitmap, pTitle, lines, 420, pFont, pLeftString, pRightString, eTextJustification,
                              eBoxJustification, NoOption, YesOption, n, FALSE, 0, 0, 0);
}

void U_DIALOG_vDrawTwoInstructionDialogWithIconAndConfirm(BITMAP* pBitmap, const char* pTitle, const ICON* pIcon,
                                                          const char* pString1, const char* pString2,
                                                          const FONT_DEF* pFont, const char* pLeftString,
                                                          const char* pRightString, JUSTIFICATION eTextJustification,
                                                          JUSTIFICATION eBoxJustification, BOOLEAN NoOption,
                                                          BOOLEAN YesOption, U32 u32Width, U32 u32Height)
{
  if (pBitmap == nullptr) return;
  const U32 iconWidth = pIcon ? G_ICON_u32GetWidth(pIcon) : 0;
  // Computed signed, because an icon wider than the box would otherwise wrap to a huge width. A
  // result below 0 becomes 0, which puts one character on each line.
  const S32 wrap = (S32)u32Width - (S32)iconWidth - 94;
  LINEOFTEXT lines[MAX_LINES_OF_TEXT];
  const U16 n = s_wrapTwo(pString1, pString2, pFont, (U16)(wrap > 0 ? wrap : 0), true, FALSE, lines);
  // The icon's width serves as the extra left margin, so it shifts the text only when that is
  // left-justified. u32Height takes effect only with a choice.
  U_DIALOG_vDrawGenericDialog(pBitmap, pTitle, lines, u32Width, pFont, pLeftString, pRightString, eTextJustification,
                              eBoxJustification, NoOption, YesOption, n, FALSE, 0, iconWidth, u32Height);
  // Placed from the centre of the whole bitmap, the way JUSTIFICATION_SCREEN_CENTER places the
  // box, and 8 pixels in to clear the frame. It comes after the dialog, whose background would
  // cover it.
  if (pIcon)
    s_icon(pBitmap, pIcon, (pBitmap->pixels_wide - (S32)u32Width) / 2 + 8,
           (pBitmap->pixels_high - (S32)G_ICON_u32GetHeight(pIcon)) / 2);
}

// Each text is wrapped by itself, so it starts on a new line that is not indented. A null list
// gives 0 lines.
static U16 s_wrapAll(const char* const* texts, U32 count, const FONT_DEF* f, U16 width, BOOLEAN indent,
                     LINEOFTEXT* lines)
{
  U16 n = 0;
  for (U32 i = 0; texts && i < count && n < MAX_LINES_OF_TEXT; i++) {
    LINEOFTEXT part[MAX_LINES_OF_TEXT];
    const U16 m = U_DIALOG_u16ExtractTextIntoLines(texts[i], part, f, width, indent);
    for (U16 k = 0; k < m && n < MAX_LINES_OF_TEXT; k++) lines[n++] = part[k];
  }
  return n;
}

void U_DIALOG_vDrawDialogWithFixedImage(BITMAP* pBitmap, const char* pTitle, const char* const* pString,
                                        U32 u32NumberOfInputLines, const FONT_DEF* pFont, const char* pLeftString,
                                        const char* pRightString, JUSTIFICATION eTextJustification,
                                        JUSTIFICATION eBoxJustification, BOOLEAN NoOption, BOOLEAN YesOption,
                                        BOOLEAN bTrailer, U32 u32WidthOverride, const ICON* pIcon)
{
  U32 width = (pIcon ? G_ICON_u32GetWidth(pIcon) : 0) + 94;
  if (width < 420) width = 420;
  const BOOLEAN indent = eTextJustification == JUSTIFICATION_LEFT;
  LINEOFTEXT lines[MAX_LINES_OF_TEXT];
  U16 n = s_wrapAll(pString, u32NumberOfInputLines, pFont, (U16)(width - 94), indent, lines);
  // Three or more lines are wrapped again for a wider box: from 420 the wrap goes from 326 to 432
  // and the box to 620. From four lines on, the font also drops to size 14. The lines must be
  // measured with the font that draws them, so pFont is changed before the second wrap.
  if (n >= 3) {
    if (n > 3) pFont = U_WSTRING_bIsUnicodeLanguage() ? arialuni_size14_font_def_ptr : myriad_pro_size14_font_def_ptr;
    n = s_wrapAll(pString, u32NumberOfInputLines, pFont, (U16)(width + 12), indent, lines);
    width += 200;
  }
  U_DIALOG_vDrawGenericDialogWithImage(pBitmap, pTitle, lines, width, pFont, pLeftString, pRightString,
                                       eTextJustification, eBoxJustification, NoOption, YesOption, n, bTrailer,
                                       u32WidthOverride, 0, 0, pIcon);
}

// ---- text-message pop-up ----

static const char* const s_txtClose[NUMBER_OF_LANGUAGES] = U_DIALOG_TEXT27("Close");
static const char* const s_txtMore[NUMBER_OF_LANGUAGES] = U_DIALOG_TEXT27("More");

// Draws through the generic dialog, then adds a message icon and the scroll arrows at the position
// that dialog recorded. At most 6 lines are shown; the left choice is there in all cases, the
// right one from two messages on.
void U_DIALOG_vDrawTextMsgPopup(BITMAP* pBitmap, const char* pTitle, const LINEOFTEXT* pLineText, U8 u8TotalLine,
                                const FONT_DEF* pFont, U32 u32UpDownArrow, U32 u32TotalMsgs, U8 u8Attachment)
{
  if (pBitmap == nullptr) return;
  const int lang = nCurrentLanguage();
  char title[64];
  const char* shownTitle = pTitle;
  if (pTitle && G_STRING_u32GetWidth(U_DIALOG_pBoldFont(19), pTitle) >= 211) {
    // 17 bytes, never past the title's end nor through a 16-bit character
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    // keep is used as a byte count by memcpy, and 16 rather than 17 keeps pairs whole in 16-bit
    // text. A title of fewer bytes that is still too wide is copied in full and gets the dots as
    // well.
    U32 keep = U_WSTRING_u32w_strlen(pTitle, FALSE);
    if (keep > 17) keep = wide ? 16 : 17;
    memcpy(title, pTitle, keep);
    title[keep] = 0, title[keep + 1] = 0;
    U_WSTRING_vw_strncat(title, wide ? "\0.\0.\0.\0" : "...", 8, FALSE);
    shownTitle = title;
  }
  char more[64] = "";
  if (u32TotalMsgs >= 2) {
    char count[24];
    // Shows how many messages remain besides this one: 3 messages give "(2) " before the label.
    snprintf(count, sizeof count, "(%u) ", (unsigned)(u32TotalMsgs - 1));
    U_WSTRING_vAscii2Unicode(more, count, sizeof more, FALSE);
    // The limit assumes 16-bit text: "(2) " takes 8 of the 64 bytes and the terminator 2, leaving
    // 54.
    U_WSTRING_vw_strncat(more, s_txtMore[lang], sizeof more - 2 * strlen(count) - 2, FALSE);
  }
  // The flag must be cleared again after the call, or later dialogs would overwrite the recorded
  // position.
  s_bIsPopupBox = TRUE;
  U_DIALOG_vDrawGenericDialog(pBitmap, shownTitle, pLineText, 420, pFont, s_txtClose[lang], more, JUSTIFICATION_CENTER,
                              JUSTIFICATION_CENTER, TRUE, u32TotalMsgs >= 2, u8TotalLine > 6 ? 6 : u8TotalLine, FALSE,
                              0, 0, 0);
  s_bIsPopupBox = FALSE;
  // Freshly written by the call above, which cannot have returned early because pBitmap is not
  // null.
  const S32 x = s_ptPopupBox.x, y = s_ptPopupBox.y;
  s_icon(pBitmap, u8Attachment ? &Message_Attachment_icon : &Message_icon, x + 17, y + (S32)s_u32PopupBoxHeight - 37);
  if (u32UpDownArrow < 1 || u32UpDownArrow > 3) return;
  // The rule runs from x + 16 to x + 404 inclusive, 389 pixels, with the arrow centred below it in
  // the box of 420.
  U_DIALOG_vFill(pBitmap, 35, x + 16, y + 69, 404 - 16 + 1, 1);
  const ICON* arrow = u32UpDownArrow == 1 ? &Footer_Up_icon : u32UpDownArrow == 2 ? &Footer_Down_icon : &Footer_UpDown_icon;
  s_icon(pBitmap, arrow, x + (420 - (S32)G_ICON_u32GetWidth(arrow)) / 2, y + 45);
}
