// Client calls of the alarm task that other tasks make.
#include "u_alarm.h"

#include "h_memory.h"

static BOOLEAN s_bPeer(const GMSG_ADDRESS* pAddress, BOOLEAN bAdd)
{
  ALARM_NETWORK_PEER_ADD_MSG* pMsg = (ALARM_NETWORK_PEER_ADD_MSG*)H_MEMORY_pvMallocNoWait(sizeof *pMsg);
  if (!pMsg) return FALSE;
  pMsg->header.Cmd = CMD_ID_ALARM_ADD_PEER;
  pMsg->bAdd = bAdd;
  pMsg->gmsgAddress = *pAddress;
  // The alarm task's mailbox number is fixed: it is not looked up.
  if (L_MBOX_Send(M_ALARM, &pMsg->header.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(pMsg);
  return TRUE;
}

BOOLEAN U_ALARM_bAddPeer(const GMSG_ADDRESS* PeerAddress) { return s_bPeer(PeerAddress, TRUE); }

BOOLEAN U_ALARM_bRemovePeer(const GMSG_ADDRESS* PeerAddress) { return s_bPeer(PeerAddress, FALSE); }
