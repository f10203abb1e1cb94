/*
 * Turns the user's motor actions into link commands and keeps the state of held steering and trim
 * keys. Single actions send one command, mostly with a key click. A held key starts a repeat timer
 * and raises an atomic flag, which the two Held functions report to whoever handles the timer's
 * signal. Trim limits live in the shared CORVIO_LINK, and must be set for the shaft before
 * T_CORVIO_bTrimUp gives a meaningful answer.
 */
#include "t_corvio_ctrl.h"

#include <atomic>

#include "h_database.h"
#include "l_sema.h"
#include "l_timer.h"
#include "t_corvio.h"
#include "t_corvio_int.h"
#include "t_corvio_nbr.h"
#include "t_corvio_state.h"
#include "t_nav_cursor.h"
#include "u_corvio.h"
#include "u_menu.h"

enum : U32 { TRIM_FULLY_DOWN = 50 };

static TIMER_INFO* s_pCorvioContinueTimer = nullptr;
// Atomic, so the flags and the command can be set in one task and read in another without a lock.
static std::atomic<bool> s_bSendSteerContinue{false}, s_bSendTrimContinue{false};
static std::atomic<U32> s_eSteerCmd{KX_STEER_NONE};

// ---- The heading autopilot ----

void T_CORVIO_vStartAutoPilot(void)
{
  U_MENU_vClearMenus();
  U32 command = KX_CMD_START_AUTOPILOT, bearing = 0;
  BOOLEAN cursor = FALSE, cursorValid = FALSE, bearingValid = FALSE;
  F32 cursorBearing = 0;
  // The cursor's bearing is used only if the cursor is active and both values are valid. The range
  // check also protects the cast, as a negative float has no defined conversion to U32. The
  // fraction is cut: 123.7 is sent as 123.
  if (H_DATABASE_bFetchBoolean(FCC("ICAC"), &cursor, &cursorValid, nullptr) && cursorValid && cursor &&
      H_DATABASE_bFetchFloat(FCC("ICBH"), &cursorBearing, &bearingValid, nullptr) && bearingValid &&
      cursorBearing >= 0.0f && cursorBearing < 360.0f) {
    command = KX_CMD_START_AP_HEADING;
    bearing = (U32)cursorBearing;
    T_NAV_vMakeCursorInactive();
  }
  // A running autopilot is adjusted rather than started again. This replaces either start command
  // but keeps the bearing, which is 0 when no cursor was used.
  if (T_CORVIO_pMode()->bAutoPilotActive) command = KX_CMD_ADJUST_AUTOPILOT;
  T_CORVIO_vSendGmsgCmd(command, bearing, 0);
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

BOOLEAN T_CORVIO_bStartAutoPilot(void)
{
  T_CORVIO_vStartAutoPilot();
  return TRUE;
}

// ---- Deploy, stow, pause, erase ----

static void s_commandWithClick(U32 eCmd)
{
  T_CORVIO_vSendGmsgCmdNoParam(eCmd);
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

void T_CORVIO_vDeployMotor(void) { s_commandWithClick(KX_CMD_DEPLOY_MOTOR); }
void T_CORVIO_vStowMotor(void) { s_commandWithClick(KX_CMD_STOW_MOTOR); }
void T_CORVIO_vPauseMotor(void) { s_commandWithClick(KX_CMD_PAUSE_STOWDEPLOY); }
// Unlike the three commands above, this one gives no key click.
void T_CORVIO_vEraseCorvioData(void) { T_CORVIO_vSendGmsgCmdNoParam(KX_CMD_ERASE_TWR); }

// ---- The auto-deploy boxes: "Confirm" drops the message, "Deploy" drops it and deploys ----

void T_CORVIO_vSendMessageBoxResponseSpeedClear(void) { T_CORVIO_vSendGmsgCmd(KX_CMD_CLEAR_DSP_MESSAGE, KX_DSP_AUTODEPLOY_SPD, 0); }
void T_CORVIO_vSendMessageBoxResponseSpeedDeploy(void) { T_CORVIO_vSendGmsgCmd(KX_CMD_CLEAR_MESSAGE_DEPLOY, KX_DSP_AUTODEPLOY_SPD, 0); }
void T_CORVIO_vSendMessageBoxResponseFailClear(void) { T_CORVIO_vSendGmsgCmd(KX_CMD_CLEAR_DSP_MESSAGE, KX_DSP_AUTODEPLOY_FAIL, 0); }
void T_CORVIO_vSendMessageBoxResponseSpeed2Clear(void) { T_CORVIO_vSendGmsgCmd(KX_CMD_CLEAR_DSP_MESSAGE, KX_DSP_AUTODEPLOY_SPD2, 0); }
void T_CORVIO_vSendMessageBoxResponseSpeed2Deploy(void) { T_CORVIO_vSendGmsgCmd(KX_CMD_CLEAR_MESSAGE_DEPLOY, KX_DSP_AUTODEPLOY_SPD2, 0); }
void T_CORVIO_vSendMessageBoxResponseFail2Clear(void) { T_CORVIO_vSendGmsgCmd(KX_CMD_CLEAR_DSP_MESSAGE, KX_DSP_AUTODEPLOY_FAIL2, 0); }

// ---- Trim limits ----

void T_CORVIO_vSetAllUpTrimPos(U32 eShaft)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  // Both limits are always set as a pair. The default also catches shaft codes not listed here, so
  // the limits are never left from an earlier shaft.
  switch (eShaft) {
    case NG_SHAFT_54: l->u32AllUpTrimPos = 6, l->u32LockoutTrimPos = 12; break;
    case NG_SHAFT_45: l->u32AllUpTrimPos = 7, l->u32LockoutTrimPos = 15; break;
    case NG_SHAFT_72: l->u32AllUpTrimPos = 4, l->u32LockoutTrimPos = 10; break;
    default: l->u32AllUpTrimPos = 5, l->u32LockoutTrimPos = 8; break;
  }
}

BOOLEAN T_CORVIO_bTrimUp(void)
{
  const CORVIO_LINK* l = T_CORVIO_pLink();
  // Strictly above the limit: with a limit of 6, position 7 can still go up and 6 cannot.
  return l->u32TrimPos > l->u32AllUpTrimPos;
}

// Position 49 can still go down; 50 counts as fully down.
BOOLEAN T_CORVIO_bTrimDown(void) { return T_CORVIO_pLink()->u32TrimPos < TRIM_FULLY_DOWN; }

// ---- Held keys: one repeat timer for steering and trimming ----

static void s_startRepeat(void)
{
  s_pCorvioContinueTimer = L_TIMER_Start(s_pCorvioContinueTimer, CORVIO_CONTINUE_MS, CORVIO_CONTINUE_MS,
                                         SEMA_TIMER_CORVIO_CONTINUE);
}

static void s_stopRepeat(void)
{
  if (!s_pCorvioContinueTimer) return;
  L_TIMER_Stop(s_pCorvioContinueTimer);
  L_TIMER_Release(s_pCorvioContinueTimer);
  // Cleared after the release so that a later start or stop does not touch a timer already given
  // back.
  s_pCorvioContinueTimer = nullptr;
}

void T_CORVIO_vSetSteerContinue(BOOLEAN bOn, U32 eSteerCmd)
{
  if (bOn) {
    s_startRepeat();
    // The command is stored before the flag is raised, so a reader that sees the flag finds the
    // new command. On release the flag falls first, for the same reason.
    s_eSteerCmd = eSteerCmd;
    s_bSendSteerContinue = true;
  } else {
    s_stopRepeat();
    s_bSendSteerContinue = false;
    s_eSteerCmd = KX_STEER_NONE;
  }
}

void T_CORVIO_vSetTrimContinue(BOOLEAN bOn)
{
  if (bOn) {
    s_startRepeat();
    s_bSendTrimContinue = true;
  } else {
    s_stopRepeat();
    s_bSendTrimContinue = false;
  }
}

BOOLEAN T_CORVIO_bSteerContinueHeld(U32* peSteerCmd)
{
  if (!s_bSendSteerContinue) return FALSE;
  // The caller may pass null to ask only whether a key is held. When none is held, the output is
  // left unchanged.
  if (peSteerCmd) *peSteerCmd = s_eSteerCmd;
  return TRUE;
}

BOOLEAN T_CORVIO_bTrimContinueHeld(void) { return s_bSendTrimContinue ? TRUE : FALSE; }

const TIMER_INFO* T_CORVIO_CTRL_pRepeatTimerForTest(void) { return s_pCorvioContinueTimer; }
