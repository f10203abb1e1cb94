// The menus' and message boxes' view of the Bluetooth link, installed by the driver and the
// Bluetooth task above them.
#include "t_menu_bt_seam.h"

#include <atomic>

// Menu code calls in here, and the calls go on through function pointers that the layers above
// install: one for the connected state and two tables for the phone and the downriggers. The
// pointers are atomic, so installing and calling may happen in different threads. A query without
// its table or table entry answers with zero or null, and an action then does nothing.
static BOOLEAN s_notConnected(void)
{
  return FALSE;
}

static std::atomic<MENU_BT_CONNECTED_FN> s_pfnConnected{s_notConnected};
static std::atomic<const MENU_BT_PHONE_CALLS*> s_pPhone{nullptr};

void T_MENU_SEAM_vSetBluetoothConnected(MENU_BT_CONNECTED_FN pfnConnected)
{
  // Null is swapped for the default, so the stored pointer can be called without a check in
  // T_MENU_SEAM_bBluetoothConnected.
  s_pfnConnected.store(pfnConnected ? pfnConnected : s_notConnected);
}

BOOLEAN T_MENU_SEAM_bBluetoothConnected(void)
{
  return s_pfnConnected.load()();
}

void T_MENU_SEAM_vSetBluetoothPhone(const MENU_BT_PHONE_CALLS* pCalls) { s_pPhone.store(pCalls); }

void T_MENU_SEAM_vBtResetRetryCount(void)
{
  // One load into a local keeps the test and the call on the same table even if another is
  // installed in between.
  const MENU_BT_PHONE_CALLS* p = s_pPhone.load();
  if (p && p->pfnResetRetryCount) p->pfnResetRetryCount();
}

const char* T_MENU_SEAM_pcBtPhoneName(void)
{
  const MENU_BT_PHONE_CALLS* p = s_pPhone.load();
  return p && p->pfnGetPhoneName ? p->pfnGetPhoneName() : nullptr;
}

// The member pointer picks the table slot, so the four icon calls share one load and one null
// test.
static const ICON* s_icon(const ICON* (*MENU_BT_PHONE_CALLS::*member)(void))
{
  const MENU_BT_PHONE_CALLS* p = s_pPhone.load();
  return p && p->*member ? (p->*member)() : nullptr;
}

const ICON* T_MENU_SEAM_pBtSignalIcon(void) { return s_icon(&MENU_BT_PHONE_CALLS::pfnGetSignalIcon); }
const ICON* T_MENU_SEAM_pBtBatteryIcon(void) { return s_icon(&MENU_BT_PHONE_CALLS::pfnGetBatteryIcon); }
const ICON* T_MENU_SEAM_pBtMissedCallIcon(void) { return s_icon(&MENU_BT_PHONE_CALLS::pfnMissedCallIcon); }
const ICON* T_MENU_SEAM_pBtNewMsgIcon(void) { return s_icon(&MENU_BT_PHONE_CALLS::pfnNewMsgIcon); }

U32 T_MENU_SEAM_u32BtTextMessage(const char** ppSender, const char** ppText, U8* pu8Attachment)
{
  const MENU_BT_PHONE_CALLS* p = s_pPhone.load();
  if (p && p->pfnGetTextMessage) return p->pfnGetTextMessage(ppSender, ppText, pu8Attachment);
  // Without a provider the outputs are still cleared, so the caller reads no leftovers; each of
  // the three may be null.
  if (ppSender) *ppSender = nullptr;
  if (ppText) *ppText = nullptr;
  if (pu8Attachment) *pu8Attachment = 0;
  return 0;
}

U32 T_MENU_SEAM_u32BtNextMessage(void)
{
  const MENU_BT_PHONE_CALLS* p = s_pPhone.load();
  return p && p->pfnGetNextMessage ? p->pfnGetNextMessage() : 0;
}

static std::atomic<const MENU_BT_DOWNRIGGER_CALLS*> s_pDownriggers{nullptr};

void T_MENU_SEAM_vSetBluetoothDownriggers(const MENU_BT_DOWNRIGGER_CALLS* pCalls) { s_pDownriggers.store(pCalls); }

U32 T_MENU_SEAM_u32PellorConnectedNum(void)
{
  const MENU_BT_DOWNRIGGER_CALLS* p = s_pDownriggers.load();
  return p && p->pfnConnectedNum ? p->pfnConnectedNum() : 0;
}

void T_MENU_SEAM_vPellorAutoUp(void)
{
  const MENU_BT_DOWNRIGGER_CALLS* p = s_pDownriggers.load();
  if (p && p->pfnAutoUp) p->pfnAutoUp();
}

void T_MENU_SEAM_vPellorRenumberIcons(void)
{
  const MENU_BT_DOWNRIGGER_CALLS* p = s_pDownriggers.load();
  if (p && p->pfnRenumberIcons) p->pfnRenumberIcons();
}
