// The accessory update server (task 58, mailbox 'TEUD'): accessory update files on the cards
// and in the download area, the accessories present and their versions, and the delivery of a
// file to the NMEA 2000 gateway or the 360 sonar (advertised by service location and served on
// TCP port 50001), to the autopilot (its update service on TCP port 50945) or to a Bluetooth
// anchor or downrigger controller (chunks handed to the Bluetooth layer). A newer file goes at
// once, an older one only after the user's "Yes"; a query or status box shows what happens.
#pragma once

#include <stddef.h>

#include "anchortypes.h"
#include "l_types.h"
#include "slp.h"
#include "u_bluetooth_json.h"

typedef enum {
  NO_UPDATE = 0,
  NMEA2K = 1,
  MSS = 2,
  KX2R = 3,
  KX2C = 4,
  KX3C = 5,
  KX3R = 6,
  VAREK = 7,
  SKARVO = 8,
  QUANDEL = 9,
  END_UPDATES = 10
} ETH_UPDATE_TYPE;

typedef enum { SEARCHING = 1, QUERYING = 2, UPDATING = 3, FINISHED_UPDATING = 4, ERROR_UPDATING = 5 } ETH_UPDATE_STATE;
typedef enum { VAREK_STATE_NONE = 1, VAREK_STATE_NOT_CONNECTED = 2, VAREK_STATE_DEPLOYED = 3 } VAREK_UPDATE_STATE;
typedef enum {
  QUANDEL_UPDATE_STATE_NONE = 1,
  QUANDEL_UPDATE_STATE_NOT_CONNECTED = 2,
  QUANDEL_UPDATE_STATE_REMOTE_CONNECTED = 3,
  QUANDEL_UPDATE_STATE_ACTIVE = 4
} QUANDEL_UPDATE_STATE;

enum : U32 {
  ETH_UPDATE_HEAD_BYTES = 512,      // the part of a file that identifies it
  ETH_UPDATE_NO_VERSION = 9999,     // a file without a version marker
  ETH_UPDATE_SERVE_PORT = 50001,
  ETH_UPDATE_CORVIO_PORT = 50945,
  ETH_UPDATE_MIN_PACKET = 1024,
  ETH_UPDATE_MAX_PACKET = 1048575,
  ETH_UPDATE_WAIT_LIMIT_MS = 120000,  // longest wait for an accessory while serving
  ETH_UPDATE_DOWNLOAD_DEVICE = 2,
  CORVIO_UPDMSG_BYTES = 12,
  CORVIO_BLOCK_BYTES = 512,
};

// The autopilot update messages (letters on the wire).
typedef enum {
  UPDMSG_ACK = 'A',
  UPDMSG_NAK = 'B',
  UPDMSG_CONNECT = 'C',
  UPDMSG_DONE = 'D',
  UPDMSG_ERROR = 'E',
  UPDMSG_WAIT = 'F',
  UPDMSG_WANT_SW = 'G',
  UPDMSG_HAVE_SW = 'H',
  UPDMSG_RQST_SW = 'I',
  UPDMSG_SEND_SW = 'J',
  UPDMSG_END_OF_FILE = 'K',
  UPDMSG_TIMEOUT = 'L',  // no message in time (never on the wire)
  UPDMSG_INVALID = 'M',  // the connection closed or broke (never on the wire)
} CORVIO_UPDMSG_ID;

typedef struct {
  U32 u32Flag;  // "KXsw" in every message the unit sends
  U8 u8MsgId;
  U8 u8File;  // 'R' remote, 'C' controller, 'P' the generation-3 package
  U16 u16Version;
  U32 u32Length;
} CORVIO_UPDMSG;

// ---- the task

void T_ETH_UPDATER_vMain(void);
// Finds the files of every row on a card slot (0, 1) or in the download area (2) and decides
// each: the number handed on for delivery or query; -1 while 'CBMI' is 1.
S32 T_ETH_UPDATER_s32CheckForUpdateFiles(U32 u32Device);
// Every row's accessory and its version, each row decided that is ready.
void T_ETH_UPDATER_vLookForClients(void);
// A found gateway or sonar: "<clientName>:NNNN:..." gives the version NNNN.
SLPBoolean T_ETH_UPDATER_bLookForClientsCallback(SLPHandle hSLP, const char* pcSrvURL, unsigned short sLifetime,
                                                 SLPError errCode, void* pvCookie);
// The accessory's version of the row whose display name equals pcName (30 characters), 0 if none.
U32 T_ETH_UPDATER_u32GetClientVersion(const char* pcName);
// The Bluetooth layer's chunk requests: FALSE only when pBuf holds the next chunk; TRUE when there
// is none to send (the transfer over or failed, not this accessory's delivery running, or asked
// wrongly), pBuf then as it was.
BOOLEAN T_ETH_UPDATER_bVarekHandleUpdate(U8* pBuf, int nSize, int numBytes, varekResultCode eResult);
BOOLEAN T_ETH_UPDATER_bQuandelUpdateCallback(U8* pBuf, int nSize, int numBytes, jsonResultCode eResult);
// The mail of task 58, one message (not disposed of here).
void T_ETH_UPDATER_vHandleMail(void* pMail);
// The periodic work of the task's timer.
void T_ETH_UPDATER_vTimerTick(void);
// Every row's file closed and its version, size and "declined" mark cleared.
void T_ETH_UPDATER_vResetRows(void);

// ---- files, URLs and messages (no state)

// The file's first bytes (at most 512) are of the row's kind / give its version.
BOOLEAN T_ETH_UPDATER_bFileOfRow(ETH_UPDATE_TYPE eRow, const U8* pu8Head, size_t nBytes);
U32 T_ETH_UPDATER_u32FileVersion(ETH_UPDATE_TYPE eRow, const U8* pu8Head, size_t nBytes);
// CRC-16 (polynomial 0x1021, register from 0, nothing appended) continued over more bytes.
U16 T_ETH_UPDATER_u16Crc(const U8* pu8Data, size_t nBytes, U16 u16Crc);
// The version of a client URL of the type pcClientName; FALSE for another type or shape.
BOOLEAN T_ETH_UPDATER_bClientUrlVersion(const char* pcUrl, const char* pcClientName, U32* pu32Version);
// The URL that advertises a file on port 50001.
void T_ETH_UPDATER_vServiceUrl(const char* pcName, U32 u32Version, U32 u32Size, U16 u16Crc, const char* pcAddress,
                               char* pcOut, size_t nOut);
// 12 bytes to and from a message.
void T_ETH_UPDATER_vPackMsg(const CORVIO_UPDMSG* pMsg, U8 au8Out[CORVIO_UPDMSG_BYTES]);
void T_ETH_UPDATER_vUnpackMsg(const U8 au8In[CORVIO_UPDMSG_BYTES], CORVIO_UPDMSG* pMsg);

// ---- the autopilot road (task 58; the exchange on a connected socket)

// One message of the connection (UPDMSG_WAIT skipped); UPDMSG_TIMEOUT after u32WaitMs of silence.
// Within an exchange also UPDMSG_TIMEOUT past the conversation's time or its tenth "wait".
CORVIO_UPDMSG_ID T_ETH_UPDATER_eCorvioGetMsg(int nSocket, CORVIO_UPDMSG* pMsg, U32 u32WaitMs);
// One pass of the exchange with a connected autopilot (at most five minutes), then the
// connection is given up. The file goes only while the linked motor was asked to fetch it, and
// counts as delivered only when the autopilot acknowledges its end; a file of the download area
// goes then, and only then.
void T_ETH_UPDATER_vCorvioExchange(int nSocket);
// The autopilot service step of every timer tick: the service announced by service location,
// and while the linked motor is asked to fetch its software (its port open only then) that
// motor's connection taken for one exchange; any other connection is closed at once, also while
// the motor is served. A motor that does not come within its ticks lapses the delivery.
void T_ETH_UPDATER_vCorvioService(void);

// ---- what the Bluetooth task provides (installed at its start; until then no anchor may be
// updated and no downrigger controller is paired)

typedef struct {
  BOOLEAN (*pfnVarekSoftwareUpdatable)(void);
  BOOLEAN (*pfnIsVarekDeployed)(void);
  void (*pfnStartVarekSoftwareUpdate)(U32 u32FileSize);
  BOOLEAN (*pfnQuandelPaired)(void);
  BOOLEAN (*pfnQuandelConnectedLocally)(void);
  BOOLEAN (*pfnQuandelConnectedRemotely)(void);
  BOOLEAN (*pfnQuandelReadyForUpdate)(void);
  U32 (*pfnGetQuandelControllerVersion)(void);
  int (*pfnStartQuandelSoftwareUpdate)(U32 u32FileSize, U32 u32Version,
                                       BOOLEAN (*pfnChunk)(U8*, int, int, jsonResultCode));
} T_ETH_UPDATER_BT_CALLS;
// The table stays the caller's; null takes it away.
void T_ETH_UPDATER_vSetBluetoothCalls(const T_ETH_UPDATER_BT_CALLS* pCalls);

// ---- what tests look at and replace

ETH_UPDATE_STATE T_ETH_UPDATER_eState(void);
ETH_UPDATE_TYPE T_ETH_UPDATER_eRegisteredRow(void);
// The row's file version and the accessory's version and readiness.
U32 T_ETH_UPDATER_u32FileVersionOfRow(ETH_UPDATE_TYPE eRow);
BOOLEAN T_ETH_UPDATER_bClientReady(ETH_UPDATE_TYPE eRow, U32* pu32Version);
BOOLEAN T_ETH_UPDATER_bDeclined(ETH_UPDATE_TYPE eRow);
// The text the box shows now, narrow also in the 16-bit languages ("" when none).
void T_ETH_UPDATER_vShownText(char* pcOut, size_t nOut);
// The answers to the query as its keys would give them (TRUE "Yes").
void T_ETH_UPDATER_vAnswer(BOOLEAN bYes);
// Service location calls (the standard ones unless replaced) and the listening socket of
// port 50001 (null: a socket bound to every address).
typedef struct {
  SLPError (*pfnReg)(const char* pcUrl);
  SLPError (*pfnDereg)(const char* pcUrl);
  void (*pfnFind)(const char* pcType, SLPSrvURLCallback* pfnCallback);
} T_ETH_UPDATER_SLP_CALLS;
void T_ETH_UPDATER_vSetSlpForTest(const T_ETH_UPDATER_SLP_CALLS* pCalls);
void T_ETH_UPDATER_vSetListenForTest(int (*pfnListen)(void));
// The autopilot service's listening socket (non-blocking; null: port 50945 on every address)
// and the conversation's longest time (ms; 0 restores five minutes).
void T_ETH_UPDATER_vSetCorvioListenForTest(int (*pfnListen)(void));
void T_ETH_UPDATER_vSetCorvioLimitForTest(U32 u32ExchangeMs);
// Every row, the registered row, the states and the autopilot generation as at the task's start.
void T_ETH_UPDATER_vResetForTest(void);
// Waits shortened for tests (ms); 0 restores the limits.
void T_ETH_UPDATER_vSetWaitsForTest(U32 u32ServeWaitMs, U32 u32SettleMs);
