// Bluetooth task, inside its folder only: the state its module files share with one another
// and with the menu and message-box callbacks, and the steps they call of one another.
#pragma once

#include <atomic>
#include <mutex>

#include "dd_bluetooth_int.h"
#include "l_mbox.h"
#include "l_mutex.h"
#include "t_btnc.h"
#include "u_quandel_types.h"

enum : U32 {
  BTNC_NAME_BYTES = 32,     // a paired phone's name as stored in 'SBN0'..'SBN7'
  BTNC_CALLER_BYTES = 202,  // the caller text, widened: 100 characters and two zero bytes
  BTNC_BANNER_BYTES = 160,  // a text message's banner, widened
  BTNC_BANNER_CHARS = 79,
  BTNC_PAIR_CODE_CHARS = 6,
};

// Everything the task shares with other threads. Flags and counts are atomics; the texts and
// the message being read sit under `lock`, which is also held while a message of the driver's
// list is read or dropped (the driver only ever pushes a new head).
struct BTNC_STATE {
  std::mutex lock;
  char acName[BTNC_NAME_BYTES + 1] = {};  // the paired phone's name
  char acCaller[BTNC_CALLER_BYTES] = {};  // formatted caller, in the language's string form
  TEXT_MESSAGE_LIST* pTextList = nullptr;  // the message the pop-up shows

  std::atomic<bool> bPaired{false}, bDidWePairThisTime{false}, bMenuInited{false};
  std::atomic<bool> bPhoneNumberReady{false}, bIncomingCallRaised{false}, bPopupMsgClosed{true};
  std::atomic<bool> bPhoneNotificationOn{true}, bSoundsOn{true}, bSearchingDialogPopuped{false};
  std::atomic<bool> bFileXferStarted{false}, bBTDownloadInProgress{false};
  std::atomic<U32> u32MsgNotification{1};  // 0 off, 1 banner, 2 pop-up
  std::atomic<U64> u64ConnectedMac{0};
  std::atomic<int> nBattery{0}, nSignal{0};
  std::atomic<U32> u32MissedCallCnt{0}, u32NewMsg{0}, u32RetryCount{0};
  std::atomic<S32> s32EjectedCardNum{-1};
  std::atomic<U32> u32MapOrSoftware{0};
  int anNotificationValues[7] = {};  // the task's own copy of the indicators
  // radio test choices ('CEB1'..'CEB4')
  std::atomic<U32> u32PowerLevel{0}, eModulation{0}, eTestPattern{0}, eFrequency{0};
};
extern BTNC_STATE g_btnc;

// ---- steps of the task's loop (t_btnc.cpp), callable by the tests without the loop
void T_BTNC_vDispatch(SEMA nSema);
void T_BTNC_vHandleMail(GENERIC_MESSAGE* pMail);
void T_BTNC_vHandleNewData(FOURCHARID key, U32 value);
// The phone app's packet timer: one shot of u32Ms that signals SEMA_PACKET_TIMER (a running one
// starts again); stopped when it runs.
void T_BTNC_vStartPacketTimer(U32 u32Ms);
void T_BTNC_vStopPacketTimer(void);
// Prunes the driver's known devices against the phone's and the anchor's addresses.
void T_BTNC_vPruneKnownDevices(const char* pcPhone, const char* pcAnchor);

// ---- phone (t_btnc_phone.cpp)
void T_BTNC_vHandlePhoneCall(void);
void T_BTNC_vHandleHfpChange(void);
void T_BTNC_vHandleTextMessage(void);
// Caller text: "1" and ten digits become "(NNN) NNN-NNNN"; anything else stays. out holds size bytes.
void T_BTNC_vFormatCaller(const char* pcIn, char* pcOut, U32 size);
// The banner of a message (BTNC_BANNER_BYTES), in the language's string form.
void T_BTNC_vBuildBanner(const char* pcSender, const char* pcText, char* pcOut);
// 'BBTM': the phone data box's draw function, named "Phone Bluetooth".
void T_BTNC_vPublishPhoneBox(void);

// ---- pairing and menus (t_btnc_menu.cpp)
void T_BTNC_vHandlePairCode(void);
void T_BTNC_vHandlePaired(void);
void T_BTNC_vHandleDoneAdvertising(void);
void T_BTNC_vHandleConfirmUnpair(SEMA nSema);
void T_BTNC_vHandleUnpaired(SEMA nSema);
void T_BTNC_vSetupCETestMenu(void);
// A name in the eight name items and back (four bytes an item, the first in bits 31..24; a zero
// byte ends the name).
void T_BTNC_vNameToItems(const char* pcName, U32 au32Items[8]);
void T_BTNC_vItemsToName(const U32 au32Items[8], char acName[BTNC_NAME_BYTES + 1]);

// The device-list dialogs' lock, held for the scope (it nests): the dialogs' state and lists,
// which their key handlers, the task and the view task's drawing share.
struct DialogLock {
  DialogLock() { L_MUTEX_LockWait(RES_VAREK_DIALOG); }
  ~DialogLock() { L_MUTEX_Unlock(RES_VAREK_DIALOG); }
  DialogLock(const DialogLock&) = delete;
  DialogLock& operator=(const DialogLock&) = delete;
};

// ---- what the neighbouring parts of the task offer
void T_BTNC_vDisplayVarekStatusBanner(BOOLEAN bShow);
void T_BTNC_vHandleVarekSema(SEMA nSema);
void T_BTNC_vHandleQuandelMail(GENERIC_MESSAGE* pMail);
void T_BTNC_vHandleQuandelTimer(void);
void T_BTNC_vSetupVarekMenus(BOOLEAN bSetup);
void T_BTNC_vReconnectVarek(BOOLEAN bUserAsked);
void T_BTNC_vRemoveVarekDeviceMenus(void);
void T_BTNC_vProcessForgetVarek(void);
void T_BTNC_vQuandelEventCallback(QuandelEvent eEvent, QuandelEventParams* pParams);
void T_BTNC_vSetupQuandelMenu(void);
// The reset command's part of the downrigger code: forget the controller after the disconnect,
// the tab icons back to their numbers.
void T_BTNC_vResetQuandel(void);
