// The remote panel (task 67, mailbox 75 published under 'TIPR'): the on-screen remote beside the
// current view that steers the trolling motor or drives the Bluetooth downriggers. The task
// decides which remote is offered, registers its on/off entry in the views' Swiftel menus,
// shows and hides the panel layer and turns keys into commands; the view task draws the panel.
#pragma once

#include "g_bmp.h"
#include "l_types.h"
#include "u_view.h"

// Entry of task 67; never returns.
void T_CORVIO_REMOTE_vMain(void);
// Reads every setting the panel follows, registers for their changes, offers the right remote.
void T_CORVIO_REMOTE_vHandleStartup(void);
// One mail of the task's mailbox (not freed: the caller frees it).
void T_CORVIO_REMOTE_vHandleMail(GENERIC_MESSAGE* pMail);
// The view task: restores the split controls of the remote's view.
void T_CORVIO_REMOTE_vResetSplitControls(void);
// The autopilot task: whether the panel offers a recording entry, and which (bStart TRUE:
// "Record Trailix"); takes effect at the next draw.
void T_CORVIO_REMOTE_vTrailixRecordMenu(BOOLEAN bActive, BOOLEAN bStart);
// The panel layer's draw function (view task).
void T_CORVIO_REMOTE_vDrawLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);

// The steps of the block's slider and the line buttons, as the panel's buttons call them.
BOOLEAN T_CORVIO_REMOTE_bIncrementFloatSlider(void);
BOOLEAN T_CORVIO_REMOTE_bDecrementFloatSlider(void);
void T_CORVIO_REMOTE_vIncrementValue(void);
void T_CORVIO_REMOTE_vDecrementValue(void);
void T_CORVIO_REMOTE_vCancelHSBAndIncrementValue(void);
void T_CORVIO_REMOTE_vCancelHSBAndDecrementValue(void);
void T_CORVIO_REMOTE_vPellorUp(void);
void T_CORVIO_REMOTE_vPellorUpRelease(void);
void T_CORVIO_REMOTE_vPellorDown(void);
void T_CORVIO_REMOTE_vPellorDownRelease(void);

// Panel entries (CORVIO_REMOTE_MENU_ITEMS).
enum : U32 {
  CorvioRemote_Prop_Combo = 0, CorvioRemote_Varek_Down, CorvioRemote_Varek_Pause, CorvioRemote_Varek_Up,
  CorvioRemote_Prop_Control, CorvioRemote_Prop_Trim, CorvioRemote_Motor_Stow, CorvioRemote_Motor_Deploy,
  CorvioRemote_Motor_Pause, CorvioRemote_Cancel_Navigation, CorvioRemote_Anchorix, CorvioRemote_Resume_Navigation,
  CorvioRemote_Auto_Pilot, CorvioRemote_Backtrack, CorvioRemote_Cruise_Control, CorvioRemote_Trailix_Record,
  CorvioRemote_Trailix_Stop_Record, CorvioRemote_Save_Anchorix, CorvioRemote_Save_Waypoint_At_Circle,
  PellorRemote_Combo, PellorRemote_Active_Downrigger, PellorRemote_Depth_Presets, PellorRemote_Auto_Up,
  PellorRemote_Water_Zero, PellorRemote_Cycle_Mode, PellorRemote_Bottom_Track, PellorRemote_Pellor_Controls,
  CorvioRemote_Last_Item,
};
// COMBO_BOX_STATE of the autopilot block.
enum : U32 { COMBO_STATE_PROP = 0, COMBO_STATE_CRUISE = 1, COMBO_STATE_JOG = 2, COMBO_STATE_HSB = 3 };

// What tests read of the panel (a copy taken under the panel's lock).
typedef struct {
  BOOLEAN bSelectPellor, bMenuDisplayed, bPellorMenuDisplayed, bSwiftelRegistered, bPellorSwiftelRegistered;
  BOOLEAN bMenuHasFocus, bExitKeyRegistered, bRecordTrailix, bStartNotStop;
  U32 eComboBoxState, u32ActiveMenuIndex, u32TopMenuIndex, u32BottomMenuIndex, u32MenuItemCount;
  U32 aMenuItemList[CorvioRemote_Last_Item];
  LAYER_ID eCurrentView;
  U32 u32SavedActiveSplit;
} CORVIO_REMOTE_VIEW;
CORVIO_REMOTE_VIEW T_CORVIO_REMOTE_tViewForTest(void);
// Back to the state of a task not started (tests).
void T_CORVIO_REMOTE_vResetForTest(void);
