// The start-up task (task 18, mailbox 17 under 'TTAR'): brings up the display, view and first
// user-interface tasks, reads the unit's identity, detects the transducer, runs the splash,
// the start-up options and the disclaimer with their time-outs, and moves the unit into its
// running state: 'CCST' and CMD_ID_RUN_SYSTEM to every task. It then keeps the operating-time
// counter, the transducer banner and the stale-item pacing.
#pragma once

#include "l_types.h"

// The system state, the value of 'CCST'.
typedef enum {
  STATE_STARTUP = 1,
  STATE_BURN_IN = 2,
  STATE_NORMAL_RUN = 3,
  STATE_SIMULATION = 4,
  STATE_PRE_POINT_OF_SALE = 5,
  STATE_POINT_OF_SALE = 6,
  STATE_DIAGNOSTIC = 7,
  STATE_PC_CONNECT = 8,
  STATE_INLINE_TEST = 9,
  STATE_SPECIAL_IN_HOUSE = 10,
  STATE_PLAYBACK = 11,
  STATE_UPDATING_CODE = 12,
} SYSTEM_STATE;

void T_STARTUP_vMain(void);
void T_STARTUP_vInit(void);
// Moves the unit into the chosen state (after the disclaimer, once).
void T_STARTUP_vStartSystem(void);
// TRUE in the burn-in state, else whether a transducer was found at start.
BOOLEAN T_STARTUP_bIsSonarTransducerDetected(void);
// Tests of the tasks above: a transducer found (or not) without a start-up.
void T_STARTUP_vSetTransducerDetectedForTest(BOOLEAN bDetected);
// The splash layer (the store-demonstration tutorial registers it again).
void T_STARTUP_vRegisterSplashScreen(void);
void T_STARTUP_vUnRegisterSplashScreen(void);
// Closes the quick-configuration menu when the start-up task has it open (the menu task's key
// handling) and gives back its keys: TRUE when it did, FALSE when it had none open.
BOOLEAN T_STARTUP_bRemoveQuickConfigMenu(void);
