// The Bluetooth link as the menus and message boxes below it see it: whether the phone has a
// profile connected (installed by the driver), and the phone's name, status icons, text messages
// and reconnect counter (installed by the Bluetooth task). Until installed: no profile is
// connected, no phone is known, no icons, no messages, nothing to reset.
#pragma once

#include "g_icon.h"
#include "l_types.h"

typedef BOOLEAN (*MENU_BT_CONNECTED_FN)(void);

// A null call brings back "not connected".
void T_MENU_SEAM_vSetBluetoothConnected(MENU_BT_CONNECTED_FN pfnConnected);
BOOLEAN T_MENU_SEAM_bBluetoothConnected(void);

typedef struct {
  void (*pfnResetRetryCount)(void);
  const char* (*pfnGetPhoneName)(void);
  const ICON* (*pfnGetSignalIcon)(void);
  const ICON* (*pfnGetBatteryIcon)(void);
  const ICON* (*pfnMissedCallIcon)(void);
  const ICON* (*pfnNewMsgIcon)(void);
  // The head message for the pop-up (sender and text null without one): the count held.
  U32 (*pfnGetTextMessage)(const char** ppSender, const char** ppText, U8* pu8Attachment);
  // Drops the message the pop-up read: the count now held.
  U32 (*pfnGetNextMessage)(void);
} MENU_BT_PHONE_CALLS;

// The table stays the caller's and must outlive every call; null takes it away.
void T_MENU_SEAM_vSetBluetoothPhone(const MENU_BT_PHONE_CALLS* pCalls);
// The menu draws the main menu while a Bluetooth item is highlighted.
void T_MENU_SEAM_vBtResetRetryCount(void);
// The paired phone's name, null without one.
const char* T_MENU_SEAM_pcBtPhoneName(void);
const ICON* T_MENU_SEAM_pBtSignalIcon(void);
const ICON* T_MENU_SEAM_pBtBatteryIcon(void);
const ICON* T_MENU_SEAM_pBtMissedCallIcon(void);
const ICON* T_MENU_SEAM_pBtNewMsgIcon(void);
U32 T_MENU_SEAM_u32BtTextMessage(const char** ppSender, const char** ppText, U8* pu8Attachment);
U32 T_MENU_SEAM_u32BtNextMessage(void);

// The downriggers as the power-key panel and the menus see them (installed by the Bluetooth
// task; until then none is connected, auto up does nothing and the label icons stay as they are).
typedef struct {
  U32 (*pfnConnectedNum)(void);  // downriggers connected, 0..4
  void (*pfnAutoUp)(void);       // auto up of the target downrigger, with its confirmation
  // the label sub-menus' icons brought in line with the downriggers' labels
  void (*pfnRenumberIcons)(void);
} MENU_BT_DOWNRIGGER_CALLS;
void T_MENU_SEAM_vSetBluetoothDownriggers(const MENU_BT_DOWNRIGGER_CALLS* pCalls);
U32 T_MENU_SEAM_u32PellorConnectedNum(void);
void T_MENU_SEAM_vPellorAutoUp(void);
void T_MENU_SEAM_vPellorRenumberIcons(void);
