// The sweep control's part of the 360 keys: EXIT ends the marking of a quick or isolated area,
// and the cursor keys move and resize the isolated area being placed.
#include "h_database.h"
#include "h_ppi_motor.h"
#include "t_n_history_fetch.h"
#include "t_n_history_keys_nbr.h"
#include "t_n_history_mss.h"
#include "t_n_history_task.h"
#include "t_startup.h"
#include "u_keyboard.h"

// Ends the placing of a quick or isolated area on EXIT and lets the cursor keys turn or resize an
// isolated one. The area lives in s_MSSObject as a start and a range in sectors, with a saved pair
// that EXIT puts back. In the demo states the changes also go straight to H_PPI_MOTOR.
static bool s_demo(void) { return s_u32SystemState == STATE_SIMULATION || s_u32SystemState == STATE_POINT_OF_SALE; }
// Plain % keeps the sign of a; the second step brings it into 0 to n - 1, so -10 with n = 3200
// gives 3190.
static S32 s_mod(S32 a, S32 n) { return ((a % n) + n) % n; }

static void s_releaseExit(void)
{
  // The heading offset uses the same key, so it stays registered while that is enabled.
  if (!s_u32360HeadingOffsetEnabled) U_KEYBOARD_bUnregisterKeys(M_HISTORY, KEY_BIT_EXIT);
}

static void s_exitIsolateSetting(void)
{
  MSS_STATUS_DESCRIPTOR& m = s_MSSObject;
  // An area that was in force before the editing comes back from its saved pair; after a full
  // sweep there is none to restore.
  if (!m.bIsLastSweepFull) {
    m.SweepingSetting = ISOLATE_SWEEP_ON;
    m.s32SweepStart = m.s32SweepStartSaved;
    m.s32SweepRange = m.s32SweepRangeSaved;
    T_N_HISTORY_vCreateIsolateSweepArea();
    if (s_demo()) H_PPI_MOTOR_vSetSweepArea(m.s32SweepStart, m.s32SweepRange);
  } else {
    T_N_HISTORY_vClearIsolateSweepArea();
  }
}

static void s_exitQuickSetting(void)
{
  s_MSSObject.SweepingSetting = SWEEP_SETTING_OFF;
  H_DATABASE_bUpdateValueS32(FCC("YASS"), 0, P_NORMAL);
  s_MSSObject.s32SweepStart = PPI_SECTOR_UNSET;
  H_DATABASE_bUpdateValueU32(FCC("YQSO"), FALSE, P_NORMAL);
  H_DATABASE_bUpdateValueS32(FCC("YQSS"), -1, P_NORMAL);
  s_MSSObject.s32SweepRange = 0;
  if (s_demo()) H_PPI_MOTOR_vReturnFullSweep();
}

static void s_exitQuickInIsolate(void)
{
  MSS_STATUS_DESCRIPTOR& m = s_MSSObject;
  const S32 deg = T_N_HISTORY_s32Fetch(FCC("YMHL"));
  m.SweepingSetting = ISOLATE_SWEEP_ON;
  H_DATABASE_bUpdateValueS32(FCC("YASS"), 4, P_NORMAL);
  m.s32QuickSweepRangeInIsolate = 0;
  m.s32SweepStart = m.s32SweepStartSaved;
  m.s32SweepRange = m.s32SweepRangeSaved;
  const S32 n = (S32)T_N_HISTORY_u32MssSectors();
  // Adds the heading offset that the handlers of incoming starts take off. Saved start 3100 with
  // an offset of 200 sectors gives 100 of 3200.
  const S32 start = s_mod(m.s32SweepStartSaved + (S32)((float)deg * T_N_HISTORY_fMssDegreeToSector()), n);
  if (s_demo()) {
    H_PPI_MOTOR_vSetSweepArea(start, m.s32SweepRangeSaved);
  } else {
    H_DATABASE_bUpdateValueS32(FCC("YQSS"), start, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("YQSR"), m.s32SweepRangeSaved, P_NORMAL);
  }
  s_s32QuickSweepLeftEdge = PPI_SECTOR_UNSET;
  s_bQuickSweepLeftEdgeSet = FALSE;
}

BOOLEAN T_N_HISTORY_bHandleSweepExit(void)
{
  switch (s_MSSObject.SweepingSetting) {
    case ISOLATE_SWEEP_SETTING: s_exitIsolateSetting(); break;
    case QUICK_SWEEP_SETTING: s_exitQuickSetting(); break;
    case QUICK_SWEEP_IN_ISOLATE_SETTING: s_exitQuickInIsolate(); break;
    // Leaves EXIT registered and tells the caller that it was not used here.
    default: return FALSE;
  }
  s_releaseExit();
  return TRUE;
}

void T_N_HISTORY_vIsolateAreaCursor(U32 u32Count, U32 u32Cursor)
{
  const S32 n = (S32)T_N_HISTORY_u32MssSectors();
  const U32 q = T_N_HISTORY_tTask.u32PPIQuarter / 5;
  // A held key speeds up only to a fifth of the quarter: 800 gives at most 160 sectors a press.
  const S32 k = (S32)(u32Count < q ? u32Count : q);
  S32 start = s_MSSObject.s32SweepStart, range = s_MSSObject.s32SweepRange;
  switch (u32Cursor) {
    case CURSOR_NORTH:
      range -= 2 * k, start = s_mod(start - k, n);
      // At the least width, 88 of 3200 sectors, the start's move is taken back, so further presses
      // do not turn the area.
      if (range < n / 36) range = n / 36, start = s_mod(start + k, n);
      break;
    case CURSOR_SOUTH:
      range += 2 * k, start = s_mod(start + k, n);
      // The widest area is two sectors short of half a turn, 1598 of 3200; here too the start
      // stays put.
      if (range >= n / 2 - 2) range = n / 2 - 2, start = s_mod(start - k, n);
      break;
    case CURSOR_NORTH_EAST:
    case CURSOR_EAST:
    case CURSOR_SOUTH_EAST: start = s_mod(start + k, n); break;
    case CURSOR_NORTH_WEST:
    case CURSOR_WEST:
    case CURSOR_SOUTH_WEST: start = s_mod(start - k, n); break;
    default: break;
  }
  s_MSSObject.s32SweepStart = start;
  s_MSSObject.s32SweepRange = range;
  if (s_demo()) H_PPI_MOTOR_vSetSweepArea(start, range);
}
