// The probe overlay: speed and temperature at the surface and at the probe's depth, in outlined
// digits at the left of a sonar picture, with a surface mark and a probe mark.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "g_color.h"
#include "g_fonts.h"
#include "t_info.h"
#include "t_info_readout.h"
#include "t_info_util.h"
#include "u_wstring.h"

static const U32 ENTRY_BLACK = 32, ENTRY_WHITE = 35;

// State of one overlay draw. x stays fixed, while y is the running anchor that s_reading and
// s_mark share.
typedef struct {
  BITMAP* b;
  COLOR text, outline;
  S32 x, y;
  DIGITS_FORMAT format;
  U32 lang;
} PROBE_COLUMN;

// Text and outline are opposite entries of the table: black text on white unless the view and its
// setting turn dark on. A null outline is allowed when only the text colour is wanted.
U32 T_INFO_u32GetProbrixOverlayColor(LAYER_ID eView, U32* outline)
{
  const COLOR black = gCOLOR_pcolColorTable[ENTRY_BLACK], white = gCOLOR_pcolColorTable[ENTRY_WHITE];
  const U32 sspl = T_INFO_u32Setting(FCC("SSPL"), 0);
  BOOLEAN dark = FALSE;
  // In these views SSPL 8 to 17 and 19 give white text; 18 gives black.
  if (eView == SONAR_VIEW_PRIORITY || T_INFO_bIsOneOf(eView, {26, 29, 31, 55}))
    dark = (sspl >= 8 && sspl <= 17) || sspl == 19;
  else if (T_INFO_bIsOneOf(eView, {23, 32, 56})) dark = T_INFO_u32Setting(FCC("SDSC"), 0) != 2;
  if (outline) *outline = dark ? black : white;
  return dark ? white : black;
}

static void s_put(PROBE_COLUMN* c, POINT* pen, U32 size, const char* ascii)
{
  char text[64];
  // The 64 bytes hold 32 two-byte characters; the limit of 31 leaves room for the terminator.
  U_WSTRING_vAscii2Unicode(text, ascii, sizeof text / 2 - 1, FALSE);
  G_STRING_vPutWithOutline(c->b, c->text, pen, T_INFO_pFont(size), text, c->outline);
}

// One reading at the running anchor; the anchor moves to nextY only when the reading is drawn.
static void s_reading(PROBE_COLUMN* c, FOURCHARID id, DATA_TYPE type, UNIT_TYPE units, const char* unitText, S32 nextY)
{
  F32 v = 0;
  BOOLEAN valid = FALSE;
  // Leaving here keeps c->y, so the next item moves up into the gap: without OFSS the surface
  // temperature is drawn at 318 instead of 353.
  if (!H_DATABASE_bFetchFloat(id, &v, &valid, nullptr) || !valid) return;
  POINT pen = {(PIXEL)c->x, (PIXEL)c->y};
  // A valid reading that is not a number shows dashes, and still gets its unit and its slot.
  if (isnan(v)) {
    s_put(c, &pen, 32, "-----");
  } else {
    char text[32];
    snprintf(text, sizeof text, "%0.1f", dConvertFromInternal(v, type, units));
    char* dot = strchr(text, '.');
    if (dot && c->format != LARGE_TENTHS) {
      char tenths[16];
      // Copied before the dot is overwritten, which cuts the text in two: 12.34 prints as 12.3,
      // then splits into 12 and .3. A format that is neither LARGE_TENTHS nor SMALL_TENTHS shows
      // only 12.
      snprintf(tenths, sizeof tenths, "%s", dot);
      *dot = 0;
      s_put(c, &pen, 32, text);
      if (c->format == SMALL_TENTHS) s_put(c, &pen, 21, tenths);
    } else {
      s_put(c, &pen, 32, text);
    }
  }
  s_put(c, &pen, 21, unitText);
  c->y = nextY;
}

static void s_mark(PROBE_COLUMN* c, const ICON* black, const ICON* white)
{
  const POINT at = {(PIXEL)c->x, (PIXEL)c->y};
  G_ICON_vPut(c->b, c->text == gCOLOR_pcolColorTable[ENTRY_WHITE] ? black : white, &at);
}

void T_INFO_vDrawProbrixOverlay(BITMAP* pBitmap, LAYER_ID eView, DATA_BOXES_OPTION eDataBoxOption)
{
  if (!pBitmap) return;
  PROBE_COLUMN c = {};
  c.b = pBitmap;
  U32 outline = 0;
  c.text = (COLOR)T_INFO_u32GetProbrixOverlayColor(eView, &outline);
  c.outline = (COLOR)outline;
  c.x = eDataBoxOption == DATA_BOXES_ON ? 178 : 20;
  c.format = (DIGITS_FORMAT)T_INFO_u32Setting(FCC("SFMT"), SMALL_TENTHS);
  c.lang = (U32)nCurrentLanguage();
  const U32 susp = T_INFO_u32Setting(FCC("SUSP"), U_MPH), yudp = T_INFO_u32Setting(FCC("YUDP"), U_FEET);
  // Unexpected setting values become mph here, and Celsius and metres below, so the conversion and
  // the unit text work from the same unit.
  const UNIT_TYPE speed = susp == U_KNOTS ? U_KNOTS : susp == U_KPH ? U_KPH : U_MPH;
  const char* speedText = speed == U_KNOTS ? "kts" : speed == U_KPH ? "kph" : "mph";
  const UNIT_TYPE temp = T_INFO_u32Setting(FCC("SUTE"), U_CELSIUS) == U_FAHRENHEIT ? U_FAHRENHEIT : U_CELSIUS;
  const char* tempText = H_DATABASE_pcUnitsString(temp, c.lang);
  const UNIT_TYPE depth = yudp == U_FEET ? U_FEET : yudp == U_FATHOMS ? U_FATHOMS : U_METRES;
  const char* depthText = depth == U_FEET ? "ft" : H_DATABASE_pcUnitsString(depth, c.lang);

  c.y = 318;
  s_reading(&c, FCC("OFSS"), D_SPEED, speed, speedText, 353);
  s_reading(&c, FCC("OFST"), D_TEMPERATURE, temp, tempText, 391);
  // Drawn whether or not a reading was: at 391 after a temperature, 353 after speed alone, 318
  // after neither.
  s_mark(&c, &WSVGA_Pellor_Probrix_Overlay_Surface_Icon_Black, &WSVGA_Pellor_Probrix_Overlay_Surface_Icon_White);
  // the probe group starts at its own slot whatever the surface group showed
  c.y = 437;
  s_reading(&c, FCC("OFPS"), D_SPEED, speed, speedText, 472);
  s_reading(&c, FCC("OFPD"), D_DEPTH, depth, depthText, 507);
  s_reading(&c, FCC("OFPT"), D_TEMPERATURE, temp, tempText, 546);
  s_mark(&c, &WSVGA_Pellor_Probrix_Overlay_Probe_Icon_Black, &WSVGA_Pellor_Probrix_Overlay_Probe_Icon_White);
}
