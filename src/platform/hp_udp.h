// UDP seam of the unit network: datagram sockets bound to the unit's own address, multicast
// groups and the addresses the unit is given. IPv4 addresses are U32 with the first octet in
// the lowest byte, as the unit's messages carry them; ports are host numbers.
// Board: the address is the one of "eth0". Host: never in the PC's own network namespace; in
// one of its own (a test's, made with unshare) any address, and where that cannot be told
// only loopback addresses. The unit's address is KORVEL_UNIT_ADDRESS ("a.b.c.d") and the unit
// that serves its sonar, while service discovery is not there, KORVEL_SONAR_SERVER; sends to
// other addresses are refused.
#pragma once

#include "l_types.h"

enum { HP_UDP_MAX_DATAGRAM = 65507 };

// TRUE when this process may use the network at all.
BOOLEAN HP_UDP_bNetworkAllowed(void);
// TRUE when this process may bind to, connect to or send to the address (0: any address).
BOOLEAN HP_UDP_bAddressAllowed(U32 u32Ip);
// The unit's own address, 0 when it has none (or the network is not allowed).
U32 HP_UDP_u32OwnAddress(void);
// The unit chosen to serve this unit's sonar sources, 0 for none.
U32 HP_UDP_u32SonarServerAddress(void);
// "a.b.c.d" to an address; 0 for text that is not one.
U32 HP_UDP_u32ParseAddress(const char* pcText);

// A socket bound to ip:port (ip 0: any address), address reuse on: its descriptor, or -1.
S32 HP_UDP_s32Open(U32 u32Ip, U16 u16Port);
void HP_UDP_vClose(S32 s32Socket);
// Joins (TRUE) or leaves a multicast group on the interface of u32InterfaceIp.
BOOLEAN HP_UDP_bMulticast(S32 s32Socket, U32 u32Group, U32 u32InterfaceIp, BOOLEAN bJoin);
// Multicast sent from this socket leaves through the interface of u32InterfaceIp.
BOOLEAN HP_UDP_bMulticastInterface(S32 s32Socket, U32 u32InterfaceIp);
// One datagram: TRUE when all of it was handed to the kernel.
BOOLEAN HP_UDP_bSend(S32 s32Socket, U32 u32Ip, U16 u16Port, const U8* pu8Data, U32 u32Length);
// Waits up to u32TimeoutMs until one of the sockets has a datagram: TRUE when one has.
BOOLEAN HP_UDP_bWaitAny(const S32* ps32Sockets, U32 u32Count, U32 u32TimeoutMs);
// Waits up to u32TimeoutMs for one datagram: its length, 0 on time-out, -1 on error.
S32 HP_UDP_s32Receive(S32 s32Socket, U8* pu8Buffer, U32 u32Size, U32* pu32FromIp, U16* pu16FromPort,
                      U32 u32TimeoutMs);
