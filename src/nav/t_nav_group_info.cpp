// The nav data manager's read-only information windows: a route's legs with their bearings and
// distances (the first row measured from the vessel), and a Trailix's first point, the point
// closest to the vessel, its point count, length and creation time. The Trailix window also
// opens from the chart's information key, without the manager's list behind it.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "g_icon.h"
#include "g_truetype.h"
#include "gp_navig.h"
#include "h_database.h"
#include "l_mutex.h"
#include "t_info.h"
#include "t_nav_group_int.h"
#include "t_nav_group_menus.h"
#include "t_nav_twr_trailix.h"
#include "u_convert.h"
#include "u_menu_draw.h"
#include "u_nav.h"
#include "u_view.h"
#include "u_wstring.h"

// Draws two read-only popups and handles their keys. Opening one fills static state under
// RES_NAV_DATA and publishes a static window through the shared pPopupWindow; from then on the
// draw and key functions are reached through that window's hooks. The route window keeps a copy of
// the waypoint links with its scroll state and works out the legs again while a vessel fix is
// valid. The Trailix window stores just a slot number and reads the record at each draw. Opened
// outside the manager, it also registers its own keys and layer and needs an exit hook to leave
// again.
static const ARRAY_OF_STRING_PTRS s_txtRouteInfo = U_WSTRING_TEXT27("Route Info");
static const ARRAY_OF_STRING_PTRS s_txtCurrentPosition = U_WSTRING_TEXT27("Current Position");
static const ARRAY_OF_STRING_PTRS s_txtWaypoints = U_WSTRING_TEXT27("Waypoints");
static const ARRAY_OF_STRING_PTRS s_txtCreated = U_WSTRING_TEXT27("Created");
static const ARRAY_OF_STRING_PTRS s_txtTrailixInfo = U_WSTRING_TEXT27("Trailix Info");
static const ARRAY_OF_STRING_PTRS s_txtFirstPoint = U_WSTRING_TEXT27("First Point");
static const ARRAY_OF_STRING_PTRS s_txtClosestPosition = U_WSTRING_TEXT27("Closest Point-Position");
static const ARRAY_OF_STRING_PTRS s_txtClosestBRG = U_WSTRING_TEXT27("Closest Point-BRG");
static const ARRAY_OF_STRING_PTRS s_txtClosestDIST = U_WSTRING_TEXT27("Closest Point-DIST");
static const ARRAY_OF_STRING_PTRS s_txtTrailixPoints = U_WSTRING_TEXT27("Trailix Points");
static const ARRAY_OF_STRING_PTRS s_txtTrailixLength = U_WSTRING_TEXT27("Trailix Length");

static NAV_GROUP_STATE& G(void) { return *T_NAV_GROUP_pState(); }

// The title bar of both windows: 38 pixels at y 441, the title in bold.
static void s_titleBar(BITMAP* b, S32 x, S32 W, const char* title)
{
  T_NAV_GROUP_vDrawFilled(b, 238, x, 441, W + 2, 38);
  T_NAV_GROUP_vDrawBox(b, 236, x, 441, W + 2, 38);
  T_NAV_GROUP_vDrawBox(b, 239, x + 1, 442, W, 36);
  T_NAV_GROUP_vDrawBox(b, 238, x + 2, 443, W - 2, 34);
  T_NAV_GROUP_vDrawText(b, title, x + 11, 452, 35, T_NAV_GROUP_pBoldFont());
}

// The framed footer box of both windows.
static void s_footerBox(BITMAP* b, S32 x, S32 y, S32 W, S32 h)
{
  // Three nested frames, each one pixel further in, so width and height shrink by 2 each time.
  T_NAV_GROUP_vDrawFilled(b, 238, x, y, W + 2, h);
  T_NAV_GROUP_vDrawBox(b, 32, x, y, W + 2, h);
  T_NAV_GROUP_vDrawBox(b, 236, x + 1, y + 1, W, h - 2);
  T_NAV_GROUP_vDrawBox(b, 239, x + 2, y + 2, W - 2, h - 4);
}

// "<label>: <value>" into out, in the language's form.
static void s_labelled(char* out, U32 size, const char* const* label, const char* sep)
{
  // The text is built by appending, so the buffer must start empty. Only label and separator are
  // written here; the caller appends the value and must leave room for it.
  memset(out, 0, size);
  T_NAV_GROUP_vCat(out, size, T_NAV_GROUP_pText(label));
  T_NAV_GROUP_vCatAscii(out, size, sep);
}

// A distance in internal units in the user's unit, with the text of the unit it settled on.
static void s_distanceText(double dMetres, char* out, U32 size)
{
  char value[64] = {};
  UNIT_TYPE unit = H_DATABASE_CurrentUnits(D_DISTANCE);
  // The unit goes in by address and may come back changed, so its text has to be looked up after
  // this call.
  T_INFO_vFormatDistance(dMetres, &unit, value);
  memset(out, 0, size);
  T_NAV_GROUP_vCat(out, size, value);
  T_NAV_GROUP_vCat(out, size, H_DATABASE_pcUnitsString(unit, (U32)nCurrentLanguage()));
}

// A bearing as "%03.0f" with the heading unit's text.
static void s_bearingText(double dDegrees, char* out, U32 size)
{
  char value[16];
  // Pads to three digits without decimals: 7.4 becomes 007.
  snprintf(value, sizeof value, "%03.0f", dDegrees);
  memset(out, 0, size);
  T_NAV_GROUP_vCatAscii(out, size, value);
  T_NAV_GROUP_vCat(out, size, H_DATABASE_pcUnitsString(H_DATABASE_CurrentUnits(D_HEADING), (U32)nCurrentLanguage()));
}

// A true bearing as the user sees it: magnetic when that is the heading unit and 'IMGV' is valid.
static double s_shownBearing(double dTrue)
{
  F32 variation = 0.0f;
  BOOLEAN valid = FALSE;
  // The variation is fetched only for a magnetic display, and without a valid one the true bearing
  // is returned as it is. Adding 360 keeps the fmod argument positive: true 5 with variation 10
  // gives 355, and true 200 with variation -12 gives 572, which wraps to 212.
  if (H_DATABASE_CurrentUnits(D_HEADING) == U_DEG_MAGNETIC &&
      H_DATABASE_bFetchFloat(FCC("IMGV"), &variation, &valid, nullptr) && valid)
    return fmod(dTrue + 360.0 - variation, 360.0);
  return dTrue;
}

// Only the time line carries the label; the date stands alone on its own line.
static void s_created(BITMAP* b, S32 x, S32 yTime, S32 yDate, U32 u32Time)
{
  char time[64] = {}, date[64] = {}, line[128];
  T_INFO_vFormatTime((time_t)u32Time, TRUE, TRUE, time, date, nullptr);
  s_labelled(line, sizeof line, s_txtCreated, ": ");
  T_NAV_GROUP_vCat(line, sizeof line, time);
  T_NAV_GROUP_vDrawText(b, line, x, yTime, 35, T_NAV_GROUP_pRegularFont());
  T_NAV_GROUP_vDrawText(b, date, x, yDate, 35, T_NAV_GROUP_pRegularFont());
}

// ---- Route info ----
enum { ROUTE_INFO_ROWS = 6 };

// The link is kept, not a pointer, and the draw looks the route up each time, so a route that is
// gone is noticed there.
static U16 s_u16CurrentGroupIDForRouteInfo = NAV_LINK_NONE;
// A copy taken at opening; entries past the route's last waypoint hold NAV_LINK_NONE.
static U16 s_u16ListIDsForRouteInfo[NAV_ROUTE_POINTS];
static U16 s_u16ListCountForRouteInfo;  // waypoints plus one
// A row on the screen, not a place in the route: the highlighted waypoint is the first shown index
// plus this.
static U16 s_u16HighlightIndexForRouteInfo;
static U16 s_u16FirstShowItemIndexInListForRouteInfo;
static U16 s_u16ShowItemsCountForRouteInfo;
// Entry k belongs to the leg from waypoint k to k + 1, so the row of waypoint k reads entry k - 1.
static double s_fBRGArray[NAV_ROUTE_POINTS], s_fDTGArray[NAV_ROUTE_POINTS];
static U32 s_u32RouteInfoWidth;
static POPUP_WINDOW s_routeInfoWindow;

// Bearing (shown form) and distance (internal units) from a to b.
static void s_leg(const POINT& a, const POINT& b, double* pBearing, double* pDistance)
{
  DOUBLE bearing = 0, nm = 0;
  POSITION pa{}, pb{};
  nv_RouteAngle(&a, &b, &bearing);
  // The angle is taken from the metre points, but the distance call needs degrees, so both ends
  // are converted first.
  nv_MeterToDegr(&a, &pa);
  nv_MeterToDegr(&b, &pb);
  // Takes the bearing before any magnetic correction and gives nautical miles. The correction goes
  // into the returned bearing only, so the display unit cannot alter the distance.
  nv_CalcDistance(&pa, &pb, bearing, &nm);
  *pDistance = dConvertToInternal(nm, D_DISTANCE, U_NAUT_MILES);
  *pBearing = s_shownBearing(bearing);
}

// Leg k of the route info list, from waypoint k to k + 1; a first waypoint that cannot be
// read keeps the leg's previous values.
static void s_routeLegs(void)
{
  // Takes the extra one off the count again, with a guard so that 0, the state before any route
  // was opened, does not wrap.
  const U16 n = s_u16ListCountForRouteInfo ? (U16)(s_u16ListCountForRouteInfo - 1) : 0;
  // There is one leg fewer than waypoints: 4 waypoints give legs 0, 1 and 2, and a single waypoint
  // gives none.
  for (U16 k = 0; k + 1 < n; k++) {
    const WAYPOINT* a = T_NAV_GROUP_pWaypoint(s_u16ListIDsForRouteInfo[k]);
    const WAYPOINT* b = T_NAV_GROUP_pWaypoint(s_u16ListIDsForRouteInfo[k + 1]);
    if (!a) continue;
    // If the far end cannot be read, the leg is measured from a to itself, so that unlike the case
    // above the old figures do not stay.
    s_leg(a->pt, b ? b->pt : a->pt, &s_fBRGArray[k], &s_fDTGArray[k]);
  }
}

// Runs under RES_NAV_DATA, the lock the draw holds while it reads these arrays.
static void s_routeInfoSetup(U16 u16Route)
{
  const ROUTE* r = T_NAV_GROUP_pRoute(u16Route);
  if (!r) return;
  // nCount is a 30-bit field; the lists hold a route's 50 waypoints
  const U16 n = r->nCount > NAV_ROUTE_POINTS ? (U16)NAV_ROUTE_POINTS : (U16)r->nCount;
  s_u16CurrentGroupIDForRouteInfo = u16Route;
  // Writes all the slots, so no links of a longer route shown earlier are left behind.
  for (U16 i = 0; i < NAV_ROUTE_POINTS; i++) s_u16ListIDsForRouteInfo[i] = i < n ? r->anWaypoint[i] : (U16)NAV_LINK_NONE;
  s_u16HighlightIndexForRouteInfo = 0;
  s_u16FirstShowItemIndexInListForRouteInfo = 0;
  s_u16ListCountForRouteInfo = (U16)(n + 1);
  // Comes to the smaller of the waypoint count and 6: 5 waypoints give 5 rows, while 6 or 8 give
  // 6.
  s_u16ShowItemsCountForRouteInfo = n + 1 > ROUTE_INFO_ROWS ? (U16)ROUTE_INFO_ROWS : n;
  s_routeLegs();
}

// Rows that can be filled from the given first waypoint on, at most 6. With 9 waypoints the list
// count is 10, so first = 3 leaves 6. The sum is signed, so a start past the end gives 0 instead
// of a huge number.
static U16 s_visibleFrom(U16 first)
{
  const S32 left = (S32)s_u16ListCountForRouteInfo - 1 - first;
  return left <= 0 ? 0 : left > ROUTE_INFO_ROWS ? (U16)ROUTE_INFO_ROWS : (U16)left;
}

// Reports every key as handled, including those it answers with the bad tone, and the diagonals,
// which it ignores silently.
static BOOLEAN s_routeInfoKeys(POPUP_WINDOW* pWindow, const MSG_KEY_CHANGE* pMsg)
{
  (void)pWindow;
  NAV_GROUP_STATE& g = G();
  U16& first = s_u16FirstShowItemIndexInListForRouteInfo;
  U16& row = s_u16HighlightIndexForRouteInfo;
  if (pMsg->key == KEY_BIT_EXIT) {
    g.eInputState = STATE_ITEM_LIST;
    s_routeInfoWindow.bActive = FALSE;
    // Removes the window from the shared state; the record itself is static and is filled again at
    // the next opening.
    g.pPopupWindow = nullptr;
    T_NAV_GROUP_vGood();
    return TRUE;
  }
  if (pMsg->key != KEY_BIT_CURSOR) {
    T_NAV_GROUP_vBad();
    return TRUE;
  }
  switch (pMsg->cursor) {
    case CURSOR_NORTH:
      // The highlight moves within the visible rows first, and the list scrolls only when it
      // already stands on the edge row.
      if (row > 0) {
        row--;
      } else if (first > 0) {
        first--;
        s_u16ShowItemsCountForRouteInfo = s_visibleFrom(first);
      } else {
        T_NAV_GROUP_vBad();
        return TRUE;
      }
      T_NAV_GROUP_vGood();
      return TRUE;
    case CURSOR_SOUTH:
      if (row + 1 < s_u16ShowItemsCountForRouteInfo) {
        row++;
      } else if (first + s_u16ShowItemsCountForRouteInfo + 1 < s_u16ListCountForRouteInfo) {
        first++;
        s_u16ShowItemsCountForRouteInfo = s_visibleFrom(first);
      } else {
        T_NAV_GROUP_vBad();
        return TRUE;
      }
      T_NAV_GROUP_vGood();
      return TRUE;
    case CURSOR_EAST:
    case CURSOR_WEST: T_NAV_GROUP_vBad(); return TRUE;
    default: return TRUE;  // the diagonals
  }
}

// The leg's distance right-aligned at x + W - 80 and its bearing at x + W - 10.
static void s_legValues(BITMAP* b, S32 x, S32 W, S32 y, double dBearing, double dDistance)
{
  // One buffer serves both values, so the distance must be drawn before the bearing overwrites it.
  char text[96];
  s_distanceText(dDistance, text, sizeof text);
  T_NAV_GROUP_vDrawTextRight(b, text, x + W - 80, y, 241, T_NAV_GROUP_pRegularFont());
  s_bearingText(dBearing, text, sizeof text);
  T_NAV_GROUP_vDrawTextRight(b, text, x + W - 10, y, 241, T_NAV_GROUP_pRegularFont());
}

// True only if all four values can be fetched and are flagged valid. The point may be written even
// when the result is false, so callers must go by the result. Longitude goes into x and latitude
// into y.
static bool s_vesselValid(POINT* pVessel)
{
  S32 lat = 0, lon = 0;
  F32 f = 0.0f;
  BOOLEAN v1 = FALSE, v2 = FALSE, v3 = FALSE, v4 = FALSE;
  // The two float values are fetched for their valid flags alone; f is never read.
  if (!H_DATABASE_bFetchS32(FCC("ILAT"), &lat, &v1, nullptr) || !H_DATABASE_bFetchS32(FCC("ILON"), &lon, &v2, nullptr) ||
      !H_DATABASE_bFetchFloat(FCC("ILTD"), &f, &v3, nullptr) || !H_DATABASE_bFetchFloat(FCC("ILND"), &f, &v4, nullptr))
    return false;
  *pVessel = POINT{lon, lat};
  return v1 && v2 && v3 && v4;
}

static void s_routeInfoDraw(POPUP_WINDOW* pWindow, BITMAP* b)
{
  (void)pWindow;
  const ROUTE* r = T_NAV_GROUP_pRoute(s_u16CurrentGroupIDForRouteInfo);
  // A route that can no longer be read draws nothing at all.
  if (!r || !b) return;
  char title[160], name[48];
  s_labelled(title, sizeof title, s_txtRouteInfo, ": ");
  T_NAV_GROUP_vItemName(s_u16CurrentGroupIDForRouteInfo, name, sizeof name);
  T_NAV_GROUP_vCat(title, sizeof title, name);
  S32 W = T_NAV_GROUP_s32TextWidth(title, T_NAV_GROUP_pBoldFont()) + 25;
  // The window grows with a long title but is never narrower than 410.
  if (W < 410) W = 410;
  s_u32RouteInfoWidth = (U32)W;
  const U16 first = s_u16FirstShowItemIndexInListForRouteInfo, rows = s_u16ShowItemsCountForRouteInfo;
  const U16 count = s_u16ListCountForRouteInfo;
  // True when a waypoint lies above the first or below the last visible row; either one adds the
  // arrow strip and makes the window 24 pixels taller.
  const bool above = first > 0, below = first + rows + 1 < count;
  const S32 strip = above || below ? 24 : 0;
  // Six rows with the strip give 39 * 6 + 80 + 24 = 338, so the window starts at y = 142 and the
  // footer under it at 40. The window always reaches the top of the screen and grows downward.
  const S32 height = 39 * rows + 80 + strip;
  const S32 X = (S32)T_INFO_u32XOrigin();
  // The extra -1 makes room for the frame: with X = 0 and W = 410 the frame starts at 194 and the
  // content at 195.
  const S32 x = X + (800 - W - X) / 2 - 1, y = 480 - height;
  T_NAV_GROUP_vDrawBox(b, 32, x, y, W + 2, height);
  T_NAV_GROUP_vDrawFilled(b, 237, x + 1, y + 1, W, height - 2);
  s_titleBar(b, x, W, title);
  if (strip) {
    const ICON* i = above && below ? &QZ_Ornax_Footer_Both : above ? &QZ_Ornax_Footer_Up : &QZ_Ornax_Footer_Down;
    const POINT p{x + 1 + (W - (S32)i->nWidth) / 2, y + 1 + (24 - (S32)i->nHeight) / 2};
    G_ICON_vPut(b, i, &p);
    T_NAV_GROUP_vDrawLine(b, 236, x + 1, y + 24, x + W, y + 24);
  }
  POINT vessel{};
  const bool fix = s_vesselValid(&vessel);
  // Without a fix the figures from the last calculation, at the latest the one made on opening,
  // stay on display.
  if (fix) s_routeLegs();  // the legs as they are now
  // The second condition keeps k below the number of waypoints, even if the row count should be
  // larger than what is left.
  for (U16 i = 0; i < rows && first + i + 1 < count; i++) {
    const U16 k = (U16)(first + i);
    const S32 top = 441 - 39 * i, bottom = top - 39;
    // The highlighted row gets three nested boxes, which make a border 3 pixels thick; the other
    // rows get a separator line along their top.
    if (i != s_u16HighlightIndexForRouteInfo) T_NAV_GROUP_vDrawLine(b, 236, x + 11, top, x + W - 10, top);
    else for (S32 f = 0; f < 3; f++) T_NAV_GROUP_vDrawBox(b, 241, x + 1 + f, bottom + f, W - 2 * f, 39 - 2 * f);
    T_NAV_GROUP_vItemName(s_u16ListIDsForRouteInfo[k], name, sizeof name);
    // The route's first waypoint has no leg before it, so its row is measured from the vessel,
    // freshly at each draw. Without a fix the row shows its texts but no figures.
    if (k == 0) {
      const FONT_DEF* f = T_NAV_GROUP_pRegularFont();
      T_NAV_GROUP_vDrawText(b, T_NAV_GROUP_pText(s_txtCurrentPosition), x + 11, bottom + 19, 35, f);
      T_NAV_GROUP_vDrawText(b, name, x + 11, bottom + 1, 35, T_NAV_GROUP_pRegularFont());
      const WAYPOINT* w = T_NAV_GROUP_pWaypoint(s_u16ListIDsForRouteInfo[0]);
      if (fix && w) {
        double bearing = 0, distance = 0;
        s_leg(vessel, w->pt, &bearing, &distance);
        s_legValues(b, x, W, bottom + 12, bearing, distance);
      }
    } else {
      T_NAV_GROUP_vDrawText(b, name, x + 11, bottom + 12, 35, T_NAV_GROUP_pRegularFont());
      // The leg that ends at this waypoint: the row for k = 2 shows the leg from waypoint 1 to 2.
      s_legValues(b, x, W, bottom + 12, s_fBRGArray[k - 1], s_fDTGArray[k - 1]);
    }
  }
  // the footer: count, creation time and date
  const S32 fy = y - 102;
  s_footerBox(b, x, fy, W, 102);
  char line[96] = {}, number[16];
  // The stored count is one more than the number of waypoints.
  snprintf(number, sizeof number, "%d ", count ? count - 1 : 0);
  T_NAV_GROUP_vCatAscii(line, sizeof line, number);
  T_NAV_GROUP_vCat(line, sizeof line, T_NAV_GROUP_pText(s_txtWaypoints));
  T_NAV_GROUP_vDrawText(b, line, x + 11, fy + 75, 35, T_NAV_GROUP_pRegularFont());
  s_created(b, x + 11, fy + 44, fy + 13, r->u32DateTime);
}

void T_NAV_GROUP_vRouteInfo(U32)
{
  NAV_GROUP_STATE& g = G();
  const U16 w = T_NAV_GROUP_u16Highlighted();
  L_MUTEX_LockWait(RES_NAV_DATA);
  // The list is filled before the window is published below, all under one lock, so the draw
  // cannot meet a half-filled list.
  if (T_NAV_GROUP_pRoute(w)) s_routeInfoSetup(w);
  s_routeInfoWindow = POPUP_WINDOW{};
  s_routeInfoWindow.bActive = TRUE;
  s_routeInfoWindow.pDrawFunc = s_routeInfoDraw;
  s_routeInfoWindow.pKeyHandleFunc = s_routeInfoKeys;
  g.pPopupWindow = &s_routeInfoWindow;
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// Hands out pointers to the live bearing and distance arrays, not copies, so their contents change
// with later draws. The width is that of the last draw. v must not be null.
void T_NAV_GROUP_vGetRouteInfoView(NAV_GROUP_ROUTE_INFO_VIEW* v)
{
  *v = NAV_GROUP_ROUTE_INFO_VIEW{s_u16CurrentGroupIDForRouteInfo, s_u16ListCountForRouteInfo,
                                 s_u16HighlightIndexForRouteInfo, s_u16FirstShowItemIndexInListForRouteInfo,
                                 s_u16ShowItemsCountForRouteInfo, s_fBRGArray, s_fDTGArray, s_u32RouteInfoWidth};
}

// ---- Trailix info ----
typedef struct {
  // Must stay the first member, because the draw function casts the POPUP_WINDOW pointer it
  // receives back to this type.
  POPUP_WINDOW parent;
  U32 u32Index;  // the Trailix slot
} TRAILIX_INFO_WINDOW;
static TRAILIX_INFO_WINDOW s_TrailixInfoWin;
static U32 s_u32TrailixInfoWidth;

// Right-aligns both lines at xRight, with the longitude 39 pixels, one row height, below the
// latitude.
static void s_position(BITMAP* b, S32 xRight, S32 yLat, const POINT& pt)
{
  char lat[64] = {}, lon[64] = {};
  POSITION pos{};
  nv_MeterToDegr(&pt, &pos);
  U32 fmt = 0;
  H_DATABASE_bFetchU32(FCC("SIPF"), &fmt, nullptr, nullptr);
  U_NAV_vFormatPosition(D_POSITION_LAT, pos.lat, lat, (NAV_FORMAT_ENUM)fmt, (U32)nCurrentLanguage(), IPS_SPACE);
  U_NAV_vFormatPosition(D_POSITION_LON, pos.lon, lon, (NAV_FORMAT_ENUM)fmt, (U32)nCurrentLanguage(), IPS_SPACE);
  T_NAV_GROUP_vDrawTextRight(b, lat, xRight, yLat, 241, T_NAV_GROUP_pRegularFont());
  T_NAV_GROUP_vDrawTextRight(b, lon, xRight, yLat - 39, 241, T_NAV_GROUP_pRegularFont());
}

static void s_trailixInfoDraw(POPUP_WINDOW* pWindow, BITMAP* b)
{
  if (!b) return;
  const U32 n = ((TRAILIX_INFO_WINDOW*)pWindow)->u32Index;
  S32 W = T_NAV_GROUP_s32TextWidth(T_NAV_GROUP_pText(s_txtClosestPosition), T_NAV_GROUP_pRegularFont()) + 175;
  if (W < 410) W = 410;
  // Stored before the slot is checked, so the width is known even when nothing is drawn.
  s_u32TrailixInfoWidth = (U32)W;
  // The slots run from 0 to 49; any other number ends the draw before a record is looked up.
  if (n > 49) return;
  const TRAILIX* t = T_NAV_pGetTrailix(n);
  const S32 X = (S32)T_INFO_u32XOrigin();
  const S32 x = X + (800 - W - X) / 2 - 1;
  T_NAV_GROUP_vDrawBox(b, 32, x, 205, W + 2, 275);
  T_NAV_GROUP_vDrawFilled(b, 237, x + 1, 206, W, 273);
  char title[96], name[48] = {}, text[128];
  s_labelled(title, sizeof title, s_txtTrailixInfo, ": ");
  // Builds the item link from the slot, the reverse of the & 0x3F used elsewhere: slot 5 gives
  // 0x4C05. A missing or empty Trailix leaves the name blank.
  if (t && t->tHeader.nCount) T_NAV_GROUP_vItemName((U16)(0x4C00 | n), name, sizeof name);
  T_NAV_GROUP_vCat(title, sizeof title, name);
  s_titleBar(b, x, W, title);
  const S32 xl = x + 11, xr = x + W - 10;
  s_labelled(text, sizeof text, s_txtFirstPoint, ": ");
  T_NAV_GROUP_vDrawText(b, text, xl, 414, 35, T_NAV_GROUP_pRegularFont());
  s_labelled(text, sizeof text, s_txtClosestPosition, ": ");
  T_NAV_GROUP_vDrawText(b, text, xl, 336, 35, T_NAV_GROUP_pRegularFont());
  s_labelled(text, sizeof text, s_txtClosestBRG, ": ");
  T_NAV_GROUP_vDrawText(b, text, xl, 258, 35, T_NAV_GROUP_pRegularFont());
  s_labelled(text, sizeof text, s_txtClosestDIST, ": ");
  T_NAV_GROUP_vDrawText(b, text, xl, 219, 35, T_NAV_GROUP_pRegularFont());
  // Reaches from 70 to 205, so its top line falls on the window's bottom line and the two share a
  // border.
  s_footerBox(b, x, 70, W, 136);
  // Frames and labels are already drawn, so a missing or empty Trailix shows a window without
  // values.
  if (!t || !t->tHeader.nCount) return;
  const TRAILIX_HEADER& h = t->tHeader;
  // Limits the count to the size of the point array, so that the closest index checked against it
  // stays inside.
  const U32 count = h.nCount < NAV_TRAILIX_POINTS ? h.nCount : (U32)NAV_TRAILIX_POINTS;
  s_position(b, xr, 414, t->aTrackPoints[0]);
  // An index outside the recorded points falls back to the first point.
  s_position(b, xr, 336, t->aTrackPoints[h.u32ClosestTP < count ? h.u32ClosestTP : 0]);
  // Bearing and distance come from the header, where they are expected to have been set when the
  // window was opened; the draw does not measure them again.
  s_bearingText(s_shownBearing((double)h.u32ClosestBRG), text, sizeof text);
  T_NAV_GROUP_vDrawTextRight(b, text, xr, 258, 241, T_NAV_GROUP_pRegularFont());
  s_distanceText((double)h.u32ClosestDTG, text, sizeof text);
  T_NAV_GROUP_vDrawTextRight(b, text, xr, 219, 241, T_NAV_GROUP_pRegularFont());
  char number[16], value[96];
  memset(text, 0, sizeof text);
  snprintf(number, sizeof number, "%u ", (unsigned)h.nCount);
  T_NAV_GROUP_vCatAscii(text, sizeof text, number);
  T_NAV_GROUP_vCat(text, sizeof text, T_NAV_GROUP_pText(s_txtTrailixPoints));
  T_NAV_GROUP_vDrawText(b, text, xl, 177, 35, T_NAV_GROUP_pRegularFont());
  s_labelled(text, sizeof text, s_txtTrailixLength, " ");
  // The length is held in feet and s_distanceText expects internal units, so it is converted
  // first.
  s_distanceText(dConvertToInternal((double)h.u32TotalLengthFt, D_DISTANCE, U_FEET), value, sizeof value);
  T_NAV_GROUP_vCat(text, sizeof text, value);
  T_NAV_GROUP_vDrawText(b, text, xl, 145, 35, T_NAV_GROUP_pRegularFont());
  s_created(b, xl, 113, 81, h.u32DateTime);
}

// Only the exit key does anything; other keys sound the bad tone and leave the window open.
static BOOLEAN s_trailixInfoKeys(POPUP_WINDOW* pWindow, const MSG_KEY_CHANGE* pMsg)
{
  NAV_GROUP_STATE& g = G();
  if (pMsg->key != KEY_BIT_EXIT) {
    T_NAV_GROUP_vBad();
    return TRUE;
  }
  g.eInputState = STATE_ITEM_LIST;
  // The hook is set only when the window stands alone. It runs under the lock, and before the
  // shared pointer to the window is cleared below.
  if (pWindow->pDestoryFunc) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    pWindow->pDestoryFunc(pWindow);
    L_MUTEX_Unlock(RES_NAV_DATA);
  }
  // The window is a static record, so it may still be written after the hook has run.
  pWindow->bActive = FALSE;
  g.pPopupWindow = nullptr;
  T_NAV_GROUP_vGood();
  return TRUE;
}

// Gives T_NAV_GROUP_vExitDialog the signature that the window's exit hook needs.
static void s_exitDialog(POPUP_WINDOW*) { T_NAV_GROUP_vExitDialog(); }

// The manager's layer while the window stands alone: the note, then the window, nothing else.
static void s_trailixInfoOutsideRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  NAV_GROUP_STATE& g = G();
  if (!pBitmap) return;
  // Held over both draws, so that neither window can be replaced between the check of its pointer
  // and the call.
  L_MUTEX_LockWait(RES_NAV_DATA);
  if (g.pPopupAlarmWindow && g.pPopupAlarmWindow->parent.bActive && g.pPopupAlarmWindow->parent.pDrawFunc)
    g.pPopupAlarmWindow->parent.pDrawFunc(&g.pPopupAlarmWindow->parent, pBitmap);
  if (g.pPopupWindow && g.pPopupWindow->bActive && g.pPopupWindow->pDrawFunc) g.pPopupWindow->pDrawFunc(g.pPopupWindow, pBitmap);
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// Fills and publishes the window in both cases. Within the manager it stops there, with keys and
// layer left as they are; outside, it goes on to register its own and sets the manager's mode.
void T_NAV_GROUP_vSelectedTrailixInfo(U32 u32Trailix, BOOLEAN bInManager)
{
  NAV_GROUP_STATE& g = G();
  L_MUTEX_LockWait(RES_NAV_DATA);
  // the slot is checked before any record is read
  if (u32Trailix <= 49 && T_NAV_pGetTrailix(u32Trailix)) T_NAV_vSetTrailixClosest(u32Trailix);
  s_TrailixInfoWin = TRAILIX_INFO_WINDOW{};
  POPUP_WINDOW& w = s_TrailixInfoWin.parent;
  w.strTitle = s_txtTrailixInfo;
  w.bActive = TRUE;
  w.nWidth = 410;
  w.nHeight = 460;
  const S32 X = (S32)T_INFO_u32XOrigin();
  // With X = 0 this gives the point (195, 10). The draw function works out its own place from the
  // text width and does not read it.
  w.ptAnchor = POINT{X + (800 - 410 - X) / 2, (480 - 460) / 2};
  w.pDrawFunc = s_trailixInfoDraw;
  w.pKeyHandleFunc = s_trailixInfoKeys;
  s_TrailixInfoWin.u32Index = u32Trailix;
  if (!bInManager) {
    g.u16CurrentGroupID = NAV_LINK_NONE;
    // Only a window that stands alone has to leave the dialog on exit; within the manager the hook
    // stays null and exit goes back to the list.
    w.pDestoryFunc = s_exitDialog;
  }
  g.pPopupWindow = &w;
  L_MUTEX_Unlock(RES_NAV_DATA);
  if (bInManager) return;
  U_KEYBOARD_bRegisterKeys(M_NAV, 0x1FFEF, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
  U_KEYBOARD_bRegisterKeys(M_NAV, KEY_BIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
  // Done after the window is published, so the first render already finds it.
  U_VIEW_bRegisterLayer(s_trailixInfoOutsideRender, NAV_GROUP_MAIN_LAYER, (LAYER_ID)USED_BY_ALL, 0, 0, TRUE, nullptr,
                        nullptr, nullptr);
  g.eInputState = STATE_ITEM_LIST;
  g.eMode = MODE_TRAILIX_SETTINGS;
  T_NAV_GROUP_vGood();
}

void T_NAV_GROUP_vTrailixInfo(U32)
{
  const U16 w = T_NAV_GROUP_u16Highlighted();
  // The low six bits of the link are the slot: 0x4C05 gives 5. A highlighted item of another kind
  // opens nothing.
  if (T_NAV_GROUP_eKind(w) == NG_TRAILIX) T_NAV_GROUP_vSelectedTrailixInfo(w & 0x3F, TRUE);
}

// The width from the last draw, 0 until the window has been drawn once.
U32 T_NAV_GROUP_u32TrailixInfoWidth(void) { return s_u32TrailixInfoWidth; }
