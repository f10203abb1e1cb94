// The start-up screens and the system status page. Coordinates count y upwards from the
// bottom row of the 800 x 480 screen.
#include "t_startup_screens.h"

#include <stdio.h>
#include <string.h>

#include "g_box.h"
#include "g_color.h"
#include "g_line.h"
#include "g_truetype.h"
#include "h_database.h"
#include "model.h"
#include "t_chart_data_seam.h"
#include "t_screen_seam.h"
#include "t_startup_edit.h"
#include "t_mmc_storage.h"
#include "t_movinand_seam.h"
#include "t_startup_bt_seam.h"
#include "u_dialog.h"
#include "u_wstring.h"
#include "version.h"

// Draws each start-up screen afresh: the draw function takes a snapshot from s_state, filled in by
// a registered reader, and fetches stored settings from the database as it goes. Texts exist in
// two forms, the one the language table holds and a narrow one used for composing; s_width and
// s_put widen narrow text when the language needs it. Small helpers hold the layout arithmetic and
// skip text without a font. The status page does not use the snapshot: it remembers transfers in
// static variables and gets a dynamic network address through callbacks set beforehand.
#define T27(s) U_WSTRING_TEXT27(s)

static const U32 MODEL_586 = 586, MODEL_587 = 587, TRANSDUCER_ICE = 27, JAPANESE = 22;
// 99 hours, 59 minutes and 59 seconds, the largest time that fits two digits for each part.
static const U32 MAX_BURN_IN_SECONDS = 359999;
static const COLOR BLACK = 0x0000, WHITE = 0xFFFF, PERSONAL_COLOR = 0xE600, WARNING = 0xFDC4;
static const COLOR SEA_DEEP = 0x0010, SEA_LIGHT = 0x1A7F, MENU_BG = 0x10A3, HIGHLIGHT = 0x3A08;
static const COLOR DIALOG_BG = 0x18E4, NOTE_BG = 0x2124, FRAME_LIGHT = 0xBDF7, FRAME_DARK = 0x4208;
static const COLOR PANEL_BG = 0x2945, TITLE_BG = 0x4A49, LEADER = 0x6B4D, BAR_FILL = 0x07E0;

static const ARRAY_OF_STRING_PTRS s_txtPressMenu = T27("Press MENU for Startup Options");
static const ARRAY_OF_STRING_PTRS s_txtPressRight = T27("Press Right Cursor Arrow to Select");
static const ARRAY_OF_STRING_PTRS s_txtStartupOptions = T27("Startup Options");
static const ARRAY_OF_STRING_PTRS s_txtNoTransducer = T27("Transducer not connected");
static const ARRAY_OF_STRING_PTRS s_txtWarning = T27("WARNING");
static const ARRAY_OF_STRING_PTRS Disclaimer_Paragraph_5 = T27(
    "All electronic chart data and features, from memory or third party digital media, are an aid to navigation "
    "designed to facilitate the use of authorized government charts, not to replace them.");
static const ARRAY_OF_STRING_PTRS Disclaimer_Paragraph_2 = T27(
    "Only official government charts and notices to mariners contain all of the current information needed for the "
    "safety of navigation, and the captain is responsible for their prudent use.");
static const ARRAY_OF_STRING_PTRS Japanese_Warning_2 = T27(
    "Only official government charts and notices to mariners contain all of the current information needed for the "
    "safety of navigation, and the captain is responsible for their prudent use.");
static const ARRAY_OF_STRING_PTRS s_txtPressExit = T27("Press EXIT to continue");
static const ARRAY_OF_STRING_PTRS s_txtDemoIn = T27("Demonstration mode in ## seconds");
static const ARRAY_OF_STRING_PTRS s_txtAttention = T27("Attention:");
static const ARRAY_OF_STRING_PTRS s_txtCurrentlyIn = T27("This unit is currently in:");
static const ARRAY_OF_STRING_PTRS s_txtQorMode = T27("QOR Mode");
static const ARRAY_OF_STRING_PTRS s_txtOpenWater = T27("Open Water");
static const ARRAY_OF_STRING_PTRS s_txtToOpenWater = T27("To switch to Open Water Mode,");
static const ARRAY_OF_STRING_PTRS s_txtSelectOpenWater = T27("please go to the Sonar Menu and select Open Water.");
static const ARRAY_OF_STRING_PTRS s_txtToQor = T27("To switch to QOR Mode,");
static const ARRAY_OF_STRING_PTRS s_txtSelectIce = T27("please go to the Sonar Menu and select Ice Fishing.");
static const ARRAY_OF_STRING_PTRS s_txtBurnIn = T27("Burn-In");

static STARTUP_SCREEN_READER s_pfnReader;

// ---- state and fonts ----

void T_STARTUP_SCREENS_vSetReader(STARTUP_SCREEN_READER pfnReader) { s_pfnReader = pfnReader; }

// The defaults are set before the reader runs, so without a reader, or for fields it leaves alone,
// the screens see the start-up state with the full splash and zero or null elsewhere.
static STARTUP_SCREEN_STATE s_state(void)
{
  STARTUP_SCREEN_STATE s = {};
  s.eState = STATE_STARTUP;
  s.bDisplayFullSplashScreen = TRUE;
  if (s_pfnReader) s_pfnReader(&s);
  return s;
}

// The result is in the form of the current language, wide in the Unicode ones, so it must not go
// to strlen, strstr or snprintf; s_narrow is for that.
static const char* s_text(DB_TEXT_TABLE t) { return t[nCurrentLanguage()]; }

// Texts composed here (numbers, names, addresses, a table text with a number put in) are made
// narrow and shown in the form the language draws: s_narrow gives a table text in narrow form,
// s_shown widens a narrow text in the Unicode languages. A few results stay valid at a time.
enum { SHOWN_BYTES = 256, SHOWN_SLOTS = 8 };
// Hands out the eight buffers in turn, per thread, so the ninth request overwrites the first. A
// result that must last longer has to be copied. The counter may wrap without upsetting the order,
// since 8 divides its range.
static char* s_slot(void)
{
  static thread_local char ring[SHOWN_SLOTS][SHOWN_BYTES];
  static thread_local unsigned next;
  return ring[next++ % SHOWN_SLOTS];
}

// Takes a slot only in a Unicode language; otherwise the table's own text is returned, so the
// result must be treated as read-only and possibly short-lived.
static const char* s_narrow(DB_TEXT_TABLE t)
{
  if (!U_WSTRING_bIsUnicodeLanguage()) return s_text(t);
  char* out = s_slot();
  U_WSTRING_vUnicode2Ascii(out, s_text(t), SHOWN_BYTES, FALSE);
  return out;
}

static const char* s_shown(const char* narrow)
{
  if (!U_WSTRING_bIsUnicodeLanguage()) return narrow;
  char* out = s_slot();
  U_WSTRING_vAscii2Unicode(out, narrow, SHOWN_BYTES, FALSE);
  return out;
}
static const FONT_DEF* s_bold(U32 size) { return G_TRUETYPE_pGetSizeEntry(size, TTF_STYLE_BOLD); }
static const FONT_DEF* s_regular(U32 size) { return G_TRUETYPE_pGetSizeEntry(size, TTF_STYLE_REGULAR); }
static S32 s_margin(void) { return U_WSTRING_bIsUnicodeLanguage() ? 40 : 20; }

// The fallback is loaded first and stays the answer if the fetch writes nothing; the fetch result
// itself is not looked at.
static U32 s_fetchU32(FOURCHARID id, U32 fallback)
{
  U32 v = fallback;
  H_DATABASE_bFetchU32(id, &v, nullptr, nullptr);
  return v;
}

// ---- drawing helpers ----

static void s_fill(BITMAP* b, COLOR c, S32 x, S32 y, S32 w, S32 h)
{
  // Sizes are cast to unsigned below, so a width of -1 would turn into 4294967295. Callers may
  // therefore pass a computed size of zero or less, as an empty progress bar does.
  if (w <= 0 || h <= 0) return;
  POINT at = {(PIXEL)x, (PIXEL)y};
  G_BOX_vDrawFilled(b, c, &at, (U32)w, (U32)h);
}

static void s_clear(BITMAP* b, COLOR c) { s_fill(b, c, 0, 0, b->pixels_wide, b->pixels_high); }

static void s_line(BITMAP* b, COLOR c, S32 x0, S32 y0, S32 x1, S32 y1)
{
  POINT a = {(PIXEL)x0, (PIXEL)y0}, e = {(PIXEL)x1, (PIXEL)y1};
  G_LINE_vDraw(b, c, &a, &e);
}

// The language can turn wide while a screen is drawn (the stored language arrives during the
// splash): a text made narrow just before is widened again at the moment it is measured or put.
static const char* s_now(const char* text)
{
  // The first byte decides: in a Unicode language a nonzero one is taken as narrow and widened, a
  // zero one is passed on as already wide or empty. This lets callers hand over text in either
  // form.
  return U_WSTRING_bIsUnicodeLanguage() && text[0] != 0 ? s_shown(text) : text;
}

// A missing font measures as 0, which matches s_put drawing nothing, so the layout sums still work
// without one.
static S32 s_width(const char* text, const FONT_DEF* f) { return f ? (S32)G_TRUETYPE_M_u32GetWidth(s_now(text), f) : 0; }

static void s_put(BITMAP* b, const char* text, S32 x, S32 y, const FONT_DEF* f, COLOR c)
{
  if (!f) return;
  POINT at = {(PIXEL)x, (PIXEL)y};
  G_TRUETYPE_M_vPut(b, s_now(text), &at, c, f);
}

static void s_centred(BITMAP* b, const char* text, S32 y, const FONT_DEF* f, COLOR c)
{
  // On an 800 pixel bitmap a text 300 wide starts at 250. A text wider than the bitmap gets a
  // negative start and overhangs both sides equally.
  s_put(b, text, (b->pixels_wide - s_width(text, f)) / 2, y, f, c);
}

static void s_right(BITMAP* b, const char* text, S32 xRight, S32 y, const FONT_DEF* f, COLOR c)
{
  s_put(b, text, xRight - s_width(text, f), y, f, c);
}

// A one-pixel bevel: light on the top and left, dark on the bottom and right.
static void s_bevel(BITMAP* b, S32 x, S32 y, S32 w, S32 h, BOOLEAN raised)
{
  // Swapping the two colours turns a raised edge into a sunken one. As y counts upwards, y + h - 1
  // is the top row. The second colour is drawn last and so takes the top right and bottom left
  // corners, where the lines meet.
  const COLOR hi = raised ? FRAME_LIGHT : FRAME_DARK, lo = raised ? FRAME_DARK : FRAME_LIGHT;
  s_line(b, hi, x, y + h - 1, x + w - 1, y + h - 1);
  s_line(b, hi, x, y, x, y + h - 1);
  s_line(b, lo, x, y, x + w - 1, y);
  s_line(b, lo, x + w - 1, y, x + w - 1, y + h - 1);
}

// Two nested bevelled frames, the outer raised and the inner sunken.
static void s_doubleFrame(BITMAP* b, S32 x, S32 y, S32 w, S32 h)
{
  s_bevel(b, x, y, w, h, TRUE);
  s_bevel(b, x + 3, y + 3, w - 6, h - 6, FALSE);
}

static void s_roundedFrame(BITMAP* b, S32 x, S32 y, S32 w, S32 h)
{
  POINT at = {(PIXEL)x, (PIXEL)y};
  G_BOX_vDrawRounded(b, FRAME_LIGHT, &at, (U32)w, (U32)h, 8);
}

// Returns the height of the block. A null bitmap measures without drawing, but then w must be
// given, because a negative w reads the width from the bitmap.
static U32 s_block(BITMAP* b, const char* text, S32 y, const FONT_DEF* f, COLOR bg, COLOR fg, S32 x = 0, S32 w = -1)
{
  const POINT at = {(PIXEL)x, (PIXEL)y};
  return U_DIALOG_u32DrawMessageBlock(b, text, f, 0, JUSTIFICATION_CENTER, JUSTIFICATION_BOTTOM, &at,
                                      (U32)(w < 0 ? b->pixels_wide : w), bg, fg);
}

// ---- splash screen ----

// The start-up picture: open water under a lighter sky band.
static void s_startupPicture(BITMAP* b)
{
  const S32 h = b->pixels_high;
  for (S32 y = 0; y < h; y += 8) {
    // For a height of 480 the last band starts at 472 and gives t = 30: red 7, green 45, blue 31
    // in the 5-6-5 colour. Blue is then at the limit of its five bits, so a steeper ramp would
    // spill into green.
    const U32 t = (U32)(y * 31 / (h > 1 ? h : 1));
    s_fill(b, (COLOR)((t / 4) << 11 | (t * 3 / 2 & 63) << 5 | (16 + t / 2)), 0, y, b->pixels_wide, 8);
  }
  // Covers the lowest bands with the water, then lays a two-pixel horizon over its upper edge; the
  // order matters, as the fills overlap.
  s_fill(b, SEA_DEEP, 0, 0, b->pixels_wide, 120);
  s_fill(b, SEA_LIGHT, 0, 118, b->pixels_wide, 2);
}

static void s_modelPicture(BITMAP* b, U32 model)
{
  const FONT_DEF* f = s_bold(44);
  const char* name = MODEL_pcFetchModelText(MODEL_eFromU32(model));
  const S32 h = f ? (S32)G_FONTS_u32GetHeight(f) : 0;
  // Subtracting the font height puts the top of the name at 221 whatever the font's size.
  s_centred(b, s_shown(name), 221 - h, f, WHITE);
}

// Splits the text at the character with code 3 into at most four lines and returns their number.
// Lines over 63 bytes are cut and anything after the fourth is dropped. Two separators in a row
// give an empty line, while one at the very end adds none. Null or empty text gives 0, and the
// entries beyond the count are not written.
U32 T_STARTUP_SCREENS_u32PersonalLines(const char* pcText, char aLines[4][64])
{
  U32 n = 0;
  const char* p = pcText ? pcText : "";
  while (n < 4 && *p) {
    const char* end = strchr(p, 3);
    const size_t len = end ? (size_t)(end - p) : strlen(p);
    const size_t keep = len < 63 ? len : 63;
    memcpy(aLines[n], p, keep);
    aLines[n][keep] = 0;
    ++n;
    if (!end) break;
    p = end + 1;
  }
  return n;
}

static void s_personalText(BITMAP* b, const char* text)
{
  char lines[4][64];
  const U32 n = T_STARTUP_SCREENS_u32PersonalLines(text, lines);
  const FONT_DEF* f = s_bold(17);
  if (n == 0 || !f) return;
  // Keeps the block of lines centred at one height for any count. With a line height of 20, two
  // lines give centre 398 and top 418, so they are put at 398 and 378.
  const S32 lh = (S32)G_FONTS_u32GetHeight(f), centre = 418 - lh, top = centre + (S32)n * lh / 2;
  for (U32 i = 0; i < n; ++i) s_centred(b, s_shown(lines[i]), top - (S32)(i + 1) * lh, f, PERSONAL_COLOR);
}

void T_STARTUP_vDisplaySplashScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  const STARTUP_SCREEN_STATE s = s_state();
  // With the full splash switched off, the picture is still drawn at the point of sale; in the
  // other states the window is left untouched.
  if (!s.bDisplayFullSplashScreen && s.eState != STATE_POINT_OF_SALE) return;
  s_startupPicture(pBitmap);
  U32 lang = 0, model = 0;
  // The language value is not used, only whether it can be read. The background is already drawn
  // by then, so a unit whose settings cannot be read yet, or whose model is not one of the two,
  // shows the bare picture and does not reach the start of the sonar devices.
  if (!H_DATABASE_bFetchU32(FCC("SLNG"), &lang, nullptr, nullptr)) return;
  if (!H_DATABASE_bFetchU32(FCC("SMDL"), &model, nullptr, nullptr)) return;
  if (model != MODEL_586 && model != MODEL_587) return;
  s_modelPicture(pBitmap, model);
  T_SCREEN_SEAM_vStartSonarDevices();  // the sonar devices come up with the first drawing
  // without the full content the block is measured, not drawn, for the mark's height
  U32 blockHeight = 0;
  if (s.bDisplayFullSplashScreen) {
    blockHeight = s_block(pBitmap, s_text(s_txtPressMenu), 30, s_bold(14), BLACK, WHITE);
    s_personalText(pBitmap, s.pcPersonalString);
  } else {
    // The width is passed explicitly because s_block cannot take it from a null bitmap.
    blockHeight = s_block(nullptr, s_text(s_txtPressMenu), 30, s_bold(14), BLACK, WHITE, 0, pBitmap->pixels_wide);
  }
  if (MODEL_bInternationalModel2())
    s_right(pBitmap, s_shown("B"), pBitmap->s32ClipRight, (S32)blockHeight + 1, s_bold(17), WHITE);
}

// ---- start-up options ----

// The cursor keys: a pad with the right arrow lit.
static void s_cursorPicture(BITMAP* b, S32 x, S32 y)
{
  s_fill(b, FRAME_DARK, x, y, 40, 40);
  s_bevel(b, x, y, 40, 40, TRUE);
  // Ten upright lines shrink from the span 10 to 30 at the left to 19 to 21 at the right, which
  // makes a solid triangle pointing right.
  for (S32 i = 0; i < 10; ++i) s_line(b, WHITE, x + 15 + i, y + 10 + i, x + 15 + i, y + 30 - i);
}

// The box is sized from the widest entry, so all entries are measured before anything in it is
// drawn. Entries may be null: they are not measured or written, but keep their row.
void T_STARTUP_vDisplayStartupMenu(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  const STARTUP_SCREEN_STATE s = s_state();
  const S32 W = pBitmap->pixels_wide, H = pBitmap->pixels_high;
  s_clear(pBitmap, MENU_BG);
  s_cursorPicture(pBitmap, s_margin(), H - 60);
  s_centred(pBitmap, s_text(s_txtPressRight), H - 45, s_bold(19), WHITE);
  const FONT_DEF* f = s_bold(26);
  S32 widest = 0;
  for (DB_TEXT_TABLE t : s.apMenuText)
    if (t && s_width(s_text(t), f) > widest) widest = s_width(s_text(t), f);
  // A widest text of 200 pixels gives a box of 372, starting at 214 on an 800 pixel screen. The
  // limit to the screen width keeps boxX from going negative with long translations.
  S32 boxW = widest * 3 / 2 + 72;
  if (boxW > W) boxW = W;
  const S32 boxH = 54 * 3 + 70, boxX = (W - boxW) / 2, boxY = (H - boxH) / 2 - 20;
  s_fill(pBitmap, DIALOG_BG, boxX, boxY, boxW, boxH);
  s_doubleFrame(pBitmap, boxX, boxY, boxW, boxH);
  s_centred(pBitmap, s_text(s_txtStartupOptions), boxY + boxH - 40, s_bold(21), WHITE);
  for (S32 i = 0; i < 3; ++i) {
    // Rows count down from the top of the box. At a height of 480 the box spans 104 to 336, so the
    // three rows start at 226, 172 and 118, the last one 14 pixels above the lower edge.
    const S32 barY = boxY + boxH - 56 - 54 * (i + 1);
    // The bar is filled before the text is put, or it would cover the selected entry.
    if (i == s.s32MenuLine) s_fill(pBitmap, HIGHLIGHT, boxX + 8, barY, boxW - 16, 54);
    if (s.apMenuText[i]) s_centred(pBitmap, s_text(s.apMenuText[i]), barY + 17, f, WHITE);
  }
  // The warning is left out when the ice transducer is the one selected, even if none is reported
  // as connected.
  if (!s.bTransducerConnected && s_fetchU32(FCC("SSTS"), 0) != TRANSDUCER_ICE)
    s_put(pBitmap, s_text(s_txtNoTransducer), 266, 404, s_bold(19), WARNING);
}

// ---- chart disclaimer ----

static void s_paragraphAt(BITMAP* b, const char* text, S32 yBottom, const FONT_DEF* f, S32 boxW)
{
  const POINT at = {(PIXEL)((b->pixels_wide - boxW) / 2), (PIXEL)yBottom};
  U_DIALOG_u32DrawMessageBlock(b, text, f, 0, JUSTIFICATION_CENTER, JUSTIFICATION_BOTTOM, &at, (U32)boxW, DIALOG_BG,
                               WHITE);
}

void T_STARTUP_vDisplayDisclaimer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  const STARTUP_SCREEN_STATE s = s_state();
  const S32 W = pBitmap->pixels_wide, H = pBitmap->pixels_high;
  const BOOLEAN wide = U_WSTRING_bIsUnicodeLanguage();
  s_clear(pBitmap, DIALOG_BG);
  // State 2 leaves just the cleared background, so the previous picture is wiped but no text
  // appears.
  if (s.eDisclaimerState == 2) return;
  const S32 inset = wide ? 20 : 10;
  s_roundedFrame(pBitmap, 0, 0, W, H);
  s_roundedFrame(pBitmap, inset, inset, W - 2 * inset, H - 2 * inset);
  s_block(pBitmap, s_text(s_txtWarning), 394, s_bold(26), DIALOG_BG, WARNING, inset + 2, W - 2 * inset - 4);
  const FONT_DEF* f = s_regular(17);
  const S32 boxW = W - (wide ? 120 : 60);
  s_paragraphAt(pBitmap, s_text(Disclaimer_Paragraph_5), 271, f, boxW);
  const char* second = (U32)nCurrentLanguage() == JAPANESE ? s_text(Japanese_Warning_2) : s_text(Disclaimer_Paragraph_2);
  LINEOFTEXT lines[MAX_LINES_OF_TEXT];
  // The lines are counted with the same font and width as the drawing uses, because blocks are
  // placed by their bottom. Three lines of 20 pixels put the bottom at 138, so the paragraph's top
  // stays at 198 however many lines the translation takes.
  const S32 n = U_DIALOG_u16ExtractTextIntoLines(second, lines, f, (U16)boxW, FALSE);
  const S32 lh = f ? (S32)G_FONTS_u32GetHeight(f) : 0;
  s_paragraphAt(pBitmap, second, 198 - n * lh, f, boxW);
  s_block(pBitmap, s_text(s_txtPressExit), 30, s_bold(19), DIALOG_BG, WHITE, inset + 2, W - 2 * inset - 4);
  if (s_fetchU32(FCC("SSTS"), 0) == TRANSDUCER_ICE && s.eState == STATE_PRE_POINT_OF_SALE) {
    // Twelve bytes hold the longest int, a sign with ten digits, and the closing zero.
    char text[80], count[12];
    snprintf(count, sizeof count, "%d", s.nDemoModeCounter);
    // The template is searched and cut in narrow form, since the zero bytes in wide text would end
    // the C string functions early. With the counter at 15 the result is "Demonstration mode in 15
    // seconds"; a translation without the ## mark is shown unchanged.
    const char* tmpl = s_narrow(s_txtDemoIn);
    const char* hash = strstr(tmpl, "##");
    if (hash) snprintf(text, sizeof text, "%.*s%s%s", (int)(hash - tmpl), tmpl, count, hash + 2);
    else snprintf(text, sizeof text, "%s", tmpl);
    const FONT_DEF* df = s_bold(19);
    s_centred(pBitmap, s_shown(text), H - 5 - (df ? (S32)G_FONTS_u32GetHeight(df) : 0), df, WARNING);
  }
}

// ---- ice-fishing note ----

void T_STARTUP_vDisplayIceNotification(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  const STARTUP_SCREEN_STATE s = s_state();
  s_clear(pBitmap, NOTE_BG);
  s_block(pBitmap, s_text(s_txtAttention), 394, s_bold(26), NOTE_BG, WARNING);
  s_centred(pBitmap, s_text(s_txtCurrentlyIn), 288, s_bold(17), WHITE);
  // The same flag picks the text in all three lines, so the mode named here and the instructions
  // for leaving it always agree.
  s_centred(pBitmap, s_text(s.bIceMode ? s_txtQorMode : s_txtOpenWater), 230, s_bold(21), WHITE);
  s_centred(pBitmap, s_text(s.bIceMode ? s_txtToOpenWater : s_txtToQor), 185, s_bold(17), WHITE);
  s_centred(pBitmap, s_text(s.bIceMode ? s_txtSelectOpenWater : s_txtSelectIce), 157, s_bold(17), WHITE);
  s_block(pBitmap, s_text(s_txtPressExit), 30, s_bold(19), NOTE_BG, WHITE);
}

// ---- transducer banner ----

void T_STARTUP_SCREENS_vFormatRunningTime(char* pBuffer, U32 u32Size, long lSeconds)
{
  // Clamping at both ends keeps the width constant, so a clock set back shows zero. 3725 seconds
  // become " 01:02:05 ", ten characters with the blanks, and the buffer needs eleven bytes.
  if (lSeconds < 0) lSeconds = 0;
  if (lSeconds > (long)MAX_BURN_IN_SECONDS) lSeconds = MAX_BURN_IN_SECONDS;
  snprintf(pBuffer, u32Size, " %02ld:%02ld:%02ld ", lSeconds / 3600, lSeconds / 60 % 60, lSeconds % 60);
}

void T_STARTUP_vDrawTransducerNotDetected(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  const STARTUP_SCREEN_STATE s = s_state();
  // Outside burn-in this is the plain alarm; during burn-in the same window shows the storage
  // state and the elapsed time instead.
  if (s.eState != STATE_BURN_IN) {
    U_DIALOG_vDrawDialogAlarm(pBitmap, s_text(s_txtNoTransducer));
    return;
  }
  char text[56], running[16] = "";
  // A start time of 0 means the timer has not been started, and the time is left blank rather than
  // counted from the epoch.
  if (s.tBurnInTimerStart)
    T_STARTUP_SCREENS_vFormatRunningTime(running, sizeof running, (long)(time(nullptr) - s.tBurnInTimerStart));
  snprintf(text, sizeof text, "%s\\n \\n %s\\n %s", s_narrow(s_txtBurnIn),
           T_MOVINAND_SEAM_pcStateText(T_MOVINAND_SEAM_eState(0)), running);
  U_DIALOG_vDrawDialog(pBitmap, s_shown(text), s_bold(19), nullptr, nullptr, JUSTIFICATION_CENTER,
                       s.bSystemStarted ? JUSTIFICATION_CENTER : JUSTIFICATION_SCREEN_CENTER);
}

// ---- system status page ----

static const ARRAY_OF_STRING_PTRS s_txtSystemStatus = T27("System Status");
static const ARRAY_OF_STRING_PTRS s_txtMapTransfer = T27("Map Transfer");
static const ARRAY_OF_STRING_PTRS s_txtSoftwareTransfer = T27("Software Transfer");
static const ARRAY_OF_STRING_PTRS s_txtInternal = T27("Internal");
static const ARRAY_OF_STRING_PTRS s_txtSdCard1 = T27("SD Card 1");
static const ARRAY_OF_STRING_PTRS s_txtSdCard2 = T27("SD Card 2");
static const ARRAY_OF_STRING_PTRS s_txtFailed = T27("Failed");
static const ARRAY_OF_STRING_PTRS s_txtComplete = T27("Complete");
static const ARRAY_OF_STRING_PTRS s_txtMacAddress = T27("MAC Address");
static const ARRAY_OF_STRING_PTRS s_txtIpAddress = T27("IP Address");
static const ARRAY_OF_STRING_PTRS s_txtTotalTime = T27("Total Time");
static const ARRAY_OF_STRING_PTRS s_txtHrs = T27("hrs");
static const ARRAY_OF_STRING_PTRS s_txtVoltage = T27("Voltage");
static const ARRAY_OF_STRING_PTRS s_txtVolt = T27("V");
static const ARRAY_OF_STRING_PTRS s_txtBasemap = T27("Veltrane Basemap");
static const ARRAY_OF_STRING_PTRS s_txtSoftwareVersion = T27("Software Version");
static const ARRAY_OF_STRING_PTRS s_txtModel = T27("Model");
static const ARRAY_OF_STRING_PTRS s_txtSerialNumber = T27("Serial Number");
static const ARRAY_OF_STRING_PTRS s_txtSelfTest = T27("Self Test");
static const ARRAY_OF_STRING_PTRS s_txtPassed = T27("Passed");

static const S32 VALUE_RIGHT = 769, TITLE_BAR = 38;

// Once a transfer has been seen its line stays until the unit restarts.
static U32 s_u32DownloadProgressBarToShow;
static S32 s_s32MapDownloadStorageLocation = -1;
// Until a transfer has been seen, -1 stands for no card; for software the same negative value
// reads as the internal store.
static S32 s_s32SoftwareDownloadStorageLocation = -1;

// Three things must hold: the fetch succeeds, the value is marked valid and it is true. A flag
// that is absent or stale thus counts as no transfer.
static BOOLEAN s_fetchTrue(FOURCHARID id)
{
  BOOLEAN v = FALSE, valid = FALSE;
  return H_DATABASE_bFetchBoolean(id, &v, &valid, nullptr) && valid && v;
}

// Polls the two transfer flags at each drawing. The software flag is tested second, so it wins if
// both are set. Nothing here clears the choice, which is why the line remains after the flags
// drop.
static void s_transferState(void)
{
  if (s_fetchTrue(FCC("DCIP"))) {
    s_u32DownloadProgressBarToShow = 1;
    T_MMC_vPlotvaultDevice(&s_s32MapDownloadStorageLocation);
  }
  if (s_fetchTrue(FCC("DLIP"))) {
    s_u32DownloadProgressBarToShow = 2;
    s_s32SoftwareDownloadStorageLocation = T_STARTUP_s32BtSoftwareStorage();
  }
}

// Label (as drawn) at the left margin, a leader line, the value (narrow) right-aligned.
static void s_statusLine(BITMAP* b, S32 x0, S32 y, const char* label, const char* narrowValue)
{
  const char* value = s_shown(narrowValue);
  const FONT_DEF* f = s_bold(17);
  s_put(b, label, x0 + 21, y, f, WHITE);
  // With x0 at 400, a label 100 wide and a value 120 wide, the leader runs from 527 to 643. If the
  // two texts meet or overlap, the test below leaves it out.
  const S32 labelEnd = x0 + 21 + s_width(label, f) + 6, valueStart = VALUE_RIGHT - s_width(value, f) - 6;
  if (valueStart > labelEnd) s_line(b, LEADER, labelEnd, y + 4, valueStart, y + 4);
  s_right(b, value, VALUE_RIGHT, y, f, WHITE);
}

// A software transfer goes to a card (0, 1) or, negative, to the internal store; a chart
// transfer to a card, none when negative.
static const char* s_cardText(S32 storage, BOOLEAN software)
{
  if (software && storage < 0) return s_narrow(s_txtInternal);
  if (storage < 0) return "";
  return s_narrow(storage == 0 ? s_txtSdCard1 : s_txtSdCard2);
}

// The transfer icon: a small arrow into a tray.
static void s_transferIcon(BITMAP* b, S32 x, S32 y)
{
  s_fill(b, WHITE, x, y, 18, 3);
  s_fill(b, WHITE, x + 7, y + 6, 4, 12);
  // The lines get shorter as y falls, from 12 pixels across to 2, so the arrow head points down
  // into the tray.
  for (S32 i = 0; i < 6; ++i) s_line(b, WHITE, x + 3 + i, y + 10 - i, x + 15 - i, y + 10 - i);
}

static void s_transferLine(BITMAP* b, S32 x0, S32 y)
{
  const BOOLEAN software = s_u32DownloadProgressBarToShow == 2;
  const FONT_DEF* f = s_bold(17);
  char label[96];
  const S32 storage = software ? s_s32SoftwareDownloadStorageLocation : s_s32MapDownloadStorageLocation;
  const char* card = s_cardText(storage, software);
  // Copies the pieces into label before the loop below, which may use up many slots of the text
  // ring and overwrite the one card points to. The brackets appear only when there is a card to
  // name.
  snprintf(label, sizeof label, "%s%s%s%s%s%s", s_narrow(software ? s_txtSoftwareTransfer : s_txtMapTransfer),
           *card ? " (" : "", card, *card ? ")" : "", software ? " " : "", software ? T_STARTUP_pcBtSoftwareModel() : "");
  // the product name is shortened to leave room for the bar
  while (strlen(label) > 0 && s_width(s_shown(label), f) > 380) label[strlen(label) - 1] = 0;
  s_transferIcon(b, x0 + 21, y);
  s_put(b, s_shown(label), x0 + 45, y, f, WHITE);
  F32 pct = 0;
  H_DATABASE_bFetchFloat(FCC("DLPC"), &pct, nullptr, nullptr);
  // Failure is tested first, so a failed transfer shows neither a bar nor "Complete", whatever
  // percentage was last stored. A percentage that was never stored counts as 0 and draws an empty
  // bar.
  if (s_fetchTrue(FCC("DLTF"))) {
    s_right(b, s_text(s_txtFailed), VALUE_RIGHT, y, f, WARNING);
  } else if (pct < 100.0f) {
    const S32 barW = 200, x = VALUE_RIGHT - barW;
    s_bevel(b, x, y - 2, barW, 20, FALSE);
    // The bar fills 196 pixels inside its frame, so 45 percent gives 88. Negative values are taken
    // as 0, and s_fill then draws nothing.
    s_fill(b, BAR_FILL, x + 2, y, (S32)((barW - 4) * (pct < 0 ? 0 : pct) / 100.0f), 16);
  } else {
    s_right(b, s_text(s_txtComplete), VALUE_RIGHT, y, f, WHITE);
  }
}

static STARTUP_SCREEN_NETWORK s_network = {nullptr, nullptr, nullptr};

// Copies the structure, so the caller need not keep it, though the functions it names must stay
// callable. Null removes all three callbacks, and the page then shows the stored static address.
void T_STARTUP_SCREENS_vSetNetwork(const STARTUP_SCREEN_NETWORK* pNetwork)
{
  s_network = pNetwork ? *pNetwork : STARTUP_SCREEN_NETWORK{nullptr, nullptr, nullptr};
}

static void s_ipAddress(char* out, U32 size)
{
  if (!s_network.pfIsDynamic || !s_network.pfIsDynamic()) {
    T_STARTUP_EDIT_vFormatAddress(out, size, s_fetchU32(FCC("SIPA"), 0));
    return;
  }
  // A dynamic address that has not arrived yet shows as dashes, so it cannot be mistaken for a
  // stored one.
  if (!s_network.pfIsAddressReady || !s_network.pfIsAddressReady()) {
    snprintf(out, size, "-----");
    return;
  }
  char text[16] = "0.0.0.0";
  if (s_network.pfGetIPAddress) s_network.pfGetIPAddress(text);
  snprintf(out, size, "%s", text);
}

// A part of the serial number the factory never stored (all ones) shows as 0.
static unsigned s_serialPart(FOURCHARID id)
{
  const U32 v = s_fetchU32(id, 0);
  return v == 0xFFFFFFFFu ? 0u : (unsigned)v;
}

void T_STARTUP_SCREENS_vFormatSerialNumber(char* out, U32 size)
{
  U32 edu = 0;
  // A missing or never stored first part makes the whole number unknown, while the other two parts
  // fall back to 0 on their own.
  if (!H_DATABASE_bFetchU32(FCC("SEDU"), &edu, nullptr, nullptr) || edu == 0xFFFFFFFFu) {
    snprintf(out, size, "-----");
    return;
  }
  // Zero padding keeps the parts in fixed places: 1234, 7 and 56 give "01234070056". The widths
  // are minimums, so a larger part would lengthen the number and shift what follows.
  snprintf(out, size, "%05u%02u%04u", (unsigned)edu, s_serialPart(FCC("SEIU")), s_serialPart(FCC("SENU")));
}

void T_STARTUP_vDrawSelfTestView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  // Must come before the layout, as it decides whether there is a transfer line and so how far
  // apart the rows are.
  s_transferState();
  const S32 x0 = (S32)T_SCREEN_SEAM_u32ReadoutOrigin(), W = 800 - x0, H = pBitmap->pixels_high;
  s_fill(pBitmap, PANEL_BG, x0, 0, W, H);
  s_bevel(pBitmap, x0 + 2, 2, W - 4, H - 4, TRUE);
  s_fill(pBitmap, TITLE_BG, x0 + 4, H - 4 - TITLE_BAR, W - 8, TITLE_BAR);
  const FONT_DEF* title = s_bold(19);
  s_put(pBitmap, s_text(s_txtSystemStatus), x0 + (W - s_width(s_text(s_txtSystemStatus), title)) / 2, 452, title, WHITE);

  // Rows are stacked upwards from 27. Nine rows 45 apart end at 387, and so do ten rows 40 apart
  // when the transfer line is added, which keeps both layouts below the title bar. Another row
  // needs new steps.
  const S32 step = s_u32DownloadProgressBarToShow ? 40 : 45;
  S32 y = 27;
  char value[64];
  if (s_u32DownloadProgressBarToShow) {
    s_transferLine(pBitmap, x0, y);
    y += step;
  }
  T_STARTUP_EDIT_vFormatMACAddress(value, sizeof value);
  s_statusLine(pBitmap, x0, y, s_text(s_txtMacAddress), value);
  y += step;
  s_ipAddress(value, sizeof value);
  s_statusLine(pBitmap, x0, y, s_text(s_txtIpAddress), value);
  y += step;
  // The stored seconds are divided as whole numbers, so a started hour is not counted: 7199 shows
  // as 1. The unit is taken in narrow form because s_statusLine expects a narrow value.
  snprintf(value, sizeof value, "%u %s", (unsigned)(s_fetchU32(FCC("SAGE"), 0) / 3600), s_narrow(s_txtHrs));
  s_statusLine(pBitmap, x0, y, s_text(s_txtTotalTime), value);
  y += step;
  F32 volts = 0;
  H_DATABASE_bFetchFloat(FCC("IVLT"), &volts, nullptr, nullptr);
  snprintf(value, sizeof value, "%0.1f %s", (double)volts, s_narrow(s_txtVolt));
  s_statusLine(pBitmap, x0, y, s_text(s_txtVoltage), value);
  y += step;
  char label[64];
  const U32 version = T_CHART_DATA_SEAM_u32CurrentVersionNumber();
  // Versions 0 and 1 show the name without a number.
  if (version >= 2) snprintf(label, sizeof label, "%s %u ", s_narrow(s_txtBasemap), (unsigned)version);
  else snprintf(label, sizeof label, "%s", s_narrow(s_txtBasemap));
  const char* number = T_CHART_DATA_SEAM_pcCurrentSoftwareNumber();
  // This label was composed in narrow form and has to be widened here, unlike the labels taken
  // straight from the table. A null number shows as dashes.
  s_statusLine(pBitmap, x0, y, s_shown(label), number ? number : "----");
  y += step;
  s_statusLine(pBitmap, x0, y, s_text(s_txtSoftwareVersion), VERSION_pversion_infoGetCurrentVersion()->version);
  y += step;
  s_statusLine(pBitmap, x0, y, s_text(s_txtModel), MODEL_pcFetchModelText(MODEL_eFromU32(s_fetchU32(FCC("SMDL"), 0))));
  y += step;
  T_STARTUP_SCREENS_vFormatSerialNumber(value, sizeof value);
  s_statusLine(pBitmap, x0, y, s_text(s_txtSerialNumber), value);
  y += step;
  s_statusLine(pBitmap, x0, y, s_text(s_txtSelfTest), s_narrow(s_txtPassed));
}
