// Calls of the power-key panel into the autopilot and the Bluetooth task, in their least
// form until those modules are built.
#pragma once

#include "h_database.h"
#include "l_types.h"

// Trolling-motor autopilot commands.
void U_CORVIO_vStowMotor(void);
void U_CORVIO_vDeployMotor(void);
void U_CORVIO_vPauseMotor(void);
void U_CORVIO_vSendHighSpeedBypassSetting(void);
void U_CORVIO_vSendSteerLeft(void);
void U_CORVIO_vSendSteerRight(void);
void U_CORVIO_vSendSteerStop(void);
void U_CORVIO_vSendTrimUp(void);
void U_CORVIO_vSendTrimDown(void);
void U_CORVIO_vSendTrimStop(void);
void U_CORVIO_vSendJogLeft(void);
void U_CORVIO_vSendJogRight(void);
void U_CORVIO_vSendJogForward(void);
void U_CORVIO_vSendJogBack(void);
// Bluetooth task: anchors and downriggers.
void T_BTNC_vVarekDeploy(void);
void T_BTNC_vVarekPause(void);
void T_BTNC_vVarekRetract(void);
BOOLEAN T_BTNC_bSingleVarekConnected(void);
U32 T_BTNC_u32PellorConnectedNum(void);
void T_BTNC_vMenuQuandelAutoUp(void);

// Tests: every command reaches this journal (null: none).
void T_DISPLAY_NBR_vSetJournal(void (*pfn)(const char* pName));
