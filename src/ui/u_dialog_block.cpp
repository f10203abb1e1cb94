// Lighter text boxes of the dialog toolkit: message blocks placed by the caller, the alarm box
// across the top of the drawable area and the notification bars across its bottom.
#include <string.h>

#include "g_box.h"
#include "l_utils.h"
#include "t_screen_seam.h"
#include "t_view_nbr.h"
#include "u_dialog.h"
#include "u_dialog_draw.h"
#include "t_view_nav_seam.h"
#include "u_shutdown.h"
#include "u_wstring.h"

// Wraps text into lines and paints it over filled rectangles, with y counted upwards from the
// bottom row. A caller places a message block by an anchor point and a justification; the outlined
// form draws that block first and frames it from the height it returns. The alarm and notification
// bars take their size from the number of wrapped lines and run from the readout origin to the
// right edge of the bitmap. A notification with an icon is a single line cut to fit.
enum { BLOCK_LINE_BYTES = 240, BAR_PITCH = 34 };

// ---- message blocks ----

static bool s_bBlockBottom(JUSTIFICATION j, S32 anchorY, S32 height, S32* pBottom)
{
  // Rows count upwards, so a top anchor at 100 with height 36 gives bottom 65 and the block fills
  // rows 65 to 100; centred it gives 82. Another justification leaves *pBottom as it was and
  // returns false.
  switch (j) {
    case JUSTIFICATION_TOP: *pBottom = anchorY - height + 1; return true;
    case JUSTIFICATION_BOTTOM: *pBottom = anchorY; return true;
    case JUSTIFICATION_CENTER: *pBottom = anchorY - height / 2; return true;
    default: return false;
  }
}

// Returns the block's height even when it draws nothing, so a caller can pass a null bitmap or
// anchor to measure the text first.
U32 U_DIALOG_u32DrawMessageBlock(BITMAP* pBitmap, const char* pString, const FONT_DEF* pFont,
                                 U32 u32PixelsBetweenLines, JUSTIFICATION TextJustification,
                                 JUSTIFICATION BoxJustification, const POINT* ppointAnchor, U32 u32BoxWidth,
                                 COLOR colorBackground, COLOR colorForeground)
{
  const S32 pitch = (S32)(u32PixelsBetweenLines + (pFont ? G_FONTS_u32GetHeight(pFont) : 0));
  LINEOFTEXT lines[MAX_LINES_OF_TEXT];
  // The wrap limit is a U16, so a wider box is held at 0xFFFF; a plain cast would turn 70000 into
  // 4464 and wrap far too early.
  const U16 n = U_DIALOG_u16ExtractTextIntoLines(pString, lines, pFont, (U16)(u32BoxWidth > 0xFFFF ? 0xFFFF : u32BoxWidth), FALSE);
  const S32 height = pitch * n + 2;
  S32 bottom = 0;
  if (!s_bBlockBottom(BoxJustification, ppointAnchor ? ppointAnchor->y : 0, height, &bottom)) {
    ERROR_error(__FILE__, __LINE__, "Invalid box justification");
    U_RESET_vReset(FALSE, FALSE);
  }
  if (pBitmap == nullptr || ppointAnchor == nullptr) return (U32)height;
  const S32 ax = ppointAnchor->x, bw = (S32)u32BoxWidth;
  const POINT at = {ax, bottom};
  if (bw > 0) G_BOX_vDrawFilled(pBitmap, colorBackground, &at, (U32)bw, (U32)height);
  for (U16 k = 0; k < n; k++) {
    const S32 lw = lines[k].u16WidthOfLine;
    // A centred line wider than the box starts at the left edge instead of at a negative offset;
    // in a box of 200 a line of 120 starts 40 in.
    S32 x = ax + (lw > bw ? 0 : (bw - lw) / 2);
    if (TextJustification == JUSTIFICATION_LEFT) x = ax;
    else if (TextJustification == JUSTIFICATION_RIGHT) x = ax + bw - lw;
    U_DIALOG_vLine(pBitmap, colorForeground, x, bottom + pitch * (n - 1 - k) + 7, pFont, &lines[k], BLOCK_LINE_BYTES);
  }
  return (U32)height;
}

void U_DIALOG_vDrawMessageBlockOutlined(BITMAP* pBitmap, const char* pString, const FONT_DEF* pFont,
                                        U32 u32PixelsBetweenLines, JUSTIFICATION TextJustification,
                                        JUSTIFICATION BoxJustification, const POINT* ppointAnchor, U32 u32BoxWidth,
                                        COLOR colorBackground, COLOR colorForeground, COLOR colorOutline)
{
  const S32 h = (S32)U_DIALOG_u32DrawMessageBlock(pBitmap, pString, pFont, u32PixelsBetweenLines, TextJustification,
                                                  BoxJustification, ppointAnchor, u32BoxWidth, colorBackground,
                                                  colorForeground);
  if (pBitmap == nullptr || ppointAnchor == nullptr) return;
  S32 x = ppointAnchor->x - 2;
  if (x < pBitmap->s32ClipLeft) x = pBitmap->s32ClipLeft;
  S32 w = (S32)u32BoxWidth + 4, oh = h + 4;
  if (w > pBitmap->pixels_wide) w = pBitmap->pixels_wide;
  if (oh > pBitmap->pixels_high) oh = pBitmap->pixels_high;
  S32 y = ppointAnchor->y - 2;
  if (BoxJustification == JUSTIFICATION_CENTER) y = ppointAnchor->y - h / 2;
  else if (BoxJustification == JUSTIFICATION_TOP) y = ppointAnchor->y - h + 3;
  if (y < pBitmap->s32ClipBottom) y = pBitmap->s32ClipBottom;
  const POINT outer = {x, y}, inner = {x + 1, y + 1};
  G_BOX_vDrawRounded(pBitmap, colorOutline, &outer, (U32)w, (U32)oh, 5);
  if (w > 2 && oh > 2) G_BOX_vDrawRounded(pBitmap, colorOutline, &inner, (U32)(w - 2), (U32)(oh - 2), 3);
}

// Gives the width in pixels of the widest run between spaces, which a box needs if no word is to
// be split. With glyphs 10 wide, "AB CDE" gives 30. Null arguments, an empty string and one of
// spaces give 0.
U32 U_DIALOG_u32GetMaxWordLength(const char* pString, const FONT_DEF* pFont)
{
  if (pString == nullptr || pFont == nullptr) return 0;
  U32 best = 0;
  for (const char* p = pString; *p;) {
    while (*p == ' ') p++;
    U32 sum = 0;
    // The U8 cast keeps characters from 0x80 up from turning into negative values where char is
    // signed.
    for (; *p && *p != ' '; p++) sum += G_FONTS_u32GetWidth(pFont, (U8)*p);
    if (sum > best) best = sum;
  }
  return best;
}

// ---- alarm box ----

static S32 s_alarmGap(void)
{
  const bool cursor = H_DATABASE_bNonZeroU32(FCC("ICAC"));
  // The view is asked about only when the cursor flag is set; without it the answer would not
  // change the gap.
  const bool birdsEye = cursor && T_VIEW_SEAM_bIsMyBirdsEyeCursorView(UNKNOWN_VIEW, UNKNOWN_SPLIT);
  if (T_VIEW_SEAM_bIsMyInstrumentView(UNKNOWN_VIEW)) return !cursor ? 85 : birdsEye ? 87 : 143;
  return cursor && !birdsEye ? 56 : 0;
}

namespace {
// Sizes of a bar of n wrapped lines.
struct Bar {
  S32 inner, height, offset;
};
}  // namespace

// Two lines give inner 76 and height 80; no lines at all still give the one-line bar. Height is
// inner plus 4 in both cases, which the frame fills below count on.
static Bar s_bar(U16 n) { return n <= 1 ? Bar{30, 34, -1} : Bar{BAR_PITCH * n + 8, BAR_PITCH * n + 12, -10}; }

void U_DIALOG_vDrawDialogAlarm(BITMAP* pBitmap, const char* pString)
{
  if (pBitmap == nullptr) return;
  const S32 x0 = (S32)T_SCREEN_SEAM_u32ReadoutOrigin(), width = pBitmap->pixels_wide - x0;
  const FONT_DEF* f = U_DIALOG_pBoldFont(17);
  LINEOFTEXT lines[MAX_LINES_OF_TEXT];
  const U16 n = U_DIALOG_u16ExtractTextIntoLines(pString, lines, f, (U16)(width > 30 ? width - 30 : 0), FALSE);
  const Bar bar = s_bar(n);
  // Hangs the bar from the top: on a bitmap 480 high with no gap, a one-line bar gets y 445 and
  // its upper edge fills rows 478 and 479.
  const S32 y = pBitmap->pixels_high - s_alarmGap() - bar.height - 1;
  U_DIALOG_vFill(pBitmap, 32, x0, y, width, 1);
  U_DIALOG_vFill(pBitmap, 241, x0 + 2, y + 3, width - 4, bar.inner);
  U_DIALOG_vFill(pBitmap, 240, x0, y + 1, 2, bar.height);
  U_DIALOG_vFill(pBitmap, 240, x0, y + bar.inner + 3, width, 2);
  U_DIALOG_vFill(pBitmap, 242, x0 + 1, y + 1, width, 1);
  U_DIALOG_vFill(pBitmap, 242, x0 + 2, y + 2, width - 1, 1);
  U_DIALOG_vFill(pBitmap, 242, x0 + width - 2, y + 2, 1, bar.height - 3);
  U_DIALOG_vFill(pBitmap, 242, x0 + width - 1, y + 2, 1, bar.height - 2);
  // One line lands at y + 11, two lines at y + 48 and y + 14.
  for (U16 k = 0; k < n; k++)
    U_DIALOG_vLine(pBitmap, U_DIALOG_colorOf(32), x0 + (width - lines[k].u16WidthOfLine) / 2,
                   y + bar.inner + bar.offset + 5 - 23 - BAR_PITCH * k, f, &lines[k], BLOCK_LINE_BYTES);
}

// ---- notification bars ----

static void s_notificationFrame(BITMAP* b, S32 x0, S32 width, S32 body, S32 innerTop, S32 height, S32 outerRight)
{
  // The bar stands on row 0. The callers pass sizes that belong together: innerTop is body + 2,
  // outerRight body + 3 and height body + 4.
  U_DIALOG_vFill(b, 236, x0, 0, 2, height);
  U_DIALOG_vFill(b, 236, x0, innerTop, width, 2);
  U_DIALOG_vFill(b, 32, x0, height, width, 1);
  U_DIALOG_vFill(b, 237, x0 + 2, 2, width - 4, body);
  U_DIALOG_vFill(b, 238, x0 + 1, 0, width - 2, 1);
  U_DIALOG_vFill(b, 238, x0 + 2, 1, width - 2, 1);
  U_DIALOG_vFill(b, 238, b->pixels_wide - 2, 0, 1, innerTop);
  U_DIALOG_vFill(b, 238, b->pixels_wide - 1, 0, 1, outerRight);
}

void U_DIALOG_vDrawDialogGenericNotification(BITMAP* pBitmap, const char* pString)
{
  if (pBitmap == nullptr) return;
  const S32 x0 = (S32)T_SCREEN_SEAM_u32ReadoutOrigin(), width = pBitmap->pixels_wide - x0;
  const FONT_DEF* f = U_DIALOG_pBoldFont(17);
  LINEOFTEXT lines[MAX_LINES_OF_TEXT];
  const U16 n = U_DIALOG_u16ExtractTextIntoLines(pString, lines, f, (U16)(width > 30 ? width - 30 : 0), FALSE);
  const S32 b = n <= 1 ? 30 : BAR_PITCH * n + 8;
  const S32 innerTop = n <= 1 ? 32 : b + 2, height = n <= 1 ? 34 : b + 4, outerRight = n <= 1 ? 33 : b + 3;
  const S32 offset = n <= 1 ? -1 : -10;
  s_notificationFrame(pBitmap, x0, width, b, innerTop, height, outerRight);
  // The first line is the highest: y is 8 for a single line, 45 and 11 for two.
  for (U16 k = 0; k < n; k++)
    U_DIALOG_vLine(pBitmap, 0xFFFF, x0 + (width - lines[k].u16WidthOfLine) / 2,
                   innerTop + offset - 23 - BAR_PITCH * k, f, &lines[k], BLOCK_LINE_BYTES);
}

// The longest prefix of the text that fits the limit, its last three characters made "...".
static void s_fitWithEllipsis(const char* pString, const FONT_DEF* f, S32 limit, char* out, size_t outSize)
{
  const bool wide = U_WSTRING_bIsUnicodeLanguage();
  const size_t unit = wide ? 2 : 1;
  const size_t len = U_WSTRING_u32w_strlen(pString, FALSE) / unit;  // characters
  // Two bytes stay free for the terminator of a wide text: 512 bytes hold 255 wide or 510 narrow
  // characters.
  const size_t maxChars = (outSize - 2) / unit;
  auto widthOf = [&](size_t chars) {
    memcpy(out, pString, chars * unit);
    out[chars * unit] = 0, out[chars * unit + 1] = 0;
    return (S32)G_STRING_u32GetWidth(f, out);
  };
  // Starts from a guess of 50 characters, then grows while the text is narrower than the limit and
  // shrinks while it is wider, which saves measuring from the first character.
  size_t n = len < 50 ? len : 50;
  if (n > maxChars) n = maxChars;
  while (n < len && n < maxChars && widthOf(n) < limit) n++;
  while (n > 0 && widthOf(n) > limit) n--;
  // Needed when n is 0: the loops may have left one character in the buffer, or written nothing at
  // all.
  widthOf(n);
  if (n >= len || n < 3) return;
  // Replacing characters rather than adding dots keeps the text within the buffer. A wide
  // character is stored high byte first.
  for (size_t i = n - 3; i < n; i++) {
    if (wide) out[2 * i] = 0, out[2 * i + 1] = '.';
    else out[i] = '.';
  }
}

static const ICON* s_notificationIcon(INFO_ICON_TYPE e)
{
  switch (e) {
    case ICON_INCOMING_PHONE_CALL: return &Incoming_Call_icon;
    case ICON_MISSED_PHONE_CALL: return &Missed_Call_icon;
    case ICON_ATTACTMENT_MESSAGE: return &Message_Attachment_icon;
    default: return &Message_icon;
  }
}

void U_DIALOG_vDrawDialogGenericNotificationWithIcon(BITMAP* pBitmap, const char* pString, INFO_ICON_TYPE eIcon)
{
  if (eIcon == ICON_NULL) {
    U_DIALOG_vDrawDialogGenericNotification(pBitmap, pString);
    return;
  }
  if (pBitmap == nullptr || pString == nullptr) return;
  const S32 x0 = (S32)T_SCREEN_SEAM_u32ReadoutOrigin(), width = pBitmap->pixels_wide - x0;
  const FONT_DEF* f = U_DIALOG_pBoldFont(17);
  s_notificationFrame(pBitmap, x0, width, 30, 32, 34, 33);
  char text[512];
  // 51 is the text's start at 36 beside the message icons plus 15 free at the right.
  s_fitWithEllipsis(pString, f, width - 51, text, sizeof text);
  const ICON* icon = s_notificationIcon(eIcon);
  const S32 iw = (S32)G_ICON_u32GetWidth(icon), ih = (S32)G_ICON_u32GetHeight(icon);
  S32 x = x0 + (width - (S32)G_STRING_u32GetWidth(f, text)) / 2, ix = x0 + 9;
  // The icon is placed from x before x moves: with width 800, text 200 and icon 18, the icon goes
  // to 277 and the text to 305, ten pixels apart, both counted from x0.
  if (eIcon == ICON_INCOMING_PHONE_CALL || eIcon == ICON_MISSED_PHONE_CALL) ix = x - iw - 5, x += 5;
  else x = x0 + 36;
  const POINT at = {ix, 27 - ih};
  G_ICON_vPut(pBitmap, icon, &at);
  U_DIALOG_vText(pBitmap, 0xFFFF, x, 8, f, text);
}
