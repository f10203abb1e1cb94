// Sonar view and ping-mode selection of the sonar history task: which sonar sources have
// their menus and views enabled and with which transducer, which beams the ping task pings,
// which beams blend into the display beams 5 and 6, and the reactions of the transducer,
// source, view and system-state items. Everything runs in the sonar history task.
// The selection state shared with the task is declared in t_n_history_task.h.
#pragma once

#include "l_types.h"
#include "t_n_history_task.h"
#include "u_view.h"

extern U32 s_u32CurrentTransducer;  // 16 while the side source uses the 360 transducer 16
extern BOOLEAN s_bMSSViewEnabled;   // the 360 views are enabled
extern U8 s_u8Source360;            // 0 none, 1 second-generation, 2 first-generation 360 unit
extern BOOLEAN s_bChirpFreqWarningDisplayed, s_bImagingChirpFreqWarningDisplayed;
extern BOOLEAN s_bMSSWaitConfirm;   // a 360 deploy question is up
// The 360 sweep geometry of the transducer in the 360 slot.
extern S32 s_s32QuickSweepLeftEdge;
extern float s_fSectorsPerDegree;

// Enables the menus and views of the selected sources (or restarts the switch-over delay),
// rebuilds the 2-D grey scale and requests a redraw.
void T_N_HISTORY_vUpdateAllViews(void);
// The reaction of a transducer, source, view or system-state item ('YST1'..'YST4', 'ISEN',
// 'SSEN', 'ELPM', 'ENPM', 'ECPM', 'CSBP', 'YSSV', 'SSTS', 'LSTS', 'YMDI', 'CCST', 'CVEW',
// 'CVAS', 'SICE'), run with RES_S_INFO held; FALSE for any other key.
BOOLEAN T_N_HISTORY_bHandleSelectionItem(FOURCHARID key, U32 u32Value);
// The switch-over, when SEMA_TIMER_TRANSELECTION comes back after a local transducer change.
void T_N_HISTORY_vTransducerSwitchOver(void);
// Blend targets and functions of beams 1 to 4 from the selected imaging transducers.
void T_N_HISTORY_vSetDIBeamBlend(void);
