// The navigation task's keyboard and chart cursor (see the header).
#include "t_nav_cursor.h"

#include <math.h>
#include <stdlib.h>

#include "h_tick.h"
#include "l_sema.h"
#include "l_utils.h"
#include "gp_navig.h"
#include "t_chart.h"
#include "t_nav_chart_info.h"
#include "t_nav_cursor_nbr.h"
#include "t_nav_goto.h"
#include "t_nav_items.h"
#include "t_nav_marks.h"
#include "t_nav_snapshot.h"
#include "t_nav_task.h"
#include "t_nav_twr_near.h"
#include "t_nav_views.h"
#include "t_nav_targets.h"
#include "u_chart_generic.h"
#include "u_datum.h"
#include "u_shutdown.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"
#include "t_nav_texts.h"
#include "t_chart_info_texts.h"
#include "t_mmc_nbr.h"

// Turns key messages into a chart cursor, kept in database items that other code can read.
// T_NAV_vHandleKeys offers a key to the snapshot, warning, edit, group and info handlers, then
// dispatches it. A cursor press moves the point by the plan or bird's-eye rules, publishes it and
// clicks; a release only starts the snap timer, and the search for a near waypoint or Trailix end
// runs when T_NAV_vHandleCursor gets KEY_UP. The waypoint under the cursor drives the hot menu,
// routes and thumbnail. Positions are Mercator metres; ONE is the fixed-point unit of the scales,
// so scale / ONE is pixels per metre.
static const S64 HALF_WORLD = 20038300, WORLD = 40076600, POLE = 15433198, ONE = 1 << 20;
// Marks "no waypoint" and "no Trailix" in the items ICWP and ICIT and in the snap candidates, so
// it is not an index to look up.
static const U32 NONE = 0xFFFF;

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
static const ARRAY_OF_STRING_PTRS& s_txtWaypoint = T_NAV_TEXT_Waypoint;
T27(s_txtEdit, "Edit");
static const ARRAY_OF_STRING_PTRS& s_txtDelete = T_NAV_TEXT_Delete;
static const ARRAY_OF_STRING_PTRS& s_txtGoTo = GoTo_;
static const ARRAY_OF_STRING_PTRS& s_txtAnchorix = T_NAV_TEXT_Anchorix;
static const ARRAY_OF_STRING_PTRS& s_txtCircle = T_NAV_TEXT_Circle;
T27(s_txtTarget, "Target");
T27(s_txtGrid, "Grid");
T27(s_txtSetMapOffset, "Set Map Offset");
T27(s_txtClearMapOffset, "Clear Map Offset");
T27(s_txtPositionCursor,
    "Exit menu mode and move the cursor to the position on the chart where you are currently located, then select "
    "\"Set Map Offset\" again.");
T27(s_txtNoFix, "GPS Fix required for this operation");
static const ARRAY_OF_STRING_PTRS& s_txtWaypointInfo = T_NAV_TEXT_WaypointInfo;
static const ARRAY_OF_STRING_PTRS& s_txtChartInfo = T_CHART_INFO_txtChartInfo;
static const ARRAY_OF_STRING_PTRS& s_txtViewSnapshot = T_NAV_TEXT_ViewSnapshot;
static U32 s_nSnapCount;
static POINT s_ptLastSnap;
static U16 s_lastKeyDownDirection;
static const void* s_pSnapshotThumbnailPreview;
static BOOLEAN s_bRegisterThumbnailLayer;
static U32 s_u32MarkKeyDownTime;

// ---- small helpers ----

static bool s_fetchS32(const char* key, S32* p) { return H_DATABASE_bFetchS32(T_NAV_ITEM_id(key), p, nullptr, nullptr) == TRUE; }
static bool s_fetchFloat(const char* key, F32* p)
{
  return H_DATABASE_bFetchFloat(T_NAV_ITEM_id(key), p, nullptr, nullptr) == TRUE;
}
// Brings x back over the 180 degree meridian by one turn at most: 20038400 becomes -20038200, and
// exactly HALF_WORLD stays as it is. It serves differences between two x values as well as
// positions.
static S64 s_wrapX(S64 x) { return x > HALF_WORLD ? x - WORLD : x < -HALF_WORLD ? x + WORLD : x; }
static U32 s_nowMs(void) { return H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }

static LAYER_ID s_view(void) { return (LAYER_ID)T_NAV_ITEM_s32("CVEW", UNKNOWN_VIEW); }
static SPLIT_WINDOW_TYPE s_split(void) { return (SPLIT_WINDOW_TYPE)T_NAV_ITEM_s32("CVAS", SPLIT_FULL_WINDOW); }

// The bird's-eye pane: the full view, or the left pane of the chart-plus-bird's-eye views.
static bool s_birdsEyePane(void)
{
  const LAYER_ID v = s_view();
  if (v == BIRDS_EYE_VIEW_PRIORITY) return true;
  return (v == CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY || v == CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY) &&
         s_split() == SPLIT_LEFT_WINDOW;
}

// The boat's position and heading ("IHDC" wins when readable); false when one is unreadable.
static bool s_boat(POINT* pPos, F32* pfHeading)
{
  if (!s_fetchS32("ILAT", &pPos->y) || !s_fetchS32("ILON", &pPos->x) || !s_fetchFloat("IHDG", pfHeading)) return false;
  F32 gps = 0;
  if (s_fetchFloat("IHDC", &gps)) *pfHeading = gps;
  return true;
}

// The cursor's stored position and heading.
static bool s_cursor(POINT* pPos, F32* pfHeading)
{
  return s_fetchS32("ICLT", &pPos->y) && s_fetchS32("ICLN", &pPos->x) && s_fetchFloat("ICHD", pfHeading);
}

// A refusal always sounds. A good click uses up the beep flag, so a held cursor key clicks once
// and stays silent until a release or another key arms the flag again.
static void s_click(bool bGood)
{
  if (!bGood) {
    T_NAV_ITEM_vClick(false);
    return;
  }
  if (!g_NAV_bCursorKeyBeep.exchange(false)) return;
  T_NAV_ITEM_vClick(true);
}

// ---- publishing ----

static void s_publishPosition(POINT cursor)
{
  // The metres are stored as they are; only the degrees in ICTD and ICND go through the user's
  // datum. With SDTM unreadable they stay WGS84.
  T_NAV_ITEM_vS32("ICLT", cursor.y, D_POSITION_LAT_MM);
  T_NAV_ITEM_vS32("ICLN", cursor.x, D_POSITION_LON_MM);
  POSITION to{};
  nv_MeterToDegr(&cursor, &to);
  const double lat = to.lat, lon = to.lon;
  double dLat = lat, dLon = lon;
  U32 datum = 0;
  if (H_DATABASE_bFetchU32(FCC("SDTM"), &datum, nullptr, nullptr)) WGS84_2_Datum(lat, lon, &dLat, &dLon, (DATUM_PLANE)datum);
  T_NAV_ITEM_vFloat("ICTD", (F32)dLat, D_POSITION_LAT);
  T_NAV_ITEM_vFloat("ICND", (F32)dLon, D_POSITION_LON);
  POINT boat = {};
  F32 heading = 0;
  // Without a boat the cursor position above is already stored, but bearing and distance keep
  // their last values.
  if (!s_boat(&boat, &heading)) return;
  double bearing = 0, nm = 0;
  POSITION from{};
  nv_RouteAngle(&boat, &cursor, &bearing);
  nv_MeterToDegr(&boat, &from);
  // Takes the WGS84 degrees, not the datum-shifted ones, so the distance to the boat does not
  // change with the datum setting. The result is nautical miles, stored below as metres.
  nv_CalcDistance(&from, &to, bearing, &nm);
  T_NAV_ITEM_vFloat("ICBH", (F32)bearing, D_HEADING);
  T_NAV_ITEM_vFloat("ICBD", (F32)(nm * 1852.0), D_DISTANCE);
}

static void s_publish(POINT cursor, bool bGood)
{
  s_publishPosition(cursor);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  s_click(bGood);
}

void T_NAV_vMakeCursorActive(void)
{
  // The early return keeps the EXIT key from being registered again on each move;
  // T_NAV_vMakeCursorInactive gives it back.
  if (T_NAV_ITEM_bTrue("ICAC")) return;
  T_NAV_ITEM_vBoolean("ICAC", TRUE);
  U_KEYBOARD_bRegisterKeys(M_NAV, KEY_BIT_EXIT, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
}

void T_NAV_vMakeCursorInactive(void)
{
  T_NAV_ITEM_vBoolean("ICAC", FALSE);
  U_KEYBOARD_bUnregisterKeys(M_NAV, KEY_BIT_EXIT);
  // Clearing the waypoint also takes down its hot menu, route entries and thumbnail, so nothing is
  // left on screen for a cursor that is gone.
  T_NAV_vUpdateCursorWaypoint(NONE);
  T_NAV_vUpdateCursorTrailix(NONE);
}

// ---- bird's-eye cursor ----

static void s_birdsEyeCursor(CURSOR_POSITION c, KEY_STATE state, POINT boat, F32 boatHeading)
{
  // Here the cursor is driven like a boat: up and down keys move it along its own heading, left
  // and right keys turn it by 3 degrees, and diagonals do both in one step.
  S32 scale = 0;
  if (!s_fetchS32("IBPM", &scale) || scale <= 0) {
    T_NAV_ITEM_vClick(false);
    return;
  }
  POINT p = boat;
  F32 heading = boatHeading;
  bool active = T_NAV_ITEM_bTrue("ICAC") && s_cursor(&p, &heading);
  // s_cursor may have filled part of the position before it failed, so both values start again
  // from the boat.
  if (!active) p = boat, heading = boatHeading;
  if (state == KEY_DOWN && c >= CURSOR_NORTH && c <= CURSOR_NORTH_WEST) {
    // Eight pixels in metres: 8 m at scale ONE, 4 m at twice that. The lower limit of 1 keeps the
    // cursor moving when zoomed far in.
    S64 d = (S64)8 * ONE / scale;
    d = d < 1 ? 1 : d > 32767 ? 32767 : d;
    const S32 h = (S32)lrint(heading);
    // Sine and cosine carry 16 fraction bits; adding 32768 before the shift rounds to the nearest
    // metre. The move uses the heading from before this key's turn.
    const S64 ex = (d * U_NAV_nIntSin(h) + 32768) >> 16, ey = (d * U_NAV_nIntCos(h) + 32768) >> 16;
    if (c == CURSOR_NORTH || c == CURSOR_NORTH_EAST || c == CURSOR_NORTH_WEST) p.x += (S32)ex, p.y += (S32)ey;
    if (c == CURSOR_SOUTH_EAST || c == CURSOR_SOUTH || c == CURSOR_SOUTH_WEST) p.x -= (S32)ex, p.y -= (S32)ey;
    if (c == CURSOR_NORTH_EAST || c == CURSOR_EAST || c == CURSOR_SOUTH_EAST) heading = fmodf(heading + 3.0f, 360.0f);
    // Adding 357 turns left by 3 without going negative: from 1 degree the result is 358.
    if (c == CURSOR_SOUTH_WEST || c == CURSOR_WEST || c == CURSOR_NORTH_WEST) heading = fmodf(heading + 357.0f, 360.0f);
    p.x = (S32)s_wrapX(p.x);
    p.y = (S32)(p.y > POLE ? POLE : p.y < -POLE ? -POLE : p.y);
    active = true;
  }
  // A release, or a key that is no direction, does not bring up a cursor that was not there; with
  // one active it just publishes the same place again.
  if (!active) return;
  T_NAV_vMakeCursorActive();
  T_NAV_ITEM_vFloat("ICHD", heading, D_HEADING);
  s_publish(p, true);
}

// ---- plan cursor ----

static U16 s_direction(CURSOR_POSITION c)
{
  // Relies on the eight directions being consecutive and clockwise from north: east is two steps
  // on, so 90. North and values outside the range both give 0.
  return c >= CURSOR_NORTH_EAST && c <= CURSOR_NORTH_WEST ? (U16)((c - CURSOR_NORTH) * 45) : 0;
}

// Pixels of one move: 1, 7, 13 ... 55, then 57, 59 ...; never under a metre fully zoomed in.
static S64 s_stepPixels(S64 n, S32 scale)
{
  // n is the key's repeat count, so a held key speeds up: 10 gives 55 pixels and 11 gives 57,
  // which joins the two formulas without a jump.
  S64 s = n <= 10 ? 6 * n - 5 : 2 * n + 35;
  if (scale > ONE) {
    // Pixels per metre, rounded up. At 2.5 pixels per metre the least step is 3 pixels; a step of
    // 1 would be cut to 0 metres and the cursor would stand still.
    const S64 metre = (scale + ONE - 1) / ONE;
    if (s < metre) s = metre;
  }
  return s;
}

// A move by the key; false when it ran into a pole limit (y is then held at the limit).
static bool s_move(POINT* p, CURSOR_POSITION c, S64 n, S32 scale, F32 heading)
{
  // Unit steps as east, north, indexed by the key's distance from CURSOR_NORTH; the order must
  // match that of the direction values.
  static const S8 dir[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
  const S64 s = s_stepPixels(n, scale);
  S64 dx = 0, dy = 0;
  // The factor of 1024 gives the rotation ten fraction bits; the second 1024 further down
  // completes ONE, so the move is s * ONE / scale metres.
  if (c >= CURSOR_NORTH && c <= CURSOR_NORTH_WEST) dx = dir[c - CURSOR_NORTH][0] * s * 1024, dy = dir[c - CURSOR_NORTH][1] * s * 1024;
  // With SCOR not 0 the key's direction is turned by the heading, so that up on the screen stays
  // up: at heading 90 the north key moves the cursor east.
  if (T_NAV_ITEM_u32("SCOR", 0) != 0) {
    const S32 h = (S32)lrint(heading);
    const S64 sn = U_NAV_nIntSin(h), cs = U_NAV_nIntCos(h);
    const S64 rx = (dx * cs + dy * sn + 32768) >> 16, ry = (dy * cs - dx * sn + 32768) >> 16;
    dx = rx, dy = ry;
  }
  p->x = (S32)s_wrapX(p->x + dx * 1024 / scale);
  const S64 y = p->y + dy * 1024 / scale;
  p->y = (S32)(y > POLE ? POLE : y < -POLE ? -POLE : y);
  // Tests the y from before it was limited. The move along x and the limited y still count; the
  // caller publishes them with the refusal click.
  return y >= -POLE && y <= POLE;
}

// The snap candidates after a release: a Trailix end first, else the nearest waypoint.
struct Snap {
  // NONE means no candidate of that kind, and the matching point then says nothing.
  U16 trailix, waypoint;
  POINT ptTrailix, ptWaypoint;
};

static Snap s_search(POINT p, S64 n, S32 scale)
{
  // The search reaches 10 pixels around the cursor, in metres, but at least 5 m, so that zooming
  // in does not shrink it to nothing.
  S64 w = (S64)10 * ONE / scale;
  if (w < 5) w = 5;
  const S64 length = w + n / scale;
  Snap s = {NONE, NONE, {}, {}};
  s.trailix = T_NAV_nFindNearbyTrailixStartEnd(p.x, p.y, (S32)w, (S32)length, s_lastKeyDownDirection, &s.ptTrailix);
  // A Trailix end found ends the search, so at most one of the two kinds is ever filled in.
  if (s.trailix != NONE) return s;
  s.waypoint = T_NAV_nFindNearbyWaypoint(p.x, p.y, (S32)w, (S32)length);
  const WAYPOINT* wp = s.waypoint != NONE ? T_NAV_pGetWaypoint(s.waypoint) : nullptr;
  if (wp) s.ptWaypoint = wp->pt;
  return s;
}

// The real distance between two points, shown as pixels at this scale, so that the 6 pixel limit
// in s_choose means the same on screen at each zoom.
static double s_pixelsFrom(POINT a, POINT b, S32 scale)
{
  double bearing = 0, nm = 0;
  POSITION from{}, to{};
  nv_RouteAngle(&a, &b, &bearing);
  nv_MeterToDegr(&a, &from);
  nv_MeterToDegr(&b, &to);
  nv_CalcDistance(&from, &to, bearing, &nm);
  return nm * 1852.0 * scale / ONE;
}

static void s_setCursorTargets(U32 waypoint, U32 trailix)
{
  // Updating a target rebuilds its menus, so an unchanged one is left alone.
  if (T_NAV_ITEM_u32("ICWP", NONE) != waypoint) T_NAV_vUpdateCursorWaypoint(waypoint);
  if (T_NAV_ITEM_u32("ICIT", NONE) != trailix) T_NAV_vUpdateCursorTrailix(trailix);
}

// Chooses among the candidates; true when the cursor jumped to one.
static bool s_choose(const Snap& s, POINT* p, S64 n, S32 scale)
{
  POINT to = {};
  U32 waypoint = NONE, trailix = NONE;
  // The first snap of a key run takes whatever was found. Later ones need a candidate more than 6
  // pixels from the last snap, or the cursor would be pulled back to the point it is leaving.
  if (s_nSnapCount == 0) {
    waypoint = s.waypoint, trailix = s.trailix;
    if (s.trailix != NONE) waypoint = NONE, to = s.ptTrailix;
    else if (s.waypoint != NONE) to = s.ptWaypoint;
  } else if (s.trailix != NONE && s_pixelsFrom(s.ptTrailix, s_ptLastSnap, scale) > 6) {
    trailix = s.trailix, to = s.ptTrailix;
  } else if (s.trailix == NONE && s.waypoint != NONE && s_pixelsFrom(s.ptWaypoint, s_ptLastSnap, scale) > 6) {
    waypoint = s.waypoint, to = s.ptWaypoint;
  }
  // This also runs on key down, where there are no candidates, so a move clears the old waypoint
  // and Trailix.
  s_setCursorTargets(waypoint, trailix);
  if (waypoint == NONE && trailix == NONE) return false;
  *p = to;
  // n is the count since the last snap, so the sum equals the current key count, and the step size
  // starts small again from here.
  s_nSnapCount += (U32)n;
  s_ptLastSnap = to;
  return true;
}

// Where the plan cursor starts: the cursor when active, else the boat with the chart's heading.
static void s_planStart(POINT boat, POINT* p, F32* heading)
{
  if (T_NAV_ITEM_bTrue("ICAC") && s_cursor(p, heading)) return;
  F32 hh = 0;
  s_fetchFloat("ICHH", &hh);
  // ICAC goes on before any position is stored; s_planCursor publishes the point soon after.
  T_NAV_vMakeCursorActive();
  *p = boat;
  *heading = hh;
  // Stored once, when the cursor appears, and read back by later moves. A turned chart's key
  // directions therefore stay the same during a cursor's life even when the boat turns.
  T_NAV_ITEM_vFloat("ICHD", hh, D_HEADING);
}

static void s_planCursor(CURSOR_POSITION c, U32 u32Count, KEY_STATE state, POINT boat)
{
  S32 scale = 0;
  if (!s_fetchS32("ICPM", &scale) || scale <= 0) {
    T_NAV_ITEM_vClick(false);
    return;
  }
  if (c == CURSOR_ILLEGAL) return;
  POINT p = {};
  F32 heading = 0;
  s_planStart(boat, &p, &heading);
  // A count of 1 is a new key run, so the snap made in the last one no longer holds the cursor.
  if (u32Count == 1) s_nSnapCount = 0;
  S64 n = (S64)u32Count - s_nSnapCount;
  // A cursor resting on a waypoint holds on for four counts. After a snap at count 5, counts 6 to
  // 9 do nothing; count 10 gives n = 5, sets s_nSnapCount to 9 and moves by the smallest step, and
  // count 11 goes on with n = 2.
  if (u32Count != 1 && s_nSnapCount != 0 && T_NAV_ITEM_u32("ICWP", NONE) != NONE) {
    if (n <= 4) return;
    s_nSnapCount += (U32)(n - 1);
    n = 1;
  }
  if (state == KEY_DOWN) s_lastKeyDownDirection = s_direction(c);
  const Snap none = {NONE, NONE, {}, {}};
  // Only a release looks for something to snap to; a press gets the empty candidate and so always
  // moves.
  const Snap s = state == KEY_UP ? s_search(p, n, scale) : none;
  bool good = true;
  // s_choose must run first even on a press, since it clears the old targets. On a release with
  // nothing near, the point is published unchanged.
  if (!s_choose(s, &p, n, scale) && state == KEY_DOWN) good = s_move(&p, c, n, scale, heading);
  s_publish(p, good);
}

void T_NAV_vHandleCursor(CURSOR_POSITION cursor, U32 u32Count, KEY_STATE state)
{
  POINT boat = {};
  F32 heading = 0;
  // The boat must be readable even when the cursor is already active, as both cursor kinds may
  // fall back to it.
  if (!T_NAV_bIsMyView(UNKNOWN_VIEW, UNKNOWN_SPLIT) || !s_boat(&boat, &heading)) {
    T_NAV_ITEM_vClick(false);
    return;
  }
  if (s_birdsEyePane())
    s_birdsEyeCursor(cursor, state, boat, heading);
  else
    s_planCursor(cursor, u32Count, state, boat);
}

// Puts the cursor straight on a given point, with the boat's heading and no snapping. The waypoint
// item is not touched, so the hot menu is left to the caller.
void T_NAV_vMoveCursorToWaypoint(const POINT* pptCursorMM)
{
  POINT boat = {};
  F32 heading = 0;
  if (!pptCursorMM || !s_boat(&boat, &heading)) {
    T_NAV_ITEM_vClick(false);
    return;
  }
  if (s_pSnapshotThumbnailPreview) {
    U_VIEW_bUnRegisterLayer(SNAPSHOT_THUMBNAIL_LAYER);
    s_pSnapshotThumbnailPreview = nullptr;
  }
  T_NAV_vMakeCursorActive();
  T_NAV_ITEM_vFloat("ICHD", heading, D_HEADING);
  s_publishPosition(*pptCursorMM);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  // Clicks directly, so it sounds whatever the state of the cursor beep flag.
  T_NAV_ITEM_vClick(true);
}

// ---- cursor waypoint ----

static void s_paneOfCursor(LAYER_ID* pView, SPLIT_WINDOW_TYPE* pSplit)
{
  *pView = s_view();
  *pSplit = *pView == CHART_VIEW_PRIORITY || *pView == CHART_ICE_VIEW_PRIORITY ? SPLIT_FULL_WINDOW : s_split();
}

// The routes offered for the waypoint under the cursor; -1 marks an empty slot.
static S32 s_aRoutesUnderCursor[5] = {-1, -1, -1, -1, -1};

static void s_unregisterRoutes(LAYER_ID v, SPLIT_WINDOW_TYPE s) { T_NAV_vUnregister_Routes_Under_Cursor_Menu(v, s, -1); }

// The hot lists stay the menu task's to read: one constant list per form.
struct HotList {
  // The three arrays run in parallel, and count tells how many of the five places are used.
  DB_TEXT_TABLE texts[5];
  MENU_FUNCTION actions[5];
  BOOLEAN confirm[5];
  U32 count;
};
// The order is what s_hotList counts on: 0 local, 1 without autopilot entries, 2 with Anchorix, 3
// with Circle, 4 with both. Delete is the one action that asks for confirmation.
static const HotList s_aHotLists[5] = {
    {{s_txtEdit, s_txtDelete, s_txtGoTo, s_txtTarget, s_txtGrid},
     {T_NAV_vEditCursorWaypoint, T_NAV_vDeleteCursorWaypoint, T_NAV_vGoToCursorWaypoint, T_NAV_vTargetCursorWaypoint,
      T_NAV_vGridCursorWaypoint},
     {FALSE, TRUE, FALSE, FALSE, FALSE},
     5},
    {{s_txtGoTo, s_txtTarget, s_txtGrid},
     {T_NAV_vGoToCursorWaypoint, T_NAV_vTargetCursorWaypoint, T_NAV_vGridCursorWaypoint},
     {FALSE, FALSE, FALSE},
     3},
    {{s_txtGoTo, s_txtAnchorix, s_txtTarget, s_txtGrid},
     {T_NAV_vGoToCursorWaypoint, T_NAV_vAnchorixCursorWaypoint, T_NAV_vTargetCursorWaypoint, T_NAV_vGridCursorWaypoint},
     {FALSE, FALSE, FALSE, FALSE},
     4},
    {{s_txtGoTo, s_txtCircle, s_txtTarget, s_txtGrid},
     {T_NAV_vGoToCursorWaypoint, T_NAV_vCircleCursorWaypoint, T_NAV_vTargetCursorWaypoint, T_NAV_vGridCursorWaypoint},
     {FALSE, FALSE, FALSE, FALSE},
     4},
    {{s_txtGoTo, s_txtAnchorix, s_txtCircle, s_txtTarget, s_txtGrid},
     {T_NAV_vGoToCursorWaypoint, T_NAV_vAnchorixCursorWaypoint, T_NAV_vCircleCursorWaypoint,
      T_NAV_vTargetCursorWaypoint, T_NAV_vGridCursorWaypoint},
     {FALSE, FALSE, FALSE, FALSE, FALSE},
     5}};

// Local waypoints never offer the autopilot entries; a peer's offers them by 'IPNE'.
static const HotList& s_hotList(U32 wp)
{
  if (T_NAV_TWR_bIsLocalWaypoint(wp)) return s_aHotLists[0];
  if (!T_NAV_ITEM_bTrue("IPNE")) return s_aHotLists[1];
  // A waypoint that already has the Anchorix icon is not offered Anchorix again. With IP30 true,
  // such a waypoint gets list 3 and one with another icon list 4.
  const bool anchorix = T_NAV_u8GetWaypointIcon(wp) != CORVIO_ANCHORIX_ICON, circle = T_NAV_ITEM_bTrue("IP30");
  return s_aHotLists[anchorix && circle ? 4 : circle ? 3 : anchorix ? 2 : 1];
}

static void s_registerHotList(U32 wp, LAYER_ID v, SPLIT_WINDOW_TYPE s)
{
  const HotList& l = s_hotList(wp);
  U_MENU_bRegisterHotActionListMenu(s_txtWaypoint, nullptr, MENU_MARK, l.texts, l.actions, l.count, M_BASIC, v, s,
                                    FCC("ICWP"), l.confirm);
}

static void s_removeThumbnail(void)
{
  if (!s_pSnapshotThumbnailPreview) return;
  U_VIEW_bUnRegisterLayer(SNAPSHOT_THUMBNAIL_LAYER);
  s_pSnapshotThumbnailPreview = nullptr;
}

// Moves all that hangs on the cursor's waypoint to a new one: old routes off, then menu, routes
// and thumbnail of the new one. With NONE it only takes things down.
void T_NAV_vUpdateCursorWaypoint(U32 u32Waypoint)
{
  T_NAV_ITEM_vU32("ICWP", u32Waypoint, D_WAYPOINT);
  LAYER_ID v;
  SPLIT_WINDOW_TYPE s;
  s_paneOfCursor(&v, &s);
  // The old entries go before the slots are refilled, so routes of the last waypoint cannot stay
  // in the menu.
  s_unregisterRoutes(v, s);
  for (S32& r : s_aRoutesUnderCursor) r = -1;
  if (u32Waypoint == NONE) {
    s_removeThumbnail();
    U_MENU_bUnregisterHotMenuItem(s_txtWaypoint, v, s);
    return;
  }
  s_registerHotList(u32Waypoint, v, s);
  // Route entries are offered for local waypoints only; a peer's leaves the slots at -1.
  if (T_NAV_TWR_bIsLocalWaypoint(u32Waypoint)) {
    T_NAV_vGetRoutesUsingWaypoint(u32Waypoint, s_aRoutesUnderCursor);
    for (U32 i = 0; i < 5; i++)
      if (s_aRoutesUnderCursor[i] >= 0) T_NAV_vRegister_Routes_Under_Cursor_Menu(v, s, i, (U32)s_aRoutesUnderCursor[i]);
  }
  s_removeThumbnail();
  s_pSnapshotThumbnailPreview = T_MMC_pFindThumbNailInListByLocation(u32Waypoint);
  // Only asks for the layer; the code that takes the request registers it. The request is raised
  // even when the lookup found no picture.
  s_bRegisterThumbnailLayer = TRUE;
}

const void* T_NAV_CURSOR_pThumbnail(void) { return s_pSnapshotThumbnailPreview; }
BOOLEAN T_NAV_CURSOR_bRegisterThumbnailLayer(void) { return s_bRegisterThumbnailLayer; }
// Reads and clears the request, so one request is answered once;
// T_NAV_CURSOR_bRegisterThumbnailLayer looks without clearing.
BOOLEAN T_NAV_CURSOR_bTakeThumbnailLayerRequest(void)
{
  const BOOLEAN bAsked = s_bRegisterThumbnailLayer;
  s_bRegisterThumbnailLayer = FALSE;
  return bAsked;
}

// ---- zoom keys ----

static const char* s_zoomKey(void)
{
  // Names the item that holds the zoom index of the active pane: bird's-eye, the left chart of a
  // split view, or the main chart for the rest. s_zoomStep tells them apart by the third and
  // fourth letters.
  if (s_birdsEyePane()) return "SNBS";
  const LAYER_ID v = s_view();
  const bool leftChart = v == CHART_PLUS_CHART_VIEW_PRIORITY || v == CHART_PLUS_CHART_ICE_VIEW_PRIORITY ||
                         v == SONAR_PPI_PLUS_CHART_VIEW_PRIORITY || v == CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY ||
                         v == CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY ||
                         v == CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY;
  return leftChart && s_split() == SPLIT_LEFT_WINDOW ? "SNCL" : "SNCS";
}

static bool s_zoomStep(bool bIn)
{
  const char* key = s_zoomKey();
  S32 index = 0;
  if (!s_fetchS32(key, &index)) return false;
  const S32 floor = U_CHART_GENERIC_bIsChartTarnvale() ? 9 : 8;
  // A smaller index is closer in. Zooming in stops at the floor, 9 or 8, and zooming out stops at
  // 25, since an index of 24 may still go up by one.
  if (bIn ? index <= floor : index > 24) return false;
  T_NAV_ITEM_vS32(key, bIn ? index - 1 : index + 1);
  const bool single = key[2] == 'C' && key[3] == 'S', left = key[3] == 'L';
  // Zooming in on a chart also sets three items of that pane; the bird's-eye key SNBS matches
  // neither test and skips this.
  if (bIn && (single || left)) {
    T_NAV_ITEM_vS32(single ? "KZMC" : "KZLC", 1);
    T_NAV_ITEM_vFloat(single ? "KSMC" : "KSLC", 0.0f);
    T_NAV_ITEM_vS32(single ? "KTMC" : "KTLC", 0);
  }
  if (T_NAV_ITEM_u32("INIP", 0) != 0) T_NAV_ITEM_vBoolean("IARO", TRUE);
  return true;
}

static void s_zoomKeyChange(const MSG_KEY_CHANGE* m)
{
  if (m->state == KEY_DOWN) {
    const U32 now = s_nowMs();
    // 0 means no zoom key is down, so a press at exactly 0 ms is kept as 1.
    g_NAV_u32ZoomKeyDownTime.store(now ? now : 1);
    return;
  }
  H_DATABASE_bUpdateValueBoolean(FCC("KZHD"), FALSE, P_NORMAL);
  // The zoom step happens on release. The exchange claims the press, so if the time was already
  // cleared, this release does not zoom.
  if (g_NAV_u32ZoomKeyDownTime.exchange(0) == 0) return;
  const bool good = s_zoomStep(m->key == KEY_BIT_ZOOM_IN);
  // The dispatcher armed the beep flag for this key; it is dropped because the click is made
  // directly below.
  if (good) g_NAV_bCursorKeyBeep.store(false);
  T_NAV_ITEM_vClick(good);
}

// ---- map offset ----

// The items are known to the menu task by their text tables: these two, under the "Chart" tab's.
void T_NAV_vUpdateMapOffsetMenu(void)
{
  S32 north = 0, east = 0;
  // Both parts must be readable and at least one not 0 for an offset to count as set. An offset to
  // the north alone is enough.
  const bool set = s_fetchS32("SCOT", &north) && s_fetchS32("SCON", &east) && (north != 0 || east != 0);
  if (set) {
    // Set and Clear share one menu position, so the other entry goes before this one is added.
    U_MENU_bUnregisterMainMenuItem(s_txtSetMapOffset, Chart);
    U_MENU_bRegisterMainActionMenu(s_txtClearMapOffset, Chart, MENU_MAP_OFFSET, T_NAV_vClearMapOffset, TRUE, M_ADVANCED);
  } else {
    U_MENU_bUnregisterMainMenuItem(s_txtClearMapOffset, Chart);
    U_MENU_bRegisterMainActionMenu(s_txtSetMapOffset, Chart, MENU_MAP_OFFSET, T_NAV_vSetMapOffset, TRUE, M_ADVANCED);
  }
}

void T_NAV_vRegisterMapOffsetMenu(void)
{
  // The offset is offered only with the normal chart source. Otherwise both entries are removed,
  // as either could be the one registered.
  if (U_CHART_GENERIC_eGetChartSourceMode() == CSM_NORMAL) {
    T_NAV_vUpdateMapOffsetMenu();
    return;
  }
  U_MENU_bUnregisterMainMenuItem(s_txtSetMapOffset, Chart);
  U_MENU_bUnregisterMainMenuItem(s_txtClearMapOffset, Chart);
}

static void s_offsetDone(void)
{
  T_NAV_vUpdateMapOffsetMenu();
  T_CHART_vReRenderAll();
  T_NAV_ITEM_vClick(true);
}

// The user puts the cursor where the boat really is on the chart; the offset is cursor minus boat,
// in metres. A cursor at y 5000120 with the boat at 5000100 stores 20.
void T_NAV_vSetMapOffset(void)
{
  if (!T_NAV_ITEM_bTrue("ICAC")) {
    T_NAV_vSetNavUINote(s_txtPositionCursor, nullptr, FALSE);
    T_NAV_ITEM_vClick(false);
    return;
  }
  POINT cursor = {}, boat = {};
  if (!s_fetchS32("ICLT", &cursor.y) || !s_fetchS32("ICLN", &cursor.x)) {
    // An active cursor without a stored position is treated as a broken state: it is logged and
    // the unit resets, instead of storing an offset made from zeros.
    ERROR_error(__FILE__, __LINE__, "Cursor position unknown");
    U_RESET_vReset(FALSE, FALSE);
    return;
  }
  if (!T_NAV_ITEM_bBoatPosition(&boat)) {
    T_NAV_vSetNavUIError(s_txtNoFix);
    T_NAV_ITEM_vClick(false);
    return;
  }
  T_NAV_ITEM_vS32("SCOT", cursor.y - boat.y);
  // The wrap keeps the offset short across the 180 degree meridian: cursor -20038200 and boat
  // 20038200 differ by -40076400, stored as 200.
  T_NAV_ITEM_vS32("SCON", (S32)s_wrapX((S64)cursor.x - boat.x));
  // The cursor has done its work. It goes only after both offsets are computed and stored.
  T_NAV_vMakeCursorInactive();
  s_offsetDone();
}

void T_NAV_vClearMapOffset(void)
{
  T_NAV_ITEM_vS32("SCOT", 0);
  T_NAV_ITEM_vS32("SCON", 0);
  s_offsetDone();
}

// ---- key dispatch ----

static void s_exitKey(void)
{
  // Withdraws the snap that an earlier cursor release asked for, before the cursor is taken away.
  g_NAV_bChartSnapEnable.store(false);
  if (s_birdsEyePane()) T_NAV_ITEM_vFloat("ICHD", 0.0f, D_HEADING);
  if (!T_NAV_ITEM_bTrue("ICAC")) {
    T_NAV_ITEM_vClick(false);
    return;
  }
  T_NAV_vMakeCursorInactive();
  g_NAV_bCursorKeyBeep.store(false);
  T_NAV_ITEM_vClick(true);
}

static void s_cursorKey(const MSG_KEY_CHANGE* m)
{
  log_me("Get cursor message %u", (unsigned)s_nowMs());
  if (m->state == KEY_DOWN) {
    // A new press ends the wait from the last release, so its snap does not cut into a move that
    // has begun.
    if (g_NAV_pChartSnapTimer) L_TIMER_Stop(g_NAV_pChartSnapTimer);
    T_NAV_vHandleCursor(m->cursor, m->count, KEY_DOWN);
    g_NAV_bCursorMoveKeyDown.store(true);
    return;
  }
  if (m->state == KEY_UP) g_NAV_bCursorKeyBeep.store(true);
  // A release counts only after a press seen here; a stray one starts no snap.
  if (!g_NAV_bCursorMoveKeyDown.exchange(false)) return;
  g_NAV_bChartSnapEnable.store(true);
  // Copied, not pointed to, because the timer fires after this message has been handled.
  g_NAV_lastCursorKeyChange = *m;
  // Allocated at the first release and then reused. If allocation fails, no timer is started and
  // SEMA_CURSOR_STOP is not signalled from here.
  if (!g_NAV_pChartSnapTimer) g_NAV_pChartSnapTimer = L_TIMER_Allocate();
  if (g_NAV_pChartSnapTimer) L_TIMER_Start(g_NAV_pChartSnapTimer, NAV_CURSOR_SNAP_MS, 0, SEMA_CURSOR_STOP);
}

static void s_markKey(const MSG_KEY_CHANGE* m)
{
  if (m->state == KEY_DOWN) {
    s_u32MarkKeyDownTime = s_nowMs();
    return;
  }
  // Acts on release, and only if the key was held no longer than NAV_MARK_SHORT_MS; a longer press
  // does nothing here.
  if (m->state != KEY_UP || H_TICK_u32ElapsedTime(s_u32MarkKeyDownTime, s_nowMs()) > NAV_MARK_SHORT_MS) return;
  T_NAV_GOTO_vSetOnMarkedWaypoint(TRUE);
  T_NAV_vHandleMarkKey();
}

static void s_gotoKey(void)
{
  // GOTO pressed again while its menu is open means "go to the cursor", and is refused when there
  // is no cursor.
  if (T_NAV_GOTO_bMenuOpen()) {
    // Read before the GoTo runs, so the click answers for the cursor as it was at the key press.
    const bool cursor = T_NAV_ITEM_bTrue("ICAC");
    if (cursor) T_NAV_vHandleGoTo_GoToCursorPosition();
    T_NAV_ITEM_vClick(cursor);
    return;
  }
  T_NAV_ITEM_vClick(true);
  T_NAV_vHandleGoTo();
}

static void s_infoKey(void)
{
  // A waypoint with a snapshot gets a choice between chart info and the picture; otherwise the key
  // goes straight to the info handler.
  if (!s_pSnapshotThumbnailPreview) {
    T_NAV_vHandleInfo();
    return;
  }
  // The menu task reads the list after this returns.
  static const DB_TEXT_TABLE entries[2] = {s_txtChartInfo, s_txtViewSnapshot};
  U_MENU_ActivateInfoMenu(s_txtWaypointInfo, entries, 2, FALSE, nullptr);
  T_NAV_ITEM_vClick(true);
}

static bool s_offered(const MSG_KEY_CHANGE* m)
{
  // The tracking memory warning takes whatever key comes next: it is removed and the key does
  // nothing else. True means the key is used up.
  if (g_NAV_bTrackingMemoryWarningDisplayed) {
    U_VIEW_bUnRegisterLayer(INFO_TRACKING_MEMORY_WARNING_LAYER);
    g_NAV_bTrackingMemoryWarningDisplayed = FALSE;
    U_KEYBOARD_bUnregisterKeys(M_NAV, KEY_BIT_EXIT);
    return true;
  }
  // The order decides who wins: the first handler that takes the key keeps it from the ones after
  // it.
  return T_NAV_EDIT_bHandleKeys(m) || T_NAV_GROUP_bHandleKeys(m) || T_NAV_INFO_bHandleKeys(m);
}

void T_NAV_vHandleKeys(const MSG_KEY_CHANGE* pMessage)
{
  if (!pMessage || T_NAV_SNAPSHOT_bHandleKey(pMessage) || s_offered(pMessage)) return;
  // Arms the click for other keys. Cursor keys are left out because their repeats must stay
  // silent; s_cursorKey arms it on their release.
  if (pMessage->key != KEY_BIT_CURSOR) g_NAV_bCursorKeyBeep.store(true);
  switch (pMessage->key) {
    case KEY_BIT_EXIT: s_exitKey(); break;
    case KEY_BIT_CURSOR: s_cursorKey(pMessage); break;
    case KEY_BIT_ZOOM_IN:
    case KEY_BIT_ZOOM_OUT: s_zoomKeyChange(pMessage); break;
    case KEY_BIT_MARK: s_markKey(pMessage); break;
    case KEY_BIT_GOTO: s_gotoKey(); break;
    case KEY_BIT_INFO: s_infoKey(); break;
    default: T_NAV_ITEM_vClick(false); break;
  }
}

// Puts back this code's own state, with the beep armed as for a first key. Database items,
// registered layers and keys, the snap timer and the last stored key message stay as they are.
void T_NAV_CURSOR_vResetForTest(void)
{
  s_nSnapCount = 0;
  s_ptLastSnap = POINT{};
  s_lastKeyDownDirection = 0;
  s_pSnapshotThumbnailPreview = nullptr;
  s_bRegisterThumbnailLayer = FALSE;
  s_u32MarkKeyDownTime = 0;
  for (S32& r : s_aRoutesUnderCursor) r = -1;
  g_NAV_bChartSnapEnable.store(false);
  g_NAV_bCursorMoveKeyDown.store(false);
  g_NAV_bCursorKeyBeep.store(true);
  g_NAV_u32ZoomKeyDownTime.store(0);
}
