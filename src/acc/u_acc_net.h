// What the anchor and downrigger networking tasks ask of the unit network, in one table so that
// tests and benchmarks can stand in for it. A null member (or a null table) is the real call.
#pragma once

#include "datatype.h"
#include "gmsg_address.h"
#include "gmsg.h"
#include "hp_udp.h"  // HP_UDP_u32ParseAddress: dotted text, first octet in the lowest byte

typedef struct {
  BOOLEAN (*pfnAddressReady)(void);            // eth0 runs with an IPv4 address
  void (*pfnOwnAddress)(char* pcIp);            // this unit's eth0 address, dotted
  BOOLEAN (*pfnFindMaster)(char* pcIp);         // the task's master service, dotted address
  void (*pfnUpdateService)(void);               // the anchors' master service advertised or withdrawn
  BOOLEAN (*pfnRegisterMailbox)(U16 u16Port);   // the task's mailbox listening on the port (TCP)
  void (*pfnUnregisterMailbox)(void);
  BOOLEAN (*pfnSend)(const GMSG_ADDRESS* pTo, GMSG_ID_TYPE u32MsgId, const G_DATA_TYPE* pType, void* pvPayload);
  void (*pfnDisconnect)(const GMSG_ADDRESS* pTo);
} U_ACC_NET;

// The sender of a received message, first octet in the lowest byte: the connection's real peer
// when known. 0 when the header claims another address than the connection comes from.
U32 U_ACC_NET_u32Sender(const GMSG_INFO* pInfo);
