// Calls the view and ping-mode selection makes into other parts of the sonar history: the 360
// sweep status and deployment, the sonar keys, the CHIRP ranges and the pane notices.
#pragma once

#include "l_types.h"
#include "t_messagebox.h"
#include "u_view.h"

// 360 sweep status and deployment.
void T_N_HISTORY_vHandleSweepingStatus(LAYER_ID eView);
void T_N_HISTORY_vTurn360RotationOn(void);
void T_N_HISTORY_vTurn360RotationOff(void);
void T_N_HISTORY_vShow360Message(void);
void T_N_HISTORY_vDeployAction(void);
void T_N_HISTORY_vSetIsolateSweepSetUp(BOOLEAN bSetUp);
BOOLEAN T_N_HISTORY_bIsMSSConnected(void);
BOOLEAN T_N_HISTORY_b360InTheWaterAndPinging(void);
U32 T_N_HISTORY_u32GetSweepStatus(void);
// The 360 pane of a split view is the active one.
BOOLEAN T_N_HISTORY_bIsSweepingViewActive(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
// A 360 view (t_n_history_mss_pred.cpp, beside the ping cycles).
BOOLEAN T_N_HISTORY_bIsSweepingView(LAYER_ID eView);

// Sonar keys: the keys of the view and pane registered for the history task.
void vCheckKeyRegistration(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
// CHIRP ranges: the defaults of a new local transducer.
void T_N_HISTORY_vResetChirpFrequencies(U32 u32Transducer);
// Notices in one pane: a plain notice, and a question whose Yes calls pfnYes.
void T_N_HISTORY_vShowLocalNotice(const char* pText, SPLIT_WINDOW_TYPE eSplit);
void T_N_HISTORY_vAskInPane(const char* pText, SPLIT_WINDOW_TYPE eSplit, MESSAGEBOX_FUNCTION pfnYes);
// The ping task's network sharing, declared here as well: its header and the transducer
// catalogue's both name the CHIRP source constants.
U32 T_N_PING_u32GetSourcesSelectedByLocal(void);
void T_N_PING_vSelectNetworkPingMode(void);
