// The navigation data boxes (see the header). Coordinates are bottom-up, relative to the anchor.
#include "t_nav_infobox.h"

#include <stdio.h>
#include <string.h>
#include <time.h>

#include "CAstro.h"
#include "g_box.h"
#include "g_fonts.h"
#include "g_icon.h"
#include "g_line.h"
#include "t_info_readout.h"
#include "t_info_readout_nbr.h"  // the autopilot's target text and position-hold waypoint
#include "t_nav_draw_int.h"
#include "t_nav_icons.h"
#include "t_nav_nbr.h"
#include "t_nav_task.h"
#include "t_nav_twr.h"
#include "u_nav.h"
#include "u_wstring.h"

// Draws the boxes of readings laid over the charts and other views, each from current database
// values at the moment of drawing. The navigation state, the autopilot's switch and its mode
// decide which reading ids a box asks for, with 'INVL' passed for a row that has nothing to show.
// Two-row boxes go through T_NAV_INFOBOX_vRenderDualInfoBox2, and the next and final waypoint
// boxes through s_threeRow, which picks name, icon and ids before the drawing. The sun and moon
// boxes first need a valid position, a valid time and a day with a sunrise, and draw nothing
// without them.
enum { BOX_W = 158, BOX_H = 94, TEXT_COLOUR = 35, DIVIDER_COLOUR = 236, NAME_CHARS = 8 };
// The values of 'IPMD' that are told apart here; others, 0 among them, take the default branches.
enum { MODE_TRAILIX_REV = 1, MODE_TRAILIX_FWD = 2, MODE_ANCHORIX = 3, MODE_CONTOUR = 9 };
// The largest U16 marks "no waypoint", so it must not be used as an index; it is also the fallback
// when 'IDWP' is read.
enum { NO_WAYPOINT = 0xFFFF };

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtTime, "Time");
T27(s_txtNext, "NEXT");
T27(s_txtEnd, "END");
T27(s_txtPm, "pm");
T27(s_txtAm, "am");
#undef T27

static const char s_dashes[] = "---";

static const FONT_DEF* s_font(U32 u32Size) { return T_INFO_pFont(u32Size); }
static COLOR s_text(void) { return NAV_DRAW_color(TEXT_COLOUR); }
static COLOR s_divider(void) { return NAV_DRAW_color(DIVIDER_COLOUR); }

static void s_bar(BITMAP* b, S32 x, S32 y, INFO_BOX_STYLE eStyle) { T_INFO_vDrawInfoBar(b, BOX_W, BOX_H, x, y, eStyle); }
// The bar of the current view: opaque over the 360 sonar picture, else see-through.
static void s_viewBar(BITMAP* b, S32 x, S32 y)
{
  const LAYER_ID view = NAV_DRAW_eCurrentView();
  s_bar(b, x, y,
        view == SONAR_PPI_DISPLAY_VIEW_PRIORITY ? IBS_ORNAX_DARK_GRAY_BAR : IBS_SEMITRANSPARENT_ORNAX_DARK_GRAY_BAR);
}
static void s_hline(BITMAP* b, S32 x0, S32 x1, S32 y)
{
  const POINT a = {x0, y}, e = {x1, y};
  G_LINE_vDraw(b, s_divider(), &a, &e);
}
static void s_vline(BITMAP* b, S32 x, S32 y0, S32 y1)
{
  const POINT a = {x, y0}, e = {x, y1};
  G_LINE_vDraw(b, s_divider(), &a, &e);
}
static void s_put(BITMAP* b, S32 x, S32 y, const FONT_DEF* f, const char* s)
{
  POINT at = {x, y};
  G_STRING_vPut(b, s_text(), &at, f, s);
}
static S32 s_width(const FONT_DEF* f, const char* s) { return (S32)G_STRING_u32GetWidth(f, s); }
// Centres the text in the width w: 100 pixels in a box of 158 start at x + 29. A text wider than
// the box starts left of it, 170 pixels at x - 6, so a caller with long texts has to choose the
// font first.
static void s_centred(BITMAP* b, S32 x, S32 w, S32 y, const FONT_DEF* f, const char* s)
{
  s_put(b, x + (w - s_width(f, s)) / 2, y, f, s);
}
static void s_reading(BITMAP* b, S32 w, S32 h, S32 x, S32 y, FOURCHARID id, U32 valueSize, U32 lang)
{
  T_INFO_nDrawInfoBox(b, w, h, x, y, id, s_font(valueSize), s_font(14), IBS_NONE, JUSTIFY_LEFT, lang);
}
// The text of a 27-language table in the language, narrowed for the narrow fonts' width routines.
static const char* s_table(DB_TEXT_TABLE t, U32 lang) { return t[lang < NUMBER_OF_LANGUAGES ? lang : 0]; }

// TRUE needs both a stored value and its valid mark; the caller must not use *pv otherwise.
static BOOLEAN s_fetchU32(const char* k, U32* pv)
{
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(NAV_DRAW_id(k), pv, &valid, nullptr) && valid;
}
// 'IDTM' when present and valid.
static BOOLEAN s_now(time_t* pt)
{
  U32 now = 0;
  if (!s_fetchU32("IDTM", &now)) return FALSE;
  *pt = (time_t)now;
  return TRUE;
}
static U32 s_mode(void) { return NAV_DRAW_u32("IPMD", 0); }
static BOOLEAN s_navigating(void) { return NAV_DRAW_u32("INIP", 0) != 0; }
static BOOLEAN s_autopilotOn(void) { return NAV_DRAW_b("IPNO"); }

// ---- shared parts ----

void IBRF_vAddAmPm(char* pUnitString, const struct tm* pLocalTime)
{
  if (!pUnitString) return;
  memset(pUnitString, 0, 20);
  U32 format = 0;
  if (!pLocalTime || !H_DATABASE_bFetchU32(NAV_DRAW_id("SITF"), &format, nullptr, nullptr) || format == F_24HOUR)
    return;
  // Noon counts as pm and midnight as am: hour 11 gives am, 12 gives pm, 0 gives am.
  const BOOLEAN pm = pLocalTime->tm_hour > 11;
  if (U_WSTRING_bIsUnicodeLanguage())
    U_WSTRING_vw_strncpy(pUnitString, s_table(pm ? s_txtPm : s_txtAm, (U32)nCurrentLanguage()), 18, TRUE);
  else
    snprintf(pUnitString, 20, "%s", pm ? "PM" : "AM");
}

// The navigation's target: the route's last waypoint or the next one.
static U16 s_navTarget(BOOLEAN bFinal)
{
  if (!bFinal) return (U16)NAV_DRAW_u32("IDWP", NO_WAYPOINT);
  const U32 n = g_NAV_CurrentRoute.nCount;
  // The count is checked at both ends before it is used: 5 points give anWaypoint[4], while 0 or
  // more than NAV_ROUTE_POINTS give no waypoint.
  return n > 0 && n <= NAV_ROUTE_POINTS ? g_NAV_CurrentRoute.anWaypoint[n - 1] : (U16)NO_WAYPOINT;
}

// The text needs room for 13 bytes and is empty when there is no target. A running navigation goes
// before the autopilot's mode. The icon number is written only when a waypoint was found, so the
// caller must set it beforehand.
void T_NAV_INFOBOX_vGetCorvioActiveStr(char* pacStr, U8* pu8WayPtIcon, BOOLEAN bFinal)
{
  if (!pacStr) return;
  pacStr[0] = 0;
  U16 wpt = NO_WAYPOINT;
  if (s_navigating()) {
    wpt = s_navTarget(bFinal);
  } else {
    switch (s_mode()) {
      case MODE_TRAILIX_REV:
      case MODE_TRAILIX_FWD:
      // In these modes the target is not a waypoint with an index: the autopilot supplies the text
      // and the icon stays as the caller set it.
      case MODE_CONTOUR: T_CORVIO_vGetActiveStr(pacStr, 13); return;
      case MODE_ANCHORIX: wpt = T_CORVIO_u16GetAnchorixIndex(); break;
      default: return;
    }
  }
  if (wpt == NO_WAYPOINT) return;
  T_NAV_vCopyWaypointName(wpt, pacStr, 12);
  // The copy is limited to 12 characters, and this makes sure that a name of full length ends.
  pacStr[12] = 0;
  if (pu8WayPtIcon) *pu8WayPtIcon = T_NAV_u8GetWaypointIcon(wpt);
}

// Draws nothing, not even the bar, unless a navigation runs or the autopilot is on. The upper
// reading fills y + 50 to y + 94, the top of the box; the lower one ends at y + 48, right under
// the two-pixel divider.
void T_NAV_INFOBOX_vRenderDualInfoBox2(BITMAP* pBitmap, POINT* pptAnchor, U32 u32Lang, FOURCHARID fcidUpper,
                                       FOURCHARID fcidLower)
{
  if (!pBitmap || !pptAnchor || (!s_navigating() && !s_autopilotOn())) return;
  const S32 x = pptAnchor->x, y = pptAnchor->y;
  s_viewBar(pBitmap, x, y);
  s_hline(pBitmap, x + 4, x + 155, y + 48);
  s_hline(pBitmap, x + 4, x + 155, y + 49);
  s_reading(pBitmap, BOX_W, 44, x, y + 50, fcidUpper, 26, u32Lang);
  s_reading(pBitmap, BOX_W, 49, x, y - 1, fcidLower, 26, u32Lang);
}

// The large picture of the waypoint icon number, or of the autopilot's track ends.
static const ICON* s_targetIcon(U8 u8Icon)
{
  // With the autopilot on, its mode goes before the waypoint's own icon: the two track modes show
  // an end of the track, and the contour mode returns null, which the caller must check.
  if (s_autopilotOn()) {
    switch (s_mode()) {
      case MODE_TRAILIX_FWD: return &trailixEnd_icon;
      case MODE_TRAILIX_REV: return &trailixStart_icon;
      case MODE_CONTOUR: return nullptr;
      default: break;
    }
  }
  // The remainder keeps any icon number inside the table.
  return g_NAV_Icons_Large[u8Icon % NAV_LARGE_ICON_COUNT];
}

// The name cut to its first eight characters.
static void s_shortName(char* out, const char* in)
{
  const size_t n = strnlen(in, NAME_CHARS);
  memcpy(out, in, n);
  out[n] = 0;
}

// Lays out three rows between dividers at y + 30 and y + 62: a reading above, a reading below, and
// the target in the middle with its icon on the left and its label and name on the right. A null
// label or name is left out.
void IBRF_vRender3RowWaypointInfoBox955(BITMAP* pBitmap, POINT* pptAnchor, U32 u32Lang, const char* pcLabel,
                                        const char* pcName, BOOLEAN bShowWaypointIcon, FOURCHARID TopFcid,
                                        FOURCHARID BottomFcid, U8 u8Icon)
{
  if (!pBitmap || !pptAnchor) return;
  const S32 x = pptAnchor->x, y = pptAnchor->y;
  s_bar(pBitmap, x, y, IBS_SEMITRANSPARENT_ORNAX_DARK_GRAY_BAR);
  const POINT d1 = {x + 2, y + 62}, d2 = {x + 2, y + 30};
  G_BOX_vDrawFilled(pBitmap, s_divider(), &d1, 154, 2);
  G_BOX_vDrawFilled(pBitmap, s_divider(), &d2, 154, 2);
  s_reading(pBitmap, BOX_W, 30, x + 2, y + 64, TopFcid, 26, u32Lang);
  if (bShowWaypointIcon) {
    if (const ICON* icon = s_targetIcon(u8Icon)) {
      // The icon is centred on y + 47, the middle of the row between the dividers: one 24 pixels
      // high starts at y + 35.
      const POINT at = {x + 2, y + 47 - (S32)G_ICON_u32GetHeight(icon) / 2};
      G_ICON_vPut(pBitmap, icon, &at);
    }
  }
  const FONT_DEF* f9 = s_font(9);
  const FONT_DEF* f14 = s_font(14);
  // Label and name are aligned right, each ending at x + 156, so the start depends on the width in
  // its own font.
  if (pcLabel) s_put(pBitmap, x + BOX_W - 2 - s_width(f9, pcLabel), y + 64 - (S32)G_STRING_u32GetHeight(f9), f9, pcLabel);
  if (pcName) s_put(pBitmap, x + BOX_W - 2 - s_width(f14, pcName), y + 36, f14, pcName);
  s_reading(pBitmap, BOX_W, 31, x + 2, y - 1, BottomFcid, 26, u32Lang);
}

// ---- the two-row boxes ----

void IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION, U32 u32Lang)
{
  T_NAV_INFOBOX_vRenderDualInfoBox2(pBitmap, pptAnchor, u32Lang, FCC("IXTE"),
                                    s_mode() == MODE_CONTOUR ? FCC("IDST") : FCC("IDTG"));
}

void IBRF_vRenderTimeToGoOverSpeedInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION, U32 u32Lang)
{
  T_NAV_INFOBOX_vRenderDualInfoBox2(pBitmap, pptAnchor, u32Lang, s_mode() == MODE_CONTOUR ? FCC("IETM") : FCC("ITTG"),
                                    FCC("ISPD"));
}

void IBRF_vRenderDistanceTraveledOverElapsedTimeInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION, U32 u32Lang)
{
  // Only the upper reading is emptied; the elapsed time below is shown while paused as well.
  const BOOLEAN none = s_mode() == MODE_ANCHORIX || T_CORVIO_bIsNavigationPaused();
  T_NAV_INFOBOX_vRenderDualInfoBox2(pBitmap, pptAnchor, u32Lang, none ? FCC("INVL") : FCC("IDST"), FCC("IETM"));
}

void IBRF_vRenderCourseMadeGoodOverSpeedMadeGoodInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION, U32 u32Lang)
{
  const U32 mode = s_mode();
  const BOOLEAN paused = T_CORVIO_bIsNavigationPaused();
  FOURCHARID upper = FCC("INVL"), lower = FCC("INVL");
  // The track and contour modes keep the lower reading even when paused, and the anchor mode has
  // neither. Only the remaining modes look at the pause, which then empties both rows.
  switch (mode) {
    case MODE_TRAILIX_REV:
    case MODE_TRAILIX_FWD:
    case MODE_CONTOUR: lower = FCC("ISMG"); break;
    case MODE_ANCHORIX: break;
    default:
      if (!paused) upper = FCC("ICMG"), lower = FCC("ISMG");
      break;
  }
  T_NAV_INFOBOX_vRenderDualInfoBox2(pBitmap, pptAnchor, u32Lang, upper, lower);
}

void IBRF_vRenderCurrentTrackOverCourseMadeGoodInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION, U32 u32Lang)
{
  // Any mode other than 0 empties both rows.
  const BOOLEAN mode = s_mode() != 0;
  T_NAV_INFOBOX_vRenderDualInfoBox2(pBitmap, pptAnchor, u32Lang, mode ? FCC("INVL") : FCC("TRLX"),
                                    mode ? FCC("INVL") : FCC("ICMG"));
}

// ---- the three-row boxes ----

// bFinal: the route's end. bEta: arrival time over the time to go. bPauseCounts: a paused
// autopilot empties the readings.
static void s_threeRow(BITMAP* b, POINT* at, U32 lang, BOOLEAN bFinal, BOOLEAN bEta, BOOLEAN bPauseCounts)
{
  // The two flags choose the ids: the next waypoint with arrival time gives 'IETA' over 'IDTG',
  // the route's end with time to go gives 'ITTF' over 'IDTF'.
  FOURCHARID top = bFinal ? (bEta ? FCC("IETF") : FCC("ITTF")) : (bEta ? FCC("IETA") : FCC("ITTG"));
  FOURCHARID bottom = bFinal ? FCC("IDTF") : FCC("IDTG");
  char name[16] = "";
  U8 icon = 0;
  BOOLEAN showIcon = FALSE;
  // The autopilot is asked before the navigation, since both may be on. Its icon is shown even
  // when the name came back empty; the number is then still 0.
  if (s_autopilotOn()) {
    T_NAV_INFOBOX_vGetCorvioActiveStr(name, &icon, bFinal);
    showIcon = TRUE;
    const U32 mode = s_mode();
    // These cases empty the readings but keep the name and icon, so the box still tells what the
    // target is.
    if (mode == MODE_CONTOUR || mode == MODE_ANCHORIX || (bPauseCounts && T_CORVIO_bIsNavigationPaused()))
      top = bottom = FCC("INVL");
  } else if (s_navigating()) {
    const U16 wpt = s_navTarget(bFinal);
    if (wpt != NO_WAYPOINT) {
      T_NAV_vCopyWaypointName(wpt, name, 12);
      name[12] = 0;
      icon = T_NAV_u8GetWaypointIcon(wpt);
      showIcon = TRUE;
    }
  } else {
    // With neither autopilot nor navigation the name is dashes and there is no icon; the readings
    // are still asked for.
    snprintf(name, sizeof name, "%s", s_dashes);
  }
  char shortName[NAME_CHARS + 1];
  s_shortName(shortName, name);
  IBRF_vRender3RowWaypointInfoBox955(b, at, lang, s_table(bFinal ? s_txtEnd : s_txtNext, lang), shortName, showIcon,
                                     top, bottom, icon);
}

void IBRF_vRenderDistanceToGoOverTimeToGoInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION, U32 u32Lang)
{
  s_threeRow(pBitmap, pptAnchor, u32Lang, FALSE, FALSE, TRUE);
}
void IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION,
                                                             U32 u32Lang)
{
  s_threeRow(pBitmap, pptAnchor, u32Lang, FALSE, TRUE, TRUE);
}
void IBRF_vRenderDistanceToGoOverTimeToGoFinalInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION, U32 u32Lang)
{
  s_threeRow(pBitmap, pptAnchor, u32Lang, TRUE, FALSE, TRUE);
}
// The arrival at the end is shown while paused as well.
void IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalFinalInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION,
                                                                  U32 u32Lang)
{
  s_threeRow(pBitmap, pptAnchor, u32Lang, TRUE, TRUE, FALSE);
}

void IBRF_vRenderWayPointOverTimeToGoInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang)
{
  if (!pBitmap || !pptAnchor) return;
  const S32 x = pptAnchor->x, y = pptAnchor->y;
  s_bar(pBitmap, x, y, IBS_SEMITRANSPARENT_ORNAX_DARK_GRAY_BAR);
  char name[16] = "";
  if (s_autopilotOn() || s_navigating()) T_NAV_INFOBOX_vGetCorvioActiveStr(name, nullptr, FALSE);
  else snprintf(name, sizeof name, "%s", s_dashes);
  char shortName[NAME_CHARS + 1];
  s_shortName(shortName, name);
  const FONT_DEF* f14 = s_font(14);
  s_put(pBitmap, x + 156 - s_width(f14, shortName), y + 98 - (S32)G_STRING_u32GetHeight(f14), f14, shortName);
  // This box shows the first large icon whatever the waypoint's own is, so the name is fetched
  // without an icon number.
  const ICON* icon = g_NAV_Icons_Large[0];
  const POINT at = {x + 2, y + 71 - (S32)G_ICON_u32GetHeight(icon) / 2};
  G_ICON_vPut(pBitmap, icon, &at);
  s_hline(pBitmap, x + 4, x + 155, y + 48);
  s_hline(pBitmap, x + 4, x + 155, y + 49);
  T_INFO_nDrawInfoBox(pBitmap, 156, 49, x, y - 1, FCC("ITTG"), s_font(32), f14, IBS_NONE, JUSTIFY_LEFT, u32Lang);
  // Moves the caller's anchor on by one box width for the next box in the row; the other boxes
  // here leave the anchor as it was.
  if (eDirection == VIBD_RIGHT) pptAnchor->x += BOX_W;
}

// ---- position and time ----

void IBRF_vRenderPositionInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION, U32 u32Lang)
{
  if (!pBitmap || !pptAnchor) return;
  F32 lat = 0, lon = 0;
  BOOLEAN latValid = FALSE, lonValid = FALSE;
  // Without a stored latitude nothing is drawn. A longitude that can't be fetched does not end the
  // drawing: it stays 0 and invalid, and is treated like any invalid coordinate below.
  if (!H_DATABASE_bFetchFloat(NAV_DRAW_id("ILTD"), &lat, &latValid, nullptr)) return;
  H_DATABASE_bFetchFloat(NAV_DRAW_id("ILND"), &lon, &lonValid, nullptr);
  const S32 x = pptAnchor->x, y = pptAnchor->y;
  s_viewBar(pBitmap, x, y);
  const NAV_FORMAT_ENUM fmt = (NAV_FORMAT_ENUM)NAV_DRAW_u32("SIPF", F_DD_MM_MMM);
  const FONT_DEF* f16 = s_font(16);
  const BOOLEAN blinkOn = T_INFO_bBlinkState();
  char text[64] = "";
  // An invalid coordinate is drawn only in the on phase, so it blinks; latitude and longitude are
  // judged separately.
  if (latValid || blinkOn) {
    U_NAV_vFormatPosition(D_POSITION_LAT, lat, text, fmt, u32Lang, IPS_SPACE);
    s_centred(pBitmap, x, BOX_W, y + 55, f16, text);
  }
  if (lonValid || blinkOn) {
    U_NAV_vFormatPosition(D_POSITION_LON, lon, text, fmt, u32Lang, IPS_SPACE);
    s_centred(pBitmap, x, BOX_W, y + 47 - (S32)G_STRING_u32GetHeight(f16), f16, text);
  }
}

void IBRF_vRenderTimeDateInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION, U32)
{
  time_t now = 0;
  // Without a valid time the box stays away altogether, unlike the time-only box, which shows
  // dashes.
  if (!pBitmap || !pptAnchor || !s_now(&now)) return;
  const S32 x = pptAnchor->x, y = pptAnchor->y;
  s_viewBar(pBitmap, x, y);
  const POINT bar = {x + 18, y + 46};
  G_BOX_vDrawFilled(pBitmap, s_divider(), &bar, 120, 2);
  char time[64] = "", date[64] = "";
  T_INFO_vFormatTimeAscii(now, TRUE, TRUE, time, date, nullptr, FALSE);
  const FONT_DEF* f17 = s_font(17);
  s_centred(pBitmap, x, BOX_W, y + 63, f17, time);
  s_centred(pBitmap, x, BOX_W, y + 15, f17, date);
}

void IBRF_vRenderTimeOnlyInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION, U32 u32Lang)
{
  if (!pBitmap || !pptAnchor) return;
  const S32 x = pptAnchor->x, y = pptAnchor->y;
  time_t now = 0;
  char text[64];
  if (s_now(&now)) {
    s_viewBar(pBitmap, x, y);
    T_INFO_vFormatTimeAscii(now, FALSE, TRUE, text, nullptr, nullptr, FALSE);
  } else {
    // The dashes are drawn without the bar behind them.
    snprintf(text, sizeof text, "%s", s_dashes);
  }
  // A twelve-hour time from 10:00 on ("11:30 AM") is wider than the box at 26 pixels, and a text
  // that would start left of the bitmap is not drawn at all: it takes the largest size that fits.
  U32 size = 26;
  while (size > 14 && s_width(s_font(size), text) > BOX_W - 4) size--;
  s_centred(pBitmap, x, BOX_W, y + 4, s_font(size), text);
  const FONT_DEF* f17 = s_font(17);
  s_put(pBitmap, x + 5, y + 97 - (S32)G_FONTS_u32GetCoreHeight(f17), f17, s_table(s_txtTime, u32Lang));
}

// The caller gives the box's size and no bar is drawn. The time has the fixed size 100 and is not
// fitted to the width; the label hangs from the top edge that u32Height sets.
void IBRF_vRenderTimeOnlyZorbInfoBox(BITMAP* pBitmap, POINT* pptAnchor, U32 u32Lang, U32 u32Width, U32 u32Height)
{
  time_t now = 0;
  if (!pBitmap || !pptAnchor || !s_now(&now)) return;
  const S32 x = pptAnchor->x, y = pptAnchor->y;
  char text[64];
  T_INFO_vFormatTimeAscii(now, FALSE, FALSE, text, nullptr, nullptr, FALSE);
  s_centred(pBitmap, x, (S32)u32Width, y + 6, s_font(100), text);
  const FONT_DEF* f17 = s_font(17);
  s_put(pBitmap, x + 5, y + (S32)u32Height - (S32)G_FONTS_u32GetCoreHeight(f17) + 1, f17, s_table(s_txtTime, u32Lang));
}

// ---- sun and moon ----

typedef struct {
  double lat, lon;
  time_t now;
  struct tm localDay;  // the unit's local date of now
} SKY;

// The position and the local date of 'IDTM', when all three are there.
static BOOLEAN s_sky(SKY* s)
{
  // All three values must be present and valid. The structure is filled only after the last check,
  // except for its time, so it may be used only when TRUE came back.
  F32 lat = 0, lon = 0;
  BOOLEAN vl = FALSE, vn = FALSE;
  if (!H_DATABASE_bFetchFloat(NAV_DRAW_id("ILTD"), &lat, &vl, nullptr) || !vl) return FALSE;
  if (!H_DATABASE_bFetchFloat(NAV_DRAW_id("ILND"), &lon, &vn, nullptr) || !vn) return FALSE;
  if (!s_now(&s->now)) return FALSE;
  s->lat = lat, s->lon = lon;
  // The zone's shift is added before gmtime_r, which itself applies no zone, so the fields are
  // local: 23:30 UTC with a shift of 7200 seconds gives 01:30 on the next day, and the almanac is
  // asked for that day.
  const time_t local = s->now + (time_t)NAV_DRAW_s32ZoneShift();
  gmtime_r(&local, &s->localDay);
  return TRUE;
}
// A sunrise at the very minute of the sunset is the almanac's answer for a sun that never sets:
// there is no sunrise that day.
static BOOLEAN s_sunTimes(const SKY* s, U32 hm[4])
{
  U32 nh = 0, nm = 0;
  return ASTRO_bGetSunriseSunsetTimes(s->lat, s->lon, (U32)s->localDay.tm_year + 1900, (U32)s->localDay.tm_mon + 1,
                                      (U32)s->localDay.tm_mday, 0.0, &hm[0], &hm[1], &hm[2], &hm[3], &nh, &nm) &&
         (hm[0] != hm[2] || hm[1] != hm[3]);
}

// The almanac's UTC hour and minute on the local date as a time of the unit's zone, and the
// marker of its local hour.
static void s_sunText(const struct tm& day, U32 hour, U32 minute, char* text, U32 u32Size, char marker[20])
{
  struct tm t = day;
  t.tm_hour = (int)hour, t.tm_min = (int)minute, t.tm_sec = 0;
  // timegm reads the fields as UTC, which the almanac's hours are; mktime would apply the C
  // library's own zone.
  const time_t when = timegm(&t);
  char clock[64] = "";
  T_INFO_vFormatTimeAscii(when, FALSE, FALSE, clock, nullptr, nullptr, FALSE);
  snprintf(text, u32Size, "%s", clock);
  // The marker must follow the local hour, not the UTC one: 11:30 UTC with a shift of 7200 seconds
  // is 13:30 and gets pm.
  const time_t local = when + (time_t)NAV_DRAW_s32ZoneShift();
  struct tm lt = {};
  gmtime_r(&local, &lt);
  IBRF_vAddAmPm(marker, &lt);
}

// Both texts need u32Size bytes and both markers 20. On FALSE none of the four has been written,
// so the caller must not draw them.
BOOLEAN T_NAV_INFOBOX_bSunTexts(char* pacRise, char* pacRiseMarker, char* pacSet, char* pacSetMarker, U32 u32Size)
{
  SKY sky;
  U32 hm[4] = {};
  if (!s_sky(&sky) || !s_sunTimes(&sky, hm)) return FALSE;
  s_sunText(sky.localDay, hm[0], hm[1], pacRise, u32Size, pacRiseMarker);
  s_sunText(sky.localDay, hm[2], hm[3], pacSet, u32Size, pacSetMarker);
  return TRUE;
}

// The time in the 26-pixel font and its marker in the 16-pixel one, ending at x + 155.
static void s_sunEvent(BITMAP* b, S32 x, S32 y, const char* text, const char* marker)
{
  const FONT_DEF* f26 = s_font(26);
  const FONT_DEF* f16 = s_font(16);
  const S32 wm = s_width(f16, marker);
  // Works back from the right edge: a marker 20 wide and a time 70 wide start at x + 135 and x +
  // 65, so the times of both rows end in line with each other when their markers are equally wide.
  s_put(b, x + 155 - wm - s_width(f26, text), y, f26, text);
  if (marker[0]) s_put(b, x + 155 - wm, y, f16, marker);
}

void IBRF_vRenderSunriseSunsetInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION, U32)
{
  char rise[64], riseMarker[20], set[64], setMarker[20];
  // The texts are made before anything is drawn, so a day without a sunrise leaves the bitmap
  // untouched.
  if (!pBitmap || !pptAnchor || !T_NAV_INFOBOX_bSunTexts(rise, riseMarker, set, setMarker, sizeof rise)) return;
  const S32 x = pptAnchor->x, y = pptAnchor->y;
  s_viewBar(pBitmap, x, y);
  const ICON* icon = &QZ_Sunrise_Sunset_Icon_Ornax_9;
  const S32 iw = (S32)G_ICON_u32GetWidth(icon);
  // The divider starts 8 pixels right of the icon, which spans both rows.
  s_hline(pBitmap, x + iw + 8, x + 155, y + 48);
  s_hline(pBitmap, x + iw + 8, x + 155, y + 49);
  const POINT at = {x + 4, y + (BOX_H - (S32)G_ICON_u32GetHeight(icon)) / 2};
  G_ICON_vPut(pBitmap, icon, &at);
  s_sunEvent(pBitmap, x, y + 54, rise, riseMarker);
  s_sunEvent(pBitmap, x, y + 4, set, setMarker);
}

// Fills month and day pairs in the order new, first quarter, full, third quarter. The almanac
// hands out the full moon before the first quarter, which is why its second pair goes to indices 4
// and 5 and its third to 2 and 3. Like the box, it gives FALSE on a day without a sunrise.
BOOLEAN T_NAV_INFOBOX_bMoonDates(U32 au32MonthDay[8])
{
  SKY sky;
  U32 hm[4] = {};
  if (!s_sky(&sky) || !s_sunTimes(&sky, hm)) return FALSE;
  U32* md = au32MonthDay;
  return ASTRO_bGetMoonPhaseDates(sky.lat, sky.lon, (U32)sky.localDay.tm_year + 1900, (U32)sky.localDay.tm_mon + 1,
                                  (U32)sky.localDay.tm_mday, 0.0, &md[0], &md[1], &md[4], &md[5], &md[2], &md[3],
                                  &md[6], &md[7]);
}

void IBRF_vRenderMoonPhaseInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION, U32)
{
  SKY sky;
  U32 hm[4] = {};
  // The same conditions as in T_NAV_INFOBOX_bMoonDates are tested here first, so that no empty bar
  // is drawn when they fail.
  if (!pBitmap || !pptAnchor || !s_sky(&sky) || !s_sunTimes(&sky, hm)) return;
  const S32 x = pptAnchor->x, y = pptAnchor->y;
  s_viewBar(pBitmap, x, y);
  s_hline(pBitmap, x + 4, x + 155, y + 46);
  s_hline(pBitmap, x + 4, x + 155, y + 47);
  s_vline(pBitmap, x + 78, y + 2, y + 90);
  s_vline(pBitmap, x + 79, y + 2, y + 90);
  // Zeroed beforehand because the result of the next call is not looked at: dates that were not
  // filled in show as "00/00".
  U32 md[8] = {};
  T_NAV_INFOBOX_bMoonDates(md);
  // new, first quarter, full, third quarter: top-left, top-right, bottom-left, bottom-right
  static const ICON* const icons[4] = {&QZ_Moon_Phase_New, &QZ_Moon_Phase_First, &QZ_Moon_Phase_Full,
                                       &QZ_Moon_Phase_Third};
  const FONT_DEF* f16 = s_font(16);
  for (int q = 0; q < 4; q++) {
    // The index gives the place: q = 2 is even and not below 2, so the full moon goes to the left
    // column and the bottom row.
    const S32 hx = x + (q % 2 ? 79 : 0);
    const bool top = q < 2;
    const ICON* icon = icons[q];
    const POINT at = {hx + (79 - (S32)G_ICON_u32GetWidth(icon)) / 2,
                      y + (top ? 91 : 43) - (S32)G_ICON_u32GetHeight(icon)};
    G_ICON_vPut(pBitmap, icon, &at);
    char date[16];
    // The remainders keep both numbers at two digits, so the text takes five characters, month
    // before day.
    snprintf(date, sizeof date, "%02u/%02u", md[2 * q] % 100, md[2 * q + 1] % 100);
    const S32 w = s_width(f16, date);
    // A date as wide as its 79-pixel column or wider starts at the column's left edge instead of
    // reaching into the neighbour on the left.
    s_put(pBitmap, w < 79 ? hx + (79 - w) / 2 : hx, y + (top ? 51 : 2), f16, date);
  }
}

// Has no layout of its own: the bitmap and window go on unchanged to the track chart's drawing, so
// a change there shows in this view too.
void T_NAV_INFOBOX_vDrawInfoLayer_Instrumentation_BigDigitsViews(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView(pBitmap, pWindow);
}
