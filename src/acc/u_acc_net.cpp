// Helpers of the accessories' unit-network tasks (see the header).
#include "u_acc_net.h"

#include <stdio.h>

U32 U_ACC_NET_u32ParseAddress(const char* pcDotted)
{
  unsigned a = 0, b = 0, c = 0, d = 0;
  char tail = 0;
  if (!pcDotted || sscanf(pcDotted, "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) != 4) return 0;
  if (a > 255 || b > 255 || c > 255 || d > 255) return 0;
  return (U32)a | (U32)b << 8 | (U32)c << 16 | (U32)d << 24;
}

U32 U_ACC_NET_u32Sender(const GMSG_INFO* pInfo)
{
  if (!pInfo || !pInfo->pMsgHeader) return 0;
  const GMSG_ADDRESS& from = pInfo->pMsgHeader->SrcAddress;
  if (from.MsgAddressType != GMSG_ADDRESS_TYPE_SOCKET) return 0;
  const U32 claimed = from.uAddr.Socket.u32Address;
  if (pInfo->u32PeerAddress != 0 && pInfo->u32PeerAddress != claimed) return 0;
  return claimed;
}
