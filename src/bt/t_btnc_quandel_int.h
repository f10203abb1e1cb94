// The Bluetooth task's downrigger modules, inside this folder: the state the command, event and
// check code share with one another and with the message-box callbacks.
#pragma once

#include <atomic>
#include <string>

#include "h_database.h"
#include "t_btnc_quandel.h"
#include "u_menu.h"

struct BTNC_QUANDEL_STATE {
  std::atomic<bool> bLineUpSent{false}, bLineDownSent{false};  // a manual command is outstanding
  std::atomic<int> eTarget{jsonDeviceIdUnknown};              // the target downrigger, -1 none
  std::atomic<bool> bUpdateMenu{false};                       // rebuild the menus at the next check
  std::atomic<bool> bForgetAfterDisconnect{false};
  std::atomic<bool> bSearchingShown{false}, bConnectingShown{false};
  std::atomic<int> eIdWaterZero{jsonDeviceIdUnknown}, eIdForget{jsonDeviceIdUnknown};
  std::atomic<int> eLabelAutoUp{0};  // 0 all, else the label digit
  std::atomic<U32> u32Otxs{0};
};
extern BTNC_QUANDEL_STATE g_btncQuandel;

// The label character of downrigger n ('OBL'n), 0 when none is stored.
U32 T_BTNC_u32QuandelLabel(int nDevice);
// The device-list dialog's copy of the controller's table: taken again from the profile, and
// copied out, under its lock.
void T_BTNC_vRefreshQuandelDeviceTable(void);
void T_BTNC_vCopyQuandelDeviceTable(jsonDeviceInfoArray* pOut);
// The table copy was taken again: an open device list follows its number of rows.
void T_BTNC_vPellorDeviceTableChanged(const jsonDeviceInfoArray* pTable);
// Tests only: the device list's state record as it stands.
PELLOR_SETUP_MENU_CTRL T_BTNC_PellorDeviceSetupCtrlForTest(void);
// The pairing search: its box, then the profile's scan.
void T_BTNC_vPairPellor(void);
// One event mail: the profile first, then the task's reaction; the parameters are freed.
void T_BTNC_vHandleQuandelEvent(QuandelEventMsg* pMsg);
// The downrigger settings items the task follows (alarms, acknowledgements, target, reach).
void T_BTNC_vHandleQuandelNewData(FOURCHARID key, U32 value);
// Tests only: the two lines of the alarm box of 'OA'x'n' (line 1 or 2) as last built, "" for
// another key.
std::string T_BTNC_sQuandelAlarmLineForTest(FOURCHARID alarmKey, int nLine);
// Tests only: every downrigger static back to its start (the check's timer stopped).
void T_BTNC_vResetQuandelForTest(void);
void T_BTNC_vResetQuandelEventsForTest(void);
// The four downrigger tabs back to their plain icons (none marked as the target).
void T_BTNC_vResetQuandelTabIcons(void);
// Tests only: the menu's own state back to its start; what the last build left.
void T_BTNC_vResetQuandelMenuForTest(void);
const MENU_LIMITS* T_BTNC_pQuandelCycleDepthLimitsForTest(void);  // feet, metres, fathoms, none
const BOOLEAN* T_BTNC_pQuandelTabsActiveForTest(void);            // six tabs
const ICON* const* T_BTNC_pQuandelTabIconsForTest(void);          // the six active-tab icons
// Tests only: the data box's millisecond clock (nullptr: the free-running timer) and its state
// (battery icon index, countdown) back to the start.
void T_BTNC_vSetQuandelDataboxClockForTest(U32 (*pfnNowMs)(void));
void T_BTNC_vResetQuandelDataboxForTest(void);
int T_BTNC_nQuandelCountdownForTest(void);    // the seconds the pause panel shows
int T_BTNC_nQuandelBatteryIndexForTest(void);  // 0..10

// An item's value when it is there and valid, else dflt; a float item's when valid and a number,
// else 0 (the menu and its data box read the downriggers' items this way).
inline U32 T_BTNC_QUANDEL_u32Item(FOURCHARID id, U32 dflt)
{
  U32 v = dflt;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(id, &v, &valid, nullptr) && valid ? v : dflt;
}
inline F32 T_BTNC_QUANDEL_fItem(FOURCHARID id)
{
  F32 v = 0.0f;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchFloat(id, &v, &valid, nullptr) && valid && v == v ? v : 0.0f;
}
