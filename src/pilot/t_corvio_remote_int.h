// Inside the remote panel's modules only: the panel state task 67 owns and the view task's draw
// reads and writes, under one lock (T_CORVIO_REMOTE_Lock), each side holding it briefly.
#pragma once

#include <atomic>
#include <mutex>

#include "t_corvio_remote.h"
#include "u_convert.h"
#include "u_keyboard.h"
#include "u_menu_draw.h"

enum : U32 {
  REMOTE_WIDTH = 266, REMOTE_ROW = 54, REMOTE_BLOCK_HIGH = 162, PELLOR_BLOCK_HIGH = 216, SCROLL_TAB = 24,
  NO_ANCHORIX = 0xFFFF, PRESS_DONE = 0xFFFFFFFF, LONG_PRESS_MS = 500, REMOTE_SIDE = 5,
};

typedef struct {
  // From the settings database.
  BOOLEAN bVirtualRemoteSupported, bJogSupported, bPropMenuActive, bPropMenuEnabled, bPropLockedOut;
  F32 fPropThrust, fSavedPropThrust;
  U32 eMotorState, eMotorType, u32AnchorixIndex, u32ActiveMenu, u32PellorConnected, u32VirtualSelect;
  BOOLEAN bHSBState, bCruiseState, bAnchorixState;
  S32 eVarekStateLeft, eVarekStateRight;
  LAYER_ID eCurrentView;
  // Derived and presentation.
  U32 eComboBoxState, u32SavedActiveSplit;
  BOOLEAN bSelectPellor, bCurrentViewIsSplit;
  FOURCHARID fcidSplitControl;
  BOOLEAN bMenuDisplayed, bPellorMenuDisplayed, bSwiftelMenuRegistered, bPellorSwiftelMenuRegistered;
  BOOLEAN bMenuHasFocus, bExitKeyRegistered, bComboBoxDisabled;
  BOOLEAN bRecordTrailix, bStartNotStop;
  // Entries.
  U32 aMenuItemList[CorvioRemote_Last_Item];
  U32 u32MenuItemCount, u32ActiveMenuIndex, eActiveMenuItem, u32TopMenuIndex, u32BottomMenuIndex;
  BOOLEAN bScrollArrows;
  // Keys.
  BOOLEAN bRepeatKey, bContinuousPressStarted, bSinglePressActionStarted;
  BOOLEAN bPellorZoomInKeyPressed, bPellorZoomOutKeyPressed, bLineDownSent, bLineUpSent;
  U32 u32LastCursorKey;
  // Control records.
  M_COMBO_BOX_PARAMETERS sComboBoxParams;
  M_COMBO_BOX_PARAMETERS4C sPellorComboBoxParams;
  M_SELECTION_BOX_PARAMETERS sPropOnOffParams, sCruiseControlOnOffParams, sPellorActiveDownriggerParams;
  M_LEFT_RIGHT_ACTION_PARAMETERS sTrimParams;
  U32 au32PellorChoices[4];
  const ICON* apPellorChoiceIcons[4];
} CORVIO_REMOTE_STATE;

// The panel state; hold the lock while reading or writing it.
CORVIO_REMOTE_STATE* T_CORVIO_REMOTE_pState(void);
std::recursive_mutex& T_CORVIO_REMOTE_Lock(void);
// Tick of the first press of a +/- key that may become a long press: 0 none, PRESS_DONE sent.
std::atomic<U32>& T_CORVIO_REMOTE_PressStart(void);

// t_corvio_remote_keys.cpp: the entry list, visible range and bindings (draw, steps 1 to 3);
// the key handler (task 67).
void T_CORVIO_REMOTE_vBuildEntries(void);
void T_CORVIO_REMOTE_vBindControls(void);
void T_CORVIO_REMOTE_vCompleteLongPress(void);
void T_CORVIO_REMOTE_vHandleKey(const MSG_KEY_CHANGE* pKey);
// The highlight back on the control block.
void T_CORVIO_REMOTE_vResetToBlock(void);
// The entry's label (anchor entries by the anchor search; null: the entry draws nothing).
const char* T_CORVIO_REMOTE_pcLabel(U32 eItem);
// The downriggers' depth unit ('YUDP', else the unit's depth unit).
UNIT_TYPE T_CORVIO_REMOTE_eDepthUnit(void);
// Settings helpers of the panel.
BOOLEAN T_CORVIO_REMOTE_bReadU32(FOURCHARID key, U32* pValue);
void T_CORVIO_REMOTE_vGoodClick(void);
void T_CORVIO_REMOTE_vBadClick(void);
void T_CORVIO_REMOTE_vRedraw(void);

// Pictures of the panel.
extern const ICON Corvio_Steer_Left_Arrow_Up, Corvio_Steer_Left_Arrow_Down, Corvio_Steer_Left_Arrow_Disabled,
    Corvio_Steer_Right_Arrow_Up, Corvio_Steer_Right_Arrow_Down, Corvio_Steer_Right_Arrow_Disabled,
    Corvio_Prop_Plus_Up, Corvio_Prop_Plus_Down, Corvio_Prop_Plus_Disabled, Corvio_Prop_Minus_Up,
    Corvio_Prop_Minus_Down, Corvio_Prop_Minus_Disabled, Pellor_Remote_Line_Up_Icon_Active,
    Pellor_Remote_Line_Up_Icon_Inactive, Pellor_Remote_Line_Down_Icon_Active, Pellor_Remote_Line_Down_Icon_Inactive,
    Pellor_Remote_Cycle_Mode_Icon_Off, Pellor_Remote_Cycle_Mode_Icon_On, Pellor_Remote_Bottom_Tracking_Icon_Off,
    Pellor_Remote_Bottom_Tracking_Icon_On, Pellor_Active_Icon_1, Pellor_Active_Icon_2, Pellor_Active_Icon_3,
    Pellor_Active_Icon_4, Pellor_Active_Menu_Icon_1, Pellor_Active_Menu_Icon_2, Pellor_Active_Menu_Icon_3,
    Pellor_Active_Menu_Icon_4;
