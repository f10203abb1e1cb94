// The autopilot's navigation and motor actions that its menus and remote panel bind and that
// are not built yet. Weak least forms in t_corvio_actions_nbr.cpp note each call in the call log:
// the motor actions post their command, the others do nothing and the checked forms refuse (FALSE).
#pragma once

#include "l_types.h"

void T_CORVIO_vStowMotor(void);
void T_CORVIO_vDeployMotor(void);
void T_CORVIO_vPauseMotor(void);
void T_CORVIO_vMarkAnchorix(void);
void T_CORVIO_vStartRecord(void);
void T_CORVIO_vStopRecord(void);
void T_CORVIO_vAnchorixHere(void);
void T_CORVIO_vStartAnchorix(void);
void T_CORVIO_vReverseNavigation(void);
void T_CORVIO_vResumeNavigation(void);
void T_CORVIO_vStartAutoPilot(void);
void T_CORVIO_vStartBackTrack(void);
void T_CORVIO_vSaveAnchorix(void);
// TRUE when the command was sent.
BOOLEAN T_CORVIO_bCancelNavigation(void);
BOOLEAN T_CORVIO_bStartAnchorix(void);
BOOLEAN T_CORVIO_bResumeNavigation(void);
BOOLEAN T_CORVIO_bStartAutoPilot(void);
BOOLEAN T_CORVIO_bStartBackTrack(void);
