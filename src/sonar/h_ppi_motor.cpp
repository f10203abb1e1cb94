// The 360 sweep motor's position model (see the header).
#include "h_ppi_motor.h"

#include "h_database.h"
#include "l_mutex.h"
#include "l_timer.h"
#include "l_utils.h"

static const U32 FULL_TURN = 3200;
static const S32 START_3200 = 1200, START_OTHER = 2400;
// A placeholder while no area is set: s_bSweepAreaOn gates the area test, so this value is not
// compared with a position.
static const S32 NO_AREA_START = -1800;
static const S32 EDGE_SLACK = 32;
static const TICKS WALK_STEP_TICKS = 2;

static U32 s_u32MaxPPISectors = FULL_TURN;
// Stepping and the area test use this value, the start position and the edge walk use
// s_u32MaxPPISectors, so the two must change together.
static U32 s_u32TotalRange = FULL_TURN;
static S32 s_s32SweepAreaStart = NO_AREA_START;
static S32 s_s32SweepAreaRange;
static BOOLEAN s_bSweepAreaOn;
static S32 s_s32CurrentPPIPosition;
static BOOLEAN s_bRotatingClockwise;
static BOOLEAN s_bInitialized;
static U32 s_u32StepFactor;
static U32 s_u32Edge1, s_u32Edge2 = FULL_TURN;
static S32 s_s32SweepStep;
static U32 s_u32CurrentRotationCount;
static BOOLEAN s_bReadyToSweepingArea, s_bPassZero;
static BOOLEAN s_bIsSweeping = TRUE;

namespace {
// RES_PPI_MOTOR for the life of a scope.
struct Lock {
  // Scopes nest, as when s32Step calls vInitialize, so the code relies on RES_PPI_MOTOR being
  // re-entrant for the thread that holds it.
  Lock() { L_MUTEX_LockWait(RES_PPI_MOTOR); }
  ~Lock() { L_MUTEX_Unlock(RES_PPI_MOTOR); }
  // A copy would unlock the mutex a second time.
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
};
}  // namespace

// The remainder takes the sign of v, so a turn is added before the second %: -200 with n 3200
// gives 3000. n must be positive.
static S32 s_modulo(S32 v, S32 n) { return ((v % n) + n) % n; }

static U32 s_readStepFactor(void)
{
  // Starts from the current factor, so a fetch that writes nothing changes nothing.
  U32 v = s_u32StepFactor;
  H_DATABASE_bFetchU32(FCC("YSPS"), &v, nullptr, nullptr);
  return v;
}

// The sweep area (start S, range R, total T) is left: S < R means the area passes position 0.
static BOOLEAN s_outsideArea(S32 pos)
{
  // Both edges count as inside. S 1000 with R 400 covers 600 to 1000; S 200 with R 600 and T 3200
  // leaves 201 to 2799 outside.
  const S32 S = s_s32SweepAreaStart, R = s_s32SweepAreaRange, T = (S32)s_u32TotalRange;
  if (S < R) return S < pos && pos < S + T - R;
  return pos > S || pos < S - R;
}

void H_PPI_MOTOR_vInitialize(void)
{
  Lock lock;
  U32 unused = 0;
  H_DATABASE_bFetchU32(FCC("SSPA"), &unused, nullptr, nullptr);
  s_u32StepFactor = s_readStepFactor();
  s_bRotatingClockwise = TRUE;
  s_bInitialized = TRUE;
  s_s32CurrentPPIPosition = s_u32MaxPPISectors == FULL_TURN ? START_3200 : START_OTHER;
}

void H_PPI_MOTOR_vMoveToSidePosition(void) { H_PPI_MOTOR_vInitialize(); }

S32 H_PPI_MOTOR_s32Step(S32 s32Steps, BOOLEAN* pbClockwise)
{
  S32 pos;
  BOOLEAN clockwise;
  {
    Lock lock;
    if (!s_bInitialized) H_PPI_MOTOR_vInitialize();
    // The step that crosses an edge is still taken and the next one goes back: in an area of 600
    // to 1000, 604 minus 8 returns 596 and turns the direction clockwise.
    pos = s_s32CurrentPPIPosition + (s_bRotatingClockwise ? s32Steps : -s32Steps);
    // Decided before the wrap, on the position as stepped.
    if (s_bSweepAreaOn && s_outsideArea(pos)) s_bRotatingClockwise = !s_bRotatingClockwise;
    const S32 T = (S32)s_u32TotalRange;
    // One correction each way, so a step must not be longer than a turn. 3190 + 20 becomes 10.
    if (pos >= T) pos -= T;
    if (pos < 0) pos += T;
    s_s32CurrentPPIPosition = pos;
    clockwise = s_bRotatingClockwise;
  }
  if (pbClockwise) *pbClockwise = clockwise;
  return pos;
}

void H_PPI_MOTOR_vSetSweepArea(S32 s32StartSweep, S32 s32SweepRange)
{
  Lock lock;
  s_s32SweepAreaStart = s32StartSweep;
  s_s32SweepAreaRange = s32SweepRange;
  // The position jumps here without a walk, and the direction is anticlockwise because the area
  // lies below its start.
  s_s32CurrentPPIPosition = s32StartSweep;
  s_bRotatingClockwise = FALSE;
  s_bSweepAreaOn = TRUE;
}

void H_PPI_MOTOR_vSweepAreaStart(void)
{
  Lock lock;
  s_bRotatingClockwise = !s_bRotatingClockwise;
}

void H_PPI_MOTOR_vReturnFullSweep(void)
{
  Lock lock;
  s_bSweepAreaOn = FALSE;
  s_s32SweepAreaStart = NO_AREA_START;
  s_s32SweepAreaRange = 0;
  s_s32SweepStep = 0;
  s_u32CurrentRotationCount = 0;
  H_PPI_MOTOR_vInitialize();
}

void H_PPI_MOTOR_vSetMaxPPISectors(U32 u32Sectors)
{
  Lock lock;
  if (u32Sectors == 0) {
    // A zero turn would make every wrap and modulo meaningless: keep the last valid one.
    log_me("[%d]%s: ignored 0 steps per turn, keeping %u", __LINE__, __func__, (unsigned)s_u32MaxPPISectors);
    return;
  }
  s_u32MaxPPISectors = s_u32TotalRange = u32Sectors;
  s_u32Edge1 = 0;
  s_u32Edge2 = u32Sectors;
}

// The sector [left, right] in steps, and where the position stands against it.
namespace {
struct Sector {
  S32 left, right;  // left taken modulo T when the sector passes 0
  BOOLEAN passesZero, inside;
};
}  // namespace

static Sector s_sector(S32 E, S32 R, S32 T, S32 pos)
{
  Sector s{E - R, E, FALSE, FALSE};
  // True when the right edge lies within EDGE_SLACK of the end of the turn: 3180 + 32 wraps to 12.
  // Such a sector is marked passesZero even if its left edge stays below the right one.
  const BOOLEAN special = s_modulo(E + EDGE_SLACK, T) < E;
  if (special) log_me("special condition\n");
  if (R >= E || special) {
    s.passesZero = TRUE;
    s.left = s_modulo(E - R, T);
  }
  s.inside = s.left <= E ? (pos >= s.left && pos <= E) : (pos >= s.left || pos <= E);
  if (s.inside)
    log_me("[%d]: bInSweeping = TRUE, left %d right %d current %d\n", __LINE__, (int)s.left, (int)E, (int)pos);
  return s;
}

static S32 s_abs(S32 v) { return v < 0 ? -v : v; }

void H_PPI_MOTOR_vSetPositionAndLimit(S32 s32RightEdge, S32 s32Range)
{
  // Held through the whole walk, so other calls of the model wait until the edge is reached.
  Lock lock;
  const S32 T = (S32)s_u32MaxPPISectors;
  // A full turn has no edge to walk to; position and edges stay as they are.
  if (s32Range == T) {
    s_bRotatingClockwise = TRUE;
    s_bReadyToSweepingArea = FALSE;
    return;
  }
  S32 pos = s_s32CurrentPPIPosition;
  const Sector sec = s_sector(s32RightEdge, s32Range, T, pos);
  s_bPassZero = sec.passesZero;
  // Distances along the unwrapped line: where the sector passes 0 its right edge, and a
  // position right of 0, are lifted by one turn.
  const BOOLEAN lift = sec.passesZero && sec.left > sec.right;
  const S32 right = lift ? sec.right + T : sec.right;
  // Sector 3000 to 100 with T 3200: the right edge becomes 3300 and position 50 becomes 3250, so
  // the right edge is 50 away and the left 250.
  const S32 here = lift && pos <= sec.right ? pos + T : pos;
  const BOOLEAN rightNearer = s_abs(right - here) <= s_abs(sec.left - here);
  const S32 target = s_modulo(rightNearer ? right : sec.left, T);
  // From inside, the right edge is reached clockwise and the left anticlockwise; from outside it
  // is the reverse.
  const BOOLEAN clockwise = sec.inside == rightNearer;
  while (pos != target) {
    pos = s_modulo(pos + (clockwise ? 1 : -1), T);
    L_CLOCK_Sleep(WALK_STEP_TICKS);
  }
  s_u32StepFactor = s_readStepFactor();
  log_me("stepfactor = %d\n", (int)s_u32StepFactor);
  s_s32CurrentPPIPosition = target;
  log_me("Stopped at : %d\r\n", (int)target);
  s_bRotatingClockwise = clockwise;
  s_bReadyToSweepingArea = TRUE;
  s_u32Edge1 = (U32)s_modulo(sec.left, T);
  s_u32Edge2 = (U32)s_modulo(sec.right, T);
}

void H_PPI_MOTOR_vTurningDirection(BOOLEAN bClockwise)
{
  Lock lock;
  s_bRotatingClockwise = bClockwise;
}

BOOLEAN H_PPI_MOTOR_bIsTurningClockwise(void)
{
  Lock lock;
  return s_bRotatingClockwise;
}

void H_PPI_MOTOR_vStartSweeping(BOOLEAN bStatus)
{
  Lock lock;
  s_bIsSweeping = bStatus;
}
