// The data box of the downriggers' tabbed menu (171 pixels high under the menu, y upward): the
// target downrigger's line out in large digits on the left, and on the right a panel for what
// it does (moving up or down, cycling, bottom tracking, going to a preset) or its battery.
#include <stdio.h>
#include <string.h>

#include <atomic>

#include "g_art.h"
#include "g_box.h"
#include "g_color.h"
#include "g_icon.h"
#include "g_line.h"
#include "g_truetype.h"
#include "h_database.h"
#include "h_tick.h"
#include "t_btnc_quandel_int.h"
#include "t_info.h"
#include "u_convert.h"
#include "u_wstring.h"

namespace {

// Draws the box from the top down in T_BTNC_vDrawMenuDatabox: frame and dividers first, then the
// line out on the left, then one right-hand panel chosen by the operating mode. The panels take u
// as the left edge of the right half, t as the top of the box and h as half the width, and since y
// grows upward they subtract from t to move down. Values come from the database through s_item,
// which maps a controller item to the target downrigger's own. Between draws the code keeps the
// last battery icon and the pause countdown, so those two depend on earlier draws as well as on
// the database.
enum { BOX_H = 171, TEXT_COLOUR = 35, LINE_COLOUR = 236, TEXT_BYTES = 48, BATTERY_UNKNOWN = 0x7FFFFFFF };

// Picks the font by pixel size and by whether the language needs the Unicode set. A size that is
// not listed gets the 76-pixel font, so a new size needs its own case here.
const FONT_DEF* s_font(int size)
{
  const bool wide = U_WSTRING_bIsUnicodeLanguage() != FALSE;
  switch (size) {
    case 17: return wide ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
    case 21: return wide ? arialuni_size21_font_def_ptr : myriad_pro_bold_size21_font_def_ptr;
    case 26: return wide ? arialuni_size26_font_def_ptr : myriad_pro_bold_size26_font_def_ptr;
    case 32: return wide ? arialuni_size32_font_def_ptr : myriad_pro_bold_size32_font_def_ptr;
    case 44: return wide ? arialuni_size44_font_def_ptr : myriad_pro_bold_size44_font_def_ptr;
    default: return wide ? arialuni_size76_font_def_ptr : myriad_pro_bold_size76_font_def_ptr;
  }
}

// The end points are narrowed to PIXEL, and the colour is an index into gCOLOR_pcolColorTable.
void s_line(BITMAP* b, S32 x0, S32 y0, S32 x1, S32 y1, int colour = LINE_COLOUR)
{
  POINT p = {(PIXEL)x0, (PIXEL)y0}, q = {(PIXEL)x1, (PIXEL)y1};
  G_LINE_vDraw(b, gCOLOR_pcolColorTable[colour], &p, &q);
}

// ASCII in the language's string form (bounded).
void s_wide(const char* ascii, char* out, U32 size)
{
  // The buffer is zeroed and the limit given as size - 2, which leaves the last two bytes as a
  // terminator for two-byte characters. A size below 2 would wrap the unsigned limit.
  memset(out, 0, size);
  U_WSTRING_vAscii2Unicode(out, ascii, size - 2, FALSE);
}

S32 s_width(int size, const char* text) { return (S32)G_STRING_u32GetWidth(s_font(size), text); }

void s_text(BITMAP* b, int size, S32 x, S32 y, const char* text)
{
  POINT at = {(PIXEL)x, (PIXEL)y};
  G_STRING_vPut(b, gCOLOR_pcolColorTable[TEXT_COLOUR], &at, s_font(size), text);
}
void s_ascii(BITMAP* b, int size, S32 x, S32 y, const char* ascii)
{
  char text[TEXT_BYTES * 2];
  s_wide(ascii, text, sizeof text);
  s_text(b, size, x, y, text);
}
// x is the right edge. The width is taken from the converted text in the font it is drawn with,
// since the ASCII form could measure differently.
void s_right(BITMAP* b, int size, S32 x, S32 y, const char* ascii)
{
  char text[TEXT_BYTES * 2];
  s_wide(ascii, text, sizeof text);
  s_text(b, size, x - s_width(size, text), y, text);
}
// x is the middle of the text; the halved width is rounded down, so an odd width sits one pixel to
// the right.
void s_centre(BITMAP* b, int size, S32 x, S32 y, const char* ascii)
{
  char text[TEXT_BYTES * 2];
  s_wide(ascii, text, sizeof text);
  s_text(b, size, x - s_width(size, text) / 2, y, text);
}

void s_icon(BITMAP* b, const ICON* icon, S32 x, S32 y)
{
  POINT at = {(PIXEL)x, (PIXEL)y};
  G_ICON_vPut(b, icon, &at);
}
void s_iconCentred(BITMAP* b, const ICON* icon, S32 x, S32 y) { s_icon(b, icon, x - (S32)G_ICON_u32GetWidth(icon) / 2, y); }

jsonDeviceId s_target(void) { return (jsonDeviceId)g_btncQuandel.eTarget.load(); }
// Turns a controller's item into the one holding the same value for the current target. The array
// reference accepts just literals of four characters plus terminator, the form FCC needs. The
// target is an atomic that is read again on each call.
FOURCHARID s_item(const char (&controller)[5])
{
  return U_QUANDEL_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(FCC(controller), s_target());
}

// A unit without a text gives "", so callers can convert and measure the result without a null
// check.
const char* s_unitText(UNIT_TYPE unit)
{
  const char* t = H_DATABASE_pcUnitsString(unit, (U32)nCurrentLanguage());
  return t ? t : "";
}

// A depth in metres in the unit, no decimals.
void s_depth(char* out, size_t size, F32 metres, UNIT_TYPE unit)
{
  // Rounds to the nearest whole unit: 3.5 m in feet is 11.48 and prints "11".
  snprintf(out, size, "%.0f", dConvertFromInternal(metres, D_DEPTH, unit));
}

// A value with its tenths in a smaller (format 1) or the same font (format 2) right-aligned at
// x; other formats print no decimals. The width counts the tenths in measureSize.
void s_tenthsRight(BITMAP* b, const char* ascii, S32 x, S32 y, int valueSize, int tenthsSize, int measureSize)
{
  char text[TEXT_BYTES * 2], integer[TEXT_BYTES * 2] = {};
  s_wide(ascii, text, sizeof text);
  const char* tenths = nullptr;
  // The length check keeps the integer part within its buffer: fewer than 48 characters at two
  // bytes each fit in 96 bytes. Text that cannot be split takes the other branch and is drawn
  // whole.
  if (strlen(ascii) < TEXT_BYTES && T_INFO_pSplitTenths(text, integer, &tenths, FALSE)) {
    // Both widths are needed before anything is drawn. With a whole part 60 wide and tenths 20
    // wide, the whole part starts at x - 80 and the tenths at x - 20.
    const S32 wi = s_width(valueSize, integer), wt = s_width(measureSize, tenths);
    s_text(b, valueSize, x - wi - wt, y, integer);
    s_text(b, tenthsSize, x - wt, y, tenths);
  } else {
    s_text(b, valueSize, x - s_width(valueSize, text), y, text);
  }
}

// ---- state of the box (menu task)

std::atomic<int> s_batteryIndex{0};
U32 s_u32CountdownStart = 0;  // 0: not running
// Milliseconds left at the time of the last pause draw, not at the present moment; it is brought
// up to date just when the pause panel is drawn.
S32 s_s32CountdownLeftMs = 0;
U32 (*s_pfnNow)(void) = nullptr;

// The countdown takes its time from here, so a test clock set in s_pfnNow replaces the
// free-running timer for both its start and its progress.
U32 s_now(void) { return s_pfnNow ? s_pfnNow() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }

const ICON* const s_speedA[5] = {&Pellor_Speed_Icon_A_1, &Pellor_Speed_Icon_A_2, &Pellor_Speed_Icon_A_3,
                                 &Pellor_Speed_Icon_A_4, &Pellor_Speed_Icon_A_5};
const ICON* const s_speedB[5] = {&Pellor_Speed_Icon_B_1, &Pellor_Speed_Icon_B_2, &Pellor_Speed_Icon_B_3,
                                 &Pellor_Speed_Icon_B_4, &Pellor_Speed_Icon_B_5};
const ICON* const s_speedC[5] = {&Pellor_Speed_Icon_C_1, &Pellor_Speed_Icon_C_2, &Pellor_Speed_Icon_C_3,
                                 &Pellor_Speed_Icon_C_4, &Pellor_Speed_Icon_C_5};
// One icon for each ten percent, so the index is the level divided by ten.
const ICON* const s_battery[11] = {&Pellor_Battery_Level_Icon_0,  &Pellor_Battery_Level_Icon_10,
                                   &Pellor_Battery_Level_Icon_20, &Pellor_Battery_Level_Icon_30,
                                   &Pellor_Battery_Level_Icon_40, &Pellor_Battery_Level_Icon_50,
                                   &Pellor_Battery_Level_Icon_60, &Pellor_Battery_Level_Icon_70,
                                   &Pellor_Battery_Level_Icon_80, &Pellor_Battery_Level_Icon_90,
                                   &Pellor_Battery_Level_Icon_100};

// Speeds 1 to 5 select set[0] to set[4]. Zero, which is also what a missing item reads as, and
// anything above 5 give the plain icon.
const ICON* s_speedIcon(const ICON* const (&set)[5], const ICON* plain, U32 speed)
{
  return speed >= 1 && speed <= 5 ? set[speed - 1] : plain;
}

// The two-pixel separator of a panel: (u + h - 196 .. u + h - 11) at y and one pixel lower.
void s_separator(BITMAP* b, S32 x0, S32 x1, S32 y, S32 dy)
{
  s_line(b, x0, y, x1, y);
  s_line(b, x0, y + dy, x1, y + dy);
}

// Shown for each mode without a panel of its own, and when the mode is not valid. Formats 1 and 2
// print the voltage with one decimal, format 2 with the decimal as large as the rest.
void s_batteryPanel(BITMAP* b, S32 u, S32 t, U32 format)
{
  s_ascii(b, 17, u + 11, t - 29, "Battery");
  s_right(b, 17, u + 196, t - 29, "V");
  char v[TEXT_BYTES];
  snprintf(v, sizeof v, format == 1 || format == 2 ? "%.1f" : "%.0f", (double)T_BTNC_QUANDEL_fItem(s_item("IVLT")));
  s_tenthsRight(b, v, u + 83, t - 89, 26, format == 2 ? 26 : 17, format == 2 ? 26 : 17);
  s_icon(b, &Pellor_Battery_Level_Icon, u + 22, t - 152);
  // The default is a value no percentage can have, so a missing level can be told from a real 0
  // percent.
  const U32 level = T_BTNC_QUANDEL_u32Item(s_item("IBAT"), BATTERY_UNKNOWN);
  // The division truncates and the result is capped: 47 gives index 4, 99 gives 9, 100 gives 10,
  // and 255 would give 25 but is held at 10, the last icon.
  if (level != BATTERY_UNKNOWN) s_batteryIndex = level / 10 <= 10 ? (int)(level / 10) : 10;
  s_icon(b, s_battery[s_batteryIndex], u + 109, t - 152);
}

void s_bottomTrackingPanel(BITMAP* b, S32 u, S32 t, S32 h)
{
  // This panel and the cycle panel take their depth unit from SUDP, while the line out and the
  // preset panel take it from YUDP.
  const UNIT_TYPE unit = (UNIT_TYPE)T_BTNC_QUANDEL_u32Item(FCC("SUDP"), U_FEET);
  const char* unitText = s_unitText(unit);
  s_ascii(b, 17, u + 11, t - 29, "Bottom Tracking");
  s_separator(b, u + h - 196, u + h - 11, t - 124, -1);
  s_icon(b, &Pellor_Gear_Icon, u + 11, t - 166);
  char text[TEXT_BYTES * 2];
  s_wide(unitText, text, sizeof text);
  // The unit is measured first because the value is placed from it: the unit ends at u + 196 and
  // the value ends 6 pixels before the unit starts.
  const S32 unitW = s_width(17, text);
  s_text(b, 17, u + 196 - unitW, t - 160, text);
  char v[TEXT_BYTES];
  s_depth(v, sizeof v, T_BTNC_QUANDEL_fItem(s_item("SDTS")), unit);
  s_right(b, 26, u + 196 - unitW - 6, t - 160, v);
  s_icon(b, &Pellor_Bottom_Tracking_Icon, u + 11, t - 113);
  s_depth(v, sizeof v, T_BTNC_QUANDEL_fItem(s_item("SDTD")), unit);
  s_ascii(b, 26, u + 11, t - 98, v);
  // Here the order is reversed: the value starts at a fixed place, so its converted form is
  // measured to put the unit 6 pixels after it. The unit text converted above is used again.
  char wide[TEXT_BYTES * 2];
  s_wide(v, wide, sizeof wide);
  s_text(b, 17, u + 11 + s_width(26, wide) + 6, t - 98, text);
}

}  // namespace

// kind is 1 for up, 2 for down and 3 for automatic. Automatic shares the up speed item and the up
// icon; just its heading differs.
void T_BTNC_vDrawDownriggerUpDownAuto(BITMAP* pBitmap, S32 u, S32 t, S32 h, int kind)
{
  s_centre(pBitmap, 17, u + h / 2, t - 29, kind == 1 ? "Up" : kind == 2 ? "Down" : "Auto");
  const U32 speed = T_BTNC_QUANDEL_u32Item(s_item(kind == 2 ? "SD1F" : "SD1U"), 0);
  s_icon(pBitmap, s_speedIcon(s_speedA, &Pellor_Speed_Icon_A, speed), u + 22, t - 90);
  char v[TEXT_BYTES];
  snprintf(v, sizeof v, "%d", (int)speed);
  s_right(pBitmap, 44, u + 182, t - 90, v);
  s_iconCentred(pBitmap, kind == 2 ? &Pellor_Down_Icon : &Pellor_Up_Icon, u + h / 2, t - 160);
}

// kind is 1 for up and 2 for down. The menu passes u = x + w / 2 and h = w / 2, so u - h is the
// left edge x of the whole box. Most offsets here are therefore counted from that edge: 216 is 216
// pixels right of x.
void T_BTNC_vDrawDownriggerPreset(BITMAP* pBitmap, S32 u, S32 t, S32 h, int kind)
{
  s_centre(pBitmap, 17, u + h / 2, t - 29, kind == 1 ? "Up" : "Down");
  const U32 speed = T_BTNC_QUANDEL_u32Item(s_item(kind == 2 ? "SD1F" : "SD1U"), 0);
  s_icon(pBitmap, s_speedIcon(s_speedC, &Pellor_Speed_Icon_C, speed), u - h + 216, t - 94);
  char v[TEXT_BYTES];
  snprintf(v, sizeof v, "%d", (int)speed);
  s_centre(pBitmap, 44, u - h + 309, t - 99, v);
  s_icon(pBitmap, kind == 2 ? &Pellor_Down_Icon : &Pellor_Up_Icon, u - h + 345, t - 107);
  s_icon(pBitmap, &Pellor_Depth_Preset_Icon, u - h + 221, t - 159);
  const UNIT_TYPE unit = (UNIT_TYPE)T_BTNC_QUANDEL_u32Item(FCC("YUDP"), U_FEET);
  char unitText[TEXT_BYTES * 2];
  s_wide(s_unitText(unit), unitText, sizeof unitText);
  const S32 unitW = s_width(21, unitText);
  // The unit ends 394 pixels from the left edge of the box, and the depth ends 3 pixels before the
  // unit. A wider unit text pushes the number to the left.
  s_text(pBitmap, 21, u + 394 - h - unitW, t - 153, unitText);
  s_depth(v, sizeof v, T_BTNC_QUANDEL_fItem(s_item("RDTD")), unit);
  s_right(pBitmap, 32, u + 394 - h - unitW - 3, t - 153, v);
}

// kind is 1 for up, 2 for down and 3 for the pause between them. The upper part shows speed or
// seconds left, the lower part the SDCR depth.
void T_BTNC_vDrawCycleModeUpDownPause(BITMAP* pBitmap, S32 u, S32 t, S32 h, int kind)
{
  const UNIT_TYPE unit = (UNIT_TYPE)T_BTNC_QUANDEL_u32Item(FCC("SUDP"), U_FEET);
  s_ascii(pBitmap, 17, u + 11, t - 29, "Cycle Mode");
  s_separator(pBitmap, u + h - 196, u + h - 11, t - 124, -1);
  s_icon(pBitmap, &Pellor_Cycle_Mode_Icon, u + 11, t - 161);
  char unitText[TEXT_BYTES * 2];
  s_wide(s_unitText(unit), unitText, sizeof unitText);
  const S32 unitW = s_width(17, unitText);
  s_text(pBitmap, 17, u + 196 - unitW, t - 161, unitText);
  // v is used twice: the depth must be drawn before the branches below overwrite it with the
  // seconds or the speed.
  char v[TEXT_BYTES];
  s_depth(v, sizeof v, T_BTNC_QUANDEL_fItem(s_item("SDCR")), unit);
  s_right(pBitmap, 26, u + 196 - unitW - 6, t - 161, v);

  const ICON* icon;
  const ICON* direction;
  if (kind == 3) {
    // The first draw of a pause loads the full time from SDCT and notes the clock; later draws of
    // the same pause do not read SDCT again.
    if (s_u32CountdownStart == 0) {
      const S32 seconds = (S32)T_BTNC_QUANDEL_u32Item(s_item("SDCT"), 0);
      s_s32CountdownLeftMs = seconds * 1000;
      s_u32CountdownStart = s_now();
      if (s_u32CountdownStart == 0) s_u32CountdownStart = 1;  // 0 means stopped
    } else if (s_s32CountdownLeftMs >= 1) {
      const U32 now = s_now();
      // Each draw takes off the time since the previous one and then moves the start to now.
      // Without that move the same time would be counted again. From 10000 ms, a draw 1500 ms
      // later leaves 8500 and shows 8; one 700 ms after that leaves 7800 and shows 7.
      s_s32CountdownLeftMs -= (S32)H_TICK_u32ElapsedTime(s_u32CountdownStart, now);
      s_u32CountdownStart = now == 0 ? 1 : now;
      // A late draw can overshoot, so the rest is held at 0. From then on the branch is skipped
      // and the panel stays at 0.
      if (s_s32CountdownLeftMs < 0) s_s32CountdownLeftMs = 0;
    }
    snprintf(v, sizeof v, "%d", (int)(s_s32CountdownLeftMs / 1000));
    icon = &Pellor_Cycle_Mode_Timer_Icon;
    direction = &Pellor_Cycle_Mode_Pause_Icon;
  } else {
    const U32 speed = T_BTNC_QUANDEL_u32Item(s_item(kind == 1 ? "SDCU" : "SDCF"), 0);
    // Speed zero gives an empty text, so no number appears beside the plain icon.
    if (speed == 0) v[0] = 0;
    else snprintf(v, sizeof v, "%d", (int)speed);
    icon = s_speedIcon(s_speedB, &Pellor_Speed_Icon_B, speed);
    direction = kind == 1 ? &Pellor_Up_Icon_B : &Pellor_Down_Icon_B;
    // Drawing a moving panel stops the countdown, which makes the next pause load SDCT afresh.
    s_u32CountdownStart = 0;
  }
  s_iconCentred(pBitmap, icon, u + 55, t - 83);
  s_centre(pBitmap, 26, u + 55, t - 114, v);
  s_icon(pBitmap, direction, u + 119, t - 114);
}

void T_BTNC_vDrawMenuDatabox(BITMAP* pBitmap, POINT anchor, S32 w, S32)
{
  const jsonDeviceId target = s_target();
  if (target == jsonDeviceIdUnknown) return;
  U32 remote = 0;
  BOOLEAN remoteValid = FALSE;
  H_DATABASE_bFetchU32(FCC("OBCR"), &remote, &remoteValid, nullptr);
  // Without a connected profile the box is still drawn if OBCR is valid and not zero. Otherwise
  // nothing is drawn at all, not even the background.
  if (!U_QUANDEL_CONTROL_PROFILE_bConnected() && !(remoteValid && remote != 0)) return;
  const S32 x = anchor.x, y = anchor.y;
  const U32 format = T_BTNC_QUANDEL_u32Item(FCC("SFMT"), 0);
  const UNIT_TYPE unit = (UNIT_TYPE)T_BTNC_QUANDEL_u32Item(FCC("YUDP"), U_FEET);
  T_BTNC_vRenumberIcons();

  // The anchor is the top left corner while boxes are placed by their lower left one, hence y -
  // BOX_H.
  POINT at = {(PIXEL)x, (PIXEL)(y - BOX_H)};
  G_BOX_vDrawFilled(pBitmap, gCOLOR_pcolColorTable[238], &at, (U32)w, BOX_H);
  G_BOX_vDraw(pBitmap, gCOLOR_pcolColorTable[32], &at, (U32)w, BOX_H);
  at = {(PIXEL)(x + 1), (PIXEL)(y - 170)};
  G_BOX_vDraw(pBitmap, gCOLOR_pcolColorTable[239], &at, (U32)(w - 2), BOX_H - 2);
  // These two lines go over the left and top edges of the inner frame in the line colour, so they
  // must follow the frame.
  s_line(pBitmap, x + 1, y - 170, x + 1, y - 2);
  s_line(pBitmap, x + w - 2, y - 2, x + 1, y - 2);
  s_line(pBitmap, x + w / 2, y - 12, x + w / 2, y - 160);
  s_line(pBitmap, x + w / 2 + 1, y - 12, x + w / 2 + 1, y - 160);
  s_separator(pBitmap, x + w - 196, x + w - 11, y - 40, -1);
  s_separator(pBitmap, x + 11, x + 196, y - 40, 1);

  s_ascii(pBitmap, 17, x + 11, y - 28, "Line Out");
  // A target without a label icon leaves the place empty.
  if (const ICON* icon = T_BTNC_pQuandelLabelIcon(target))
    s_icon(pBitmap, icon, x + 196 - (S32)G_ICON_u32GetWidth(icon), y - 37);
  s_right(pBitmap, 17, x + 196, y - 65, s_unitText(unit));

  char v[TEXT_BYTES];
  const double shown = dConvertFromInternal(T_BTNC_QUANDEL_fItem(s_item("RDLC")), D_DEPTH, unit);
  // Feet are shown whole whatever the format; other units get one decimal in formats 1 and 2. For
  // 12.34 m this is "12.3", in feet "40".
  snprintf(v, sizeof v, unit != U_FEET && (format == 1 || format == 2) ? "%.1f" : "%.0f", shown);
  s_tenthsRight(pBitmap, v, x + 196, y - 157, 76, format == 1 ? 44 : 76, 44);

  U32 mode = 0;
  BOOLEAN valid = FALSE;
  H_DATABASE_bFetchU32(s_item("RDRM"), &mode, &valid, nullptr);
  const S32 u = x + w / 2, h = w / 2;
  // A mode that could not be read counts as 0 and falls to the battery panel, as does a number not
  // listed, such as 12. The kinds do not follow the mode order: mode 8 is the pause, kind 3, and
  // mode 9 is down, kind 2.
  switch (valid ? mode : 0u) {
    case 4: T_BTNC_vDrawDownriggerUpDownAuto(pBitmap, u, y, h, 1); break;
    case 5: T_BTNC_vDrawDownriggerUpDownAuto(pBitmap, u, y, h, 2); break;
    case 6: T_BTNC_vDrawDownriggerUpDownAuto(pBitmap, u, y, h, 3); break;
    case 7: T_BTNC_vDrawCycleModeUpDownPause(pBitmap, u, y, h, 1); break;
    case 8: T_BTNC_vDrawCycleModeUpDownPause(pBitmap, u, y, h, 3); break;
    case 9: T_BTNC_vDrawCycleModeUpDownPause(pBitmap, u, y, h, 2); break;
    case 10:
    case 11: s_bottomTrackingPanel(pBitmap, u, y, h); break;
    case 13: T_BTNC_vDrawDownriggerPreset(pBitmap, u, y, h, 1); break;
    case 14: T_BTNC_vDrawDownriggerPreset(pBitmap, u, y, h, 2); break;
    default: s_batteryPanel(pBitmap, u, y, format); break;
  }
}

void T_BTNC_vSetQuandelDataboxClockForTest(U32 (*pfnNowMs)(void)) { s_pfnNow = pfnNowMs; }

// Divides as the pause panel does, so a test sees the same truncated seconds: 8500 ms gives 8.
int T_BTNC_nQuandelCountdownForTest(void) { return (int)(s_s32CountdownLeftMs / 1000); }
int T_BTNC_nQuandelBatteryIndexForTest(void) { return s_batteryIndex; }

// A clock installed for a test stays in place; it has to be taken out separately.
void T_BTNC_vResetQuandelDataboxForTest(void)
{
  s_batteryIndex = 0;
  s_u32CountdownStart = 0;
  s_s32CountdownLeftMs = 0;
}
