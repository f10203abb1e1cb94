// The boat simulator of the simulation and point-of-sale states: it drives a square, steers to
// the destination while navigating (with a periodic rudder disturbance), or follows the
// autopilot, and writes position, speed, heading and fix data where a GPS source would.
#include <math.h>

#include <string>

#include "h_tick.h"
#include "l_sema.h"
#include "l_utils.h"
#include "gp_navig.h"
#include "t_nav_task.h"
#include "t_nav_views.h"
#include "t_startup.h"
#include "u_datum.h"
#include "u_magvar.h"
#include "u_shutdown.h"
#include "u_wstring.h"

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtMoveCursor,
    "Exit menu mode and move the cursor to the position where you would like the simulation to begin, then select "
    "\"Set Simulation Position\" again.");

// The simulated boat's own state, kept between steps. Init replaces it whole, the speed source and
// corner logic adjust it, and s_rudder, s_move and s_accelerate work on it in turn.
typedef struct {
  double fHeadingDegrees;
  float fSpeedMetresPerSecond;
  float fSpeedLimitMetresPerSecond;
  // Heading change per step is speed * gain * rudder angle, and s_rudder divides by the same speed
  // * gain, so both must use the same value within a step.
  float fTurnGain;
  float fRudderAngle;
  float fAccelerationMetresPerSecondPerSecond;
  // Kept as doubles because a step may move the boat by less than one whole unit; rounding to
  // integers after each step would lose that movement.
  struct {
    double dX, dY;
  } CurrentPositionDoubleMM;
} BOAT_DESCRIPTOR;

// One leg of the square: the acceleration and speed limit that are set when the leg begins, and
// the corner it leads to as an offset from the start point.
typedef struct {
  float fAcceleration;
  float fSpeedLimit;
  POINT ptAimpoint;
} SIMULATION_STEP;

// Together with the first aim point set by init, the corners run (0, 1000), (-1000, 1000), (-1000,
// 0) and back to the start at (0, 0). s_move adds sin(heading) to x and cos(heading) to y, so the
// legs head 0, 270, 180 and 90 degrees.
static const SIMULATION_STEP s_BoatSimulatorAimPoints[4] = {
    {0.1f, 2.5f, {0, 1000}}, {-0.05f, 2.0f, {-1000, 1000}}, {0.1f, 2.5f, {-1000, 0}}, {-0.1f, 2.5f, {0, 0}}};
// The eight entries sum to zero, so a full round of the disturbance pushes equally to both sides.
static const S32 s_as32RudderAdjustment[8] = {0, -7, -15, -7, 0, 7, 15, 7};

static const double DEFAULT_LAT = 34.325, DEFAULT_LON = -83.0 - 23.0 / 24.0;
static const U32 SIMULATED_DATETIME = 1565800200u;

U32 g_NAV_u32IndexInAimpointList = 0;
BOOLEAN g_NAV_bSimulatingSquare = TRUE;

static BOAT_DESCRIPTOR s_BoatDescriptor;
// The restore copy, with the restore index below, remembers what the boat was aiming at, so that
// s_speedSource can put it back when the autopilot or a navigation ends.
static POINT s_ptSimulationStartPoint, s_ptAbsoluteAimPoint, s_ptTempRestoreAbsoluteAimPoint;
static U32 s_u32TempRestoreIndexInAimpointList, s_u32RudderAdjustmentIndex;
static BOOLEAN s_bCorvioOn, s_bCurrentNavInProgress;
static TICKS s_TimeStamp;
static U32 (*s_pfnNowMs)(void) = nullptr;
static U32 s_u32TestStampMs;

// A null function returns to the real timer. A new clock is stamped at once, so the first step
// does not measure from zero.
void T_NAV_SIM_vSetClockForTest(U32 (*pfnNowMs)(void))
{
  s_pfnNowMs = pfnNowMs;
  if (pfnNowMs) s_u32TestStampMs = pfnNowMs();
}

static U32 s_nowMs(void) { return s_pfnNowMs ? s_pfnNowMs() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }

// Reading the elapsed time also restarts the measurement, so it may be called only once per step;
// a second call would return nearly nothing.
static U32 s_elapsedMs(void)
{
  if (!s_pfnNowMs) return L_TIMER_GetElapsed(&s_TimeStamp);
  // Unsigned subtraction stays right across a wrap of the counter: a stamp of 0xFFFFFFF0 and a
  // reading of 0x10 give 0x20, which is 32 ms.
  const U32 now = s_pfnNowMs(), elapsed = now - s_u32TestStampMs;
  s_u32TestStampMs = now;
  return elapsed;
}

// On the real timer the elapsed value is dropped; the call is made only to bring the stamp up to
// now.
static void s_renewStamp(void)
{
  if (s_pfnNowMs)
    s_u32TestStampMs = s_pfnNowMs();
  else
    L_TIMER_GetElapsed(&s_TimeStamp);
}

// Reads exactly four characters, so the key must have at least that many.
static FOURCHARID s_id(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }

static void s_writeU32(const char* key, U32 value, DATA_TYPE type = D_UNKNOWN)
{
  H_DATABASE_bUpdateEverythingU32(s_id(key), value, P_NORMAL, type, nullptr, DB_NEVER_STALE);
}
static void s_writeS32(const char* key, S32 value, DATA_TYPE type)
{
  H_DATABASE_bUpdateEverythingS32(s_id(key), value, P_NORMAL, type, nullptr, DB_NEVER_STALE);
}
static void s_writeFloat(const char* key, double value, DATA_TYPE type)
{
  H_DATABASE_bUpdateEverythingFloat(s_id(key), (F32)value, P_NORMAL, type, nullptr, DB_NEVER_STALE);
}

// Degrees in the user's datum when one is set.
static void s_toUserDatum(double* pLat, double* pLon)
{
  U32 datum = 0;
  if (H_DATABASE_bFetchU32(FCC("SDTM"), &datum, nullptr, nullptr))
    WGS84_2_Datum(*pLat, *pLon, pLat, pLon, (DATUM_PLANE)datum);
}

static void s_writeDegrees(const char* latKey, const char* lonKey, double lat, double lon)
{
  s_writeFloat(latKey, lat, D_POSITION_LAT);
  s_writeFloat(lonKey, lon, D_POSITION_LON);
}

void T_NAV_vInitSimulation(void)
{
  U32 u32DateTime = 0;
  H_DATABASE_bFetchU32(FCC("IDTM"), &u32DateTime, nullptr, nullptr);
  S32 x = 0, y = 0;
  double lat = DEFAULT_LAT, lon = DEFAULT_LON;
  // Both stored coordinates are needed; if either is missing, the default position is used. Each
  // branch fills the start point as well as lat and lon, since both forms are written below.
  if (H_DATABASE_bFetchS32(FCC("SNLN"), &x, nullptr, nullptr) && H_DATABASE_bFetchS32(FCC("SNLT"), &y, nullptr, nullptr)) {
    s_ptSimulationStartPoint = POINT{x, y};
    POSITION start{};
    nv_MeterToDegr(&s_ptSimulationStartPoint, &start);
    lat = start.lat, lon = start.lon;
  } else {
    const POSITION start{lat, lon};
    nv_DegrToMeter(&start, &s_ptSimulationStartPoint);
  }
  T_DEPTHORA_LIVE_vSetDPLSimulationPosition(lat, lon);
  s_BoatDescriptor = BOAT_DESCRIPTOR{90.0, 0.0f, 2.5f, 0.2f, 0.0f, 0.1f,
                                     {(double)s_ptSimulationStartPoint.x, (double)s_ptSimulationStartPoint.y}};
  // This is the first table entry's offset, (0, 1000), added to the start point.
  s_ptAbsoluteAimPoint = POINT{s_ptSimulationStartPoint.x, s_ptSimulationStartPoint.y + 1000};
  s_renewStamp();  // the first step measures from now, not from an old stamp
  // Converts in place, so it has to follow the live-map call above, which is given the unconverted
  // degrees. The degree items below carry the user's datum, while the integer items come straight
  // from the start point.
  s_toUserDatum(&lat, &lon);

  s_writeU32("IPFI", 2);
  static const U32 status[9] = {0xA67B4804, 0xA60DBF07, 0xA6472B1C, 0xA873A618, 0xA51B1814,
                                0x23911609, 0x9F9E8805, 0x002B0A02, 0xA89F3B08};
  // Builds the keys ISA1 to ISA9. Adding to the character '1' works for single digits only, so the
  // table cannot grow beyond nine entries this way.
  for (int i = 0; i < 9; i++) s_writeU32((std::string("ISA") + char('1' + i)).c_str(), status[i]);
  s_writeU32("IGSM", 3);
  s_writeFloat("IHDP", 1.0, D_FLOAT);
  s_writeFloat("IEPE", 5.3, D_DISTANCE);
  s_writeFloat("IALT", 330.0, D_DEPTH);
  s_writeS32("ILAT", s_ptSimulationStartPoint.y, D_POSITION_LAT_MM);
  s_writeS32("ILON", s_ptSimulationStartPoint.x, D_POSITION_LON_MM);
  s_writeU32("CGPS", 7);
  s_writeDegrees("ILTD", "ILND", lat, lon);
  s_writeS32("ICLT", s_ptSimulationStartPoint.y, D_POSITION_LAT_MM);
  s_writeS32("ICLN", s_ptSimulationStartPoint.x, D_POSITION_LON_MM);
  s_writeDegrees("ICTD", "ICND", lat, lon);
  s_writeFloat("IHDG", 0.0, D_HEADING);
  s_writeFloat("ISOG", 0.0, D_SPEED);
  s_writeFloat("IMGV", dMagneticVariation(0, lat, lon, u32DateTime), D_HEADING);
  s_writeU32("IDTM", SIMULATED_DATETIME, D_DATETIME);
}

// Takes the cursor position as the new start. Without an active cursor it shows the note, sounds
// the bad key click and stores nothing.
void T_NAV_vSetBoatSimulationStartPosition(void)
{
  BOOLEAN bActive = FALSE;
  H_DATABASE_bFetchBoolean(FCC("ICAC"), &bActive, nullptr, nullptr);
  if (!bActive) {
    T_NAV_vSetNavUINote(s_txtMoveCursor, nullptr, FALSE);
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    return;
  }
  S32 y = 0, x = 0;
  if (!H_DATABASE_bFetchS32(FCC("ICLT"), &y, nullptr, nullptr) || !H_DATABASE_bFetchS32(FCC("ICLN"), &x, nullptr, nullptr)) {
    ERROR_error(__FILE__, __LINE__, "Cursor position unknown");
    U_RESET_vReset(FALSE, FALSE);
  }
  // Stored before the restart below, because T_NAV_vInitSimulation reads the start point back from
  // these two items.
  H_DATABASE_bUpdateValueS32(FCC("SNLT"), y, P_NORMAL);
  H_DATABASE_bUpdateValueS32(FCC("SNLN"), x, P_NORMAL);
  const POINT at{x, y};
  POSITION pos{};
  nv_MeterToDegr(&at, &pos);
  T_DEPTHORA_LIVE_vSetDPLSimulationPosition(pos.lat, pos.lon);
  U32 state = 0;
  H_DATABASE_bFetchU32(FCC("CCST"), &state, nullptr, nullptr);
  // In other states the position is only stored, and the next initialisation picks it up.
  if (state == STATE_SIMULATION || state == STATE_POINT_OF_SALE) T_NAV_vInitSimulation();
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

static POINT s_boatPoint(void)
{
  return POINT{(S32)lrint(s_BoatDescriptor.CurrentPositionDoubleMM.dX), (S32)lrint(s_BoatDescriptor.CurrentPositionDoubleMM.dY)};
}

static double s_bearingTo(POINT to)
{
  const POINT from = s_boatPoint();
  double b = 0;
  nv_RouteAngle(&from, &to, &b);
  return b;
}

// Sub-step 2: where the speed comes from; FALSE when the square is not to be driven this tick.
static bool s_speedSource(BOOLEAN bEnabled, U32 nip)
{
  BOAT_DESCRIPTOR& b = s_BoatDescriptor;
  if (bEnabled) {
    // Done only on the step that switches over; s_bCorvioOn marks that the gain has been changed
    // and must be put back later.
    if (!s_bCorvioOn) b.fTurnGain = 0.8f;
    s_bCorvioOn = TRUE;
    BOOLEAN bProp = FALSE;
    F32 setting = 0;  // the propeller speed, 0 to 10, a float
    H_DATABASE_bFetchBoolean(FCC("IPRP"), &bProp, nullptr, nullptr);
    H_DATABASE_bFetchFloat(FCC("IPPT"), &setting, nullptr, nullptr);
    // The speed follows the propeller setting directly: 10 gives 1.34112 m/s, 5 gives about 0.67,
    // and a stopped propeller gives 0. Limit and speed are set equal.
    b.fSpeedMetresPerSecond = b.fSpeedLimitMetresPerSecond = bProp ? (float)(setting * 0.1 * 1.34112) : 0.0f;
    return true;
  }
  b.fSpeedMetresPerSecond = b.fSpeedLimitMetresPerSecond = 2.5f;
  // First step after the autopilot was switched off: the square's corner, aim and gain come back.
  // If a navigation is running, the block below replaces the aim again in the same step.
  if (s_bCorvioOn) {
    g_NAV_u32IndexInAimpointList = s_u32TempRestoreIndexInAimpointList;
    g_NAV_bSimulatingSquare = TRUE;
    b.fTurnGain = 0.2f;
    s_ptAbsoluteAimPoint = s_ptTempRestoreAbsoluteAimPoint;
    s_bCurrentNavInProgress = FALSE;
    s_bCorvioOn = FALSE;
  }
  // While navigating, the destination is copied on every step, so a change of waypoint is followed
  // at once. Returning false keeps s_square from moving the aim on.
  if (nip != 0) {
    U32 dest = NAV_NO_WAYPOINT;
    H_DATABASE_bFetchU32(FCC("IDWP"), &dest, nullptr, nullptr);
    T_NAV_vCopyWaypointPoint((U16)dest, &s_ptAbsoluteAimPoint);
    s_bCurrentNavInProgress = TRUE;
    s_ptTempRestoreAbsoluteAimPoint = s_ptAbsoluteAimPoint;
    g_NAV_u32IndexInAimpointList = s_u32TempRestoreIndexInAimpointList;
    g_NAV_bSimulatingSquare = FALSE;
    return false;
  }
  // First step after a navigation ended. The restore copy holds the last destination, so the boat
  // still makes for that point and turns to the next corner once it is within 15 of it.
  if (s_bCurrentNavInProgress) {
    s_bCurrentNavInProgress = FALSE;
    g_NAV_u32IndexInAimpointList = s_u32TempRestoreIndexInAimpointList;
    g_NAV_bSimulatingSquare = TRUE;
    s_ptAbsoluteAimPoint = s_ptTempRestoreAbsoluteAimPoint;
  }
  return true;
}

static void s_square(void)
{
  if (!g_NAV_bSimulatingSquare) return;
  const POINT boat = s_boatPoint();
  if (!(T_NAV_fDistanceBetweenPoints(boat, s_ptAbsoluteAimPoint) < 15.0f)) return;
  // Any index of 3 or more goes to 0, which keeps the lookup inside the four entries even if the
  // global was set from elsewhere.
  g_NAV_u32IndexInAimpointList = g_NAV_u32IndexInAimpointList >= 3 ? 0 : g_NAV_u32IndexInAimpointList + 1;
  // The restore copies are renewed at each corner, here and at the end, so an interruption resumes
  // this leg and not an earlier one.
  s_u32TempRestoreIndexInAimpointList = g_NAV_u32IndexInAimpointList;
  const SIMULATION_STEP& step = s_BoatSimulatorAimPoints[g_NAV_u32IndexInAimpointList];
  s_ptAbsoluteAimPoint = POINT{s_ptSimulationStartPoint.x + step.ptAimpoint.x, s_ptSimulationStartPoint.y + step.ptAimpoint.y};
  s_BoatDescriptor.fAccelerationMetresPerSecondPerSecond = step.fAcceleration;
  s_BoatDescriptor.fSpeedLimitMetresPerSecond = step.fSpeedLimit;
  s_ptTempRestoreAbsoluteAimPoint = s_ptAbsoluteAimPoint;
}

// Chooses the heading to steer. Without the autopilot it is the bearing to the current aim point;
// with it, a target point comes first, then the autopilot's heading, then the motor heading.
static double s_headingToAim(BOOLEAN bEnabled, U32 nip)
{
  if (!bEnabled) return s_bearingTo(s_ptAbsoluteAimPoint);
  const U32 mode = [] {
    U32 m = 0;
    H_DATABASE_bFetchU32(FCC("IPMD"), &m, nullptr, nullptr);
    return m;
  }();
  if (mode == 1 || mode == 2 || mode == 9 || nip != 0) {
    POINT target = {};
    T_CORVIO_vGetTrailixTargetPt(&target);
    return s_bearingTo(target);
  }
  if (T_CORVIO_bIsAutoPilotNavigating()) {
    F32 ah = 1.0f;
    H_DATABASE_bFetchFloat(FCC("IPAH"), &ah, nullptr, nullptr);
    H_DATABASE_bUpdateEverythingFloat(FCC("IBRG"), ah - 1.0f, P_NORMAL, D_HEADING, nullptr, DB_NEVER_STALE);
    // The item holds the heading plus one: 91 means 90 degrees. The start value of 1 therefore
    // gives 0 when the item is missing.
    return ah - 1.0;
  }
  S32 motor = 0;
  H_DATABASE_bFetchS32(FCC("IPMH"), &motor, nullptr, nullptr);
  // Tenths of a degree, cut to whole degrees by the integer division: 1234 gives 123. The step
  // writes its own heading back to this item, so the boat holds its course until something else
  // changes it.
  return motor / 10;
}

// Gives the shorter way round, positive to the right. Aim 10 and heading 350 give -340, which
// becomes 20. One correction is enough as long as both angles lie within 0 to 360.
double T_NAV_SIM_dSteeringError(double dAim, double dHeading)
{
  double error = dAim - dHeading;
  if (error > 180) error -= 360;
  if (error < -180) error += 360;
  return error;
}

static void s_rudder(double dAim, U32 nip)
{
  BOAT_DESCRIPTOR& b = s_BoatDescriptor;
  const double error = T_NAV_SIM_dSteeringError(dAim, b.fHeadingDegrees);
  // A boat at rest cannot turn, and the division below would be by zero.
  if (b.fSpeedMetresPerSecond == 0) {
    b.fRudderAngle = 0;
  } else {
    const double r = error / (b.fSpeedMetresPerSecond * b.fTurnGain);
    // At speed 2.5 and gain 0.2 the divisor is 0.5: an error of 5 gives rudder 10, which s_move
    // turns into exactly 5 degrees. An error of 90 gives 180, is held at 20 and turns the boat 10
    // degrees per step.
    b.fRudderAngle = (float)(r > 20 ? 20 : r < -20 ? -20 : r);
  }
  // During the first 4 seconds of every 20 the table is walked one entry per step. The push is
  // added after the limit, so the angle can reach 35 either way.
  if (nip != 0 && s_nowMs() % 20000 < 4000) {
    s_u32RudderAdjustmentIndex = s_u32RudderAdjustmentIndex >= 7 ? 0 : s_u32RudderAdjustmentIndex + 1;
    b.fRudderAngle += (float)s_as32RudderAdjustment[s_u32RudderAdjustmentIndex];
  }
}

// Sets the working and the restore copies together, so a restore in s_speedSource brings back the
// same aim.
void T_NAV_SIM_vSetAimForTest(U32 u32Corner, POINT ptAim)
{
  g_NAV_u32IndexInAimpointList = s_u32TempRestoreIndexInAimpointList = u32Corner;
  s_ptAbsoluteAimPoint = s_ptTempRestoreAbsoluteAimPoint = ptAim;
}

float T_NAV_SIM_fRudderAngle(void) { return s_BoatDescriptor.fRudderAngle; }
POINT T_NAV_SIM_ptAim(void) { return s_ptAbsoluteAimPoint; }

static void s_move(double seconds, bool bLiveMap)
{
  BOAT_DESCRIPTOR& b = s_BoatDescriptor;
  // With the live map on, the boat is placed from the database items instead of being moved by its
  // speed and rudder. If the conversion is not accepted, it stays where it is.
  if (bLiveMap) {
    F32 lat = 0, lon = 0, hdg = 0;
    H_DATABASE_bFetchFloat(FCC("ILTD"), &lat, nullptr, nullptr);
    H_DATABASE_bFetchFloat(FCC("ILND"), &lon, nullptr, nullptr);
    H_DATABASE_bFetchFloat(FCC("IHDG"), &hdg, nullptr, nullptr);
    POINT p = s_boatPoint(), mm{};
    const POSITION pos{lat, lon};
    if (gp_Accepted(nv_DegrToMeter(&pos, &mm))) p = mm;
    b.CurrentPositionDoubleMM.dX = p.x;
    b.CurrentPositionDoubleMM.dY = p.y;
    b.fHeadingDegrees = fmod(hdg + 360.0, 360.0);
    return;
  }
  const double scale = U_NAV_u16ScalingMMPerKm((S32)lrint(b.CurrentPositionDoubleMM.dY));
  const double d = b.fSpeedMetresPerSecond / 1024.0 * seconds * scale, h = b.fHeadingDegrees * M_PI / 180.0;
  // The position moves along the old heading; the turn is applied afterwards and takes effect in
  // the next step.
  b.CurrentPositionDoubleMM.dX += sin(h) * d;
  b.CurrentPositionDoubleMM.dY += cos(h) * d;
  // Adding 360 before the remainder keeps the result from going negative: 5 degrees with a turn of
  // -10 gives 355. The turn is per step and does not depend on the elapsed time.
  b.fHeadingDegrees = (float)fmod(b.fHeadingDegrees + 360.0 + b.fSpeedMetresPerSecond * b.fTurnGain * b.fRudderAngle, 360.0);
}

static void s_accelerate(double seconds)
{
  BOAT_DESCRIPTOR& b = s_BoatDescriptor;
  b.fSpeedMetresPerSecond += (float)(seconds * b.fAccelerationMetresPerSecondPerSecond);
  // The limit is a ceiling when accelerating and a floor when slowing down: at 2.5 with 0.1 for
  // one second, 2.6 is cut back to a limit of 2.5.
  if (b.fAccelerationMetresPerSecondPerSecond > 0) {
    if (b.fSpeedMetresPerSecond > b.fSpeedLimitMetresPerSecond) b.fSpeedMetresPerSecond = b.fSpeedLimitMetresPerSecond;
  } else if (b.fSpeedMetresPerSecond < b.fSpeedLimitMetresPerSecond) {
    b.fSpeedMetresPerSecond = b.fSpeedLimitMetresPerSecond;
  }
}

static void s_writePosition(POINT* pPosition, U32 u32DateTime)
{
  S32 x = (S32)lrint(s_BoatDescriptor.CurrentPositionDoubleMM.dX);
  // Crossing one edge comes back in at the other: 20038400 becomes -20038200. Only the written
  // value is wrapped, not the boat's own position.
  if (x > 20038300) x -= 40076600;
  if (x < -20038300) x += 40076600;
  const S32 y = (S32)lrint(s_BoatDescriptor.CurrentPositionDoubleMM.dY);
  s_writeS32("ILAT", y, D_POSITION_LAT_MM);
  s_writeS32("ILON", x, D_POSITION_LON_MM);
  const POINT at{x, y};
  POSITION pos{};
  nv_MeterToDegr(&at, &pos);
  double lat = pos.lat, lon = pos.lon;
  // Worked out before s_toUserDatum changes lat and lon in place.
  s_writeFloat("IMGV", dMagneticVariation(0, lat, lon, u32DateTime), D_HEADING);
  s_toUserDatum(&lat, &lon);
  s_writeDegrees("ILTD", "ILND", lat, lon);
  // The simulated clock advances by one per step, whatever time has really passed.
  s_writeU32("IDTM", u32DateTime + 1, D_DATETIME);
  *pPosition = POINT{x, y};
}

// Asks for a redraw only in views that match the chart or bird's-eye tests; the combination with
// instruments counts only while its split is 2.
static void s_redraw(void)
{
  const LAYER_ID view = U_VIEW_eCurrentView();
  if (T_NAV_bIsMyChartView(UNKNOWN_VIEW) || view == BIRDS_EYE_VIEW_PRIORITY || view == CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY ||
      (view == CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY && U_VIEW_eCurrentSplit() == 2))
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// One step: choose speed and aim, steer, move, accelerate, then publish. Speed, heading and date
// must already be in the database, as init leaves them; otherwise it returns with pPosition
// untouched, and the time keeps running into the next full step.
void T_NAV_vSimulationStep(POINT* pPosition)
{
  BOOLEAN bEnabled = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SINE"), &bEnabled, nullptr, nullptr);
  F32 sog = 0, hdg = 0;
  U32 u32DateTime = 0, nip = 0;
  if (!H_DATABASE_bFetchFloat(FCC("ISOG"), &sog, nullptr, nullptr) || !H_DATABASE_bFetchFloat(FCC("IHDG"), &hdg, nullptr, nullptr) ||
      !H_DATABASE_bFetchU32(FCC("IDTM"), &u32DateTime, nullptr, nullptr))
    return;
  H_DATABASE_bFetchU32(FCC("INIP"), &nip, nullptr, nullptr);
  if (s_speedSource(bEnabled, nip)) s_square();
  const double aim = s_headingToAim(bEnabled, nip);
  s_rudder(aim, nip);
  // Read even when the live map places the boat, so that no large jump follows when the map is
  // switched off.
  const double seconds = s_elapsedMs() * 0.001;
  BOOLEAN bLiveMap = FALSE;
  H_DATABASE_bFetchBoolean(FCC("CDPL"), &bLiveMap, nullptr, nullptr);
  const U32 state = g_NAV_eCurrentState.load();
  s_move(seconds, bLiveMap && (state == STATE_SIMULATION || state == STATE_POINT_OF_SALE));
  s_accelerate(seconds);
  s_writeFloat("ISOG", s_BoatDescriptor.fSpeedMetresPerSecond, D_SPEED);
  s_writeFloat("IHDG", s_BoatDescriptor.fHeadingDegrees, D_HEADING);
  // Feeds the new heading back in tenths of a degree for s_headingToAim to read in the next step.
  if (bEnabled) s_writeS32("IPMH", (S32)(s_BoatDescriptor.fHeadingDegrees * 10), D_UNKNOWN);
  s_writePosition(pPosition, u32DateTime);
  s_redraw();
}
