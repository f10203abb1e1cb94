// Helpers of the accessories' unit-network tasks (see the header).
#include "u_acc_net.h"

#include "u_gmsg.h"

U32 U_ACC_NET_u32Sender(const GMSG_INFO* pInfo)
{
  if (!pInfo || !pInfo->pMsgHeader) return 0;
  const GMSG_ADDRESS& from = pInfo->pMsgHeader->SrcAddress;
  if (from.MsgAddressType != GMSG_ADDRESS_TYPE_SOCKET) return 0;
  // a datagram has no connection to know its sender by: its header is all there is
  if (pInfo->u32PeerAddress == 0) return from.uAddr.Socket.u32Address;
  const GMSG_ADDRESS* known = U_GMSG_pKnownSender(pInfo);
  return known ? known->uAddr.Socket.u32Address : 0;
}
