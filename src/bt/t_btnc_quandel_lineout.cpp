// The downriggers' line-out info box of the sonar views (158 x 94 pixels, anchor at its
// lower-left corner, y upward): the line out of the master and of every other downrigger of the
// controller's table, one to four, under the icon of its label.
#include <stdio.h>
#include <string.h>

#include <mutex>

#include "g_art.h"
#include "g_color.h"
#include "g_icon.h"
#include "g_line.h"
#include "g_truetype.h"
#include "h_database.h"
#include "t_btnc_quandel_int.h"
#include "t_info.h"
#include "t_info_seam.h"
#include "u_convert.h"
#include "u_view.h"
#include "u_wstring.h"

namespace {

// Draws the box from a private copy of the controller's table: it gathers up to four downriggers,
// picks a layout by their number and draws a label icon and a line out for each.
// T_BLUETOOTH_pcGetLineOut turns a depth item into display text, and T_BLUETOOTH_vDrawLineOutDepth
// places that text with its tenths. With one or two downriggers a title row holds the heading and
// the unit; three or four need the full height and have none. The renderer reaches the sonar views
// through the seam it is registered with at the end.
enum { BOX_W = 158, BOX_H = 94, TEXT_COLOUR = 35, LINE_COLOUR = 236, LINE_OUT_BYTES = 44 };

// Sizes not listed get the 44-pixel font.
const FONT_DEF* s_font(int size)
{
  const bool wide = U_WSTRING_bIsUnicodeLanguage() != FALSE;
  switch (size) {
    case 16: return wide ? arialuni_size16_font_def_ptr : myriad_pro_bold_size16_font_def_ptr;
    case 17: return wide ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
    case 21: return wide ? arialuni_size21_font_def_ptr : myriad_pro_bold_size21_font_def_ptr;
    case 26: return wide ? arialuni_size26_font_def_ptr : myriad_pro_bold_size26_font_def_ptr;
    default: return wide ? arialuni_size44_font_def_ptr : myriad_pro_bold_size44_font_def_ptr;
  }
}

void s_line(BITMAP* b, S32 x0, S32 y0, S32 x1, S32 y1)
{
  POINT p = {(PIXEL)x0, (PIXEL)y0}, q = {(PIXEL)x1, (PIXEL)y1};
  G_LINE_vDraw(b, gCOLOR_pcolColorTable[LINE_COLOUR], &p, &q);
}

// A line drawn twice: again one pixel along (dx, dy).
void s_double(BITMAP* b, S32 x0, S32 y0, S32 x1, S32 y1, S32 dx, S32 dy)
{
  s_line(b, x0, y0, x1, y1);
  s_line(b, x0 + dx, y0 + dy, x1 + dx, y1 + dy);
}

void s_text(BITMAP* b, const FONT_DEF* f, S32 x, S32 y, const char* text)
{
  POINT at = {(PIXEL)x, (PIXEL)y};
  G_STRING_vPut(b, gCOLOR_pcolColorTable[TEXT_COLOUR], &at, f, text);
}

S32 s_width(const FONT_DEF* f, const char* text) { return (S32)G_STRING_u32GetWidth(f, text); }

// An ASCII text in the language's string form (bounded).
void s_wide(const char* ascii, char* out, U32 size) { U_WSTRING_vAscii2Unicode(out, ascii, size - 2, FALSE); }

U32 s_fetch(FOURCHARID id, U32 dflt)
{
  U32 v = dflt;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(id, &v, &valid, nullptr) && valid ? v : dflt;
}

// A label outside 1 to 4 gets the first icon, so the index stays within the table.
const ICON* s_labelIcon(U32 label)
{
  static const ICON* const icons[4] = {&Pellor_Active_Menu_Icon_1, &Pellor_Active_Menu_Icon_2,
                                       &Pellor_Active_Menu_Icon_3, &Pellor_Active_Menu_Icon_4};
  return label >= 1 && label <= 4 ? icons[label - 1] : icons[0];
}

// The label digit (1..4) downrigger n carries, 1 for none.
U32 s_label(int n)
{
  // Turns the character into a number, '3' into 3, which the caller uses for both the icon and the
  // search for the carrier.
  const U32 l = T_BTNC_u32QuandelLabel(n);
  return l >= '1' && l <= '4' ? l - '0' : 1;
}

// Offsets from the lower left corner of the box. valueX is the right edge of the value with one or
// two downriggers and its middle with three or four.
struct Layout {
  S32 iconX, iconY, valueX, valueY;
};

}  // namespace

const char* T_BLUETOOTH_pcGetLineOut(FOURCHARID fcid)
{
  // The result lives in one buffer per thread, so a text is good until the same thread calls
  // again; a caller that needs two at once must copy the first.
  static thread_local char s_text[LINE_OUT_BYTES];
  const UNIT_TYPE unit = (UNIT_TYPE)s_fetch(FCC("YUDP"), U_FEET);
  F32 metres = 0.0f;
  BOOLEAN valid = FALSE;
  char ascii[LINE_OUT_BYTES];
  // A failed read, an invalid item and NaN all give dashes, so a missing depth is not mistaken for
  // 0.
  if (!H_DATABASE_bFetchFloat(fcid, &metres, &valid, nullptr) || !valid || metres != metres) {
    snprintf(ascii, sizeof ascii, "---");
  } else {
    // A line out slightly above the zero point reads as 0 instead of a negative depth.
    if (metres < 0.0f) metres = 0.0f;
    const double shown = dConvertFromInternal(metres, D_DEPTH, unit);
    // The limit is compared in metres even when fathoms are shown. In metres 99.5 prints "99.5"
    // and 99.6 prints "100"; in fathoms the decimal ends at about 54.4. Feet have no decimal.
    const bool tenths = metres <= 99.5f && (unit == U_FATHOMS || unit == U_METRES);
    snprintf(ascii, sizeof ascii, tenths ? "%.1f" : "%.0f", shown);
  }
  memset(s_text, 0, sizeof s_text);
  s_wide(ascii, s_text, sizeof s_text);
  return s_text;
}

void T_BLUETOOTH_vDrawLineOutDepth(BITMAP* pBitmap, const char* pcText, S32 x, S32 y, const FONT_DEF* pValueFont,
                                   const FONT_DEF* pTenthsFont, BOOLEAN bCentre)
{
  const U32 format = s_fetch(FCC("SFMT"), 0);
  char integer[LINE_OUT_BYTES + 2] = {};
  const char* tenths = nullptr;
  if (strlen(pcText) < LINE_OUT_BYTES && T_INFO_pSplitTenths(pcText, integer, &tenths, FALSE)) {
    // Format 2 draws the tenths as large as the value, format 1 in the smaller font. In other
    // formats they are left out without rounding, so 12.7 does not become 13.
    const FONT_DEF* tf = format == 2 ? pValueFont : pTenthsFont;
    const bool drawTenths = format == 1 || format == 2;
    const S32 wi = s_width(pValueFont, integer), wt = drawTenths ? s_width(tf, tenths) : 0;
    // x is the middle or the right edge of value and tenths together. With widths 30 and 10,
    // centring on 118 starts at 98 and ends at 138; right alignment at 154 starts at 114.
    S32 left = bCentre ? x - wi / 2 - wt / 2 : x - wi - wt;
    s_text(pBitmap, pValueFont, left, y, integer);
    if (drawTenths) s_text(pBitmap, tf, left + wi, y, tenths);
    return;
  }
  // Reached by text without tenths, such as whole numbers and the dashes.
  const S32 w = s_width(pValueFont, pcText);
  s_text(pBitmap, pValueFont, bCentre ? x - w / 2 : x - w, y, pcText);
}

void IBRF_vRenderPellorLineOutInfoBox(BITMAP* pBitmap, POINT* pptAnchor, int, U32)
{
  const S32 x = pptAnchor->x, y = pptAnchor->y;
  const INFO_BOX_STYLE style = U_VIEW_eCurrentView() == SONAR_PPI_DISPLAY_VIEW_PRIORITY
                                   ? IBS_ORNAX_DARK_GRAY_BAR
                                   : IBS_SEMITRANSPARENT_ORNAX_DARK_GRAY_BAR;
  T_INFO_vDrawInfoBar(pBitmap, BOX_W, BOX_H, x, y, style);
  jsonDeviceInfoArray table;
  // Drawing from a copy means the table's lock is not held meanwhile, and the number of rows
  // cannot change halfway.
  T_BTNC_vCopyQuandelDeviceTable(&table);
  bool titleRow = true;
  // With no controller ready or an empty table, one large row of dashes stands under the title.
  if (!U_QUANDEL_CONTROL_PROFILE_bReadyForCommand() || table.nSize <= 0) {
    char none[16] = {};
    s_wide("---", none, sizeof none);
    s_text(pBitmap, s_font(44), x + 153 - s_width(s_font(44), none), y + 4, none);
    s_double(pBitmap, x + 3, y + 63, x + 155, y + 63, 0, 1);
  } else {
    // the master first, then the table's other downriggers in its order
    int devices[4] = {jsonDeviceIdDownrigger1};
    int count = 1;
    // The bounds protect both arrays: the table is read no further than its size, and devices
    // takes four entries at most.
    for (int i = 0; i < table.nSize && i < jsonDeviceIdCount && count < 4; i++) {
      const int id = table.aDeviceInfo[i].eDeviceId;
      // The master is already in first place, so its own row is skipped, as are ids that are not
      // downriggers. A table of 1, 3, 2 gives 1, 3, 2 and a count of 3.
      if (id >= jsonDeviceIdDownrigger2 && id <= jsonDeviceIdDownrigger4) devices[count++] = id;
    }
    // Each layout has as many entries as its name says and is chosen by count - 1, which is at
    // least 0 because the master is counted from the start.
    static const Layout one[1] = {{5, 33, 154, 6}};
    static const Layout two[2] = {{5, 33, 75, 6}, {84, 33, 154, 6}};
    static const Layout three[3] = {{22, 69, 39, 51}, {102, 69, 118, 51}, {60, 16, 79, 3}};
    static const Layout four[4] = {{22, 69, 39, 51}, {102, 69, 118, 51}, {22, 19, 39, 3}, {102, 19, 118, 3}};
    static const Layout* const layouts[4] = {one, two, three, four};
    // The value font shrinks as more downriggers share the box.
    static const int sizes[4] = {26, 21, 17, 17};
    const Layout* at = layouts[count - 1];
    for (int p = 0; p < count; p++) {
      const U32 label = s_label(devices[p]);
      POINT iconAt = {(PIXEL)(x + at[p].iconX), (PIXEL)(y + at[p].iconY)};
      G_ICON_vPut(pBitmap, s_labelIcon(label), &iconAt);
      // The value is taken from the downrigger that carries the label, so number and icon belong
      // together.
      const jsonDeviceId carrier = U_QUANDEL_CONTROL_PROFILE_eGetDeviceIdFromLabel((QuandelDeviceLabel)('0' + label));
      char none[16] = {};
      s_wide("---", none, sizeof none);
      // Without a connected carrier the dashes are shown instead of the last stored depth.
      const char* text = carrier >= jsonDeviceIdDownrigger1 && U_QUANDEL_CONTROL_PROFILE_bDeviceConnected(carrier)
                             ? T_BLUETOOTH_pcGetLineOut(U_QUANDEL_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(FCC("RDLC"), carrier))
                             : none;
      // The text is drawn before the next round asks for another, as that would overwrite the
      // shared buffer.
      T_BLUETOOTH_vDrawLineOutDepth(pBitmap, text, x + at[p].valueX, y + at[p].valueY, s_font(sizes[count - 1]), s_font(17),
                                    count >= 3 ? TRUE : FALSE);
    }
    if (count <= 2) {
      s_double(pBitmap, x + 3, y + 63, x + 155, y + 63, 0, 1);
      if (count == 2) s_double(pBitmap, x + 79, y + 3, x + 79, y + 63, 1, 0);
    } else {
      titleRow = false;
      s_double(pBitmap, x + 3, y + 46, x + 155, y + 46, 0, 1);
      // With three downriggers the upright divider stops at the middle line, because the third is
      // centred across the lower half; with four it runs to the bottom.
      s_double(pBitmap, x + 79, y + 89, x + 79, count == 3 ? y + 46 : y + 3, 1, 0);
    }
  }
  if (!titleRow) return;
  char title[32] = {};
  s_wide("Line Out", title, sizeof title);
  // Text is placed by its lower edge, so taking the font's height off y + 91 keeps its top there
  // whichever font the language uses.
  s_text(pBitmap, s_font(16), x + 5, y + 91 - (S32)G_FONTS_u32GetCoreHeight(s_font(16)), title);
  const char* unitText = H_DATABASE_pcUnitsString(H_DATABASE_CurrentUnits(D_DEPTH), (U32)nCurrentLanguage());
  if (unitText == nullptr) unitText = "";
  // The unit is right-aligned at x + 154, and the two-pixel divider stands 4 and 5 pixels left of
  // it, moving with the width of the unit text.
  const S32 uw = s_width(s_font(17), unitText);
  const S32 ux = x + 154 - uw;
  s_text(pBitmap, s_font(17), ux, y + 97 - (S32)G_FONTS_u32GetCoreHeight(s_font(17)), unitText);
  s_line(pBitmap, ux - 4, y + 66, ux - 4, y + 92);
  s_line(pBitmap, ux - 5, y + 66, ux - 5, y + 92);
}

// The sonar views' readouts publish the box through their seam.
[[maybe_unused]] static const bool s_bLineOutInstalled = (T_INFO_SEAM_vSetLineOutBox(IBRF_vRenderPellorLineOutInfoBox), true);
