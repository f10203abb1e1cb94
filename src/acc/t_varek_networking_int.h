// Inside the anchor networking task: its state and the steps its two files share.
#pragma once

#include <string>

#include "h_database.h"
#include "t_varek_networking.h"

typedef struct {
  BOOLEAN bMasterServiceRegistered;
  BOOLEAN bClientServiceRegistered;
  BOOLEAN bMasterInterfaceUp;  // mailbox on 51008
  BOOLEAN bClientInterfaceUp;  // mailbox on 51009
  char sVarekMasterIp[24];     // as discovery last gave it
  U32 u32VarekMasterIp;        // the same, first octet in the lowest byte
  GMSG_ADDRESS VarekMasterAddress;  // where this client registered
  BOOLEAN bVarekSync;               // registered with the master
  U32 u32VarekHeartBeat;            // ticks left before a silent master counts as lost
  BOOLEAN bVarekReconnectTry;       // a reconnection already asked for since the loss
  void* pNetworkDestinations;       // the master's client table
} VAREK_NET_STATE;
extern VAREK_NET_STATE g_varekNet;

void VAREK_NET_vSetMaster(BOOLEAN bMaster);
BOOLEAN VAREK_NET_bSetupMaster(BOOLEAN bRegister);
BOOLEAN VAREK_NET_bSetupClient(BOOLEAN bRegister);
void VAREK_NET_vUpdateService(void);
BOOLEAN VAREK_NET_bSend(const GMSG_ADDRESS* pTo, GMSG_ID_TYPE id, const G_DATA_TYPE* pType, void* pv);
// To every recorded client with an address, at its client port, but pExcept (null: none).
void VAREK_NET_vToClients(VAREK_SETTING_CHANGE* pChange, const GMSG_ADDRESS* pExcept, BOOLEAN bLog);
BOOLEAN VAREK_NET_bIsRecordedClient(U32 u32Ip);
BOOLEAN VAREK_NET_bFromMaster(U32 u32Ip);
void VAREK_NET_vDropped(const char* pcWhat, U32 u32From);
void T_VAREK_NETWORKING_vBroadcastSetting(const MESSAGE_NEW_DATA* pData);

// The shared items (t_varek_networking_items.cpp).
void VAREK_NET_vSubscribe(void);
void VAREK_NET_vResetMirrors(void);
void VAREK_NET_vLocalChange(const MESSAGE_NEW_DATA* pData);
void VAREK_NET_vSendRegisterReply(U32 u32Ip);
