// Helpers of the accessories' unit-network tasks (see the header).
#include "u_acc_net.h"

U32 U_ACC_NET_u32Sender(const GMSG_INFO* pInfo)
{
  if (!pInfo || !pInfo->pMsgHeader) return 0;
  const GMSG_ADDRESS& from = pInfo->pMsgHeader->SrcAddress;
  if (from.MsgAddressType != GMSG_ADDRESS_TYPE_SOCKET) return 0;
  const U32 claimed = from.uAddr.Socket.u32Address;
  if (pInfo->u32PeerAddress != 0 && pInfo->u32PeerAddress != claimed) return 0;
  return claimed;
}
