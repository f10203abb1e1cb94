// The water temperature task's unit-network seam (see the header).
#include "t_temp_gmsg.h"

#include <string.h>

static TEMP_GMSG_SINK s_pfnSink;
static BOOLEAN s_abMonitorActive[TEMP_SERVERS];
static GMSG_ADDRESS s_aMonitorServer[TEMP_SERVERS];

static void s_put32(U8* p, U32 v)
{
  for (int i = 0; i < 4; ++i) p[i] = (U8)(v >> (8 * i));
}

static U32 s_get32(const U8* p) { return (U32)p[0] | (U32)p[1] << 8 | (U32)p[2] << 16 | (U32)p[3] << 24; }

static U32 s_floatBits(F32 f)
{
  U32 u;
  memcpy(&u, &f, 4);
  return u;
}

BOOLEAN T_TEMP_GMSG_bAddressReady(void) { return TRUE; }
BOOLEAN T_TEMP_GMSG_bRegister(void) { return TRUE; }

BOOLEAN T_TEMP_GMSG_bDestination(TEMP_DESTINATION_LIST* pList, const GMSG_ADDRESS* pAddress, U32 u32UserData,
                                 BOOLEAN bAdd)
{
  int freeSlot = -1;
  for (int i = 0; i < TEMP_DESTINATIONS; ++i) {
    const BOOLEAN same = pList->abUsed[i] && pList->au32UserData[i] == u32UserData &&
                         GMSG_bAddressEqual(&pList->aAddress[i], pAddress);
    if (same && !bAdd) pList->abUsed[i] = FALSE;
    if (same && bAdd) return TRUE;
    if (!pList->abUsed[i] && freeSlot < 0) freeSlot = i;
  }
  if (!bAdd) return TRUE;
  if (freeSlot < 0) return FALSE;
  pList->abUsed[freeSlot] = TRUE;
  pList->aAddress[freeSlot] = *pAddress;
  pList->au32UserData[freeSlot] = u32UserData;
  return TRUE;
}

void T_TEMP_GMSG_vEncodeRequest(const tempRequestDataType* p, U8 au8Out[TEMP_MESSAGE_BYTES])
{
  s_put32(au8Out, TEMP_MESSAGE_VERSION);
  s_put32(au8Out + 4, p->registerFlag);
  s_put32(au8Out + 8, p->u32UserData);
}

void T_TEMP_GMSG_vEncodeData(const tempNetworkDataType* p, U8 au8Out[TEMP_MESSAGE_BYTES])
{
  s_put32(au8Out, TEMP_MESSAGE_VERSION);
  s_put32(au8Out + 4, p->u32UserData);
  s_put32(au8Out + 8, s_floatBits(p->fTempCelsius));
}

BOOLEAN T_TEMP_GMSG_bDecodeRequest(const U8* pu8, U32 u32Length, tempRequestDataType* p)
{
  if (!pu8 || u32Length != TEMP_MESSAGE_BYTES || s_get32(pu8) != TEMP_MESSAGE_VERSION) return FALSE;
  p->registerFlag = s_get32(pu8 + 4);
  p->u32UserData = s_get32(pu8 + 8);
  return TRUE;
}

BOOLEAN T_TEMP_GMSG_bDecodeData(const U8* pu8, U32 u32Length, tempNetworkDataType* p)
{
  if (!pu8 || u32Length != TEMP_MESSAGE_BYTES || s_get32(pu8) != TEMP_MESSAGE_VERSION) return FALSE;
  p->u32UserData = s_get32(pu8 + 4);
  const U32 bits = s_get32(pu8 + 8);
  memcpy(&p->fTempCelsius, &bits, 4);
  return TRUE;
}

BOOLEAN T_TEMP_GMSG_bSend(const GMSG_ADDRESS* pDest, U32 u32MsgId, const U8* pu8, U32 u32Length, U32)
{
  return s_pfnSink ? s_pfnSink(pDest, u32MsgId, pu8, u32Length) : TRUE;
}

void T_TEMP_GMSG_vDisconnect(const GMSG_ADDRESS*) {}

void T_TEMP_GMSG_vMonitorActive(U32 n, const GMSG_ADDRESS* pServer, BOOLEAN bActive)
{
  if (n >= TEMP_SERVERS) return;
  s_abMonitorActive[n] = bActive;
  if (pServer) s_aMonitorServer[n] = *pServer;
}

void T_TEMP_GMSG_vMonitorReceived(U32) {}

BOOLEAN T_TEMP_GMSG_bMonitorActive(U32 n) { return n < TEMP_SERVERS && s_abMonitorActive[n]; }

void T_TEMP_GMSG_vSetSink(TEMP_GMSG_SINK pfnSink) { s_pfnSink = pfnSink; }
