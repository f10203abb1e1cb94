// The discovery client's remote source connections: one selector entry per kind of data a unit
// can take from another (2-D, DI, SI and 360 sonar, GPS, four temperatures). Each entry follows
// its settings item (the chosen unit id), finds that unit's service in the global service
// directory, asks the consuming task to register with it (CMD_ID_NETWORK_REGISTER_4DATA),
// subscribes the multicast receiver to the unit's sonar group, follows what the consumer
// reports back and retries. Task 49 alone writes the map.
#pragma once

#include "gmsg_address.h"
#include "l_mbox.h"
#include "l_types.h"
#include "t_slp_client.h"

typedef enum : U32 {
  CLIENT_STATE_UNSELECTED = 0,
  CLIENT_STATE_LOCAL = 1,
  CLIENT_STATE_REMOTE_DISCONNECTED = 2,
  CLIENT_STATE_REMOTE_REGISTER = 3,
  CLIENT_STATE_REMOTE_CONNECTED = 4,
  CLIENT_STATE_REMOTE_TIMEOUT = 5,
  CLIENT_STATE_REMOTE_TIMEOUT_REGISTER = 6,
} CLIENT_STATE_TYPE;

typedef enum : U32 {
  SERVICE_SEL_SONAR_2D = 0,
  SERVICE_SEL_SONAR_DI = 1,
  SERVICE_SEL_SONAR_SI = 2,
  SERVICE_SEL_SONAR_360 = 3,
  SERVICE_SEL_GPS = 4,
  SERVICE_SEL_TEMP4 = 8,
  SERVICE_SEL_COUNT = 9,
} SERVICE_SEL;

// The Ethernet task's source dialogs (t_ethernet_screen.h): 1..9 "source not found", 10..18
// "source lost", in the order of the selector entries.
enum : U32 { SLP_CLIENT_DIALOG_NOT_FOUND_2D = 1, SLP_CLIENT_DIALOG_LOST_2D = 10, SLP_CLIENT_DIALOG_LOST_DI = 11,
             SLP_CLIENT_DIALOGS = 19 };

enum : U32 {
  SLP_CLIENT_REGISTER_WAIT_MS = 5000,
  SLP_CLIENT_TIMEOUT_FALLBACK_MS = 60000,
  SLP_CLIENT_PEER_CHECK_MS = 150000,
};

typedef struct {
  U32 u32Fcid;
  U32 u32Mailbox;
  const char* serviceString;
  U32 u32ServerMac;
  U32 u32UserData;
  U32 u32UserDataPattern;
  CLIENT_STATE_TYPE eClientState;
  BOOLEAN bLocalSourceIsAvailable;
  U32 u32RegistrationTime;
  U32 u32ConnectionLostTime;
  U32 eDialogEnumNotFound;
  U32 eDialogEnumLost;
} selectorServiceMapType;

// Evaluates one entry (every second and when its item changes); FALSE for an item not valid.
BOOLEAN T_SLP_CLIENT_bManageNetworkConnection(U32 u32MapIndex);
// Every entry of the map in order (the poll tick).
void T_SLP_CLIENT_vHandleConnections(void);
// Re-reads every entry from the settings (start, 'SMAC' change, CMD_ID_RESET_POS).
void T_SLP_CLIENT_vReinitializeSelectorServiceMap(void);
// The consumers' reports.
void T_SLP_CLIENT_vHandleServerConnect(const NETWORK_SERVER_CONNECT_MESSAGE* pMsg);
void T_SLP_CLIENT_vServerConnectionLostUI(U32 u32SourceEnum, const GMSG_ADDRESS* pFaultServerAddress,
                                          CONNECTION_LOST_REASON eConnectionLostReason);
void T_SLP_CLIENT_vServerConnectionSuccessUI(U32 u32ServiceSel);
// The task's mail of the three reports (anything else is ignored).
void T_SLP_CLIENT_vHandleConnectionMail(const GENERIC_MESSAGE* pMail);
// Joins (or leaves) the multicast group of a unit's sonar service, by mail to M_SUDPIN.
void T_SLP_CLIENT_vRegisterForMulticast(U32 u32Fcid, const char* pcServiceString, U32 u32Mac, BOOLEAN bRegister);
// The unit id (low 24 bits) of the unit whose services carry this address; 0xFFFFFFFF for none.
U32 T_SLP_CLIENT_u32GetMACFromAddress(U32 u32IpAddress);
// The address and port of a unit's service (the last list found wins); TRUE only when lists
// were found and every one had both.
BOOLEAN T_SLP_CLIENT_bGetServerFromMAC(const char* pcServiceString, U32 u32Mac, U32* pIp, U32* pPort);
// The one-time warning of chosen sources not found, 150 s after start.
void T_SLP_CLIENT_vCheckForPeersAndWarn(void);
// TRUE while the entry of that key is LOCAL or REMOTE_CONNECTED.
BOOLEAN T_SLP_CLIENT_bIsConnected(U32 u32Fcid);
// The "(macaddress=..)" text of a unit id, as units announce it.
void T_SLP_CLIENT_vMacText(U32 u32Mac, char* pcBuffer, U32 u32Size);
// The discovery client's settings: the 360 entry's local availability; the GPS and the
// temperature entries' (the network-up tick).
void T_SLP_CLIENT_vSetLocalSourceAvailable(U32 u32MapIndex, BOOLEAN bAvailable);
// Tests: one entry as it stands; the start of the task for the start-up check.
const selectorServiceMapType* T_SLP_CLIENT_pSelectorEntry(U32 u32MapIndex);
void T_SLP_CLIENT_vSetStartTime(U32 u32NowMs);
void T_SLP_CLIENT_vSetNetworkUpForTest(BOOLEAN bUp);
// Tests: the dialogs shown (with the unit id, 0xFFFFFFFF for none) and dismissed go to these
// instead of the Ethernet task's (null: the Ethernet task's again).
void T_SLP_CLIENT_vSetDialogCallsForTest(void (*pfnShow)(U32 u32Dialog, U32 u32Mac), void (*pfnDismiss)(U32 u32Dialog));
