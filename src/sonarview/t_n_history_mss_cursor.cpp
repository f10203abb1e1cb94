// The 360 cursor (panning the picture under the fixed cross-hair, and the position, bearing
// and distance of the cross-hair) and the status messages of the 360 source.
#include <math.h>

#include "h_database.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_info.h"
#include "t_messagebox.h"
#include "t_n_history_fetch.h"
#include "t_n_history_int.h"
#include "t_n_history_mss.h"
#include "t_n_history_select.h"
#include "t_n_history_task.h"
#include "t_n_history_task_nbr.h"
#include "t_startup.h"
#include "u_keyboard.h"
#include "u_wstring.h"

// Turns cursor keys into a pan of the 360 picture and chooses the message box that suits the state
// of the 360 source. The first accepted press only starts the cursor; later ones step the pan kept
// in s_PPIDisplayDescriptor, hold it inside the picture and, in the isolate settings, over a shown
// sector, and then write the database items for the cross-hair. The message half compares source,
// sweep status and current view, and either asks for a change of sweep mode or tells why no
// picture comes. Both halves read flags that the handlers of the 360 items set.
enum { MSS_3200 = 38, PAN_STEP_MAX = 200, PPI_SCREEN_W = 800 };

static HISTORY_TASK_STATE& T(void) { return T_N_HISTORY_tTask; }
static U32 s_head(void) { return s_db_TransducerSelectArray[SONAR_SLOT_360]; }
static bool s_demo(void) { return s_u32SystemState == STATE_SIMULATION || s_u32SystemState == STATE_POINT_OF_SALE; }


// ---- the 360 cursor ----

static bool s_cursorAllowed(void)
{
  if (!T().bMSSDeployed || s_bMSSRetracting) return false;
  // Other heads need only be deployed and not retracting. An MSS_3200 must also be in the water
  // and pinging, and with source 0 the mode must be 1 as well.
  if (s_head() != MSS_3200) return true;
  return s_bZ360PingEnabled && s_bZ360InTheWater && (s_u8Source360 != 0 || T().u32Zorb360Mode == 1);
}

// Starts the cursor at the picture's centre. The direction is not passed in, so the press that
// starts the cursor does not pan.
static void s_firstKey(U32 count)
{
  PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
  const U32 zoom = T_N_HISTORY_u32Fetch(FCC("PPIZ"));
  const U32 off = T().u32PPIViewOffset;
  // View offsets 2 and 3 keep a zoom of up to 1, or up to 2 when s_eDataBoxOption is 2; a higher
  // zoom is reset to 0 before the cursor starts.
  if ((off == 2 || off == 3) && zoom > (s_eDataBoxOption == 2 ? 2u : 1u)) {
    H_DATABASE_bUpdateValueU32(FCC("PPIZ"), 0, P_NORMAL);
    d.u8ZoomLevel = 0;
    const U32 x0 = T_INFO_u32XOrigin();
    // Half the room right of the origin, less 11 pixels: an origin of 200 gives 600 / 2 - 11 =
    // 289. The test keeps the unsigned subtraction from wrapping, and an origin of 778 or more
    // gives 0.
    d.u32Width = (U16)(x0 < PPI_SCREEN_W - 22 ? (PPI_SCREEN_W - x0) / 2 - 11 : 0);
    // Needs the old cursor offset, so it must run before that is cleared below. With offset 0 and
    // width 289 the centre is 169 for view offset 2 and 311 for 3.
    d.CenterY = (PIXEL)(off == 2 ? d.s32CursorOffset.y + 458 - d.u32Width : d.s32CursorOffset.y + 22 + d.u32Width);
  }
  H_DATABASE_bUpdateValueS32(FCC("ICPX"), d.CenterX, P_NORMAL);
  H_DATABASE_bUpdateValueS32(FCC("ICPY"), d.CenterY, P_NORMAL);
  d.s32CursorOffset = {0, 0};
  U_KEYBOARD_bRegisterKeys(M_HISTORY, KEY_BIT_EXIT, KEY_DOWN, TRUE, TRUE, CURSOR_8, REGISTER_VIEW);
  s_bCursorActive = TRUE;
  H_DATABASE_bUpdateValueBoolean(FCC("ICAC"), TRUE, P_NORMAL);
  if (count == 1) L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  // Read once for this run of the cursor; without it s_crossHairPosition writes nothing.
  s_bNavInMSS = T_N_HISTORY_bFetch(FCC("SNIM"));
}

// The sector under a point dx, dy (y up) from the picture's centre; sector 0 straight up.
static S32 s_sectorAt(S32 dx, S32 dy)
{
  const S32 n = (S32)T_N_HISTORY_u32MssSectors();
  // Passing dx first makes the angle grow clockwise from up: dx 1, dy 0 gives 90 degrees, which is
  // sector 800 of 3200.
  double deg = atan2((double)dx, (double)dy) * 180.0 / M_PI;
  if (deg < 0) deg += 360.0;
  const S32 s = (S32)(deg * n / 360.0);
  // A tiny negative angle plus 360 can round to exactly 360, which would index one past the last
  // sector.
  return s >= n ? n - 1 : s;
}

// The cross-hair lies at the negated pan from the centre; a blending value of 2 marks a sector
// that is not shown.
static bool s_shown(POINT pan) { return s_u8PPIAlphaBlending[s_sectorAt(-pan.x, -pan.y)] != 2; }

// In an isolated area the cross-hair must lie over a shown sector: the nearest such pan
// within the step, else the previous one.
static POINT s_ontoShownSector(POINT pan, POINT before, S32 step)
{
  if (s_shown(pan)) return pan;
  L_SEMA_Signal(SEMA_KEYCLICK_BAD);
  // Equal to 200 * 200 * 2, the squared distance of the farthest corner at PAN_STEP_MAX, so a
  // nearer candidate beats it. At that step the loops try 401 * 401 points.
  S32 best = 80000;
  POINT found = before;
  for (S32 dy = -step; dy <= step; dy++)
    for (S32 dx = -step; dx <= step; dx++) {
      const POINT p = {pan.x + dx, pan.y + dy};
      const S32 d2 = dx * dx + dy * dy;
      if (d2 < best && s_shown(p)) best = d2, found = p;
    }
  return found;
}

// The picture moves against the key: east lowers x. Diagonals pass two of the tests and so move on
// both axes, and a value that passes none leaves the pan as it was.
static POINT s_pan(POINT pan, U32 cursor, S32 step)
{
  if (cursor == CURSOR_NORTH || cursor == CURSOR_NORTH_EAST || cursor == CURSOR_NORTH_WEST) pan.y -= step;
  if (cursor == CURSOR_SOUTH_EAST || cursor == CURSOR_SOUTH || cursor == CURSOR_SOUTH_WEST) pan.y += step;
  if (cursor == CURSOR_NORTH_EAST || cursor == CURSOR_EAST || cursor == CURSOR_SOUTH_EAST) pan.x -= step;
  if (cursor == CURSOR_SOUTH_WEST || cursor == CURSOR_WEST || cursor == CURSOR_NORTH_WEST) pan.x += step;
  return pan;
}

static void s_crossHairPosition(POINT pan)
{
  bool okLat = false, okLon = false, okHdg = false;
  const S32 lat = T_N_HISTORY_s32FetchValid(FCC("ILAT"), 0, &okLat);  // Mercator grid, as the cursor items
  const S32 lon = T_N_HISTORY_s32FetchValid(FCC("ILON"), 0, &okLon);
  float heading = T_N_HISTORY_fFetchValid(s_demo() ? FCC("IHDG") : FCC("IHDC"), 0, &okHdg);
  // Leaves the items as they were when there is no position. The demo states go on even without a
  // valid heading.
  if (!s_bNavInMSS || !okLat || !okLon || (!okHdg && !s_demo())) return;
  const float range = T_N_HISTORY_fFetchValid(FCC("YASR"), 0);
  const PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
  // Both values end up as divisors below, the width by way of pxPerMetre.
  if (range <= 0 || d.u32Width == 0) return;
  const double pxPerMetre = d.u32Width / (double)range;
  const double a = (360.0 - heading) * M_PI / 180.0;
  // Turns the pan from heading up to north up. Heading 90 with the cross-hair straight up, pan (0,
  // -40), gives x = -40 and y = 0 before scaling, and subtracting x moves the position east.
  const double x = (pan.x * cos(a) - pan.y * sin(a)) / pxPerMetre, y = (pan.x * sin(a) + pan.y * cos(a)) / pxPerMetre;
  S32 cx = (S32)lrint(lon - x);
  // Keeps the value within 20038300 either side of zero: 20038400 becomes -20038200.
  if (cx > 20038300) cx -= 40076600;
  if (cx < -20038300) cx += 40076600;
  H_DATABASE_bUpdateValueS32(FCC("ICLN"), cx, P_NORMAL);
  H_DATABASE_bUpdateValueS32(FCC("ICLT"), (S32)lrint(lat - y), P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(FCC("ICLV"), TRUE, P_NORMAL);
}

static void s_bearingAndDistance(POINT pan)
{
  const PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
  const double len = sqrt((double)pan.x * pan.x + (double)pan.y * pan.y);
  if (len <= 2.0 * d.u32CenterRadius) {
    H_DATABASE_bUpdateValueFloat(FCC("ICMB"), 0, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("ICMD"), 0, P_NORMAL);
  }
  if (d.u32Width == 0) return;  // no picture drawn yet
  // Pixels beyond the centre circle times range over width: length 110, radius 10, range 50 and
  // width 200 give 25.
  const float dist = (float)fabs((len - d.u32CenterRadius) * T_N_HISTORY_fFetchValid(FCC("YASR"), 0) / d.u32Width);
  H_DATABASE_bUpdateEverythingFloat(FCC("ICMD"), dist, P_NORMAL, D_DEPTH, nullptr, DB_NEVER_STALE);
  // The cross-hair lies opposite the pan, measured clockwise from up.
  double deg = atan2(-(double)pan.x, (double)pan.y) * 180.0 / M_PI;
  if (deg < 0) deg += 360.0;
  H_DATABASE_bUpdateEverythingFloat(FCC("ICMB"), (float)deg, P_NORMAL, (DATA_TYPE)6, nullptr, DB_NEVER_STALE);
}

void T_N_HISTORY_vHandleKeyPPICursor(U32* pCount, U32* pCursor)
{
  if (!s_cursorAllowed()) {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    return;
  }
  const U32 count = pCount ? *pCount : 1;
  // An inactive cursor uses up this press, with no pan and no cross-hair items.
  if (!s_bCursorActive) return s_firstKey(count);
  PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
  const POINT before = d.s32CursorOffset;
  // Counts 0 and 1 step one pixel; from 2 on the step is twice the count, so 2 gives 4, 30 gives
  // 60 and 100 or more gives 200.
  S32 step = count < 2 ? 1 : (S32)(2 * count < (U32)PAN_STEP_MAX ? 2 * count : (U32)PAN_STEP_MAX);
  const bool isolate = s_MSSObject.SweepingSetting >= ISOLATE_SWEEP_ON;
  // The step is also the search radius of s_ontoShownSector, so leaving the exact centre searches
  // two pixels around instead of one.
  if (isolate && step == 1 && before.x == 0 && before.y == 0) step = 2;
  POINT pan = s_pan(before, pCursor ? *pCursor : 0, step);
  const double r = (double)d.u32CenterRadius + d.u32Width;
  const double len = sqrt((double)pan.x * pan.x + (double)pan.y * pan.y);
  if (r > 0 && len > r) {
    // Shortens the pan along its own direction to the picture's outer edge: limit 300 turns (0,
    // -400) into (0, -300). The casts cut toward zero, so the result does not pass the limit.
    pan = {(S32)(pan.x * r / len), (S32)(pan.y * r / len)};
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
  }
  // Runs after the limit, so that the search starts from a pan inside the circle.
  if (isolate) pan = s_ontoShownSector(pan, before, step);
  if (count == 1) L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  d.s32CursorOffset = pan;
  s_crossHairPosition(pan);
  s_bearingAndDistance(pan);
}

// ---- status messages ----

static const char* const s_txtScanvue[27] = U_WSTRING_TEXT27("360 Scanvue");
static const char* const s_txtZorb[27] = U_WSTRING_TEXT27("ZORB 360");
static const char* const s_txtTo360[27] = U_WSTRING_TEXT27("Switch to \n 360 Scanvue Mode?");
static const char* const s_txtToSide[27] = U_WSTRING_TEXT27("Switch to \n Side Scanvue Mode?");
static const char* const s_txtYes[27] = U_WSTRING_TEXT27("Yes");
static const char* const s_txtPreparing[27] = U_WSTRING_TEXT27("ZORB 360 \n Preparing pod. . .");
static const char* const s_txtNotDetected[27] = U_WSTRING_TEXT27("ZORB 360 Not Detected");
static const char* const s_txtStandby[27] = U_WSTRING_TEXT27("ZORB 360 Standby");
static const char* const s_txtOutOfWater[27] = U_WSTRING_TEXT27(" ZORB 360 Disabled \n Out of the Water");
static const char* const s_txtPingOff[27] = U_WSTRING_TEXT27(" ZORB 360 \n Pinging Off");

static const char* s_sourceName(void)
{
  static const char* const names[3] = {"LOCAL 360", "ZORB 360", "ETHERNET 360"};
  return names[s_u8Source360 <= 2 ? (int)s_u8Source360 : 0];
}

// Source 0 needs mode 1, source 1 must not be on standby, and both need water and ping. Other
// sources count as ready without a test.
static bool s_sourceReady(void)
{
  switch (s_u8Source360) {
    case 0: return T().u32Zorb360Mode == 1 && s_bZ360InTheWater && s_bZ360PingEnabled;
    case 1: return !s_bRemoteZ360StandyMode && s_bZ360InTheWater && s_bZ360PingEnabled;
    default: return true;
  }
}

static U32 s_position(LAYER_ID v)
{
  if (v == SI_ON_TOP_AND_DI_ON_BOTTOM_VIEW_PRIORITY || v == SI_ON_TOP_AND_2D_DI_ON_BOTTOM_VIEW_PRIORITY) return 1;
  if (v == CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY || v == CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY) return 2;
  return 0;
}

static void s_ask(const char* text, MESSAGEBOX_FUNCTION yes, U32 fcid, SPLIT_WINDOW_TYPE split, U32 pos)
{
  const int lang = nCurrentLanguage();
  const char* title = s_u8Source360 == 2 ? s_txtScanvue[lang] : s_txtZorb[lang];
  T_MESSAGEBOX_vSetupLocalConfMessageWithTitleAndLabels(title, text, nullptr, nullptr, nullptr, nullptr,
                                                        s_txtYes[lang], nullptr, yes, TRUE, 0, fcid, split, pos);
}

// The first matching reason wins, so standby hides out of the water, which hides pinging off. Null
// means no message, as with source 0 in mode 0.
static const char* s_notReadyText(int lang)
{
  if (s_u8Source360 == 0 && T().u32Zorb360Mode == 2) return s_txtNotDetected[lang];
  if (s_u8Source360 == 1 && s_bRemoteZ360StandyMode) return s_txtStandby[lang];
  if (T().u32Zorb360Mode == 1 || s_u8Source360 == 1) {
    if (!s_bZ360InTheWater) return s_txtOutOfWater[lang];
    if (!s_bZ360PingEnabled) return s_txtPingOff[lang];
  }
  return nullptr;
}

void T_N_HISTORY_vShow360Message(void)
{
  if (s_u32SystemState == STATE_POINT_OF_SALE) return;
  const LAYER_ID v = U_VIEW_eCurrentView();
  U32 fcid = 0;
  SPLIT_WINDOW_TYPE split = SPLIT_FULL_WINDOW;
  T_N_HISTORY_vGetCurrentViewInfo(&fcid, &split);
  const U32 pos = s_position(v);
  // Comes before the view tests, so a message left from a 360 view goes away when the new view
  // needs none.
  T_N_HISTORY_vClearMessage();
  log_me("[%d]%s: 360 source is %s", __LINE__, "T_N_HISTORY_vShow360Message", s_sourceName());
  const bool in360 = T_N_HISTORY_bIsSweepingView(v);
  const bool inSide = T().bSweepingUsedAsSide && T_N_HISTORY_bIsSideImageViewWithoutSplit(v);
  const int lang = nCurrentLanguage();
  if (!in360 && !inSide) return;
  // A ready head that has stopped travelling gets a question only if its sweep mode does not suit
  // the view; otherwise nothing is shown.
  if (s_sourceReady() && !s_b360Traveling) {
    if (in360 && s_MSSObject.SweepStatus == SIDE_SWEEP) {
      s_ask(s_txtTo360[lang], T_N_HISTORY_vTurn360RotationOn, fcid, split, pos);
      if (T_N_HISTORY_bIsSweepingViewActive(UNKNOWN_VIEW, UNKNOWN_SPLIT)) s_bMSSWaitConfirm = TRUE;
    } else if (inSide && s_MSSObject.SweepStatus != SIDE_SWEEP) {
      s_ask(s_txtToSide[lang], T_N_HISTORY_vTurn360RotationOff, fcid, split, pos);
      if (T_N_HISTORY_bIsSideImageView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) s_bMSSWaitConfirm = TRUE;
    }
    return;
  }
  // Ready here means that the head is still travelling, hence the preparing text.
  const char* text = s_sourceReady() ? s_txtPreparing[lang] : s_notReadyText(lang);
  if (text) T_MESSAGEBOX_vSetupLocalBasicMessage(text, 0, fcid, split, pos);
}
