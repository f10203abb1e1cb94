// The radar's messages: the one notification or dialog on show (layer 340, over every view), the
// three timers of the radar view task (the one-shot update timer of the messages and the
// start-transmission question, and the 1-second blink timers of the standby and simulation
// boxes), the blinking "Radar Standby" and "Simulation" boxes of the radar panes (layers 341 to
// 344), the start-transmission question after an auto tune, and the chirp radar's box in its pane
// (power off, transmit, connect). The show and clear calls run in the radar view task and in the
// menu task, the draw functions in the view task: the shared words are atomics or held under a
// lock.
#pragma once

#include "g_bmp.h"
#include "l_sema.h"
#include "u_keyboard.h"
#include "u_view.h"

typedef enum : U32 {
  RADAR_MANUAL_TUNE_MSG = 0,
  RADAR_AUTO_TUNE_MSG = 1,
  RADAR_IS_TUNING_MSG = 2,
  RADAR_READY_MSG = 3,
  RADAR_NOT_ALLOWED_MSG = 4,
  RADAR_TUNE_FAIL = 5,
  RADAR_TRIGGER_DELAY = 6,
  RADAR_RESTART_TRANSMISSION = 7,
  RADAR_STATE_MSG = 8,
} RADAR_DISPLAY_MSG;

// Shows message e (replacing the one on show): layer 340, and for the timed ones the update timer
// (3 s for "Radar Ready" and the not-allowed dialog, 5 s for the trigger-delay dialog, 10 s for
// the restart notice); the tune failure, trigger-delay and restart messages take EXIT.
void T_RADAR_vShowMessage(RADAR_DISPLAY_MSG e);
// Takes message e down: the text forgotten, its EXIT and timer released, layer 340 removed.
void T_RADAR_vClearMessage(RADAR_DISPLAY_MSG e);
// The English text of the message on show, or none.
const char* T_RADAR_pcMessageShowing(void);
// The message on show; FALSE when none.
BOOLEAN T_RADAR_bMessageShowing(RADAR_DISPLAY_MSG* pe);
void T_RADAR_vDrawMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);

// Starts (or restarts) the timer of sema: SEMA_TIMER_RADAR_UPDATE, SEMA_TIMER_RADAR_STANDBY_MSG or
// SEMA_TIMER_RADAR_SIM_MSG. Each is allocated at its first use and kept; none left is fatal.
void T_RADAR_vStartTimer(U32 u32DelayMs, U32 u32PeriodMs, SEMA eSema);
// Stops and releases it; nothing when it does not run.
void T_RADAR_vStopTimer(SEMA eSema);
// The task's reaction to one of its timer or request semaphores (update, standby blink,
// simulation blink, trigger delay, restart of transmission).
void T_RADAR_vHandleSignal(SEMA eSema);
// The keys of the tune-failure and trigger-delay messages; FALSE when neither is on show.
BOOLEAN T_RADAR_bHandleMessageKeys(const MSG_KEY_CHANGE* pKey);

// The blinking boxes, called by the radar server and client tasks: TRUE starts the blink timer,
// registers the box for view 160 and the radar pane of view 60 and shows it; FALSE takes it down.
void T_RADAR_vLoadStandbyMessageLayer(BOOLEAN bShow);
void T_RADAR_vLoadSimMessageLayer(BOOLEAN bShow);
void T_RADAR_vDrawStandbyMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_RADAR_vDrawSimMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
// Whether the box is in its shown phase now.
BOOLEAN T_RADAR_bStandbyBoxShown(void);
BOOLEAN T_RADAR_bSimBoxShown(void);

// After an auto tune this unit started: "Auto tune complete.  Start radar transmission?" for 20 s.
void T_RADAR_vConfirmStartTransmission(void);
void T_RADAR_vConfirmSelect(void);
void T_RADAR_vConfirmCancel(void);

// The chirp radar's box in its pane: TRUE queues it for the state (ready: power off or transmit;
// standby: connect), FALSE removes it.
void T_RADAR_vDisplayInPaneMessage(BOOLEAN bShow);
// Asks the chirp server to connect and notes when (monotonic seconds) for "Connecting".
void T_RADAR_vConnectToRadar(void);
// Monotonic seconds of the pending connection request; 0 = none.
U32 T_RADAR_u32WaitingToConnect(void);
void T_RADAR_vClearWaitingToConnect(void);
// Seconds of the monotonic clock (or the test's clock).
U32 T_RADAR_u32Seconds(void);
// Tests: the seconds clock of the connection request (null: the monotonic clock).
void T_RADAR_vSetSecondsClockForTest(U32 (*pfnNowS)(void));
