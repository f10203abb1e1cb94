// Sonar sharing in the ping task: the message map of the ping mailbox, the dispatch of
// received messages and lost peers, and the helpers the server, client and exchange files
// share.
#include <string.h>

#include "h_database.h"
#include "h_memory.h"
#include "l_utils.h"
#include "t_n_ping_net_int.h"
#include "t_n_ping_settings.h"
#include "t_net_ping_receive.h"
#include "t_temp_gmsg.h"
#include "u_convert.h"
#include "u_gmsg.h"

sonarRegisteredClientNode* sonarSourcesArray[NUM_SONAR_SOURCES];

static const GMSG_MAP_INFO s_PING_MsgMapInfo[] = {
    {GMSG_ID_SONAR_REQUEST_DATA, T_N_PING_bHandleNewDataRequest, &DT_SONAR_REQUEST_DATA, nullptr, nullptr},
    {GMSG_ID_SONAR_RECEIVE_DATA, T_N_PING_bHandleDataRecieve, &DT_PING_DESCRIPTOR, nullptr, nullptr},
    {GMSG_ID_SONAR_CONTROL_CHANGE, T_N_PING_bHandleControlChangeRecieve, &DT_CONTROL_CHANGE, nullptr, nullptr},
    {GMSG_ID_SONAR_PING_DEPTH_DATA, T_N_PING_bHandleReceivePingDepth, &DT_SONAR_PING_DEPTH, nullptr, nullptr},
    {GMSG_ID_SONAR_TRANSDUCER_CHANGE, T_N_PING_bHandleTransducerChange, &DT_SONAR_TRANSDUCER_CHANGE, nullptr, nullptr},
    {GMSG_ID_STATUS, T_N_PING_bHandleNiceMessageAboutSomethingInThePast, &DT_GMSG_STATUS, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr},
};

const GMSG_MAP_INFO* T_N_PING_pMsgMap(void) { return s_PING_MsgMapInfo; }

// ----- helpers of the sharing files -----

// The shared settings travel as their 32-bit words, whatever each item's form (a range is a
// float, a colour line an integer): read and written as words, each item keeps its form.
U32 s_netFetchU32(FOURCHARID id, U32 fallback)
{
  DB_DATA_TYPE v = {};
  v.u32Val = fallback;
  H_DATABASE_bFetch(id, &v, nullptr, nullptr);
  return v.u32Val;
}

BOOLEAN s_netFetchValidU32(FOURCHARID id, U32* pValue)
{
  DB_DATA_TYPE v = {};
  BOOLEAN valid = FALSE;
  if (!H_DATABASE_bFetch(id, &v, &valid, nullptr)) return FALSE;
  *pValue = v.u32Val;
  return valid;
}

double s_netDepthMetres(void)
{
  F32 depth = 0;
  BOOLEAN valid = FALSE;
  if (!H_DATABASE_bFetchFloat(FCC("IDEP"), &depth, &valid, nullptr) || !valid) return -1.0;
  return dConvertFromInternal(depth, D_DEPTH, U_METRES);
}

void s_netWriteU32(FOURCHARID id, U32 value)
{
  DB_DATA_TYPE v = {};
  v.u32Val = value;
  H_DATABASE_bUpdateValue(id, v, P_NORMAL);
}

BOOLEAN s_netBit(U32 mask, U32 bit) { return (mask >> bit) & 1u; }

U32 s_netIp(const GMSG_ADDRESS* a) { return a ? a->uAddr.Socket.u32Address : 0; }

const GMSG_ADDRESS* s_netSender(const GMSG_INFO* m, const char* pcFn)
{
  if (const GMSG_ADDRESS* a = U_GMSG_pKnownSender(m)) return a;
  const GMSG_ADDRESS* a = m && m->pMsgHeader ? &m->pMsgHeader->SrcAddress : nullptr;
  const U32 claimed = a && a->MsgAddressType == GMSG_ADDRESS_TYPE_SOCKET ? a->uAddr.Socket.u32Address : 0;
  const U32 peer = m ? m->u32PeerAddress : 0;
  log_me("[%d]%s: dropped from %08X (connection %08X): the header claims another address than the connection's\n",
         __LINE__, pcFn, (unsigned)claimed, (unsigned)peer);
  return nullptr;
}

BOOLEAN s_netListHolds(const sonarRegisteredClientNode* node, U32 ip)
{
  for (; node; node = node->next)
    if (node->u32ClientAddress == ip) return TRUE;
  return FALSE;
}

GMSG_ADDRESS s_netServer(U32 source)
{
  GMSG_ADDRESS a;
  U_PING_vGetServerAddress(&a, (U16)source);
  return a;
}

static perClientDataType* s_clientData(const GMSG_ADDRESS* pDest)
{
  NETWORK_DESTINATION_LIST* list = T_N_PING_pNetworkDestinations();
  if (!list) return nullptr;
  for (U32 i = 0; i < list->u32Count; ++i)
    if (s_netIp(&list->aAddress[i]) == s_netIp(pDest)) return list->apClientData[i];
  return nullptr;
}

BOOLEAN s_netCountedSend(const GMSG_ADDRESS* pDest, U32 u32MsgId, const G_DATA_TYPE* pDataType, void* pvPayload,
                         const char* pcFn)
{
  const BOOLEAN ok = T_N_PING_bSendMessage(pDest, u32MsgId, pDataType, pvPayload, FALSE);
  perClientDataType* data = s_clientData(pDest);
  if (!data) return ok;
  if (ok) {
    data->u32SendConsecutiveErrorCount = 0;
    return TRUE;
  }
  if (data->u32SendConsecutiveErrorCount++ > SHARE_MAX_SEND_ERRORS) {
    log_me("%s: calling U_GMSG_bDisconnect.\n", pcFn);
    const GMSG_ADDRESS peer = *pDest;  // the entry holding pDest may go with the unregistration
    T_N_PING_vDisconnectPeer(&peer);
    if (strcmp(pcFn, "T_N_PING_vSendTransducerChange") == 0)
      log_me("[%d]: call T_N_PING_bRegisterNetworkDestination(0)\n", __LINE__);
    T_N_PING_bRegisterNetworkDestination(T_N_PING_pNetworkDestinations(), &peer, FALSE, ALL_ONES);
  }
  return FALSE;
}

BOOLEAN s_netSendControl(const GMSG_ADDRESS* pDest, FOURCHARID fcid, U32 value, U32 advise, BOOLEAN bCounted,
                         const char* pcFn)
{
  controlChangeType c = {fcid, value, advise};
  if (bCounted) return s_netCountedSend(pDest, GMSG_ID_SONAR_CONTROL_CHANGE, &DT_CONTROL_CHANGE, &c, pcFn);
  return T_N_PING_bSendMessage(pDest, GMSG_ID_SONAR_CONTROL_CHANGE, &DT_CONTROL_CHANGE, &c, FALSE);
}

void s_netWriteSourceKey(U32 source, U32 transducer)
{
  static const FOURCHARID keys[NUM_SONAR_SOURCES] = {FCC("YST1"), FCC("YST2"), FCC("YST3"), FCC("YST4")};
  if (source < NUM_SONAR_SOURCES)
    H_DATABASE_bUpdateEverythingU32(keys[source], transducer, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

void s_netApply(FOURCHARID id, U32 value)
{
  MESSAGE_NEW_DATA m;
  memset(&m, 0, sizeof m);
  m.FourCharId = id;
  m.dbValue.u32Val = value;
  m.bValid = TRUE;
  vHandleNewData(&m);
}

// ----- receiving -----

BOOLEAN T_N_PING_bHandleNiceMessageAboutSomethingInThePast(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const GMSG_STATUS* MsgStatus = (const GMSG_STATUS*)pMsgInfo->pStructMsg;
  log_me("T_N_PING_bHandleNiceMessageAboutSomethingInThePast: MsgStatus->u32MsgId = %u MsgStatus->u32MsgStatus = %u "
         "MsgStatus->u64Token = %lu\n",
         MsgStatus->u32MsgId, MsgStatus->u32MsgStatus, (unsigned long)MsgStatus->u64Token);
  return TRUE;
}

BOOLEAN T_N_PING_bHandleShareMail(GENERIC_MESSAGE* pMail)
{
  switch (pMail->Cmd) {
    case CMD_ID_GMSG_RECEIVE: U_GMSG_bHandleReceive((MSG_GMSG_RECEIVE*)pMail); return TRUE;
    case CMD_ID_GMSG_DISCONNECT:
    case CMD_ID_CLIENT_MONITOR_TIMEOUT:
      T_N_PING_vSetClientLost(TRUE);  // the disconnect's own line, bounded per peer, says the rest
      T_N_PING_bHandlePeerDisconnect((const MSG_GMSG_DISCONNECT*)pMail, FALSE);
      return TRUE;
    case CMD_ID_NETWORK_REGISTER_4DATA:
      T_NET_PING_RECEIVE_bHandleServerConnection((const NETWORK_REGISTER_4DATA_MESSAGE*)pMail);
      return TRUE;
    case CMD_ID_SERVER_MONITOR_TIMEOUT:
      T_N_PING_bHandlePeerDisconnect((const MSG_GMSG_DISCONNECT*)pMail, TRUE);
      T_NET_PING_RECEIVE_vServerLost();
      return TRUE;
    default: return FALSE;
  }
}
