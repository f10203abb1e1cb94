// The simulated trolling motor and its navigation step (see the header).
#include "t_corvio_sim.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "gp_error.h"
#include "gp_navig.h"
#include "h_database.h"
#include "h_memory.h"
#include "t_corvio.h"
#include "t_corvio_int.h"
#include "t_corvio_nbr.h"
#include "t_corvio_route.h"
#include "t_corvio_state.h"
#include "t_nav.h"
#include "t_nav_group_data.h"
#include "t_nav_marks.h"
#include "t_nav_progress.h"
#include "t_nav_task.h"
#include "t_nav_twr_list.h"
#include "u_corvio.h"
#include "u_nav.h"

enum : U32 { NG_PAUSED = 5 };
static const U32 MAX_THRUST = 20;
static_assert(CORVIO_ANCHORIX_ICON == 71, "the anchorix icon of the link");
// Headings of the motor are in tenths of a degree, so a full circle is 3600 and one steering step
// is 2 degrees.
enum : S32 { FULL_CIRCLE = 3600, STEER_STEP = 20 };
enum : U32 { ARRIVAL_ANCHORIX = 2, ARRIVAL_AUTOPILOT = 3, EXTEND_AHEAD = 6 };
// Arrival distances in metres; a single target must be approached closer than a point along a
// path.
static const F32 kArriveGoto = 2.0f, kArriveLeg = 3.0f, kFootMetres = 0.3048f;
// A jog moves the hold point five feet.
static const double kJogMetres = 5 * 0.3048;
// Link coordinates are degrees times this factor: 45.5 degrees is 273000000. The largest, 180
// degrees, is 1080000000 and fits a signed 32-bit value.
static const double kUnitsPerDegree = 6000000.0;

// The simulation's own copy of the followed path, freed by T_CORVIO_vReleaseSimCopy. The point
// count below is 0 whenever there is no copy, so loops bounded by it don't touch the pointer.
static TRAILIX* s_pSimTrlx = nullptr;
static U32 s_u32SimIcount = 0;
// Entry i is the length from point i to point i + 1, so n points fill n - 1 entries.
static F32 s_afSimSegmentDist[NAV_TRAILIX_POINTS];
static F32 s_fSimInterceptDist = 0, s_fSimDistRemaining = 0, s_fSimDistTraveled = 0;
// s_bSimUpdateNav makes the next step move on to another target without having arrived.
// s_bSimRestoreCruise remembers that cruise control ran when a hold paused the navigation.
static BOOLEAN s_bSimReversed = FALSE, s_bSimUpdateNav = FALSE, s_bSimFirstArrival = FALSE, s_bSimRestoreCruise = FALSE;
static U8 s_u8PrevThrust = 0, s_u8SimPrevTrim = 0;
// An anchorix (or the go-to that ends in one) runs the motor at its own thrust; the one before it,
// s_u8PrevThrust, comes back however the hold ends, as the motor keeps the owner's setting.
static BOOLEAN s_bSimOwnThrust = FALSE;
// s_u32HSBon holds the thrust from before the bypass plus one, with 0 for none. The two others
// hold the last direction, which a "continue" command repeats.
static U32 s_u32HSBon = 0, s_ePrevSteer = KX_STEER_NONE, s_ePrevTrimCmd = KX_TRIM_NONE;
static POINT s_tTrailixPreviousPt = {0, 0};

// The pointer and the count are cleared together, so a second call does nothing.
void T_CORVIO_vReleaseSimCopy(void)
{
  if (s_pSimTrlx) H_MEMORY_vFree(s_pSimTrlx);
  s_pSimTrlx = nullptr;
  s_u32SimIcount = 0;
}

void T_CORVIO_vResetSim(void)
{
  T_CORVIO_vReleaseSimCopy();
  memset(s_afSimSegmentDist, 0, sizeof s_afSimSegmentDist);
  s_fSimInterceptDist = s_fSimDistRemaining = s_fSimDistTraveled = 0;
  s_bSimReversed = s_bSimUpdateNav = s_bSimFirstArrival = s_bSimRestoreCruise = FALSE;
  s_u8PrevThrust = s_u8SimPrevTrim = 0;
  s_bSimOwnThrust = FALSE;
  s_u32HSBon = 0;
  s_ePrevSteer = KX_STEER_NONE;
  s_ePrevTrimCmd = KX_TRIM_NONE;
  s_tTrailixPreviousPt = POINT{0, 0};
}

// The old copy goes first, so pTrailix must not point to it. With a null path or a failed
// allocation no copy is held, and the tick then skips the trailix and contour steps.
void T_CORVIO_vHoldSimCopy(const TRAILIX* pTrailix, U16 u16TargetIndex, BOOLEAN bReversed)
{
  T_CORVIO_vReleaseSimCopy();
  if (!pTrailix) return;
  s_pSimTrlx = (TRAILIX*)H_MEMORY_pvMallocNoWait(sizeof(TRAILIX));
  if (!s_pSimTrlx) return;
  memcpy(s_pSimTrlx, pTrailix, sizeof(TRAILIX));
  s_u32SimIcount = pTrailix->tHeader.nCount < NAV_TRAILIX_POINTS ? pTrailix->tHeader.nCount : (U32)NAV_TRAILIX_POINTS;
  // The count in the copy is cut as well, so that it agrees with s_u32SimIcount.
  s_pSimTrlx->tHeader.nCount = s_u32SimIcount;
  CORVIO_MODE_STATE* m = T_CORVIO_pMode();
  // An index past the end becomes the last point: 12 with ten points gives 9. An empty path gives
  // 0 and sets no target.
  m->u16TrailixTargetIndex = s_u32SimIcount ? (U16)(u16TargetIndex < s_u32SimIcount ? u16TargetIndex : s_u32SimIcount - 1) : 0;
  if (s_u32SimIcount) T_CORVIO_vSetLegPoint(LEG_TARGET, s_pSimTrlx->aTrackPoints[m->u16TrailixTargetIndex]);
  s_bSimReversed = bReversed ? TRUE : FALSE;
}

// The counts and distances are copied, but the segment lengths are handed out as a pointer to the
// live array, so they change with later calls.
T_CORVIO_SIM_VIEW T_CORVIO_SIM_tView(void)
{
  return T_CORVIO_SIM_VIEW{s_u32SimIcount, s_bSimReversed, s_bSimUpdateNav, s_fSimDistRemaining, s_fSimDistTraveled,
                           s_fSimInterceptDist, s_afSimSegmentDist, s_u8PrevThrust, s_u32HSBon};
}

// ---------------------------------------------------------------------------------------------
// Small pieces

static U32 s_fetchU32(FOURCHARID key)
{
  U32 v = 0;
  H_DATABASE_bFetchU32(key, &v, nullptr, nullptr);
  return v;
}

static F32 s_fetchFloat(FOURCHARID key)
{
  F32 v = 0;
  H_DATABASE_bFetchFloat(key, &v, nullptr, nullptr);
  return v;
}

static POINT s_boat(void)
{
  S32 lat = 0, lon = 0;
  H_DATABASE_bFetchS32(FCC("ILAT"), &lat, nullptr, nullptr);
  H_DATABASE_bFetchS32(FCC("ILON"), &lon, nullptr, nullptr);
  // The point takes x first, so longitude comes before latitude.
  return POINT{lon, lat};
}

static void s_status(U32 e, U16 param) { T_CORVIO_vStatusChange(e, param); }
static void s_propOn(void) { T_CORVIO_vSetPropState(TRUE); }
static void s_propOff(void) { T_CORVIO_vSetPropState(FALSE); }
static void s_autoProp(void)
{
  if (T_CORVIO_pLink()->bAutoPropOn) s_propOn();
}

static F32 s_distance(POINT a, POINT b) { return T_NAV_fDistanceBetweenPoints(a, b); }

static F32 s_course(POINT from, POINT to)
{
  DOUBLE d = 0;
  nv_RouteAngle(&from, &to, &d);
  return (F32)d;
}

// A chart point in link units; FALSE when it does not convert.
static bool s_toLink(POINT pt, S32* pX, S32* pY)
{
  POSITION pos = {};
  if (nv_MeterToDegr(&pt, &pos) != GP_SUCCESS) return false;
  // Written as a negated test so that a position that is not a number fails too; the outputs are
  // then left untouched.
  if (!(fabs(pos.lat) <= 90.0 && fabs(pos.lon) <= 180.0)) return false;
  *pX = (S32)lround(pos.lon * kUnitsPerDegree);
  *pY = (S32)lround(pos.lat * kUnitsPerDegree);
  return true;
}

// A link position in chart metres; FALSE when it does not convert.
static bool s_toChart(S32 x, S32 y, POINT* pPt)
{
  // Latitude comes first in a POSITION, so y precedes x.
  const POSITION pos = {y / kUnitsPerDegree, x / kUnitsPerDegree};
  if (fabs(pos.lat) > 90.0 || fabs(pos.lon) > 180.0) return false;
  return nv_DegrToMeter(&pos, pPt) == GP_SUCCESS;
}

// The boat's position as the leg's origin: in the body's origin fields when it converts, and as
// the origin and the current point (so that the first tick's step starts from where the leg does).
static void s_originAtBoat(S32* pX, S32* pY)
{
  const POINT boat = s_boat();
  S32 x = 0, y = 0;
  // Both fields are written or neither; if the boat's position does not convert, the body keeps
  // the origin it came with.
  if (s_toLink(boat, &x, &y)) *pX = x, *pY = y;
  T_CORVIO_vSetLegPoint(LEG_ORIGIN, boat);
  T_CORVIO_vSetLegPoint(LEG_CURRENT, boat);
}

static void s_targetAt(S32 x, S32 y)
{
  POINT pt = {};
  // A target that does not convert leaves the previous one in place.
  if (s_toChart(x, y, &pt)) T_CORVIO_vSetLegPoint(LEG_TARGET, pt);
}

static void s_waypointBody(const WAYPOINT* w, GMSG_CRVO_U_WAYPOINT* b)
{
  *b = GMSG_CRVO_U_WAYPOINT{};
  if (!w) return;
  // Stops at the terminator or at the full size, since a full name has none. The cast to U8 keeps
  // characters above 127 from being sign-extended.
  for (int i = 0; i < NAV_NAME_SIZE && w->sName[i]; i++) b->uName[i] = (U8)w->sName[i];
  b->u32DateTime = w->u32DateTime;
  b->u8status = w->u8Status;
  b->u8icon = w->u8Icon;
  b->u16depth = w->u16Depth;
  // If the position does not convert, the coordinates stay 0 from the clearing above.
  s_toLink(w->pt, &b->s32coordX, &b->s32coordY);
}

// Ends what runs now: the heading autopilot, or, with bNavigationToo, a running navigation mode.
static void s_endCurrentMode(bool bNavigationToo)
{
  // Ends at most one mode, and the heading autopilot comes first.
  CORVIO_MODE_STATE* m = T_CORVIO_pMode();
  if (m->bAutoPilotActive)
    s_status(CORVIO_STATUS_AUTOPILOT, 0);
  else if (bNavigationToo && m->bNavigationActive)
    T_CORVIO_bCancelActiveMode(FALSE);
}

// ---------------------------------------------------------------------------------------------
// Anchorix, resume

// The thrust the owner set is kept while a hold runs the motor at its own (a hold that follows
// another keeps the first one's).
static void s_keepOwnersThrust(U8 u8Before)
{
  // With the owner at 14, the first hold keeps 14; a second hold that begins at thrust 0 finds the
  // flag set and leaves the 14 in place.
  if (!s_bSimOwnThrust) s_u8PrevThrust = u8Before;
  s_bSimOwnThrust = TRUE;
}

static void s_takeThrust(U8 u8Own)
{
  // The thrust is read for keeping before the next call replaces it.
  s_keepOwnersThrust(T_CORVIO_pLink()->u8PropThrust);
  T_CORVIO_vSetPropThrust(u8Own);
}

void T_CORVIO_vSimModeChanged(void)
{
  const CORVIO_MODE_STATE* m = T_CORVIO_pMode();
  // The owner's thrust stays put away while a hold or a go-to that ends in one is running, so
  // moving from the go-to into its hold does not restore it.
  if (!s_bSimOwnThrust || m->bAnchorixActive || m->eActiveMode == CORVIO_GOTO_ANCHORIX_MODE) return;
  // Cleared so that a later mode change doesn't restore again and overwrite a thrust set in the
  // meantime.
  s_bSimOwnThrust = FALSE;
  T_CORVIO_vSetPropThrust(s_u8PrevThrust);
}

// The waypoint of a hold at the point: the stored one there, else a new temporary mark "AXnnn"
// (the next 'SWID') with the current depth.
static WAYPOINT s_holdWaypoint(POINT at)
{
  WAYPOINT w = {};
  const U16 found = T_NAV_nFindWaypointAtPosition(at, FALSE);
  const WAYPOINT* stored = found != 0xFFFF ? T_NAV_pGetWaypoint(found) : nullptr;
  if (stored) return *stored;
  // The counter is stored back, so each new mark gets the next number. The name shows the last
  // three digits: 1235 gives "AX235".
  const U32 id = s_fetchU32(FCC("SWID")) + 1;
  H_DATABASE_bUpdateValueU32(FCC("SWID"), id, P_NORMAL);
  char name[NAV_NAME_SIZE + 8];
  snprintf(name, sizeof name, "AX%03u", (unsigned)(id % 1000));
  // Copied without a terminator if the name fills the field; the rest of the record is already
  // zero.
  memcpy(w.sName, name, strnlen(name, NAV_NAME_SIZE));
  w.u8Status = NAV_STATUS_TEMPORARY;
  w.u8Icon = CORVIO_ANCHORIX_ICON;
  w.pt = at;
  F32 depth = s_fetchFloat(FCC("IDEP"));
  // The negated test also turns a depth that is not a number into 0.
  if (!(depth > 0)) depth = 0;
  // Depth is stored in hundredths, so 655.35 becomes 65535, the largest value the 16-bit field can
  // hold.
  if (depth > 655.35f) depth = 655.35f;
  w.u16Depth = (U16)lround(depth * 100.0);
  T_NAV_nAddWaypoint(&w, FALSE);
  return w;
}

void T_CORVIO_vStartSimAnchorix(void)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  CORVIO_MODE_STATE* m = T_CORVIO_pMode();
  const WAYPOINT w = s_holdWaypoint(s_boat());
  GMSG_CRVO_U_WAYPOINT body;
  s_waypointBody(&w, &body);
  if (m->bNavigationActive) {
    // A running navigation is paused by the hold, not cancelled, so that T_CORVIO_vResumeSimNav
    // can continue it.
    body.u32commFlags = KX_COMM_NAV_PAUSE;
    // Noted before cruise control is switched off below, where the link's flag may no longer tell.
    if (l->bCruiseControlActive) s_bSimRestoreCruise = TRUE;
  } else if (m->bAutoPilotActive) {
    s_status(CORVIO_STATUS_AUTOPILOT, 0);
  }
  // Read before the hold is processed, so a change of thrust made by that call is not taken for
  // the owner's.
  const U8 before = l->u8PropThrust;
  T_CORVIO_bProcessStartAnchorix(&body);
  s_keepOwnersThrust(before);
  if (l->bCruiseControlActive) s_status(CORVIO_STATUS_CRUISECONTROL, 0);
  if (m->bHighSpeedBypassActive) s_status(CORVIO_STATUS_HISPEED_BYPASS, 0);
  T_CORVIO_vSetPropThrust(0);
  s_propOn();
}

// A jog moves the hold point five feet ahead, astern or to either side of the boat's heading. The
// hold's own temporary mark moves with it; a hold on one of the owner's waypoints starts anew at a
// new mark there, the owner's waypoint left where it is.
static void s_jog(U32 eDir)
{
  CORVIO_MODE_STATE* m = T_CORVIO_pMode();
  // Needs a running hold with a saved waypoint, since the new point is reckoned from that waypoint
  // and not from the boat.
  if (!m->bAnchorixActive || m->u16LastSavedWaypt == 0xFFFF) return;
  double turn = 0;
  switch (eDir) {
    case KX_BUMP_FORWARD: turn = 0; break;
    case KX_BUMP_BACK: turn = 180; break;
    case KX_BUMP_LEFT: turn = -90; break;
    case KX_BUMP_RIGHT: turn = 90; break;
    default: return;
  }
  WAYPOINT hold = {};
  T_NAV_vCopyWaypoint(m->u16LastSavedWaypt, &hold);
  // Degrees clockwise from north, hence sine for x and cosine for y: at heading 90 a jog to the
  // left gives 0, which moves the point due north.
  const double a = (s_fetchFloat(FCC("IHDG")) + turn) * M_PI / 180.0;
  // Ground metres to chart metres at the point's latitude. A scale of 1024 leaves the 1.524 m as
  // they are; 2048 would double them to 3.048.
  const double d = kJogMetres * U_NAV_u16ScalingMMPerKm(hold.pt.y) / 1024.0;  // chart metres
  const POINT at = {(S32)lround(hold.pt.x + sin(a) * d), (S32)lround(hold.pt.y + cos(a) * d)};
  // The mark may be moved only if it is the hold's temporary waypoint and its status before the
  // hold, in the low six bits, was temporary too.
  const bool ownMark = m->u16TempWaypt == m->u16LastSavedWaypt && (m->u8AnchorixStatusRestore & 0x3F) == NAV_STATUS_TEMPORARY;
  if (ownMark) {
    hold.pt = at;
    T_NAV_vSaveWaypoint(m->u16LastSavedWaypt, &hold, FALSE, FALSE);
  } else {
    const WAYPOINT w = s_holdWaypoint(at);
    GMSG_CRVO_U_WAYPOINT body;
    s_waypointBody(&w, &body);
    // The new hold replaces one that had paused a navigation, so the pause is passed on and the
    // navigation can still be resumed.
    if (m->bNavigationPaused) body.u32commFlags = KX_COMM_NAV_PAUSE;
    T_CORVIO_bProcessStartAnchorix(&body);
  }
  T_CORVIO_vSetLegPoint(LEG_TARGET, at);
}

void T_CORVIO_vResumeSimNav(void)
{
  s_status(CORVIO_STATUS_ANCHORIX_RESUME, 0);
  // Back to the owner's thrust, since the hold ran the motor at 0.
  T_CORVIO_vSetPropThrust(s_u8PrevThrust);
  s_autoProp();
  if (s_bSimRestoreCruise) {
    // Cleared first, so that one pause brings cruise control back only once.
    s_bSimRestoreCruise = FALSE;
    s_status(CORVIO_STATUS_CRUISECONTROL, 1);
  }
}

// ---------------------------------------------------------------------------------------------
// Commands

static void s_lockouts(BOOLEAN b)
{
  T_CORVIO_vSetPropLockout(b);
  T_CORVIO_vSetCmdLockout(b);
}

static void s_writeHeading(void)
{
  const S32 h = T_CORVIO_pLink()->s32MotorHeading;
  T_CORVIO_vWriteOwnU32(FCC("IPMH"), (U32)h);
  // The motor's heading is always published; the boat's heading and the autopilot items follow
  // only while the autopilot steers.
  if (!T_CORVIO_pMode()->bAutoPilotActive) return;
  H_DATABASE_bUpdateValueFloat(FCC("IHDG"), (F32)(h / 10), P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("IPAO"), (U32)(h / 10), P_NORMAL);
  // The item holds the heading plus one: 1234 tenths give 123 degrees and 124 here.
  H_DATABASE_bUpdateValueU32(FCC("IPAH"), (U32)(h / 10 + 1), P_NORMAL);
}

static void s_steer(U32 eSteer)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  // Any steering command ends a hold, even a "continue" that then turns nothing.
  if (T_CORVIO_pMode()->bAnchorixActive) s_status(CORVIO_STATUS_ANCHORIX_CANCEL, 0);
  if (eSteer == KX_STEER_CONTINUE) {
    if (s_ePrevSteer == KX_STEER_NONE) return;
    eSteer = s_ePrevSteer;
  }
  S32& h = l->s32MotorHeading;
  if (eSteer == KX_STEER_LEFT) {
    h -= STEER_STEP;
    // Left from 10 gives -10, which wraps to 3590.
    if (h < 0) h += FULL_CIRCLE;
    s_ePrevSteer = eSteer;
  } else if (eSteer == KX_STEER_RIGHT) {
    h += STEER_STEP;
    // Right from 3590 gives 3610, which wraps to 10. Exactly 3600 is kept, so the heading runs
    // from 0 to 3600 inclusive.
    if (h > FULL_CIRCLE) h -= FULL_CIRCLE;
    s_ePrevSteer = eSteer;
  } else {
    // Any other command forgets the direction, so a "continue" after it is ignored.
    s_ePrevSteer = KX_STEER_NONE;
  }
  s_writeHeading();
}

static void s_trim(U32 eTrim)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  if (l->eMotorState != NG_DEPLOYED) return;
  if (eTrim == KX_TRIM_CONTINUE) {
    if (s_ePrevTrimCmd == KX_TRIM_NONE) return;
    eTrim = s_ePrevTrimCmd;
  }
  // Taken before the move, so the lockouts change only on the step that crosses the limit and not
  // on each step beyond it.
  const bool inLockout = l->bInCmdLockout || l->bInPropLockout;
  U32& pos = l->u32TrimPos;
  switch (eTrim) {
    case KX_TRIM_DOWN:
      s_ePrevTrimCmd = eTrim;
      pos += 5;
      // The lowest position is 50; a step that reaches it returns at once, as the limit of 8 lies
      // far above.
      if (pos > 49) {
        pos = 50;
        return;
      }
      if (inLockout && pos > l->u32LockoutTrimPos) s_lockouts(FALSE);
      break;
    case KX_TRIM_UP:
      s_ePrevTrimCmd = eTrim;
      // Subtracts only while the result stays at or above the upper stop, so the unsigned position
      // cannot wrap: with the stop at 5, 12 gives 7 and 9 gives 5.
      pos = pos > l->u32AllUpTrimPos + 4 ? pos - 5 : l->u32AllUpTrimPos;
      // Raised to the limit or above it, the motor is locked out and whatever mode is running
      // ends.
      if (!inLockout && pos <= l->u32LockoutTrimPos) {
        s_lockouts(TRUE);
        if (T_CORVIO_pMode()->bAnchorixActive) {
          s_status(CORVIO_STATUS_ANCHORIX_CANCEL, 0);
        } else {
          T_CORVIO_bCancelActiveMode(TRUE);
          s_propOff();
        }
      }
      break;
    case KX_TRIM_STOP:
      s_u8SimPrevTrim = (U8)pos;
      s_ePrevTrimCmd = KX_TRIM_NONE;
      break;
    default: break;
  }
}

static void s_stow(void)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  // A stow begins only from the deployed or paused state; in the others the command is ignored.
  if (l->eMotorState != NG_DEPLOYED && l->eMotorState != NG_PAUSED) return;
  s_status(CORVIO_STATUS_MOTOR_STATE, NG_STOWING);
  s_lockouts(TRUE);
  if (T_CORVIO_pMode()->bAnchorixActive)
    s_status(CORVIO_STATUS_ANCHORIX_CANCEL, 0);
  else if (T_CORVIO_bCancelActiveMode(TRUE))
    s_propOff();
}

static void s_toggleBypass(void)
{
  if (T_CORVIO_pMode()->bHighSpeedBypassActive) {
    s_status(CORVIO_STATUS_HISPEED_BYPASS, 0);
    T_CORVIO_vSetPropThrust((U8)(s_u32HSBon ? s_u32HSBon - 1 : 0));
  } else {
    // Kept plus one so that a thrust of 0 can be told from nothing kept: 14 is held as 15 and
    // comes back as 14, 0 is held as 1.
    s_u32HSBon = (U32)T_CORVIO_pLink()->u8PropThrust + 1;
    T_CORVIO_vSetPropThrust(MAX_THRUST);
    s_status(CORVIO_STATUS_HISPEED_BYPASS, 1);
  }
}

static void s_reverse(void)
{
  CORVIO_MODE_STATE* m = T_CORVIO_pMode();
  // A navigation paused by a hold is resumed first, so that the reversal acts on a running mode.
  if (m->bNavigationPaused) T_CORVIO_vResumeSimNav();
  if (m->bFTContourActive) {
    U_NAV_CORVIO_vReverseFTC();
    s_status(CORVIO_STATUS_FTCONTOUR_REVERSE, 0);
  } else if (m->bRouteActive) {
    s_status(CORVIO_STATUS_ROUTE_REVERSE, 0);
  } else if (m->bPlayBackActive) {
    s_status(CORVIO_STATUS_TRAILIX_REVERSE, m->u16TrailixTargetIndex ? (U16)(m->u16TrailixTargetIndex - 1) : 0);
  } else {
    // Nothing that can be reversed is running, so the direction flag must not be toggled.
    return;
  }
  s_bSimReversed = s_bSimReversed ? FALSE : TRUE;
  // Makes the next tick choose a target in the new direction without waiting for arrival at the
  // old one.
  s_bSimUpdateNav = TRUE;
}

static void s_markAnchorix(void)
{
  const U32 id = s_fetchU32(FCC("SWID")) + 1;
  H_DATABASE_bUpdateValueU32(FCC("SWID"), id, P_NORMAL);
  char name[16];
  snprintf(name, sizeof name, "AX%03u", (unsigned)(id % 1000));
  T_NAV_vHandleNamedMarkWithIcon(name, CORVIO_ANCHORIX_ICON, nullptr, nullptr);
}

static void s_command(const GMSG_CORVIO_CMD* c)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  CORVIO_MODE_STATE* m = T_CORVIO_pMode();
  const U32 p = c->u32CmdParam1;
  // Plays the motor's part: each command is answered with the status changes and values that a
  // motor would report back.
  switch (c->u32Command) {
    case KX_CMD_SKIP_NEXT_ROUTEPT:
    case KX_CMD_UNIFIED_NEXT_ROUTEPT:
      T_CORVIO_vMotorCommand(c);
      // The skip takes effect at the next navigation tick, which moves on without an arrival.
      s_bSimUpdateNav = TRUE;
      break;
    case KX_CMD_CLR_ROUTE_CONFIRM:
    case KX_CMD_RECORD_CONFIRM: T_CORVIO_vMotorCommand(c); break;
    case KX_CMD_REVERSE_NAV: s_reverse(); break;
    case KX_CMD_STOP_GOTO:
      // The propeller is left alone when there was no mode to cancel.
      if (T_CORVIO_bCancelActiveMode(TRUE)) s_propOff();
      break;
    case KX_CMD_START_ANCHORIX: T_CORVIO_vStartSimAnchorix(); break;
    case KX_CMD_STOP_ANCHORIX:
      s_status(CORVIO_STATUS_ANCHORIX_CANCEL, 0);
      s_propOff();
      T_CORVIO_vSetPropThrust(s_u8PrevThrust);
      break;
    case KX_CMD_START_AUTOPILOT: {
      const S32 heading = l->s32MotorHeading / 10;
      H_DATABASE_bUpdateValueFloat(FCC("IHDG"), (F32)heading, P_NORMAL);
      // The parameter is the heading plus one, because 0 ends the autopilot; heading 0 is sent as
      // 1.
      s_status(CORVIO_STATUS_AUTOPILOT, (U16)(heading + 1));
      s_autoProp();
      break;
    }
    case KX_CMD_START_AP_HEADING:
      // Here the heading comes with the command, in whole degrees, and not from the motor.
      s_status(CORVIO_STATUS_AUTOPILOT, (U16)(p + 1));
      s_autoProp();
      break;
    case KX_CMD_STOP_AUTOPILOT:
      s_status(CORVIO_STATUS_AUTOPILOT, 0);
      s_propOff();
      break;
    case KX_CMD_SET_PROP: T_CORVIO_vWriteOwnU32(FCC("IPRP"), p); break;
    case KX_CMD_MARK_ANCHORIX: s_markAnchorix(); break;
    case KX_CMD_RESUME_NAV: T_CORVIO_vResumeSimNav(); break;
    case KX_CMD_SET_THRUST:
      // A request above 20 is cut to 20, which is published as 10.0 in the half units of 'IPPT'.
      l->u8PropThrust = (U8)(p < MAX_THRUST ? p : MAX_THRUST);
      T_CORVIO_vWriteOwnFloat(FCC("IPPT"), l->u8PropThrust * 0.5f);
      if (m->bHighSpeedBypassActive) s_status(CORVIO_STATUS_HISPEED_BYPASS, 0);
      break;
    case KX_CMD_SET_CRUISE:
      // The target speed that fits the present thrust: 20 gives 1.34112 m/s or 3 mph, 14 gives 2.1
      // mph. s_configItem computes the reverse.
      if (l->bCruiseControlActive) T_CORVIO_vWriteOwnFloat(FCC("IPCT"), (F32)(l->u8PropThrust * 0.05 * 1.34112));
      if (m->bAnchorixActive) s_status(CORVIO_STATUS_ANCHORIX_CANCEL, 0);
      break;
    case KX_CMD_STOW_MOTOR: s_stow(); break;
    case KX_CMD_DEPLOY_MOTOR:
      // Deploying starts from stowed or paused, and pausing works only while the motor is moving;
      // in other states both commands are ignored.
      if (l->eMotorState == NG_STOWED || l->eMotorState == NG_PAUSED) s_status(CORVIO_STATUS_MOTOR_STATE, NG_DEPLOYING);
      break;
    case KX_CMD_PAUSE_STOWDEPLOY:
      if (l->eMotorState == NG_DEPLOYING || l->eMotorState == NG_STOWING) s_status(CORVIO_STATUS_MOTOR_STATE, NG_PAUSED);
      break;
    case KX_CMD_STEER: s_steer(p); break;
    case KX_CMD_TRIM: s_trim(p); break;
    case KX_CMD_TOGGLE_HSB: s_toggleBypass(); break;
    case KX_CMD_ANCHORIX_BUMP: s_jog(p); break;
    default: break;
  }
}

// The cruise target 'IPCT' (tenths of a mile per hour) as a thrust.
static void s_configItem(const GMSG_CORVIO_DBCONFIG* c)
{
  if (c->tConfigId != FCC("IPCT")) return;
  // Thrust 20 stands for 3 mph, and the + 5 rounds: 30 tenths give 20, 21 give 14, and 25 give 166
  // + 5 = 171, so 17.
  const U64 thrust = ((U64)c->u32ConfigValu * 20 / 3 + 5) / 10;  // no overflow for any value
  T_CORVIO_vSetPropThrust((U8)(thrust < MAX_THRUST ? thrust : (U64)MAX_THRUST));
}

// ---------------------------------------------------------------------------------------------
// Mode requests

static void s_startAnchorixMsg(GMSG_CRVO_U_WAYPOINT* b)
{
  s_originAtBoat(&b->s32OriginPtX, &b->s32OriginPtY);
  s_targetAt(b->s32coordX, b->s32coordY);
  // As in T_CORVIO_vStartSimAnchorix, the thrust is read before the hold is processed and kept
  // after it.
  const U8 before = T_CORVIO_pLink()->u8PropThrust;
  T_CORVIO_bProcessStartAnchorix(b);
  s_keepOwnersThrust(before);
  T_CORVIO_vSetPropThrust(0);
  s_propOn();
}

static void s_gotoAnchorix(GMSG_CRVO_U_WAYPOINT* b)
{
  s_endCurrentMode(true);
  s_originAtBoat(&b->s32OriginPtX, &b->s32OriginPtY);
  s_targetAt(b->s32coordX, b->s32coordY);
  T_CORVIO_bProcessGoToAnchorix(b);
  // Full thrust on the way to the point. The owner's thrust is kept here already, so the hold at
  // the end need not save it.
  s_takeThrust(MAX_THRUST);
  s_propOn();
}

static void s_gotoWaypoint(GMSG_CRVO_U_WAYPOINT* b)
{
  const U32 mode = T_CORVIO_pMode()->eActiveMode;
  // In these modes a go-to without the replace flag adds its point to the route and leaves the
  // running mode in place.
  const bool adds = mode == CORVIO_ANCHORIX_MODE || mode == CORVIO_GOTO_WAYPT_MODE || mode == CORVIO_GOTO_ANCHORIX_MODE ||
                    mode == CORVIO_ROUTE_FWD_MODE || mode == CORVIO_ROUTE_REV_MODE;
  if (!(b->u32commFlags & KX_COMM_GOTO_REPLACE) && adds) {
    T_CORVIO_bProcessRouteAddGmsg(b);
    return;
  }
  s_endCurrentMode(true);
  s_originAtBoat(&b->s32OriginPtX, &b->s32OriginPtY);
  s_targetAt(b->s32coordX, b->s32coordY);
  // A go-to that is to end in a hold runs like s_gotoAnchorix, at full thrust and with the
  // propeller on whatever the owner's setting.
  if (b->u32commFlags & KX_COMM_ANCHORIX_AT_TARGET) {
    T_CORVIO_bProcessGoToAnchorix(b);
    s_takeThrust(MAX_THRUST);
    s_propOn();
  } else {
    T_CORVIO_bProcessGoToWaypoint(b);
    s_autoProp();
  }
}

static void s_segments(void)
{
  memset(s_afSimSegmentDist, 0, sizeof s_afSimSegmentDist);
  // Three points 10 m and 15 m apart give the entries 10 and 15, followed by zeros.
  for (U32 i = 1; i < s_u32SimIcount; i++)
    s_afSimSegmentDist[i - 1] = s_distance(s_pSimTrlx->aTrackPoints[i - 1], s_pSimTrlx->aTrackPoints[i]);
}

// The segment lengths still ahead of the target: toward the start segments 0 to index - 1, forward
// index to count - 2.
static F32 s_aheadOf(U32 index)
{
  // With segments of 10, 15 and 20 m and the target at point 1, going forward leaves 15 + 20 = 35
  // m and going back leaves 10 m.
  F32 sum = 0;
  if (s_bSimReversed) {
    for (U32 i = 0; i < index && i < s_u32SimIcount; i++) sum += s_afSimSegmentDist[i];
  } else {
    for (U32 i = index; i + 1 < s_u32SimIcount; i++) sum += s_afSimSegmentDist[i];
  }
  return sum;
}

static void s_followTrailix(GMSG_CRVO_U_TRAILIX* b)
{
  CORVIO_MODE_STATE* m = T_CORVIO_pMode();
  // These flags change the contour already being followed, so the current mode is neither ended
  // nor given a new origin.
  if (b->u32commFlags & (KX_COMM_FTC_EXTEND | KX_COMM_FTC_OFFSET | KX_COMM_FTC_REVERSE)) {
    T_CORVIO_bProcessContourUpdate(b);
    if (b->u32commFlags & KX_COMM_FTC_REVERSE) {
      s_bSimReversed = s_bSimReversed ? FALSE : TRUE;
      s_bSimUpdateNav = TRUE;
    } else if (b->u32commFlags & KX_COMM_FTC_EXTEND) {
      s_bSimReversed = FALSE;
    }
    return;
  }
  // A running contour is not cancelled when another path arrives; other navigation modes are.
  s_endCurrentMode(!m->bFTContourActive);
  s_originAtBoat(&b->s32OriginPtX, &b->s32OriginPtY);
  m->u32DistRemaining = 0;
  s_fSimDistTraveled = 0;
  H_DATABASE_bUpdateValueFloat(FCC("IDST"), 0, P_NORMAL);
  // Starts forward; a reversed trailix sets the flag again below.
  s_bSimReversed = FALSE;
  if (b->u32commFlags & (KX_COMM_FTC_START | KX_COMM_CIRCLE)) {
    T_CORVIO_bProcessContourFollow(b);
  } else {
    T_CORVIO_bProcessTrailixFollow(b);
    s_bSimFirstArrival = FALSE;
    const POINT origin = T_CORVIO_tLegPoint(LEG_ORIGIN);
    // Measured after the request is processed, so that it runs to the target point set for the new
    // path.
    s_fSimInterceptDist = s_distance(origin, T_CORVIO_tLegPoint(LEG_TARGET));
    if (m->eActiveMode == CORVIO_TRAILIX_REV_MODE) s_bSimReversed = TRUE;
    if (s_pSimTrlx) {
      s_segments();
      // What remains is the way from the boat to the target plus the segments beyond it: 5 m of
      // approach and 35 m ahead make 40 m.
      s_fSimDistRemaining = s_aheadOf(m->u16TrailixTargetIndex) + s_fSimInterceptDist;
      // Published in whole feet, cut off: 100 m give 328.
      m->u32DistRemaining = (U32)(s_fSimDistRemaining / kFootMetres);
    }
    H_DATABASE_bUpdateValueFloat(FCC("IDST"), s_fSimDistTraveled, P_NORMAL);
  }
  s_autoProp();
}

// The route's first target is the waypoint at the current route entry 'INIP'. Nothing starts
// when the route could not be taken; the unreferenced records are collected either way.
static void s_followRoute(GMSG_CRVO_U_ROUTE* b)
{
  s_endCurrentMode(true);
  s_originAtBoat(&b->s32OriginPtX, &b->s32OriginPtY);
  if (T_CORVIO_bProcessRouteFollow(b)) {
    const U32 entry = s_fetchU32(FCC("INIP"));
    // The entry must lie within the route's count and within the array; otherwise the target set
    // earlier is kept.
    const WAYPOINT* w = entry < g_NAV_CurrentRoute.nCount && entry < NAV_ROUTE_POINTS
                            ? T_NAV_pGetWaypoint(g_NAV_CurrentRoute.anWaypoint[entry])
                            : nullptr;
    if (w) T_CORVIO_vSetLegPoint(LEG_TARGET, w->pt);
    s_autoProp();
  }
  T_NAV_GROUP_DATA_vScanGroupForGarbageCollection((U16)T_NAV_GROUP_DATA_nGetRootGroup());
}

// Stands in for the motor as receiver of the link's messages. The ID alone decides how pMsg is
// cast, so it must match the body, and the handlers write the origin into that body. Null bodies
// and other IDs are ignored.
void T_CORVIO_vSimulateGmsg(GMSG_ID_TYPE eMsgID, const G_DATA_TYPE*, void* pMsg)
{
  if (!pMsg) return;
  switch (eMsgID) {
    case GMSG_ID_CORVIO_COMMAND: s_command((const GMSG_CORVIO_CMD*)pMsg); break;
    case GMSG_ID_CORVIO_CONFIG_ITEM: s_configItem((const GMSG_CORVIO_DBCONFIG*)pMsg); break;
    case GMSG_ID_CRVO_U_START_ANCHORIX: s_startAnchorixMsg((GMSG_CRVO_U_WAYPOINT*)pMsg); break;
    case GMSG_ID_CRVO_U_GOTO_ANCHORIX: s_gotoAnchorix((GMSG_CRVO_U_WAYPOINT*)pMsg); break;
    case GMSG_ID_CRVO_U_GOTO_WAYPOINT: s_gotoWaypoint((GMSG_CRVO_U_WAYPOINT*)pMsg); break;
    case GMSG_ID_CRVO_U_FOLLOW_TRAILIX: s_followTrailix((GMSG_CRVO_U_TRAILIX*)pMsg); break;
    case GMSG_ID_CRVO_U_FOLLOW_ROUTE: s_followRoute((GMSG_CRVO_U_ROUTE*)pMsg); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------
// The navigation step of the tick

static void s_arrival(void)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  switch (l->eArrivalMode) {
    case ARRIVAL_ANCHORIX: T_CORVIO_vStartSimAnchorix(); break;
    case ARRIVAL_AUTOPILOT: {
      // With 'SATO' set, the autopilot takes the last bearing: 45.3 degrees become 453 tenths,
      // heading 45 and parameter 46. Otherwise it keeps the motor's present heading.
      if (s_fetchU32(FCC("SATO")) & 0xFF) l->s32MotorHeading = (S32)lround(s_fetchFloat(FCC("IBRG")) * 10.0);
      const S32 heading = l->s32MotorHeading / 10;
      H_DATABASE_bUpdateValueFloat(FCC("IHDG"), (F32)heading, P_NORMAL);
      s_status(CORVIO_STATUS_AUTOPILOT, (U16)(heading + 1));
      break;
    }
    default: s_propOff(); break;
  }
}

// The next target of the followed path; false at its end (the index would leave it).
static bool s_nextTarget(void)
{
  // Needs the held copy, which both callers' caller checks. The limits are tested before anything
  // changes, so at the end of the path the index and the leg stay as they were.
  CORVIO_MODE_STATE* m = T_CORVIO_pMode();
  U32 index = m->u16TrailixTargetIndex;
  if (s_bSimReversed) {
    if (index == 0) return false;
    index--;
  } else {
    if (index + 1 >= s_u32SimIcount) return false;
    index++;
  }
  // The old target is read before it is replaced, because it becomes the origin of the new leg.
  const POINT oldTarget = T_CORVIO_tLegPoint(LEG_TARGET), target = s_pSimTrlx->aTrackPoints[index];
  m->u16TrailixTargetIndex = (U16)index;
  T_CORVIO_vSetLegPoint(LEG_ORIGIN, oldTarget);
  T_CORVIO_vSetLegPoint(LEG_TARGET, target);
  // The course of the leg itself, which s_contourStep compares with the bearing to find the
  // cross-track error.
  H_DATABASE_bUpdateValueFloat(FCC("TRLX"), s_course(oldTarget, target), P_NORMAL);
  T_NAV_vUpdateCorvioOWT(oldTarget, FALSE);
  return true;
}

static void s_bearingAndTravel(POINT cur, F32 step)
{
  CORVIO_MODE_STATE* m = T_CORVIO_pMode();
  const F32 course = s_course(cur, T_CORVIO_tLegPoint(LEG_TARGET));
  H_DATABASE_bUpdateValueFloat(FCC("IBRG"), course, P_NORMAL);
  // The fraction is cut off, so the mode state holds whole degrees.
  m->u32Bearing = (U32)course;
  s_fSimDistTraveled += step;
  H_DATABASE_bUpdateValueFloat(FCC("IDST"), s_fSimDistTraveled, P_NORMAL);
}

static void s_trailixStep(POINT cur, F32 d, F32 step)
{
  CORVIO_MODE_STATE* m = T_CORVIO_pMode();
  if (d <= kArriveLeg || s_bSimUpdateNav) {
    s_bSimUpdateNav = FALSE;
    if (!s_nextTarget()) {
      // The trailix is ended before the arrival action, which may start a hold or the autopilot.
      s_status(CORVIO_STATUS_TRAILIX_CANCEL, 255);
      s_arrival();
      return;
    }
    // Summed afresh at every new target, so the small errors of subtracting each step do not build
    // up along the path.
    s_fSimDistRemaining = s_aheadOf(m->u16TrailixTargetIndex) + s_distance(T_CORVIO_tLegPoint(LEG_TARGET), cur);
  } else {
    s_fSimDistRemaining -= step;
  }
  s_bearingAndTravel(cur, step);
  // Tested first because a detour can take the remainder below zero, which the unsigned field
  // cannot hold.
  m->u32DistRemaining = s_fSimDistRemaining > 0 ? (U32)(s_fSimDistRemaining / kFootMetres) : 0;
}

static void s_contourStep(POINT cur, F32 d, F32 step)
{
  CORVIO_MODE_STATE* m = T_CORVIO_pMode();
  if (d <= kArriveLeg || s_bSimUpdateNav) {
    if (!s_nextTarget()) {
      s_propOff();
      s_bSimReversed = s_bSimUpdateNav = FALSE;
      s_status(CORVIO_STATUS_FTCONTOUR_CANCEL, 255);
      return;
    }
    // The target has changed, so the distance used for the cross-track error below must be taken
    // to the new one.
    d = s_distance(T_CORVIO_tLegPoint(LEG_TARGET), cur);
    const U32 index = m->u16TrailixTargetIndex;
    // Points left in the direction of travel: with 40 points going forward, target 34 leaves 6 and
    // asks for an extension; going back, target 6 does.
    const U32 ahead = s_bSimReversed ? index : s_u32SimIcount - index;
    if (ahead <= EXTEND_AHEAD) s_status(CORVIO_STATUS_FTCONTOUR_EXTEND, 0);
  }
  s_bearingAndTravel(cur, step);
  // Reads the bearing that s_bearingAndTravel has just written, so that call has to come first.
  const F32 course = s_fetchFloat(FCC("IBRG"));
  // Adding 360 before the fmod keeps the angle from becoming negative. Leg course 90, bearing 80
  // and 10 m to go give sin 10 * 10 = 1.74 m; a bearing of 100 gives -1.74.
  const double angle = fmod(s_fetchFloat(FCC("TRLX")) - course + 360.0, 360.0) * M_PI / 180.0;
  H_DATABASE_bUpdateEverythingFloat(FCC("IXTE"), (F32)(sin(angle) * d), P_NORMAL, D_DISTANCE, nullptr,
                                    DB_NEVER_STALE);
  s_bSimUpdateNav = FALSE;
}

static void s_routeStep(F32 d)
{
  bool anchorixHere = false;
  U32 leg = 0;
  if (d <= kArriveLeg) {
    // The finished entry and its icon are read before the arrival is reported, since 'INIP' is
    // read again below to find the entry that then applies.
    leg = s_fetchU32(FCC("INIP"));
    const WAYPOINT* w = leg < g_NAV_CurrentRoute.nCount && leg < NAV_ROUTE_POINTS
                            ? T_NAV_pGetWaypoint(g_NAV_CurrentRoute.anWaypoint[leg])
                            : nullptr;
    anchorixHere = w && w->u8Icon == CORVIO_ANCHORIX_ICON;
    T_NAV_vOnArrival(nullptr);
  } else if (s_bSimUpdateNav) {
    s_bSimUpdateNav = FALSE;
    leg = s_fetchU32(FCC("INIP"));
  } else {
    return;
  }
  const WAYPOINT* next = nullptr;
  // Entry 0 is the origin, so legs count from 1. In a route of five entries, legs 1 to 3 have a
  // successor and leg 4 ends the route.
  if (leg >= 1 && leg + 1 < g_NAV_CurrentRoute.nCount) {
    const U32 now = s_fetchU32(FCC("INIP"));
    if (now < g_NAV_CurrentRoute.nCount && now < NAV_ROUTE_POINTS) next = T_NAV_pGetWaypoint(g_NAV_CurrentRoute.anWaypoint[now]);
  }
  if (next) {
    T_CORVIO_vSetLegPoint(LEG_TARGET, next->pt);
    return;
  }
  s_status(CORVIO_STATUS_ROUTE_CANCEL, 255);
  // A last waypoint with the anchorix icon starts a hold whatever arrival mode is set.
  if (anchorixHere)
    T_CORVIO_vStartSimAnchorix();
  else
    s_arrival();
}

void T_CORVIO_vSimNavTick(void)
{
  const CORVIO_LINK* l = T_CORVIO_pLink();
  CORVIO_MODE_STATE* m = T_CORVIO_pMode();
  if (!l->bUnitFound || !l->bSimulatedCorvio) return;
  if (!m->bNavigationActive && !m->bAutoPilotActive) return;
  // Saved before the current point is replaced; the distance between the two is this tick's step.
  s_tTrailixPreviousPt = T_CORVIO_tLegPoint(LEG_CURRENT);
  const POINT cur = s_boat();
  T_CORVIO_vSetLegPoint(LEG_CURRENT, cur);
  // The autopilot has no target, so only the current point is kept up to date for it.
  if (m->bAutoPilotActive) return;
  const F32 d = s_distance(T_CORVIO_tLegPoint(LEG_TARGET), cur);
  const F32 step = s_distance(s_tTrailixPreviousPt, cur);
  if (m->bAnchorixActive || m->eActiveMode == CORVIO_GOTO_ANCHORIX_MODE) {
    // A running hold needs nothing more here; a go-to waits until the boat is within 2 m.
    if (m->eActiveMode != CORVIO_GOTO_ANCHORIX_MODE || d > kArriveGoto) return;
    const WAYPOINT* w = m->u16LastSavedWaypt != 0xFFFF ? T_NAV_pGetWaypoint(m->u16LastSavedWaypt) : nullptr;
    GMSG_CRVO_U_WAYPOINT body;
    s_waypointBody(w, &body);
    T_CORVIO_bProcessStartAnchorix(&body);
    // The owner's thrust was kept when the go-to began, so it is not saved again here.
    T_CORVIO_vSetPropThrust(0);
    // Without a waypoint to hold at, the go-to is cancelled as well.
    if (!w) s_status(CORVIO_STATUS_GOWAYPT_CANCEL, 255);
    return;
  }
  switch (m->eActiveMode) {
    case CORVIO_TRAILIX_REV_MODE:
    case CORVIO_TRAILIX_FWD_MODE:
      // Without a held copy, as after a failed allocation, the mode stays on but its path is not
      // advanced.
      if (s_pSimTrlx) s_trailixStep(cur, d, step);
      break;
    case CORVIO_GOTO_WAYPT_MODE:
      if (d <= kArriveGoto) {
        s_status(CORVIO_STATUS_GOWAYPT_CANCEL, 255);
        s_arrival();
      }
      break;
    case CORVIO_ROUTE_FWD_MODE:
    case CORVIO_ROUTE_REV_MODE: s_routeStep(d); break;
    case CORVIO_CONTOUR_MODE:
    case CORVIO_CIRCLE_MODE:
      if (s_pSimTrlx) s_contourStep(cur, d, step);
      break;
    default: break;
  }
}
