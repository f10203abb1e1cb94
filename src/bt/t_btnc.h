// The Bluetooth task (task 17, mailbox M_BTNC under 'TBTM'): turns what the Bluetooth driver
// reports into boxes, banners, the phone data box, menus and settings items. The driver signals
// the task's semaphores; other tasks mail it, write the items it follows, or run its menu and
// message-box callbacks, which only hand work to the task (statics, items, semaphores).
#pragma once

#include "g_bmp.h"
#include "g_icon.h"
#include "l_sema.h"
#include "l_types.h"

// ---- the task (Bluetooth task thread)
void T_BTNC_vMain(void);  // never returns
void T_BTNC_vInit(void);
void T_BTNC_vSetDefaults(BOOLEAN bSetFactoryDefaults);
// One-shot timer of nSema (retry, anchor speed alarm, banner, heartbeat, first-message wait);
// any other semaphore: nothing. No timer left for the speed alarm is a fatal error (reset).
void T_BTNC_vStartTimer(SEMA nSema, U32 nSec);
// Stops the speed-alarm, heartbeat or banner timer; the first-message wait is also released.
void T_BTNC_vStopTimer(SEMA nSema);
// Tests only: the speed alarm's delay timer given back (the next delay allocates one).
void T_BTNC_vReleaseSpeedAlarmTimerForTest(void);
// Closes the app link; u32Param 0 (time-out, disconnect) also tells the driver to stop it.
void T_BTNC_vCloseEASession(U32 u32Param);
void T_BTNC_vDoNothing(void);

// ---- phone state for the menu and message-box tasks (any thread)
// The menu draws the main menu: the phone reconnect counter goes back to 1 unless it is 0.
void T_BTNC_vResetRetryCount(void);
// The paired phone's name ("" without one): a copy valid until the same thread asks again.
const char* T_BTNC_pGetPhoneName(void);
const ICON* T_BTNC_pGetSignalIcon(void);
const ICON* T_BTNC_pGetBatteryIcon(void);
const ICON* T_BTNC_pMissedCallIcon(void);
const ICON* T_BTNC_pNewMsgIcon(void);
// The head text message for the pop-up: sender and text (null without a message) are copies
// valid until the same thread asks again; returns the count of messages held.
U32 T_BTNC_u32GetTextMessage(const char** ppSender, const char** ppText, U8* pu8Attachment);
// Drops the message the pop-up read and takes the next: the count now held.
U32 T_BTNC_u32GetNextMessage(void);
// Menu action "Clear Notifications": both counts 0, every message dropped.
void T_BTNC_vClearNotification(void);
// The phone data box, 158 x 94 pixels, top-left corner at the anchor.
void IBRF_vRenderBluetoothMobileInfoBox(BITMAP* pBitmap, POINT* pptAnchor, int eDirection, U32 u32Lang);

// ---- phone menu, pairing dialogs, radio test
void T_BTNC_vSetupMenu(BOOLEAN bSetup);
void T_BTNC_vEnableDiscoverable(void);
void T_BTNC_vSignalConfirmUnpair(void);
void T_BTNC_vSignalConfirmUnpairAndSetDiscoverable(void);
void T_BTNC_vUnpairDevice(void);
void T_BTNC_vUnpairAndSetDiscoverable(void);
void T_BTNC_vPairNewDevice(void);
void T_BTNC_vForgetDevice(void);
void T_BTNC_vForgetConfirm(void);
void T_BTNC_vForgetCancel(void);
void T_BTNC_vPairingCancel(void);
void T_BTNC_vPairedDevices(void);
// The template up to "{", the name (widened in a 16-bit language), the template after the
// matching "}": never more than size bytes, always ended.
void T_BTNC_vReplaceDeviceName(char* pDest, U32 size, const char* pTemplate, const char* pName);
void t_bluetooth_vStartCETest(void);
void t_bluetooth_vEndCETest(void);
// A table of 27 pointers to pString from H_MEMORY_pvMalloc (the caller frees it); null for a
// null string or without memory.
const char** T_BLUETOOTH_paFillLanguageStructure(const char* pString);
