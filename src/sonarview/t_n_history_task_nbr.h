// Calls the sonar history task makes into the other modules of the sonar chain: the transducer
// and source selection, the sonar menus, keys and cursor, notices, CHIRP ranges and the 360
// sweep. All of them are built; this header only gathers their declarations.
#pragma once

#include "l_types.h"
#include "u_keyboard.h"
#include "u_view.h"

// Sonar view and ping-mode selection (sonar history): the reactions to the transducer, source,
// view and system-state items, the switch-over after a local transducer change, the blends.
BOOLEAN T_N_HISTORY_bHandleSelectionItem(FOURCHARID key, U32 u32Value);
void T_N_HISTORY_vTransducerSwitchOver(void);
void T_N_HISTORY_vSetDIBeamBlend(void);
// Column insertion: whether the down-looking picture is composed from side beams.
void T_N_HISTORY_vSetCompositeDIMode(void);
// Reactions owned by the CHIRP ranges, the 360 status and the notices of the sonar history.
void T_N_HISTORY_vChirpItemChanged(FOURCHARID key, U32 u32Value);
void T_N_HISTORY_v360ItemChanged(FOURCHARID key, U32 u32Value);
void T_N_HISTORY_vNoticeItemChanged(FOURCHARID key, U32 u32Value);
void T_N_HISTORY_vClearMessage(void);
void T_N_HISTORY_vRetractAction(void);  // the 360 transducer retracted (also the speed alarm's)
void T_N_HISTORY_vRecalculateMSSData(void);
void T_N_HISTORY_vRaiseRetractionAlarm(void);
void T_N_HISTORY_vClearDeploymentAlarm(void);
// Sonar keys and cursor.
void vHandleKeys(const MSG_KEY_CHANGE* pMsg);
void vMakeCursorInactive(void);
void vUpdateCursorDepthHorizScroll(void);
// Flasher zoom steps in ice mode ('CICZ').
void T_N_HISTORY_vFlasherZoomChanged(U32 u32Value);
// Sonar menus (transducer and sonar settings).
void S_TRANSDUCER_vUpdateICEMenus(U32 u32Item, BOOLEAN bOn, U32 u32Value);
void S_TRANSDUCER_vUpdateBeamSelect(U32 u32Transducer);
void vMenuSideScanRangeOffset(BOOLEAN bEnable);
void vMenuZorb360Mode(BOOLEAN bEnable);
void vMenuProbrixData(BOOLEAN bEnable);
void vHandlResetBottomAndShowCursorMenu(BOOLEAN bEnable);
