// The alarm task's unit-network seam: a stand-in that is real code for now, over the sonar
// sharing's UDP stand-in, until the unit-network layer exists.
#include "t_alarm_gmsg.h"

#include <string.h>

#include <atomic>

static std::atomic<ALARM_GMSG_SINK> s_pfnSink{nullptr};

static void s_vPutLE(U8* p, U32 v)
{
  for (int i = 0; i < 4; i++) p[i] = (U8)(v >> (8 * i));
}

static U32 s_u32GetLE(const U8* p) { return (U32)p[0] | (U32)p[1] << 8 | (U32)p[2] << 16 | (U32)p[3] << 24; }

BOOLEAN T_ALARM_GMSG_bAddressReady(void) { return TRUE; }

BOOLEAN T_ALARM_GMSG_bRegister(void) { return TRUE; }

void T_ALARM_GMSG_vNewDestinations(ALARM_DESTINATIONS* pList) { memset(pList, 0, sizeof *pList); }

BOOLEAN T_ALARM_GMSG_bDestination(ALARM_DESTINATIONS* pList, const GMSG_ADDRESS* pAddress, BOOLEAN bAdd)
{
  int nFree = -1;
  for (int i = 0; i < ALARM_NETWORK_DESTINATIONS; i++) {
    if (!pList->abUsed[i]) {
      if (nFree < 0) nFree = i;
      continue;
    }
    if (!GMSG_bAddressEqual(&pList->aAddress[i], pAddress)) continue;
    if (bAdd) return FALSE;
    pList->abUsed[i] = FALSE;
    return TRUE;
  }
  if (!bAdd || nFree < 0) return FALSE;
  pList->abUsed[nFree] = TRUE;
  pList->aAddress[nFree] = *pAddress;
  return TRUE;
}

const GMSG_ADDRESS* T_ALARM_GMSG_pNext(const ALARM_DESTINATIONS* pList, U32* pu32Index)
{
  for (U32 i = *pu32Index; i < ALARM_NETWORK_DESTINATIONS; i++) {
    if (!pList->abUsed[i]) continue;
    *pu32Index = i + 1;
    return &pList->aAddress[i];
  }
  *pu32Index = ALARM_NETWORK_DESTINATIONS;
  return nullptr;
}

void T_ALARM_GMSG_vEncode(const NETWORK_ALARM_MESSAGE* pMsg, U8 au8Out[NETWORK_ALARM_MESSAGE_BYTES])
{
  s_vPutLE(au8Out, NETWORK_ALARM_MESSAGE_VERSION);
  s_vPutLE(au8Out + 4, pMsg->activate);
  s_vPutLE(au8Out + 8, pMsg->priority);
}

BOOLEAN T_ALARM_GMSG_bDecode(const U8* pu8Bytes, U32 u32Length, NETWORK_ALARM_MESSAGE* pMsg)
{
  if (!pu8Bytes || u32Length != NETWORK_ALARM_MESSAGE_BYTES) return FALSE;
  if (s_u32GetLE(pu8Bytes) != NETWORK_ALARM_MESSAGE_VERSION) return FALSE;
  pMsg->activate = s_u32GetLE(pu8Bytes + 4);
  pMsg->priority = s_u32GetLE(pu8Bytes + 8);
  return TRUE;
}

BOOLEAN T_ALARM_GMSG_bSend(const GMSG_ADDRESS* pDest, const NETWORK_ALARM_MESSAGE* pMsg)
{
  U8 au8Bytes[NETWORK_ALARM_MESSAGE_BYTES];
  T_ALARM_GMSG_vEncode(pMsg, au8Bytes);
  ALARM_GMSG_SINK pfnSink = s_pfnSink.load();
  if (pfnSink) pfnSink(pDest, GMSG_ID_ALARM_RECEIVE_DATA, au8Bytes, sizeof au8Bytes);
  return TRUE;
}

BOOLEAN T_ALARM_GMSG_bHandleReceive(const MSG_GMSG_RECEIVE* pMail, BOOLEAN (*pfnHandler)(const NETWORK_ALARM_MESSAGE*))
{
  if (pMail->u32MsgId != GMSG_ID_ALARM_RECEIVE_DATA || pMail->u32Length > GMSG_RECEIVE_MAX_PAYLOAD) return FALSE;
  NETWORK_ALARM_MESSAGE msg;
  if (!T_ALARM_GMSG_bDecode(pMail->au8Payload, pMail->u32Length, &msg)) return FALSE;
  return pfnHandler(&msg);
}

void T_ALARM_GMSG_vSetSink(ALARM_GMSG_SINK pfnSink) { s_pfnSink.store(pfnSink); }
