// The radar cursor (see the header). Moves run in the radar view task, re-anchoring in the
// navigation task: the cursor's own state is kept under one lock.
#include "t_radar_cursor.h"

#include <math.h>

#include <mutex>

#include "g_icon.h"
#include "gp_gl.h"
#include "gp_navig.h"
#include "l_sema.h"
#include "t_nav.h"
#include "t_nav_cursor.h"
#include "t_nav_radar_overlay.h"
#include "t_nav_twr.h"
#include "t_nav_twr_list.h"
#include "t_radar_view_int.h"
#include "u_datum.h"
#include "u_keyboard.h"
#include "u_nav.h"

// Keeps the cursor as a screen pixel and derives its Mercator position from that pixel's offset to
// the picture's centre, the radar scale and, unless the view is north-up, a heading. A key press
// moves the pixel first, while a re-anchoring call leaves it in place, and both then run the same
// conversion, snapping and publishing. Pixel, snapped waypoint and last snap point change together
// under the lock. The results go out after the lock is released, ending with the signal that
// redraws the view.
extern const ICON WhiteCursor_icon;

static const S32 MAX_STEP = 200;
static const float SNAP_PIXELS = 10.0f;
static const S32 WORLD_X = 20038300, WORLD_WIDTH = 40076600, WORLD_Y = 15433198;
static const U16 NO_WAYPOINT = 0xFFFF;

static std::mutex s_cursorLock;
static POINT s_ptCurrentCursorPosition = {0, 0};  // screen pixel, y upwards
static U32 s_u32CursorWaypoint = NO_WAYPOINT;
static POINT s_ptLastSnap = {0, 0};               // Mercator metres

POINT T_RADAR_tCursorPixel(void)
{
  std::lock_guard<std::mutex> hold(s_cursorLock);
  return s_ptCurrentCursorPosition;
}

U32 T_RADAR_u32CursorWaypoint(void)
{
  std::lock_guard<std::mutex> hold(s_cursorLock);
  return s_u32CursorWaypoint;
}

static void s_writeS32(const char* k, S32 v) { H_DATABASE_bUpdateValueS32(RADAR_fcc(k), v, P_NORMAL); }
static void s_writeFloat(const char* k, float v, DATA_TYPE t)
{
  H_DATABASE_bUpdateEverythingFloat(RADAR_fcc(k), v, P_NORMAL, t, nullptr, DB_NEVER_STALE);
}

// The y axis points up, so north is positive. A diagonal moves the full step on both axes.
static POINT s_offset(CURSOR_POSITION d, S32 s)
{
  switch (d) {
    case CURSOR_NORTH: return {0, s};
    case CURSOR_NORTH_EAST: return {s, s};
    case CURSOR_EAST: return {s, 0};
    case CURSOR_SOUTH_EAST: return {s, -s};
    case CURSOR_SOUTH: return {0, -s};
    case CURSOR_SOUTH_WEST: return {-s, -s};
    case CURSOR_WEST: return {-s, 0};
    case CURSOR_NORTH_WEST: return {-s, s};
    default: return {0, 0};
  }
}

// Degrees clockwise from the top of the screen, not yet a course over the ground.
static U16 s_travel(CURSOR_POSITION d)
{
  switch (d) {
    case CURSOR_NORTH_EAST: return 45;
    case CURSOR_EAST: return 90;
    case CURSOR_SOUTH_EAST: return 135;
    case CURSOR_SOUTH: return 180;
    case CURSOR_SOUTH_WEST: return 225;
    case CURSOR_WEST: return 270;
    case CURSOR_NORTH_WEST: return 315;
    default: return 0;
  }
}

static S32 s_clampS32(S32 v, S32 lo, S32 hi) { return v < lo ? lo : v > hi ? hi : v; }

// Two turns at most in each direction, then a clamp, so the result stays within the world whatever
// comes in: 30000000 becomes -10076600.
static S32 s_wrapX(S64 x)
{
  for (int i = 0; i < 2 && x > WORLD_X; ++i) x -= WORLD_WIDTH;
  for (int i = 0; i < 2 && x < -WORLD_X; ++i) x += WORLD_WIDTH;
  return (S32)(x > WORLD_X ? WORLD_X : x < -WORLD_X ? -WORLD_X : x);
}

// Metres whose magnitude no pixel offset can pass: the world is smaller.
static S32 s_metres(double v) { return v > 4.0e8 ? 400000000 : v < -4.0e8 ? -400000000 : (S32)v; }

void T_RADAR_vHandleCursor(CURSOR_POSITION eDirection, S32 s32Count, BOOLEAN bMove)
{
  const WINDOW_LOCATION w = T_RADAR_tCursorWindow();
  const POINT c = T_RADAR_tCentreOfWindow(&w, nullptr);  // where the picture is drawn
  S32 lat = 0, lon = 0;
  float heading = 0;
  if (!T_RADAR_bIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT) || !RADAR_bFetchS32("ILAT", &lat) ||
      !RADAR_bFetchS32("ILON", &lon) || !RADAR_bFetchFloat("IHDG", &heading)) {
    if (bMove) L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    return;
  }
  // IHDC takes precedence over IHDG, though IHDG has to be readable for the cursor to work at all.
  RADAR_bFetchFloat("IHDC", &heading);
  // No scale yet (no position had): the cursor cannot be placed.
  const float ppm = T_RADAR_fCalcPixelsPerMM();
  // The negated comparison also catches NaN; a zero scale would be a divisor further down.
  if (!(ppm > 0.0f) || !isfinite(ppm)) {
    if (bMove) L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    return;
  }
  U32 active = 0;
  const bool known = RADAR_bFetchU32("ICAC", &active);
  // Re-anchoring alone never creates a cursor while ICAC is unknown.
  if (!known && !bMove) return;
  if (eDirection == CURSOR_ILLEGAL) return;

  std::unique_lock<std::mutex> hold(s_cursorLock);
  S32 cy = 0, cx = 0;
  float frozen = 0;
  float rotation = heading;
  // cy and cx only prove that a position was published; the position itself is recomputed from the
  // pixel. If an item is missing, the cursor starts anew at the centre and ICHD takes the present
  // heading, which later moves reuse.
  if (known && (active & 0xFF) == 1 && RADAR_bFetchS32("ICLT", &cy) && RADAR_bFetchS32("ICLN", &cx) &&
      RADAR_bFetchFloat("ICHD", &frozen)) {
    rotation = frozen;
  } else {
    s_writeFloat("ICHD", heading, D_HEADING);
    s_ptCurrentCursorPosition = c;
    U_KEYBOARD_bRegisterKeys(M_RADAR, 0x208, KEY_DOWN, TRUE, TRUE, NOT_CURSOR_KEY, REGISTER_VIEW);
    H_DATABASE_bUpdateValueBoolean(FCC("ICAC"), TRUE, P_NORMAL);
    s_u32CursorWaypoint = NO_WAYPOINT;
  }
  S32 step = 0;
  if (bMove) {
    // Counts below 2 give one pixel, for fine placing; a count of 3 gives 6, and anything above
    // 100 gives 200.
    step = s32Count < 2 ? 1 : s32Count > MAX_STEP / 2 ? MAX_STEP : 2 * s32Count;
    const POINT d = s_offset(eDirection, step);
    const S32 hw = WhiteCursor_icon.nWidth / 2, hh = WhiteCursor_icon.nHeight / 2;
    POINT& p = s_ptCurrentCursorPosition;
    // Half the icon's size is kept free at each edge, so the icon stays whole inside the clip
    // area.
    p.x = s_clampS32(p.x + d.x, w.s32ClipLeft + hw, w.s32ClipRight - hw);
    p.y = s_clampS32(p.y + d.y, w.s32ClipBottom + hh, w.s32ClipTop - hh);
  } else {
    rotation = heading;
  }

  const bool northUp = T_RADAR_pViewState()->eOrientation.load() == RADAR_NORTHUP;
  GP_ROTCONTEXT rot;
  gr_ResetRotationContext(&rot);
  gr_SetRotationAngle(&rot, northUp ? 0.0 : rotation);
  // ppm serves as pixels per Mercator metre: at 0.5, an offset of 40 pixels is 80 metres.
  SINT mx = s_metres((s_ptCurrentCursorPosition.x - c.x) / (double)ppm);
  SINT my = s_metres((s_ptCurrentCursorPosition.y - c.y) / (double)ppm);
  if (!northUp) gr_PutStraightPoint(&rot, mx, my, &mx, &my);
  POINT cursor = {s_wrapX((S64)mx + lon), s_clampS32(s_metres((double)my + lat), -WORLD_Y, WORLD_Y)};

  bool snapped = false;
  if (T_RADAR_pViewState()->bNavigationOverlayOn.load()) {
    U16 travel = s_travel(eDirection);
    // Turns the screen direction into a true one for the search: the east key at heading 30 gives
    // 120.
    if (!northUp) travel = U_NAV_nHeadingSum(travel, (S16)lroundf(heading));
    // Within 10 pixels of the last snap the waypoint is kept without a new search, and the cursor
    // is not pulled back, so small steps can add up and leave it.
    if (s_u32CursorWaypoint != NO_WAYPOINT && T_NAV_fRadarDistanceBetweenPoints(&s_ptLastSnap, &cursor) * ppm <= SNAP_PIXELS) {
      snapped = true;
      T_NAV_vUpdateCursorWaypoint(s_u32CursorWaypoint);
    } else {
      s_u32CursorWaypoint = NO_WAYPOINT;
      const S32 half = (S32)(SNAP_PIXELS / ppm);
      const U16 found = T_NAV_nFindNearbyWaypoint(cursor, half, half, travel);
      T_NAV_vUpdateCursorWaypoint(found);
      if (found != NO_WAYPOINT) {
        snapped = true;
        s_u32CursorWaypoint = found;
        T_NAV_vCopyWaypointPoint(found, &cursor);
        s_ptLastSnap = cursor;
        // The inverse of the conversion above, so that the pixel follows the cursor onto the
        // waypoint.
        SINT px = s_metres(round((double)(cursor.x - lon) * ppm)), py = s_metres(round((double)(cursor.y - lat) * ppm));
        if (!northUp) gr_RotatePoint(&rot, px, py, &px, &py);
        s_ptCurrentCursorPosition = POINT{c.x + px, c.y + py};
      }
    }
  }
  // Copied before unlocking, because the other task may change the pixel while the items are
  // written.
  const POINT pixel = s_ptCurrentCursorPosition;
  hold.unlock();

  s_writeS32("ICLN", cursor.x);
  s_writeS32("ICLT", cursor.y);
  POSITION deg = {};
  nv_MeterToDegr(&cursor, &deg);
  double la = deg.lat, lo = deg.lon;
  U32 datum = 0;
  // Without a readable SDTM the published degrees stay as nv_MeterToDegr gave them.
  if (RADAR_bFetchU32("SDTM", &datum)) WGS84_2_Datum(deg.lat, deg.lon, &la, &lo, (DATUM_PLANE)datum);
  s_writeFloat("ICTD", (float)la, D_POSITION_LAT);
  s_writeFloat("ICND", (float)lo, D_POSITION_LON);
  H_DATABASE_bUpdateValueBoolean(FCC("ICLV"), TRUE, P_NORMAL);
  T_NAV_vUpdateCursorDistAndBearing(POINT{lon, lat}, cursor);
  // A snapped waypoint stays the navigation task's cursor waypoint.
  if (!snapped) T_NAV_vUpdateCursorWaypoint(NO_WAYPOINT);
  s_writeS32("ICPX", pixel.x);
  s_writeS32("ICPY", pixel.y);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  // Only single-pixel steps click; the larger steps of a held key stay silent.
  if (bMove && step == 1) L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

void T_RADAR_vUpdateCursorPosition(void)
{
  // The ICAC test matters: with ICAC known but not set, the call below would create a cursor.
  if (RADAR_bTrue("ICAC") && T_RADAR_bIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT))
    T_RADAR_vHandleCursor((CURSOR_POSITION)0, 0, FALSE);
}
