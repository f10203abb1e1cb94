// Bluetooth driver: the adapter, the unit's service records, the phone's start-ups, pairing
// agent, management watcher, reconnects, hands-free and message access. It works in threads of
// its own and reports to the Bluetooth task only by semaphores and by the state read through
// these calls. Every call may be made from any thread; calls that wait say so.
#pragma once

#include "l_types.h"
#include "u_quandel_types.h"

// One device-list node (declared for the task; nothing here fills it).
typedef struct tag_BT_DEVICE_LIST {
  char dev_name[32];
  char bd_addr[18];
  U8 hfp_port;
  U8 paired;
  struct tag_BT_DEVICE_LIST* next;
} BT_DEVICE_LIST;

// One received text message, newest first. Texts come from malloc and end in two NULs; the
// task frees the head through DD_Bluetooth_vFreeFirstItemInTextList.
typedef struct tag_TEXT_MESSAGE_LIST {
  char* msg;
  char* number;
  U8 attachment;
  struct tag_TEXT_MESSAGE_LIST* next;
} TEXT_MESSAGE_LIST;

// One phone-book contact; the list ends with an entry whose next is null and whose texts are
// not used.
typedef struct tag_PB_ENTRY {
  char* name;
  char* number;
  struct tag_PB_ENTRY* next;
} PB_ENTRY;

// One chunk of bytes from the phone app, put into Q_JSON_MSG by the app link's threads:
// pU8Data holds iDataLen bytes and one zero byte more; the Bluetooth task frees both.
typedef struct tag_BT_DATA_MSG {
  int iDataLen;
  U8* pU8Data;
} BT_DATA_MSG;

// The message-access thread's argument.
typedef struct tag_BT_ADDR_AND_PORT {
  char* pAddr;
  int iPort;
} BT_ADDR_AND_PORT;

// Start-up and pairing.
// Names the adapter (10 s in), sets its inquiry data, opens the record session, reads the
// authentication certificate and starts the management watcher: blocks at least 12 s.
void DD_Bluetooth_vInit(void);
// Connects to the stored phone (48-bit address); blocks for the probes and the hands-free start.
void DD_Bluetooth_vStartupPaired(U64 u64Mac);
// Offers the services for a new phone: records, accept threads, pairing agent.
void DD_Bluetooth_vStartupUnpaired(void);
void DD_BLUETOOTH_vSetUnitAsPairable(void);
// Discoverable for nSec seconds from a thread of its own; SEMA_BT_DONE_ADV at the end. The user
// opens this period from the phone menu: pairing requests are confirmed only inside it.
void DD_BLUETOOTH_vSetDiscoverableNSeconds(int nSec);
int DD_BLUETOOTH_vTurnOnDiscoverableMode(void);
int DD_BLUETOOTH_vTurnOffDiscoverableMode(void);
// Waits 10 s, then names the adapter with the model name.
void DD_BLUETOOTH_vSetBTName(void);
void DD_BLUETOOTH_vSetInquiryData(void);
U32 DD_BLUETOOTH_u32GetMacLow(void);
U32 DD_BLUETOOTH_u32GetMacHigh(void);
// The texts below are copies, valid until the same thread asks again.
const char* DD_BLUETOOTH_pGetPairedDeviceName(void);
const char* DD_BLUETOOTH_sGetPairCode(void);
BOOLEAN DD_BLUETOOTH_bJustSetPairCode(void);
void DD_BLUETOOTH_vUnsetPairCode(void);
const char* DD_Bluetooth_sGetConnectedDevice(void);
// The remote's name into ret (32 bytes): 0, or -1 with addr copied there. Blocks up to 2 s.
int DD_BLUETOOTH_iGetDeviceName(const char* addr, char* ret);

// Devices.
// Runs the scan helper (blocks) and returns its addresses, ended by an empty entry; valid until
// the next call. At most 253 addresses; more are dropped, logged.
char** DD_Bluetooth_vGetDeviceList(void);
int DD_Bluetooth_vForgetDevice(const char* bdaddr);
char** DD_Bluetooth_pGetPairedDevices(void);

// Profile state.
BOOLEAN DD_Bluetooth_bIsHFPRunning(void);
BOOLEAN DD_Bluetooth_bIsMAPRunning(void);
BOOLEAN DD_Bluetooth_bIsIAP2Running(void);
BOOLEAN DD_Bluetooth_bIsFSPRunning(void);
BOOLEAN DD_Bluetooth_bHasHFPRan(void);
BOOLEAN DD_Bluetooth_bHasMAPRan(void);
BOOLEAN DD_Bluetooth_bHasIAP2Ran(void);
BOOLEAN DD_Bluetooth_bAreWeConnectedToAnyProfiles(void);
BOOLEAN DD_Bluetooth_bAreWeDisconnected(void);
BOOLEAN DD_BLUETOOTH_bDeviceIsIAP(void);

// Ends of profiles, disconnect and shutdown.
void DD_BLUETOOTH_vHandleHFPDisconnect(void);
void DD_BLUETOOTH_vHandleMAPDisconnect(void);
void DD_BLUETOOTH_vHandleIAP2Disconnect(void);
void DD_Bluetooth_vDisconnect(void);
// Thread: waits (at most 42 checks, 1 s apart) until every phone profile stopped, then signals
// 337 when s is 337, else 335.
void DD_BLUETOOTH_vWaitUntilWeAreDisconnected(int s);
void DD_BLUETOOTH_vSendAP2linkStopSession(void);
// Sends one NUL-ended reply text to the phone app over its link (a failure is logged).
void DD_BLUETOOTH_vSendJsonResponse(const char* jsonStr);
// Ends the pairing agent and the message client the driver started (by their process ids).
void DD_BLUETOOTH_vShutdown(void);

// Service records and channel lookup.
// Bind a server socket on the first free channel 1..30 and register its record: the channel,
// or -1 (no free channel: nothing registered; an attribute that could not be set).
int bRegisterHFPProfile(void);
int bRegisteriAPProfile(void);
void DD_BLUETOOTH_vUnregisterHFP(void);
void DD_BLUETOOTH_vUnregisterIAP2(void);
int bOpeniAPPortAndWaitForConnection(void);
// Remote channel of a service: channel, -2 (answered, not offered) or -1 (no answer within
// about 3 s). Lookups never overlap: a call may wait for another's budget.
int DD_BLUETOOTH_iGetPortFromUUID16(U16 uuid16, const char* bdaddr);
int DD_BLUETOOTH_iGetPortFromUUID128(const U8 uuid128[16], const char* bdaddr);
// Connects to the phone in use on channel: the socket or -1. Blocks.
int DD_Bluetooth_rfcomm_connect(U8 channel);

// Hands-free.
int DD_Bluetooth_iStartHandsFreeProfile(void);
// The task's copies of the 7 indicator values (service, battery, call, set-up, held, signal,
// roaming); taken under the driver's lock.
const int* DD_Bluetooth_Get_CIEV_Notification_Values(void);
int DD_Bluetooth_Get_Last_Changed_Notification(int* value);
// The caller's name when known, else the number: a copy taken under the driver's lock, valid
// until the next call from the same thread.
const char* DD_Bluetooth_Get_Current_Caller(void);
// One AT reply or unsolicited text from the phone (the hands-free loop's handling of one read).
void DD_Bluetooth_vHandleHfpText(const char* text, int len);
int DD_Bluetooth_handle_clip(const char* number, int bytes_read);

// Message access and phone book.
TEXT_MESSAGE_LIST* DD_Bluetooth_vGetTextList(void);
void DD_Bluetooth_vFreeFirstItemInTextList(TEXT_MESSAGE_LIST* list);
void DD_Bluetooth_vSetTextList(TEXT_MESSAGE_LIST* list);
int DD_Bluetooth_StartMessageAccessProfile(const char* bdaddr);
int DD_Bluetooth_StartPhonebookAccessProfile(const char* bdaddr);
// The directory the message client leaves its bodies in (a board path).
const char* DD_Bluetooth_pcMapBodyDir(void);

// Radio test: starts the test scripts in children the driver does not wait for; each returns
// the last child's pid, or a negative value when the set-up script could not be started.
int DD_Bluetooth_vRunContinuousTxTest(const char* power, const char* modulation, const char* pattern,
                                      const char* channel);
int DD_Bluetooth_vRunContinuousRxTest(void);
int DD_Bluetooth_vStopContinuousTxTest(void);

// Downrigger controller link. The events reach the callback from the scan or receive thread;
// their address and data blocks (and the data copy, one zero byte longer) come from
// H_MEMORY_pvMalloc and are the callback owner's to free.
// Up to ten inquiries 3 s apart; each candidate named "Quandel..." is paired and must offer the
// control profile, else it is forgotten. One ScanFound, ScanStopped or ScanError at the end.
void DD_BLUETOOTH_vScanForQuandel(QuandelEventCallback pfCallback);
void DD_BLUETOOTH_vStopScanForQuandel(void);
// Runs the pair script and waits: TRUE when it paired.
BOOLEAN DD_BLUETOOTH_bPairQuandel(const char* bdaddr);
// The controller's control channel (cached per controller), -2 (not offered) or -1 (no answer).
int DD_BLUETOOTH_iGetQuandelPort(BD_ADDR_t bdaddr);
// Connects from a thread of its own: ConnectionFailed, or Connected, Data... and Disconnected
// when the controller closes the link, a receive fails or the unit disconnects (within the 10-s
// receive time-out).
void DD_BLUETOOTH_vConnectToQuandel(QuandelEventCallback pfCallback, BD_ADDR_t bdAddress);
void DD_BLUETOOTH_vDisconnectFromQuandel(void);
// Forgets the controller's pairing and its cached channel: as DD_Bluetooth_vForgetDevice.
int DD_BLUETOOTH_vForgetQuandel(BD_ADDR_t bdAddress);
// One send on the link, one sender at a time: bytes sent, or -1 when not connected.
int DD_BLUETOOTH_nTransmitQuandelData(const U8* pcData, int nSize);
BOOLEAN DD_BLUETOOTH_bQuandelConnected(void);

// Tests only: every wait of the driver lasts 1/divisor of its time (1 = real time).
void DD_BLUETOOTH_vSetTimeDivisorForTest(int divisor);
