// The 360 sweep control: the status record of the 360 sonar (s_MSSObject, its types in
// t_n_history_ppi.h), the sweeping-setting machine driven by INFO and the menu actions (quick
// sweep, isolated area, resume full sweep), deploy and retract, rotation, find home, the
// heading-offset adjustment, the 360 cursor pan, the status messages and the 360 view
// predicates; and the history task's reactions to the 360 status, mount, speed and sweep items.
// Actions run in their caller's thread (menu task, history task); the item reactions in the
// history task with RES_S_INFO held.
#pragma once

#include "h_keyboard.h"
#include "l_types.h"
#include "t_n_history_ppi.h"
#include "u_convert.h"
#include "u_view.h"

// ---- state shared with the 360 picture, keys and notices ----
extern BOOLEAN s_bMSSRetracting;             // a retraction was asked for; cleared by the next status
extern BOOLEAN s_b360Traveling;              // 'Y36T'
extern BOOLEAN s_bZ360InTheWater;            // 'YWET'
extern BOOLEAN s_bZ360PingEnabled;           // 'YMEN'
extern BOOLEAN s_bRemoteZ360StandyMode;      // 'YSBM'
extern BOOLEAN s_bAutoDeployUserCancelled, s_bMSSDeployDialog2Up;
extern BOOLEAN s_bMSSAutoDeploy, s_bMSSAutoRetract, s_bRetractButtonPressed;
extern float s_fAutoDeploySpeed;             // metres per second
extern U32 s_u32NumberOf360Clients;          // 'YMSC'
extern BOOLEAN s_bResumeFullRegistered, s_bCursorKeysRegistered;
extern BOOLEAN s_bMSSConnectMenuRegistered;  // deploy/retract or start/stop-ping items
extern BOOLEAN s_bMSSDeployMenuRegistered;   // the per-pane items of a deployed head
extern BOOLEAN s_bLastSonarIsSweepingView, s_bNon360SIOrQuadViewLastVisited;

// Sectors per turn of the head in the 360 slot (1600 for id 16, else 3200) and the
// degrees-to-sectors factor of the heading offset.
U32 T_N_HISTORY_u32MssSectors(void);
float T_N_HISTORY_fMssDegreeToSector(void);
// The status record and flags as the history task starts them.
void T_N_HISTORY_vResetMssStatus(void);

// ---- actions ----
void T_N_HISTORY_vHandleKeyPPIInfo(void);
void T_N_HISTORY_vHandleKeyPPICursor(U32* pCount, U32* pCursor);
void T_N_HISTORY_vSetIsolateSweepArea(void);
void T_N_HISTORY_vCreateIsolateSweepArea(void);
void T_N_HISTORY_vClearIsolateSweepArea(void);
void T_N_HISTORY_vResumeFullSweep(void);
void T_N_HISTORY_vSetSweepingSetting(U32 u32Setting, BOOLEAN bViewOnly);
U32 T_N_HISTORY_u32GetSweepingSetting(void);
void T_N_HISTORY_vUnRegisterResumeFullSweep(void);
void T_N_HISTORY_vSetHeadingOffsetStartArea(void);
void T_N_HISTORY_vFindHome(void);
void T_N_HISTORY_vTurn360RotationOn(void);
void T_N_HISTORY_vTurn360RotationOff(void);
void T_N_HISTORY_vDeployAction(void);
void T_N_HISTORY_vRetractAction(void);
void T_N_HISTORY_vAutoDeployUserCancelled(void);
void T_N_HISTORY_vShow360Message(void);
void T_N_HISTORY_vHandleSweepingStatus(LAYER_ID eView);
void T_N_HISTORY_vActionForgetZorb360(void);
void T_N_HISTORY_vForgetLocalZorb360ForNewNetworkSource(void);
void T_N_HISTORY_vForgetZorb360(void);
void T_N_HISTORY_vForgetZorb360ChooseNew(void);
void T_N_HISTORY_vForgetZorb360Cancel(void);
void T_N_HISTORY_vCreateSiSweepDialog(void);
void T_N_HISTORY_vSetSweepSpeed(void);

// ---- predicates ----
BOOLEAN T_N_HISTORY_bIsSweepingView(LAYER_ID eView);
BOOLEAN T_N_HISTORY_bIsSweepingViewActive(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
BOOLEAN T_N_HISTORY_bIsSideOrDownView(LAYER_ID eView);
// The side-imaging views in which a 360 head can serve as the side-looking source.
BOOLEAN T_N_HISTORY_bIsMssSideView(LAYER_ID eView);
BOOLEAN T_N_HISTORY_bGetNon360SIOrQuadViewLastVisited(void);
U8 T_N_HISTORY_u8CurrentSITransducer(void);
BOOLEAN T_N_HISTORY_bIsMSSConnected(void);
U32 T_N_HISTORY_u32GetSweepStatus(void);
BOOLEAN T_N_HISTORY_b360InTheWaterAndPinging(void);
void T_N_HISTORY_vSetIsolateSweepSetUp(BOOLEAN bSetUp);

// ---- the history task's 360 item reactions ----
void T_N_HISTORY_v360ItemChanged(FOURCHARID key, U32 u32Value);
// The deploy question in the current 360 pane, and the auto-deploy question.
void T_N_HISTORY_vAskDeployInPane(void);
void T_N_HISTORY_vAskAutoDeploy(void);
